/*
 * Drives the KW8MR-FX and KW9FR-FX local settings editors through their real dialogs and checks
 * what a person sees and what reaches the record. The online tests open a model on a host first
 * and then build the dialog and its form on that model. The software test hands over a device row
 * and works inside a callback that receives the dialog. Controls are found by object names made of
 * "id" and the control number, so the tests depend on those numbers rather than on the layout.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/logic/family_registry.h"
#include "client/offline/logic/device_descriptor.h"
#include "client/offline/ui/software_local_settings_dialog.h"
#include "tests/client/localsettings/logic/kw8_test_support.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {
namespace {

// The shared starting record. Entry 4 of inputMap holds 12, which at 8 inputs a step is the 96 in
// the input-limit line. Two MADI inputs of 32 and four ports of 16 inputs give 64 + 64 = 128, the
// "currently selected" figure.
CSiltaLocalSettings Kw8mrfxFormRecord(DeviceTypeCode type = 61) {
    CSiltaLocalSettings s = Kw8Record(type, 4);
    s.globalSetup.inputMap.entries[4] = 12;
    for (int i = 0; i < 4; ++i) s.madiStreams.entries[size_t(i)] = {1, 32};
    // All seven ports get the 16-input card before the last three are overwritten with no card, so
    // the order matters. The four that remain take 4 x 16 = 64 inputs, exactly the port budget:
    // one more such port goes over it.
    for (int p = 0; p < 7; ++p) s.modules[size_t(p)] = {7, 0};
    s.modules[4] = {CSiltaModuleCode::kNoCard, 2};
    s.modules[5] = {CSiltaModuleCode::kNoCard, 2};
    s.modules[6] = {CSiltaModuleCode::kNoCard, 2};
    // Mode 1 is "Auto 24x8", which the first test relies on when it changes the ID.
    s.ethernetSetup.mode = 1;
    return s;
}

// Callers use the result at once, so the id must belong to a combo box the open form has. A miss
// is reported with its number.
QComboBox* Kw8mrfxCombo(QWidget& root, int id) {
    auto* combo = root.findChild<QComboBox*>(QStringLiteral("id%1").arg(id));
    EXPECT_TRUE(combo) << id;
    return combo;
}

// Picks an entry by its text as a person would. The assertion leaves this helper but not the
// calling test.
void Kw8mrfxChoose(QWidget& root, int id, const QString& text) {
    QComboBox* combo = Kw8mrfxCombo(root, id);
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << id << " " << text.toStdString();
    combo->setCurrentIndex(index);
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the test sends
    // it itself. Without it, code that listens for the user's pick would not run.
    emit combo->activated(index);
}

TEST(Kw8mrfxForm, TovaRowsRebuildTheirLayoutsAndTheBudgetStopsTheWrite) {
    CSiltaScriptedPrompt prompt;
    std::vector<CSiltaLocalSettings> written;
    // The last service stands in for the device: it keeps what is sent and reports success, so an
    // empty list later proves that nothing was written.
    CSiltaLsQtHost host({&prompt, [] { return false; }, {},
                         [&](const CSiltaLocalSettings& w, LsMode, const CSiltaConnectionPoint*) {
                             written.push_back(w);
                             return true;
                         }},
                        nullptr);
    auto model = MakeEditorModel(LsEditorKind::kKW8MRFX);
    model->Open(host, {Kw8mrfxFormRecord(), LsMode::kDevice, nullptr, std::nullopt});
    CSiltaLocalSettingsBaseDlg dialog(*model, MakeEditorForm(*model));
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("id1400"))->text(), QStringLiteral("KW8MR-FX"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("id1814"))->text(),
              QStringLiteral("Number of inputs restricted to 96, currently selected 128"));
    EXPECT_FALSE(Kw8mrfxCombo(dialog, kLsIdPortLayouts[4])->isEnabled());  // port 5 "Disabled"

    // Changing a port's kind refills the layout list beside it, so the list is examined after the
    // pick. The new card brings its own three layouts and starts on "16 Out".
    Kw8mrfxChoose(dialog, kLsIdPortKinds[1], QStringLiteral("8AES/8LineOut"));
    QComboBox* layout = Kw8mrfxCombo(dialog, kLsIdPortLayouts[1]);
    EXPECT_EQ(layout->count(), 3);
    EXPECT_EQ(layout->currentText(), QStringLiteral("16 Out"));
    // Port 5 held no card, and its layout list was locked. Giving it a card unlocks the list and
    // selects an input layout.
    Kw8mrfxChoose(dialog, kLsIdPortKinds[4], QStringLiteral("16MicIn"));
    EXPECT_TRUE(Kw8mrfxCombo(dialog, kLsIdPortLayouts[4])->isEnabled());
    EXPECT_EQ(Kw8mrfxCombo(dialog, kLsIdPortLayouts[4])->currentText(), QStringLiteral("16 In"));

    // Port 2 returns to inputs while port 5 keeps its new card, so the ports now ask for 5 x 16 =
    // 80 inputs against the 64 allowed.
    Kw8mrfxChoose(dialog, kLsIdPortKinds[1], QStringLiteral("16MicIn"));  // five ports at "16 In"
    QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
    // The single message is the refusal itself, so the budget is checked before any question about
    // overwriting.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(QStringLiteral("Port Tova setup is restricted to 64 inputs.")));
    EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconInformation);
    EXPECT_TRUE(written.empty());

    Kw8mrfxChoose(dialog, kLsIdList, QStringLiteral("9"));  // "Auto 24x8" follows the ID
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("id2834"))->text(), QStringLiteral("127"));
    EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("id2834"))->isReadOnly());
}

TEST(Kw8mrfxForm, NetworkModeLeavesRs485VideoAndLocalEditable) {
    CSiltaScriptedPrompt prompt;
    // No write service is given, since this test never presses Write.
    CSiltaLsQtHost host({&prompt, [] { return false; }, {}, {}}, nullptr);
    auto model = MakeEditorModel(LsEditorKind::kKW9FRFX);
    model->Open(host, {Kw8mrfxFormRecord(62), LsMode::kNetwork, nullptr, std::nullopt});
    CSiltaLocalSettingsBaseDlg dialog(*model, MakeEditorForm(*model));
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("id1400"))->text(), QStringLiteral("KW9FR-FX"));
    // The sample covers several groups of the form: ID, clocking, MADI, ports and Ethernet. The
    // last port's layout list has no card behind it here, so it would be locked in device mode
    // too.
    for (int id : {kLsIdList, kLsIdSampleRate, kLsIdClockSource, kLsIdMadiStandards[0], kLsIdPortKinds[0],
                   kLsIdPortLayouts[6], kLsIdEthernetMode})
        EXPECT_FALSE(Kw8mrfxCombo(dialog, id)->isEnabled()) << id;
    EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("id2830"))->isEnabled());
    for (int id : {kLsIdRs485Input, kLsIdRs485Channels[0], kLsIdVideoIn, kLsIdVideoOut})
        EXPECT_TRUE(Kw8mrfxCombo(dialog, id)->isEnabled()) << id;
    EXPECT_TRUE(dialog.findChild<QWidget*>(QStringLiteral("id1690"))->isEnabled());
}

// MADI 1 In to MADI 2 Out lock on a running ring; the MADI Cat 2 rows stay editable, as in
// device mode. A row whose standard is "Disabled" locks its Channels list in both.
TEST(Kw8mrfxForm, MadiRowsEnabledByModeAndTheCat2RowsStayEditableOnTheRing) {
    CSiltaLocalSettings r = Kw8mrfxFormRecord();
    // The first Cat 2 row has a standard, the second has 255, which is "Disabled". The second
    // therefore expects a usable standard list beside a locked Channels list, even though 64
    // channels are stored.
    r.madiCatStreams.entries[2] = {1, 32};
    r.madiCatStreams.entries[3] = {255, 64};
    const struct {
        const char* row;
        int standard, channels;
        bool device[2], network[2];  // standard, channels
    } rows[] = {
        {"MADI 1 In", kLsIdMadiStandards[0], kLsIdMadiChannels[0], {true, true}, {false, false}},
        {"MADI 1 Out", kLsIdMadiStandards[1], kLsIdMadiChannels[1], {true, true}, {false, false}},
        {"MADI 2 In", kLsIdMadiStandards[2], kLsIdMadiChannels[2], {true, true}, {false, false}},
        {"MADI 2 Out", kLsIdMadiStandards[3], kLsIdMadiChannels[3], {true, true}, {false, false}},
        {"MADI Cat 2 In", kLsIdCatStandards[0], kLsIdCatChannels[0], {true, true}, {true, true}},
        {"MADI Cat 2 Out", kLsIdCatStandards[1], kLsIdCatChannels[1], {true, false}, {true, false}},
    };
    // The same record is opened afresh in both modes with its own host, model and dialog, so
    // nothing from the first pass can affect the second.
    for (LsMode mode : {LsMode::kDevice, LsMode::kNetwork}) {
        CSiltaScriptedPrompt prompt;
        CSiltaLsQtHost host({&prompt, [] { return false; }, {}, {}}, nullptr);
        auto model = MakeEditorModel(LsEditorKind::kKW8MRFX);
        model->Open(host, {r, mode, nullptr, std::nullopt});
        CSiltaLocalSettingsBaseDlg dialog(*model, MakeEditorForm(*model));
        dialog.show();
        for (const auto& row : rows) {
            const bool* expected = mode == LsMode::kDevice ? row.device : row.network;
            SCOPED_TRACE(std::string(row.row) + (mode == LsMode::kDevice ? " device" : " network"));
            EXPECT_EQ(Kw8mrfxCombo(dialog, row.standard)->isEnabled(), expected[0]);
            EXPECT_EQ(Kw8mrfxCombo(dialog, row.channels)->isEnabled(), expected[1]);
        }
    }
}

TEST(Kw8mrfxSoftwareForm, RowsAreNamedTpAndTheBudgetRefusesWithTheInformationIcon) {
    CSiltaScriptedPrompt prompt;
    CSiltaDeviceDescriptor row;
    // The cast assigns just the settings part of the descriptor and leaves its other fields as
    // they were.
    static_cast<CSiltaLocalSettings&>(row) = Kw8mrfxFormRecord(72);
    // A fifth 16-input port lifts the total to 80, so the first OK must be refused.
    row.modules[4] = {7, 0};
    row.inputCount = 48;
    // The callback takes the place of the dialog's event loop. It shows the dialog, presses OK
    // through accept and returns the result itself.
    EditSoftwareLocalSettings(&row, false, &prompt, nullptr, [&](QDialog& dialog) {
        dialog.show();
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("id1400"))->text(), QStringLiteral("KW9FR-FX"));
        bool tp2 = false;
        // No control number is used for this caption, so all labels are searched for its text.
        for (QLabel* label : dialog.findChildren<QLabel*>()) tp2 |= label->text() == QStringLiteral("TP 2");
        EXPECT_TRUE(tp2);
        // A refused accept leaves the dialog open. Disabling port 5 brings the ports back to 64
        // inputs, and the second accept closes it.
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        Kw8mrfxChoose(dialog, kLsIdPortKinds[4], QStringLiteral("Disabled"));
        dialog.accept();
        EXPECT_FALSE(dialog.isVisible());
        return 1;
    });
    // One message after two attempts shows that the accepted one raised no further prompt.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconInformation);
    // The accepted edit is stored in the caller's row, with no card and layout 0.
    EXPECT_EQ(row.modules[4], (CSiltaModuleCode{CSiltaModuleCode::kNoCard, 0}));
}

}  // namespace
}  // namespace silta::test
