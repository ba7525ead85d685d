// The generic and Z4R editors against the real server on a simulated ring: read, edit
// through the widgets, write, read back; and a network-mode write.

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "client/dialogs/choose_device_dialog.h"
#include "model/traits/device_type_traits.h"
#include "tests/client/localsettings/forms/gen_z4r_form_fixture.h"
#include "tests/client/localsettings/forms/ls_on_ring.h"

namespace silta::test {
namespace {



// Runs on LsOnRing's default ring, while the two Z4R fixtures below pass their own device lines.
// The tests share one pattern: OpenEditor shows the real dialog and runs the callback on it, the
// callback edits and clicks Write, and ReadBack then fetches the record anew, so the checks see
// what the device holds and not what the editor believes.
class GenericOnRing : public LsOnRing {};

// Device IDs in these calls count from zero: the network half opens and reads back index 2, while
// the port half passes false with 255 instead of an ID.
TEST_F(GenericOnRing, Kw57OnThePortThenKw57eInTheRing) {
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             // A failed ASSERT leaves only the callback, not the test, so the
                             // edits and the Write below it are skipped while the outer checks
                             // still run.
                             ASSERT_EQ(model.settings().typeCode, 5);
                             PickListData(dialog, kLsIdPortKinds[1], 14);  // port B "8MicIn": "8 In Reverse"
                             // The list data counts from zero, one below the channel shown, so 20
                             // is "Channel 21" and is the value expected in the record read back.
                             PickListData(dialog, kLsIdRs485Channels[0], 20);  // RS485 port 1 on "Channel 21"
                             PickListData(dialog, kLsIdRs485Modes[0], 1);
                             // The answer has to be queued before the click, because mouseClick
                             // runs the Write handler, with its question, before it returns.
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(lastKind, LsEditorKind::kGeneric);
    std::optional<CSiltaLocalSettings> back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    // Only the kind 14 was picked; layout 5, "8 In Reverse", came with that choice in the model
    // and has to reach the device as well.
    EXPECT_EQ(back->modules[1], (CSiltaModuleCode{14, 5}));
    EXPECT_EQ(back->rs485.ports[0], (CSiltaRs485Port{20, 1}));

    ASSERT_EQ(OpenEditor(true, 2,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             ASSERT_EQ(model.settings().typeCode, 6);
                             EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("id1393"))->isEnabled());
                             // The data names a group of four channels: 7 * 4 = 28 channels lie
                             // before it, so 7 covers 29 to 32.
                             PickListData(dialog, kLsIdRs485Input, 7);  // "Channel 29-32"
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    back = ReadBack(true, 2);
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->rs485.input, 7);
}

// A Z4R-16MicIn on the port, under the KW57 at ID 1.
constexpr const char* kGenZ4rCardOnPort =
    "0 5  auto 0064 00DD A01-0005\n"
    "1 18 auto 0010 00DD A01-0006 pc\n";

// The second line of the ring text puts type 18 on the port at zero-based ID 1, which is why the
// test expects type 18 there and later opens ID 1 in network mode.
class Z4rOnRing : public LsOnRing {
protected:
    Z4rOnRing() : LsOnRing(kGenZ4rCardOnPort) {}
};

TEST_F(Z4rOnRing, CardOnThePortThenInTheRing) {
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             ASSERT_EQ(model.settings().typeCode, 18);
                             // Index 0 of the port lists and of modules is the card's own port, so
                             // AES port A is index 1 and port B index 2. Port B is not picked
                             // here, yet is checked below for 254, the free state.
                             PickListData(dialog, kLsIdPortKinds[1], 0);   // AES port A "Generic": port B free
                             PickListData(dialog, kLsIdParent, 0);   // parent "1"
                             PickListData(dialog, kLsIdClockSource, 1);   // clock "Int"
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(lastKind, LsEditorKind::kZ4R);
    std::optional<CSiltaLocalSettings> back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    // Read from the device after the dialog has closed: kind 0 on port A, 254 on port B, and
    // parent 0, which the list shows as "1".
    EXPECT_EQ(back->modules[1].kind, 0);
    EXPECT_EQ(back->modules[2].kind, 254);
    EXPECT_EQ(back->parentId, 0);
    EXPECT_EQ(back->clockSource, 1);
    EXPECT_EQ(back->globalSetup.system.systemEthernet, 0);

    // In the ring every list is locked; Write sends the record as read and it stays.
    ASSERT_EQ(OpenEditor(true, 1,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.mode(), LsMode::kNetwork);
                             EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("id1582"))->isEnabled());
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             // No control was edited, so changed() alone would not show that Write
                             // ran; the prompt text checked next proves that the click got as far
                             // as the overwrite question.
                             EXPECT_FALSE(model.changed());
                             EXPECT_EQ(prompt.messages.back().text, QStringLiteral("Overwrite existing settings?"))
                                 << RunnerMessages() << ring.Stderr();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    std::optional<CSiltaLocalSettings> ringBack = ReadBack(true, 1);
    ASSERT_TRUE(ringBack) << RunnerMessages() << ring.Stderr();
    // These are the values the device-mode Write stored earlier in this test, so this half depends
    // on the first one having succeeded.
    EXPECT_EQ(ringBack->clockSource, 1);
    EXPECT_EQ(ringBack->modules[1].kind, 0);
}

