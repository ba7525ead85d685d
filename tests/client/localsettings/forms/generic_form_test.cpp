// The generic editor's form driven through its widgets: rows a model lacks are hidden with
// their captions, a click marks changed and reaches the write, offline marks and refusals.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "client/localsettings/logic/generic/generic_model.h"
#include "tests/client/localsettings/forms/gen_z4r_form_fixture.h"

namespace silta {
namespace {

using gen_z4r_form_test::GenZ4rFormTest;
using gen_z4r_form_test::Record;

class GenericForm : public ::testing::Test, public GenZ4rFormTest<CSiltaLsGenericModel> {
protected:
    // A row without master priority on "BNC": OK refuses; only a type that is not an analog
    // satellite marks the item with its tip.
    void ExpectBncRefused(DeviceTypeCode type, bool tipped) {
        CSiltaLocalSettings row = Record(type);
        row.masterPriority = 0;
        row.clockSource = 0;
        OpenOffline(row, false);
        Choose(kLsIdClockSource, 2);
        EXPECT_EQ(Widget<QComboBox>(kLsIdClockSource)->toolTip().contains(
                      QStringLiteral("Clock source BNC is not available if 'Master priority' flag is not set.")),
                  tipped);
        QTest::mouseClick(&offline->OkButton(), Qt::LeftButton);
        EXPECT_TRUE(offline->isVisible());
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text,
                  QStringLiteral("Clock source BNC is not compatible with not set master priority flag."));
        EXPECT_EQ(row.clockSource, 0);
    }
};

QLabel* gen_CaptionOf(QWidget* window, QWidget* buddy) {
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == buddy) return label;
    return nullptr;
}

TEST_F(GenericForm, Tn6aHidesTheRowsItLacksWithTheirCaptions) {
    Open(Record(0), LsMode::kDevice);
    auto* clock = Widget<QComboBox>(kLsIdClockSource);
    EXPECT_FALSE(clock->isVisible());
    ASSERT_TRUE(gen_CaptionOf(window, clock));
    EXPECT_FALSE(gen_CaptionOf(window, clock)->isVisible());
    EXPECT_FALSE(Widget<QComboBox>(kLsIdPortKinds[0])->isVisible());
    EXPECT_FALSE(Widget<QComboBox>(kLsIdVideoOut)->isVisible());
    EXPECT_FALSE(Widget<QComboBox>(kLsIdRs485Channels[2])->isVisible());
    EXPECT_TRUE(Widget<QComboBox>(kLsIdVideoIn)->isVisible());
    EXPECT_TRUE(Widget<QComboBox>(kLsIdRs485Channels[1])->isVisible());
    EXPECT_EQ(Texts(kLsIdSampleRate), (std::vector<QString>{QStringLiteral("44.1 kHz"), QStringLiteral("48 kHz")}));
    EXPECT_EQ(Widget<QLabel>(kLsIdTypeText)->text(), QStringLiteral("TN6A"));
}

TEST_F(GenericForm, Kw1neShowsSystemEthernetInTheEthernetGroup) {
    Open(Record(8), LsMode::kDevice);
    auto* systemEthernet = Widget<QCheckBox>(kLsIdSystemEthernet);
    ASSERT_TRUE(systemEthernet);
    EXPECT_TRUE(systemEthernet->isVisible());
    auto* group = qobject_cast<QGroupBox*>(systemEthernet->parentWidget());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->title(), QStringLiteral("Ethernet setup"));
    EXPECT_FALSE(Widget<QComboBox>(kLsIdVideoIn)->isVisible());
    EXPECT_TRUE(Widget<QCheckBox>(kLsIdLocalEthernet)->isEnabled());
}

TEST_F(GenericForm, FillingMarksNothingAChoiceDoesAndReachesTheWrite) {
    CSiltaLocalSettings r = Record(6);
    r.modules[1] = CSiltaModuleCode{0, 1};
    Open(r, LsMode::kDevice);
    EXPECT_FALSE(model.changed());
    Choose(kLsIdPortKinds[1], 14);  // port B "8MicIn"
    EXPECT_TRUE(model.changed());
    EXPECT_EQ(Widget<QComboBox>(kLsIdPortLayouts[1])->currentText(), QStringLiteral("8 In Reverse"));
    EXPECT_TRUE(Widget<QLabel>(kLsIdInputsInfo)->text().startsWith(QStringLiteral("Number of inputs restricted to ")));
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].modules[1], (CSiltaModuleCode{14, 5}));
    EXPECT_FALSE(model.changed());
}

