// The configuration dialog offscreen: choosing a type through the chooser, the red marks,
// OK's refusal and write, Cancel, edits made through the accessibility interface, and the
// chooser's hover and click.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "client/core/dialogs/emulation_mode_rules.h"
#include "client/offline/logic/chooser_lists.h"
#include "client/offline/ui/device_type_chooser.h"
#include "client/offline/logic/apply_plan.h"
#include "client/offline/ui/network_config_dialog.h"
#include "client/offline/ui/software_local_settings_dialog.h"
#include "client/widgets/color_buttons.h"
#include "client/widgets/color_combo.h"
#include "client/widgets/qt_text.h"
#include "model/settings/system_setup_preset.h"
#include "model/traits/device_type_names.h"
#include "tests/client/offline/logic/plan_test_networks.h"
#include "tests/support/text.h"
#include "tests/support_gui/accessible_edits.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta {
namespace {

// Searches the chooser's lists in order and returns the first item whose text equals `name`
// exactly, or nullptr. The item stays owned by its list, so the pointer holds only while the
// chooser lives; callers that dereference it must rule out null first.
QListWidgetItem* FindTypeItem(CSiltaDeviceTypeChooserDlg& chooser, const QString& name) {
    for (QListWidget* list : chooser.Lists())
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == name) return list->item(i);
    return nullptr;
}

// Runs the dialog without a modal loop. The prompt records messages instead of showing them, and
// the chooser is answered by a synthetic click, so a test goes straight on after each click and
// can inspect both the dialog and the network.
class NetworkConfigDialogFixture : public ::testing::Test {
protected:
    // The dialog on `network`; the chooser answers by clicking `pick` ("" for None).
    std::unique_ptr<CSiltaNetworkConfigDlg> Open(CSiltaNetwork& network) {
        // Only `prompt` and `runDialog` are supplied. Leaving out the local settings editor keeps
        // each row's Setup button disabled, so tests that need it build their own services.
        CSiltaNetworkConfigServices services;
        services.prompt = &prompt_;
        // The lambda captures the fixture and reads `pick_` when the chooser opens, not when
        // Open() runs. A test may therefore set `pick_` after opening the dialog and change it
        // between clicks, but the dialog must not outlive the fixture.
        services.runDialog = [this](QDialog& d) {
            // A dialog of another type is answered with Rejected, so a test that uses Open() sees
            // it as cancelled rather than hanging on it.
            auto* chooser = dynamic_cast<CSiltaDeviceTypeChooserDlg*>(&d);
            if (!chooser) return int(QDialog::Rejected);
            chooser->show();
            if (pick_.isEmpty()) {
                QTest::mouseClick(&chooser->NoneButton(), Qt::LeftButton);
            } else if (QListWidgetItem* item = FindTypeItem(*chooser, pick_)) {
                QListWidget* list = item->listWidget();
                // Item views take mouse events on their viewport, and visualItemRect() gives
                // viewport coordinates, so the click has to go there and not to the list widget
                // itself.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
            } else {
                // A name no list holds cancels the chooser. A misspelt `pick_` thus shows up as a
                // row that did not change, or as a wrong `chosen_`.
                chooser->reject();
            }
            // Two different values: Result() is the type code picked, kept for the test to check,
            // while QDialog's result() says accepted or rejected and is what the runner must
            // return.
            chosen_ = chooser->Result();
            return chooser->result();
        };
        return std::make_unique<CSiltaNetworkConfigDlg>(network, std::move(services));
    }
    // The written script stands for the whole state of the network: comparing two of them shows
    // whether any scripted setting changed, without naming fields.
    static std::u16string Script(const CSiltaNetwork& network) {
        std::u16string out;
        network.WriteScript(out);
        return out;
    }

    test::CSiltaScriptedPrompt prompt_;
    // Empty by default, which means None: a test that clicks a type button without setting it
    // empties that row.
    QString pick_;
    // Stays -1 until a chooser has run, so a type button that opened nothing cannot pass for a
    // pick.
    int chosen_ = -1;
};

// The row works on the dialog's plan: the button's text changes at once, while the device keeps
// type 61 until OK moves it to 118. Plain OK leaves `writeDevices` false even though `changed` is
// true.
TEST_F(NetworkConfigDialogFixture, RetypeThroughTheChooserReachesTheNetworkOnOk) {
    auto network = plantest::VariedPlanNetwork();
    auto dialog = Open(*network);
    pick_ = QStringLiteral("J3");
    QTest::mouseClick(dialog->Row(1).type, Qt::LeftButton);
    EXPECT_EQ(chosen_, 118);
    EXPECT_EQ(dialog->Row(1).type->text(), QStringLiteral("J3"));
    EXPECT_EQ(network->GetDevice(1)->typeCode, 61);  // untouched until OK
    QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(prompt_.messages.empty());
    const CSiltaNetworkConfigResult result = dialog->Result();
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.changed);
    EXPECT_FALSE(result.writeDevices);
    EXPECT_EQ(network->GetDevice(1)->typeCode, 118);
}

