/*
 * Checks the dialogs that ask the user to settle a choice while a runner works, and the class that
 * opens them on the runner's behalf. The dialogs turn a row or entry into an index or id, and
 * refusals keep them open. In the adapter test a replaceable function takes the place of running a
 * dialog, so each step can operate the widgets and return a result without waiting for a user.
 */
#include "client/dialogs/runner_choice_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "client/core/runner/runner_mode.h"
#include "client/dialogs/choose_device_dialog.h"
#include "client/dialogs/runner_choices_qt.h"
#include "client/widgets/list_control.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta {
namespace {

// The first value marks a device that does not respond, the second is its type and the third its
// id counted from 0. The lists show ids counted from 1, so id 4 appears as "5".
const std::vector<CSiltaFoundDevice> kFound{{0, 9, 4, {'A', 7, 1, 3}}, {0, 18, 1, {'B', 12, 0, 42}}, {1, 5, 2, {}}};

TEST(SeveralDevicesDialog, RowsInOrderRefusalsKeepItOpenAndAChoiceCloses) {
    test::CSiltaScriptedPrompt prompt;
    CSiltaSeveralDevicesDlg dialog(kRunnerEmulationRead, kFound, true, prompt);
    CSiltaListCtrl& list = dialog.List();
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.RowText(0, 0), "1");
    // The list order differs from kFound: the third device, which does not respond, comes first
    // with its id hidden, followed by ids "5" and "2".
    EXPECT_EQ(list.RowText(0, 1), "Unknown");
    EXPECT_EQ(list.RowText(1, 1), "5");
    EXPECT_EQ(list.RowText(2, 1), "2");
    EXPECT_EQ(list.currentItem(), list.topLevelItem(0));

    dialog.accept();  // the not-responding device
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, "Device is not available");
    EXPECT_FALSE(dialog.Choice().has_value());
    list.setCurrentItem(list.topLevelItem(2));  // type 18 has no emulation settings
    dialog.accept();
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_TRUE(prompt.messages[1].text.endsWith(" device does not support any emulation mode"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    list.setCurrentItem(list.topLevelItem(1));
    dialog.accept();
    ASSERT_TRUE(dialog.Choice().has_value());
    // The index refers to kFound and not to the row: row 1 holds the first device found, so the
    // answer is 0.
    EXPECT_EQ(dialog.Choice()->index, 0u);
    // No one ticked the box, so it starts ticked when emulation settings are read with a document
    // open.
    EXPECT_TRUE(dialog.Choice()->remember);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Without a document there is nowhere to remember the choice, so the box is disabled. With one it
// can be used, but starts clear when settings are read.
TEST(SeveralDevicesDialog, RememberBoxByDocumentAndMode) {
    test::CSiltaScriptedPrompt prompt;
    CSiltaSeveralDevicesDlg none(kRunnerOrdinary, kFound, false, prompt);
    EXPECT_FALSE(none.RememberBox().isEnabled());
    EXPECT_FALSE(none.RememberBox().isChecked());
    CSiltaSeveralDevicesDlg read(kRunnerSettingsRead, kFound, true, prompt);
    EXPECT_TRUE(read.RememberBox().isEnabled());
    EXPECT_FALSE(read.RememberBox().isChecked());
}

TEST(RunnerChoicesQt, EachDialogAnswersThroughTheRunner) {
    test::CSiltaScriptedPrompt prompt;
    // Captured by reference below, so giving it a new function changes how the next dialog is
    // answered.
    std::function<int(QDialog&)> answer;
    CSiltaRunnerChoicesQt choices(
        prompt, [&](QDialog& d) { return answer(d); }, [] { return nullptr; }, [] { return true; });

    // Absent devices: closing it any way but "Discard" keeps, and the box counts.
    answer = [](QDialog& d) {
        // The cast holds because AskAbsentDevices opens this dialog type. Each answer function has
        // to match the call that follows it.
        static_cast<CSiltaAbsentDevicesDlg&>(d).RememberBox().setChecked(true);
        return int(QDialog::Rejected);
    };
    const CSiltaAbsentDevicesAnswer absent = choices.AskAbsentDevices(u"ID 3 absent");
    EXPECT_FALSE(absent.discard);
    EXPECT_TRUE(absent.remember);

    // The audio map: the first consistent candidate is offered.
    std::vector<CSiltaAudioInputMapCandidate> maps(3);
    maps[2].consistent = 1;
    answer = [](QDialog& d) {
        d.accept();
        return d.result();
    };
    // Starts at a value that is no valid index, so the 2 must have been written by the call.
    size_t chosen = 9;
    ASSERT_TRUE(choices.ChooseAudioInputMap(maps, chosen));
    EXPECT_EQ(chosen, 2u);
    ASSERT_TRUE(choices.ChooseSystemSetup(std::vector<CSiltaSystemSetupCandidate>(2), chosen));
    EXPECT_EQ(chosen, 0u);

    // Allocation: slot 2 on channels 1 and 2 asks; Cancel stays, OK keeps the answers.
    CSiltaMultiEmulationTable table;
    table.entries = {{2, 9, 0, 1}, {5, 9, 0, 1}};
    // One owner per channel, with 255 for none: channel 0 belongs to slot 2 and the other three
    // are free.
    table.owners = {2, 255, 255, 255};
    prompt.answers = {PromptAnswer::kCancel, PromptAnswer::kOk};
    answer = [](QDialog& d) {
        auto& dialog = static_cast<CSiltaMultiEmulationModeConflictDlg&>(d);
        EXPECT_EQ(dialog.ChannelCombo(0).currentData().toInt(), 2);
        EXPECT_EQ(dialog.ChannelCombo(1).currentData().toInt(), 255);
        // Gives slot 2 a second channel, which needs confirming. The first accept takes the queued
        // Cancel and stays open, the second takes OK.
        dialog.ChannelCombo(1).setCurrentIndex(1);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        dialog.accept();
        return dialog.result();
    };
    uint32_t allocation = 0;
    ASSERT_TRUE(choices.ResolveMultiEmulation(table, allocation));
    // One byte per channel, with channel 0 lowest: owners 2, 2, 255 and 255 give 0xFFFF0202.
    EXPECT_EQ(allocation, 0xFFFF0202u);
    EXPECT_EQ(prompt.messages.size(), 2u);
}

TEST(ChooseDeviceDialog, PreselectionOrFirstAndCancelGivesNone) {
    // Id 7 is not among the devices, so the first entry is selected instead. Entries keep the
    // order given, and ids are shown one higher.
    CSiltaChooseDeviceDlg missing({4, 0, 23}, 7);
    ASSERT_EQ(missing.Combo().count(), 3);
    EXPECT_EQ(missing.Combo().itemText(0), "5");
    EXPECT_EQ(missing.Combo().itemText(2), "24");
    EXPECT_EQ(missing.Combo().currentIndex(), 0);
    missing.reject();
    // An entry was selected, yet cancelling must report none. Id 0 is a real device, as the last
    // check shows, so it cannot serve as that mark.
    EXPECT_EQ(missing.ChosenId(), CSiltaChooseDeviceDlg::kNone);
    CSiltaChooseDeviceDlg present({4, 0, 23}, 0);
    EXPECT_EQ(present.Combo().currentIndex(), 1);
    present.accept();
    EXPECT_EQ(present.ChosenId(), 0);
}

}  // namespace
}  // namespace silta
