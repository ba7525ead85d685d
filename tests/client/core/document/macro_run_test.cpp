// Running the document's macros: offline the network changes; online the changes are
// gated by the options, the force flag, the rights and the device, marked for the push
// thread and the emulation write queued; a missing macro is reported without the network
// lock; the queue keeps its commands when the macros are closed.

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "client/core/document/document_tqs.h"
#include "model/wire/buffer.h"
#include "model/settings/settings_wire.h"
#include "script/commands/write_emulation_mode_command.h"
#include "tests/client/core/document/macro_test_host.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using test::Narrow;

constexpr int kRunOut1 = test::kSceneOut1;
constexpr int kRunOut2 = test::kSceneOut2;
constexpr int kRunOut3 = test::kSceneOut3;

// A User with every right on ID 1.
CSiltaPrivileges UserOfId1() {
    CSiltaPrivileges p;
    // The value 1 sets bit 0, the bit of device slot 0, which scripts call ID 1. The category
    // keeps its default; the administrator cases below set it and leave the masks alone.
    p.gainMask = p.phantomMask = p.matrixMask = p.padMask = p.localSettingsMask = 1;
    return p;
}

// True when another thread can take the network lock now.
bool LockIsFree(const CSiltaNetwork& network) {
    // The attempt is made on a second thread because the caller may hold the lock itself, and
    // trying a mutex its own thread owns gives no usable answer: a recursive one would succeed,
    // and for a plain one the behaviour is undefined. get() waits for the attempt, so the result
    // describes the moment of the call.
    return std::async(std::launch::async, [&] {
               if (!network.Mutex().try_lock()) return false;
               network.Mutex().unlock();
               return true;
           })
        .get();
}

class MacroRun : public test::MacroSceneTest {
protected:
    // Nothing connects: the host returns this state when the document asks for it, so it has to be
    // set before ExecuteMacro. The device's own onlineFlag is separate and is checked as well.
    void GoOnline(uint32_t guiEnableFlags, const CSiltaPrivileges& privileges = UserOfId1()) {
        Macros().runState = {true, privileges, guiEnableFlags};
    }
    // One entry per toolbar: -2 if it was never marked, -1 if its mark was taken away, otherwise
    // the place of the button on it.
    std::vector<int32_t> Marks() const { return {host.macros.marks.begin(), host.macros.marks.end()}; }
};

TEST_F(MacroRun, OfflineTheNetworkChanges) {
    doc.ExecuteMacro(0, false);
    EXPECT_EQ(Device().GetGain(kRunOut1), -3);
    CSiltaChannelSource source;
    Device().GetSource(kRunOut2, source);
    // ID 1 is slot 0 and In 5 is channel 4, as both count from 0 in the model.
    EXPECT_EQ(source, (CSiltaChannelSource{0, 4}));
    EXPECT_EQ(Device().GetFlags(kRunOut1), 0) << "nothing to push offline";
    EXPECT_TRUE(doc.network.commandQueue.empty()) << "the emulation write has no offline effect";
    EXPECT_EQ(Macros().wakeUps, 0);
    EXPECT_TRUE(host.modified);
    EXPECT_EQ(host.hints, std::vector<uint32_t>{19});
    EXPECT_EQ(Marks(), (std::vector<int32_t>{0, -1, -1, -1, -1}));
    EXPECT_TRUE(host.messages.empty());

    doc.ExecuteMacro(11, false);
    EXPECT_EQ(Device().GetGain(kRunOut3), -6);
    // With eight buttons to a toolbar, button 11 is toolbar 1, place 3 (11 = 8 + 3). The mark of
    // the previous run on toolbar 0 goes back to -1, so a single button is marked at a time.
    EXPECT_EQ(Marks(), (std::vector<int32_t>{-1, 3, -1, -1, -1}));
}

