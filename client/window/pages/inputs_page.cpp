/*
 * Keeps the rows of the inputs page in step with the model. ShowSelection takes the selected
 * device, learns from the layout cache whether the rows must be placed again, then writes names,
 * gains and switches into them. The narrower refreshes change only parts of rows already built,
 * after ShownDevice has confirmed that the rows still fit the device. updating_ is set while model
 * values go into the controls, so that the edit handlers do not take them for edits. padCache_
 * remembers the PAD state a channel's gain list was filled for, which shows when the list has to
 * be filled again.
 */
#include "client/window/pages/inputs_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

#include "client/core/document/document_tqs.h"
#include "client/core/pages/level_meter_rules.h"
#include "client/core/options/options.h"
#include "client/widgets/combo_helpers.h"
#include "client/widgets/gain_panel.h"
#include "client/widgets/level_meter.h"
#include "client/widgets/page_keys.h"
#include "client/window/pages/name_edit_rule.h"
#include "client/window/view.h"
#include "model/device/device.h"
#include "model/traits/device_type_traits.h"

namespace silta {

// The rows must exist before signals are connected to them, and the panel's size index must be
// known before DeriveVariants, which takes the top of each variant's row block from the panel
// height.
CSiltaInputsForm::CSiltaInputsForm(ISiltaViewHost& host, QWidget* parent)
    : CSiltaChannelRowsPage(host, true, parent), labels_(host) {
    labels_.refreshOutputLabels = [this] { RefreshOutputLabels(); };
    setObjectName(QStringLiteral("InputsPage"));
    CreateRows();
    for (int i = 0; i < kRows; ++i) {
        const Row& row = rows_[size_t(i)];
        LimitNameTyping(*row.name);
        WatchRowControls(i, {row.name, row.phantom, row.gain, row.gain->lineEdit()});
        WatchRowName(i);
        NameRowControls(i);
        NameRowControl(*row.phantom, i, QStringLiteral("phantom power"));
        // The label keeps its text as its name: the outputs the input feeds.
        row.destination->setAccessibleDescription(QStringLiteral("Input %1 outputs").arg(i + 1));
        // Every change the page does not make itself (a click, a key, a screen reader):
        // ApplyPhantom skips the page's own, made with updating_ set.
        connect(row.phantom, &QCheckBox::toggled, this, [this, i] { ApplyPhantom(i); });
        // activated comes only from a choice by the user, so selecting an item from code does not
        // reach ApplyGainSelection.
        connect(row.gain, &QComboBox::activated, this, [this, i] { ApplyGainSelection(i); });
    }
    connect(panel_, &CSiltaGainPanel::vGainChanged, this, &CSiltaInputsForm::OnGainChanged);
    connect(panel_, &CSiltaGainPanel::vPhantomChanged, this, &CSiltaInputsForm::OnPhantomChanged);
    connect(panel_, &CSiltaGainPanel::vPADChanged, this, &CSiltaInputsForm::OnPADChanged);
    // A negative size from the panel leaves the member's default index in place.
    if (panel_->iGetSize() >= 0) panelSizeIndex_ = panel_->iGetSize();
    DeriveVariants();
    HideAllRows();
    // HideAllRows has set this flag and normally ShowRows clears it; no rows are shown yet, so it
    // is cleared here.
    layingOut_ = false;
    panel_->hide();
    ComputeExtent(cache_.typeCode, 0);
    keys_ = new CSiltaPageKeys(this, [this](uint16_t command) { OnKey(command); });
}

CSiltaInputsForm::~CSiltaInputsForm() = default;

// Puts updating_ back to its former value instead of clearing it: RefreshAnalogValues calls this
// in the middle of its loop and still needs the flag for the phantom boxes of the rows that
// follow. Callers select the gain again afterwards.
void CSiltaInputsForm::RefillPadList(int row, bool padOn) {
    const bool updating = updating_;
    updating_ = true;
    FillGainComboBox(*rows_[size_t(row)].gain, FillGainComboType5(padOn, shownSlot_, RightsContext()));
    updating_ = updating;
}

void CSiltaInputsForm::FillGainCombos(const CSiltaDevice& device, int n) {
    const CSiltaChannelGroupView view = GroupView(device);
    const CSiltaPageRightsContext context = RightsContext();
    for (int i = 0; i < n; ++i) {
        const int c = view.RowToChannel(i);
        const int kind = device.GetConnectorKind(c);
        // Only connectors of the PAD kind have their state read and cached; for the others the
        // list is asked for as if the PAD were on.
        uint8_t pad = 1;
        if (kind == kConnectorKindPad) {
            pad = device.GetPad(c);
            (void)padCache_.Set(c, pad);
        }
        FillGainComboBox(*rows_[size_t(i)].gain, FillGainCombo(kind, pad != 0, device.id, context));
    }
}

// Only adds entries, so callers clear the labels first. The destinations of all rows are collected
// in one pass, and each entry names the row it belongs to.
void CSiltaInputsForm::FillDestinations(const CSiltaDevice& device) {
    const CSiltaNetwork& network = host_.Document().network;
    for (const InputDestination& d : CollectInputDestinations(network, device.id, GroupView(device)))
        rows_[size_t(d.row)].destination->AddDestination(d.output, d.deviceId, d.name);
}

// Rebuilds the page for the selected device. The model is read in one block under the lock, and
// rights, meters and highlight follow once the rows are filled.
void CSiltaInputsForm::ShowSelection() {
    BeginRowsRebuild();
    CSiltaDocTqs& document = host_.Document();
    const uint8_t slot = document.selectedDevice;
    if (slot == kNoSlot) return;
    {
        CSiltaNetworkLock lock(document.network);
        const CSiltaDevice* device = document.network.GetDevice(slot);
        if (device == nullptr) return;
        // Without this, setChecked on a phantom box below would run ApplyPhantom and write the
        // value back as an edit.
        updating_ = true;
        // Type and row count are read from the cache after this call, because it is what brings
        // them up to date.
        const bool changed = UpdateInputsLayoutCache(cache_, *device, SelectedGroup());
        const uint8_t type = cache_.typeCode;
        const int n = cache_.rowCount;
        // The gain lists' slot is the shown one from here on.
        shownSlot_ = slot;
        labels_.pageSlot = slot;
        labels_.pageGroup = cache_.group;
        if (changed) {
            // The rows stay hidden while lists are filled and controls moved; ShowRows brings them
            // back only after the values are in.
            HideAllRows();
            FillGainCombos(*device, n);
            PlaceRows(n, type);
        } else if (HasPadSwitch(type)) {
            // The layout can stay the same while the device or its PAD states differ, and the
            // contents of these lists depend on both.
            FillGainCombos(*device, n);
        }
        const GainPanelScope scope{.group = cache_.group, .device = device, .inputs = true};
        (void)panel_->SetupGainPanel(scope, host_.Options().GUIEnableFlags, kMargin);
        const CSiltaChannelGroupView view = GroupView(*device);
        for (int i = 0; i < n; ++i) {
            const Row& row = rows_[size_t(i)];
            const int c = view.RowToChannel(i);
            row.destination->ClearDestinations();
            ShowModelName(*row.name, QString::fromStdU16String(device->GetName(c)));
            if (HasPhantomSwitch(type)) row.phantom->setChecked(device->GetPhantom(c) != 0);
            (void)SelectComboItemByData(*row.gain, device->GetGain(c));
            (void)panel_->bSetPAD(i, device->GetPad(c) != 0);
            // The meter is bound by the index RowToIndex gives, not by the channel number the
            // model reads above use.
            row.level->Bind(slot, view.RowToIndex(i), true);
        }
        FillDestinations(*device);
        if (changed) {
            // The order matters: ShowRows decides whether the panel is hidden, and ComputeExtent
            // counts the panel's width only when it is not.
            ShowRows(type, n);
            ComputeExtent(type, n);
        }
        updating_ = false;
    }
    // Takes the lock itself and finds the device through ShownDevice, so the shown slot and the
    // cached type must already be the new ones.
    RefreshRightsAndLevels();
    // Comes last because the highlight band is worked out from the cached type and the new row
    // positions.
    EndRowsRebuild();
}

void CSiltaInputsForm::RefreshRightsAndLevels() {
    CSiltaDocTqs& document = host_.Document();
    CSiltaNetworkLock lock(document.network);
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return;
    const CSiltaPageRights rights = GetPageRights(device, shownSlot_, RightsContext());
    panel_->vSetGainEnabled(rights.gain);
    panel_->vSetPhantomEnabled(rights.phantom);
    panel_->vSetPADEnabled(rights.pad);
    const int warning = ClampWarningLevel(host_.Options().WarningLevel);
    const CSiltaChannelGroupView view = GroupView(*device);
    for (int i = 0; i < cache_.rowCount; ++i) {
        const Row& row = rows_[size_t(i)];
        const int c = view.RowToChannel(i);
        // The page's rights are combined with what the single channel has, so two rows of one
        // device can end up with different controls enabled.
        const InputsRowEnable e =
            GetInputsRowEnable(rights, device->HasGain(c), device->GetExtra(c), device->GetConnectorKind(c));
        row.name->setEnabled(e.name);
        row.gain->setEnabled(e.gainCombo);
        (void)panel_->bSetGainLeverEnabled(i, e.gainLever);
        (void)panel_->bSetGainLeverReadOnly(i, e.gainLeverReadOnly);
        (void)panel_->bSetPhantomEnabled(i, e.phantomSwitch);
        (void)panel_->bSetPADEnabled(i, e.padSwitch);
        row.phantom->setEnabled(e.phantomBox);
        row.level->SetWarningLevel(warning);
        const MeterReading reading = GetMeterReading(rights.levels, device->GetLevel(c), device->GetOverWarning(c));
        (void)row.level->SetLevel(reading.over, reading.value);
        // The flag belongs to the whole device, so when it is set the settings of every shown row
        // are read again; names are left alone.
        if (device->analogChanged != 0) {
            updating_ = true;
            RefreshRow(*device, i, c, false, true);
            updating_ = false;
        }
    }
}

// Callers hold the network lock and have updating_ set, since setChecked would otherwise come back
// as an edit. `name` and `settings` choose which half of the row is refreshed.
void CSiltaInputsForm::RefreshRow(const CSiltaDevice& device, int row, int channel, bool name, bool settings) {
    const Row& r = rows_[size_t(row)];
    if (name) {
        ShowModelName(*r.name, QString::fromStdU16String(device.GetName(channel)));
        MarkNameRefreshes();
    }
    if (!settings) return;
    const uint8_t pad = device.GetPad(channel);
    // The list is refilled before SelectGain looks for the gain in it, and only when the PAD
    // differs from the state it was filled for.
    if (device.GetConnectorKind(channel) == kConnectorKindPad && pad != padCache_.Get(channel)) {
        (void)padCache_.Set(channel, pad);
        RefillPadList(row, pad != 0);
    }
    const int gain = device.GetGain(channel);
    SelectGain(row, gain);
    r.phantom->setChecked(device.GetPhantom(channel) != 0);
    (void)panel_->bSetGain(row, gain);
    (void)panel_->bSetPhantom(row, device.GetPhantom(channel) != 0);
    (void)panel_->bSetPAD(row, pad != 0);
}

void CSiltaInputsForm::RefreshChannel(int channel, bool name, bool settings) {
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* device = ShownDevice();
    // Outputs, and inputs that map to none of the shown rows, are ignored.
    if (device == nullptr || !device->IsInput(channel)) return;
    const int row = GroupView(*device).ChannelToRow(channel);
    if (row < 0 || row >= cache_.rowCount) return;
    updating_ = true;
    RefreshRow(*device, row, channel, name, settings);
    updating_ = false;
}

// Reads phantom, PAD and gain again for all rows, but not names, rights or meters.
void CSiltaInputsForm::RefreshAnalogValues() {
    if (!HasAnalogChannels(cache_.typeCode)) return;
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return;
    const CSiltaChannelGroupView view = GroupView(*device);
    updating_ = true;
    for (int i = 0; i < cache_.rowCount; ++i) {
        const int c = view.RowToChannel(i);
        if (HasPhantomSwitch(cache_.typeCode)) {
            (void)panel_->bSetPhantom(i, device->GetPhantom(c) != 0);
            rows_[size_t(i)].phantom->setChecked(device->GetPhantom(c) != 0);
        }
        if (HasPadSwitch(cache_.typeCode) && device->GetConnectorKind(c) == kConnectorKindPad) {
            const uint8_t pad = device->GetPad(c);
            if (pad != padCache_.Get(c)) {
                (void)padCache_.Set(c, pad);
                RefillPadList(i, pad != 0);
            }
            (void)panel_->bSetPAD(i, pad != 0);
        }
        (void)panel_->bSetGain(i, device->GetGain(c));
        SelectGain(i, device->GetGain(c));
    }
    updating_ = false;
}

void CSiltaInputsForm::RefreshGains() { RefreshRowGains(); }

// Refills the lists without comparing against padCache_, because here the PAD function may have
// changed while the PAD state itself did not.
void CSiltaInputsForm::RefreshPadLimits(bool padFunction) {
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return;
    const CSiltaChannelGroupView view = GroupView(*device);
    for (int i = 0; i < cache_.rowCount; ++i) {
        const int c = view.RowToChannel(i);
        if (device->GetConnectorKind(c) != kConnectorKindPad) continue;
        (void)panel_->bSetPADLimits(i, padFunction, kPadLimitLower, kPadLimitUpper);
        (void)padCache_.Set(c, device->GetPad(c));
        RefillPadList(i, device->GetPad(c) != 0);
        SelectGain(i, device->GetGain(c));
    }
}

void CSiltaInputsForm::RefreshOutputLabels() {
    if (IsAnalogSatelliteType(cache_.typeCode)) return;
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return;
    // All labels are emptied before the new destinations are added, otherwise routes that no
    // longer exist would stay listed.
    for (int i = 0; i < cache_.rowCount; ++i) rows_[size_t(i)].destination->ClearDestinations();
    FillDestinations(*device);
}

}  // namespace silta
