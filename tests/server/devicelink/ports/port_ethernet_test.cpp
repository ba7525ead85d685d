// The Ethernet ports against the simulated ring over UDP on loopback. Every test
// broadcasts to 127.255.255.255 only (the fixture checks it before a port exists) and
// runs marked as a test run, so the sockets refuse anything outside loopback.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>
#include <vector>

#include "model/wire/buffer_report.h"
#include "platform/udp_socket.h"
#include "server/devicelink/ports/network_environment.h"
#include "server/devicelink/ports/port_ethernet.h"
#include "server/devicelink/ports/port_ethernet_direct.h"
#include "server/devicelink/ports/port_ethernet_discovery.h"
#include "tests/sim/lib/sim_ring.h"
#include "tests/sim/lib/sim_signature.h"
#include "tests/sim/lib/udp_front_end.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::Hex;
using test::ToHex;
using namespace std::chrono_literals;

// IPv4 addresses in the settings and interface lists are plain integers with the first octet in
// the highest byte, so 0x7F000001 is 127.0.0.1. A discovered device's ipv4 field is laid out
// differently; see the ValidityRules test.
constexpr uint32_t kLoopbackBroadcast = 0x7FFFFFFF;  // 127.255.255.255
constexpr uint32_t kLocal = 0x7F000001;              // the address connected sockets get

// This machine as the tests pretend it is: 127.0.0.1 on an ordinary LAN interface.
std::shared_ptr<const NetworkEnvironment> Lan(uint32_t mask = 0xFF000000) {
    // The last two fields say that the interface is up and that it is not loopback. The second
    // must stay false: SubnetState passes over a loopback interface unless told that loopback
    // counts. With the default mask each 127.x.y.z device is on the subnet; 0xFFFFFF00 narrows
    // that to 127.0.0.x.
    return std::make_shared<FixedNetworkEnvironment>(
        std::vector<LocalInterface>{{"lan0", kLocal, mask, true, false}});
}

sim::SimDevice Device(uint8_t id, uint8_t type, std::array<uint8_t, 4> serial, std::array<uint8_t, 4> ip) {
    sim::SimDevice d = sim::SimDevice::Blank();
    d.id = id;
    d.type = type;
    // A type the simulator has no signature for gets 255, 255, 255 instead of failing. Discovery
    // replies carry the signature and not the type, so a test that relies on the reported type
    // should first check that SignatureOfType knows it.
    d.signature = sim::SignatureOfType(type).value_or(sim::SimSignature{255, 255, 255});
    d.serial = serial;
    d.has_ethernet = true;
    d.ip = ip;
    d.mask = {255, 0, 0, 0};
    return d;
}

constexpr std::array<uint8_t, 4> kEthernetPointA{'A', 1, 0, 5};
constexpr std::array<uint8_t, 4> kEthernetPointB{'B', 2, 0, 7};
// Besides serving as a third device, this is the point tests ask for when they need one that is
// not on the ring.
constexpr std::array<uint8_t, 4> kPointC{'C', 3, 1, 9};

CSiltaConnectionPoint Point(std::array<uint8_t, 4> b) { return {b[0], b[1], b[2], b[3]}; }

struct EthernetOpened {
    bool ok = false;
    uint8_t status = 255;
    std::string data;  // reply data behind the status, hex
};

// Opens the port and gathers the three things the tests compare: the return value, the status and
// the data behind the report header. A null point names no device to bind, so such an open is
// expected to fail even when discovery works; its result is then status 15 with the device list.
EthernetOpened OpenEthernetPort(CSiltaPortPhysical& port, const CSiltaConnectionPoint* point, uint8_t flags = 0) {
    CSiltaBufferReport reply(2);
    PortOpenParameters params;
    params.flags = flags;
    params.connectionPoint = point;
    params.reply = &reply;
    EthernetOpened o;
    o.ok = port.Open(params);
    o.status = reply.GetStatus();
    o.data = ToHex(reply.Bytes().subspan(CSiltaBufferReport::kHeaderBytes));
    return o;
}

// The request goes with a checksum placeholder: the port seals it.
std::optional<std::string> Exchange(CSiltaPortPhysical& port, std::string_view request, uint32_t replyLength) {
    const std::vector<uint8_t> bytes = Hex(request);
    CSiltaBuffer req;
    CSiltaBuffer reply;
    // The caller must pass the exact reply length, because the whole capacity is returned as hex.
    // The first byte of a message counts the bytes after it, so a reply starting with 05 needs 6
    // and one starting with 0A needs 11.
    if (!req.Allocate(uint32_t(bytes.size())) || !reply.Allocate(replyLength)) return std::nullopt;
    std::copy(bytes.begin(), bytes.end(), req.Data());
    // An empty result stands for a failed transfer as well as a failed allocation, so tests that
    // expect no answer check just for the missing value.
    if (!port.Transfer(req, reply, ChecksumForm::Sum)) return std::nullopt;
    return ToHex({reply.Data(), reply.Capacity()});
}