TEST_F(NetworkConfigDialogFixture, FirstGenerationRowIsRedAt2GbAndOkRefusesIt) {
    // The arguments are fibre speed, sample rate index and block count: 1 is 2 Gb, 1 is 48 kHz,
    // and 96 blocks.
    auto network = plantest::EmptyPlanNetwork(1, 1, 96);
    // SetDevice takes the type code first and the slot second: KW57 (5) in slot 2, the third row.
    // Swapping them would still compile.
    ASSERT_TRUE(network->SetDevice(5, 2));
    const std::u16string before = Script(*network);
    auto dialog = Open(*network);
    EXPECT_EQ(dialog->Row(2).type->TextColor(), QColor(255, 0, 0));
    EXPECT_TRUE(dialog->Row(2).type->toolTip().contains(QStringLiteral("KW57 devices do not support 2 Gb fibre speed.")));
    // Row 0 has no device, so this shows that the red follows the device's type and not the speed
    // alone.
    EXPECT_NE(dialog->Row(0).type->TextColor(), QColor(255, 0, 0));
    QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
    // The size is asserted, not just expected, because the next lines index the message; carrying
    // on with an empty list would read past its end.
    ASSERT_EQ(prompt_.messages.size(), 1u);
    EXPECT_EQ(prompt_.messages[0].text, QStringLiteral("Devices KW57 do not support 2 Gb fibre speed."));
    EXPECT_EQ(prompt_.messages[0].style, kPromptOk | kPromptIconWarning);
    EXPECT_FALSE(dialog->Result().ok);
    // Going to 1 Gb takes away the cause, and the mark must go with it without the row being
    // touched. The refused OK and this click both leave the script as it was.
    QTest::mouseClick(&dialog->Fibre1Gb(), Qt::LeftButton);
    EXPECT_NE(dialog->Row(2).type->TextColor(), QColor(255, 0, 0));
    EXPECT_EQ(Script(*network), before);
}

TEST_F(NetworkConfigDialogFixture, CancelLeavesTheScriptByteIdentical) {
    auto network = plantest::VariedPlanNetwork();
    const std::u16string before = Script(*network);
    auto dialog = Open(*network);
    pick_.clear();  // "None"
    QTest::mouseClick(dialog->Row(4).type, Qt::LeftButton);
    EXPECT_EQ(dialog->Row(4).type->text(), QStringLiteral("None"));
    // setCurrentIndex() changes the combo but does not emit activated(), which Qt sends only for a
    // user's choice. The signal is emitted by hand so that the dialog's handler runs.
    dialog->KindCombo().setCurrentIndex(2);
    emit dialog->KindCombo().activated(2);
    // Changing the kind empties the rows, even one that was not clicked. That makes it the largest
    // edit to cancel, and the script must still match.
    EXPECT_EQ(dialog->Row(0).type->text(), QStringLiteral("None"));
    dialog->reject();
    EXPECT_FALSE(dialog->Result().ok);
    EXPECT_EQ(Script(*network), before);
}

// A clash has two ends, so both combos are marked, each at the item it shows and nowhere else.
// Moving one row to another channel must clear the other row's mark too, which means that one edit
// rechecks more than its own row.
TEST_F(NetworkConfigDialogFixture, ClashingSpecialModeChannelsMarkOnlyTheShownItem) {
    auto network = plantest::VariedPlanNetwork();  // slots 0, 5, 10, 15, 20: Lawo on channels 1 to 4
    auto dialog = Open(*network);
    CColorComboBox& a = *dialog->Row(0).emulationChannel;
    CColorComboBox& b = *dialog->Row(5).emulationChannel;
    EXPECT_TRUE(a.Marks().empty());
    b.setCurrentIndex(1);  // "1": the channel of slot 0
    emit b.activated(1);
    EXPECT_EQ(a.Marks(), (std::set<int>{1}));
    EXPECT_EQ(b.Marks(), (std::set<int>{1}));
    b.setCurrentIndex(3);  // "3": a free channel
    emit b.activated(3);
    EXPECT_TRUE(a.Marks().empty());
    EXPECT_TRUE(b.Marks().empty());
}

TEST_F(NetworkConfigDialogFixture, OkAndWriteNeedsTheWritingDialog) {
    auto network = plantest::VariedPlanNetwork();
    auto dialog = Open(*network);
    EXPECT_FALSE(dialog->OkWriteButton().isEnabled());
    // Called directly, since a disabled button ignores clicks. The result carries the wish to
    // write separately from `changed`: an untouched configuration gives `changed` false and
    // `writeDevices` true.
    dialog->Ok(true);
    const CSiltaNetworkConfigResult result = dialog->Result();
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.changed);
    EXPECT_TRUE(result.writeDevices);
}

