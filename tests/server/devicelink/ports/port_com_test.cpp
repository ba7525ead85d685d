// The RS232 port against the simulated ring on a pseudo-terminal: the COM name reaches
// the line through the machine settings, and every exchange crosses a real tty.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "server/devicelink/instructions/instruction_runner.h"
#include "server/devicelink/ports/port_com.h"
#include "server/devicelink/ports/port_holder.h"
#include "tests/sim/lib/pty_front_end.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using std::chrono::milliseconds;
using test::Hex;

constexpr const char* kTwoDevices =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 30 auto 0001 00DD A01-0006\n";

std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class ComOverPty : public ::testing::Test {
protected:
    void StartRing(const char* text) {
        sim::SimRingDescription description;
        std::string error;
        ASSERT_TRUE(sim::ParseRing(text, description, error)) << error;
        ring_ = std::make_unique<sim::SimRing>(std::move(description));
        pty_ = std::make_unique<sim::SimPtyFrontEnd>(*ring_);
        ASSERT_TRUE(pty_->Start(error)) << error;

        char folder[] = "/tmp/silta-com-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        root_ = folder;
        SettingsStore settings(root_);
        ASSERT_TRUE(settings.WriteString(kComPathKey, "COM3Path", U16(pty_->SlavePath())));
    }

    void TearDown() override {
        if (pty_) pty_->Stop();
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }

    // Shorter totals than the devices get, so dropped replies cost little; the pauses
    // are recorded instead of slept.
    ComPortTiming Timing() {
        ComPortTiming timing;
        timing.readTotalConstant = milliseconds(300);
        timing.readTotalPerByte = milliseconds(5);
        timing.pause = [this](milliseconds d) { pauses_.push_back(d); };
        return timing;
    }

    std::unique_ptr<CSiltaPortCOM> MakePort() {
        return std::make_unique<CSiltaPortCOM>(SettingsStore(root_), Timing());
    }

    PortOpenParameters Params(uint32_t baud = kNormalBaud) {
        PortOpenParameters params;
        params.comName = u"COM3";
        params.baudRate = baud;
        params.reply = &reply_;
        return params;
    }

    std::vector<uint8_t> StatusAndData() const {
        const std::span<const uint8_t> bytes = reply_.Bytes();
        return {bytes.begin() + CSiltaBufferReport::kStatusOffset, bytes.end()};
    }

    std::unique_ptr<sim::SimRing> ring_;
    std::unique_ptr<sim::SimPtyFrontEnd> pty_;
    std::filesystem::path root_;
    std::vector<milliseconds> pauses_;
    CSiltaBufferReport reply_{8};
};

DeviceInstruction Signature(uint8_t id) {
    DeviceInstruction in;
    in.number = kInstrDeviceSignatureRead;
    in.deviceId = id;
    return in;
}

TEST(ComDevicePath, MapsNamesThroughTheSettings) {
    char folder[] = "/tmp/silta-compath-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    SettingsStore settings{std::filesystem::path(folder)};
    ASSERT_TRUE(settings.WriteString(kComPathKey, "COM2Path", u"/dev/ttyUSB0"));
    EXPECT_EQ(ComDevicePath(u"COM1", settings), "/dev/ttyS0");
    EXPECT_EQ(ComDevicePath(u"com2", settings), "/dev/ttyUSB0");
    EXPECT_EQ(ComDevicePath(u"COM8", settings), "/dev/ttyS7");
    EXPECT_EQ(ComDevicePath(u"COM12", settings), "/dev/ttyS11");
    for (std::u16string_view bad : {u"COM", u"COM0", u"COMx", u"USB", u"COM1 "})
        EXPECT_FALSE(ComDevicePath(bad, settings)) << std::string(bad.begin(), bad.end());
    std::filesystem::remove_all(folder);
}

