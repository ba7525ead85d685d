// Scans and writes over the real transports: the RS232 port on a pseudo-terminal and the
// Ethernet port over UDP on loopback (broadcast to 127.255.255.255 only).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "server/devicelink/ports/network_environment.h"
#include "server/devicelink/ports/port_com.h"
#include "server/devicelink/ports/port_ethernet.h"
#include "server/devicelink/reader/reader.h"
#include "server/devicelink/writer/write_all.h"
#include "tests/sim/lib/pty_front_end.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/sim/lib/sim_signature.h"
#include "tests/sim/lib/udp_front_end.h"
#include "tests/support/bytes.h"
#include "tests/server/devicelink/sim_port.h"

namespace silta {
namespace {

using namespace std::chrono_literals;
using test::ToHex;

// These tests put the simulated ring behind a pseudo-terminal or a UDP socket and drive it through
// the production RS232 and Ethernet ports. Each fixture's `Start()` brings up the simulator's
// front end first, because the port needs the terminal path or the UDP port number that only
// exists afterwards. `TearDown()` goes the other way and closes the port before the front end
// stops. The RS232 fixture also opens its port, while the Ethernet test opens its own because a
// failed open is part of what it checks.
constexpr const char* kTransportThree =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 6  auto 0010 00DD A01-0006\n"
    "2 61 auto 0020 00DD B02-0210 one-fibre\n";

// Each byte becomes one UTF-16 unit, which is right for ASCII text such as a terminal path but
// does not decode UTF-8.
std::u16string TransportU16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class OverPty : public ::testing::Test {
protected:
    void Start(const char* text) {
        sim::SimRingDescription description;
        std::string error;
        ASSERT_TRUE(sim::ParseRing(text, description, error)) << error;
        ring_ = std::make_unique<sim::SimRing>(std::move(description));
        pty_ = std::make_unique<sim::SimPtyFrontEnd>(*ring_);
        if (!pty_->Start(error)) GTEST_SKIP() << "no pseudo-terminal: " << error;
        // `mkdtemp` writes the final name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char folder[] = "/tmp/silta-scan-pty-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        root_ = folder;
        SettingsStore settings(root_);
        // The port is opened as COM3, and this setting leads that name to the pseudo-terminal. It
        // has to be stored before the open. The port gets its own store on the same folder, so the
        // folder is what carries the value across.
        ASSERT_TRUE(settings.WriteString(kComPathKey, "COM3Path", TransportU16(pty_->SlavePath())));
        ComPortTiming timing;
        timing.readTotalConstant = 300ms;
        timing.readTotalPerByte = 5ms;
        // An empty function replaces the pause, so waits that go through this hook cost the test
        // no time.
        timing.pause = [](std::chrono::milliseconds) {};
        port_ = std::make_unique<CSiltaPortCOM>(SettingsStore(root_), timing);
        PortOpenParameters open;
        open.comName = u"COM3";
        open.reply = &reply_;
        ASSERT_TRUE(port_->Open(open));
    }
    // This also runs when `Start()` ended early, so each member is checked first. `root_` stays
    // empty until the temporary folder exists, and then there is nothing to remove.
    void TearDown() override {
        if (port_) (void)port_->Close();
        if (pty_) pty_->Stop();
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }

    // The front end and the port are declared after the ring, so they are destroyed before it.
    std::unique_ptr<sim::SimRing> ring_;
    std::unique_ptr<sim::SimPtyFrontEnd> pty_;
    std::unique_ptr<CSiltaPortCOM> port_;
    std::filesystem::path root_;
    CSiltaBufferReport reply_{7};
};

TEST_F(OverPty, ScanAndReadThenSendAll) {
    Start(kTransportThree);
    CSiltaNetworkScanState state;
    InitNetworkScanState(state);
    CSiltaNetwork config;
    ScanParameters p;
    p.state = &state;
    p.link = {port_.get(), &reply_, false};
    p.configuration = &config;
    CSiltaNetworkReader reader;
    ASSERT_TRUE(reader.ScanAndRead(p)) << int(reply_.GetStatus());
    EXPECT_EQ(config.GetDeviceCount(), 3u);
    EXPECT_EQ(config.GetDevice(2)->linkState, 1);

    // The log is emptied so that the counts below cover the send and not the scan before it.
    ring_->ClearLog();
    config.GetDevice(1)->SetGain(0, 6);
    CSiltaNetworkWriterAllWS writer;
    // `p.state` still points at this object, which holds the records of the first scan, so it is
    // reset before the writer scans again.
    InitNetworkScanState(state);
    ASSERT_TRUE(writer.ScanCompareAndWriteAll(p, config, false)) << int(reply_.GetStatus());
    size_t systemSetups = 0;
    for (const auto& e : ring_->Log()) {
        EXPECT_EQ(e.baud, 57600u);
        if (e.request[1] == 0x60) ++systemSetups;
    }
    // One setup write for each of the three devices, although only ID 1 had a change: Send All is
    // not limited to what differs.
    EXPECT_EQ(systemSetups, 3u);
}

// A PC device left in console emulation hears nothing at 57600 baud: status 13 tells the
// client why, with nothing behind it.
TEST_F(OverPty, PcDeviceInConsoleEmulationGivesStatus13) {
    Start("0 5 auto 0064 00DD A01-0005 pc console\n");
    CSiltaNetworkScanState state;
    InitNetworkScanState(state);
    ScanParameters p;
    p.state = &state;
    p.link = {port_.get(), &reply_, false};
    CSiltaNetworkScanner scanner;
    EXPECT_FALSE(scanner.Scan(p));
    EXPECT_EQ(reply_.GetStatus(), 13);
    EXPECT_TRUE(test::DataOf(reply_).empty());
}

// In host byte order, 7F is 127 and each FF is 255.
constexpr uint32_t kTransportLoopbackBroadcast = 0x7FFFFFFF;  // 127.255.255.255

class OverUdp : public ::testing::Test {
protected:
    // This runs once before the first test of the fixture. Nothing unsets the variable, so it
    // stays set for the rest of the process.
    static void SetUpTestSuite() { ::setenv("SILTAVOX_TEST_NETWORK", "1", 1); }

