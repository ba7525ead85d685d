/*
 * Shows a device's console emulation setup in one form and gathers the edits back into setup_. The
 * constructor builds the controls, shows the setup in them and then clears the changed flag. held_
 * keeps the values last shown, so that Gather has something to fall back on where a combo box
 * shows no item. Picks in the mapping rows recompute marks_ through the rules and redraw them.
 * Online, Write sends the gathered setup and Paste shows another device's; offline, OK leaves the
 * result in setup_ for the caller.
 */
#include "client/dialogs/emulation_mode_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "client/dialogs/choose_device_dialog.h"
#include "client/widgets/color_combo.h"
#include "client/widgets/combo_helpers.h"
#include "client/widgets/prompt.h"

namespace silta {
namespace {

QString SpecialText(std::u16string_view s) { return QString::fromStdU16String(std::u16string(s)); }

void FillSpecialCombo(QComboBox& combo, const CSiltaSpecialModeItems& items) {
    combo.clear();
    for (const CSiltaSpecialModeItem& item : items) combo.addItem(SpecialText(item.text), item.data);
}

// None when the box shows no item.
std::optional<int> ShownData(const QComboBox& combo) {
    if (combo.currentIndex() < 0) return std::nullopt;
    return combo.currentData().toInt();
}

int ComboData(const QComboBox& combo, int fallback) { return ShownData(combo).value_or(fallback); }

QString InconsistentTip(const std::u16string& text) {
    // The bold heading makes the tip rich text, so the wording is escaped; a "<" or "&" in it
    // would otherwise be read as markup.
    return QStringLiteral("<b>Inconsistent settings</b><br/>") + SpecialText(text).toHtmlEscaped();
}

}  // namespace

// Build has to come before ShowSetup, which writes into the controls. The body uses services_ and
// not the parameter, which has been moved from by then.
CSiltaSpecialModeDlg::CSiltaSpecialModeDlg(SpecialModeVariant variant, const CSiltaSpecialModeContext& context,
                                           CSiltaSpecialModeServices services, QWidget* parent)
    : QDialog(parent), rules_(variant), context_(context), services_(std::move(services)), setup_(context.setup) {
    setWindowTitle(SpecialText(rules_.Title(context_.deviceId, context_.type, context_.rowName)));
    Build();
    ShowSetup(setup_, setup_.brand);
    // paste_ exists only in the online variant, so the variant test also guards the pointer. The
    // button stays disabled unless the configuration holds a device of this type. The lock ends
    // with this block, before the message below can keep the user waiting.
    if (variant == SpecialModeVariant::kOnline && context_.configuration) {
        CSiltaNetworkLock lock(*context_.configuration);
        for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot)
            if (const CSiltaDevice* d = context_.configuration->GetDevice(slot); d && d->typeCode == context_.type)
                paste_->setEnabled(true);
    }
    if (rules_.ShowsReadOutNote(setup_, context_.interfaceKind, context_.type) && services_.prompt)
        (void)services_.prompt->Message(this, SpecialText(kSpecialModeReadOutNote), kPromptOk | kPromptIconInformation);
    // Opening the dialog is no edit, so closing it straight away asks nothing.
    changed_ = false;
}

