/*
 * Runs two dialogs that write to many channels of one device in one step. In the first, each edit
 * of a range is parsed by the model; the result and the channels' common kind are kept in members,
 * and the gain lists and enabled states are derived from them, with FollowChecks as the last step.
 * OK copies the controls into two plain records, where a disabled box counts as off, and the model
 * applies them. The second dialog parses into a vector of channel flags and sets video names only.
 * If the device changed meanwhile, both say so and close as rejected.
 */
#include "client/dialogs/set_multiple_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "client/core/pages/gain_lists.h"
#include "client/dialogs/dialog_parts.h"
#include "client/widgets/name_validator.h"
#include "client/widgets/prompt.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

const QString kRangeFormError = QStringLiteral(
    "Channel ranges should be in the form <a-b> or <c>,\nseparated by commas or semicolons. Valid examples "
    "are:\n\n1-10, 12, 14, 16\n1,2,7,8\n");
const QString kVideoRangeFormError = QStringLiteral(
    "Channel range should be in the form <a-b> or <c>,\nseparated by commas or semicolons. Valid examples "
    "are:\n\n1-10, 12, 14, 16\n1,2,7,8\n");
const QString kDeviceChanged =
    QStringLiteral("The device was changed while this dialog was open.\nNothing was set.");

// Both bounds are inclusive, so {9, 9} matches type 9 alone.
bool TypeIn(DeviceTypeCode type, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [low, high] : ranges) {
        if (type >= low && type <= high) return true;
    }
    return false;
}

// Lets the constructor build `model_` in its initializer list with the network locked: the lock is
// held until the returned model is complete.
CSiltaSetMultipleModel OpenSetMultipleModel(const CSiltaNetwork& network, const CSiltaSetMultipleArgs& args,
                                            const CSiltaPageRightsContext& rights) {
    CSiltaNetworkLock lock(network);
    return CSiltaSetMultipleModel(network, args, rights);
}

// Each item carries its number as data, which SelectedNumber reads back. If `last` is below 1 the
// list stays empty and nothing is selected.
void FillNumbers(QComboBox& list, int last) {
    for (int n = 1; n <= last; ++n) list.addItem(QString::number(n), n);
    list.setCurrentIndex(0);
}

// A box that is ticked but disabled counts as off, so the box's own enabled state must be settled
// before this call.
void Follow(QWidget& dependent, const QCheckBox& box) { dependent.setEnabled(box.isEnabled() && box.isChecked()); }

// The fallback is needed because the data of an empty selection would read as 0.
int SelectedNumber(const QComboBox& list, int fallback) {
    return list.currentIndex() >= 0 ? list.currentData().toInt() : fallback;
}

}  // namespace