TEST_F(MacroRun, OnlineChangesAreMarkedAndTheEmulationWriteIsQueued) {
    GoOnline(kGuiEnableGain | kGuiEnableMatrix);
    doc.ExecuteMacro(0, false);
    EXPECT_EQ(Device().GetGain(kRunOut1), -3);
    // Gain and source changes reach the model at once and leave a bit in the channel's flags, 1
    // for the gain and 2 for the source. The emulation write takes the other way, as a command in
    // the network's queue.
    EXPECT_NE(Device().GetFlags(kRunOut1) & 1, 0) << "gain marked for the push thread";
    EXPECT_NE(Device().GetFlags(kRunOut2) & 2, 0) << "source marked for the push thread";
    ASSERT_EQ(doc.network.commandQueue.size(), 1u);
    const auto* write = dynamic_cast<const CCmdWriteDeviceEmulationMode*>(doc.network.commandQueue.front().get());
    ASSERT_NE(write, nullptr);
    EXPECT_EQ(write->GetDevice(), 0) << "ID 1";
    // One wake-up serves the whole macro, flagged channels and queued command together.
    EXPECT_EQ(Macros().wakeUps, 1);
    EXPECT_EQ(host.hints, std::vector<uint32_t>{19});
}

TEST_F(MacroRun, OnlineGatingByOptionForceRightAndDevice) {
    struct Case {
        const char* what;
        uint32_t flags;
        CSiltaPrivileges privileges;
        uint8_t deviceOnline;
        uint32_t button;
        int channel;
        int8_t gain;  // expected afterwards
    };
    // The rows separate the gates. The force flag stands in for a missing gain option (third row)
    // but not for a missing right (fourth), an administrator needs no mask bits, and a device that
    // is off the ring is left alone even when option and right are there. Button 0 is the unforced
    // macro, button 11 the forced one.
    CSiltaPrivileges noGain = UserOfId1();
    noGain.gainMask = 0;
    CSiltaPrivileges administrator;
    administrator.category = CSiltaPrivileges::kAdministrator;
    const Case cases[] = {
        {"gain option on", kGuiEnableGain, UserOfId1(), 1, 0, kRunOut1, -3},
        {"gain option off", kGuiEnableMatrix, UserOfId1(), 1, 0, kRunOut1, 0},
        {"gain option off, forced macro", 0, UserOfId1(), 1, 11, kRunOut3, -6},
        {"no gain right, forced macro", kGuiEnableGain, noGain, 1, 11, kRunOut3, 0},
        {"administrator without masks", kGuiEnableGain, administrator, 1, 0, kRunOut1, -3},
        {"device not online", kGuiEnableGain, UserOfId1(), 0, 0, kRunOut1, 0},
    };
    for (const Case& c : cases) {
        // The gain set by an earlier row would otherwise pass for this row's result. A direct
        // SetGain is not subject to the macro's gates, so it works whatever state the last row
        // left.
        Device().SetGain(c.channel, 0);
        Device().onlineFlag = c.deviceOnline;
        GoOnline(c.flags, c.privileges);
        doc.ExecuteMacro(c.button, false);
        EXPECT_EQ(Device().GetGain(c.channel), c.gain) << c.what;
    }
}