// A KW57 holding video channels 2 and 3 with System Ethernet on: the ring's setup leaves only
// channel 1, so both lists show "Disabled", the repair box names both, and Close asks.
TEST_F(GenericForm, Kw57VideoTheSetupNoLongerLeavesIsNamedAndShownAsWritten) {
    CSiltaLocalSettings r = Record(5);
    r.globalSetup.system.systemEthernet = 1;
    AllocateSystemSetupChannels(r.globalSetup.system);
    ASSERT_TRUE(r.globalSetup.system.systemEthernet);
    r.videoA = 1;
    r.videoB = 2;
    Open(r, LsMode::kDevice);
    EXPECT_EQ(Widget<QComboBox>(kLsIdVideoIn)->currentText(), QStringLiteral("Disabled"));
    EXPECT_EQ(Widget<QComboBox>(kLsIdVideoOut)->currentText(), QStringLiteral("Disabled"));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral("Unavailable video channel found (In: Channel 2, Out: Channel 3). Video channels 2 and 3 "
                             "are disabled if System Ethernet is on. Using \"Disabled\"."));
    EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconInformation);
    EXPECT_TRUE(model.changed());
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].videoA, 255);
    EXPECT_EQ(written[0].videoB, 255);

    // A channel the setup still leaves opens without a line.
    prompt.messages.clear();
    written.clear();
    r.videoA = 0;
    r.videoB = 255;
    Open(r, LsMode::kDevice);
    EXPECT_EQ(Widget<QComboBox>(kLsIdVideoIn)->currentText(), QStringLiteral("Channel 1"));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_FALSE(model.changed());
}

TEST_F(GenericForm, NetworkModeHidesMasterPriorityAndLocksTheId) {
    Open(Record(6), LsMode::kNetwork);
    EXPECT_FALSE(Widget<QCheckBox>(kLsIdMasterPriority)->isVisible());
    EXPECT_FALSE(Widget<QComboBox>(kLsIdList)->isEnabled());
    EXPECT_FALSE(Widget<QCheckBox>(kLsIdSystemEthernet)->isEnabled());
    EXPECT_TRUE(Widget<QComboBox>(kLsIdRs485Channels[0])->isEnabled());
}

TEST_F(GenericForm, OfflineBncIsTippedAndRefusedThenIntIsStored) {
    CSiltaLocalSettings row = Record(6);
    row.masterPriority = 0;
    row.clockSource = 0;
    OpenOffline(row, false);
    EXPECT_EQ(offline->windowTitle(), QStringLiteral("Software local settings"));
    EXPECT_EQ(Widget<QLabel>(kLsIdFirmwareText)->text(), QStringLiteral("2.21"));
    Choose(kLsIdClockSource, 2);
    EXPECT_TRUE(Widget<QComboBox>(kLsIdClockSource)->toolTip().contains(
        QStringLiteral("Clock source BNC is not available if 'Master priority' flag is not set.")));
    QTest::mouseClick(&offline->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(offline->isVisible());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Clock source BNC is not compatible with not set master priority flag."));
    EXPECT_EQ(row.clockSource, 0);
    Choose(kLsIdClockSource, 1);
    EXPECT_TRUE(Widget<QComboBox>(kLsIdClockSource)->toolTip().isEmpty());
    QTest::mouseClick(&offline->OkButton(), Qt::LeftButton);
    EXPECT_FALSE(offline->isVisible());
    EXPECT_EQ(row.clockSource, 1);
}

// The configuration dialog gives a Z4 base row a master priority flag too.
TEST_F(GenericForm, OfflineBncIsRefusedOnAnAnalogSatelliteWithoutItsTip) { ExpectBncRefused(12, false); }

// Every type with ports of its own shows them offline and counts their inputs; only the KW57
// family and the Z4 base models store them, so the others show theirs locked: no choice is
// dropped on OK.
TEST_F(GenericForm, OfflineHj6TpShowsItsPortsLockedAndCountsTheirInputs) {
    CSiltaLocalSettings row = Record(67);
    row.modules[0] = {0, 0};   // "Generic", "16 In"
    row.modules[1] = {7, 0};   // "16MicIn", "16 In"
    row.modules[2] = {254, 2};
    row.modules[3] = {10, 3};  // "8MicIn/8LineOut", "8/8 Reverse"
    const CSiltaLocalSettings opened = row;
    OpenOffline(row, false);
    for (int p = 0; p < 4; ++p) {
        EXPECT_FALSE(Widget<QComboBox>(kLsIdPortKinds[size_t(p)])->isEnabled()) << p;
        EXPECT_FALSE(Widget<QComboBox>(kLsIdPortLayouts[size_t(p)])->isEnabled()) << p;
        EXPECT_EQ(Widget<QComboBox>(kLsIdPortKinds[size_t(p)])->currentData().toInt(), row.modules[size_t(p)].kind) << p;
    }
    EXPECT_EQ(Widget<QComboBox>(kLsIdPortLayouts[3])->currentText(), QStringLiteral("8/8 Reverse"));
    EXPECT_EQ(Widget<QLabel>(kLsIdInputsInfo)->text(), QStringLiteral("Number of inputs restricted to 0, currently selected 40"));
    QTest::mouseClick(&offline->OkButton(), Qt::LeftButton);
    EXPECT_FALSE(offline->isVisible());
    EXPECT_EQ(row.modules, opened.modules);
}

}  // namespace
}  // namespace silta