CSiltaSetMultipleDlg::CSiltaSetMultipleDlg(CSiltaNetwork& network, const CSiltaSetMultipleArgs& args,
                                           const CSiltaPageRightsContext& rights, ISiltaPrompt& prompt,
                                           QWidget* parent)
    : QDialog(parent),
      network_(network),
      args_(args),
      context_(rights),
      prompt_(prompt),
      model_(OpenSetMultipleModel(network, args, rights)) {
    setWindowTitle(QStringLiteral("Set multiple channels"));
    auto* layout = new QVBoxLayout(this);
    // Both sides must exist before any list is filled: filling can emit signals, and FollowChecks
    // reaches into the controls of both sides.
    layout->addWidget(BuildSide(in_, QStringLiteral("Inputs"), true));
    layout->addWidget(BuildSide(out_, QStringLiteral("Outputs"), false));
    layout->addLayout(NewButtonRow(*this));

    const DeviceTypeCode type = model_.Type();
    const bool video = args_.video != 0;
    const int last = SetMultipleNumberLimit(type);
    FillNumbers(*in_.start, last);
    FillNumbers(*out_.start, last);

    // The layout of the type: hidden rows collapse.
    if (TypeIn(type, {{0, 2}, {3, 4}, {10, 14}, {22, 25}, {27, 28}, {30, 31}})) pad_->hide();
    // The phantom box starts unticked and can't be ticked while hidden, so accept() reads it as
    // off.
    if (TypeIn(type, {{3, 4}})) {
        setPhantom_->hide();
        phantom_->hide();
    }
    if (TypeIn(type, {{10, 14}, {18, 31}})) {
        // The casts give the mixed control types one common pointer type for the list.
        for (QWidget* w : {static_cast<QWidget*>(setSource_), static_cast<QWidget*>(sourceDevice_),
                           static_cast<QWidget*>(sourceChannel_), static_cast<QWidget*>(increment_)}) {
            w->hide();
        }
    }
    if (TypeIn(type, {{9, 9}, {15, 15}, {17, 17}, {65, 65}}) ||
        (video && TypeIn(type, {{69, 69}, {110, 113}}))) {
        for (QWidget* w : {static_cast<QWidget*>(in_.setGain), static_cast<QWidget*>(in_.gain),
                           static_cast<QWidget*>(pad_), static_cast<QWidget*>(setPhantom_),
                           static_cast<QWidget*>(phantom_), static_cast<QWidget*>(out_.setGain),
                           static_cast<QWidget*>(out_.gain)}) {
            w->hide();
        }
    }

    if (!video) {
        // Collected under the lock but added to the combo after it is released: the first addItem
        // selects an item and so calls OnSourceDevice, which takes the lock itself.
        std::vector<uint8_t> sources;
        {
            CSiltaNetworkLock lock(network_);
            if (model_.InputCount() > 0) FillGainList(*in_.gain, model_.FirstInputKind(), true, args_.slot);
            if (model_.OutputCount() > 0) FillGainList(*out_.gain, model_.FirstOutputKind(), true, 255);
            if (!TypeIn(type, {{10, 14}, {18, 24}, {26, 31}})) sources = model_.SourceDevices(network_);
        }
        for (uint8_t id : sources) sourceDevice_->addItem(DialogText(GetDeviceIdName(id)), int(id));
        // Comes last, so index 0 is the first real device, or "None" if there are no sources.
        sourceDevice_->addItem(QStringLiteral("None"), int(CSiltaChannelSource::kNoDevice));
        sourceDevice_->setCurrentIndex(0);
        // Without a source device "Set input" stays disabled, whatever the rights say.
        sourceAllowed_ = model_.Rights().source && !sources.empty();
        // Called directly because selecting index 0 emits nothing when it is already current.
        OnSourceDevice();
    } else {
        // The video form has no choice of device: the channels listed below are the video inputs
        // of the device in `args_.slot`.
        sourceDevice_->hide();
        sourceDevice_->setEnabled(false);
        int videoInputs = 0;
        {
            CSiltaNetworkLock lock(network_);
            if (const CSiltaDevice* d = network_.GetDevice(args_.slot)) videoInputs = d->Video().GetInputCount();
        }
        // The text counts from 1 and the data from 0: input "1" holds 0. "None" holds -1, so it
        // can't be mistaken for a channel.
        for (int c = 0; c < videoInputs; ++c) sourceChannel_->addItem(QString::number(c + 1), c);
        sourceChannel_->addItem(QStringLiteral("None"), -1);
        sourceChannel_->setCurrentIndex(0);
        sourceAllowed_ = model_.Rights().source;
    }
    sourceChannel_->setEnabled(false);
    increment_->setEnabled(false);
    in_.range->setEnabled(model_.InputCount() > 0);
    out_.range->setEnabled(model_.OutputCount() > 0);
    // No text has been typed yet, so no textChanged has run these; the calls bring the dependent
    // controls into line with the ranges as they stand.
    OnInputRange();
    OnOutputRange();
}

