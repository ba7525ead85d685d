// The J47 and HJ6-TP editors against the real server on a simulated ring: a device-mode
// read, edit, write and read back, then a network-mode write of what a running ring takes.

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "client/localsettings/logic/hj6tp/hj6tp_model.h"
#include "client/localsettings/logic/j47/j47_model.h"
#include "tests/client/localsettings/forms/ls_pick.h"
#include "tests/client/localsettings/forms/ls_on_ring.h"
#include "tests/client/localsettings/logic/ls_editor_state.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"

namespace silta::test {
namespace {

// The PC device KW57 at ID 1 and, on the server's port, a J47 at ID 5 with sixteen MADI
// streams.
constexpr const char* kJ47Ring =
    "0 5   auto 0064 00DD A01-0005\n"
    "4 119 auto 0030 00DD C03-1234 pc special=0001000300050007000900110013001500170019002100230025002700290031\n";

// The PC device KW57 at ID 1 and, on the server's port, an HJ6-TP at ID 3.
constexpr const char* kHj6Ring =
    "0 5  auto 0064 00DD A01-0005\n"
    "2 67 auto 0010 00DD B02-0042 pc\n";

// The ring text puts the J47, type 119, at zero-based ID 4, shown as ID 5; the network half of the
// test uses that 4.
class J47OnRing : public LsOnRing {
protected:
    J47OnRing() : LsOnRing(kJ47Ring) {}
};

// The device-mode half stores streams and a module row, and the network half changes only RS485.
// The final stream check shows that the second write kept what the first one stored.
TEST_F(J47OnRing, DeviceModeWritesStreamsAndRowsThenNetworkModeWritesRs485) {
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.settings().typeCode, 119);
                             // The standard is picked before the channel count because a new
                             // standard rebuilds the count list; the other way round the picked
                             // count could be replaced.
                             PickListData(dialog, j47::kIdStandard[2], 0);
                             PickListData(dialog, j47::kIdChannels[2], 40);
                             PickListData(dialog, j47::kIdStandard[13], 1);
                             PickListData(dialog, j47::kIdChannels[13], 24);
                             // Only the row's device 13 is picked. Layout 1 comes with it from the
                             // model, which is why modules[1] is expected to read back as {13, 1}.
                             PickListData(dialog, j47::kIdRowDevice[1], 13);
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(lastKind, LsEditorKind::kJ47);
    std::optional<CSiltaLocalSettings> back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->madiStreams.entries[2], (CSiltaStreamEntry{0, 40}));
    EXPECT_EQ(back->madiStreams.entries[13], (CSiltaStreamEntry{1, 24}));
    EXPECT_EQ(back->modules[1], (CSiltaModuleCode{13, 1}));

    // Drops the questions of the first opening, so the prompt holds only what the network-mode
    // editor asks.
    prompt.messages.clear();
    ASSERT_EQ(OpenEditor(true, 4,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.mode(), LsMode::kNetwork);
                             // Stream settings are locked in network mode, so the edits that
                             // follow use RS485 controls, which stay open.
                             EXPECT_FALSE(dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(j47::kIdStandard[0]))
                                              ->isEnabled());
                             PickListData(dialog, kLsIdRs485Channels[0], 3);
                             PickListData(dialog, kLsIdRs485Modes[0], 1);
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    back = ReadBack(true, 4);
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->rs485.ports[0], (CSiltaRs485Port{3, 1}));
    // Stream 3 still has to hold the 40 channels from the device-mode write, although this write
    // came from a separate opening.
    EXPECT_EQ(back->madiStreams.entries[2], (CSiltaStreamEntry{0, 40}));
}

// Here the HJ6-TP, type 67, sits on the port at zero-based ID 2, and the KW57 at ID 0 is the
// parent picked in the test.
class Hj6OnRing : public LsOnRing {
protected:
    Hj6OnRing() : LsOnRing(kHj6Ring) {}
};

