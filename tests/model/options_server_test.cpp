/*
 * Checks that the server options survive the settings store and the wire block with the documented
 * corrections. The settings tests write a key file below a temporary root, call Load or Save, and
 * compare the whole record, so a change to a neighbouring field also fails. The wire tests need no
 * fixture and work on byte blocks alone. Load corrects what it reads, while Read takes values as
 * they come and leaves their judgement to its caller. The client time-out is loaded from the
 * settings but is part of neither Save nor the wire block.
 */
#include "model/options/options_server.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

namespace fs = std::filesystem;
using test::BufferOf;
using test::Hex;
using test::ToHex;

constexpr std::string_view kKey = "Software\\Siltavox\\Server";

// A stored value: missing, a string or a dword.
using Stored = std::variant<std::monostate, std::u16string, uint32_t>;

// The machine settings root points at a fresh folder for each test.
class OptionsServerSettings : public ::testing::Test {
protected:
    // The environment variable has to be set before a test touches the store, because it leads the
    // store to this folder. It holds for the whole process, so TearDown clears it again.
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "silta-options-XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer, and root_ may take the path only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        ASSERT_EQ(::setenv("SILTAVOX_SYSTEM_DIR", root_.c_str(), 1), 0);
    }
    void TearDown() override {
        ::unsetenv("SILTAVOX_SYSTEM_DIR");
        fs::remove_all(root_);
    }

    fs::path KeyFile() const { return root_ / "Software" / "Siltavox" / "Server.ini"; }

    // Writes the key's file in one go, in the settings store's `name=type:value` form.
    void Store(const std::map<std::string, Stored>& values) {
        // A monostate value adds no line at all, which is how a case makes a value missing. The
        // file is replaced as a whole, so values of an earlier case cannot leak into the next one.
        std::string text;
        for (const auto& [name, value] : values) {
            // Each UTF-16 unit is narrowed to one char, so port names given here must stay within
            // ASCII.
            if (auto* port = std::get_if<std::u16string>(&value))
                text += name + "=str:" + std::string(port->begin(), port->end()) + "\n";
            else if (auto* number = std::get_if<uint32_t>(&value))
                text += name + "=dword:" + std::to_string(*number) + "\n";
        }
        fs::create_directories(KeyFile().parent_path());
        ASSERT_TRUE(WriteFileAtomic(KeyFile(), text));
    }

    fs::path root_;
};

// Every value here passes Load's checks, so a case that changes one entry has exactly one cause
// for its result. Keep it in step with the `valid` record in the Load test.
std::map<std::string, Stored> AllValid() {
    return {{"InterfacePort", std::u16string(u"Ethernet")},
            {"UpdatePeriod", 300u},
            {"ReconnectionPeriod", 10000u},
            {"SocketPort", 4000u},
            {"RemoteServer", 1u},
            {"InternalCommunication", 1u},
            {"AbsentDevices", 0u},
            {"ClientUpdateTimeout", 7000u}};
}

// The seven numbers share one type and the compiler cannot catch a swap; they follow the order of
// the fields below, with the time-out last.
CSiltaOptionsServer Record(std::u16string port, uint32_t update, uint32_t reconnection,
                           uint32_t socket, uint32_t remote, uint32_t internal, uint32_t absent,
                           uint32_t timeout) {
    CSiltaOptionsServer o;
    o.InterfacePort = std::move(port);
    o.UpdatePeriod = update;
    o.ReconnectionPeriod = reconnection;
    o.SocketPort = socket;
    o.RemoteServer = remote;
    o.InternalCommunication = internal;
    o.AbsentDevices = absent;
    o.ClientUpdateTimeout = timeout;
    return o;
}

struct LoadCase {
    const char* what;
    std::map<std::string, Stored> changes;  // over AllValid()
    bool result;
    CSiltaOptionsServer expected;
};

