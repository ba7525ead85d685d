// The UDP socket holder over loopback, the name resolution and the test-run guard.

#include "platform/udp_socket.h"

#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace silta {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kLoopback = 0x7F000001;

sockaddr_in Address(uint32_t address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    return a;
}

class UdpSocket : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::setenv("SILTAVOX_TEST_NETWORK", "1", 1); }

    // A socket bound to 127.0.0.1 on a free port, with a short receive time-out.
    static CSiltaSocketUDP Bound() {
        CSiltaSocketUDP s;
        EXPECT_TRUE(s.Open(false));
        EXPECT_TRUE(s.Bind(kLoopback, 0, false));
        EXPECT_TRUE(s.SetReceiveTimeout(100ms));
        return s;
    }
};

TEST_F(UdpSocket, SendsAndReceivesDatagrams) {
    CSiltaSocketUDP a = Bound();
    CSiltaSocketUDP b = Bound();
    const std::vector<uint8_t> frame{0x04, 0xF1, 0x00, 0xFF, 0xF4};
    ASSERT_TRUE(a.SendTo(frame, Address(kLoopback, b.LocalPort())));

    std::array<uint8_t, 16> in{};
    sockaddr_in from{};
    ASSERT_EQ(b.Receive(in, &from), frame.size());
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), in.begin()));
    EXPECT_EQ(ntohs(from.sin_port), a.LocalPort());
    EXPECT_EQ(ntohl(from.sin_addr.s_addr), kLoopback);

    // A datagram longer than the room is cut to it.
    ASSERT_TRUE(a.SendTo(frame, Address(kLoopback, b.LocalPort())));
    std::array<uint8_t, 3> small{};
    EXPECT_EQ(b.Receive(small), 3u);
    // Nothing more queued: the time-out ends the receive.
    EXPECT_FALSE(b.Receive(in));
}

TEST_F(UdpSocket, ConnectedSocketHearsOnlyItsPeer) {
    CSiltaSocketUDP device = Bound();
    CSiltaSocketUDP stranger = Bound();
    CSiltaSocketUDP port;
    ASSERT_TRUE(port.Open(false));
    ASSERT_TRUE(port.Connect(Address(kLoopback, device.LocalPort())));
    ASSERT_TRUE(port.SetReceiveTimeout(100ms));
    ASSERT_TRUE(port.Send(std::vector<uint8_t>{1, 2, 3}));

    std::array<uint8_t, 8> in{};
    sockaddr_in from{};
    ASSERT_EQ(device.Receive(in, &from), 3u);
    ASSERT_TRUE(stranger.SendTo(std::vector<uint8_t>{9}, from));
    ASSERT_TRUE(device.SendTo(std::vector<uint8_t>{7, 7}, from));
    EXPECT_EQ(port.Receive(in), 2u);
    EXPECT_EQ(in[0], 7);
    EXPECT_FALSE(port.Receive(in));
}

TEST_F(UdpSocket, ClosedAndEmpty) {
    CSiltaSocketUDP s;
    EXPECT_FALSE(s.IsOpen());
    EXPECT_TRUE(s.Close());
    const std::vector<uint8_t> none;
    const std::vector<uint8_t> one{1};
    EXPECT_TRUE(s.SendTo(none, Address(kLoopback, 9)));  // nothing to send succeeds
    EXPECT_FALSE(s.SendTo(one, Address(kLoopback, 9)));
    EXPECT_FALSE(s.Send(one));
    std::array<uint8_t, 4> in{};
    EXPECT_FALSE(s.Receive(in));
    EXPECT_FALSE(s.Connect(Address(kLoopback, 9)));
    EXPECT_FALSE(s.LocalAddress());

    ASSERT_TRUE(s.Open(true));
    const int fd = s.Handle();
    CSiltaSocketUDP moved(std::move(s));
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(moved.Handle(), fd);
    EXPECT_TRUE(moved.Close());
    EXPECT_TRUE(moved.Close());
}