// Call it once for each side. The pad and phantom controls are created only for the inputs and the
// source controls only for the outputs, and the other methods use both sets without a null check.
QGroupBox* CSiltaSetMultipleDlg::BuildSide(Side& side, const QString& title, bool inputs) {
    auto* group = new QGroupBox(title, this);
    auto* grid = new QGridLayout(group);
    side.range = new QLineEdit(group);
    side.range->setObjectName(inputs ? QStringLiteral("inputRange") : QStringLiteral("outputRange"));
    side.setName = new QCheckBox(QStringLiteral("Set name"), group);
    side.name = new QLineEdit(group);
    KeepTypedNameSaveable(*side.name);
    side.append = new QCheckBox(QStringLiteral("Append # from"), group);
    side.start = new QComboBox(group);
    side.setGain = new QCheckBox(QStringLiteral("Set gain"), group);
    side.gain = new QComboBox(group);
    // The two sides' texts differ by a blank; both are kept as they stand.
    const QString rangeText = inputs ? QStringLiteral("Range (e. g. 1-10, 12,14,15)")
                                     : QStringLiteral("Range (e.g. 1-10, 12,14,15)");
    grid->addWidget(new QLabel(rangeText, group), 0, 0);
    grid->addWidget(side.range, 0, 1, 1, 3);
    grid->addWidget(side.setName, 1, 0);
    grid->addWidget(side.name, 1, 1);
    grid->addWidget(side.append, 1, 2);
    grid->addWidget(side.start, 1, 3);
    // `row++` stands on the last control of a row: Pad goes into row 2 and the phantom pair into
    // row 3.
    int row = 2;
    if (inputs) {
        pad_ = new QCheckBox(QStringLiteral("Pad"), group);
        // Ticked before the signal is connected, so OnPad doesn't run on a gain list that is still
        // empty.
        pad_->setChecked(true);
        setPhantom_ = new QCheckBox(QStringLiteral("Set phantom"), group);
        phantom_ = new QComboBox(group);
        phantom_->addItem(QStringLiteral("Off"), 0);
        phantom_->addItem(QStringLiteral("On"), 1);
        grid->addWidget(side.setGain, row, 0);
        grid->addWidget(side.gain, row, 1);
        grid->addWidget(pad_, row++, 2);
        grid->addWidget(setPhantom_, row, 0);
        grid->addWidget(phantom_, row++, 1);
        connect(side.range, &QLineEdit::textChanged, this, &CSiltaSetMultipleDlg::OnInputRange);
        connect(pad_, &QCheckBox::toggled, this, &CSiltaSetMultipleDlg::OnPad);
        connect(setPhantom_, &QCheckBox::toggled, this, &CSiltaSetMultipleDlg::FollowChecks);
    } else {
        setSource_ = new QCheckBox(QStringLiteral("Set input"), group);
        sourceDevice_ = new QComboBox(group);
        sourceChannel_ = new QComboBox(group);
        increment_ = new QCheckBox(QStringLiteral("Increment"), group);
        grid->addWidget(setSource_, row, 0);
        grid->addWidget(sourceDevice_, row, 1);
        grid->addWidget(sourceChannel_, row, 2);
        grid->addWidget(increment_, row++, 3);
        grid->addWidget(side.setGain, row, 0);
        grid->addWidget(side.gain, row++, 1);
        connect(side.range, &QLineEdit::textChanged, this, &CSiltaSetMultipleDlg::OnOutputRange);
        connect(setSource_, &QCheckBox::toggled, this, &CSiltaSetMultipleDlg::FollowChecks);
        connect(sourceDevice_, &QComboBox::currentIndexChanged, this, &CSiltaSetMultipleDlg::OnSourceDevice);
    }
    for (QCheckBox* box : {side.setName, side.append, side.setGain}) {
        connect(box, &QCheckBox::toggled, this, &CSiltaSetMultipleDlg::FollowChecks);
    }
    return group;
}

// Replaces the list and drops the earlier choice. Gain 0 is selected, or the first item if the
// list has no 0.
void CSiltaSetMultipleDlg::FillGainList(QComboBox& list, int kind, bool padOn, uint8_t slot) {
    list.clear();
    for (const GainItem& item : FillGainCombo(kind, padOn, slot, context_)) list.addItem(DialogText(item.text), item.gain);
    list.setCurrentIndex(std::max(0, list.findData(0)));
}

// Tells for which types the input gain list is rebuilt to suit the typed range. Other types keep
// the list the constructor filled.
bool CSiltaSetMultipleDlg::RefillsGainList() const {
    const DeviceTypeCode type = model_.Type();
    return IsKw57Type(type) || IsFxCardType(type) ||
           TypeIn(type, {{61, 62}, {71, 72}, {103, 103}, {113, 113}, {118, 119}});
}