TEST_F(Hj6OnRing, DeviceModeWritesTheTovaWindowsThenNetworkModeWrites) {
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.settings().typeCode, 67);
                             auto* daisy = dialog.findChild<QRadioButton*>(QStringLiteral("id%1").arg(hj6::kIdDaisyChain));
                             ASSERT_NE(daisy, nullptr);
                             // A plain mouseClick aims at the middle of the widget, which in a
                             // wide radio button can lie beyond its text, where Qt ignores clicks.
                             // Six pixels from the left, at half height, hits the button's
                             // indicator.
                             QTest::mouseClick(daisy, Qt::LeftButton, {}, QPoint(6, daisy->height() / 2));
                             // Daisy chain has to be chosen first, because the window lists are
                             // locked under the redundant operation. The count comes before the
                             // start because it decides which starts are offered: 8 channels from
                             // 40 end at 48, within 64.
                             PickListData(dialog, hj6::kIdInCount, 8);
                             PickListData(dialog, hj6::kIdInStart, 40);
                             PickListData(dialog, hj6::kIdOutCount, 4);
                             PickListData(dialog, kLsIdParent, 0);
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(lastKind, LsEditorKind::kHJ6TP);
    std::optional<CSiltaLocalSettings> back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    // Operation 1 is daisy chain and 0 is redundant, the value the next test expects after
    // choosing the other button.
    EXPECT_EQ(back->auxPort.tovaOperation, 1);
    EXPECT_EQ(back->auxPort.tovaInCount, 8);
    EXPECT_EQ(back->auxPort.tovaInStart, 40);
    EXPECT_EQ(back->auxPort.tovaOutCount, 4);

    prompt.messages.clear();
    // Nothing is edited in this half; it checks that Write can be confirmed in network mode and
    // leaves the model unchanged.
    ASSERT_EQ(OpenEditor(true, 2,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.mode(), LsMode::kNetwork);
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
}

// After a device-mode Write under "Primary/secondary redundant MADI" the editor is what a
// fresh opening on the record the server then reads from the device shows: both windows
// locked, each start list cut by its count, every other control alike.
TEST_F(Hj6OnRing, AfterADeviceModeWriteTheEditorIsAFreshOpeningOnTheDevice) {
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             auto* redundant = dialog.findChild<QRadioButton*>(QStringLiteral("id%1").arg(hj6::kIdRedundant));
                             ASSERT_NE(redundant, nullptr);
                             QTest::mouseClick(redundant, Qt::LeftButton, {}, QPoint(6, redundant->height() / 2));
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             // Fatal on purpose: if the Write did not go through, comparing the
                             // editor with the device's record would say nothing.
                             ASSERT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                             // Read while the dialog is still open, so the editor can be compared
                             // in the state the Write left it in.
                             const std::optional<CSiltaLocalSettings> held = ReadBack();
                             ASSERT_TRUE(held) << RunnerMessages() << ring.Stderr();
                             EXPECT_EQ(held->auxPort.tovaOperation, 0);
                             // Declared before the fresh model, so the host outlives the model
                             // that was opened on it.
                             ScriptedLsHost freshHost;
                             std::unique_ptr<CSiltaLocalSettingsEditorModel> fresh = MakeEditorModel(LsEditorKind::kHJ6TP);
                             // Opened in the same mode and on the same configuration as the
                             // dialog's editor, so that a difference can only come from the state
                             // left after the Write.
                             fresh->Open(freshHost, {*held, LsMode::kDevice, &client.doc.network, std::nullopt});
                             // Each returned line becomes its own failure, so one run lists the
                             // differing controls together; an empty result passes.
                             for (const std::string& line : LsEditorDifferences(model, *fresh)) ADD_FAILURE() << line;
                             // As the person sees them.
                             for (int id : {hj6::kIdInCount, hj6::kIdInStart, hj6::kIdOutCount, hj6::kIdOutStart}) {
                                 // The comparison above looks at the two models only, so the locks
                                 // are checked again on the real widgets.
                                 auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(id));
                                 ASSERT_NE(combo, nullptr);
                                 EXPECT_FALSE(combo->isEnabled()) << "control " << id;
                             }
                             auto* starts = dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(hj6::kIdInStart));
                             // With a count of 16, a window that starts at 49 ends at 49 + 16 - 1
                             // = 64, so 49 is the last start that fits.
                             EXPECT_EQ(starts->itemText(starts->count() - 1), QStringLiteral("49"));
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
}

}  // namespace
}  // namespace silta::test