TEST_F(NetworkConfigDialogFixture, LocalSettingsEditorGetsTheRowAndItsFixIsMarked) {
    auto network = plantest::EmptyPlanNetwork(0, 1, 32);
    ASSERT_TRUE(network->SetDevice(46, 3));
    struct EditCall {
        uint8_t id;
        bool tova;
    };
    // Declared before the dialog because the editor lambda holds a reference to it; it has to live
    // at least as long as the dialog.
    std::vector<EditCall> calls;
    CSiltaNetworkConfigServices services;
    services.prompt = &prompt_;
    // Stands in for the settings editor. It edits the descriptor through the reference, and the
    // dialog must recheck the row once the call returns, which the red button and its tip show.
    services.editLocalSettings = [&calls](CSiltaDeviceDescriptor& row, bool tova, QWidget*) {
        calls.push_back({row.id, tova});
        row.masterPriority = 0;
        row.clockSource = 2;  // a clock from the slot without master priority
    };
    CSiltaNetworkConfigDlg dialog(*network, std::move(services));
    EXPECT_FALSE(dialog.Row(2).setup->isEnabled());  // no device at ID 3
    ASSERT_TRUE(dialog.Row(3).setup->isEnabled());
    QTest::mouseClick(dialog.Row(3).setup, Qt::LeftButton);
    ASSERT_EQ(calls.size(), 1u);
    // `id` counts from 0 while the texts count from 1: the device in slot 3 arrives here as id 3
    // and is called "Device ID 4" in the tip and the message.
    EXPECT_EQ(calls[0].id, 3);
    EXPECT_FALSE(calls[0].tova);
    EXPECT_EQ(dialog.Row(3).setup->TextColor(), QColor(255, 0, 0));
    EXPECT_TRUE(dialog.Row(3).setup->toolTip().contains(QStringLiteral("Device ID 4 KW57R-FX has conflicting local settings.")));
    // OK repeats the check over the plan and reports the conflict that the red button only marks,
    // this time with the clock source and the missing flag spelled out.
    dialog.Ok(false);
    ASSERT_EQ(prompt_.messages.size(), 1u);
    EXPECT_EQ(prompt_.messages[0].text, QStringLiteral("Device ID 4 has conflicting local settings.\nID 4 KW57R-FX: "
                                                       "Clock source 'BNC' is not compatible with not set "
                                                       "master priority flag."));
}

TEST_F(NetworkConfigDialogFixture, LocalSettingsSetupStaysDisabledWithoutTheEditor) {
    auto network = plantest::VariedPlanNetwork();
    auto dialog = Open(*network);
    // Slot 0 does hold a device, so what disables the button here is the absent editor and not an
    // empty row.
    EXPECT_FALSE(dialog->Row(0).setup->isEnabled());
}

// Filling the widgets sets combos, boxes and edits from the network. If any of that were taken for
// a user's edit, OK would report a change here.
TEST_F(NetworkConfigDialogFixture, FillingChangesNothing) {
    auto network = plantest::VariedPlanNetwork();
    const std::u16string before = Script(*network);
    auto dialog = Open(*network);
    dialog->Ok(false);
    EXPECT_TRUE(dialog->Result().ok);
    EXPECT_FALSE(dialog->Result().changed);
    EXPECT_EQ(Script(*network), before);
}

