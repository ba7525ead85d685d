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

}  // namespace
}  // namespace silta::test