// A name a macro sets online goes to the server as the page's rename does, or stays as the
// server holds it with a line that says why.
TEST(MacroRunNames, OnlineANameIsMarkedForTheServerOrRefusedWithALine) {
    struct Case {
        const char* what;
        CSiltaPrivileges privileges;
        uint8_t deviceOnline;
        const char16_t* name;  // afterwards
        bool marked;
        const char* line;      // the warning, or none
    };
    CSiltaPrivileges noLocalSettings = UserOfId1();
    noLocalSettings.localSettingsMask = 0;
    CSiltaPrivileges administrator;
    administrator.category = CSiltaPrivileges::kAdministrator;
    const Case cases[] = {
        {"with the right", UserOfId1(), 1, u"Lead", true, nullptr},
        {"administrator", administrator, 1, u"Lead", true, nullptr},
        {"without the local settings right", noLocalSettings, 1, u"Held", false,
         "Macro \"Names\": SetChannelName not run for ID 1: the account may not change the local settings there."},
        {"device off the ring", UserOfId1(), 0, u"Held", false,
         "Macro \"Names\": SetChannelName not run for ID 1: the device is not on the ring."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each row, so that the name, its flag and the log start out clean.
        test::MacroDocumentFixture t;
        ASSERT_TRUE(t.doc.network.SetDevice(21, 0));
        CSiltaDevice& device = *t.doc.network.GetDevice(0);
        device.SetName(0, u"Held");
        device.onlineFlag = c.deviceOnline;
        ASSERT_TRUE(t.doc.LoadMacroFile(
            t.Write(test::MacroFileText(u"", u"\r\nMacro(\"Names\", 1, True)\r\n{\r\n"
                                             u"   SetChannelName(ID 1, In 1, \"Lead\");\r\n}\r\n")),
            true));
        // No option is enabled, and the macro is a forced one, so right and device state decide
        // the outcome.
        t.Macros().runState = {true, c.privileges, 0};
        t.doc.ExecuteMacro(0, true);
        EXPECT_EQ(device.GetName(0), c.name);
        EXPECT_EQ((device.GetFlags(0) & kChannelFlagName) != 0, c.marked);
        // Rows without a line must log nothing; they leave here because the checks below read
        // logs[0].
        if (c.line == nullptr) {
            EXPECT_TRUE(t.Macros().logs.empty());
            continue;
        }
        ASSERT_EQ(t.Macros().logs.size(), 1u);
        EXPECT_EQ(Narrow(t.Macros().logs[0].text), c.line);
        EXPECT_EQ(t.Macros().logs[0].caption, kLogWarning);
    }
}

TEST_F(MacroRun, AltKeyOption) {
    // With this option on, a macro needs the Alt key held. The refusal comes before anything else
    // happens: no change, no hint, and the marks still at their initial -2 rather than -1.
    Macros().runState.guiEnableFlags = kGuiEnableAltForMacros;
    doc.ExecuteMacro(0, false);
    EXPECT_EQ(Device().GetGain(kRunOut1), 0);
    EXPECT_FALSE(host.modified);
    EXPECT_TRUE(host.hints.empty());
    EXPECT_EQ(Marks(), (std::vector<int32_t>{-2, -2, -2, -2, -2})) << "no button marked either";

    Macros().altDown = true;
    doc.ExecuteMacro(0, false);
    EXPECT_EQ(Device().GetGain(kRunOut1), -3);
    EXPECT_EQ(host.hints, std::vector<uint32_t>{19});
}

TEST_F(MacroRun, ButtonsOutOfRangeDoNothing) {
    // 40 is the first index past the last button (0 to 39), and 0xFFFFFFFF is what -1 becomes as a
    // uint32_t. An index let through to the host would throw from captions.at().
    for (uint32_t button : {40u, 255u, 0xFFFFFFFFu}) {
        doc.ExecuteMacro(button, false);
        doc.ClearMacroButton(button);
        doc.EditMacroProperties(button);
    }
    EXPECT_TRUE(host.hints.empty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(doc.macrosModified, 0u);
    EXPECT_EQ(Macros().dialogs, 0);
}

// ---- Online, the server holds the network's set-up and the emulation setups.

// A macro that sets the network up as `plan` does: every line a configuration script
// has for it (system setup, devices, names, ports, clocks ...).
std::u16string PlanMacro(CSiltaNetwork& plan) {
    // The lock covers just the reading of `plan`; the macro text is put together after it is
    // released. The macro's number 3 makes it button 2.
    std::u16string lines;
    {
        CSiltaNetworkLock lock(plan);
        plan.WriteSharedScript(lines);
    }
    return u"\r\nMacro(\"Plan\", 3, False)\r\n{" + lines + u"\r\n}\r\n";
}

// A setup other than the default: what the macro's emulation lines set.
constexpr std::u16string_view kEmulationMacro =
    u"\r\nMacro(\"Console\", 4, True)\r\n{\r\n"
    u"   SetDeviceEmulationMode(ID 1, Yamaha, Channel 2, RS232, +5, Yes, No);\r\n"
    u"   WriteDeviceEmulationMode(ID 1);\r\n"
    u"   SetDeviceEmulationMode(ID 1, Yamaha, Channel 3, RS232, +6, Yes, No);\r\n}\r\n";

class MacroRunSetUp : public test::MacroDocumentTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.network.SetDevice(21, 0));
        {
            // Scoped so that the lock on `plan` is released before PlanMacro takes it again below.
            CSiltaNetworkLock lock(plan);
            ASSERT_TRUE(plan.SetDevice(21, 0) && plan.SetDevice(21, 1));
            plan.GetDevice(0)->SetName(u"Renamed");
            plan.name = u"Planned";
            plan.globalSetup.system.audioChannels = 32;
            AllocateSystemSetupChannels(plan.globalSetup.system);
        }
        ASSERT_TRUE(doc.LoadMacroFile(Write(test::MacroFileText(u"", PlanMacro(plan) + std::u16string(kEmulationMacro))), true));
        // Loading a macro file runs none of its macros, so this is the setup from before any
        // emulation line.
        held = doc.network.GetDevice(0)->emulation;
    }
    // An administrator passes the rights checks, so whatever is refused in these tests is refused
    // for being set-up and not for a missing right.
    void GoOnlineAsAdministrator() {
        CSiltaPrivileges administrator;
        administrator.category = CSiltaPrivileges::kAdministrator;
        Macros().runState = {true, administrator, kGuiEnableGain};
    }
    // True when all four changes have arrived: second device, device name, configuration name and
    // channel count. The test for slot 1 comes first, and a false result says just that at least
    // one is missing, so it does not prove an unchanged network.
    bool HoldsPlan() {
        CSiltaNetworkLock lock(doc.network);
        return doc.network.GetDevice(1) != nullptr && doc.network.GetDevice(0)->GetDeviceName() == u"Renamed" &&
               doc.network.name == u"Planned" && doc.network.globalSetup.system.audioChannels == 32;
    }
    CSiltaNetwork plan;
    CSiltaEmulationModeSetup held;
};

