#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <future>
#include <thread>

#include "client/core/connection/commands_device.h"
#include "client/core/dialogs/emulation_mode_requests.h"
#include "client/core/runner/runner_mode.h"
#include "client/localsettings/forms/device_writing_dialog.h"
#include "tests/client/localsettings/forms/ls_pick.h"
#include "tests/client/localsettings/forms/ls_on_ring.h"
#include "tests/client/localsettings/forms/ls_probe_form.h"

namespace silta::test {
namespace {

std::unique_ptr<CSiltaLocalSettingsEditorModel> LsE2eProbe(LsEditorKind kind) {
    auto model = std::make_unique<ProbeFormModel>();
    model->SetKind(kind);
    return model;
}
std::unique_ptr<CSiltaLsForm> LsE2eForm(CSiltaLocalSettingsEditorModel& model) {
    return std::make_unique<ProbeForm>(model);
}

class LsFrameworkOnRing : public LsOnRing {};

TEST_F(LsFrameworkOnRing, DeviceModeReadWriteReadBackThenNetworkWrite) {
    // The device on the port: read (request 8), an edit, Write (request 9), read back.
    int written = 0;
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.settings().typeCode, 5);
                             EXPECT_EQ(model.mode(), LsMode::kDevice);
                             PickListData(dialog, kProbeRs485List, 2);
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             // The editor shows what the device holds after the write.
                             written = model.settings().rs485.input == 2 ? 1 : 0;
                         },
                         LsE2eProbe, LsE2eForm),
              1)
        << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(lastKind, LsEditorKind::kGeneric);
    ASSERT_EQ(written, 1) << RunnerMessages() << ring.Stderr();
    std::optional<CSiltaLocalSettings> back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->rs485.input, 2);

    // Ring slot 2 (a KW57E, which has RS485) through the network read (18) and write (19).
    prompt.messages.clear();
    ASSERT_EQ(OpenEditor(true, 2,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.mode(), LsMode::kNetwork);
                             EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Network local settings"));
                             PickListData(dialog, kProbeRs485List, 3);
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                         },
                         LsE2eProbe, LsE2eForm),
              1)
        << RunnerMessages() << ring.Stderr();
    back = ReadBack(true, 2);
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->rs485.input, 3);
}

// The row's settings and, through the trailing byte 1, its special mode setup reach the
// device on the port; a row whose device left the configuration meanwhile says so and sends
// nothing.
TEST_F(LsFrameworkOnRing, DeviceWritingDialogWritesARowToTheDeviceOnThePort) {
    EmulationModeSetupReadReply special;
    ASSERT_TRUE(ReadSpecialModeSetup(special)) << RunnerMessages() << ring.Stderr();
    CSiltaEmulationModeSetup planned = special.setup;
    planned.gainOffset = int8_t(planned.gainOffset == 5 ? 6 : 5);
    planned.managePhantom = uint8_t(planned.managePhantom ? 0 : 1);
    {
        CSiltaNetworkLock lock(client.doc.network);
        ASSERT_TRUE(client.doc.network.SetDevice(5, 0));
        client.doc.network.GetDevice(0)->rs485.input = 4;
        client.doc.network.GetDevice(0)->emulation = planned;
    }
    CSiltaWriteDlg dialog(client.doc.network, &prompt);
    dialog.show();
    EXPECT_TRUE(dialog.WriteButton(0).isEnabled());
    EXPECT_FALSE(dialog.WriteButton(1).isEnabled());
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog.WriteButton(0), Qt::LeftButton);
    std::optional<CSiltaLocalSettings> back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->rs485.input, 4);
    ASSERT_TRUE(ReadSpecialModeSetup(special)) << RunnerMessages() << ring.Stderr();
    EXPECT_FALSE(EmulationModeSetupDiffers(special.setup, planned));

    {
        CSiltaNetworkLock lock(client.doc.network);
        client.doc.network.GetDevice(0)->rs485.input = 5;
        client.doc.network.RemoveDevice(0);
    }
    prompt.messages.clear();
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog.WriteButton(0), Qt::LeftButton);
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Overwrite existing settings?"));
    EXPECT_EQ(prompt.messages[1].text, QStringLiteral("Cannot fetch local settings.\nDevice is absent in configuration."));
    EXPECT_EQ(prompt.messages[1].style, kPromptOk | kPromptIconError);
    back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->rs485.input, 4);
}