// A 31-byte discovery reply as a device would send it.
std::vector<uint8_t> DiscoveryReply(std::array<uint8_t, 4> ip, std::array<uint8_t, 4> serial, uint8_t id) {
    // Byte 0 is the number of bytes that follow: 6 here, 4 of address, 10 fixed, 3 of signature, 4
    // of serial and 3 starting with the ID make 30, and the sum byte is the 31st. The ID therefore
    // sits at offset 27 and the sum at offset 30.
    std::vector<uint8_t> r{30, 0x8F, 0xFF, 0xFF, 1, 1};
    r.insert(r.end(), ip.begin(), ip.end());
    r.insert(r.end(), {255, 0, 0, 0, 0x26, 0x61, 0xE5, 0, 0, 9});
    const sim::SimSignature sig = *sim::SignatureOfType(69);
    r.insert(r.end(), sig.begin(), sig.end());
    r.insert(r.end(), serial.begin(), serial.end());
    r.insert(r.end(), {id, 0, 0});
    // The sum covers all bytes before it and wraps at 256. It has to be computed last, since a
    // reply with a wrong sum is refused before its content matters.
    uint8_t sum = 0;
    for (uint8_t b : r) sum = uint8_t(sum + b);
    r.push_back(sum);
    return r;
}

// A test calls StartRing() first, may then change settings_, and only then makes ports with
// Ethernet() or Direct(), which take their settings through Checked(). Changing settings_ later
// does not go through that check. The ring may be edited while ports are open, which is how tests
// silence devices or take them off the ring.
class EthernetLoopback : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::setenv("SILTAVOX_TEST_NETWORK", "1", 1); }

    void StartRing(const std::vector<sim::SimDevice>& devices) {
        for (const sim::SimDevice& d : devices) ring_.AddDevice(d);
        sim::SimUdpOptions options;
        // Port 0 lets the system pick a free port, so test runs side by side do not collide. The
        // real number is known only after Start(), which is why devicePort is filled in below it.
        options.port = 0;
        options.discovery_address = kLoopbackBroadcast;
        front_ = std::make_unique<sim::SimUdpFrontEnd>(ring_, options);
        std::string error;
        ASSERT_TRUE(front_->Start(error)) << error;
        settings_.broadcastAddress = kLoopbackBroadcast;
        // No discovery port is set: discovery then goes to the device port, where the simulator
        // listens for the broadcast too. Rogue binds to the same number for that reason.
        settings_.devicePort = front_->Port();
        // Loopback answers within microseconds: shorter waits keep the suite quick.
        settings_.discoveryQuiet = 250ms;
        // These two waits bound how long a silent device or an empty ring holds up a test. Rogue's
        // flood relies on the quiet time being well above its 50 ms pause.
        settings_.exchangeTimeout = 300ms;
    }

    // Every port of these tests is made here, after the guard's checks.
    EthernetPortSettings Checked() const {
        // These are expectations and not assertions because the function returns a value, which
        // gtest's fatal checks do not allow.
        EXPECT_TRUE(IsTestNetworkRun());
        EXPECT_EQ(settings_.broadcastAddress, kLoopbackBroadcast);
        EXPECT_NE(settings_.devicePort, 0);
        return settings_;
    }
    std::unique_ptr<CSiltaPortEthernet> Ethernet(std::shared_ptr<const NetworkEnvironment> env = Lan()) {
        return std::make_unique<CSiltaPortEthernet>(Checked(), std::move(env));
    }
    // The clock lets a test move the port's time by hand, so the retry interval can pass without
    // waiting for it.
    std::unique_ptr<CSiltaPortEthernetDirect> Direct(std::shared_ptr<const NetworkEnvironment> env = Lan(),
                                                     CSiltaPortEthernetDirect::Clock clock = {}) {
        return std::make_unique<CSiltaPortEthernetDirect>(Checked(), std::move(env), std::move(clock));
    }

    sim::SimRing ring_;
    // Declared after ring_ so that it is destroyed first: the front end works on that ring and
    // must be gone before the ring is.
    std::unique_ptr<sim::SimUdpFrontEnd> front_;
    EthernetPortSettings settings_;
};

// --- Settings ------------------------------------------------------------------------

TEST(EthernetSettings, DefaultsAndStoredValues) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("silta-ether-settings-" + std::to_string(::getpid()));
    // The process ID keeps parallel runs apart, but IDs are reused, so a directory left by an
    // earlier run is cleared. Leftover values would spoil the check of the defaults, which needs
    // an empty store.
    std::filesystem::remove_all(root);
    SettingsStore store(root);
    const EthernetPortSettings defaults = ReadEthernetPortSettings(store);
    EXPECT_EQ(defaults.broadcastAddress, 0xFFFFFFFFu);
    EXPECT_EQ(defaults.devicePort, 7890);
    EXPECT_EQ(defaults.DiscoveryPort(), 7890);
    EXPECT_EQ(defaults.discoveryQuiet, 500ms);
    EXPECT_EQ(defaults.exchangeTimeout, 1000ms);
    EXPECT_EQ(defaults.retryInterval, 5000ms);
    EXPECT_EQ(defaults.reprobeTimeout, 200ms);

    struct Case {
        const char* broadcast;
        uint32_t devicePort;
        uint32_t discoveryPort;
        uint32_t wantBroadcast;
        uint16_t wantDevicePort;
        uint16_t wantDiscoveryPort;
    };
    // Values that cannot be used fall back to the defaults: unreadable address text gives
    // 0xFFFFFFFF, device port 0 gives 7890, and discovery port 70000, above 65535, gives 7890. A
    // stored discovery port of 0 is different and is kept as 0. 65535 is the highest port
    // accepted.
    const Case cases[] = {
        {"127.255.255.255", 17890, 0, 0x7FFFFFFF, 17890, 0},
        {"not an address", 0, 70000, 0xFFFFFFFF, 7890, 7890},
        {"10.1.2.255", 65535, 7891, 0x0A0102FF, 65535, 7891},
    };
    // Each round overwrites all three values in the same store, so nothing from the case before
    // can show through.
    for (const Case& c : cases) {
        // Widens the text one char at a time, which is right only for ASCII; the addresses here
        // are.
        std::u16string broadcast(c.broadcast, c.broadcast + std::strlen(c.broadcast));
        ASSERT_TRUE(store.WriteString(kEthernetSettingsKey, "BroadcastAddress", broadcast));
        ASSERT_TRUE(store.WriteDword(kEthernetSettingsKey, "EthernetDevicePort", c.devicePort));
        ASSERT_TRUE(store.WriteDword(kEthernetSettingsKey, "EthernetDiscoveryPort", c.discoveryPort));
        const EthernetPortSettings s = ReadEthernetPortSettings(store);
        EXPECT_EQ(s.broadcastAddress, c.wantBroadcast) << c.broadcast;
        EXPECT_EQ(s.devicePort, c.wantDevicePort) << c.broadcast;
        EXPECT_EQ(s.DiscoveryPort(), c.wantDiscoveryPort) << c.broadcast;
    }
    std::filesystem::remove_all(root);
}

