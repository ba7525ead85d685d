// The special mode form offscreen, online and offline, with scripted answers and fake
// requests: duplicate refusal, the COM confirmation, Paste, Close and OK's store, a box
// ticked by a screen reader.

#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "client/dialogs/choose_device_dialog.h"
#include "client/dialogs/emulation_mode_dialog.h"
#include "client/widgets/color_combo.h"
#include "model/traits/device_type_names.h"
#include "tests/support_gui/accessible_edits.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta {
namespace {

// setCurrentIndex() does not emit activated(), which Qt sends only for a person's choice, so the
// helper emits it by hand and the dialog's handlers for a choice run. The data must be in the
// list: findData() gives -1 for a missing value, and the combo would then be left with no item.
void PickItem(QComboBox& combo, int data) {
    const int index = combo.findData(data);
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

// Builds each dialog from the members below. The service lambdas capture the fixture and read
// proposed_ and pasteFrom_ at the moment they are called, so a test may set these after Open().
// context_ is handed over in Open(), so tests fill it in beforehand.
class SpecialModeDialogFixture : public ::testing::Test {
protected:
    std::unique_ptr<CSiltaSpecialModeDlg> Open(SpecialModeVariant variant) {
        CSiltaSpecialModeServices services;
        services.prompt = &prompt_;
        // Answers a nested dialog at once, without a modal loop that would block the test. Any
        // dialog other than the device chooser, or a negative pasteFrom_, counts as cancelled.
        services.runDialog = [this](QDialog& d) {
            auto* chooser = dynamic_cast<CSiltaChooseDeviceDlg*>(&d);
            if (!chooser || pasteFrom_ < 0) return int(QDialog::Rejected);
            // The chooser's texts are numbered from one while pasteFrom_ is a zero-based device
            // index: 5 looks for the text "6".
            chooser->Combo().setCurrentIndex(chooser->Combo().findText(QString::number(pasteFrom_ + 1)));
            chooser->accept();
            return chooser->result();
        };
        // With proposed_ left empty the service returns nullopt, which means no proposal.
        services.autoSetup = [this]() -> std::optional<CSiltaEmulationModeSetup> { return proposed_; };
        // Reports success each time and appends, so the size of written_ is the number of writes
        // that got through, and an empty vector proves that a press sent nothing.
        services.write = [this](const CSiltaEmulationModeSetup& s) {
            written_.push_back(s);
            return true;
        };
        return std::make_unique<CSiltaSpecialModeDlg>(variant, context_, std::move(services));
    }

    // deviceId is zero-based; the offline title test shows 2 as "ID 3". A test overwrites only the
    // fields it depends on.
    CSiltaSpecialModeContext context_{.deviceId = 2, .type = 46, .interfaceKind = 0};
    test::CSiltaScriptedPrompt prompt_;
    std::vector<CSiltaEmulationModeSetup> written_;
    std::optional<CSiltaEmulationModeSetup> proposed_;
    int pasteFrom_ = -1;
};

// Rows 0 to 2 all sit on device 2. With banks 1, 1 and 3 only the first two clash, so row 0 marks
// bank 1 and row 2 marks nothing; moving row 2 to bank 1 brings it into the clash.
TEST_F(SpecialModeDialogFixture, DuplicateRowsAreMarkedAndWriteSendsNothing) {
    auto dialog = Open(SpecialModeVariant::kOnline);
    for (int row : {0, 1, 2}) PickItem(dialog->DeviceCombo(row), 2);
    PickItem(dialog->BankCombo(0), 1);
    PickItem(dialog->BankCombo(1), 1);
    PickItem(dialog->BankCombo(2), 3);
    EXPECT_EQ(dialog->BankCombo(0).Marks(), (std::set<int>{1}));
    EXPECT_TRUE(dialog->BankCombo(2).Marks().empty());
    EXPECT_TRUE(dialog->BankCombo(0).toolTip().contains(QStringLiteral("Several console channel groups")));
    PickItem(dialog->BankCombo(2), 1);
    EXPECT_EQ(dialog->BankCombo(2).Marks(), (std::set<int>{1}));
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    // Three rows clash by now, but the refusal is one message for the whole form, not one for each
    // row.
    ASSERT_EQ(prompt_.messages.size(), 1u);
    EXPECT_EQ(prompt_.messages[0].text, QStringLiteral("Several console channel groups cannot access the same Siltavox bank"));
    EXPECT_EQ(prompt_.messages[0].style, kPromptOk | kPromptIconWarning);
    EXPECT_TRUE(written_.empty());
    // 255 means that the row has no device. Its bank combo is disabled and its marks go, even
    // though rows 0 and 2 still share bank 1.
    PickItem(dialog->DeviceCombo(1), 255);
    EXPECT_FALSE(dialog->BankCombo(1).isEnabled());
    EXPECT_TRUE(dialog->BankCombo(1).Marks().empty());
}

// Mode 1 together with channel 0 and interfaceKind 0 leads to a question before the write. Cancel
// must send nothing and leave the form usable, so that a second press can still write the same
// choices.
TEST_F(SpecialModeDialogFixture, YamahaOnAChannelOverComAsksBeforeWriting) {
    auto dialog = Open(SpecialModeVariant::kOnline);
    PickItem(dialog->ModeCombo(), 1);
    EXPECT_EQ(dialog->MappingBox(1).title(), QStringLiteral("Mapping Yamaha ID 7-12"));
    // Picking the mode also selects a connection: nobody touches that combo, yet it holds 1, and
    // the same 1 is expected in the written setup.
    EXPECT_EQ(dialog->ConnectionCombo().currentData().toInt(), 1);
    PickItem(dialog->ChannelCombo(), 0);
    // Only the first question is scripted as cancelled. The second press relies on the fake prompt
    // not repeating that answer, or written_ would stay empty.
    prompt_.answers = {PromptAnswer::kCancel};
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(prompt_.messages.size(), 1u);
    EXPECT_EQ(prompt_.messages[0].text,
              QStringLiteral("Enabling Yamaha emulation mode will disable device\nRS232 PC connection for Actions and Online"));
    EXPECT_EQ(prompt_.messages[0].style, kPromptOkCancel | kPromptIconInformation);
    EXPECT_TRUE(written_.empty());
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written_.size(), 1u);
    EXPECT_EQ(written_[0].brand, 1);
    EXPECT_EQ(written_[0].channelGroup, 0);
    EXPECT_EQ(written_[0].connection, 1);
    // A successful write makes the sent setup the new point of comparison, so the form counts as
    // unchanged although it differs from what was opened.
    EXPECT_FALSE(dialog->Changed());
}

// Two dialogs are needed: an untouched one must close without a question, and an edited one must
// ask and stay open when the answer is no.
TEST_F(SpecialModeDialogFixture, CloseAsksOnlyWhenChanged) {
    auto dialog = Open(SpecialModeVariant::kOnline);
    dialog->show();
    dialog->reject();
    EXPECT_TRUE(prompt_.messages.empty());
    auto edited = Open(SpecialModeVariant::kOnline);
    // Shown first because the last check uses isVisible() to prove that the refused close left the
    // form open; a dialog that was not shown would fail it in any case.
    edited->show();
    QTest::mouseClick(&edited->ManagePhantom(), Qt::LeftButton);
    prompt_.answers = {PromptAnswer::kNo};
    edited->reject();
    ASSERT_EQ(prompt_.messages.size(), 1u);
    EXPECT_EQ(prompt_.messages[0].text, QStringLiteral("Emulation mode setup was changed.\n\rExit without writing?"));
    EXPECT_TRUE(edited->isVisible());
}

// A screen reader's tick is no click: it still marks the setup changed, and Write sends it.
TEST_F(SpecialModeDialogFixture, ABoxTickedByAScreenReaderMarksTheSetupChanged) {
    // The loop holds pointers to the accessor functions, so both boxes go through the same steps,
    // each on a fresh dialog that starts out unchanged.
    for (auto box : {&CSiltaSpecialModeDlg::ManagePad, &CSiltaSpecialModeDlg::ManagePhantom}) {
        auto dialog = Open(SpecialModeVariant::kOnline);
        EXPECT_FALSE(dialog->Changed());
        QCheckBox& check = ((*dialog).*box)();
        // The starting state is read from the box, and the written byte must be its opposite: a
        // box that was ticked gives 0, an unticked one gives 1.
        const bool was = check.isChecked();
        test::AccessibleToggle(check);
        EXPECT_TRUE(dialog->Changed());
        written_.clear();
        prompt_.answers = {PromptAnswer::kYes};
        QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
        ASSERT_EQ(written_.size(), 1u);
        EXPECT_EQ(box == &CSiltaSpecialModeDlg::ManagePad ? written_[0].managePad : written_[0].managePhantom, was ? 0 : 1);
    }
}

// Paste looks at the network when it is pressed, not when the dialog opens. Device 5 first has the
// same type as the opened device and is copied; after its type is replaced, the same press
// explains that no source is left and disables the button.
TEST_F(SpecialModeDialogFixture, PasteExplainsMissingAndWrongDevicesAndMapsStuder) {
    // context_ keeps only a pointer to this local. It is declared before the dialog because locals
    // are destroyed in reverse order, so the network outlives the form that reads it.
    CSiltaNetwork configuration;
    context_.configuration = &configuration;
    context_.type = 103;  // MADI ports: the console brands are offered
    ASSERT_TRUE(configuration.SetDevice(103, 5));
    configuration.GetDevice(5)->emulation.brand = 3;
    configuration.GetDevice(5)->emulation.map[4] = {7, 2};
    auto dialog = Open(SpecialModeVariant::kOnline);
    ASSERT_TRUE(dialog->PasteButton().isEnabled());
    pasteFrom_ = 5;
    QTest::mouseClick(&dialog->PasteButton(), Qt::LeftButton);
    EXPECT_TRUE(prompt_.messages.empty());
    // The shown text is compared, not the item's data. Elsewhere in these tests a dialog opened on
    // mode 3, with interfaceKind 1, has no item for it, so a check on the raw byte would say less
    // about what the person sees.
    EXPECT_EQ(dialog->ModeCombo().currentText(), QStringLiteral("Studer"));
    EXPECT_EQ(dialog->DeviceCombo(4).currentData().toInt(), 7);
    EXPECT_TRUE(dialog->Changed());

    ASSERT_TRUE(configuration.SetDevice(61, 5));  // the network changed under the dialog
    QTest::mouseClick(&dialog->PasteButton(), Qt::LeftButton);
    ASSERT_EQ(prompt_.messages.size(), 1u);
    EXPECT_EQ(prompt_.messages[0].text,
              QStringLiteral("The network configuration was changed.\nCannot find device of appropriate type to paste."));
    EXPECT_FALSE(dialog->PasteButton().isEnabled());
}

// What Paste copies and no item shows is written as pasted, not as the opened device held
// it: a mode the list lacks, an offset beyond the list, a channel, device or bank beyond it.
TEST_F(SpecialModeDialogFixture, PastedValuesNoItemShowsAreWrittenAsPasted) {
    CSiltaNetwork configuration;
    context_.configuration = &configuration;
    context_.type = 103;
    context_.interfaceKind = 1;
    // The opened setup differs from the source in mode, offset and channel (4, -3 and 1 against 9,
    // 14 and 7). If a combo without a current item fell back to the opened value, the comparison
    // at the end would show it.
    context_.setup.brand = 4;
    context_.setup.gainOffset = -3;
    context_.setup.channelGroup = 1;
    ASSERT_TRUE(configuration.SetDevice(103, 5));
    // A reference into the network, so the assignments below edit device 5 itself, the one Paste
    // will read.
    CSiltaEmulationModeSetup& source = configuration.GetDevice(5)->emulation;
    source.brand = 9;
    source.gainOffset = 14;
    source.channelGroup = 7;
    source.connection = 30;
    source.managePad = 0;
    source.map[2] = {40, 11};
    auto dialog = Open(SpecialModeVariant::kOnline);
    pasteFrom_ = 5;
    QTest::mouseClick(&dialog->PasteButton(), Qt::LeftButton);
    ASSERT_TRUE(prompt_.messages.empty());
    EXPECT_EQ(dialog->ModeCombo().currentIndex(), -1);
    EXPECT_EQ(dialog->GainCombo().currentIndex(), -1);
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written_.size(), 1u);
    // The whole struct is compared, so a field lost on the way through the form fails the test
    // even if no combo shows it. memoryFlag is the one exception: it stays the opened device's and
    // is not pasted.
    CSiltaEmulationModeSetup expected = source;
    expected.memoryFlag = context_.setup.memoryFlag;
    EXPECT_EQ(written_[0], expected);
}