// Another Administrator's client, on a connection of its own: its raw reads and writes, and an
// editor of its own that runs the framework's Write through its runner (on any thread).
class LsTwoWritersOnRing : public LsOnRing {
protected:
    explicit LsTwoWritersOnRing(const char* ringText = kThreeDeviceRing) : LsOnRing(ringText), other(ring.Port()) {
        other.options.name = u"Administrator";
        other.options.password = kAdminPassword;
        other.options.CredentialsKnown = true;
    }

    static bool Read(Client& c, uint8_t slot, LocalSettingsReply& reply) {
        CSiltaSCommandLocalSettingsNetworkRead::CIn in;
        in.deviceId = slot;
        return c.runner().Run(in, ReplyTarget(&reply), kRunnerOrdinary);
    }
    static bool Write(Client& c, const CSiltaLocalSettings& settings, const CSiltaConnectionPoint* point) {
        CSiltaSCommandLocalSettingsNetworkWrite::CIn in;
        in.settings = &settings;
        in.connectionPoint = point;
        return c.runner().Run(in, ReplyTarget(), kRunnerChosenDeviceWrite);
    }
    bool OtherRead(uint8_t slot, LocalSettingsReply& reply) { return Read(other, slot, reply); }
    bool OtherWrite(const CSiltaLocalSettings& settings, const CSiltaConnectionPoint* point) {
        return Write(other, settings, point);
    }
    // The other client reads ring slot `slot`, changes it and writes it back.
    bool OtherChanges(uint8_t slot, const std::function<void(CSiltaLocalSettings&)>& change) {
        LocalSettingsReply r;
        if (!OtherRead(slot, r)) return false;
        change(r.settings);
        return OtherWrite(r.settings, r.portConnectionPoint ? &*r.portConnectionPoint : nullptr);
    }

    // An editor without a window: the framework's flow with its requests through a client's
    // runner (on any thread), `steps` run before them, and its message boxes answered as
    // scripted.
    class EditorHost : public ScriptedLsHost {
    public:
        explicit EditorHost(Client& client) : client_(client) {}
        bool WriteSettings(const CSiltaLocalSettings& s, LsMode, const CSiltaConnectionPoint* point, bool) override {
            if (steps.beforeWrite) steps.beforeWrite();
            return Write(client_, s, point);
        }
        ReadAgain ReadSettingsAgain(const CSiltaLocalSettings& read, LsMode, ReadWhy why,
                                    LocalSettingsReply& reply) override {
            if (steps.beforeRead) steps.beforeRead(why);
            return Read(client_, read.id, reply) ? ReadAgain::kRead : ReadAgain::kFailed;
        }
        LsRequestSteps steps;

    private:
        Client& client_;
    };
    // Opens `editor` on ring slot `slot` as read through `host`'s client.
    static void OpenOn(Client& c, uint8_t slot, ProbeLsModel& editor, EditorHost& host) {
        LocalSettingsReply read;
        ASSERT_TRUE(Read(c, slot, read));
        editor.Open(host, {read.settings, LsMode::kNetwork, nullptr, read.portConnectionPoint});
    }

    Client other;
};

std::u16string LsChangedHereAndElsewhere(const std::u16string& values) {
    return u"The local settings of ID 3 (KW57E) were changed elsewhere after this editor read them: " + values +
           u".\nThis editor changed them too; writing now would undo that change.\n\nYes: write this editor's "
           u"values for them.\nNo: reload the device's current settings into the editor.\nCancel: write nothing.";
}