// --- Discovery replies --------------------------------------------------------------

TEST(EthernetDiscoveryReply, ValidityRules) {
    const std::string golden = "1E 8F FF FF 01 01 C6 12 4D 02 FF FF FF 00 26 61 E5 00 00 01 50 00 00 41 01 00 05 00 00 00 D5";
    struct Case {
        const char* name;
        std::string datagram;
        bool accepted;
    };
    // Where one byte is changed the sum is adjusted with it, so that only the rule under test can
    // refuse the datagram: 1D in place of 1E lowers the sum to D4, and 0F in place of 8F lowers it
    // by 0x80 to 55. The port's own request also has a right sum, 0x293 cut to 93, so it is
    // refused for its layout.
    const Case cases[] = {
        {"the worked reply", golden, true},
        {"a trailing byte is not read", golden + " 77", true},
        {"wrong sum", "1E 8F FF FF 01 01 C6 12 4D 02 FF FF FF 00 26 61 E5 00 00 01 50 00 00 41 01 00 05 00 00 00 D6", false},
        {"byte 4 is not 1 (resealed)", "1E 8F FF FF 02 01 C6 12 4D 02 FF FF FF 00 26 61 E5 00 00 01 50 00 00 41 01 00 05 00 00 00 D6", false},
        {"byte 0 is not 30", "1D 8F FF FF 01 01 C6 12 4D 02 FF FF FF 00 26 61 E5 00 00 01 50 00 00 41 01 00 05 00 00 00 D4", false},
        {"another code", "1E 0F FF FF 01 01 C6 12 4D 02 FF FF FF 00 26 61 E5 00 00 01 50 00 00 41 01 00 05 00 00 00 55", false},
        {"short: no sum byte arrived", "1E 8F FF FF 01 01 C6 12 4D 02 FF FF FF 00 26 61 E5 00 00 01 50 00 00 41 01 00 05 00 00 00", false},
        {"our own request", "05 8F FF FF 01 93", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = Hex(c.datagram);
        const std::optional<DiscoveredDevice> d = ParseDiscoveryReply(bytes);
        EXPECT_EQ(d.has_value(), c.accepted) << c.name;
        // The expectation above does not end the test, so a refused datagram must be skipped here
        // before the empty result is dereferenced.
        if (!d) continue;
        EXPECT_EQ(d->state, DiscoveredState::Answered);
        EXPECT_EQ(d->type, sim::TypeOfSignature(0x50, 0, 0));
        EXPECT_EQ(d->deviceId, 0);
        EXPECT_EQ(d->connectionPoint, Point({0x41, 1, 0, 5}));
        // Compares the bytes as they lie in memory: ipv4 keeps the order of the wire, unlike the
        // integer addresses in the settings, so it cannot be compared with those directly.
        EXPECT_EQ(ToHex({reinterpret_cast<const uint8_t*>(&d->ipv4), 4}), "C6 12 4D 02");
        EXPECT_EQ(d->address, u"198.18.77.2");
    }
    // An ID outside the ring decodes as unknown.
    std::vector<uint8_t> bytes = Hex(golden);
    // The sum is raised by the same 24 (D5 to ED), so the reply stays valid and only the ID is
    // odd. Such a reply is still accepted; just its ID turns into 255.
    bytes[27] = 24;
    bytes[30] = uint8_t(bytes[30] + 24);
    ASSERT_TRUE(ParseDiscoveryReply(bytes));
    EXPECT_EQ(ParseDiscoveryReply(bytes)->deviceId, 255);
}

// --- Discovery over UDP ---------------------------------------------------------------

TEST_F(EthernetLoopback, DiscoveryListsEveryDeviceWithEthernet) {
    // This device is on the ring but has no Ethernet, so it must be absent from the list although
    // the other two are found.
    sim::SimDevice noEthernet = Device(2, 5, kPointC, {});
    noEthernet.has_ethernet = false;
    StartRing({Device(0, 69, kEthernetPointA, {127, 0, 0, 2}), Device(1, 69, kEthernetPointB, {127, 0, 0, 3}), noEthernet});
    // The type must survive the way through the signature, as the port has only the signature to
    // derive it from. If it did not, the 45 (69) expected in the list below would be wrong for a
    // reason outside the port.
    const uint8_t type = sim::TypeOfSignature(sim::SignatureOfType(69)->at(0), sim::SignatureOfType(69)->at(1),
                                              sim::SignatureOfType(69)->at(2));
    ASSERT_EQ(type, 69);

    for (const bool direct : {false, true}) {
        std::unique_ptr<CSiltaPortPhysical> port;
        if (direct) port = Direct();
        else port = Ethernet();
        // With no connection point both kinds of port behave alike: the open fails on purpose and
        // hands back the list of what was found.
        const EthernetOpened o = OpenEthernetPort(*port, nullptr);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.status, 15);
        // Count, then per device: 8, ID, type, state, tag 2 and the connection point.
        EXPECT_EQ(o.data, "02 08 00 45 00 02 41 01 00 05 08 01 45 00 02 42 02 00 07") << direct;
    }
    // Two opens made two requests, so one discovery sends a single broadcast and does not repeat
    // it.
    EXPECT_EQ(front_->DiscoveryRequests(), 2u);
}