// Rows on one device whose banks no item shows (past bank 8) clash only when they hold the
// same bank: an untouched setup of distinct hidden banks writes back online and offline.
TEST_F(SpecialModeDialogFixture, RowsOnBanksNoItemShowsClashOnlyOnTheSameBank) {
    // Bank bytes count from zero and items exist for 0 to 7, so 8 and above leave the combo at
    // index -1. A clash check that compared the combos would see -1 for both 8 and 9 and refuse
    // wrongly; one that compares the bytes refuses only {9, 9, 1}.
    struct Case {
        const char* name;
        std::array<uint8_t, 3> banks;
        bool refused;
    };
    const Case cases[] = {
        {"distinct hidden banks", {8, 9, 200}, false},
        {"a hidden bank beside a shown one", {8, 0, 255}, false},
        {"the same hidden bank twice", {9, 9, 1}, true},
    };
    for (const SpecialModeVariant variant : {SpecialModeVariant::kOnline, SpecialModeVariant::kOffline}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (variant == SpecialModeVariant::kOnline ? ", online" : ", offline"));
            // context_ is shared by all rounds, so the setup is reset and every row is set to no
            // device. Only the three rows filled in next can then take part in a clash.
            context_.setup = CSiltaEmulationModeSetup{};
            for (auto& entry : context_.setup.map) entry = {255, 0};
            for (size_t row = 0; row < c.banks.size(); ++row) context_.setup.map[row] = {3, c.banks[row]};
            written_.clear();
            prompt_.messages.clear();
            auto dialog = Open(variant);
            // Cleared again after opening, so the count below covers only messages caused by the
            // button press.
            prompt_.messages.clear();
            EXPECT_EQ(dialog->BankCombo(0).currentIndex(), -1) << "bank 9 has no item";
            const bool online = variant == SpecialModeVariant::kOnline;
            QTest::mouseClick(online ? &dialog->WriteButton() : &dialog->OkButton(), Qt::LeftButton);
            // Each variant shows a refusal in its own way: online nothing reaches written_,
            // offline the dialog is not accepted.
            const bool refused = online ? written_.empty() : dialog->result() != QDialog::Accepted;
            EXPECT_EQ(refused, c.refused);
            EXPECT_EQ(prompt_.messages.size(), c.refused ? 1u : 0u);
            // A refused setup was not stored, and written_.at(0) would throw on the empty vector.
            if (refused) continue;
            const CSiltaEmulationModeSetup& stored = online ? written_.at(0) : dialog->Setup();
            for (size_t row = 0; row < c.banks.size(); ++row) {
                EXPECT_EQ(stored.map[row].device, 3);
                EXPECT_EQ(stored.map[row].bank, c.banks[row]);
            }
        }
    }
}

