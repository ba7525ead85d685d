/*
 * Edits a working plan of the whole network and hands it back only from Ok. The constructor opens
 * the plan under the network's lock, builds the controls and then calls ShowPlan. From then on a
 * handler stores its change in the plan and, where other controls may depend on it, has them shown
 * again from the plan. While the dialog sets controls itself, updating_ is true, and handlers of
 * toggled and textChanged store nothing. Ok either reports a refusal and stays open, or applies
 * the plan and closes.
 */
#include "client/offline/ui/network_config_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "client/dialogs/dialog_parts.h"
#include "client/offline/logic/apply_plan.h"
#include "client/offline/logic/chooser_lists.h"
#include "client/offline/logic/config_checks.h"
#include "client/offline/ui/device_type_chooser.h"
#include "client/offline/ui/offline_tips.h"
#include "client/widgets/color_buttons.h"
#include "client/widgets/color_combo.h"
#include "client/widgets/combo_helpers.h"
#include "client/widgets/name_validator.h"
#include "client/widgets/prompt.h"
#include "model/traits/device_type_names.h"

namespace silta {
namespace {

QString Text(const std::u16string& s) { return QString::fromStdU16String(s); }

// The number kept as item data is what picks and selections go by, so an item's position in the
// list carries no meaning.
void FillPlanCombo(QComboBox& combo, const CSiltaPlanItems& items) {
    combo.clear();
    for (const CSiltaPlanItem& item : items) combo.addItem(Text(item.text), item.data);
}

// Refills only when the items differ, so an open list keeps its place.
void ShowPlanCombo(QComboBox& combo, const CSiltaPlanItems& items, int selected) {
    // The counts are compared first, so the loop can index items by the combo's own positions
    // without running past the end.
    bool same = combo.count() == int(items.size());
    for (int i = 0; same && i < combo.count(); ++i)
        same = combo.itemData(i).toInt() == items[size_t(i)].data && combo.itemText(i) == Text(items[size_t(i)].text);
    // The selection is set even when the list stays, because the plan may now hold another of the
    // same items.
    if (!same) FillPlanCombo(combo, items);
    (void)SelectComboItemByData(combo, selected);
}

// `activated` also comes when the item already shown is picked again: only a pick of
// another value than the plan holds reaches `apply`.
void ConnectPick(QComboBox* combo, QObject* context, std::function<int()> held, std::function<void(int)> apply) {
    // The held value is asked for at each pick, not stored here, so it follows the plan. If the
    // plan holds 2, picking 2 again does nothing and picking 3 calls apply(3).
    auto picked = [combo, held = std::move(held), apply = std::move(apply)](int i) {
        const int data = combo->itemData(i).toInt();
        if (data != held()) apply(data);
    };
    // Qt sends activated for a user's pick and not for setCurrentIndex, so these handlers need no
    // updating_ test. The context object ends the connection when it is destroyed.
    QObject::connect(combo, &QComboBox::activated, context, std::move(picked));
}

// Typing takes a configuration name up to 64 characters; a longer one (scripts allow it)
// is shown whole.
constexpr int kConfigNameTypedLimit = 64;

// Without a tip the invalid QColor brings back the palette's text colour and the empty string
// removes the tooltip, so one call both sets and clears a mark.
void ShowMark(CTextColorButton& button, const std::optional<std::u16string>& tip) {
    button.SetTextColor(tip ? kIncompatibleColour : QColor());
    button.setToolTip(tip ? IncompatibleTip(*tip) : QString());
    button.update();
}

}  // namespace

CSiltaNetworkConfigDlg::CSiltaNetworkConfigDlg(CSiltaNetwork& network, CSiltaNetworkConfigServices services,
                                               QWidget* parent)
    : QDialog(parent), network_(network), services_(std::move(services)) {
    setWindowTitle(QStringLiteral("Configuration"));
    {
        // The lock is held only while the plan opens and ends with this block, before any control
        // is built. The plan must be open by then, because BuildGlobals already reads its name.
        CSiltaNetworkLock lock(network_);
        plan_.Open(network_);
    }
    auto* globals = new QGroupBox(this);
    BuildGlobals(globals);
    auto* rowsBox = new QWidget(this);
    BuildRows(rowsBox);
    info_ = new QLabel(this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    // A single ampersand would mark a shortcut letter; the doubled one shows as "OK & Write".
    okWrite_ = new QPushButton(QStringLiteral("OK && Write"), this);
    okWrite_->setEnabled(services_.canWriteDevices);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(ok_, &QPushButton::clicked, this, [this] { Ok(false); });
    connect(okWrite_, &QPushButton::clicked, this, [this] { Ok(true); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(globals);
    layout->addWidget(rowsBox);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(info_, 1);
    bottom->addWidget(ok_);
    bottom->addWidget(okWrite_);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    // This comes last because it writes to the controls of both boxes and to info_, which must all
    // exist by now.
    ShowPlan();
}

// Creates the controls that apply to the whole network. The kinds are a fixed list and are filled
// here once; the rate and audio lists depend on the plan, so they stay empty until ShowPlan fills
// them.
void CSiltaNetworkConfigDlg::BuildGlobals(QWidget* box) {
    auto* grid = new QGridLayout(box);
    name_ = new QLineEdit(box);
    KeepTypedNameSaveable(*name_);
    // The name is shown before textChanged is connected, so this first text is not stored back
    // into the plan.
    ShowLimitedText(*name_, Text(plan_.Name()), kConfigNameTypedLimit);
    kind_ = new QComboBox(box);
    FillPlanCombo(*kind_, PlanKindItems());
    fibre1_ = new QRadioButton(QStringLiteral("1 Gb"), box);
    fibre2_ = new QRadioButton(QStringLiteral("2 Gb"), box);
    rate_ = new QComboBox(box);
    audio_ = new QComboBox(box);
    ethernet_ = new QCheckBox(QStringLiteral("System Ethernet"), box);
    digico_ = new QCheckBox(QStringLiteral("DiGiCo control"), box);
    grid->addWidget(new QLabel(QStringLiteral("Name"), box), 0, 0);
    grid->addWidget(name_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Type"), box), 0, 4);
    grid->addWidget(kind_, 0, 5, 1, 2);
    grid->addWidget(fibre1_, 1, 0);
    grid->addWidget(fibre2_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Sample rate"), box), 1, 2);
    grid->addWidget(rate_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Audio inputs"), box), 1, 4);
    grid->addWidget(audio_, 1, 5);
    grid->addWidget(ethernet_, 1, 6);
    grid->addWidget(digico_, 1, 7);

    // Edits and boxes apply on every change the dialog does not make itself, so a screen
    // reader's edit (no key typed, no click) is kept like a person's.
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& t) {
        LimitTypedLength(*name_, kConfigNameTypedLimit);
        // ShowPlan is not called here and does not touch this field, so the cursor stays where the
        // user is typing.
        if (!updating_) plan_.SetName(t.toStdU16String());
    });
    ConnectPick(kind_, this, [this] { return int(plan_.Kind()); }, [this](int kind) {
        plan_.SetKind(PlanKind(kind));
        ShowPlan();
    });
    // Moving from 1 Gb to 2 Gb toggles both buttons: this one reports false and is ignored, the
    // other reports true and stores speed 1. Acting on true alone stores each change once.
    connect(fibre1_, &QRadioButton::toggled, this, [this](bool on) {
        if (updating_ || !on) return;
        plan_.SetFibreSpeed(0);
        ShowPlan();
    });
    connect(fibre2_, &QRadioButton::toggled, this, [this](bool on) {
        if (updating_ || !on) return;
        plan_.SetFibreSpeed(1);
        ShowPlan();
    });
    ConnectPick(rate_, this, [this] { return plan_.SelectedSampleRate(); }, [this](int rate) {
        plan_.SelectSampleRate(rate);
        ShowPlan();
    });
    ConnectPick(audio_, this, [this] { return plan_.SelectedAudioBlocks(); }, [this](int blocks) {
        plan_.SelectAudioBlocks(blocks);
        ShowPlan();
    });
    // Unlike activated, toggled also comes from setChecked, so without the updating_ test ShowPlan
    // would store its own changes and call itself again.
    connect(ethernet_, &QCheckBox::toggled, this, [this](bool on) {
        if (updating_) return;
        plan_.SetSystemEthernet(on);
        ShowPlan();
    });
    connect(digico_, &QCheckBox::toggled, this, [this](bool on) {
        if (updating_) return;
        plan_.SetDigicoControl(on);
        ShowPlan();
    });
}

// Creates the controls of each row once and connects them; their contents come later from ShowRow
// and ShowEmulationMarks. The channel list is the same for all rows and is filled here, while the
// inputs list depends on the row's type and is left to ShowRow.
void CSiltaNetworkConfigDlg::BuildRows(QWidget* box) {
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(1);
    // Two blocks of twelve rows side by side keep the dialog on one screen.
    for (int block = 0; block < 2; ++block) {
        // A block spans eight grid columns, of which seven are used; the first heading is blank
        // because it stands above the ID labels.
        const int c = block * 8;
        const QStringList heads = {QString(), QStringLiteral("Device"), QStringLiteral("Name"), QStringLiteral("Inputs"),
                                   QStringLiteral("MP"), QStringLiteral("Local settings"), QStringLiteral("Special mode")};
        for (int h = 0; h < heads.size(); ++h) grid->addWidget(new QLabel(heads[h], box), 0, c + h);
    }
    for (int n = 0; n < CSiltaNetworkPlan::kRowCount; ++n) {
        // Grid row 0 holds the headings. For n = 13, shown as ID 14, this gives grid row 2 and
        // first column 8, the second line of the right block.
        const int r = 1 + n % 12;
        const int c = (n / 12) * 8;
        RowControls& row = rows_[size_t(n)];
        row.type = new CTextColorButton(QStringLiteral("Device %1").arg(n + 1), box);
        // The width is measured with a long type name in the button's own font, so the column need
        // not grow when such a type is chosen.
        row.type->setMinimumWidth(row.type->fontMetrics().horizontalAdvance(QStringLiteral("Z4R-FX-8ASRC/8LineOut")) + 16);
        row.name = new QLineEdit(box);
        KeepTypedNameSaveable(*row.name);
        row.name->setMinimumWidth(row.name->fontMetrics().horizontalAdvance(QStringLiteral("Broadcast core")) + 12);
        row.inputs = new CColorComboBox(box);
        row.masterPriority = new QCheckBox(box);
        row.setup = new CTextColorButton(QStringLiteral("Setup..."), box);
        row.emulationChannel = new CColorComboBox(box);
        FillPlanCombo(*row.emulationChannel, EmulationChannelItems());
        row.emulationSetup = new QPushButton(QStringLiteral("Setup..."), box);
        grid->addWidget(new QLabel(QStringLiteral("ID %1").arg(n + 1), box), r, c);
        grid->addWidget(row.type, r, c + 1);
        grid->addWidget(row.name, r, c + 2);
        grid->addWidget(row.inputs, r, c + 3);
        grid->addWidget(row.masterPriority, r, c + 4);
        grid->addWidget(row.setup, r, c + 5);
        auto* special = new QHBoxLayout;
        special->addWidget(row.emulationChannel);
        special->addWidget(row.emulationSetup);
        grid->addLayout(special, r, c + 6);

        // The handlers capture n by value, since the loop variable is gone by the time they run.
        connect(row.type, &QPushButton::clicked, this, [this, n] { ChooseDeviceType(n); });
        connect(row.name, &QLineEdit::textChanged, this, [this, n](const QString& t) {
            if (updating_) return;
            QLineEdit& edit = *rows_[size_t(n)].name;
            if (edit.isEnabled()) {
                plan_.SetRowName(n, t.toStdU16String());
                return;
            }
            // The accessibility interface sets the text of a disabled edit too: show the row's.
            const QScopedValueRollback updating(updating_, true);
            // setText sends textChanged again from inside this handler; with updating_ set, that
            // nested call returns at once.
            edit.setText(Text(plan_.Row(n).name));
        });
        ConnectPick(row.inputs, this, [this, n] { return plan_.Row(n).inputCount; }, [this, n](int count) {
            plan_.SetInputCount(n, count);
            // The whole plan is shown again, not just this row, because the inputs text below the
            // rows is refreshed only by ShowPlan.
            ShowPlan();
        });
        connect(row.masterPriority, &QCheckBox::toggled, this, [this, n](bool on) {
            if (updating_) return;
            plan_.SetMasterPriority(n, on);
            ShowRow(n);
        });
        ConnectPick(row.emulationChannel, this, [this, n] { return int(plan_.Row(n).emulation.channelGroup); },
                    [this, n](int channel) {
                        plan_.SetEmulationChannel(n, uint8_t(channel));
                        // A clash involves other rows, so a new channel here can set or clear
                        // marks elsewhere; all rows are marked again.
                        ShowEmulationMarks();
                    });
        connect(row.setup, &QPushButton::clicked, this, [this, n] {
            if (!services_.editLocalSettings) return;
            services_.editLocalSettings(plan_.Row(n), plan_.Kind() == PlanKind::kTova, this);
            // The editor works directly on the plan's row and returns no answer, so the row is
            // shown again whether or not anything changed.
            ShowRow(n);
        });
        connect(row.emulationSetup, &QPushButton::clicked, this, [this, n] {
            if (!services_.editSpecialMode) return;
            // The name in the field goes into the plan first, so the editor is handed the row with
            // the name now on screen.
            plan_.SetRowName(n, rows_[size_t(n)].name->text().toStdU16String());
            services_.editSpecialMode(plan_.Row(n), plan_.Rows(), this);
            ShowEmulationMarks();
        });
    }
}

// Qt sends a show event each time the dialog appears, but the opening line is meant for the first
// time only.
void CSiltaNetworkConfigDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (openingLineShown_ || !plan_.OpeningLine()) return;
    // Set before the message, because a modal prompt runs its own event loop and another show
    // event during it would otherwise repeat the line.
    openingLineShown_ = true;
    if (services_.prompt)
        (void)services_.prompt->Message(this, Text(*plan_.OpeningLine()), kPromptOk | kPromptIconInformation);
}

// Offers the types that fit the plan's kind, fibre speed and rate, and leaves the plan alone
// unless the chooser is accepted.
void CSiltaNetworkConfigDlg::ChooseDeviceType(int row) {
    // The tip names the rate shown, not the first of its class.
    const uint8_t rate = uint8_t(plan_.SelectedSampleRate());
    CSiltaDeviceTypeChooserDlg chooser(ChooserLists(plan_.Kind(), plan_.FibreSpeed(), rate), this);
    const int answer = services_.runDialog ? services_.runDialog(chooser) : chooser.exec();
    if (answer != QDialog::Accepted) return;
    const int code = chooser.Result();
    // The chooser and the plan have separate constants for no device, so the answer is translated
    // before it reaches the plan.
    const std::optional<std::u16string> dropped =
        plan_.ChooseDeviceType(row, code == CSiltaDeviceTypeChooserDlg::kNone ? CSiltaNetworkPlan::kNoType : code);
    ShowPlan();
    // The message follows ShowPlan, so the rows behind it already show the result of the choice.
    if (dropped && services_.prompt) (void)services_.prompt->Message(this, Text(*dropped), kPromptOk | kPromptIconInformation);
}

// Brings every control except the network's name field in line with the plan. ShowRow sets
// updating_ too, but its rollback restores the earlier value, true, so the flag holds until this
// method returns.
void CSiltaNetworkConfigDlg::ShowPlan() {
    const QScopedValueRollback updating(updating_, true);
    {
        // Refilling a list and selecting an item change the current index; the blockers keep those
        // signals from any listener.
        const QSignalBlocker b1(kind_), b2(rate_), b3(audio_);
        (void)SelectComboItemByData(*kind_, int(plan_.Kind()));
        ShowPlanCombo(*rate_, plan_.SampleRateList(), plan_.SelectedSampleRate());
        ShowPlanCombo(*audio_, plan_.AudioInputList(), plan_.SelectedAudioBlocks());
    }
    audio_->setEnabled(plan_.AudioInputsEnabled());
    fibre1_->setChecked(plan_.FibreSpeed() == 0);
    // Qt does not let the checked button of an exclusive group be unchecked directly. When the
    // speed goes from 0 to 1, the call above leaves 1 Gb checked, and checking 2 Gb here is what
    // clears it.
    fibre2_->setChecked(plan_.FibreSpeed() == 1);
    fibre1_->setEnabled(plan_.FibreEnabled());
    fibre2_->setEnabled(plan_.FibreEnabled());
    ethernet_->setChecked(plan_.SystemEthernet());
    ethernet_->setEnabled(plan_.SystemEthernetEnabled());
    digico_->setChecked(plan_.DigicoControl());
    digico_->setEnabled(plan_.DigicoEnabled());
    for (int n = 0; n < CSiltaNetworkPlan::kRowCount; ++n) ShowRow(n);
    // ShowRow enables the channel combos but does not select their item or mark them, so this call
    // completes the rows.
    ShowEmulationMarks();
    bool exceeded = false;
    // InputsInfo also reports through exceeded, so it must run before the colour is chosen.
    info_->setText(Text(plan_.InputsInfo(exceeded)));
    info_->setEnabled(plan_.InputsEnabled());
    QPalette palette = info_->palette();
    // The normal colour is taken from the dialog's palette, not the label's, which may still hold
    // the red set by an earlier call.
    palette.setColor(QPalette::WindowText, exceeded ? kIncompatibleColour : this->palette().color(QPalette::ButtonText));
    info_->setPalette(palette);
}

// Shows one row from the plan, including which of its controls can be used. It may run alone or
// from ShowPlan, so it guards its own changes.
void CSiltaNetworkConfigDlg::ShowRow(int n) {
    const QScopedValueRollback updating(updating_, true);
    RowControls& row = rows_[size_t(n)];
    const CSiltaDeviceDescriptor& r = plan_.Row(n);
    const int type = plan_.ButtonType(n);
    row.type->setText(type == CSiltaNetworkPlan::kNoType ? QStringLiteral("None")
                                                         : Text(std::u16string(GetDeviceTypeName(DeviceTypeCode(type)))));
    ShowMark(*row.type, RowCompatibilityTip(plan_, n));
    // Setting even the same text would move the cursor to the end, so the field is left alone when
    // it already matches.
    if (row.name->text() != Text(r.name)) row.name->setText(Text(r.name));
    row.name->setEnabled(plan_.NameEnabled(n));
    {
        const QSignalBlocker block(row.inputs);
        // The choices depend on the row's type, so the list is rebuilt if a new type offers other
        // input counts.
        ShowPlanCombo(*row.inputs, RowInputItems(r.typeCode), r.inputCount);
    }
    row.inputs->setEnabled(plan_.InputsEnabled());
    row.masterPriority->setChecked(r.masterPriority != 0);
    row.masterPriority->setEnabled(plan_.MasterPriorityEnabled(n));
    ShowMark(*row.setup, RowConflictTip(plan_, n));
    // Needs both a device in the row and an editor to open; the click handler tests only for the
    // editor.
    row.setup->setEnabled(r.present && static_cast<bool>(services_.editLocalSettings));
    const bool emulation = plan_.EmulationEnabled(n);
    row.emulationChannel->setEnabled(emulation);
    row.emulationSetup->setEnabled(emulation && static_cast<bool>(services_.editSpecialMode));
}

// Works out the clashes across all rows at once, then selects each row's channel and marks the
// rows that clash.
void CSiltaNetworkConfigDlg::ShowEmulationMarks() {
    const auto clashes = EmulationChannelClashes(plan_.Rows());
    for (int n = 0; n < CSiltaNetworkPlan::kRowCount; ++n) {
        CColorComboBox& combo = *rows_[size_t(n)].emulationChannel;
        {
            const QSignalBlocker block(&combo);
            (void)SelectComboItemByData(combo, plan_.Row(n).emulation.channelGroup);
        }
        // Only the item shown is red: a row moved to another channel leaves no old mark.
        combo.ClearMarks();
        // The mark goes to the current item, so the plan's channel must have been selected first.
        if (clashes[size_t(n)]) combo.AddMark(combo.currentIndex());
        combo.setToolTip(clashes[size_t(n)] ? IncompatibleTip(std::u16string(kEmulationChannelClashText)) : QString());
        combo.update();
    }
}

// Both OK buttons end here; writeDevices is only recorded for the caller to read from Result, and
// no device is written here.
void CSiltaNetworkConfigDlg::Ok(bool writeDevices) {
    writeAfterOk_ = writeDevices;
    plan_.SetName(name_->text().toStdU16String());
    // A refusal leaves the network unchanged and the dialog open with the plan as edited, so the
    // user can correct it and press OK again.
    if (const auto refusal = ValidatePlan(plan_)) {
        if (services_.prompt) (void)services_.prompt->Message(this, Text(refusal->text), kPromptOk | refusal->icon);
        return;
    }
    // Stored before accept, so code that runs when the dialog finishes already gets the right
    // Result.
    modified_ = ApplyPlanToNetwork(plan_, network_);
    accept();
}

}  // namespace silta