// Works in a fixed order: parse, find the common kind, refill the gain list, enable the boxes,
// then FollowChecks, which reads the boxes' new state. Only range code 1 enables anything here.
void CSiltaSetMultipleDlg::OnInputRange() {
    inputResult_ = model_.ParseInputs(in_.range->text().toStdU16String());
    const bool ok = SetMultipleRangeCode(inputResult_) == 1;
    in_.setName->setEnabled(ok);
    inputKind_ = ok ? model_.CommonInputKind() : -1;
    // Cleared on every edit, so a block caused by an earlier range doesn't outlast it.
    inputGainBlocked_ = false;
    const bool gainKind = ok && args_.video == 0 && inputKind_ > 0;
    if (gainKind && RefillsGainList()) {
        const CSiltaPrivileges& user = context_.user;
        // True for an online user who isn't an administrator and may set gain, but has no bit for
        // this slot in `padMask`. With a mask of binary 100, slot 2 has its bit and slot 3
        // doesn't. Slots from 24 up count as having none, and testing that first also keeps the
        // shift within the mask's width.
        const bool padSeparate = context_.online && !user.IsAdministrator() && model_.Rights().gain &&
                                 (args_.slot >= 24 || (user.padMask >> args_.slot & 1u) == 0);
        if (inputKind_ == kConnectorKindPad && padSeparate) {
            // Here the list has to fit the pad state the channels already have. If they share no
            // usable state, no single list suits them all and the gain combo is blocked.
            const std::optional<int> pad = model_.CommonInputPad();
            if (!pad || *pad < 0) {
                inputGainBlocked_ = true;
            } else {
                FillGainList(*in_.gain, inputKind_, *pad != 0, args_.slot);
                // Starts at 0 with the pad on and at the lower limit with it off. If the list
                // lacks that value nothing is selected, and ReadSide then reports no gain to set.
                in_.gain->setCurrentIndex(in_.gain->findData(*pad != 0 ? 0 : kPadLimitLower));
            }
        } else {
            // Otherwise the Pad box decides which list is offered.
            FillGainList(*in_.gain, inputKind_, pad_->isChecked(), args_.slot);
        }
    }
    in_.setGain->setEnabled(gainKind && model_.Rights().gain);
    // Phantom needs a range whose channels share kind 1, 3 or 5, as well as the right to set it.
    setPhantom_->setEnabled(gainKind && (inputKind_ == 1 || inputKind_ == 3 || inputKind_ == 5) &&
                            model_.Rights().phantom);
    FollowChecks();
}

// The output counterpart of OnInputRange, without pad handling: the list is filled with the same
// fixed pad and slot arguments as in the constructor.
void CSiltaSetMultipleDlg::OnOutputRange() {
    outputResult_ = model_.ParseOutputs(out_.range->text().toStdU16String());
    const bool ok = SetMultipleRangeCode(outputResult_) == 1;
    out_.setName->setEnabled(ok);
    outputKind_ = ok ? model_.CommonOutputKind() : -1;
    const bool gainKind = ok && args_.video == 0 && outputKind_ > 0;
    if (gainKind && (IsKw57Type(model_.Type()) || IsFxCardType(model_.Type()))) {
        FillGainList(*out_.gain, outputKind_, true, 255);
    }
    out_.setGain->setEnabled(gainKind && model_.Rights().gain);
    // Doesn't depend on the kind, so a source can be set in the video form too.
    setSource_->setEnabled(ok && sourceAllowed_);
    FollowChecks();
}

// Works out the dependent controls from the current boxes and members, keeping no state of its
// own, so it can be called after any change. Callers must first have set the enabled state of the
// "Set ..." boxes.
void CSiltaSetMultipleDlg::FollowChecks() {
    for (Side* side : {&in_, &out_}) {
        Follow(*side->name, *side->setName);
        Follow(*side->append, *side->setName);
        // Follows "Set name" rather than the append box, so the start number can be chosen before
        // appending is ticked.
        Follow(*side->start, *side->setName);
        Follow(*side->gain, *side->setGain);
    }
    // Must come after the loop, which would otherwise enable the list again.
    if (inputGainBlocked_) in_.gain->setEnabled(false);
    // The pad is written along with a gain, so "Set gain" has to be ticked as well. An invalid
    // range leaves the kind at -1 and the box disabled.
    pad_->setEnabled(inputKind_ == kConnectorKindPad && in_.setGain->isEnabled() && in_.setGain->isChecked() &&
                     model_.Rights().pad);
    Follow(*phantom_, *setPhantom_);
    const bool sourceOn = setSource_->isEnabled() && setSource_->isChecked();
    if (args_.video == 0) sourceDevice_->setEnabled(sourceOn);
    // An audio source needs a real device before its channel matters; the video form has no device
    // to test.
    const bool channels = sourceOn && sourceChannel_->count() > 0 &&
                          (args_.video != 0 ||
                           sourceDevice_->currentData().toInt() != int(CSiltaChannelSource::kNoDevice));
    sourceChannel_->setEnabled(channels);
    increment_->setEnabled(channels);
}