// The one edit is row 0's device. The disabled channel and connection and the offset without an
// item must come through OK unchanged, which shows that the stored setup is not rebuilt from what
// the combos display.
TEST_F(SpecialModeDialogFixture, OfflineOkKeepsTheChannelAndStoresWhatTheListsLack) {
    context_.type = 66;
    context_.setup.brand = 1;
    context_.setup.channelGroup = 2;
    context_.setup.gainOffset = 12;  // a script's offset no item carries
    context_.setup.connection = 2;   // offered online only: the row keeps it
    context_.rowName = u"Desk";
    auto dialog = Open(SpecialModeVariant::kOffline);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Software sepcial mode for ID 3 - Desk - ") +
                                         QString::fromStdU16String(std::u16string(GetDeviceTypeName(66))));
    EXPECT_FALSE(dialog->ChannelCombo().isEnabled());
    EXPECT_FALSE(dialog->ConnectionCombo().isEnabled());
    EXPECT_EQ(dialog->GainCombo().currentIndex(), -1);
    PickItem(dialog->DeviceCombo(0), 4);
    QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Setup().channelGroup, 2);
    EXPECT_EQ(dialog->Setup().connection, 2);
    EXPECT_EQ(dialog->Setup().gainOffset, 12);
    EXPECT_EQ(dialog->Setup().map[0].device, 4);
}

