// The Ethernet ports with their production settings (limited broadcast, port 7890, this
// machine's own interface list) between two network namespaces joined by a veth pair:
// the port in one, the simulated ring in the other. Both ends of the pair are created
// inside the namespaces, so nothing of it touches the host's interfaces; the namespaces
// (and with them the pair) are removed afterwards. Needs root and iproute2; skipped
// otherwise.

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/wire/buffer_report.h"
#include "platform/udp_socket.h"
#include "server/devicelink/ports/network_environment.h"
#include "server/devicelink/ports/port_ethernet.h"
#include "server/devicelink/ports/port_ethernet_direct.h"
#include "tests/sim/lib/sim_ring.h"
#include "tests/sim/lib/sim_signature.h"
#include "tests/sim/lib/udp_front_end.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::Hex;
using test::ToHex;

bool RunQuietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Two namespaces, "server" and "devices", joined by a veth pair:
//   server  198.18.77.1/24, default route on its end (the limited broadcast needs one)
//   devices 198.18.77.2/24, 198.18.77.3/24 and 198.18.78.2/24 (another subnet)
class NamespacePair {
public:
    NamespacePair() {
        static std::atomic<int> serial{0};
        const std::string id = std::to_string(::getpid()) + "x" + std::to_string(serial++);
        server_ = "silta-ether-" + id + "-s";
        devices_ = "silta-ether-" + id + "-d";
        const std::string a = "vse" + id;  // interface names stay within 15 characters
        const std::string b = "vde" + id;
        if (!RunQuietly("ip netns add " + server_)) return;
        madeServer_ = true;
        if (!RunQuietly("ip netns add " + devices_)) return;
        madeDevices_ = true;
        ok_ = RunQuietly("ip link add " + a + " netns " + server_ + " type veth peer name " + b + " netns " + devices_) &&
              RunQuietly("ip -n " + server_ + " addr add 198.18.77.1/24 dev " + a) &&
              RunQuietly("ip -n " + server_ + " link set " + a + " up") &&
              RunQuietly("ip -n " + server_ + " link set lo up") &&
              RunQuietly("ip -n " + server_ + " route add default dev " + a) &&
              RunQuietly("ip -n " + devices_ + " addr add 198.18.77.2/24 dev " + b) &&
              RunQuietly("ip -n " + devices_ + " addr add 198.18.77.3/24 dev " + b) &&
              RunQuietly("ip -n " + devices_ + " addr add 198.18.78.2/24 dev " + b) &&
              RunQuietly("ip -n " + devices_ + " link set " + b + " up") &&
              RunQuietly("ip -n " + devices_ + " link set lo up");
    }
    ~NamespacePair() {
        if (madeServer_) (void)RunQuietly("ip netns del " + server_);
        if (madeDevices_) (void)RunQuietly("ip netns del " + devices_);
    }
    NamespacePair(const NamespacePair&) = delete;
    NamespacePair& operator=(const NamespacePair&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Server() const { return server_; }
    const std::string& Devices() const { return devices_; }

    // Runs `work` on a thread that has joined namespace `name`; false (and `work` not
    // run) when joining failed or the thread is still in the host's namespace.
    static bool RunIn(const std::string& name, const std::function<void()>& work) {
        bool entered = false;
        std::thread thread([&] {
            const int fd = ::open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return;
            const bool joined = ::setns(fd, CLONE_NEWNET) == 0;
            ::close(fd);
            if (!joined || !IsInOwnNetworkNamespace()) return;
            entered = true;
            work();
        });
        thread.join();
        return entered;
    }

private:
    std::string server_;
    std::string devices_;
    bool madeServer_ = false;
    bool madeDevices_ = false;
    bool ok_ = false;
};

sim::SimDevice Device(uint8_t id, std::array<uint8_t, 4> serial, std::array<uint8_t, 4> ip) {
    sim::SimDevice d = sim::SimDevice::Blank();
    d.id = id;
    d.type = 69;
    d.signature = *sim::SignatureOfType(69);
    d.serial = serial;
    d.has_ethernet = true;
    d.ip = ip;
    d.mask = {255, 255, 255, 0};
    return d;
}

struct Opened {
    bool ok = false;
    uint8_t status = 255;
    std::string data;
};

Opened OpenPort(CSiltaPortPhysical& port, const CSiltaConnectionPoint* point) {
    CSiltaBufferReport reply(2);
    PortOpenParameters params;
    params.connectionPoint = point;
    params.reply = &reply;
    Opened o;
    o.ok = port.Open(params);
    o.status = reply.GetStatus();
    o.data = ToHex(reply.Bytes().subspan(CSiltaBufferReport::kHeaderBytes));
    return o;
}

std::optional<std::string> StatusRead(CSiltaPortPhysical& port) {
    CSiltaBuffer request;
    CSiltaBuffer reply;
    if (!request.Allocate(5) || !reply.Allocate(11)) return std::nullopt;
    const std::vector<uint8_t> bytes = Hex("04 F1 00 FF 00");
    std::copy(bytes.begin(), bytes.end(), request.Data());
    if (!port.Transfer(request, reply, ChecksumForm::Sum)) return std::nullopt;
    return ToHex({reply.Data(), reply.Capacity()});
}

class EthernetNamespaces : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Marked as a test run: a socket outside the namespaces made here may send to
        // loopback only.
        ::setenv("SILTAVOX_TEST_NETWORK", "1", 1);
        if (::geteuid() != 0 || !RunQuietly("ip -V")) return;
        pair_ = new NamespacePair;
        if (!pair_->Ok()) return;
        ring_ = new sim::SimRing;
        ring_->AddDevice(Device(0, {'A', 1, 0, 5}, {198, 18, 77, 2}));
        ring_->AddDevice(Device(1, {'B', 2, 0, 7}, {198, 18, 77, 3}));
        ring_->AddDevice(Device(2, {'C', 3, 1, 9}, {198, 18, 78, 2}));
        front_ = new sim::SimUdpFrontEnd(*ring_);  // port 7890, discovery on every address
        const bool entered = NamespacePair::RunIn(pair_->Devices(), [] { started_ = front_->Start(error_); });
        if (!entered) error_ = "could not enter the devices' namespace";
    }
    static void TearDownTestSuite() {
        delete front_;
        delete ring_;
        delete pair_;
        front_ = nullptr;
        ring_ = nullptr;
        pair_ = nullptr;
    }
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root for network namespaces";
        if (!pair_) GTEST_SKIP() << "iproute2 (ip) is not available";
        if (!pair_->Ok()) GTEST_SKIP() << "network namespaces cannot be made here";
        ASSERT_TRUE(started_) << error_;
    }

    // Runs `work` in the server's namespace; the production broadcast is checked to be
    // the only one and to go out inside it.
    static void InServerNamespace(const std::function<void()>& work) {
        ASSERT_TRUE(NamespacePair::RunIn(pair_->Server(), [&] {
            EXPECT_TRUE(IsInOwnNetworkNamespace());
            work();
        }));
    }

    static inline NamespacePair* pair_ = nullptr;
    static inline sim::SimRing* ring_ = nullptr;
    static inline sim::SimUdpFrontEnd* front_ = nullptr;
    static inline bool started_ = false;
    static inline std::string error_;
};