// Globals the lists lack (a preset's block count, 176.4 or 192 kHz under console control):
// an untouched OK keeps them and the configuration stays unmodified; the combos show none.
TEST_F(NetworkConfigDialogFixture, UntouchedOkKeepsGlobalsTheListsLack) {
    // The preset is state shared by the whole process. The destructor resets it even when an
    // ASSERT leaves the test early, so later tests do not start with it in force.
    struct PresetReset {
        ~PresetReset() { ResetSystemSetupPresetForTesting(); }
    } reset;
    struct Case {
        uint8_t fibre;
        uint8_t digico;
        uint8_t rate;
        uint8_t blocks;
        bool preset;
    };
    // 24 and 36 blocks at 1 Gb and 100 at 2 Gb are in no list of counts; rates 4 and 5 are 176.4
    // and 192 kHz, which the rate list drops under console control. The first three cases
    // therefore test the blocks combo and the last two the rate combo.
    for (const Case& c : {Case{0, 0, 1, 24, true}, Case{0, 0, 1, 36, true}, Case{1, 0, 1, 100, true},
                          Case{0, 1, 4, 48, false}, Case{1, 1, 5, 48, false}}) {
        SCOPED_TRACE(testing::Message() << "rate " << int(c.rate) << ", " << int(c.blocks) << " blocks");
        // An earlier case may have left its preset set; without the reset the two cases that run
        // without one would inherit it.
        ResetSystemSetupPresetForTesting();
        auto network = plantest::VariedPlanNetwork();
        CSiltaSystemSetup& system = network->globalSetup.system;
        system.fibreSpeed = c.fibre;
        system.digicoControl = c.digico;
        system.sampleRate = c.rate;
        system.audioChannels = c.blocks;
        // The allocation depends on the fields set just above, so it has to be redone after the
        // last of them and before the setup is copied to the devices.
        AllocateSystemSetupChannels(system);
        // Inputs within the smallest count.
        for (uint8_t slot = 0; slot < 24; ++slot) SetAudioInputMapEntry(network->globalSetup, slot, slot % 2 ? 0 : 8);
        network->ApplyAudioInputMap();
        // Each device keeps its own copy of the system setup. The copies must agree with the
        // network's before the dialog opens, or the test would start from a ring at odds with
        // itself.
        for (uint8_t slot = 0; slot < 24; ++slot) {
            CSiltaDevice& device = *network->GetDevice(slot);
            CSiltaLocalSettings settings = device.Settings();
            settings.globalSetup.system = system;
            device.ApplyLocalSettings(settings);
        }
        if (c.preset) {
            // The preset repeats the network's own Ethernet, speed, rate and block values, so it
            // asks for no change; the one oddity left is a count that the list lacks.
            const std::array<uint8_t, 16> bytes = {system.systemEthernet, c.fibre, c.rate, 0, 0, 0, c.blocks,
                                                   0, 8, 0, 0, 0, 0, 0, 0, 0};
            ASSERT_TRUE(SetSystemSetupPreset(bytes));
        }
        const std::u16string before = Script(*network);
        auto dialog = Open(*network);
        dialog->show();
        if (c.preset) {
            // Index -1 means that nothing is selected. OK must then keep the stored value and not
            // read one from the combo, where no item stands for it.
            EXPECT_EQ(dialog->AudioInputsCombo().currentIndex(), -1);
        } else {
            EXPECT_EQ(dialog->SampleRateCombo().currentIndex(), -1);
        }
        dialog->Ok(false);
        // The streamed part is evaluated only when the expectation fails, that is when there is a
        // message, so back() is not called on an empty list.
        EXPECT_TRUE(prompt_.messages.empty()) << prompt_.messages.back().text.toStdString();
        // The fixture's prompt serves all five cases; a message left here would be counted against
        // the next one.
        prompt_.messages.clear();
        EXPECT_TRUE(dialog->Result().ok);
        EXPECT_FALSE(dialog->Result().changed);
        EXPECT_EQ(test::Narrow(Script(*network)), test::Narrow(before));
    }
}

// A stored name longer than the edit takes by typing (scripts allow it) stays whole through
// an untouched OK; typing never makes a name longer than 64 characters or than it was.
TEST_F(NetworkConfigDialogFixture, LongNameStaysWholeAndTypingIsLimited) {
    // The prefix has 25 characters, so 55 more make 80, which is 16 over the limit of 64 for
    // typing.
    const std::string longName = std::string("Festival main stage ring ").append(55, 'x');
    ASSERT_EQ(longName.size(), 80u);
    auto network = plantest::VariedPlanNetwork();
    network->name = QString::fromStdString(longName).toStdU16String();
    const std::u16string before = Script(*network);
    // Each call opens a new dialog on the same network and presses OK, so the calls build on each
    // other: a name shortened in one is what the next starts from. Returns the text shown before
    // OK and whether OK reported a change.
    auto typeInto = [this, &network](const QString& keys, bool backspaceFirst) {
        auto dialog = Open(*network);
        dialog->show();
        QLineEdit& name = dialog->NameEdit();
        name.setFocus();
        // Puts the cursor at the end with nothing selected. With a selection, the first key would
        // replace the text and the length limit would not be tested.
        name.end(false);
        if (backspaceFirst) QTest::keyClick(&name, Qt::Key_Backspace);
        QTest::keyClicks(&name, keys);
        const std::string typed = name.text().toStdString();
        QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog->Result().ok);
        return std::make_pair(typed, dialog->Result().changed);
    };

    EXPECT_EQ(typeInto(QString(), false), std::make_pair(longName, false));
    EXPECT_TRUE(Script(*network) == before);
    EXPECT_EQ(typeInto(QStringLiteral("xyz"), false), std::make_pair(longName, false));
    // Backspace leaves 79 characters, still over 64, so the three keys are refused. The freed
    // place cannot be typed into again: the limit follows the name down.
    EXPECT_EQ(typeInto(QStringLiteral("xyz"), true), std::make_pair(longName.substr(0, 79), true));
    EXPECT_EQ(QString::fromStdU16String(network->name).toStdString(), longName.substr(0, 79));

    network->name = u"Ring";
    // "Ring" has 4 characters, so 60 of the 70 keys fit and the last 10 are dropped, giving
    // exactly 64.
    EXPECT_EQ(typeInto(QString(70, QLatin1Char('n')), false), std::make_pair("Ring" + std::string(60, 'n'), true));
    EXPECT_EQ(network->name.size(), 64u);
}