TEST_F(MacroRunSetUp, OfflineTheSetUpLinesApply) {
    doc.ExecuteMacro(2, true);
    EXPECT_TRUE(HoldsPlan());
    EXPECT_TRUE(Macros().logs.empty());
}

TEST_F(MacroRunSetUp, OnlineTheSetUpLinesAreRefusedWithALogLine) {
    GoOnlineAsAdministrator();
    // The whole shared script is compared before and after, which also catches a partly applied
    // plan that HoldsPlan would report as false.
    std::u16string before;
    doc.network.WriteSharedScript(before);
    doc.ExecuteMacro(2, false);
    std::u16string after;
    doc.network.WriteSharedScript(after);
    EXPECT_TRUE(after == before) << "the client's network changed";
    EXPECT_FALSE(HoldsPlan());
    EXPECT_TRUE(doc.network.commandQueue.empty());
    // A single line names the refused commands together instead of one line for each.
    ASSERT_EQ(Macros().logs.size(), 1u);
    const std::string text = Narrow(Macros().logs[0].text);
    EXPECT_EQ(Macros().logs[0].caption, u"Warning");
    EXPECT_TRUE(text.starts_with("Macro \"Plan\": ")) << text;
    // The comma after "SetDevice" keeps the search from being satisfied by "SetDeviceName", which
    // is in the same list.
    for (const char* keyword : {"SetSystemSetup", "SetConfigurationName", "SetDevice,", "SetDeviceName"})
        EXPECT_NE(text.find(keyword), std::string::npos) << keyword << " in " << text;
    EXPECT_NE(text.find("not run while online"), std::string::npos) << text;
    EXPECT_TRUE(host.messages.empty());
}

// The macro's emulation change goes to the server with the setup as the macro left it
// when it wrote it; the client keeps the server's until the echo, so a refusal leaves it.
TEST_F(MacroRunSetUp, OnlineTheEmulationSetupStaysTheServersUntilItsEcho) {
    GoOnlineAsAdministrator();
    doc.ExecuteMacro(3, true);
    EXPECT_FALSE(EmulationModeSetupDiffers(doc.network.GetDevice(0)->emulation, held)) << "changed before the echo";
    // The one line is about the macro's last command, which sets channel 3 and +6 after the write
    // and so has nothing to carry it to the server.
    ASSERT_EQ(Macros().logs.size(), 1u) << "the change after the write is not sent";
    EXPECT_NE(Narrow(Macros().logs[0].text).find("the emulation setup of ID 1 is not changed"), std::string::npos)
        << Narrow(Macros().logs[0].text);

    // What the push thread sends.
    ASSERT_EQ(doc.network.commandQueue.size(), 1u);
    CSiltaBufferCommand request;
    ErrorReport report;
    // The request is built from the queued command while the client's device still holds the old
    // setup, so the new values must travel with the command.
    ASSERT_TRUE(doc.network.commandQueue.front()->WriteRequest(doc.network, request, report)) << Narrow(report.text);
    ASSERT_TRUE(request.SetReadPosition(5));  // after the length and the code
    uint8_t slot = 0xFF;
    ASSERT_TRUE(request.ReadByte(slot));
    EXPECT_EQ(slot, 0);
    CSiltaEmulationModeSetup setup;
    InitEmulationModeSetup(setup);
    ASSERT_TRUE(ReadEmulationModeSetup(request, setup));
    // The group counts from 0, so channel 2 is 1. Had the macro's last line leaked into the
    // request, this would be 2 and the gain offset 6.
    EXPECT_EQ(setup.channelGroup, 1) << "channel 2, as the macro set it before the write";
    EXPECT_EQ(setup.gainOffset, 5);

    // The server's refusal (status 12) leaves the client with what the server holds.
    CCmdWriteDeviceEmulationMode reader;
    CSiltaDataBuffer refusal;
    ASSERT_TRUE(refusal.WriteByte(12));
    EXPECT_FALSE(reader.ReadReply(refusal, doc.network, report));
    EXPECT_FALSE(EmulationModeSetupDiffers(doc.network.GetDevice(0)->emulation, held));
}