// Dropped replies are retried: two lost, the third try answers; three lost is status 9
// with the instruction and the device.
struct RetryCase {
    uint32_t lost;
    bool succeeds;
};
class ComRetries : public ComOverPty, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(ComRetries, RetriesThreeTimesThenReportsTheInstruction) {
    const RetryCase c = GetParam();
    StartRing(kTwoDevices);
    ring_->InjectFault({.device = 1, .code = 0xF0, .kind = sim::SimFaultKind::LostReply, .times = c.lost});
    auto port = MakePort();
    PortOpenParameters params = Params();
    ASSERT_TRUE(port->Open(params));

    DeviceSignature signature;
    EXPECT_EQ(RunInstruction({port.get(), &reply_}, Signature(1), &signature), c.succeeds);
    size_t tries = 0;
    for (const sim::SimLogEntry& e : ring_->Log())
        if (e.request == Hex("04 F0 00 01 F5")) ++tries;
    EXPECT_EQ(tries, 3u);
    if (c.succeeds) {
        EXPECT_EQ(signature.connectionPoint, (CSiltaConnectionPoint{'A', 1, 0, 6}));
        EXPECT_EQ(signature.type, 30);
    } else {
        EXPECT_EQ(StatusAndData(), Hex("09 01 01"));
    }
}

INSTANTIATE_TEST_SUITE_P(LostReplies, ComRetries, ::testing::Values(RetryCase{2, true}, RetryCase{3, false}));

// The 14-byte signature is taken once the line goes quiet; 15 bytes fit neither length.
TEST_F(ComOverPty, ShortSignatureIsAcceptedAfterTheLineGoesQuiet) {
    StartRing("0 5 auto 0064 00DD A01-0005 pc short\n");
    auto port = MakePort();
    PortOpenParameters params = Params();
    ASSERT_TRUE(port->Open(params));

    DeviceSignature signature;
    ASSERT_TRUE(RunInstruction({port.get(), &reply_}, Signature(255), &signature));
    EXPECT_EQ(ring_->Log().back().reply.size(), 14u);
    EXPECT_EQ(signature.type, 5);
    EXPECT_EQ(signature.FirmwareRevision(), 0x00DD);
    EXPECT_EQ(signature.connectionPoint, (CSiltaConnectionPoint{'A', 1, 0, 5}));

    ring_->InjectFault({.code = 0xF0, .kind = sim::SimFaultKind::LongReply, .bytes = 1});
    EXPECT_FALSE(RunInstruction({port.get(), &reply_}, Signature(255), &signature));
    EXPECT_EQ(ring_->Log().back().reply.size(), 15u);
    EXPECT_EQ(StatusAndData(), Hex("09 01 FF"));
}

// A request longer than 48 bytes is preceded by one 100 ms wait, however many tries.
TEST_F(ComOverPty, WaitsOnceBeforeARequestLongerThan48Bytes) {
    StartRing(kTwoDevices);
    auto port = MakePort();
    PortOpenParameters params = Params();
    ASSERT_TRUE(port->Open(params));

    for (const uint8_t count : {41, 42}) {  // analog write of n channels: n + 7 bytes
        SCOPED_TRACE(int(count));
        pauses_.clear();
        CSiltaBuffer request;
        ASSERT_TRUE(request.Allocate(count + 7u));
        std::vector<uint8_t> frame = {uint8_t(count + 6), 0x10, 0x00, 0x01, 0x40, 0x00};
        frame.resize(count + 7u, 0x4B);
        std::copy(frame.begin(), frame.end(), request.Data());
        CSiltaBuffer reply;
        ASSERT_TRUE(reply.Allocate(8));
        ASSERT_TRUE(port->Transfer(request, reply, ChecksumForm::Sum));
        if (count + 7u > 48)
            EXPECT_EQ(pauses_, std::vector<milliseconds>{milliseconds(100)});
        else
            EXPECT_TRUE(pauses_.empty());
    }
}