// A screen reader ticks a box with its toggle action and sets a name as the edit's value:
// neither is a click or a typed key, and both must stay through redraws and reach the network.
TEST_F(NetworkConfigDialogFixture, AccessibleTickAndNameReachTheNetworkOnOk) {
    auto network = plantest::VariedPlanNetwork();
    CSiltaLocalSettings settings = network->GetDevice(1)->Settings();
    // Cleared first so that the toggle is a real change from 0 to 1; a device already at 1 would
    // be switched off by it.
    settings.masterPriority = 0;
    network->GetDevice(1)->ApplyLocalSettings(settings);
    auto dialog = Open(*network);
    QCheckBox& priority = *dialog->Row(1).masterPriority;
    ASSERT_TRUE(priority.isEnabled());
    ASSERT_FALSE(priority.isChecked());
    test::AccessibleToggle(priority);
    test::AccessibleSetText(*dialog->Row(2).name, QStringLiteral("Stage left"));
    test::AccessibleSetText(dialog->NameEdit(), QStringLiteral("Tour ring"));
    // Any action that redraws the rows.
    CColorComboBox& inputs = *dialog->Row(4).inputs;
    // Redraws the rows from the plan. An accessible edit that had reached only the widget would be
    // overwritten here, which is why both are checked again before OK.
    inputs.setCurrentIndex(2);
    emit inputs.activated(2);
    EXPECT_TRUE(priority.isChecked());
    EXPECT_EQ(dialog->Row(2).name->text(), QStringLiteral("Stage left"));
    QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog->Result().ok);
    EXPECT_TRUE(dialog->Result().changed);
    EXPECT_EQ(network->GetDevice(1)->Settings().masterPriority, 1);
    EXPECT_EQ(network->GetDevice(2)->GetDeviceName(), u"Stage left");
    EXPECT_EQ(network->name, u"Tour ring");
    EXPECT_NE(Script(*network).find(u"Stage left"), std::u16string::npos);
}

// A screen reader can set the text of a disabled edit: an empty row's name edit takes
// nothing, and a device chosen there later starts without a name.
TEST_F(NetworkConfigDialogFixture, DisabledRowNameTakesNoAccessibleEdit) {
    auto network = plantest::EmptyPlanNetwork(0, 1, 32);
    // Type 6 in slot 0 keeps the ring from being empty; row 7 is the empty one under test.
    ASSERT_TRUE(network->SetDevice(6, 0));
    auto dialog = Open(*network);
    QLineEdit& name = *dialog->Row(7).name;
    ASSERT_FALSE(name.isEnabled());
    test::AccessibleSetText(name, QStringLiteral("Ghost"));
    // The text must be taken back at once. If it merely stayed hidden, it would turn up as the
    // name of the device chosen next.
    EXPECT_TRUE(name.text().isEmpty()) << name.text().toStdString();
    pick_ = QStringLiteral("KW57E");
    QTest::mouseClick(dialog->Row(7).type, Qt::LeftButton);
    ASSERT_EQ(chosen_, 6);
    EXPECT_TRUE(name.isEnabled());
    EXPECT_TRUE(name.text().isEmpty()) << name.text().toStdString();
    QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog->Result().ok);
    ASSERT_NE(network->GetDevice(7), nullptr);
    EXPECT_EQ(network->GetDevice(7)->GetDeviceName(), u"");
}

