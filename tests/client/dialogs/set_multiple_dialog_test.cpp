/*
 * Checks the dialogs that set names, gains and sources for many channels at once, working on a
 * network model built in memory. A typed range decides which controls are enabled, and OK checks
 * it again before anything is written to the device. Changed tells the caller whether the network
 * was altered. Users type channels counted from 1 while the model counts from 0, so the expected
 * values shift by one between the two.
 */
#include "client/dialogs/set_multiple_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "client/core/pages/channel_group_view.h"
#include "client/core/pages/gain_lists.h"
#include "client/dialogs/dialog_parts.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/settings/system_setup.h"
#include "model/traits/device_type_traits.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta {
namespace {

// A routed device in slot 0 fed by slot 1, offline.
class SetMultipleDialogFixture : public ::testing::Test {
protected:
    // SetDevice takes the type first and the slot second, so this puts two devices of type 0 in
    // slots 0 and 1. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(network.SetDevice(0, 0));
        ASSERT_TRUE(network.SetDevice(0, 1));
        // Bit 1 makes slot 1 a possible source for slot 0. The map entry set next gives that
        // source its 8 channels.
        network.matrixVisibility[0] = 0b10;
        SetAudioInputMapEntry(network.globalSetup, 1, 8);
        args.slot = 0;
        rights.guiEnableFlags = 111;
    }
    // Looked up on each call, because one test replaces the device in slot 0 and an earlier
    // reference might no longer hold.
    CSiltaDevice& Device() { return *network.GetDevice(0); }

    CSiltaNetwork network;
    CSiltaSetMultipleArgs args;
    CSiltaPageRightsContext rights;
    test::CSiltaScriptedPrompt prompt;
};

TEST_F(SetMultipleDialogFixture, ARangeBeyondTheInputsDisablesAndOkRefuses) {
    CSiltaSetMultipleDlg dialog(network, args, rights, prompt);
    dialog.show();
    const int inputs = int(Device().GetInputCount(kAllChannelsKind));
    // One past the last input is the smallest range that must fail. The limit is read from the
    // device so that the test does not depend on its type.
    QTest::keyClicks(dialog.Inputs().range, QStringLiteral("1-%1").arg(inputs + 1));
    EXPECT_FALSE(dialog.Inputs().setName->isEnabled());
    dialog.accept();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(QStringLiteral("Channel ranges should be")));
    EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconError);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SetMultipleDialogFixture, NamesWithRunningNumbersAndSourcesWithIncrement) {
    CSiltaSetMultipleDlg dialog(network, args, rights, prompt);
    dialog.show();
    QTest::keyClicks(dialog.Inputs().range, QStringLiteral("1-3"));
    ASSERT_TRUE(dialog.Inputs().setName->isEnabled());
    // The name edit is enabled by this box, so it has to be ticked before typing, as a disabled
    // edit takes no keys.
    dialog.Inputs().setName->setChecked(true);
    EXPECT_TRUE(dialog.Inputs().name->isEnabled());
    QTest::keyClicks(dialog.Inputs().name, QStringLiteral("Mic"));
    dialog.Inputs().append->setChecked(true);
    dialog.Inputs().start->setCurrentIndex(4);  // 5
    // The source controls belong to the outputs and stay out of reach until a valid output range
    // is entered.
    QTest::keyClicks(dialog.Outputs().range, QStringLiteral("1-2"));
    ASSERT_TRUE(dialog.SetInput().isEnabled());
    dialog.SetInput().setChecked(true);
    EXPECT_EQ(dialog.SourceDevice().currentText(), QStringLiteral("ID 2"));
    ASSERT_EQ(dialog.SourceChannel().count(), 8);
    // Entry 6 is the seventh source channel. With the increment on, output 1 gets source 6 and
    // output 2 gets 7, the last of the 8.
    dialog.SourceChannel().setCurrentIndex(6);
    dialog.Increment().setChecked(true);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Changed());
    // Numbering starts at 5, so inputs 1 to 3 become "Mic 5", "Mic 6" and "Mic 7". Index 2 is the
    // third.
    EXPECT_EQ(Device().GetName(Device().InputToChannel(2)), u"Mic 7");
    CSiltaChannelSource s;
    Device().GetSource(Device().OutputToChannel(1), s);
    EXPECT_EQ(s, (CSiltaChannelSource{1, 7}));
}

TEST_F(SetMultipleDialogFixture, AChangedDeviceSaysSoAndEndsAsCancel) {
    CSiltaSetMultipleDlg dialog(network, args, rights, prompt);
    QTest::keyClicks(dialog.Inputs().range, QStringLiteral("1"));
    dialog.Inputs().setName->setChecked(true);
    // Swaps the device while the dialog holds valid entries for the old one. These must not be
    // applied to the new device, so OK informs the user and ends as a cancel.
    ASSERT_TRUE(network.SetDevice(3, 0));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.Changed());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconInformation);
}

// The label beside a side's range edit.
QString RangeLabel(const QLineEdit& range) {
    // Searches everything under the edit's parent, so telling the two sides apart relies on each
    // having its own parent. If no label matches, the empty text fails the comparison.
    for (const QLabel* label : range.parentWidget()->findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("Range"))) return label->text();
    }
    return {};
}