TEST_F(EthernetLoopback, EmptyRingIsNotDetected) {
    StartRing({});
    const CSiltaConnectionPoint wanted = Point(kEthernetPointA);
    // The cast gives both list entries the same type; a bare nullptr beside a pointer would not
    // compile in this loop.
    for (const CSiltaConnectionPoint* point : {static_cast<const CSiltaConnectionPoint*>(nullptr), &wanted}) {
        auto ethernet = Ethernet();
        auto direct = Direct();
        for (CSiltaPortPhysical* port : {static_cast<CSiltaPortPhysical*>(ethernet.get()),
                                         static_cast<CSiltaPortPhysical*>(direct.get())}) {
            // Even with the list asked for, finding no device at all gives status 12 and no data,
            // not status 15 with a count of 0.
            const EthernetOpened o = OpenEthernetPort(*port, point, PortOpenParameters::kListDevicesWhenMissing);
            EXPECT_FALSE(o.ok);
            EXPECT_EQ(o.status, 12);
            EXPECT_EQ(o.data, "");
        }
    }
}

// A stand-in for a foreign host on the LAN: it hears the broadcast (on the broadcast
// address, beside the simulator) and answers from 127.0.0.9 with what it is given,
// once or again and again until stopped.
class Rogue {
public:
    Rogue(uint16_t port, std::vector<std::vector<uint8_t>> datagrams, bool flood)
        : datagrams_(std::move(datagrams)), flood_(flood) {
        ok_ = listen_.Open(false) && listen_.Bind(kLoopbackBroadcast, port, true) &&
              listen_.SetReceiveTimeout(50ms) && speak_.Open(false) && speak_.Bind(0x7F000009, port, true);
        // Started even if a socket failed, so the destructor can join without asking; tests check
        // Ok() before relying on it.
        thread_ = std::thread([this] { Run(); });
    }
    // The thread uses the members, so it must have ended before they are destroyed. It looks at
    // stop_ after each wait of about 50 ms, so the join is short.
    ~Rogue() {
        stop_ = true;
        thread_.join();
    }
    bool Ok() const { return ok_; }

private:
    void Run() {
        std::optional<sockaddr_in> requester;
        while (!stop_) {
            uint8_t buffer[64];
            sockaddr_in from{};
            if (!requester) {
                // Goes by the length alone, not the content. The sender's address is kept because
                // the answers must go to the socket the request came from.
                if (listen_.Receive(buffer, &from) == kEthernetDiscoveryRequest.size()) requester = from;
                continue;
            }
            for (const std::vector<uint8_t>& d : datagrams_) (void)speak_.SendTo(d, *requester);
            // Without flood the requester is forgotten after one round, and the next request gets
            // a fresh answer. With flood the thread stays with the first requester and no longer
            // listens. The 50 ms pause is far below the 250 ms quiet time, so discovery never sees
            // a quiet line.
            if (!flood_) requester.reset();
            else std::this_thread::sleep_for(50ms);
        }
    }

    CSiltaSocketUDP listen_;
    CSiltaSocketUDP speak_;
    std::vector<std::vector<uint8_t>> datagrams_;
    bool flood_;
    bool ok_ = false;
    // Written by the thread that destroys the object and read by Run(), hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(EthernetLoopback, RepliesCountOnlyFromTheAddressTheyNameAndOnce) {
    // The simulator supplies one true device; with the rogue's one genuine address that makes the
    // two expected below.
    StartRing({Device(0, 69, kEthernetPointA, {127, 0, 0, 2})});
    // A forged reply for an address the sender does not have, and a genuine one sent twice.
    Rogue rogue(front_->Port(),
                {DiscoveryReply({127, 0, 0, 50}, kPointC, 3), DiscoveryReply({127, 0, 0, 9}, kEthernetPointB, 1),
                 DiscoveryReply({127, 0, 0, 9}, kEthernetPointB, 1)},
                false);
    ASSERT_TRUE(rogue.Ok());
    auto port = Ethernet();
    const EthernetOpened o = OpenEthernetPort(*port, nullptr);
    EXPECT_EQ(o.status, 15);
    ASSERT_EQ(port->Devices().size(), 2u) << o.data;
    std::vector<std::u16string> addresses;
    for (const DiscoveredDevice& d : port->Devices()) {
        EXPECT_NE(d.connectionPoint, Point(kPointC));
        addresses.push_back(d.address);
    }
    // Simulator and rogue answer independently, so the order of arrival is not fixed and the
    // addresses are sorted before comparing.
    std::sort(addresses.begin(), addresses.end());
    EXPECT_EQ(addresses, (std::vector<std::u16string>{u"127.0.0.2", u"127.0.0.9"}));
}