// A USB serial adapter unplugged and plugged back: the old line hangs up and the same
// path names a new device. Reconnect opens the path again; a sound line it leaves alone.
TEST_F(ComOverPty, ReconnectOpensTheLineAgainOnceItsDeviceWasReplaced) {
    StartRing(kTwoDevices);
    const std::filesystem::path link = root_ / "ttyAdapter";
    const auto pointAt = [&](const std::string& target) {
        const std::filesystem::path next = root_ / "ttyAdapter.next";
        std::filesystem::create_symlink(target, next);
        std::filesystem::rename(next, link);  // replaces the link in one step
    };
    pointAt(pty_->SlavePath());
    SettingsStore settings(root_);
    ASSERT_TRUE(settings.WriteString(kComPathKey, "COM3Path", U16(link.string())));
    auto port = MakePort();
    PortOpenParameters params = Params();
    ASSERT_TRUE(port->Open(params));
    DeviceSignature signature;
    ASSERT_TRUE(RunInstruction({port.get(), &reply_}, Signature(1), &signature));

    // Sound: nothing is reopened, the line goes on answering.
    const size_t served = pty_->BytesReceived();
    EXPECT_TRUE(port->Reconnect());
    ASSERT_TRUE(RunInstruction({port.get(), &reply_}, Signature(1), &signature));
    EXPECT_GT(pty_->BytesReceived(), served);

    // Unplugged: the line is dead and the path names nothing; reopening fails until the
    // adapter is back.
    pty_->Stop();
    std::filesystem::remove(link);
    EXPECT_FALSE(RunInstruction({port.get(), &reply_}, Signature(1), &signature));
    EXPECT_FALSE(port->Reconnect());
    EXPECT_FALSE(port->Reconnect());

    // Plugged back: a new device behind the same path.
    sim::SimPtyFrontEnd replaced(*ring_);
    std::string error;
    ASSERT_TRUE(replaced.Start(error)) << error;
    pointAt(replaced.SlavePath());
    EXPECT_TRUE(port->Reconnect());
    signature = {};
    EXPECT_TRUE(RunInstruction({port.get(), &reply_}, Signature(1), &signature));
    EXPECT_EQ(signature.type, 30);
    EXPECT_GT(replaced.BytesReceived(), 0u);

    // A port closed on purpose has nothing to open again.
    ASSERT_TRUE(port->Close());
    EXPECT_TRUE(port->Reconnect());
    EXPECT_FALSE(port->IsOpen());
    replaced.Stop();
}

// A missing device file is status 17; a file that is no tty is status 18; a line in use
// by another port is status 17.
TEST_F(ComOverPty, OpenFailuresReportTheirStatus) {
    StartRing(kTwoDevices);
    const std::filesystem::path plain = root_ / "plain-file";
    std::ofstream(plain) << "x";
    SettingsStore settings(root_);
    ASSERT_TRUE(settings.WriteString(kComPathKey, "COM4Path", U16((root_ / "missing").string())));
    ASSERT_TRUE(settings.WriteString(kComPathKey, "COM5Path", U16(plain.string())));

    struct Case {
        const char16_t* name;
        ServerStatus status;
    };
    for (const Case c : {Case{u"COM4", ServerStatus::ComOpenFailed}, Case{u"COM5", ServerStatus::ComConfigureFailed}}) {
        auto port = MakePort();
        PortOpenParameters params = Params();
        params.comName = c.name;
        reply_.SetStatus(ServerStatus::Success);
        EXPECT_FALSE(port->Open(params));
        EXPECT_EQ(reply_.GetStatus(), uint8_t(c.status));
        EXPECT_FALSE(port->IsOpen());
    }

    auto first = MakePort();
    auto second = MakePort();
    PortOpenParameters params = Params();
    ASSERT_TRUE(first->Open(params));
    reply_.SetStatus(ServerStatus::Success);
    EXPECT_FALSE(second->Open(params));
    EXPECT_EQ(reply_.GetStatus(), uint8_t(ServerStatus::ComOpenFailed));
    // Closed, the line can be opened again, also by another port object.
    EXPECT_TRUE(first->Close());
    EXPECT_TRUE(second->Open(params));
    DeviceSignature signature;
    EXPECT_TRUE(RunInstruction({second.get(), &reply_}, Signature(255), &signature));
}

