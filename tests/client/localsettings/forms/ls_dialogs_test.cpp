#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "client/dialogs/choose_device_dialog.h"
#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/logic/family_registry.h"
#include "model/device/device.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/forms/ls_binder.h"
#include "client/offline/ui/software_local_settings_dialog.h"
#include "tests/support_gui/conflict_colour.h"
#include "tests/client/localsettings/forms/ls_probe_form.h"
#include "tests/client/localsettings/forms/ls_recording_host.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {
namespace {

// The probe family in the online dialog, answered by a scripted prompt; writes are kept.
class LsDialogTest : public ::testing::Test {
protected:
    void Open(LsMode mode, CSiltaLocalSettings s = ProbeSettings()) {
        host = MakeRecordingLsHost(prompt, written);
        CSiltaLocalSettingsEditorModel::Inputs in;
        in.settings = std::move(s);
        in.mode = mode;
        model.Open(*host, in);
        dialog = std::make_unique<CSiltaLocalSettingsBaseDlg>(model, std::make_unique<ProbeForm>(model));
        dialog->show();
    }
    template <class W>
    W* Widget(int id) {
        return dialog->findChild<W*>(QStringLiteral("id%1").arg(id));
    }

    CSiltaScriptedPrompt prompt;
    ProbeFormModel model;
    std::unique_ptr<CSiltaLsQtHost> host;
    std::unique_ptr<CSiltaLocalSettingsBaseDlg> dialog;
    std::vector<CSiltaLocalSettings> written;
};

TEST_F(LsDialogTest, FillingMarksNothingAUserClickDoesAndEscapeAsks) {
    Open(LsMode::kDevice);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Local settings"));
    EXPECT_TRUE(dialog->WriteButton().isDefault());
    EXPECT_EQ(Widget<QComboBox>(kLsIdList)->currentText(), QStringLiteral("3"));
    EXPECT_EQ(Widget<QLabel>(kLsIdTypeText)->text(), QStringLiteral("Probe"));
    EXPECT_FALSE(model.changed());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_FALSE(dialog->isVisible());

    dialog->show();
    QCheckBox* local = Widget<QCheckBox>(kProbeLocalCheck);
    ASSERT_TRUE(local->isVisible()) << local->geometry().x() << "," << local->geometry().y() << " " << local->width();
    QTest::mouseClick(local, Qt::LeftButton, {}, QPoint(6, local->height() / 2));
    EXPECT_TRUE(model.changed());
    prompt.answers = {PromptAnswer::kNo};
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Local settings were changed.\nExit without writing?"));
    EXPECT_TRUE(dialog->isVisible());
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(LsDialogTest, WriteSendsTheEditedRecordAndAModeChangeDerivesTheBytes) {
    Open(LsMode::kDevice);
    QComboBox* mode = Widget<QComboBox>(kProbeEthernetMode);
    mode->setCurrentIndex(0);
    emit mode->activated(0);  // "Auto 24x24" for ID 3
    EXPECT_EQ(Widget<QLineEdit>(kLsIdEthernetBytes[2])->text(), QStringLiteral("203"));
    EXPECT_TRUE(Widget<QLineEdit>(kLsIdEthernetBytes[2])->isReadOnly());
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].ethernetSetup.mode, 0);
    EXPECT_EQ(written[0].ethernetSetup.address[2], 203);
    EXPECT_FALSE(model.changed());
}

TEST_F(LsDialogTest, ABadByteIsRefusedBeforeTheQuestionAndTakesTheFocus) {
    Open(LsMode::kDevice);
    QLineEdit* mac = Widget<QLineEdit>(kLsIdEthernetBytes[9]);
    mac->setFocus();
    mac->selectAll();
    QTest::keyClick(mac, Qt::Key_Backspace);
    EXPECT_TRUE(model.changed());
    dialog->activateWindow();
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Please enter an integer between 0 and 255."));
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(dialog->focusWidget(), mac);
}

TEST_F(LsDialogTest, NetworkModeDisablesWhatItCannotWrite) {
    Open(LsMode::kNetwork);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Network local settings"));
    for (int id : {kLsIdList, kProbeRateList, kProbeMadiList, kProbeEthernetMode, kLsIdEthernetBytes[0]})
        EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("id%1").arg(id))->isEnabled()) << id;
    for (int id : {kProbeRs485List, kProbeLocalCheck})
        EXPECT_TRUE(dialog->findChild<QWidget*>(QStringLiteral("id%1").arg(id))->isEnabled()) << id;
    EXPECT_FALSE(dialog->PasteButton().isEnabled());
}