// Two writers on ring slot 2 (a KW57E): the other client writes while this editor is open.
// Write keeps the other's values and asks only about a value both changed.
TEST_F(LsTwoWritersOnRing, WriteKeepsAnotherClientsChangeAndAsksOnlyAboutTheSameValue) {
    constexpr uint8_t kSlot = 2;
    struct Case {
        const char* name;
        std::function<void(CSiltaLocalSettings&)> theirs;
        uint8_t ourPort1;          // RS485 port 2's channel picked here
        std::u16string asked;      // empty: no question
        std::function<void(const CSiltaLocalSettings&)> check;
    };
    const Case cases[] = {
        {"another port of the block", [](CSiltaLocalSettings& d) { d.rs485.ports[0].channel = 2; }, 3, u"",
         [](const CSiltaLocalSettings& d) {
             EXPECT_EQ(d.rs485.ports[0].channel, 2) << "theirs kept";
             EXPECT_EQ(d.rs485.ports[1].channel, 3) << "ours written";
         }},
        {"the same port", [](CSiltaLocalSettings& d) { d.rs485.ports[1].channel = 1; d.rs485.ports[3].channel = 0; },
         2, u"RS485 port 2",
         [](const CSiltaLocalSettings& d) {
             EXPECT_EQ(d.rs485.ports[1].channel, 2) << "Yes writes ours";
             EXPECT_EQ(d.rs485.ports[3].channel, 0) << "their other port kept";
         }},
        {"the clock", [](CSiltaLocalSettings& d) { d.clockSource = d.clockSource == 1 ? 2 : 1; }, 3, u"",
         [](const CSiltaLocalSettings&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.messages.clear();
        std::optional<CSiltaLocalSettings> expectedTheirs;
        ASSERT_EQ(OpenEditor(true, kSlot,
                             [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                                 ASSERT_TRUE(OtherChanges(kSlot, c.theirs)) << ring.Stderr();
                                 LocalSettingsReply r;
                                 ASSERT_TRUE(OtherRead(kSlot, r));
                                 expectedTheirs = r.settings;
                                 PickListData(dialog, kLsIdRs485Channels[1], c.ourPort1);
                                 prompt.messages.clear();
                                 prompt.answers = {PromptAnswer::kYes, PromptAnswer::kYes};
                                 QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                                 EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                             }),
                  1)
            << RunnerMessages() << ring.Stderr();
        ASSERT_FALSE(prompt.messages.empty());
        EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Overwrite existing settings?"));
        if (c.asked.empty()) {
            EXPECT_EQ(prompt.messages.size(), 1u) << prompt.messages.back().text.toStdString();
        } else {
            ASSERT_EQ(prompt.messages.size(), 2u);
            EXPECT_EQ(prompt.messages[1].text, QString::fromStdU16String(LsChangedHereAndElsewhere(c.asked)));
        }
        std::optional<CSiltaLocalSettings> back = ReadBack(true, kSlot);
        ASSERT_TRUE(back && expectedTheirs) << RunnerMessages();
        EXPECT_EQ(back->clockSource, expectedTheirs->clockSource);
        EXPECT_EQ(back->rs485.ports[1].channel, c.ourPort1);
        c.check(*back);
    }
}

// Both clients change RS485 port 2 of ring slot 2: No closes the editor, which opens again on
// what the device holds, and writes nothing.
TEST_F(LsTwoWritersOnRing, NoReopensTheEditorOnWhatTheDeviceHolds) {
    constexpr uint8_t kSlot = 2;
    int shown = 0;
    uint8_t theirs = 255;
    ASSERT_EQ(OpenEditor(true, kSlot,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             if (++shown == 2) {
                                 EXPECT_EQ(model.settings().rs485.ports[1].channel, theirs);
                                 return;
                             }
                             const uint8_t read = model.settings().rs485.ports[1].channel;
                             theirs = read == 1 ? 2 : 1;
                             ASSERT_TRUE(OtherChanges(kSlot, [&](CSiltaLocalSettings& d) { d.rs485.ports[1].channel = theirs; }));
                             PickListData(dialog, kLsIdRs485Channels[1], 3);
                             prompt.messages.clear();
                             prompt.answers = {PromptAnswer::kYes, PromptAnswer::kNo};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             ASSERT_EQ(prompt.messages.size(), 2u) << RunnerMessages() << ring.Stderr();
                             EXPECT_EQ(prompt.messages[1].text,
                                       QString::fromStdU16String(LsChangedHereAndElsewhere(u"RS485 port 2")));
                             EXPECT_EQ(prompt.messages[1].style, kPromptYesNoCancel | kPromptIconWarning);
                             EXPECT_FALSE(dialog.isVisible()) << "No closes the editor to open it again";
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(shown, 2);
    std::optional<CSiltaLocalSettings> back = ReadBack(true, kSlot);
    ASSERT_TRUE(back) << RunnerMessages();
    EXPECT_EQ(back->rs485.ports[1].channel, theirs) << "No writes nothing";
}

// Both clients change the clock source of ring slot 2: the question names it alone, and No
// hands the editor what the device holds to open again, writing nothing.
TEST_F(LsTwoWritersOnRing, TheClockChangedOnBothSidesIsNamedAndNoReloads) {
    constexpr uint8_t kSlot = 2;
    ProbeLsModel editor;
    EditorHost host(client);
    OpenOn(client, kSlot, editor, host);
    // Three sources: the one read, ours and theirs.
    const uint8_t ours = uint8_t((editor.settings().clockSource + 1) % 3);
    const uint8_t theirs = uint8_t((editor.settings().clockSource + 2) % 3);
    ASSERT_TRUE(OtherChanges(kSlot, [&](CSiltaLocalSettings& d) {
        d.clockSource = theirs;
        d.rs485.ports[2].channel = d.rs485.ports[2].channel == 1 ? 2 : 1;
    })) << ring.Stderr();
    editor.Pick(editor.clock, ours);
    host.shown.clear();
    host.answers = {RunnerAnswer::kYes, RunnerAnswer::kNo};
    EXPECT_FALSE(editor.Write());
    ASSERT_EQ(host.shown.size(), 2u) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(host.shown[1].text, LsChangedHereAndElsewhere(u"clock source"));
    std::optional<LocalSettingsReply> reload = editor.TakeReload();
    ASSERT_TRUE(reload);
    EXPECT_EQ(reload->settings.clockSource, theirs);
    std::optional<CSiltaLocalSettings> back = ReadBack(true, kSlot);
    ASSERT_TRUE(back) << RunnerMessages();
    EXPECT_EQ(back->clockSource, theirs) << "No writes nothing";
}

// The other client's write lands after this editor's own and before it reads the device
// back: the read back names the other's port.
TEST_F(LsTwoWritersOnRing, AChangeLandingBehindTheWriteIsNamed) {
    constexpr uint8_t kSlot = 2;
    LocalSettingsReply theirs;
    ASSERT_TRUE(OtherRead(kSlot, theirs)) << ring.Stderr();
    theirs.settings.rs485.ports[0].channel = theirs.settings.rs485.ports[0].channel == 2 ? 1 : 2;
    steps.beforeRead = [&](ISiltaLsHost::ReadWhy why) {
        if (why != ISiltaLsHost::ReadWhy::kAfterWrite) return;
        const CSiltaConnectionPoint* point = theirs.portConnectionPoint ? &*theirs.portConnectionPoint : nullptr;
        EXPECT_TRUE(OtherWrite(theirs.settings, point)) << ring.Stderr();
    };
    ASSERT_EQ(OpenEditor(true, kSlot,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             PickListData(dialog, kLsIdRs485Channels[1], 3);
                             prompt.messages.clear();
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             EXPECT_FALSE(model.changed()) << "the editor shows what the device holds";
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    // The editor then shows what the device holds: their video, which it cannot show, is shown
    // as read, with no repair line (that belongs to opening).
    ASSERT_EQ(prompt.messages.size(), 2u) << RunnerMessages() << ring.Stderr();
    // Their record carried this editor's old values as well (port 2, and the video its opening
    // repaired): those changes are gone too.
    EXPECT_EQ(prompt.messages[1].text.toStdString(),
              "The local settings of ID 3 (KW57E) were changed elsewhere while this editor wrote them: RS485 port "
              "1, RS485 port 2, video In, video Out.\nThe device does not hold what was written for them.");
    EXPECT_EQ(prompt.messages[1].style, kPromptOk | kPromptIconWarning);
}

// One point in the order of two editors' requests: reached once, waited for up to 20 s.
class LsOrderPoint {
public:
    void Reached() { reached_.set_value(); }
    [[nodiscard]] bool Wait() const { return future_.wait_for(std::chrono::seconds(20)) == std::future_status::ready; }

private:
    std::promise<void> reached_;
    std::shared_future<void> future_ = reached_.get_future().share();
};

// The other client's editor writes after this editor's read before its own write: this
// editor's write undoes the other's, and the other editor's read back names its port instead
// of telling a success that did not hold.
TEST_F(LsTwoWritersOnRing, AWriteLandingDuringTheReadBeforeAnotherWriteIsNotLostInSilence) {
    constexpr uint8_t kSlot = 2;
    using ReadWhy = ISiltaLsHost::ReadWhy;
    ProbeLsModel otherEditor;
    EditorHost otherHost(other);
    OpenOn(other, kSlot, otherEditor, otherHost);
    const uint8_t theirPort = otherEditor.settings().rs485.ports[0].channel == 2 ? 1 : 2;
    otherEditor.Pick(otherEditor.ports[0], theirPort);
    // On the server: both reads before the writes, the other's write, this editor's write,
    // the other's read back.
    LsOrderPoint oursRead, theirsWritten, oursWritten;
    otherHost.steps.beforeWrite = [&] { EXPECT_TRUE(oursRead.Wait()); };
    otherHost.steps.beforeRead = [&](ReadWhy why) {
        if (why != ReadWhy::kAfterWrite) return;
        theirsWritten.Reached();
        EXPECT_TRUE(oursWritten.Wait());
    };
    steps.beforeWrite = [&] {
        oursRead.Reached();
        EXPECT_TRUE(theirsWritten.Wait()) << ring.Stderr();
    };
    steps.beforeRead = [&](ReadWhy why) {
        if (why == ReadWhy::kAfterWrite) oursWritten.Reached();
    };
    std::thread otherWrites;
    ASSERT_EQ(OpenEditor(true, kSlot,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel&) {
                             PickListData(dialog, kLsIdRs485Channels[1], 3);
                             otherWrites = std::thread([&] { EXPECT_TRUE(otherEditor.Write()); });
                             prompt.messages.clear();
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             otherWrites.join();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    std::optional<CSiltaLocalSettings> back = ReadBack(true, kSlot);
    ASSERT_TRUE(back) << RunnerMessages();
    EXPECT_EQ(back->rs485.ports[1].channel, 3);
    EXPECT_NE(back->rs485.ports[0].channel, theirPort) << "undone by this editor's write";
    // Its own port, and what this editor's write changed after its own.
    EXPECT_EQ(otherHost.Texts().back(),
              u"The local settings of ID 3 (KW57E) were changed elsewhere while this editor wrote them: RS485 port "
              u"1, RS485 port 2, video In, video Out.\nThe device does not hold what was written for them.");
}

// A KW57 on the port at ID 1, a KW57R-FX at ID 2, a KW8ME at ID 3.
constexpr const char* kLsThreeEditorsRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 46 auto 0010 00DD A01-0006\n"
    "2 9  auto 0011 00DD A01-0007\n";

class LsWriteShowsTheDevice : public LsTwoWritersOnRing {
protected:
    LsWriteShowsTheDevice() : LsTwoWritersOnRing(kLsThreeEditorsRing) {}
};

// The other console sets RS485 port 1 to "Channel 6" while this editor is open; this editor
// writes untouched and then shows "Channel 6"; "Disabled" picked on purpose then reaches the
// device.
TEST_F(LsWriteShowsTheDevice, AfterAWriteTheEditorShowsWhatTheDeviceHolds) {
    constexpr uint8_t kChannel6 = 5;
    constexpr uint8_t kDisabled = 255;
    struct Case {
        const char* name;
        bool network;
        uint8_t slot;
        LsEditorKind kind;
    };
    const Case cases[] = {
        {"generic, device mode", false, 0, LsEditorKind::kGeneric},
        {"generic, network mode", true, 0, LsEditorKind::kGeneric},
        {"KW57R-FX, network mode", true, 1, LsEditorKind::kKW57RFX},
        {"KW8ME, network mode", true, 2, LsEditorKind::kKW8ME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OtherChanges(c.slot, [](CSiltaLocalSettings& d) { d.rs485.ports[0].channel = kDisabled; }))
            << ring.Stderr();
        ASSERT_EQ(OpenEditor(c.network, c.network ? c.slot : 255,
                             [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                                 auto* port1 = dialog.findChild<QComboBox*>(
                                     QStringLiteral("id%1").arg(kLsIdRs485Channels[0]));
                                 ASSERT_NE(port1, nullptr);
                                 ASSERT_EQ(port1->currentData().toInt(), kDisabled);
                                 ASSERT_TRUE(OtherChanges(c.slot, [](CSiltaLocalSettings& d) {
                                     d.rs485.ports[0].channel = kChannel6;
                                 })) << ring.Stderr();
                                 prompt.messages.clear();
                                 prompt.answers = {PromptAnswer::kYes};
                                 QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                                 ASSERT_EQ(prompt.messages.size(), 1u)
                                     << prompt.messages.back().text.toStdString() << RunnerMessages();
                                 EXPECT_EQ(port1->currentData().toInt(), kChannel6) << "what the device holds";
                                 EXPECT_FALSE(model.changed());
                                 PickListData(dialog, kLsIdRs485Channels[0], kDisabled);
                                 EXPECT_TRUE(model.changed());
                                 prompt.messages.clear();
                                 prompt.answers = {PromptAnswer::kYes};
                                 QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                                 EXPECT_EQ(prompt.messages.size(), 1u)
                                     << prompt.messages.back().text.toStdString() << RunnerMessages();
                                 EXPECT_FALSE(model.changed());
                                 EXPECT_EQ(port1->currentData().toInt(), kDisabled);
                             }),
                  1)
            << RunnerMessages() << ring.Stderr();
        EXPECT_EQ(lastKind, c.kind);
        std::optional<CSiltaLocalSettings> back = ReadBack(true, c.slot);
        ASSERT_TRUE(back) << RunnerMessages();
        EXPECT_EQ(back->rs485.ports[0].channel, kDisabled) << "the person's pick reached the device";
    }
}

// The device leaves during a Write: the failed step is named with what the device may now
// hold, the editor stays open and changed, and Write again completes the write. A device
// that has left the ring is named with the write that failed.
TEST_F(LsFrameworkOnRing, AFailedWriteSaysWhatTheDeviceHoldsAndTheEditorStaysOpen) {
    constexpr size_t kKw57e = 2;
    constexpr int kClockSourceWrite = 0x01;
    // Write, "Yes" to overwrite: the runner's one message.
    const auto writeFailing = [&](CSiltaLocalSettingsBaseDlg& dialog) {
        client.ui.messages.clear();
        prompt.answers = {PromptAnswer::kYes};
        QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
        EXPECT_EQ(client.ui.messages.size(), 1u) << ring.Stderr();
        return client.ui.messages.empty() ? std::u16string() : client.ui.messages.back().text;
    };
    ASSERT_EQ(OpenEditor(true, 2,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             PickListData(dialog, kProbeRs485List, 3);
                             // RS485 goes out before the clock, whose write the device no longer answers.
                             ring.Ring().InjectFault(
                                 {.device = kKw57e, .code = kClockSourceWrite, .kind = sim::SimFaultKind::NoAnswer});
                             EXPECT_EQ(writeFailing(dialog),
                                       u"Failed to write clock source for ID 3.\n\nID 3 (KW57E) may now hold some of "
                                       u"the new settings. Write again to complete it.");
                             EXPECT_TRUE(dialog.isVisible());
                             EXPECT_TRUE(model.changed());

                             ring.Ring().ClearFaults();
                             prompt.messages.clear();
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             EXPECT_EQ(prompt.messages.size(), 1u) << "nothing to ask: the RS485 change is ours";
                             EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();

                             // The device leaves the ring.
                             PickListData(dialog, kProbeRs485List, 2);
                             ring.EditDevice(kKw57e, [](sim::SimDevice& d) { d.silent = true; });
                             EXPECT_EQ(writeFailing(dialog),
                                       u"Cannot detect Siltavox.\n\nFailed to write local settings to ID 3 (KW57E): "
                                       u"nothing was written.");
                             EXPECT_TRUE(dialog.isVisible());
                             EXPECT_TRUE(model.changed());
                             ring.EditDevice(kKw57e, [](sim::SimDevice& d) { d.silent = false; });
                         },
                         LsE2eProbe, LsE2eForm),
              1)
        << RunnerMessages() << ring.Stderr();
    std::optional<CSiltaLocalSettings> back = ReadBack(true, 2);
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->rs485.input, 3);
}

// A document planned at 2 Gb and 96 channels, which a KW57 cannot carry: the device-mode
// editor of the KW57 on the port says so as it opens, naming where to change the speed, and
// an untouched Write goes through with the device's own ring settings, which it keeps.
TEST_F(LsFrameworkOnRing, DeviceModeWriteKeepsAKw57sOwnRingSettingsUnderA2GbDocument) {
    std::optional<CSiltaLocalSettings> before = ReadBack();
    ASSERT_TRUE(before) << RunnerMessages() << ring.Stderr();
    ASSERT_EQ(before->typeCode, 5);
    ASSERT_EQ(before->globalSetup.system.fibreSpeed, 0);
    {
        CSiltaNetworkLock lock(client.doc.network);
        client.doc.network.globalSetup.system.fibreSpeed = 1;
        client.doc.network.globalSetup.system.audioChannels = 96;
        client.doc.network.globalSetup.inputMap.entries[0] = 9;
    }
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel&) {
                             ASSERT_EQ(prompt.messages.size(), 1u);
                             EXPECT_TRUE(prompt.messages[0].text.contains(QStringLiteral(
                                 "Devices KW57 do not support 2 Gb fibre speed. The configuration's ring settings "
                                 "are at 2 Gb, so the device keeps its own and a Write leaves them as they are. To "
                                 "plan the ring at 1 Gb, change the fibre speed in Set > Configuration...")))
                                 << prompt.messages[0].text.toStdString();
                             EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconInformation);
                             prompt.messages.clear();
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             EXPECT_TRUE(prompt.messages.size() == 1u &&
                                         prompt.messages[0].text == QStringLiteral("Overwrite existing settings?"))
                                 << RunnerMessages();
                             EXPECT_TRUE(dialog.isVisible());
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    std::optional<CSiltaLocalSettings> back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    // The write's channel split recounts the device's own speed and blocks.
    CSiltaGlobalSetup kept = before->globalSetup;
    AllocateSystemSetupChannels(kept.system);
    EXPECT_EQ(back->globalSetup, kept);
    EXPECT_EQ(back->globalSetup.system.fibreSpeed, 0);
}

}  // namespace
}  // namespace silta::test