// Refills the channel list for the chosen device. "None" or no selection empties it, which makes
// FollowChecks disable the channel and increment controls.
void CSiltaSetMultipleDlg::OnSourceDevice() {
    const int id = sourceDevice_->currentData().toInt();
    if (sourceDevice_->currentIndex() < 0 || id == int(CSiltaChannelSource::kNoDevice)) {
        sourceChannel_->clear();
        FollowChecks();
        return;
    }
    int n = 0;
    {
        CSiltaNetworkLock lock(network_);
        n = CSiltaSetMultipleModel::SourceChannelCount(network_, uint8_t(id));
    }
    // The list is rebuilt only if the count differs: going from one 8-channel device to another
    // keeps channel 5 selected, while going to a 16-channel device returns to channel 1.
    if (n != sourceChannel_->count()) {
        sourceChannel_->clear();
        for (int c = 0; c < n; ++c) sourceChannel_->addItem(QString::number(c + 1), c);
        sourceChannel_->setCurrentIndex(0);
    }
    FollowChecks();
}

// Swaps the gain list for the new pad state and tries to keep the gain value. If the new list
// lacks it, the upper limit is taken with the pad on and the lower one with it off.
void CSiltaSetMultipleDlg::OnPad() {
    const int remembered = in_.gain->currentData().toInt();
    in_.gain->clear();
    for (const GainItem& item : FillGainComboType5(pad_->isChecked(), args_.slot, context_)) {
        in_.gain->addItem(DialogText(item.text), item.gain);
    }
    int index = in_.gain->findData(remembered);
    if (index < 0) index = in_.gain->findData(pad_->isChecked() ? kPadLimitUpper : kPadLimitLower);
    in_.gain->setCurrentIndex(index);
}

// Copies one side's controls into a plain record. A ticked box that is disabled is read as off, so
// a choice left over from another range isn't applied.
SetMultipleSide CSiltaSetMultipleDlg::ReadSide(const Side& side) const {
    SetMultipleSide s;
    s.range = side.range->text().toStdU16String();
    s.setName = side.setName->isEnabled() && side.setName->isChecked();
    s.name = side.name->text().toStdU16String();
    s.appendNumber = s.setName && side.append->isChecked();
    s.startNumber = SelectedNumber(*side.start, 1);
    // Needs a selected item: with none, the data would read as 0, which is a real gain value.
    s.setGain = side.setGain->isEnabled() && side.setGain->isChecked() && side.gain->currentIndex() >= 0;
    s.gain = side.gain->currentData().toInt();
    return s;
}

void CSiltaSetMultipleDlg::accept() {
    // An empty range is allowed, so one side can be left unused. The stored result belongs to the
    // present text because each edit parses again.
    const bool badInputs = !in_.range->text().isEmpty() && SetMultipleRangeCode(inputResult_) == 0;
    const bool badOutputs = !out_.range->text().isEmpty() && SetMultipleRangeCode(outputResult_) == 0;
    if (badInputs || badOutputs) {
        (void)prompt_.Message(this, kRangeFormError, kPromptOk | kPromptIconError);
        return;
    }
    SetMultipleSide in = ReadSide(in_);
    // Pad starts ticked even for types that hide it, so being hidden has to be tested too.
    in.padEnabled = pad_->isEnabled() && !pad_->isHidden();
    in.pad = pad_->isChecked();
    in.setPhantom = setPhantom_->isEnabled() && setPhantom_->isChecked();
    in.phantom = phantom_->currentData().toInt() != 0;
    SetMultipleSide out = ReadSide(out_);
    out.setSource = setSource_->isEnabled() && setSource_->isChecked();
    out.sourceDevice = uint8_t(sourceDevice_->currentIndex() >= 0 ? sourceDevice_->currentData().toInt()
                                                                   : int(CSiltaChannelSource::kNoDevice));
    // With no item to read, the video form falls back to -1, the value of its "None" entry.
    out.sourceChannel = SelectedNumber(*sourceChannel_, args_.video != 0 ? -1 : 0);
    out.increment = increment_->isEnabled() && increment_->isChecked();
    if (model_.Apply(network_, in, out, changed_) == SetMultipleOutcome::DeviceChanged) {
        (void)prompt_.Message(this, kDeviceChanged, kPromptOk | kPromptIconInformation);
        QDialog::reject();
        return;
    }
    // The base class is named because a plain accept() would call this override again.
    QDialog::accept();
}

