/*
 * Drives the KW8ME form through its widgets, online and offline, without a server. The online
 * tests open a prepared record in device or network mode, change controls and check how dependent
 * lists, labels and locks react, with written records collected by the fixture. The offline test
 * hands a device row to EditSoftwareLocalSettings and acts on the dialog in a callback, where a
 * clock source conflict has to be resolved before the dialog closes and the row keeps the new
 * value.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/logic/family_registry.h"
#include "client/offline/logic/device_descriptor.h"
#include "client/offline/ui/software_local_settings_dialog.h"
#include "tests/client/localsettings/forms/ls_editor_dialog_fixture.h"
#include "tests/client/localsettings/logic/kw8_test_support.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {
namespace {

// A record with all four MADI rows at standard 1 and 64 channels, so each test can name just what
// it changes. Type 9 is the KW8ME; the network test passes 17 for the KW9FE.
CSiltaLocalSettings Kw8meFormRecord(DeviceTypeCode type = 9) {
    CSiltaLocalSettings s = Kw8Record(type, 1);
    for (int i = 0; i < 4; ++i) s.madiStreams.entries[size_t(i)] = {1, 64};
    s.serialNumber = {'K', 8, 1, 2};
    // Shown as "3.05": the last two digits are the part after the point.
    s.firmwareRevision = 305;
    return s;
}

// The registered KW8ME editor in the online dialog; writes are kept.
class Kw8meFormTest : public LsEditorDialogTest {
protected:
    void Open(LsMode mode, const CSiltaLocalSettings& s = Kw8meFormRecord(),
              LsEditorKind kind = LsEditorKind::kKW8ME) {
        OpenEditor(kind, {s, mode, nullptr, std::nullopt});
    }
    void Choose(int id, const QString& text) { ChooseText(id, text); }
};

// Choosing a standard rebuilds that row's channel counts, and a disabled row locks its count
// combo. Both changes must reach the input total and the written record.
TEST_F(Kw8meFormTest, OpensFilledUnchangedAndAStandardChangeRebuildsTheCounts) {
    Open(LsMode::kDevice);
    EXPECT_EQ(Widget<QLabel>(kLsIdTypeText)->text(), QStringLiteral("KW8ME"));
    EXPECT_EQ(Widget<QLabel>(kLsIdFirmwareText)->text(), QStringLiteral("3.05"));
    EXPECT_EQ(Widget<QComboBox>(kLsIdList)->currentText(), QStringLiteral("2"));
    EXPECT_EQ(Widget<QComboBox>(kLsIdMadiChannels[0])->currentText(), QStringLiteral("64"));
    EXPECT_FALSE(model->changed());

    // The shorter list ends at 56, so the 64 held until now no longer fits and the row moves to
    // 56.
    Choose(kLsIdMadiStandards[0], QStringLiteral("AES10-1991 (56/28 channels)"));
    EXPECT_TRUE(model->changed());
    EXPECT_EQ(Widget<QComboBox>(kLsIdMadiChannels[0])->count(), 7);
    EXPECT_EQ(Widget<QComboBox>(kLsIdMadiChannels[0])->currentText(), QStringLiteral("56"));
    Choose(kLsIdMadiStandards[2], QStringLiteral("Disabled"));
    EXPECT_FALSE(Widget<QComboBox>(kLsIdMadiChannels[2])->isEnabled());
    // Row 0 contributes its 56 and the disabled row 2 nothing. Rows 1 and 3 still hold 64 channels
    // each but do not count as inputs.
    EXPECT_EQ(Widget<QLabel>(kLsIdInputsInfo)->text(),
              QStringLiteral("Number of inputs restricted to 0, currently selected 56"));

    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].madiStreams.entries[0], (CSiltaStreamEntry{0, 56}));
    // Disabling changes only the standard to 255; the count of 64 stays in the record.
    EXPECT_EQ(written[0].madiStreams.entries[2], (CSiltaStreamEntry{255, 64}));
    EXPECT_FALSE(model->changed());
}

// Turning on system Ethernet shortens the video list to two items. The stored 2, shown as "Channel
// 3", is no longer among them, so the selection falls back to "Disabled".
TEST_F(Kw8meFormTest, SystemEthernetClickRefiltersTheVideoLists) {
    CSiltaLocalSettings s = Kw8meFormRecord();
    s.videoB = 2;
    Open(LsMode::kDevice, s);
    EXPECT_EQ(Widget<QComboBox>(kLsIdVideoOut)->currentText(), QStringLiteral("Channel 3"));
    QCheckBox* system = Widget<QCheckBox>(kLsIdSystemEthernet);
    // Clicks near the left edge, where the box itself is, since a click beyond the box and its
    // text would do nothing.
    QTest::mouseClick(system, Qt::LeftButton, {}, QPoint(6, system->height() / 2));
    EXPECT_TRUE(system->isChecked());
    EXPECT_TRUE(model->changed());
    EXPECT_EQ(Widget<QComboBox>(kLsIdVideoOut)->count(), 2);
    EXPECT_EQ(Widget<QComboBox>(kLsIdVideoOut)->currentText(), QStringLiteral("Disabled"));
}

// Clock, sample rate and MADI rows are locked in network mode, while RS485 and video stay
// editable. Master priority is hidden altogether.
TEST_F(Kw8meFormTest, NetworkModeShowsTheLocks) {
    CSiltaLocalSettings s = Kw8meFormRecord(17);
    Open(LsMode::kNetwork, s, LsEditorKind::kKW9FE);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Network local settings"));
    EXPECT_EQ(Widget<QLabel>(kLsIdTypeText)->text(), QStringLiteral("KW9FE"));
    EXPECT_FALSE(Widget<QCheckBox>(kLsIdMasterPriority)->isVisible());
    for (int id : {kLsIdList, kLsIdSampleRate, kLsIdClockSource, kLsIdMadiStandards[0], kLsIdMadiChannels[3]})
        EXPECT_FALSE(Widget<QComboBox>(id)->isEnabled()) << id;
    EXPECT_FALSE(Widget<QCheckBox>(kLsIdSystemEthernet)->isEnabled());
    for (int id : {kLsIdRs485Input, kLsIdRs485Channels[0], kLsIdVideoIn, kLsIdVideoOut})
        EXPECT_TRUE(Widget<QComboBox>(id)->isEnabled()) << id;
}

// The callback takes the place of running the dialog modally, so the test can try to accept it
// twice and look at it in between.
TEST(Kw8meSoftwareForm, BncIsMarkedAndOkRefusesUntilAnotherSourceIsChosen) {
    CSiltaScriptedPrompt prompt;
    CSiltaDeviceDescriptor row;
    // Fills only the settings part of the descriptor. It has to come before the clock source is
    // set, as it would overwrite it.
    static_cast<CSiltaLocalSettings&>(row) = Kw8meFormRecord();
    row.clockSource = 2;
    row.inputCount = 16;
    int runs = 0;
    const int shown = EditSoftwareLocalSettings(&row, false, &prompt, nullptr, [&](QDialog& dialog) {
        ++runs;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Software local settings"));
        auto* clock = dialog.findChild<QComboBox*>(QStringLiteral("id1582"));
        EXPECT_TRUE(clock->toolTip().contains(QStringLiteral("Clock source BNC is not available")));
        EXPECT_FALSE(dialog.findChild<QComboBox*>(QStringLiteral("id1583"))->isEnabled());
        EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("id1459"))->isEnabled());
        // The offline dialog shows 2.21 although the record carries 305, so this text does not
        // come from the row's firmware revision.
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("id1402"))->text(), QStringLiteral("2.21"));
        EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("id1671"))->isVisible());
        // BNC is still chosen, so this accept raises the message and leaves the dialog open.
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        const int internal = clock->findText(QStringLiteral("Int"));
        clock->setCurrentIndex(internal);
        // Changing the index from code does not emit activated, so the signal is sent by hand to
        // let the form take over the new source.
        emit clock->activated(internal);
        EXPECT_TRUE(clock->toolTip().isEmpty());
        dialog.accept();
        EXPECT_FALSE(dialog.isVisible());
        return 1;
    });
    EXPECT_EQ(shown, 1);
    // Guards the checks inside the callback: had it not run, they would have been skipped without
    // a failure.
    EXPECT_EQ(runs, 1);
    // Exactly one message: the first accept is refused, the second passes silently.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral("Clock source BNC is not compatible with not set master priority flag."));
    EXPECT_EQ(row.clockSource, 1);
}

}  // namespace
}  // namespace silta::test