// A Z4R-16AES on the port, under the KW57 at ID 1.
constexpr const char* kGenZ4rAesCardOnPort =
    "0 5  auto 0064 00DD A01-0005\n"
    "1 25 auto 0010 00DD A01-0007 pc\n";

class Z4rAesOnRing : public LsOnRing {
protected:
    Z4rAesOnRing() : LsOnRing(kGenZ4rAesCardOnPort) {}
};

// The configuration plans the layout of the model's own port: a Paste and a Write leave it on
// the device as pasted.
TEST_F(Z4rAesOnRing, PasteThenWriteLeavesThePlannedCardPortZeroOnTheDevice) {
    std::optional<CSiltaLocalSettings> before = ReadBack();
    ASSERT_TRUE(before) << RunnerMessages() << ring.Stderr();
    // The expected port 0 pairs the module kind that belongs to type 25 with layout 3. The check
    // after it makes sure the device does not already hold this pair, or the final comparison
    // would pass without any Paste.
    const CSiltaModuleCode planned{GetModuleKindOfType(25), 3};
    ASSERT_NE(before->modules[0], planned);
    {
        // The inner block limits the lock to the configuration edit, so it is no longer held when
        // the editor opens. The source sits at index 4, away from the card's own index 1, and has
        // the card's type 25.
        CSiltaNetworkLock lock(client.doc.network);
        ASSERT_TRUE(client.doc.network.SetDevice(25, 4));
        CSiltaLocalSettings& source = *client.doc.network.GetDevice(4);
        source.modules[0] = planned;
        source.parentId = 0;
    }
    // Answers the dialog that Paste brings up. The chooser is accepted with whatever it has
    // selected by itself, and another kind of dialog is rejected. Returning result() passes on
    // what accept() really set.
    chooseDevice = [](QDialog& d) {
        auto* chooser = dynamic_cast<CSiltaChooseDeviceDlg*>(&d);
        if (!chooser) return int(QDialog::Rejected);
        chooser->accept();
        return chooser->result();
    };
    // Set as the callback's last step. If an ASSERT in the callback returns early, it stays false
    // and the check after OpenEditor stops the test before the device is read.
    bool written = false;
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             ASSERT_EQ(model.settings().typeCode, 25);
                             ASSERT_TRUE(dialog.PasteButton().isEnabled());
                             QTest::mouseClick(&dialog.PasteButton(), Qt::LeftButton);
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             written = !model.changed();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    ASSERT_TRUE(written) << RunnerMessages() << ring.Stderr();
    std::optional<CSiltaLocalSettings> back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->modules[0], planned);
    // The parent was not picked in the dialog either; 0 is the value set on the paste source.
    EXPECT_EQ(back->parentId, 0);
}

}  // namespace
}  // namespace silta::test