// ---- Video channels

CSiltaSetMultipleVideoDlg::CSiltaSetMultipleVideoDlg(CSiltaNetwork& network, uint8_t slot, bool online,
                                                     ISiltaPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      network_(network),
      slot_(slot),
      online_(online),
      prompt_(prompt),
      range_(new QLineEdit(this)),
      name_(new QLineEdit(this)),
      append_(new QCheckBox(QStringLiteral("Append # from"), this)),
      start_(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Set multiple video channels"));
    KeepTypedNameSaveable(*name_);
    {
        // If the slot holds no device, the count stays 0 and the range edit is disabled further
        // down.
        CSiltaNetworkLock lock(network_);
        if (const CSiltaDevice* d = network_.GetDevice(slot)) {
            type_ = d->typeCode;
            count_ = GetVideoChannelCount(type_);
        }
    }
    selected_.assign(size_t(count_), 0);
    // The start numbers come in two sizes: 4 channels offer 1 to 8, and 12 channels offer 1 to 16.
    FillNumbers(*start_, count_ < 9 ? 8 : 16);
    auto* group = new QGroupBox(QStringLiteral("Channels"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Range (e. g. 1-10, 12,14,15)"), group), 0, 0);
    // The edits were created with the dialog as parent; adding them to this grid moves them into
    // the group box.
    grid->addWidget(range_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Name"), group), 1, 0);
    grid->addWidget(name_, 1, 1);
    grid->addWidget(append_, 1, 2);
    grid->addWidget(start_, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(NewButtonRow(*this));
    range_->setEnabled(count_ > 0);
    connect(range_, &QLineEdit::textChanged, this, [this] {
        // Here 0 is the code for a valid range, whereas the first dialog uses 1.
        const bool ok = Parse() == 0;
        name_->setEnabled(ok);
        append_->setEnabled(ok);
        start_->setEnabled(ok && append_->isChecked());
    });
    // Needed besides the handler above, since ticking the box doesn't change the range text.
    connect(append_, &QCheckBox::toggled, this, [this](bool on) { start_->setEnabled(on && append_->isEnabled()); });
    name_->setEnabled(false);
    append_->setEnabled(false);
    start_->setEnabled(false);
}

// Besides returning the code it fills `selected_`, so accept() must call it before the names are
// applied.
int CSiltaSetMultipleVideoDlg::Parse() {
    return SetMultipleVideoRangeCode(ParseChannelRanges(range_->text().toStdU16String(), &selected_, uint32_t(count_)));
}

void CSiltaSetMultipleVideoDlg::accept() {
    // Nothing to set: closes as accepted, with `changed_` still false.
    if (range_->text().isEmpty()) {
        QDialog::accept();
        return;
    }
    switch (Parse()) {
    case 0: break;
    case 2:
        (void)prompt_.Message(this, QStringLiteral("Entered channel is out of device range"),
                              kPromptOk | kPromptIconInformation);
        return;
    case 3:
        (void)prompt_.Message(this, QStringLiteral("Entered channels are out of device range"),
                              kPromptOk | kPromptIconInformation);
        return;
    default: (void)prompt_.Message(this, kVideoRangeFormError, kPromptOk | kPromptIconInformation); return;
    }
    // No value means that the names get no number.
    const std::optional<int> first =
        append_->isChecked() ? std::optional<int>(SelectedNumber(*start_, 1)) : std::nullopt;
    // Passes the type read when the dialog opened, so that the names go to the device the range
    // was typed for.
    if (ApplySetMultipleVideoNames(network_, slot_, type_, selected_, name_->text().toStdU16String(), first, online_,
                                   changed_) == SetMultipleOutcome::DeviceChanged) {
        (void)prompt_.Message(this, kDeviceChanged, kPromptOk | kPromptIconInformation);
        QDialog::reject();
        return;
    }
    QDialog::accept();
}

}  // namespace silta