TEST_F(EthernetLoopback, DiscoveryEndsDespiteAnEndlessSender) {
    StartRing({Device(0, 69, kEthernetPointA, {127, 0, 0, 2}), Device(1, 69, kEthernetPointB, {127, 0, 0, 3})});
    // Longer than the quiet time, so the simulator's devices are in before the limit strikes. It
    // stays in force for both blocks below.
    settings_.discoveryLimit = 1500ms;
    {
        // Datagrams that are no replies, faster than the quiet time: only the time limit
        // ends this discovery (without it the test hangs rather than fails).
        Rogue rogue(front_->Port(), {Hex("05 8F FF FF 01 93")}, true);
        ASSERT_TRUE(rogue.Ok());
        auto port = Ethernet();
        const EthernetOpened o = OpenEthernetPort(*port, nullptr);
        EXPECT_EQ(o.status, 15);
        EXPECT_EQ(port->Devices().size(), 2u);
    }
    {
        // Valid replies beyond the device limit are not taken.
        settings_.maxDevices = 2;
        Rogue rogue(front_->Port(), {DiscoveryReply({127, 0, 0, 9}, kPointC, 5)}, true);
        ASSERT_TRUE(rogue.Ok());
        auto port = Ethernet();
        const EthernetOpened o = OpenEthernetPort(*port, nullptr);
        EXPECT_EQ(o.status, 15);
        EXPECT_EQ(port->Devices().size(), 2u);
        EXPECT_EQ(o.data.substr(0, 2), "02");
    }
}

// --- Open: binding, statuses 12, 15 and 37 ----------------------------------------------