    void Start() {
        for (uint8_t id : {0, 1}) {
            sim::SimDevice d = sim::SimDevice::Blank();
            d.id = id;
            d.type = id == 0 ? 69 : 6;
            d.signature = *sim::SignatureOfType(d.type);
            d.serial = {uint8_t('A'), 1, 0, uint8_t(5 + id)};
            // Only ID 0 has Ethernet, so discovery can find just that one device, and ID 1 can be
            // reached only through it.
            d.has_ethernet = id == 0;
            d.mask = {255, 0, 0, 0};
            ring_.AddDevice(d);
        }
        ring_.SetPcDevice(0);
        sim::SimUdpOptions options;
        // Port 0 lets the system pick a free port, which avoids clashes with other programs. The
        // number is known only once the front end has started, so `front_->Port()` is read after
        // that.
        options.port = 0;
        options.discovery_address = kTransportLoopbackBroadcast;
        front_ = std::make_unique<sim::SimUdpFrontEnd>(ring_, options);
        std::string error;
        if (!front_->Start(error)) GTEST_SKIP() << "no loopback UDP: " << error;
        EthernetPortSettings settings;
        settings.broadcastAddress = kTransportLoopbackBroadcast;
        settings.devicePort = front_->Port();
        settings.discoveryQuiet = 250ms;
        settings.exchangeTimeout = 300ms;
        // The address is checked again just before the port is made, so that a changed setting
        // can't send broadcasts beyond loopback.
        ASSERT_EQ(settings.broadcastAddress, kTransportLoopbackBroadcast);
        port_ = std::make_unique<CSiltaPortEthernet>(
            settings, std::make_shared<FixedNetworkEnvironment>(
                          std::vector<LocalInterface>{{"lan0", 0x7F000001, 0xFF000000, true, false}}));
    }
    void TearDown() override {
        if (port_) (void)port_->Close();
        if (front_) front_->Stop();
    }

    sim::SimRing ring_;
    std::unique_ptr<sim::SimUdpFrontEnd> front_;
    std::unique_ptr<CSiltaPortEthernet> port_;
    CSiltaBufferReport reply_{7};
};

// The port lists what it found when the wanted device is not there (status 15); bound to
// the PC device, the whole ring is scanned through it.
TEST_F(OverUdp, DeviceListWhenTheWantedDeviceIsMissingThenAScanThroughThePcDevice) {
    Start();
    // Neither simulated device has this serial, so the open has to fail after discovery has found
    // the other one.
    const CSiltaConnectionPoint missing{'C', 3, 1, 9};
    PortOpenParameters open;
    open.flags = PortOpenParameters::kListDevicesWhenMissing;
    open.connectionPoint = &missing;
    open.reply = &reply_;
    EXPECT_FALSE(port_->Open(open));
    EXPECT_EQ(reply_.GetStatus(), 15);
    const std::vector<uint8_t> list = test::DataOf(reply_);
    ASSERT_EQ(list.size(), 10u);  // count, then one 9-byte entry
    EXPECT_EQ(list[0], 1);
    // The entry ends with the serial given to ID 0 in `Start()`: 41 is 'A', followed by 1, 0 and
    // 5.
    EXPECT_EQ(ToHex(std::vector<uint8_t>(list.end() - 5, list.end())), "02 41 01 00 05");

    // The old reply still holds status 15 and the list. `open.reply` points at the same object, so
    // the second open writes into the fresh one.
    reply_ = CSiltaBufferReport(7);
    const CSiltaConnectionPoint pc{'A', 1, 0, 5};
    open.connectionPoint = &pc;
    ASSERT_TRUE(port_->Open(open)) << int(reply_.GetStatus());
    CSiltaNetworkScanState state;
    InitNetworkScanState(state);
    CSiltaNetwork config;
    ScanParameters p;
    p.state = &state;
    p.link = {port_.get(), &reply_, false};
    p.configuration = &config;
    CSiltaNetworkReader reader;
    ASSERT_TRUE(reader.ScanAndRead(p)) << int(reply_.GetStatus());
    EXPECT_EQ(state.pcDeviceId, 0);
    // ID 1 has no Ethernet of its own, so its presence here shows that requests were passed on
    // around the ring. The pointer is checked before its type is read.
    ASSERT_NE(config.GetDevice(1), nullptr);
    EXPECT_EQ(config.GetDevice(0)->typeCode, 69);
    EXPECT_EQ(config.GetDevice(1)->typeCode, 6);
}

}  // namespace
}  // namespace silta