// Opens the list and clicks the item it already shows, as a person who changes their mind.
void PickShownItem(QComboBox& combo) {
    // An ASSERT in a helper returns from the helper only; the calling test records the failure and
    // runs on.
    ASSERT_GE(combo.currentIndex(), 0);
    combo.showPopup();
    QAbstractItemView& view = *combo.view();
    const QRect item = view.visualRect(view.model()->index(combo.currentIndex(), 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, item.center());
    // The closed list proves that the click was taken as a pick. Had it missed the item, the test
    // would pass without having tried anything.
    ASSERT_FALSE(view.isVisible());
}

// Picking the item a list already shows changes nothing, even where the devices' own
// setups disagree with what the globals show (ID 2 at 88.2 kHz with 104 blocks).
TEST_F(NetworkConfigDialogFixture, PickingTheShownItemChangesNothing) {
    // The combos are reached through functions because every case opens its own dialog, so a
    // pointer taken beforehand would have nothing to point to.
    const struct {
        const char* name;
        std::function<QComboBox&(CSiltaNetworkConfigDlg&)> combo;
    } cases[] = {
        {"kind", [](CSiltaNetworkConfigDlg& d) -> QComboBox& { return d.KindCombo(); }},
        {"sample rate", [](CSiltaNetworkConfigDlg& d) -> QComboBox& { return d.SampleRateCombo(); }},
        {"audio inputs", [](CSiltaNetworkConfigDlg& d) -> QComboBox& { return d.AudioInputsCombo(); }},
        {"row inputs", [](CSiltaNetworkConfigDlg& d) -> QComboBox& { return *d.Row(3).inputs; }},
        {"special-mode channel", [](CSiltaNetworkConfigDlg& d) -> QComboBox& { return *d.Row(5).emulationChannel; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto network = plantest::VariedPlanNetwork();
        // Slot 1 is ID 2. Only this device's own copy of the setup changes while the network's
        // stays as it was, so a handler that pushed the shown globals to all devices would alter
        // the script.
        CSiltaLocalSettings settings = network->GetDevice(1)->Settings();
        settings.globalSetup.system.sampleRate = 2;
        settings.globalSetup.system.audioChannels = 104;
        AllocateSystemSetupChannels(settings.globalSetup.system);
        network->GetDevice(1)->ApplyLocalSettings(settings);
        const std::u16string before = Script(*network);
        auto dialog = Open(*network);
        dialog->show();
        QComboBox& combo = c.combo(*dialog);
        const int shown = combo.currentIndex();
        PickShownItem(combo);
        EXPECT_EQ(combo.currentIndex(), shown);
        // A change of kind empties the rows. The first row keeping its type shows that picking the
        // same kind again is not treated as a change.
        EXPECT_EQ(dialog->Row(0).type->text(), QStringLiteral("KW57R-FX"));
        QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
        ASSERT_TRUE(dialog->Result().ok);
        EXPECT_FALSE(dialog->Result().changed);
        EXPECT_TRUE(Script(*network) == before);
    }
}

// Picks the item with `data` as a person does: the list opened, the item clicked.
void PickItemData(QComboBox& combo, int data) {
    // Looks the item up by its data because positions shift when a list gets shorter or longer.
    // The dialog has to be shown first, as the popup is really opened and clicked.
    const int index = combo.findData(data);
    ASSERT_GE(index, 0) << "no item with data " << data;
    combo.showPopup();
    QAbstractItemView& view = *combo.view();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(index, 0)).center());
    ASSERT_EQ(combo.currentIndex(), index);
}

// Console control goes off with the kind as well as with its box: the rate list offers 176.4
// and 192 kHz again, and they can be chosen; back in a Siltavox plan of that network it goes
// on again and 192 kHz falls back to 48 kHz.
TEST_F(NetworkConfigDialogFixture, RateListFollowsConsoleControlThroughTheKind) {
    auto network = plantest::EmptyPlanNetwork(0, 1, 32);
    network->globalSetup.system.digicoControl = 1;
    auto dialog = Open(*network);
    dialog->show();
    ASSERT_TRUE(dialog->DigicoBox().isChecked());
    // Under console control the list stops at 96 kHz: 44.1, 48, 88.2 and 96 make 4 items. Without
    // it 176.4 and 192 make 6.
    EXPECT_EQ(dialog->SampleRateCombo().count(), 4);
    for (int kind : {2, 1}) {
        SCOPED_TRACE(kind);
        PickItemData(dialog->KindCombo(), kind);
        EXPECT_FALSE(dialog->DigicoBox().isChecked());
        EXPECT_FALSE(dialog->DigicoBox().isEnabled());
        EXPECT_EQ(dialog->SampleRateCombo().count(), 6);
        PickItemData(dialog->SampleRateCombo(), 5);
        EXPECT_EQ(dialog->SampleRateCombo().currentText(), QStringLiteral("192 kHz"));
    }
    // Kind 0 brings the network's console control back. The list shrinks to 4 items, 192 kHz is no
    // longer among them, and the combo must show a rate that it does hold.
    PickItemData(dialog->KindCombo(), 0);
    EXPECT_TRUE(dialog->DigicoBox().isChecked());
    EXPECT_EQ(dialog->SampleRateCombo().count(), 4);
    EXPECT_EQ(dialog->SampleRateCombo().currentText(), QStringLiteral("48 kHz"));
}

// The chooser's tip names the rate shown, not the first rate of its class.
TEST_F(NetworkConfigDialogFixture, ChooserTipNamesTheRateShown) {
    auto network = plantest::EmptyPlanNetwork(0, 1, 32);
    QString tip;
    CSiltaNetworkConfigServices services;
    services.prompt = &prompt_;
    // Opens no window: it copies the tip out of the chooser while that still exists and rejects,
    // so the row stays as it was. If the item is missing, `tip` stays empty and the check at the
    // end fails.
    services.runDialog = [&tip](QDialog& d) {
        if (auto* chooser = dynamic_cast<CSiltaDeviceTypeChooserDlg*>(&d))
            if (QListWidgetItem* tn6a = FindTypeItem(*chooser, QStringLiteral("TN6A"))) tip = tn6a->toolTip();
        return int(QDialog::Rejected);
    };
    CSiltaNetworkConfigDlg dialog(*network, std::move(services));
    dialog.show();
    // 88.2 kHz is picked first to enter the class, then 96 kHz within the same class. A tip
    // settled on entering the class would still name 88.2 kHz.
    PickItemData(dialog.SampleRateCombo(), 2);
    PickItemData(dialog.SampleRateCombo(), 3);
    QTest::mouseClick(dialog.Row(0).type, Qt::LeftButton);
    EXPECT_TRUE(tip.contains(QStringLiteral("Device does not support 96 kHz sample rate."))) << tip.toStdString();
}

// With the system-setup preset in force the "Audio inputs" combo stays disabled, whatever
// the other global controls do.
TEST_F(NetworkConfigDialogFixture, PresetKeepsAudioInputsDisabled) {
    struct PresetReset {
        ~PresetReset() { ResetSystemSetupPresetForTesting(); }
    } reset;
    ResetSystemSetupPresetForTesting();
    // Set before the dialog opens, so that the combo is disabled from the start and each later
    // step can only wrongly enable it.
    ASSERT_TRUE(SetSystemSetupPreset({0, 1, 0, 0, 0, 0, 32, 0, 8, 0, 0, 0, 0, 0, 0, 0}));
    auto network = plantest::EmptyPlanNetwork(0, 1, 32);
    auto dialog = Open(*network);
    dialog->show();
    // Repeated after every step because each control refreshes the others, and any of those
    // refreshes could enable the combo again; a single check at the end would not tell which one
    // did.
    EXPECT_FALSE(dialog->AudioInputsCombo().isEnabled());
    QTest::mouseClick(&dialog->Fibre2Gb(), Qt::LeftButton);
    EXPECT_FALSE(dialog->AudioInputsCombo().isEnabled());
    QTest::mouseClick(&dialog->DigicoBox(), Qt::LeftButton);
    EXPECT_FALSE(dialog->AudioInputsCombo().isEnabled());
    PickItemData(dialog->SampleRateCombo(), 3);
    EXPECT_FALSE(dialog->AudioInputsCombo().isEnabled());
    PickItemData(dialog->KindCombo(), 2);
    EXPECT_FALSE(dialog->AudioInputsCombo().isEnabled());
    PickItemData(dialog->KindCombo(), 0);
    EXPECT_FALSE(dialog->AudioInputsCombo().isEnabled());
}

// A row holding the Lawo special mode re-picked through the chooser to a type whose special
// modes lack it: the mode is switched off with a line, and OK writes the row without it.
TEST_F(NetworkConfigDialogFixture, ARePickOverASpecialModeTheTypeLacksSwitchesItOffWithALine) {
    auto network = plantest::VariedPlanNetwork();
    ASSERT_EQ(network->GetDevice(0)->Settings().emulation.brand, 5);
    const CSiltaSpecialModeRules rules(SpecialModeVariant::kOffline);
    // The type is searched for in the rules rather than written down, so the test holds when the
    // tables change. The first type with more than one mode item and none with data 5 is taken;
    // the assert after the loops catches the case that there is none.
    DeviceTypeCode target = kNoDeviceType;
    for (const CSiltaChooserList& list : ChooserLists(PlanKind::kSiltavox, 1, 3))
        for (const CSiltaChooserItem& item : list.items) {
            const CSiltaSpecialModeItems modes = rules.ModeItems(item.code);
            const bool lawo = std::any_of(modes.begin(), modes.end(), [](const auto& m) { return m.data == 5; });
            if (target == kNoDeviceType && modes.size() > 1 && !lawo) target = item.code;
        }
    ASSERT_NE(target, kNoDeviceType);
    auto dialog = Open(*network);
    // The fixture picks by the text shown in the chooser, so the code found above is turned into
    // its name first.
    pick_ = ToQString(std::u16string(GetDeviceTypeName(target)));
    QTest::mouseClick(dialog->Row(0).type, Qt::LeftButton);
    ASSERT_EQ(chosen_, target);
    ASSERT_EQ(prompt_.messages.size(), 1u);
    EXPECT_EQ(prompt_.messages[0].text.toStdString(), (QStringLiteral("ID 1: ") + pick_ +
                                            QStringLiteral(" devices offer no Lawo special mode. Switching it off.")).toStdString());
    // The re-pick already changes the plan's row, where brand 0 means no special mode; the message
    // is a notice and does not wait for OK.
    EXPECT_EQ(dialog->Plan().Row(0).emulation.brand, 0);
}

// A freshly planned Rax55 card row ("Disabled" clock output at 0 frame) or UB5 row (both HA
// remote pairs "Disabled" on "RS485"): its Setup... closed with OK untouched leaves the
// configuration unmodified.
TEST_F(NetworkConfigDialogFixture, UntouchedSetupLeavesAPlannedRowUnmodified) {
    for (int type : {68, 104, 105, 110, 111, 112, 15}) {
        SCOPED_TRACE(type);
        auto network = plantest::EmptyPlanNetwork(0, 1, 32);
        {
            // The device is put in through a plan and not with SetDevice, so it holds the values
            // that a freshly planned row gets. Note the order here: slot first, then type.
            CSiltaNetworkPlan plan;
            plan.Open(*network);
            plan.ChooseDeviceType(3, type);
            ASSERT_TRUE(ApplyPlanToNetwork(plan, *network));
        }
        const std::u16string before = Script(*network);
        int shown = 0;
        CSiltaNetworkConfigServices services;
        services.prompt = &prompt_;
        // Runs the real settings editor with a runner that shows its dialog and clicks OK at once,
        // so everything the editor reads and writes back is exercised.
        services.editLocalSettings = [this, &shown](CSiltaDeviceDescriptor& row, bool tova, QWidget* parent) {
            EditSoftwareLocalSettings(&row, tova, &prompt_, parent, [&shown](QDialog& d) {
                d.show();
                ++shown;
                // The cast is unchecked: it relies on every dialog the editor hands to this runner
                // deriving from the base class.
                QTest::mouseClick(&static_cast<CSiltaSoftwareLocalSettingsBaseDlg&>(d).OkButton(), Qt::LeftButton);
                return d.result();
            });
        };
        CSiltaNetworkConfigDlg dialog(*network, std::move(services));
        QTest::mouseClick(dialog.Row(3).setup, Qt::LeftButton);
        // Without this count, a Setup button that did nothing would also leave the configuration
        // unmodified and the test would pass.
        EXPECT_EQ(shown, 1);
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        EXPECT_TRUE(prompt_.messages.empty());
        ASSERT_TRUE(dialog.Result().ok);
        EXPECT_FALSE(dialog.Result().changed);
        EXPECT_TRUE(Script(*network) == before);
    }
}

TEST(DeviceTypeChooserTest, HoverSelectsAndOkWithoutSelectionGivesNone) {
    CSiltaDeviceTypeChooserDlg chooser(ChooserLists(PlanKind::kSiltavox, 1, 1));
    chooser.show();
    EXPECT_EQ(chooser.Result(), CSiltaDeviceTypeChooserDlg::kNone);
    QListWidgetItem* kw57 = FindTypeItem(chooser, QStringLiteral("KW57"));
    ASSERT_NE(kw57, nullptr);
    // At 2 Gb the type is red and has a tip, yet it can still be selected, as the result 5 below
    // shows. The chooser warns; refusing is left to the configuration dialog's OK.
    EXPECT_EQ(kw57->foreground().color(), QColor(255, 0, 0));
    EXPECT_FALSE(kw57->toolTip().isEmpty());
    QListWidgetItem* fx = FindTypeItem(chooser, QStringLiteral("KW57R-FX"));
    EXPECT_TRUE(fx->toolTip().isEmpty());
    // The list's own signal stands in for the mouse, so the selection is tested without depending
    // on pointer tracking offscreen.
    emit kw57->listWidget()->itemEntered(kw57);
    EXPECT_EQ(chooser.Result(), 5);
    chooser.accept();
    EXPECT_EQ(chooser.Result(), 5);
}

// Return takes the item that hover or the arrow keys selected; "None" only when it is
// the button pressed.
TEST(DeviceTypeChooserTest, ReturnTakesTheSelectedItem) {
    enum class Move { Nothing, Hover, Arrows, FocusOnly, TabToNone };
    const struct {
        const char* name;
        Move move;
        int result;
    } cases[] = {
        {"hover KW57", Move::Hover, 5},
        {"arrow keys to KW57E", Move::Arrows, 6},
        {"nothing selected", Move::Nothing, CSiltaDeviceTypeChooserDlg::kNone},
        {"list focused, nothing selected", Move::FocusOnly, CSiltaDeviceTypeChooserDlg::kNone},
        {"focus on None", Move::TabToNone, CSiltaDeviceTypeChooserDlg::kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSiltaDeviceTypeChooserDlg chooser(ChooserLists(PlanKind::kSiltavox, 0, 1));
        chooser.show();
        chooser.activateWindow();
        // Keyboard focus goes to the active window only, so the focus and key steps below would be
        // unreliable before this wait ends.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
        QListWidgetItem* kw57 = FindTypeItem(chooser, QStringLiteral("KW57"));
        ASSERT_NE(kw57, nullptr);
        QListWidget* list = kw57->listWidget();
        // The widget that gets Return: the list, except where the None button has the focus.
        QWidget* keys = list;
        switch (c.move) {
        case Move::Nothing: break;
        case Move::Hover: QTest::mouseMove(list->viewport(), list->visualItemRect(kw57).center()); break;
        case Move::Arrows:
            list->setFocus(Qt::TabFocusReason);  // KW57 current, not selected
            // Focus makes KW57 current without selecting it, and Down moves on to the next item,
            // KW57E, and selects it: code 6, not 5.
            QTest::keyClick(list, Qt::Key_Down);
            break;
        // The list now has a current item but no selected one. Return must go by the selection, so
        // the result is None.
        case Move::FocusOnly: list->setFocus(Qt::TabFocusReason); break;
        case Move::TabToNone:
            // Hovering selects KW57 first, so that None must win over an existing selection and
            // not merely over an empty one.
            QTest::mouseMove(list->viewport(), list->visualItemRect(kw57).center());
            chooser.NoneButton().setFocus(Qt::TabFocusReason);
            keys = &chooser.NoneButton();
            break;
        }
        if (c.move == Move::Hover || c.move == Move::Arrows) {
            // Checks that the move itself made the selection, so a failure after Return can be put
            // down to the key and not to the hover or the arrows.
            ASSERT_EQ(chooser.Result(), c.result);
        }
        QTest::keyClick(keys, Qt::Key_Return);
        EXPECT_EQ(chooser.result(), QDialog::Accepted);
        EXPECT_EQ(chooser.Result(), c.result);
    }
}

}  // namespace
}  // namespace silta