TEST_F(EthernetLoopback, OpenOutcomes) {
    StartRing({Device(0, 69, kEthernetPointA, {127, 0, 0, 2}), Device(1, 69, kEthernetPointB, {127, 0, 0, 3})});
    const auto noSubnet = std::make_shared<FixedNetworkEnvironment>(
        std::vector<LocalInterface>{{"lo", kLocal, 0xFF000000, true, true}, {"lan0", 0x0A000001, 0xFF000000, true, false}});
    // The false means that no interface list could be had, which is not the same as an empty list:
    // without a list devices are taken as reachable, so the port still binds.
    const auto noList = std::make_shared<FixedNetworkEnvironment>(std::vector<LocalInterface>{}, false);
    const CSiltaConnectionPoint present = Point(kEthernetPointB);
    const CSiltaConnectionPoint missing = Point(kPointC);
    const std::string list = "02 08 00 45 00 02 41 01 00 05 08 01 45 00 02 42 02 00 07";
    // Differs from the list above only in the state byte of each entry, 03 for not reachable in
    // place of 00.
    const std::string listUnreachable = "02 08 00 45 03 02 41 01 00 05 08 01 45 03 02 42 02 00 07";
    struct Case {
        const char* name;
        bool direct;
        const CSiltaConnectionPoint* point;
        uint8_t flags;
        std::shared_ptr<const NetworkEnvironment> env;
        bool ok;
        uint8_t status;
        std::string data;
    };
    // Without the flag the status tells the two failures apart: 12 when the wanted device was not
    // found, 37 when it was found but lies outside the subnet. With the flag both become 15 and
    // the list goes along, where the state byte still shows the difference.
    const Case cases[] = {
        {"bound", false, &present, 0, Lan(), true, 0, ""},
        {"bound, no interface list", false, &present, 0, noList, true, 0, ""},
        {"missing", false, &missing, 0, Lan(), false, 12, ""},
        {"missing, list asked for", false, &missing, 1, Lan(), false, 15, list},
        {"unreachable", false, &present, 0, noSubnet, false, 37, ""},
        {"unreachable, list asked for", false, &present, 1, noSubnet, false, 15, listUnreachable},
        {"direct bound", true, &present, 0, Lan(), true, 0, ""},
        {"direct missing", true, &missing, 0, Lan(), false, 12, ""},
        {"direct missing, list asked for", true, &missing, 1, Lan(), false, 15, list},
        {"direct unreachable", true, &present, 0, noSubnet, false, 37, ""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CSiltaPortPhysical> port;
        if (c.direct) port = Direct(c.env);
        else port = Ethernet(c.env);
        const EthernetOpened o = OpenEthernetPort(*port, c.point, c.flags);
        EXPECT_EQ(o.ok, c.ok) << c.name;
        EXPECT_EQ(o.status, c.status) << c.name;
        EXPECT_EQ(o.data, c.data) << c.name;
        (void)port->Close();
    }
}

TEST(EthernetSubnet, Rule) {
    const uint32_t local = 0xC0A80105;   // 192.168.1.5
    const uint32_t device = 0xC0A80142;  // 192.168.1.66
    const uint32_t elsewhere = 0xC0A80242;
    using List = std::optional<std::vector<LocalInterface>>;
    struct Case {
        const char* name;
        List interfaces;
        uint32_t device;
        DiscoveredState state;
    };
    const Case cases[] = {
        {"same /24", List({{"eth0", local, 0xFFFFFF00, true, false}}), device, DiscoveredState::Answered},
        {"other /24", List({{"eth0", local, 0xFFFFFF00, true, false}}), elsewhere, DiscoveredState::NotReachable},
        {"wider mask", List({{"eth0", local, 0xFFFF0000, true, false}}), elsewhere, DiscoveredState::Answered},
        {"interface down", List({{"eth0", local, 0xFFFFFF00, false, false}}), device, DiscoveredState::NotReachable},
        {"loopback", List({{"lo", local, 0xFFFFFF00, true, true}}), device, DiscoveredState::NotReachable},
        {"local address on another interface",
         List({{"eth0", 0xC0A80106, 0xFFFFFF00, true, false}, {"eth1", local, 0xFFFF0000, true, false}}), elsewhere,
         DiscoveredState::Answered},
        {"not our address", List({{"eth0", 0xC0A80106, 0xFFFFFF00, true, false}}), device,
         DiscoveredState::NotReachable},
        {"empty list", List(std::vector<LocalInterface>{}), device, DiscoveredState::NotReachable},
        {"no list", std::nullopt, elsewhere, DiscoveredState::Answered},
    };
    for (const Case& c : cases) EXPECT_EQ(SubnetState(c.interfaces, local, c.device), c.state) << c.name;
}

// Loopback is an interface devices answer on only where the environment says so: the
// machine's own list says so in a process marked as a test run, and nowhere else.
TEST(EthernetSubnet, LoopbackCountsOnlyWhereTheEnvironmentSaysSo) {
    const uint32_t local = 0x7F000001;  // 127.0.0.1
    using List = std::optional<std::vector<LocalInterface>>;
    const List up = List({{"lo", local, 0xFF000000, true, true}});
    const List down = List({{"lo", local, 0xFF000000, false, true}});
    struct Case {
        const char* name;
        List interfaces;
        uint32_t device;
        bool loopbackCounts;
        DiscoveredState state;
    };
    const Case cases[] = {
        {"not counted", up, 0x7F000003, false, DiscoveredState::NotReachable},
        {"counted", up, 0x7F000003, true, DiscoveredState::Answered},
        {"counted but down", down, 0x7F000003, true, DiscoveredState::NotReachable},
        {"counted, device off loopback", up, 0xC0A80142, true, DiscoveredState::NotReachable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubnetState(c.interfaces, local, c.device, c.loopbackCounts), c.state) << c.name;

    const char* before = std::getenv("SILTAVOX_TEST_NETWORK");
    // Copied because the pointer from getenv may no longer hold after setenv. From here on the
    // pointer itself serves only to tell whether the variable was set.
    const std::string kept = before ? before : "";
    ::setenv("SILTAVOX_TEST_NETWORK", "0", 1);
    // A fresh environment is made after each change, so the outcome does not depend on when the
    // variable is read. The value 0 counts as unmarked, like a missing variable.
    EXPECT_FALSE(MakeSystemNetworkEnvironment()->LoopbackCounts());
    ::unsetenv("SILTAVOX_TEST_NETWORK");
    EXPECT_FALSE(MakeSystemNetworkEnvironment()->LoopbackCounts());
    ::setenv("SILTAVOX_TEST_NETWORK", "1", 1);
    EXPECT_TRUE(MakeSystemNetworkEnvironment()->LoopbackCounts());
    // The variable belongs to the whole process, and the sockets of other tests go by it, so it
    // must be put back, or removed if it was not there.
    if (before) ::setenv("SILTAVOX_TEST_NETWORK", kept.c_str(), 1);
    else ::unsetenv("SILTAVOX_TEST_NETWORK");
}

// On a test run the machine's own interface list rates the simulated devices on
// 127.0.0.x as answering, as a LAN's list rates devices on its subnet.
TEST_F(EthernetLoopback, OnATestRunTheMachinesListRatesLoopbackDevicesAnswering) {
    StartRing({Device(0, 69, kEthernetPointA, {127, 0, 0, 2}), Device(1, 69, kEthernetPointB, {127, 0, 0, 3})});
    auto port = Ethernet(MakeSystemNetworkEnvironment());
    const EthernetOpened o = OpenEthernetPort(*port, nullptr);
    EXPECT_EQ(o.status, 15);
    EXPECT_EQ(o.data, "02 08 00 45 00 02 41 01 00 05 08 01 45 00 02 42 02 00 07");
}

TEST_F(EthernetLoopback, EachDeviceIsRatedByTheInterfaceList) {
    StartRing({Device(0, 69, kEthernetPointA, {127, 0, 0, 2}), Device(1, 69, kEthernetPointB, {127, 0, 1, 2})});
    auto port = Ethernet(Lan(0xFFFFFF00));  // 127.0.0.0/24: the second device lies outside
    const EthernetOpened o = OpenEthernetPort(*port, nullptr);
    EXPECT_EQ(o.data, "02 08 00 45 00 02 41 01 00 05 08 01 45 03 02 42 02 00 07");

    // Ethernet direct drops the unreachable device it was not asked for.
    const CSiltaConnectionPoint wanted = Point(kEthernetPointA);
    auto direct = Direct(Lan(0xFFFFFF00));
    EXPECT_TRUE(OpenEthernetPort(*direct, &wanted).ok);
    ASSERT_EQ(direct->Devices().size(), 1u);
    EXPECT_EQ(direct->Devices()[0].found.address, u"127.0.0.2");
}

// --- Ethernet port: exchanges ----------------------------------------------------------

TEST_F(EthernetLoopback, EthernetBindsTheLastOfTwinsAndDirectTheFirst) {
    // Both devices have the same connection point, so their IDs 4 and 7 are what shows which one
    // was bound.
    StartRing({Device(4, 69, kEthernetPointA, {127, 0, 0, 2}), Device(7, 69, kEthernetPointA, {127, 0, 0, 3})});
    const CSiltaConnectionPoint wanted = Point(kEthernetPointA);
    auto ethernet = Ethernet();
    ASSERT_TRUE(OpenEthernetPort(*ethernet, &wanted).ok);
    ASSERT_NE(ethernet->GetConnectionPoint(), nullptr);
    EXPECT_EQ(*ethernet->GetConnectionPoint(), wanted);
    // The device ID read for whichever device is on the port.
    EXPECT_EQ(Exchange(*ethernet, "04 80 00 FF 00", 6), "05 80 00 FF 07 8B");

    auto direct = Direct();
    ASSERT_TRUE(OpenEthernetPort(*direct, &wanted).ok);
    // The direct port reports no connection point even while it is open; callers must not take
    // null to mean closed.
    EXPECT_EQ(direct->GetConnectionPoint(), nullptr);
    EXPECT_EQ(Exchange(*direct, "04 80 00 FF 00", 6), "05 80 00 FF 04 88");
}

TEST_F(EthernetLoopback, EthernetForwardsToTheRingAndRetries) {
    StartRing({Device(0, 69, kEthernetPointA, {127, 0, 0, 2}), Device(1, 69, kEthernetPointB, {127, 0, 0, 3})});
    const CSiltaConnectionPoint wanted = Point(kEthernetPointA);
    auto port = Ethernet();
    ASSERT_TRUE(OpenEthernetPort(*port, &wanted).ok);
    // Status read: both devices in the first mask.
    EXPECT_EQ(Exchange(*port, "04 F1 00 FF 00", 11), "0A F1 00 FF 03 00 00 00 00 00 FD");
    // A signature read of device 1 reaches it through the bound device.
    ring_.ClearLog();
    ASSERT_TRUE(Exchange(*port, "04 F0 00 01 00", 16));
    ASSERT_EQ(ring_.Log().size(), 1u);
    EXPECT_EQ(ring_.Log()[0].target, 1u);

    // A spoilt reply is tried again; a device that never answers fails the transfer.
    ring_.InjectFault({0, 0xF1, sim::SimFaultKind::WrongChecksum, 2});
    EXPECT_TRUE(Exchange(*port, "04 F1 00 FF 00", 11));
    ring_.InjectFault({0, 0x80, sim::SimFaultKind::OversizedLength, 0});
    EXPECT_FALSE(Exchange(*port, "04 80 00 FF 00", 6));
    // Needed before the reads below, which send the same 0x80 request to the same device and would
    // otherwise fail for the wrong reason.
    ring_.ClearFaults();

    // After Close nothing goes out; Reconnect finds the same device again.
    EXPECT_TRUE(port->Close());
    EXPECT_FALSE(Exchange(*port, "04 80 00 FF 00", 6));
    // Takes no arguments: the port still knows from the earlier open which device it was bound to.
    // The ID 0 in the reply confirms that it is that one.
    ASSERT_TRUE(port->Reconnect());
    EXPECT_EQ(Exchange(*port, "04 80 00 FF 00", 6), "05 80 00 FF 00 84");
}

// --- Ethernet direct: routing and the status read -----------------------------------------

TEST_F(EthernetLoopback, DirectRoutesByAddressByte) {
    sim::SimDevice offRing = Device(2, 69, kPointC, {127, 0, 0, 4});
    offRing.in_first_mask = false;  // answers on its own socket, not through the ring
    StartRing({Device(0, 69, kEthernetPointA, {127, 0, 0, 2}), Device(1, 69, kEthernetPointB, {127, 0, 0, 3}), offRing});
    const CSiltaConnectionPoint wanted = Point(kEthernetPointA);
    auto port = Direct();
    ASSERT_TRUE(OpenEthernetPort(*port, &wanted).ok);

    // Had this gone through the bound device 0, it would have failed, as device 2 is not reachable
    // over the ring. The answer proves that the port used device 2's own socket.
    EXPECT_EQ(Exchange(*port, "04 80 00 02 00", 6), "05 80 00 02 02 89");  // its own socket
    // With the internal-communication bit the address decodes to none: the bound device
    // gets it, and the ring cannot reach device 2.
    EXPECT_FALSE(Exchange(*port, "04 80 00 82 00", 6));
    // The same route as the failed 0x82 above, through the bound device and over the ring, works
    // for device 1 because it is on the ring. The sum 0x107 wraps to 07.
    EXPECT_EQ(Exchange(*port, "04 80 00 81 00", 6), "05 80 00 81 01 07");
    EXPECT_FALSE(Exchange(*port, "04 80 00 05 00", 6));  // no device with ID 5
}

TEST_F(EthernetLoopback, DirectKeepsSkippedTypesOnlyWhenWanted) {
    // Without a known signature Device() would fall back to 255, 255, 255, the port would not see
    // type 20, and the test would prove nothing about skipped types.
    ASSERT_TRUE(sim::SignatureOfType(20));
    StartRing({Device(0, 69, kEthernetPointA, {127, 0, 0, 2}), Device(1, 20, kEthernetPointB, {127, 0, 0, 3}),
               Device(2, 16, kPointC, {127, 0, 0, 4})});
    EXPECT_TRUE(DirectPortSkipsType(20));
    EXPECT_FALSE(DirectPortSkipsType(16));
    const CSiltaConnectionPoint a = Point(kEthernetPointA);
    const CSiltaConnectionPoint b = Point(kEthernetPointB);
    auto port = Direct();
    ASSERT_TRUE(OpenEthernetPort(*port, &a).ok);
    // Device 1 (type 20) was dropped since the open asked for another one, so A and C remain, and
    // a request addressed to ID 1 has nowhere to go.
    EXPECT_EQ(port->Devices().size(), 2u);
    EXPECT_FALSE(Exchange(*port, "04 80 00 01 00", 6));
    // Opened again without closing: the device list is built anew for the new point, and the type
    // 20 device is kept because it is the one wanted.
    ASSERT_TRUE(OpenEthernetPort(*port, &b).ok);
    EXPECT_EQ(port->Devices().size(), 3u);
    EXPECT_EQ(Exchange(*port, "04 80 00 FF 00", 6), "05 80 00 FF 01 85");
}

TEST_F(EthernetLoopback, DirectStatusReadFromEveryDevice) {
    StartRing({Device(0, 69, kEthernetPointA, {127, 0, 0, 2}), Device(1, 69, kEthernetPointB, {127, 0, 0, 3}),
               Device(2, 69, kPointC, {127, 0, 0, 4})});
    const CSiltaConnectionPoint wanted = Point(kEthernetPointA);
    struct Case {
        const char* name;
        std::function<void(sim::SimRing&)> arrange;
        std::optional<std::string> reply;
    };
    // The port builds this reply from the answers of all devices. Bytes 4 to 6 are the first mask
    // and 7 to 9 the second, one bit per ID: 07 is devices 0, 1 and 2, and 02 is device 1 alone.
    // The sum is made anew for the combined masks, such as 0x201 cut to 01. If the bound device is
    // silent the whole transfer fails.
    const Case cases[] = {
        {"all answer", [](sim::SimRing&) {}, "0A F1 00 FF 07 00 00 00 00 00 01"},
        // A silent device other than the bound one only drops out of both masks.
        {"device 2 silent", [](sim::SimRing& r) { r.SetSilent(2, true); }, "0A F1 00 FF 03 00 00 00 00 00 FD"},
        // A device that misses itself in its own first mask is counted in the second.
        {"device 1 off the ring", [](sim::SimRing& r) { r.Edit(1, [](sim::SimDevice& d) { d.in_first_mask = false; }); },
         "0A F1 00 FF 07 00 00 02 00 00 03"},
        {"device 1 on one fibre", [](sim::SimRing& r) { r.Edit(1, [](sim::SimDevice& d) { d.one_fibre = true; }); },
         "0A F1 00 FF 07 00 00 02 00 00 03"},
        // The bound device itself counts in the first mask only when its reply says so.
        {"bound device off the ring", [](sim::SimRing& r) { r.Edit(0, [](sim::SimDevice& d) { d.in_first_mask = false; }); },
         "0A F1 00 FF 06 00 00 00 00 00 00"},
        {"bound device silent", [](sim::SimRing& r) { r.SetSilent(0, true); }, std::nullopt},
    };
    for (const Case& c : cases) {
        auto port = Direct();
        ASSERT_TRUE(OpenEthernetPort(*port, &wanted).ok) << c.name;
        // Comes after the open so that discovery still finds all three devices; a device silenced
        // earlier would be missing from the port's list instead of failing to answer.
        c.arrange(ring_);
        EXPECT_EQ(Exchange(*port, "04 F1 00 FF 00", 11), c.reply) << c.name;
        // The ring is shared by all cases, so each device is put back to normal before the next
        // port is opened.
        for (size_t i = 0; i < 3; ++i)
            ring_.Edit(i, [](sim::SimDevice& d) {
                d.silent = false;
                d.in_first_mask = true;
                d.one_fibre = false;
            });
    }
}

TEST_F(EthernetLoopback, DirectTriesASilentDeviceAgainAfterTheRetryIntervalOnce) {
    StartRing({Device(0, 69, kEthernetPointA, {127, 0, 0, 2}), Device(1, 69, kEthernetPointB, {127, 0, 0, 3}),
               Device(2, 69, kPointC, {127, 0, 0, 4})});
    // The port's time is start plus this offset and stands still between the assignments below. It
    // is shared so that the clock, copied into the port, and the test see the same value.
    auto offset = std::make_shared<std::atomic<int64_t>>(0);
    const auto start = std::chrono::steady_clock::now();
    auto port = Direct(Lan(), [offset, start] { return start + std::chrono::milliseconds(offset->load()); });
    const CSiltaConnectionPoint wanted = Point(kEthernetPointA);
    ASSERT_TRUE(OpenEthernetPort(*port, &wanted).ok);
    const std::string withoutTwo = "0A F1 00 FF 03 00 00 00 00 00 FD";
    const std::string all = "0A F1 00 FF 07 00 00 00 00 00 01";

    ring_.SetSilent(2, true);
    EXPECT_EQ(Exchange(*port, "04 F1 00 FF 00", 11), withoutTwo);
    // The failed read at offset 0 marks the device as disconnected, and the retry interval of 5000
    // ms runs from there.
    EXPECT_FALSE(port->Devices()[2].Connected());
    // The device would answer again from now on, so only the interval can keep it out of the next
    // read.
    ring_.SetSilent(2, false);

    *offset = 5000;  // not more than the interval since the failed attempt: not asked
    // Cleared so that the loop below judges this one read. The reply alone could not tell a device
    // that was not asked from one that failed.
    ring_.ClearLog();
    EXPECT_EQ(Exchange(*port, "04 F1 00 FF 00", 11), withoutTwo);
    for (const sim::SimLogEntry& e : ring_.Log()) EXPECT_NE(e.target, 2u);

    *offset = 5001;  // reconnected and asked once: one lost reply drops it again
    // An ordinary exchange would get over one lost reply by trying again. Here it is enough to
    // drop the device, which shows the single attempt. The interval now starts over at 5001.
    ring_.InjectFault({2, 0xF1, sim::SimFaultKind::LostReply, 1});
    EXPECT_EQ(Exchange(*port, "04 F1 00 FF 00", 11), withoutTwo);

    *offset = 10002;
    // 10002 is 5001 ms after the second failure, just past the interval. The injected fault was
    // used up by that failure, so the device answers and its bit returns to the mask.
    EXPECT_EQ(Exchange(*port, "04 F1 00 FF 00", 11), all);
    EXPECT_TRUE(port->Devices()[2].Connected());
}

}  // namespace
}  // namespace silta
