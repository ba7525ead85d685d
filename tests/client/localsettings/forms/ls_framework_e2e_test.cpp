#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "client/core/dialogs/emulation_mode_requests.h"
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
                             written = model.changed() ? 0 : 1;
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


// Another Administrator's client, on a connection of its own, changes the RS485 ports of ring
// slot 2 while its editor is open. Write names the change: No reopens the editor on what the
// device holds and writes nothing; Yes writes what the editor shows over it.
TEST_F(LsFrameworkOnRing, WriteAsksBeforeUndoingAnotherClientsChange) {
    Client other(ring.Port());
    other.options.name = u"Administrator";
    other.options.password = kAdminPassword;
    other.options.CredentialsKnown = true;
    std::vector<CSiltaRs485Port> theirs;
    const auto otherChangesPorts = [&] {
        SetProcessRequestRunner(&other.runner());
        LocalSettingsReply r;
        bool ok = RunLocalSettingsNetworkRead(2, r);
        if (ok) {
            CSiltaRs485Port& port = r.settings.rs485.ports[0];
            port = {uint8_t(port.channel == 1 ? 2 : 1), uint8_t(port.mode ? 0 : 1)};
            theirs.push_back(port);
            const CSiltaConnectionPoint* point = r.portConnectionPoint ? &*r.portConnectionPoint : nullptr;
            ok = RunLocalSettingsNetworkWrite(r.settings, point);
        }
        SetProcessRequestRunner(&client.runner());
        return ok;
    };
    const std::u16string question =
        u"The local settings of ID 3 (KW57E) were changed elsewhere after this editor read them: RS485 setup.\n"
        u"Writing now would undo that change.\n\nYes: overwrite them with the settings shown here.\n"
        u"No: reload the device's current settings into the editor.\nCancel: write nothing.";
    int shown = 0;
    // Opening repairs (a video channel the ring's setup does not offer) mark the editor changed.
    bool changedWhenOpened = false;
    ASSERT_EQ(OpenEditor(true, 2,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             ++shown;
                             prompt.messages.clear();
                             if (shown == 1) changedWhenOpened = model.changed();
                             if (shown == 2) {
                                 // Reopened on the device's settings: the other client's ports,
                                 // nothing of this editor's own.
                                 ASSERT_EQ(theirs.size(), 1u);
                                 EXPECT_EQ(model.settings().rs485.ports[0], theirs[0]);
                                 EXPECT_EQ(model.changed(), changedWhenOpened);
                             }
                             ASSERT_TRUE(otherChangesPorts()) << other.ui.messages.size() << ring.Stderr();
                             prompt.answers = {PromptAnswer::kYes, shown == 1 ? PromptAnswer::kNo : PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             ASSERT_EQ(prompt.messages.size(), 2u) << RunnerMessages() << ring.Stderr();
                             EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Overwrite existing settings?"));
                             EXPECT_EQ(prompt.messages[1].text, QString::fromStdU16String(question));
                             EXPECT_EQ(prompt.messages[1].style, kPromptYesNoCancel | kPromptIconWarning);
                             if (shown == 1) {
                                 EXPECT_FALSE(dialog.isVisible()) << "No closes the editor to open it again";
                                 std::optional<CSiltaLocalSettings> back = ReadBack(true, 2);
                                 ASSERT_TRUE(back) << RunnerMessages();
                                 EXPECT_EQ(back->rs485.ports[0], theirs[0]) << "No writes nothing";
                             } else {
                                 EXPECT_TRUE(dialog.isVisible());
                                 EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                             }
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    ASSERT_EQ(shown, 2);
    ASSERT_EQ(theirs.size(), 2u);
    std::optional<CSiltaLocalSettings> back = ReadBack(true, 2);
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->rs485.ports[0], theirs[0]) << "Yes writes what the editor showed";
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

// A document planned at 2 Gb and 96 channels: an untouched device-mode Write to the KW57 on
// the port is refused as the configuration dialog refuses that plan, and the device keeps its
// own ring settings.
TEST_F(LsFrameworkOnRing, DeviceModeWriteRefusesTheDocumentsFibreSpeedForAKw57) {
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
                             prompt.messages.clear();
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             ASSERT_EQ(prompt.messages.size(), 1u);
                             EXPECT_EQ(prompt.messages[0].text,
                                       QStringLiteral("Devices KW57 do not support 2 Gb fibre speed."));
                             EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconWarning);
                             EXPECT_TRUE(dialog.isVisible());
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    std::optional<CSiltaLocalSettings> back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->globalSetup, before->globalSetup);
}

}  // namespace
}  // namespace silta::test
