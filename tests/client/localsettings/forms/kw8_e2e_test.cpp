/*
 * Edits KW8ME and KW8MR-FX settings through the real dialogs against a simulated ring and checks
 * what the devices hold afterwards. Each round opens an editor, picks values inside the callback,
 * clicks Write, and then fetches the settings again with ReadBack, so the comparison is with the
 * device and not with the dialog's model. The first two tests write the device on the port in
 * device mode and then its neighbour in network mode. The last one writes without any edit and
 * expects an unusual stored value to survive.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "tests/client/localsettings/forms/ls_pick.h"
#include "tests/client/localsettings/forms/ls_on_ring.h"

namespace silta::test {
namespace {

// A KW8ME on the port with a KW8MR-FX behind it, and the other way round.
constexpr const char* kKw8meFirstRing =
    "0 9  auto 0064 00DD A01-0005 pc\n"
    "1 61 auto 0010 00DD A01-0006\n";
// The first column is the slot and the second the type code: 61 opens the KW8MR-FX editor, 9 the
// KW8ME one.
constexpr const char* kKw8mrfxFirstRing =
    "0 61 auto 0064 00DD A01-0005 pc\n"
    "1 9  auto 0010 00DD A01-0006\n";

// Queues the Yes before clicking, since the confirmation is asked during the click. The assignment
// also drops answers left from an earlier round. The caller checks model.changed() afterwards to
// learn whether the write went through.
void Kw8E2eWrite(CSiltaScriptedPrompt& prompt, CSiltaLocalSettingsBaseDlg& dialog) {
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
}

// The fixtures differ only in which of the two devices sits on the port and so gets the device
// mode write.
class Kw8meOnRing : public LsOnRing {
protected:
    Kw8meOnRing() : LsOnRing(kKw8meFirstRing) {}
};

class Kw8mrfxOnRing : public LsOnRing {
protected:
    Kw8mrfxOnRing() : LsOnRing(kKw8mrfxFirstRing) {}
};

// The neighbour's network write comes second and reuses written and back, so both are set anew
// before they are checked.
TEST_F(Kw8meOnRing, DeviceWriteReadsBackThenANetworkWriteOfTheKw8mrfx) {
    bool written = false;
    // The arguments false and 255 open the device on the port; true and 1 open slot 1 over the
    // network. The callback runs while the dialog is open, and its result has to leave through
    // captured variables.
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             // The standard goes before the channel count, because choosing a
                             // standard rebuilds the list of counts. AES10-1991 offers 8 to 56, so
                             // 48 can be found afterwards.
                             PickListData(dialog, kLsIdMadiStandards[0], 0);  // MADI 1 In: AES10-1991
                             PickListData(dialog, kLsIdMadiChannels[0], 48);
                             // 255 is the disabled standard. No count is picked for this row, so
                             // only its standard is compared after the read.
                             PickListData(dialog, kLsIdMadiStandards[3], 255);
                             PickListData(dialog, kLsIdRs485Input, 7);
                             Kw8E2eWrite(prompt, dialog);
                             written = !model.changed();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(lastKind, LsEditorKind::kKW8ME);
    ASSERT_TRUE(written) << RunnerMessages() << ring.Stderr();
    std::optional<CSiltaLocalSettings> back = ReadBack();
    // An empty result must end the test here, as the lines below dereference it.
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->madiStreams.entries[0], (CSiltaStreamEntry{0, 48}));
    EXPECT_EQ(back->madiStreams.entries[3].standard, 255);
    EXPECT_EQ(back->rs485.input, 7);

    // The KW8MR-FX in slot 1 through the network read and write: RS485, video and MADI Cat 2.
    written = false;
    ASSERT_EQ(OpenEditor(true, 1,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             // Network mode locks this combo, while the RS485 and MADI Cat 2
                             // controls picked next stay usable.
                             EXPECT_FALSE(dialog.findChild<QComboBox*>(QStringLiteral("id1431"))->isEnabled());
                             PickListData(dialog, kLsIdRs485Channels[0], 3);
                             PickListData(dialog, kLsIdRs485Modes[0], 1);
                             // Control 0 of the Cat rows stands for entry 2 of madiCatStreams,
                             // which is why the check below reads entries[2].
                             PickListData(dialog, kLsIdCatStandards[0], 0);  // MADI Cat 2 In: AES10-1991
                             PickListData(dialog, kLsIdCatChannels[0], 24);
                             Kw8E2eWrite(prompt, dialog);
                             written = !model.changed();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(lastKind, LsEditorKind::kKW8MRFX);
    ASSERT_TRUE(written) << RunnerMessages() << ring.Stderr();
    back = ReadBack(true, 1);
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->rs485.ports[0], (CSiltaRs485Port{3, 1}));
    EXPECT_EQ(back->madiCatStreams.entries[2], (CSiltaStreamEntry{0, 24})) << "the network write carries Cat 2";
}

// The mirrored ring: the KW8MR-FX takes ports, Ethernet and Cat 2 in device mode, then the KW8ME
// behind it takes an RS485 input over the network.
TEST_F(Kw8mrfxOnRing, DeviceWriteOfPortsAndEthernetReadsBackThenANetworkWriteOfTheKw8me) {
    bool written = false;
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             // Kind before layout, since the kind decides which layouts the second
                             // combo offers. Together they read back as {6, 2}.
                             PickListData(dialog, kLsIdPortKinds[0], 6);  // "8AES/8LineOut"
                             PickListData(dialog, kLsIdPortLayouts[0], 2);  // "8/8 Standard"
                             // A port without a card has no layout worth comparing, so only its
                             // kind is checked later.
                             PickListData(dialog, kLsIdPortKinds[6], CSiltaModuleCode::kNoCard);
                             PickListData(dialog, kLsIdEthernetMode, 0);  // "Auto 24x24"
                             PickListData(dialog, kLsIdCatStandards[0], 1);  // MADI Cat 2 In
                             Kw8E2eWrite(prompt, dialog);
                             written = !model.changed();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(lastKind, LsEditorKind::kKW8MRFX);
    ASSERT_TRUE(written) << RunnerMessages() << ring.Stderr();
    std::optional<CSiltaLocalSettings> back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->modules[0], (CSiltaModuleCode{6, 2}));
    EXPECT_EQ(back->modules[6].kind, CSiltaModuleCode::kNoCard);
    EXPECT_EQ(back->ethernetSetup.mode, 0);
    // No address is typed in this test; the third byte is expected to follow the device ID, so ID
    // 0 gives 201.
    EXPECT_EQ(back->ethernetSetup.address[2], back->id + 201);
    EXPECT_EQ(back->madiCatStreams.entries[2].standard, 1);

    written = false;
    ASSERT_EQ(OpenEditor(true, 1,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("id1694"))->isEnabled());
                             PickListData(dialog, kLsIdRs485Input, 5);
                             Kw8E2eWrite(prompt, dialog);
                             written = !model.changed();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(lastKind, LsEditorKind::kKW8ME);
    ASSERT_TRUE(written) << RunnerMessages() << ring.Stderr();
    back = ReadBack(true, 1);
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->rs485.input, 5);
}

// A MADI Cat row the device holds as AES10-1991 with 64 channels (the list offers 8 to 56):
// an untouched Write, in device and in network mode, names nothing after it.
TEST_F(Kw8mrfxOnRing, AnUntouchedWriteKeepsACatRowItsListLacks) {
    // Starts from the device's own settings, so the prepared write changes nothing but the Cat
    // row.
    std::optional<CSiltaLocalSettings> held = ReadBack();
    ASSERT_TRUE(held) << RunnerMessages() << ring.Stderr();
    held->madiCatStreams.entries[2] = {0, 64};
    // Writes directly, bypassing the dialog, because its list has no 64 to pick for this standard.
    ASSERT_TRUE(RunLocalSettingsWrite(*held, &held->serialNumber, 0)) << RunnerMessages() << ring.Stderr();
    // Both passes address the same device: first through the port, then over the network by its
    // own ID.
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "network mode" : "device mode");
        // Drops the messages of the previous pass, so the search below sees only those of this
        // mode.
        prompt.messages.clear();
        ASSERT_EQ(OpenEditor(network, network ? held->id : 255,
                             [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                                 // Opening must not replace the unlisted 64 with a listed count,
                                 // which would show up as a change.
                                 EXPECT_FALSE(model.changed());
                                 Kw8E2eWrite(prompt, dialog);
                             }),
                  1)
            << RunnerMessages() << ring.Stderr();
        for (const auto& m : prompt.messages)
            EXPECT_FALSE(m.text.contains(QStringLiteral("does not hold"))) << m.text.toStdString();
        // Read through the port in both passes, so the two modes are judged by the same source.
        std::optional<CSiltaLocalSettings> back = ReadBack();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->madiCatStreams.entries[2], (CSiltaStreamEntry{0, 64}));
    }
}

}  // namespace
}  // namespace silta::test