TEST_F(EthernetNamespaces, ProductionDiscoveryAndSubnetTest) {
    InServerNamespace([] {
        const EthernetPortSettings settings;
        EXPECT_EQ(settings.broadcastAddress, 0xFFFFFFFFu);
        EXPECT_EQ(settings.devicePort, 7890);
        CSiltaPortEthernet port(settings, MakeSystemNetworkEnvironment());
        const Opened o = OpenPort(port, nullptr);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.status, 15);
        // Both devices on 198.18.77.0/24 are reachable; the one on 198.18.78.0/24 is not.
        EXPECT_EQ(o.data,
                  "03 08 00 45 00 02 41 01 00 05 08 01 45 00 02 42 02 00 07 08 02 45 03 02 43 03 01 09");
    });
}

TEST_F(EthernetNamespaces, EthernetBindsAndExchanges) {
    InServerNamespace([] {
        CSiltaPortEthernet port(EthernetPortSettings{}, MakeSystemNetworkEnvironment());
        const CSiltaConnectionPoint wanted{'B', 2, 0, 7};
        const Opened o = OpenPort(port, &wanted);
        EXPECT_TRUE(o.ok);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(StatusRead(port), "0A F1 00 FF 07 00 00 00 00 00 01");
        // The device on the other subnet is found but not reachable.
        const CSiltaConnectionPoint far{'C', 3, 1, 9};
        const Opened refused = OpenPort(port, &far);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.status, 37);
        EXPECT_TRUE(port.Close());
    });
}

TEST_F(EthernetNamespaces, DirectKeepsTheReachableDevices) {
    InServerNamespace([] {
        CSiltaPortEthernetDirect port(EthernetPortSettings{}, MakeSystemNetworkEnvironment());
        const CSiltaConnectionPoint wanted{'A', 1, 0, 5};
        ASSERT_TRUE(OpenPort(port, &wanted).ok);
        ASSERT_EQ(port.Devices().size(), 2u);
        EXPECT_EQ(StatusRead(port), "0A F1 00 FF 03 00 00 00 00 00 FD");
        EXPECT_TRUE(port.Close());
    });
}

}  // namespace
}  // namespace silta