// The offline host on a row: a marked item is drawn red, its tip shows, OK refuses.
TEST(LsSoftwareDialog, MarkedSelectionIsRedTippedAndOkRefusesThenStores) {
    CSiltaScriptedPrompt prompt;
    CSiltaLsQtHost host({&prompt, {}, {}, {}}, nullptr);
    CSiltaLocalSettings row = ProbeSettings();
    ProbeFormModel model;
    model.OpenOffline(host, row, false, 16);
    CSiltaSoftwareLocalSettingsBaseDlg dialog(model, std::make_unique<ProbeForm>(model));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Software local settings"));
    auto* rs485 = dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(kProbeRs485List));
    const int marked = model.rs485.IndexOfData(3);
    rs485->setCurrentIndex(marked);
    emit rs485->activated(marked);
    EXPECT_TRUE(rs485->toolTip().contains(QStringLiteral("Channel 4 is not available.")));
    EXPECT_TRUE(ShowsConflictColour(*rs485)) << "the marked selection is drawn in the conflict colour";
    // A planned row has no device: no hardware revision or serial number rows.
    for (const int id : {kLsIdHardwareText, kLsIdSerialText}) {
        auto* text = dialog.findChild<QLabel*>(QStringLiteral("id%1").arg(id));
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->isVisible());
        auto* caption = qobject_cast<QWidget*>(text->property(kLsCaptionProperty).value<QObject*>());
        ASSERT_NE(caption, nullptr);
        EXPECT_FALSE(caption->isVisible());
    }
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("id%1").arg(kLsIdFirmwareText))->isVisible());

    model.offlineRefusal = u"Selected video channel is not available.";
    QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(row.rs485.input, 1);
    model.offlineRefusal.reset();
    QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(row.rs485.input, 3);
}

// "Paste" pressed with ID "1" shown, the chooser answered with "6": the input-limit line
// names what the map grants ID 6 (the editors that showed ID 1's before).
TEST(LsPasteDialog, TheInputLimitLineFollowsThePastedId) {
    for (DeviceTypeCode type : {15, 46, 32, 104, 103}) {
        SCOPED_TRACE(int(type));
        CSiltaNetwork net;
        {
            CSiltaNetworkLock lock(net);
            net.globalSetup.system.sampleRate = 1;
            net.globalSetup.inputMap.entries[0] = 3;  // 24 inputs for ID 1
            net.globalSetup.inputMap.entries[5] = 5;  // 40 inputs for ID 6
            ASSERT_TRUE(net.SetDevice(type, 5));
        }
        CSiltaLocalSettings read(type);
        read.id = 0;
        read.globalSetup.system.sampleRate = 1;
        CSiltaScriptedPrompt prompt;
        int chooserShown = 0;
        CSiltaLsQtHost host({&prompt, [] { return false; },
                             [&chooserShown](QDialog& d) {
                                 auto* chooser = dynamic_cast<CSiltaChooseDeviceDlg*>(&d);
                                 if (!chooser) return int(QDialog::Rejected);
                                 ++chooserShown;
                                 EXPECT_EQ(chooser->Combo().currentText(), QStringLiteral("6"));
                                 chooser->accept();
                                 return chooser->result();
                             },
                             {}},
                            nullptr);
        std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(OnlineEditorKind(type, LsMode::kDevice));
        model->Open(host, {read, LsMode::kDevice, &net, std::nullopt});
        CSiltaLocalSettingsBaseDlg dialog(*model, MakeEditorForm(*model));
        host.SetParent(&dialog);
        dialog.show();
        auto line = [&dialog]() {
            for (QLabel* label : dialog.findChildren<QLabel*>())
                if (label->text().startsWith(QStringLiteral("Number of inputs restricted to "))) return label->text();
            return QString();
        };
        ASSERT_TRUE(line().startsWith(QStringLiteral("Number of inputs restricted to 24"))) << line().toStdString();
        ASSERT_TRUE(dialog.PasteButton().isEnabled());
        QTest::mouseClick(&dialog.PasteButton(), Qt::LeftButton);
        EXPECT_EQ(chooserShown, 1);
        EXPECT_TRUE(line().startsWith(QStringLiteral("Number of inputs restricted to 40"))) << line().toStdString();
    }
}

}  // namespace
}  // namespace silta::test