// Reports whether the network lock was free at each message and log entry.
class LockProbingMacroHost : public test::RecordingMacroHost {
public:
    using RecordingMacroHost::RecordingMacroHost;
    void Log(const CSiltaLogMessage& message) override {
        // Probed at the moment of the call, on the thread that logs. A lock still held here would
        // keep other threads out of the network for as long as the host is busy.
        lockFree.push_back(LockIsFree(*network));
        RecordingMacroHost::Log(message);
    }
    // Set by the test once the document exists, as the document is built from the host and owns
    // the network. It must be set before the first message or log entry, because both dereference
    // it.
    const CSiltaNetwork* network = nullptr;
    std::vector<bool> lockFree;
};

class LockProbingHost : public test::RecordingDocumentHost {
public:
    // Hands the document the probing host. ShowMessage adds to the same lockFree list as Log, so
    // the list has one entry per report in the order they came.
    ISiltaMacroHost* GetMacroHost() override { return &macros; }
    void ShowMessage(std::u16string_view text, DocumentMessageIcon icon) override {
        macros.lockFree.push_back(LockIsFree(*macros.network));
        RecordingDocumentHost::ShowMessage(text, icon);
    }
    LockProbingMacroHost macros{window};
};

TEST(MacroRunMissing, ReportedByMessageOrLogWithTheNetworkLockFree) {
    LockProbingHost host;
    CSiltaDocTqs doc(host);
    host.macros.network = &doc.network;
    // Set by hand, with no macro file loaded, so that the button claims a macro for which there is
    // no compiled block.
    doc.macroButtons[4].defined = 1;  // a button without its block

    doc.ExecuteMacro(4, false);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(Narrow(host.messages[0].text), "Failed to execute the macro");
    EXPECT_EQ(host.messages[0].icon, DocumentMessageIcon::kWarning);
    EXPECT_TRUE(host.macros.logs.empty());

    // The second argument decides where the failure goes: false showed a message box, true writes
    // a log entry and leaves the count of messages at 1. The logged text ends in a full stop, the
    // box's does not.
    doc.ExecuteMacro(4, true);
    EXPECT_EQ(host.messages.size(), 1u);
    ASSERT_EQ(host.macros.logs.size(), 1u);
    EXPECT_EQ(host.macros.logs[0], (CSiltaLogMessage{u"Failed to execute the macro.", u"Error", 1}));
    EXPECT_EQ(host.macros.lockFree, (std::vector<bool>{true, true}));
}

TEST_F(MacroRun, QueuedCommandsOutliveClosedMacros) {
    GoOnline(kGuiEnableGain);
    doc.ExecuteMacro(0, false);
    ASSERT_EQ(doc.network.commandQueue.size(), 1u);
    // Ready in case the close asks a question: no.
    host.answers.push_back(DocumentAnswer::kNo);
    doc.OnCloseMacroFile();
    ASSERT_TRUE(doc.macroScript.empty());

    // What the push thread does with the entry after the close.
    const std::shared_ptr<CCmd> queued = doc.network.commandQueue.front();
    doc.network.commandQueue.pop_front();
    CSiltaBufferCommand request;
    ErrorReport report;
    ASSERT_TRUE(queued->WriteRequest(doc.network, request, report)) << Narrow(report.text);
    // Guards the two reads below. Bytes 0 to 3 hold the length, byte 4 the code and byte 5 the
    // device slot.
    ASSERT_GT(request.Length(), 6u);
    EXPECT_EQ(request.Data()[4], kEmulationModeSessionCode);
    EXPECT_EQ(request.Data()[5], 0) << "device slot of ID 1";
}

}  // namespace
}  // namespace silta
