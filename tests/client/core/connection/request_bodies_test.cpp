// The request frames the command classes write: the length word, the code, the
// authorization block, then each code's body, with the connection point left out when
// none is given except in 34, 49 and 50, which carry a presence byte 0.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/connection/commands_device.h"
#include "client/core/connection/commands_factory.h"
#include "client/core/connection/commands_network.h"
#include "client/core/connection/commands_server.h"
#include "model/settings/settings_wire.h"
#include "tests/support/bytes.h"

namespace silta::test {
namespace {

// kUser and kAuth describe the same pair and have to change together, as do kPoint and kPointHex.
// Each string starts with a 16-bit count, low byte first, that includes the closing zero unit:
// u"a" becomes 02 00, 61 00, 00 00.
const CSiltaUser kUser{u"a", u"b"};
constexpr const char* kAuth = "09  02 00 61 00 00 00  02 00 62 00 00 00";
const CSiltaConnectionPoint kPoint{'K', 7, 0x1A, 0x2B};
constexpr const char* kPointHex = "02 4B 07 1A 2B";

// The frame's body after the authorization block; checks the length word and the code.
std::string BodyAfterAuthorization(const CSiltaSCommand::CIn& in) {
    // A command that cannot be built or written comes back as words instead of hex, so the
    // caller's comparison fails and the message names the stage that failed.
    const std::unique_ptr<CSiltaSCommand> command = CreateClientCommand(in);
    if (!command) return "no command";
    if (!command->WriteRequest(in)) return "not written";
    const auto bytes = command->Bytes();
    // The length is stored low byte first and does not count its own four bytes, so a frame of 20
    // bytes carries 16 here.
    const uint32_t n = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                       uint32_t(bytes[3]) << 24;
    EXPECT_EQ(n, bytes.size() - 4);
    EXPECT_EQ(bytes[4], in.code);
    // The authorization block starts at byte 5, after the length and the code; the body under test
    // starts where it ends.
    const std::vector<uint8_t> auth = Hex(kAuth);
    EXPECT_TRUE(std::equal(auth.begin(), auth.end(), bytes.begin() + 5));
    return ToHex(bytes.subspan(5 + auth.size()));
}

template <class Record>
std::unique_ptr<CSiltaSCommand::CIn> Make(const std::function<void(Record&)>& fill = {}) {
    // The user is set before fill runs, so fill may replace it. The records keep plain pointers to
    // what fill gives them, so those objects have to outlive the rows.
    auto r = std::make_unique<Record>();
    r->user = &kUser;
    if (fill) fill(*r);
    return r;
}

std::string HexOf(const std::function<bool(CSiltaDataBuffer&)>& write) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(write(b));
    return ToHex(b.Bytes());
}

// Short bodies are spelled out by hand, while the large blocks come from the model's own writers.
// For those blocks the rows check where they stand and what surrounds them, not their inner
// layout.
TEST(RequestBodies, EachCodeWritesItsBody) {
    CSiltaNetwork network;
    {
        CSiltaNetworkLock lock(network);
        ASSERT_TRUE(network.SetDevice(30, 3));
    }
    const std::string block = HexOf([&](CSiltaDataBuffer& b) { return network.WriteNetworkBlock(b); });
    CSiltaLocalSettings settings(30);
    settings.SetDeviceId(3);
    const std::string settingsHex = HexOf([&](CSiltaDataBuffer& b) { return WriteLocalSettings(b, settings); });
    CSiltaEmulationModeSetup setup;
    const std::string setupHex = HexOf([&](CSiltaDataBuffer& b) { return WriteEmulationModeSetup(b, setup); });
    CSiltaOptionsServer options;
    CSiltaUserAccount account;
    account.user = {u"c", u"d"};
    account.privileges.category = CSiltaPrivileges::kUser;
    // Four different bytes make the order visible: 0x01020304 has to appear as 04 03 02 01 in the
    // rows for 28 and 29. In the same way, multi below has to appear as 01 02 03 04.
    account.privileges.gainMask = 0x01020304;
    const CSiltaUser removed{u"e", u"f"};
    CSiltaAudioInputMap map{};
    map.entries[0] = 6;
    CSiltaSystemSetup system;
    system.sampleRate = 5;
    const uint32_t multi = 0x04030201;

    struct Row {
        const char* what;
        std::unique_ptr<CSiltaSCommand::CIn> in;
        std::string expected;
    };
    std::vector<Row> rows;
    auto add = [&](const char* what, std::unique_ptr<CSiltaSCommand::CIn> in, std::string expected) {
        rows.push_back({what, std::move(in), std::move(expected)});
    };
    add("2 without connection point", Make<CSiltaSCommandSetModeOnline::CIn>([](auto& r) { r.flags = 3; }), "03");
    add("2 with connection point", Make<CSiltaSCommandSetModeOnline::CIn>([](auto& r) { r.connectionPoint = &kPoint; }),
        std::string("00 ") + kPointHex);
    add("3", Make<CSiltaSCommandSetModeOffline::CIn>(), "");
    add("6", Make<CSiltaSCommandNetworkRead::CIn>([&](auto& r) { r.inputMap = &map; }),
        "00 " + HexOf([&](CSiltaDataBuffer& b) { return WriteAudioInputMap(b, map); }));
    // These four codes write the same body, and the other three records derive from the one for 7.
    // The plus sign turns each lambda into a plain function pointer, which gives the braced list a
    // single element type.
    for (auto make : {+[] { return std::unique_ptr<CSiltaSCommandNetworkWrite::CIn>(new CSiltaSCommandNetworkWrite::CIn); },
                      +[] { return std::unique_ptr<CSiltaSCommandNetworkWrite::CIn>(new CSiltaSCommandNetworkWriteAll::CIn); },
                      +[] { return std::unique_ptr<CSiltaSCommandNetworkWrite::CIn>(new CSiltaSCommandNetworkWriteWS::CIn); },
                      +[] { return std::unique_ptr<CSiltaSCommandNetworkWrite::CIn>(new CSiltaSCommandNetworkWriteAllWS::CIn); }}) {
        auto r = make();
        r->user = &kUser;
        r->network = &network;
        r->connectionPoint = &kPoint;
        add("7 40 48 51", std::move(r), "00 " + block + " " + kPointHex);
    }
    add("8", Make<CSiltaSCommandLocalSettingsRead::CIn>(), "00");
    add("18", Make<CSiltaSCommandLocalSettingsNetworkRead::CIn>([](auto& r) { r.deviceId = 5; }), "00 05");
    add("9", Make<CSiltaSCommandLocalSettingsWrite::CIn>([&](auto& r) { r.settings = &settings; r.mode = 1; }),
        "00 " + settingsHex + " 01");
    add("19", Make<CSiltaSCommandLocalSettingsNetworkWrite::CIn>([&](auto& r) { r.settings = &settings; }),
        "00 " + settingsHex + " 00");
    add("20", Make<CSiltaSCommandEmulationModeAutoSetupRead::CIn>(), "00");
    add("21", Make<CSiltaSCommandEmulationModeSetupWrite::CIn>([&](auto& r) { r.setup = &setup; }), "00 " + setupHex);
    add("24", Make<CSiltaSCommandEmulationModeSetupRead::CIn>([](auto& r) { r.connectionPoint = &kPoint; }),
        std::string("00 ") + kPointHex);
    add("25", Make<CSiltaSCommandOptionsRead::CIn>(), "");
    // These are the values of a default-constructed options object: "COM1" with its closing zero
    // counts as 5 units, then come 32-bit words with the low byte first, such as C8 for 200, 60 EA
    // for 60000 and 96 69 for 27030.
    add("26", Make<CSiltaSCommandOptionsWrite::CIn>([&](auto& r) { r.options = &options; }),
        "05 00 43 00 4F 00 4D 00 31 00 00 00  C8 00 00 00  60 EA 00 00  96 69 00 00  00 00 00 00  00 00 00 00  "
        "02 00 00 00");
    add("27", Make<CSiltaSCommandUserListRead::CIn>(), "");
    add("28", Make<CSiltaSCommandUserAccountWrite::CIn>([&](auto& r) { r.account = &account; }),
        "09 02 00 63 00 00 00 02 00 64 00 00 00  01  00 00 00 00  04 03 02 01  00 00 00 00  00 00 00 00  00 00 00 00");
    add("29", Make<CSiltaSCommandUserAccountSet::CIn>([&](auto& r) { r.oldUser = &removed; r.account = &account; }),
        "09 02 00 65 00 00 00 02 00 66 00 00 00  09 02 00 63 00 00 00 02 00 64 00 00 00  01  00 00 00 00  "
        "04 03 02 01  00 00 00 00  00 00 00 00  00 00 00 00");
    add("30", Make<CSiltaSCommandUserAccountRemove::CIn>([&](auto& r) { r.removed = &removed; }),
        "09 02 00 65 00 00 00 02 00 66 00 00 00");
    // With nothing set, the first three bytes are the flags, FF for the absent devices mode and
    // the remember byte. The four zeros after them are presence bytes for the system setup, input
    // map, multi emulation and connection point, in that order.
    add("34 nothing chosen", Make<CSiltaSCommandSetServerOnline::CIn>(), "00 FF 00  00 00 00 00");
    add("34 everything chosen", Make<CSiltaSCommandSetServerOnline::CIn>([&](auto& r) {
            r.flags = 2;
            r.absentDevicesMode = 0;
            r.remember = 1;
            r.systemSetup = &system;
            r.inputMap = &map;
            r.multiEmulation = &multi;
            r.connectionPoint = &kPoint;
        }),
        "02 00 01  01 " + HexOf([&](CSiltaDataBuffer& b) { return WriteSystemSetup(b, system); }) + "  01 " +
            HexOf([&](CSiltaDataBuffer& b) { return WriteAudioInputMap(b, map); }) + "  01 01 02 03 04  01 " +
            kPointHex);
    add("35", Make<CSiltaSCommandSetServerOffline::CIn>(), "");
    // Codes 49 and 50 follow the layout of 34 but put the network block after the first three
    // bytes. That block has no presence byte of its own; the four optional parts after it still
    // do.
    add("49", Make<CSiltaSCommandNetworkReadWS::CIn>([&](auto& r) { r.network = &network; r.absentDevicesMode = 1; }),
        "00 01 00 " + block + " 00 00 00 00");
    add("50", Make<CSiltaSCommandSetServerOnlineWS::CIn>([&](auto& r) { r.network = &network; r.connectionPoint = &kPoint; }),
        "00 FF 00 " + block + " 00 00 00 01 " + kPointHex);
    add("53", Make<CSiltaSCommandHealthRead::CIn>([](auto& r) { r.deviceId = 23; r.connectionPoint = &kPoint; }),
        std::string("00 17 ") + kPointHex);

    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.what) + ", code " + std::to_string(row.in->code));
        // The expected text is parsed and printed again, so the double spaces that group its
        // fields do not affect the comparison.
        EXPECT_EQ(BodyAfterAuthorization(*row.in), ToHex(Hex(row.expected)));
    }
    // The codes are taken from the records themselves, not from the labels, so a row that is
    // removed or built from the wrong record leaves its code unfound here.
    std::vector<uint32_t> codes;
    for (const Row& row : rows) codes.push_back(row.in->code);
    for (uint32_t code : {2, 3, 6, 7, 8, 9, 18, 19, 20, 21, 24, 25, 26, 27, 28, 29, 30, 34, 35, 40, 48, 49, 50, 51, 53})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
}

// A code that gains or loses a command has to be changed in this list, in the count below and in
// the rows above. The range runs past 255 on purpose: a factory that cut the code to one byte
// would take 258 for 2 and fail.
TEST(RequestBodies, OnlyTheRequestCodesHaveCommands) {
    const std::vector<uint32_t> request = {2, 3, 6, 7, 8, 9, 18, 19, 20, 21, 24, 25, 26,
                                           27, 28, 29, 30, 34, 35, 40, 48, 49, 50, 51, 53};
    int built = 0;
    for (uint32_t code = 0; code < 300; ++code) {
        CSiltaSCommand::CIn in(code);
        const auto command = CreateClientCommand(in);
        EXPECT_EQ(command != nullptr, std::find(request.begin(), request.end(), code) != request.end()) << code;
        if (command) {
            EXPECT_EQ(command->Code(), code);
            ++built;
        }
    }
    EXPECT_EQ(built, 25);
}

}  // namespace
}  // namespace silta::test