TEST_F(SetMultipleDialogFixture, RangeLabelsOfTheTwoSides) {
    CSiltaSetMultipleDlg dialog(network, args, rights, prompt);
    // The comparison is exact: the inputs' label has a space inside "e. g." and the outputs' label
    // has none.
    EXPECT_EQ(RangeLabel(*dialog.Inputs().range).toStdString(), "Range (e. g. 1-10, 12,14,15)");
    EXPECT_EQ(RangeLabel(*dialog.Outputs().range).toStdString(), "Range (e.g. 1-10, 12,14,15)");
}

// A selected group opens with the range edits and gain lists of the channels its page
// shows: enabled when the page has rows, gains of the kind of its first row.
TEST(SetMultipleDialogScope, RangesAndGainListsFollowTheSelectedGroup) {
    const struct {
        const char* name;
        DeviceTypeCode type;
        CSiltaSetMultipleArgs args;
    } cases[] = {
        {"KW57 port group 2", 5, {.slot = 0, .portGroup = 2}},
        {"Z4R-FX-8MicIn/8LineOut whole device", 35, {.slot = 0}},
        {"Z4R-FX-8MicIn/8LineOut MADI CAT 2", 35, {.slot = 0, .madiCatPort = 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSiltaNetwork network;
        ASSERT_TRUE(network.SetDevice(c.type, 0));
        CSiltaDevice& device = *network.GetDevice(0);
        // Set before the dialog is built, because the checks below read what it filled in on
        // construction.
        for (int stream = 0; stream < 16; ++stream) device.SetMadiCatStream(stream, {1, 64});
        CSiltaPageRightsContext rights;
        rights.guiEnableFlags = 111;
        test::CSiltaScriptedPrompt prompt;
        CSiltaSetMultipleDlg dialog(network, c.args, rights, prompt);
        for (bool inputs : {true, false}) {
            SCOPED_TRACE(inputs ? "inputs" : "outputs");
            // The same view of the group that a page uses serves as the reference here, so dialog
            // and page must agree on the channels.
            const CSiltaChannelGroupView page(device, SetMultipleGroup(c.args), inputs);
            // The next steps read row 0, which an empty page does not have.
            ASSERT_GT(page.Count(), 0);
            const CSiltaSetMultipleDlg::Side& side = inputs ? dialog.Inputs() : dialog.Outputs();
            EXPECT_TRUE(side.range->isEnabled());
            QStringList expected;
            // The expected list is built from the connector kind of the first row, with 0 for
            // inputs and 255 for outputs, and must match the dialog's list in text and order.
            const GainItems gains =
                FillGainCombo(device.GetConnectorKind(page.RowToChannel(0)), true, inputs ? 0 : 255, rights);
            for (const GainItem& item : gains) expected << DialogText(item.text);
            QStringList shown;
            for (int i = 0; i < side.gain->count(); ++i) shown << side.gain->itemText(i);
            // Joined into one text, so a mismatch prints both lists whole.
            EXPECT_EQ(shown.join(u'|').toStdString(), expected.join(u'|').toStdString());
        }
    }
}

TEST(SetMultipleVideoDialog, RangeMessagesByHowManyChannelsFail) {
    CSiltaNetwork network;
    // Takes the first type that has 8 video channels and that the network accepts in slot 0. The
    // ranges below rely on that count of 8.
    for (int t = 0; t <= kLastModelType; ++t) {
        if (GetVideoChannelCount(DeviceTypeCode(t)) == 8 && network.SetDevice(DeviceTypeCode(t), 0)) break;
    }
    // Without such a type the cases would mean nothing, so the test is skipped and not failed.
    if (network.GetDevice(0) == nullptr) GTEST_SKIP() << "no type with 8 video channels";
    struct VideoRangeCase {
        const char* text;
        const char* message;
    };
    // The plural goes with a range of several channels: in "7-9" just channel 9 is beyond the
    // eight, yet the message says "channels". Zero is refused as well, since channels count from
    // 1.
    const VideoRangeCase cases[] = {{"7-9", "Entered channels are out of device range"},
                                    {"9-10", "Entered channels are out of device range"},
                                    {"9", "Entered channel is out of device range"},
                                    {"0", "Entered channel is out of device range"}};
    for (const VideoRangeCase& c : cases) {
        // A new prompt for each case keeps the message count at 1.
        test::CSiltaScriptedPrompt prompt;
        CSiltaSetMultipleVideoDlg dialog(network, 0, false, prompt);
        QTest::keyClicks(&dialog.Range(), QString::fromLatin1(c.text));
        dialog.accept();
        ASSERT_EQ(prompt.messages.size(), 1u) << c.text;
        EXPECT_EQ(prompt.messages[0].text, QString::fromLatin1(c.message)) << c.text;
    }
    test::CSiltaScriptedPrompt prompt;
    CSiltaSetMultipleVideoDlg dialog(network, 0, true, prompt);
    QTest::keyClicks(&dialog.Range(), QStringLiteral("2-3"));
    QTest::keyClicks(&dialog.Name(), QStringLiteral("Cam"));
    // Adds a running number after the typed name, so the channels of one range get different
    // names.
    dialog.Append().setChecked(true);
    dialog.accept();
    EXPECT_TRUE(dialog.Changed());
    EXPECT_EQ(network.GetDevice(0)->Video().GetName(2), u"Cam 2");
}

}  // namespace
}  // namespace silta