// While the session holds the port, an offline task is refused with status 21 before
// anything reaches the line.
TEST_F(ComOverPty, OfflineTaskWhileTheSessionHoldsThePortSendsNothing) {
    StartRing(kTwoDevices);
    InterfacePortHolder holder;
    holder.InstallPort(MakePort());
    ASSERT_TRUE(holder.SelectInterfacePort(u"COM3"));
    PortOpenParameters session = Params();
    ASSERT_TRUE(holder.OpenSessionPort(session));
    const size_t before = pty_->BytesReceived();

    CSiltaBufferReport offlineReply(8);
    PortOpenParameters offline = Params();
    offline.reply = &offlineReply;
    EXPECT_FALSE(holder.OpenInterfacePort(offline));
    EXPECT_EQ(offlineReply.GetStatus(), uint8_t(ServerStatus::ServerOnline));
    EXPECT_EQ(pty_->BytesReceived(), before);
    EXPECT_TRUE(ring_->Log().empty());

    // The session's own exchanges go on.
    std::lock_guard transfer(holder.TransferLock());
    DeviceSignature signature;
    EXPECT_TRUE(RunInstruction({holder.CurrentPort(), &reply_}, Signature(255), &signature));
    EXPECT_TRUE(holder.CloseSessionPort());
}

// A device left in console emulation hears nothing at 57600 baud; the port is reopened at
// 38400 for the special-mode write (complement form), then at 57600, and it answers.
TEST_F(ComOverPty, ConsoleEmulationIsLeftThroughThe38400BaudSpecialModeWrite) {
    StartRing("0 5 auto 0064 00DD A01-0005 pc console\n");
    InterfacePortHolder holder;
    holder.InstallPort(MakePort());
    ASSERT_TRUE(holder.SelectInterfacePort(u"COM3"));
    PortOpenParameters params = Params();
    OfflinePortLease lease(holder, params);
    ASSERT_TRUE(lease.Ok());

    const DeviceLinkContext link{holder.CurrentPort(), &reply_};
    DeviceSignature signature;
    ASSERT_FALSE(RunInstruction(link, Signature(255), &signature));
    reply_.CutBackToStatus();

    PortOpenParameters slow = Params(kConsoleEmulationBaud);
    ASSERT_TRUE(holder.ReopenInterfacePort(slow));
    DeviceInstruction special;
    special.number = kInstrSpecialModeWrite;
    special.deviceId = 0;
    special.param2 = 1;
    ASSERT_TRUE(RunInstruction({holder.CurrentPort(), &reply_}, special));

    PortOpenParameters normal = Params(kNormalBaud);
    ASSERT_TRUE(holder.ReopenInterfacePort(normal));
    ASSERT_TRUE(RunInstruction({holder.CurrentPort(), &reply_}, Signature(255), &signature));
    EXPECT_EQ(signature.type, 5);

    const std::vector<sim::SimLogEntry> log = ring_->Log();
    ASSERT_GE(log.size(), 5u);
    for (size_t i = 0; i < 3; ++i) {  // the three refused tries
        EXPECT_EQ(log[i].baud, kNormalBaud);
        EXPECT_TRUE(log[i].reply.empty());
    }
    EXPECT_EQ(log[3].baud, kConsoleEmulationBaud);
    EXPECT_EQ(log[3].request, Hex("03 01 00 FE"));
    EXPECT_EQ(log[3].reply, Hex("02 01 FE"));
    EXPECT_EQ(log.back().baud, kNormalBaud);
    EXPECT_EQ(log.back().reply.size(), 16u);
    EXPECT_FALSE(ring_->Device(0).InConsoleEmulation());
}

// A rate outside the termios table goes through the kernel's other-rate setting.
TEST_F(ComOverPty, OpensAtARateOutsideTheTable) {
    StartRing(kTwoDevices);
    auto port = MakePort();
    PortOpenParameters params = Params(31250);
    ASSERT_TRUE(port->Open(params));
    DeviceSignature signature;
    EXPECT_FALSE(RunInstruction({port.get(), &reply_}, Signature(255), &signature));
    ASSERT_FALSE(ring_->Log().empty());
    EXPECT_EQ(ring_->Log().front().baud, 31250u);
}

}  // namespace
}  // namespace silta