// The proposal also carries mode 5, but the mode combo must stay on 0. The new rows alone are
// enough to mark the setup changed.
TEST_F(SpecialModeDialogFixture, AutoSetupChangesOnlyTheRows) {
    CSiltaEmulationModeSetup proposed;
    proposed.map[3] = {9, 4};
    proposed.brand = 5;
    proposed_ = proposed;
    auto dialog = Open(SpecialModeVariant::kOnline);
    QTest::mouseClick(&dialog->AutoSetupButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->DeviceCombo(3).currentData().toInt(), 9);
    EXPECT_EQ(dialog->BankCombo(3).currentData().toInt(), 4);
    EXPECT_EQ(dialog->ModeCombo().currentData().toInt(), 0);
    EXPECT_TRUE(dialog->Changed());
}

// Auto setup proposes the twelve rows only: the row's channel, and a mode, connection or
// offset that no item shows, are still the opened setup's when OK or Write stores it.
TEST_F(SpecialModeDialogFixture, AutoSetupKeepsChannelModeConnectionAndOffsetForOkAndWrite) {
    // The modes without an item differ by variant, 2 offline and 3 online, so each case names its
    // own. The ASSERT on index -1 stops a round whose mode has an item, because it would no longer
    // test the hidden value.
    const struct {
        const char* name;
        SpecialModeVariant variant;
        uint8_t unlistedMode;
    } cases[] = {{"offline OK", SpecialModeVariant::kOffline, 2}, {"online Write", SpecialModeVariant::kOnline, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context_.setup.brand = c.unlistedMode;
        context_.setup.channelGroup = 1;
        context_.setup.gainOffset = 12;
        context_.setup.connection = 5;
        CSiltaEmulationModeSetup proposed;
        InitEmulationModeSetup(proposed);
        proposed.map[0] = {4, 3};
        proposed_ = proposed;
        written_.clear();
        auto dialog = Open(c.variant);
        ASSERT_EQ(dialog->ModeCombo().currentIndex(), -1);
        QTest::mouseClick(&dialog->AutoSetupButton(), Qt::LeftButton);
        // OkButton() is pressed in both rounds. Offline the result is read from Setup(), online
        // from written_, where at(0) throws if nothing was sent.
        QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        const CSiltaEmulationModeSetup stored =
            c.variant == SpecialModeVariant::kOffline ? dialog->Setup() : written_.at(0);
        EXPECT_EQ(stored.channelGroup, 1);
        EXPECT_EQ(stored.brand, c.unlistedMode);
        EXPECT_EQ(stored.gainOffset, 12);
        EXPECT_EQ(stored.connection, 5);
        EXPECT_EQ(stored.map[0], (CSiltaEmulationMapEntry{4, 3}));
    }
}

// A device reporting a mode the list lacks (3, on connection 5): whatever the person edits,
// Write sends the mode and its connection as read. A mode picked anew offers its own list.
TEST_F(SpecialModeDialogFixture, AnyEditThenWriteKeepsAnUnlistedModeAndItsConnection) {
    context_.type = 103;
    context_.interfaceKind = 1;
    context_.setup.brand = 3;
    context_.setup.connection = 5;
    // std::function gives the lambdas, each of its own type, one common type to sit in the array.
    // Every edit touches a control other than the mode or the connection, so neither byte has a
    // reason to change.
    const struct {
        const char* name;
        std::function<void(CSiltaSpecialModeDlg&)> edit;
    } cases[] = {
        {"row", [](CSiltaSpecialModeDlg& d) { PickItem(d.DeviceCombo(2), 6); }},
        {"offset", [](CSiltaSpecialModeDlg& d) { PickItem(d.GainCombo(), -2); }},
        {"channel", [](CSiltaSpecialModeDlg& d) { PickItem(d.ChannelCombo(), 1); }},
        {"phantom", [](CSiltaSpecialModeDlg& d) { QTest::mouseClick(&d.ManagePhantom(), Qt::LeftButton); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        written_.clear();
        auto dialog = Open(SpecialModeVariant::kOnline);
        ASSERT_EQ(dialog->ModeCombo().currentIndex(), -1);
        // Without a current mode there are no connections to offer, so the 5 expected in the write
        // cannot come from this combo.
        EXPECT_EQ(dialog->ConnectionCombo().count(), 0);
        c.edit(*dialog);
        EXPECT_TRUE(dialog->Changed());
        QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
        ASSERT_EQ(written_.size(), 1u);
        EXPECT_EQ(written_[0].brand, 3);
        EXPECT_EQ(written_[0].connection, 5);
    }
    // The counterpart: once a mode is picked, the old connection is dropped. From mode 3 on
    // connection 5, picking mode 5 writes connection 7, the first entry of the new list.
    auto dialog = Open(SpecialModeVariant::kOnline);
    PickItem(dialog->ModeCombo(), 5);  // Lawo: its first port
    written_.clear();
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written_.size(), 1u);
    EXPECT_EQ(written_[0].brand, 5);
    EXPECT_EQ(written_[0].connection, 7);
}

// The mode picked to another and back: the connection byte the setup holds comes back,
// shown or not (a listed port other than the first, a port the list lacks, a mode whose list
// is empty offline), and OK or Write stores it.
TEST_F(SpecialModeDialogFixture, AModePickedAndBackKeepsTheConnectionByte) {
    // Each byte would be lost in a different way if it were taken from the refilled list: 3 is
    // listed but not first, 9 has no item, and type 66 has no list offline. Mode 1 is the starting
    // mode in all of them.
    const struct {
        const char* name;
        DeviceTypeCode type;
        uint8_t connection;
    } cases[] = {{"RS232", 46, 3}, {"a port the list lacks", 46, 9}, {"no list offline", 66, 2}};
    for (const SpecialModeVariant variant : {SpecialModeVariant::kOnline, SpecialModeVariant::kOffline})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (variant == SpecialModeVariant::kOnline ? " online" : " offline"));
            context_.type = c.type;
            context_.interfaceKind = 1;
            context_.setup.brand = 1;
            context_.setup.connection = c.connection;
            written_.clear();
            auto dialog = Open(variant);
            // Going to mode 0 refills the connection list, and returning to 1 refills it again.
            // The byte has to survive both steps.
            PickItem(dialog->ModeCombo(), 0);
            PickItem(dialog->ModeCombo(), 1);
            QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
            const CSiltaEmulationModeSetup stored =
                variant == SpecialModeVariant::kOffline ? dialog->Setup() : written_.at(0);
            EXPECT_EQ(stored.brand, 1);
            EXPECT_EQ(stored.connection, c.connection);
        }
}

}  // namespace
}  // namespace silta