TEST_F(OptionsServerSettings, LoadAppliesTheRulesInOrder) {
    const auto valid = Record(u"Ethernet", 300, 10000, 4000, 1, 1, 0, 7000);
    // Works on a copy, so each expectation states only its differences from the valid record.
    const auto with = [&](auto change) {
        auto r = valid;
        change(r);
        return r;
    };
    // Load's result also steers its later checks. UpdatePeriod 5 is raised to 25 while nothing has
    // failed, but stays 5 once the port was refused. A missing value gets its default in either
    // state, and any correction turns the result false. RemoteServer is the exception: 5 becomes 1
    // and the load still succeeds.
    const LoadCase cases[] = {
        {"all valid", {}, true, valid},
        {"every port name", {{"InterfacePort", std::u16string(u"Ethernet direct")}}, true,
         with([](auto& r) { r.InterfacePort = u"Ethernet direct"; })},
        {"lower-case port refused", {{"InterfacePort", std::u16string(u"com1")}}, false,
         with([](auto& r) { r.InterfacePort = u"COM1"; })},
        {"port stored as a number counts as missing", {{"InterfacePort", 1u}}, false,
         with([](auto& r) { r.InterfacePort = u"COM1"; })},
        {"update period raised while valid", {{"UpdatePeriod", 5u}}, false,
         with([](auto& r) { r.UpdatePeriod = 25; })},
        {"update period lowered while valid", {{"UpdatePeriod", 5000u}}, false,
         with([](auto& r) { r.UpdatePeriod = 1000; })},
        {"update period kept after a bad port",
         {{"InterfacePort", std::u16string(u"COM9")}, {"UpdatePeriod", 5u}}, false,
         with([](auto& r) {
             // COM9 falls back to COM1 and marks the load as failed, so the 5 that follows is no
             // longer raised to 25.
             r.InterfacePort = u"COM1";
             r.UpdatePeriod = 5;
         })},
        {"update period of the wrong type is missing", {{"UpdatePeriod", std::u16string(u"300")}},
         false, with([](auto& r) { r.UpdatePeriod = 200; })},
        {"reconnection period clamped while valid", {{"ReconnectionPeriod", 400000u}}, false,
         with([](auto& r) { r.ReconnectionPeriod = 300000; })},
        {"reconnection period kept after a corrected update period",
         {{"UpdatePeriod", 2000u}, {"ReconnectionPeriod", 100u}}, false,
         with([](auto& r) {
             // Cutting 2000 to 1000 is itself a fault, so the reconnection period after it is
             // taken as stored.
             r.UpdatePeriod = 1000;
             r.ReconnectionPeriod = 100;
         })},
        {"missing reconnection period", {{"ReconnectionPeriod", std::monostate{}}}, false,
         with([](auto& r) { r.ReconnectionPeriod = 60000; })},
        {"remote server stored as 0 or 1", {{"RemoteServer", 5u}}, true, valid},
        {"missing socket port", {{"SocketPort", std::monostate{}}}, false,
         with([](auto& r) { r.SocketPort = 27030; })},
        {"socket port 0 cannot be listened on", {{"SocketPort", 0u}}, false,
         with([](auto& r) { r.SocketPort = 27030; })},
        {"socket port above 65535 cannot be listened on", {{"SocketPort", 70000u}}, false,
         with([](auto& r) { r.SocketPort = 27030; })},
        {"socket port 65535", {{"SocketPort", 65535u}}, true,
         with([](auto& r) { r.SocketPort = 65535; })},
        {"internal communication 7 while valid", {{"InternalCommunication", 7u}}, false,
         with([](auto& r) { r.InternalCommunication = 0; })},
        {"internal communication 7 kept after a missing value",
         {{"RemoteServer", std::monostate{}}, {"InternalCommunication", 7u}}, false,
         with([](auto& r) {
             // The missing RemoteServer becomes 0 and fails the load; the 7 then stays, where the
             // case before turned it into 0.
             r.RemoteServer = 0;
             r.InternalCommunication = 7;
         })},
        {"absent devices 7 after an earlier fault",
         {{"UpdatePeriod", std::monostate{}}, {"AbsentDevices", 7u}}, false,
         with([](auto& r) {
             // This check does not depend on the earlier result: 7 becomes 2 although the missing
             // update period has already failed the load.
             r.UpdatePeriod = 200;
             r.AbsentDevices = 2;
         })},
        {"client time-out 60000 kept", {{"ClientUpdateTimeout", 60000u}}, true,
         with([](auto& r) { r.ClientUpdateTimeout = 60000; })},
        {"client time-out 60001", {{"ClientUpdateTimeout", 60001u}}, false,
         with([](auto& r) { r.ClientUpdateTimeout = 5000; })},
        {"client time-out 0 would mean none", {{"ClientUpdateTimeout", 0u}}, false,
         with([](auto& r) { r.ClientUpdateTimeout = 5000; })},
        {"missing client time-out", {{"ClientUpdateTimeout", std::monostate{}}}, false,
         with([](auto& r) { r.ClientUpdateTimeout = 5000; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto values = AllValid();
        // Assignment overwrites the valid entry, also with monostate, so a case can remove a
        // value; insert would keep the old one.
        for (const auto& [name, value] : c.changes) values[name] = value;
        Store(values);
        CSiltaOptionsServer options;
        EXPECT_EQ(options.Load(), c.result);
        // The record is compared after a failed Load too, since false means that something was
        // corrected, not that nothing was loaded.
        EXPECT_EQ(options, c.expected);
    }
}

TEST_F(OptionsServerSettings, WithoutTheKeyLoadCreatesItAndSaveWritesSevenValues) {
    CSiltaOptionsServer options;
    // With no key there is nothing to read: the result is false, the defaults stay, and the key's
    // file exists afterwards.
    EXPECT_FALSE(options.Load());
    EXPECT_EQ(options, CSiltaOptionsServer{});
    EXPECT_TRUE(fs::is_regular_file(KeyFile()));

    options.InterfacePort = u"USB";
    // A value other than the default, so that a time-out written by Save could not go unnoticed.
    options.ClientUpdateTimeout = 1234;
    ASSERT_TRUE(options.Save());
    // Reads the store directly, because Load would fill a missing value with its default and hide
    // that Save had left it out.
    SettingsStore store(SettingsScope::Machine);
    EXPECT_EQ(store.ReadString(kKey, "InterfacePort"), u"USB");
    // These six dwords and the port string are the seven values Save writes.
    for (const char* name : {"UpdatePeriod", "ReconnectionPeriod", "SocketPort", "RemoteServer",
                             "InternalCommunication", "AbsentDevices"})
        EXPECT_TRUE(store.ReadDword(kKey, name).has_value()) << name;
    EXPECT_FALSE(store.ReadDword(kKey, "ClientUpdateTimeout").has_value());

    // Everything but the never-written time-out reads back.
    CSiltaOptionsServer again;
    // False although Save succeeded: the time-out is missing from the key, and a missing value
    // fails the load.
    EXPECT_FALSE(again.Load());
    // Load put the default in place of 1234, so the expected record has to take it as well before
    // the comparison.
    options.ClientUpdateTimeout = CSiltaOptionsServer::kDefaultClientUpdateTimeout;
    EXPECT_EQ(again, options);
}

TEST_F(OptionsServerSettings, AKeyThatCannotBeOpenedKeepsTheRecord) {
    // A plain file where the key's folder should be: the key can be neither read nor made.
    ASSERT_TRUE(WriteFileAtomic(root_ / "Software", std::string_view("not a folder")));
    // Every field differs from its default, so a Load that reset the record before failing would
    // show up in the comparison.
    auto options = Record(u"COM3", 500, 9000, 1000, 1, 1, 1, 100);
    const auto before = options;
    EXPECT_FALSE(options.Load());
    EXPECT_EQ(options, before);
    EXPECT_FALSE(options.Save());
}

TEST(OptionsServerPort, OnlyTheElevenNamesAreAccepted) {
    for (std::u16string_view name : {u"COM1", u"COM2", u"COM3", u"COM4", u"COM5", u"COM6", u"COM7",
                                     u"COM8", u"USB", u"Ethernet", u"Ethernet direct"}) {
        CSiltaOptionsServer o;
        // Starts from a name other than COM1, so that accepting COM1 is also seen as a change.
        o.InterfacePort = u"USB";
        EXPECT_TRUE(o.SetInterfacePort(name));
        EXPECT_EQ(o.InterfacePort, name);
    }
    // Near misses: wrong case, a digit outside 1 to 8, a second digit and a trailing space. The
    // match is exact, with no trimming or case folding.
    for (std::u16string_view name :
         {u"", u"com1", u"COM0", u"COM9", u"COM10", u"USB ", u"Ethernet Direct", u"ethernet"}) {
        CSiltaOptionsServer o;
        o.InterfacePort = u"USB";
        EXPECT_FALSE(o.SetInterfacePort(name));
        // A refused name does not keep the previous port; USB is replaced by COM1.
        EXPECT_EQ(o.InterfacePort, u"COM1");
    }
}

TEST(OptionsServerWire, DefaultBlockIsThirtySixBytes) {
    // The leading 05 00 counts the four letters and the closing zero. That gives 2 + 5 * 2 = 12
    // bytes for the string and 6 * 4 = 24 for the numbers, 36 in all. Numbers are little-endian:
    // 60 EA 00 00 is 0xEA60, or 60000.
    const auto golden = Hex(
        "05 00 43 00 4F 00 4D 00 31 00 00 00"  // "COM1" and its zero
        "C8 00 00 00"                          // UpdatePeriod 200
        "60 EA 00 00"                          // ReconnectionPeriod 60000
        "96 69 00 00"                          // SocketPort 27030
        "00 00 00 00 00 00 00 00"              // RemoteServer, InternalCommunication
        "02 00 00 00");                        // AbsentDevices
    ASSERT_EQ(golden.size(), 36u);
    CSiltaDataBuffer out;
    ASSERT_TRUE(CSiltaOptionsServer{}.Write(out));
    EXPECT_EQ(ToHex(out.Bytes()), ToHex(golden));
}

TEST(OptionsServerWire, ReadTakesEveryFieldAndNoTimeout) {
    // The second row holds 0x19 = 25, 0x1388 = 5000 and 0x0BB8 = 3000.
    const auto block = Hex(
        "04 00 55 00 53 00 42 00 00 00"  // "USB"
        "19 00 00 00 88 13 00 00 B8 0B 00 00"
        "01 00 00 00 01 00 00 00 00 00 00 00"
        "EE");                           // the next field of the enclosing message
    auto buffer = BufferOf(block);
    CSiltaOptionsServer o;
    // Neither the default nor a value in the block, so it proves that Read leaves the time-out
    // alone.
    o.ClientUpdateTimeout = 777;
    ASSERT_TRUE(o.Read(buffer));
    EXPECT_EQ(o, Record(u"USB", 25, 5000, 3000, 1, 1, 0, 777));
    // Read must stop right after its last field, or the enclosing message would be parsed from the
    // wrong place.
    EXPECT_EQ(buffer.Remaining(), 1u);
}

TEST(OptionsServerWire, ReadChecksNoRangeAndRefusesEveryTruncation) {
    // Out-of-range values arrive unchanged: the options-write command judges them.
    const auto block = Hex(
        "05 00 63 00 6F 00 6D 00 31 00 00 00"  // "com1"
        "05 00 00 00 00 00 00 00 70 11 01 00"  // UpdatePeriod 5, 0, SocketPort 70000
        "07 00 00 00 09 00 00 00 09 00 00 00");
    auto buffer = BufferOf(block);
    CSiltaOptionsServer o;
    ASSERT_TRUE(o.Read(buffer));
    // Unlike SetInterfacePort, Read keeps "com1" as it came. 70 11 01 00 is 0x00011170, or 70000,
    // which needs the full 32 bits.
    EXPECT_EQ(o, Record(u"com1", 5, 0, 70000, 7, 9, 9, 5000));
    EXPECT_FALSE(CSiltaOptionsServer::IsValidSocketPort(o.SocketPort));

    // The callback returns Read's verdict for a shortened block, and the list of accepted ones
    // must be empty. Read therefore may not store fields one by one before it knows that the block
    // is complete.
    EXPECT_TRUE(test::PrefixesAccepted(block, [](CSiltaDataBuffer& b) {
                    CSiltaOptionsServer partial;
                    const bool ok = partial.Read(b);
                    EXPECT_EQ(partial, CSiltaOptionsServer{});  // a failed read changes nothing
                    return ok;
                }).empty());
}

TEST(OptionsServerWire, SocketPortValidity) {
    for (uint32_t port : {1u, 27030u, 65535u}) EXPECT_TRUE(CSiltaOptionsServer::IsValidSocketPort(port));
    // The test has to use all 32 bits: cut to 16, 0xFFFFFFFF would become 65535 and pass as a
    // valid port.
    for (uint32_t port : {0u, 65536u, 0xFFFFFFFFu})
        EXPECT_FALSE(CSiltaOptionsServer::IsValidSocketPort(port));
}

}  // namespace
}  // namespace silta