void CSiltaSpecialModeDlg::Build() {
    const bool online = rules_.Variant() == SpecialModeVariant::kOnline;
    mode_ = new QComboBox(this);
    FillSpecialCombo(*mode_, rules_.ModeItems(context_.type));
    channel_ = new QComboBox(this);
    FillSpecialCombo(*channel_, CSiltaSpecialModeRules::ChannelItems());
    // Offline the channel is shown but cannot be picked; OnOk puts the earlier channel back as
    // well.
    channel_->setEnabled(online);
    connection_ = new QComboBox(this);
    gain_ = new QComboBox(this);
    FillSpecialCombo(*gain_, CSiltaSpecialModeRules::GainOffsetItems());
    pad_ = new QCheckBox(QStringLiteral("Manage PAD"), this);
    phantom_ = new QCheckBox(QStringLiteral("Manage phantom"), this);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Mode"), this), 0, 0);
    top->addWidget(mode_, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Channel"), this), 0, 2);
    top->addWidget(channel_, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Connection"), this), 1, 0);
    top->addWidget(connection_, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Gain offset"), this), 1, 2);
    top->addWidget(gain_, 1, 3);
    top->addWidget(pad_, 2, 1);
    top->addWidget(phantom_, 2, 3);

    auto* mapping = new QHBoxLayout;
    for (int k = 0; k < 2; ++k) {
        boxes_[size_t(k)] = new QGroupBox(this);
        auto* grid = new QGridLayout(boxes_[size_t(k)]);
        heads_[size_t(k)] = new QLabel(boxes_[size_t(k)]);
        grid->addWidget(heads_[size_t(k)], 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Siltavox"), boxes_[size_t(k)]), 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Bank"), boxes_[size_t(k)]), 0, 2);
        for (int i = 0; i < 6; ++i) {
            // Box k holds rows 6k to 6k + 5, so the third row of the second box is n = 6 + 2 = 8.
            // The handlers capture n by value because the loop has moved on when they run.
            const int n = 6 * k + i;
            rowLabels_[size_t(n)] = new QLabel(boxes_[size_t(k)]);
            devices_[size_t(n)] = new QComboBox(boxes_[size_t(k)]);
            FillSpecialCombo(*devices_[size_t(n)], CSiltaSpecialModeRules::DeviceItems());
            banks_[size_t(n)] = new CColorComboBox(boxes_[size_t(k)]);
            FillSpecialCombo(*banks_[size_t(n)], CSiltaSpecialModeRules::BankItems());
            grid->addWidget(rowLabels_[size_t(n)], i + 1, 0);
            grid->addWidget(devices_[size_t(n)], i + 1, 1);
            grid->addWidget(banks_[size_t(n)], i + 1, 2);
            // activated is sent for the user's picks and not for changes made by code, so filling
            // or showing the boxes counts as no edit. Device value 255 disables the row's bank
            // box, the same rule as in ShowPairs. The marks are worked out afresh from all twelve
            // rows, as one device pick can create or end a clash with another row.
            connect(devices_[size_t(n)], &QComboBox::activated, this, [this, n] {
                banks_[size_t(n)]->setEnabled(devices_[size_t(n)]->currentData().toInt() != 255);
                marks_ = CSiltaSpecialModeRules::Conflicts(Pairs());
                ShowMarks();
                changed_ = true;
            });
            // Unlike a device pick, a bank pick hands the rules the changed row and the marks so
            // far, so the new marks can build on the old ones. Pairs() already sees the new bank
            // here.
            connect(banks_[size_t(n)], &QComboBox::activated, this, [this, n] {
                marks_ = CSiltaSpecialModeRules::ConflictsAfterBankChange(Pairs(), n, marks_);
                ShowMarks();
                changed_ = true;
            });
        }
        mapping->addWidget(boxes_[size_t(k)]);
    }

    auto_ = new QPushButton(QStringLiteral("Auto setup"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(auto_);
    buttons->addStretch();
    // write_ is the Write button online and the OK button offline, so the code after this block
    // can treat both alike. paste_ stays null offline and must not be used there.
    if (online) {
        paste_ = new QPushButton(QStringLiteral("Paste"), this);
        paste_->setEnabled(false);
        write_ = new QPushButton(QStringLiteral("Write"), this);
        auto* close = new QPushButton(QStringLiteral("Close"), this);
        buttons->addWidget(paste_);
        buttons->addWidget(write_);
        buttons->addWidget(close);
        connect(paste_, &QPushButton::clicked, this, &CSiltaSpecialModeDlg::OnPaste);
        connect(write_, &QPushButton::clicked, this, &CSiltaSpecialModeDlg::OnWrite);
        connect(close, &QPushButton::clicked, this, &CSiltaSpecialModeDlg::reject);
    } else {
        write_ = new QPushButton(QStringLiteral("OK"), this);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        buttons->addWidget(write_);
        buttons->addWidget(cancel);
        connect(write_, &QPushButton::clicked, this, &CSiltaSpecialModeDlg::OnOk);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    write_->setDefault(true);
    connect(auto_, &QPushButton::clicked, this, &CSiltaSpecialModeDlg::OnAutoSetup);
    // Both the connection list and the mapping wording depend on the mode. Picking the mode
    // already chosen leaves them alone, because each function compares with the state it last set,
    // but it still counts as an edit.
    connect(mode_, &QComboBox::activated, this, [this] {
        FillConnectionList();
        UpdateMappingLabels();
        changed_ = true;
    });
    if (online) {
        for (QComboBox* combo : {channel_, connection_, gain_})
            connect(combo, &QComboBox::activated, this, [this] { changed_ = true; });
        // Every change the dialog does not make itself: a click, a key or a screen reader.
        for (QCheckBox* box : {pad_, phantom_})
            connect(box, &QCheckBox::toggled, this, [this] {
                // Unlike activated, toggled is also sent when ShowSetup calls setChecked, so
                // updating_ has to screen out the dialog's own changes.
                if (!updating_) changed_ = true;
            });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(mapping);
    layout->addLayout(buttons);
}

// The order matters. shownMode_, shownConnection_ and the mode box must be set before
// FillConnectionList, which reads all three, and the connection can be selected only once its list
// is filled. changed_ is left to the caller: the constructor clears it and OnPaste sets it.
void CSiltaSpecialModeDlg::ShowSetup(const CSiltaEmulationModeSetup& setup, int mode) {
    const QScopedValueRollback updating(updating_, true);
    shownMode_ = mode;
    shownConnection_ = setup.connection;
    (void)SelectComboItemByData(*mode_, mode);
    (void)SelectComboItemByData(*channel_, setup.channelGroup);
    (void)SelectComboItemByData(*gain_, setup.gainOffset);
    FillConnectionList();
    UpdateMappingLabels();
    (void)SelectComboItemByData(*connection_, setup.connection);
    // held_ is replaced after FillConnectionList, which may have written a placeholder into
    // held_.connection; the connection of the given setup must win. The brand comes from the mode
    // argument, as a paste may show another mode than the source's, and memoryFlag stays the one
    // in the dialog's own setup_.
    held_ = setup;
    held_.brand = uint8_t(mode);
    held_.memoryFlag = setup_.memoryFlag;
    EmulationPairs pairs;
    std::copy(setup.map.begin(), setup.map.end(), pairs.begin());
    ShowPairs(pairs);
    pad_->setChecked(setup.managePad != 0);
    phantom_->setChecked(setup.managePhantom != 0);
}

// Sets the rows without touching marks_, held_ or changed_; those belong to the callers.
void CSiltaSpecialModeDlg::ShowPairs(const EmulationPairs& pairs) {
    for (size_t n = 0; n < pairs.size(); ++n) {
        (void)SelectComboItemByData(*devices_[n], pairs[n].device);
        (void)SelectComboItemByData(*banks_[n], pairs[n].bank);
        banks_[n]->setEnabled(pairs[n].device != 255);
    }
}

// Gives -1 when no mode is shown, which matches neither the 0 nor the 1 that the callers test for.
int CSiltaSpecialModeDlg::SelectedMode() const { return ComboData(*mode_, -1); }

void CSiltaSpecialModeDlg::FillConnectionList() {
    const int mode = SelectedMode();
    // Refilling for the same mode would throw the chosen connection back to the first item.
    if (mode == listMode_) return;
    FillSpecialCombo(*connection_, rules_.ConnectionItems(mode, context_.type));
    connection_->setCurrentIndex(connection_->count() > 0 ? 0 : -1);
    connection_->setEnabled(connection_->count() > 0);
    listMode_ = mode;
    // The connection held for the previous mode means nothing in the new one, so it is replaced by
    // a neutral value. If mode 2 offered no connections, for example, the box would show no item
    // and Gather would fall back on 255.
    held_.connection = mode != 0 ? 255 : 0;
    // Back on the mode last shown: its connection again, listed or not.
    if (mode == shownMode_) {
        (void)SelectComboItemByData(*connection_, shownConnection_);
        held_.connection = shownConnection_;
    }
}

void CSiltaSpecialModeDlg::UpdateMappingLabels() {
    const bool yamaha = SelectedMode() == 1;
    // labelState_ starts at -1, which equals neither 0 nor 1, so the first call sets the labels
    // whatever the mode. Later only a move into or out of mode 1 does: going from 2 to 3 keeps
    // state 0 and returns here.
    if (int(yamaha) == labelState_) return;
    labelState_ = yamaha ? 1 : 0;
    const CSiltaSpecialModeLabels labels = CSiltaSpecialModeRules::Labels(yamaha);
    for (int k = 0; k < 2; ++k) {
        boxes_[size_t(k)]->setTitle(SpecialText(labels.titles[size_t(k)]));
        heads_[size_t(k)]->setText(SpecialText(labels.heads[size_t(k)]));
    }
    for (int n = 0; n < 12; ++n) rowLabels_[size_t(n)]->setText(SpecialText(labels.rows[size_t(n)]));
    ShowMarks();  // the tips take the new wording
}

// Each mark sits on the bank item current at the time of the call, so the old marks are cleared
// first and this must run again after a bank pick. Otherwise the mark would stay on the item
// chosen before.
void CSiltaSpecialModeDlg::ShowMarks() {
    const std::u16string wording = CSiltaSpecialModeRules::ConflictWording(labelState_ == 1);
    for (size_t n = 0; n < banks_.size(); ++n) {
        CColorComboBox& bank = *banks_[n];
        bank.ClearMarks();
        if (marks_[n]) bank.AddMark(bank.currentIndex());
        bank.setToolTip(marks_[n] ? InconsistentTip(wording) : QString());
        bank.update();
    }
}

// The rows as Write or OK stores them: a device or bank no item shows (a bank past 8) is the
// value held, so such rows clash only when they hold the same device and bank.
EmulationPairs CSiltaSpecialModeDlg::Pairs() const {
    const CSiltaEmulationModeSetup gathered = Gather();
    EmulationPairs pairs;
    std::copy(gathered.map.begin(), gathered.map.end(), pairs.begin());
    return pairs;
}

// Changes nothing in the dialog, so the conflict checks can call it on every pick; OnWrite and
// OnOk alone copy its result into setup_.
CSiltaEmulationModeSetup CSiltaSpecialModeDlg::Gather() const {
    CSiltaSpecialModeShown shown;
    shown.mode = ShownData(*mode_);
    shown.channel = ShownData(*channel_);
    shown.connection = ShownData(*connection_);
    shown.gainOffset = ShownData(*gain_);
    shown.managePad = pad_->isChecked();
    shown.managePhantom = phantom_->isChecked();
    for (size_t n = 0; n < devices_.size(); ++n) {
        shown.devices[n] = ShownData(*devices_[n]);
        shown.banks[n] = ShownData(*banks_[n]);
    }
    return GatherSpecialModeSetup(held_, shown);
}

// Returns true for a duplicate even when there is no prompt to explain it, so the callers stop
// either way. They call it before setup_ is replaced, so a refused setup leaves setup_ as it was.
bool CSiltaSpecialModeDlg::RefuseDuplicate() {
    if (!CSiltaSpecialModeRules::HasDuplicate(Pairs())) return false;
    if (services_.prompt)
        (void)services_.prompt->Message(this, SpecialText(CSiltaSpecialModeRules::ConflictWording(labelState_ == 1)),
                                        kPromptOk | kPromptIconWarning);
    return true;
}

void CSiltaSpecialModeDlg::OnAutoSetup() {
    if (!services_.autoSetup) return;
    const std::optional<CSiltaEmulationModeSetup> proposed = services_.autoSetup();
    if (!proposed) return;
    // Only the twelve rows: the channel, and a mode or offset no item shows, stay as opened.
    setup_.map = proposed->map;
    // held_ needs the proposed rows too: for a device or bank that no item shows, Gather would
    // otherwise bring back the value from before the proposal.
    held_.map = proposed->map;
    EmulationPairs pairs;
    std::copy(setup_.map.begin(), setup_.map.end(), pairs.begin());
    ShowPairs(pairs);
    changed_ = true;
}

void CSiltaSpecialModeDlg::OnWrite() {
    if (RefuseDuplicate()) return;
    setup_ = Gather();
    // Only an answer other than OK stops the write; without a prompt it goes ahead unasked.
    // Stopping here leaves changed_ as it was, so an edited dialog still asks before it closes.
    if (CSiltaSpecialModeRules::AsksComConfirmation(context_.interfaceKind, setup_.brand, setup_.channelGroup) &&
        services_.prompt &&
        services_.prompt->Message(this, SpecialText(kSpecialModeComConfirmation), kPromptOkCancel | kPromptIconInformation) !=
            PromptAnswer::kOk)
        return;
    // The flag is cleared only when the write reports success. After a failure the edits still
    // count as unsaved and reject() asks about them.
    if (services_.write && services_.write(setup_)) changed_ = false;
}

void CSiltaSpecialModeDlg::OnOk() {
    if (RefuseDuplicate()) return;
    // Taken before Gather's result overwrites setup_, since the channel is put back from this
    // copy.
    const uint8_t channel = setup_.channelGroup;
    setup_ = Gather();
    setup_.channelGroup = channel;  // the configuration's row owns the channel
    accept();
}

void CSiltaSpecialModeDlg::OnPaste() {
    CSiltaNetwork* network = context_.configuration;
    if (!network) return;
    // Only ids are collected, and the lock is released before any message or the chooser opens, so
    // the configuration is not held while the user decides. It may therefore change in the
    // meantime, which is why the chosen device is looked up and its type tested again afterwards.
    std::vector<uint8_t> candidates;
    {
        CSiltaNetworkLock lock(*network);
        for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot)
            if (const CSiltaDevice* d = network->GetDevice(slot); d && d->typeCode == context_.type)
                candidates.push_back(d->id);
    }
    if (candidates.empty()) {
        if (services_.prompt)
            (void)services_.prompt->Message(this, SpecialText(kSpecialModeNoPasteCandidate), kPromptOk | kPromptIconInformation);
        // The button was enabled when the dialog opened, but the matching devices have gone since.
        paste_->setEnabled(false);
        return;
    }
    CSiltaChooseDeviceDlg chooser(candidates, context_.deviceId, this);
    // runDialog, when given, takes the place of exec() and must return a dialog result code in the
    // same way.
    const int answer = services_.runDialog ? services_.runDialog(chooser) : chooser.exec();
    if (answer != QDialog::Accepted) return;
    const uint8_t id = chooser.ChosenId();
    std::optional<CSiltaEmulationModeSetup> source;
    bool otherType = false;
    {
        CSiltaNetworkLock lock(*network);
        // The id serves as the slot number, and 24 or above counts as absent without a lookup. The
        // emulation setup is copied out so that the device pointer is not used after the lock
        // ends.
        if (const CSiltaDevice* d = id < 24 ? network->GetDevice(id) : nullptr) {
            if (d->typeCode != context_.type) otherType = true;
            else source = d->emulation;
        }
    }
    if (!source) {
        if (services_.prompt)
            (void)services_.prompt->Message(this, SpecialText(otherType ? kSpecialModePasteOtherType : kSpecialModePasteAbsent),
                                            kPromptOk | kPromptIconError);
        return;
    }
    // A paste fills only the controls and held_. setup_ and the device stay as they are until
    // Write.
    ShowSetup(*source, rules_.PastedMode(source->brand));
    changed_ = true;
}

// Qt also sends Escape and the title bar's close button through reject(), so they ask the same
// question as Close. Any answer but Yes keeps the dialog open; without a prompt it closes unasked.
void CSiltaSpecialModeDlg::reject() {
    if (rules_.Variant() == SpecialModeVariant::kOnline && changed_ && services_.prompt &&
        services_.prompt->Message(this, SpecialText(kSpecialModeCloseQuestion), kPromptYesNo | kPromptIconQuestion) !=
            PromptAnswer::kYes)
        return;
    QDialog::reject();
}

}  // namespace silta