TEST(UdpGuard, Rule) {
    struct Case {
        uint32_t address;
        bool testRun;
        bool ownNamespace;
        bool allowed;
    };
    const Case cases[] = {
        {0x7FFFFFFF, true, false, true},   // 127.255.255.255
        {0x7F000002, true, false, true},
        {0xFFFFFFFF, true, false, false},  // the limited broadcast from the host's namespace
        {0xC6124D02, true, false, false},
        {0x80000001, true, false, false},  // 128.0.0.1 is not loopback
        {0xFFFFFFFF, true, true, true},    // inside a namespace the test made
        {0xFFFFFFFF, false, false, true},  // production
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestNetworkAllows(c.address, c.testRun, c.ownNamespace), c.allowed) << std::hex << c.address;
}

TEST_F(UdpSocket, GuardRefusesTheHostNetworkInATestRun) {
    ASSERT_TRUE(IsTestNetworkRun());
    ASSERT_FALSE(IsInOwnNetworkNamespace());
    EXPECT_FALSE(NetworkDestinationAllowed(0xFFFFFFFF));
    EXPECT_TRUE(NetworkDestinationAllowed(0x7FFFFFFF));
    // Connecting a UDP socket sends nothing, so this shows the guard at work safely.
    CSiltaSocketUDP s;
    ASSERT_TRUE(s.Open(false));
    EXPECT_FALSE(s.Connect(Address(0xC6124D02, 7890)));
    EXPECT_TRUE(s.Connect(Address(kLoopback, 7890)));
    // Without the broadcast option the system refuses this as well; no datagram leaves.
    CSiltaSocketUDP t;
    ASSERT_TRUE(t.Open(false));
    EXPECT_FALSE(t.SendTo(std::vector<uint8_t>{5}, Address(0xFFFFFFFF, 7890)));
}

TEST(ResolveSocketAddress, NamesAndDottedAddresses) {
    const std::optional<sockaddr_in> dotted = ResolveSocketAddress("192.168.0.10", 7890);
    ASSERT_TRUE(dotted);
    EXPECT_EQ(ntohl(dotted->sin_addr.s_addr), 0xC0A8000Au);
    EXPECT_EQ(ntohs(dotted->sin_port), 7890);
    // The limited broadcast is an address, not a failure.
    EXPECT_EQ(ResolveSocketAddress("255.255.255.255", 1)->sin_addr.s_addr, 0xFFFFFFFFu);
    EXPECT_FALSE(ResolveSocketAddress("300.1.1.1", 1));
    EXPECT_FALSE(ResolveSocketAddress("", 1));
    EXPECT_FALSE(ResolveSocketAddress("1.2.3", 1));

    // A name goes to the resolver; only where the hosts file answers it, so no query
    // leaves the machine.
    std::ifstream hosts("/etc/hosts");
    std::string line;
    bool listed = false;
    while (std::getline(hosts, line)) listed = listed || (line.rfind("127.0.0.1", 0) == 0 && line.find("localhost") != std::string::npos);
    if (!listed) GTEST_SKIP() << "localhost is not in /etc/hosts";
    const std::optional<sockaddr_in> named = ResolveSocketAddress("localhost", 27030);
    ASSERT_TRUE(named);
    EXPECT_EQ(ntohl(named->sin_addr.s_addr), kLoopback);
    EXPECT_EQ(ntohs(named->sin_port), 27030);
}

TEST(Ipv4Text, FormatAndParse) {
    EXPECT_EQ(FormatIpv4(0xC6124D02), "198.18.77.2");
    EXPECT_EQ(FormatIpv4(0), "0.0.0.0");
    EXPECT_EQ(ParseIpv4("127.255.255.255"), 0x7FFFFFFFu);
    EXPECT_FALSE(ParseIpv4("127.255.255"));
    EXPECT_FALSE(ParseIpv4(" 1.2.3.4"));
}

}  // namespace
}  // namespace silta
