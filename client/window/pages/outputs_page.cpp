/*
 * Fills the output rows from the selected device and carries edits back to it. RebuildOutputs
 * updates cache_, lays the rows out again if that reports a change, loads names, sources and
 * gains, and then has RefreshRowStates set the enables and meters. The narrower refreshes rely on
 * the cache_ and shownSlot_ that a rebuild left behind and translate between rows and channels
 * through GroupView. Edits from the row controls and the gain panel are written through Edit,
 * while updating_ keeps the page's own writes from coming back as edits.
 */
#include "client/window/pages/outputs_page.h"

#include <QComboBox>
#include <QLineEdit>

#include "client/core/document/document_tqs.h"
#include "client/core/pages/level_meter_rules.h"
#include "client/core/options/options.h"
#include "client/core/pages/outputs_page_rules.h"
#include "client/widgets/combo_helpers.h"
#include "client/widgets/gain_panel.h"
#include "client/widgets/level_meter.h"
#include "client/widgets/page_keys.h"
#include "client/window/pages/name_edit_rule.h"
#include "client/window/view.h"
#include "model/device/device.h"
#include "model/traits/device_type_traits.h"

namespace silta {

CSiltaOutputsForm::CSiltaOutputsForm(ISiltaViewHost& host, QWidget* parent)
    : CSiltaChannelRowsPage(host, false, parent), labels_(host) {
    setObjectName(QStringLiteral("OutputsPage"));
    CreateRows();
    for (int i = 0; i < kRows; ++i) {
        const Row& row = rows_[size_t(i)];
        LimitNameTyping(*row.name);
        WatchRowControls(i, {row.name, row.gain, row.gain->lineEdit()});
        WatchRowName(i);
        NameRowControls(i);
        // The label keeps its text as its name: the input that feeds the output.
        row.source->setAccessibleDescription(QStringLiteral("Output %1 source").arg(i + 1));
        // Qt sends activated for a choice the user makes, not when code changes the current item,
        // so filling or selecting from the model does not arrive here.
        connect(row.gain, &QComboBox::activated, this, [this, i] { ApplyGainFromList(i); });
    }
    connect(panel_, &CSiltaGainPanel::vGainChanged, this, &CSiltaOutputsForm::OnGainChanged);
    DeriveKinds();
    HideAllRows();
    // HideAllRows has set this flag and ShowRows normally clears it; no ShowRows follows here, so
    // it is cleared by hand.
    layingOut_ = false;
    panel_->hide();
    ComputeExtent(cache_.typeCode, 0);
    keys_ = new CSiltaPageKeys(this, [this](uint16_t command) { OnKey(command); });
}

CSiltaOutputsForm::~CSiltaOutputsForm() = default;

void CSiltaOutputsForm::FillGainCombos(const CSiltaDevice& device, int n) {
    const CSiltaChannelGroupView view = GroupView(device);
    const CSiltaPageRightsContext context = RightsContext();
    // The list is made row by row because the connector kind of the row's channel helps decide
    // which gains it offers.
    for (int i = 0; i < n; ++i)
        FillGainComboBox(*rows_[size_t(i)].gain,
                         FillGainCombo(device.GetConnectorKind(view.RowToChannel(i)), true, device.id, context));
}

void CSiltaOutputsForm::ShowSource(int row, const CSiltaDevice& device, int channel) {
    CSiltaChannelSource source;  // none when the model has no such channel
    device.GetSource(channel, source);
    rows_[size_t(row)].source->SetSource(GetSourceInputName(host_.Document().network, source), source.device,
                                         source.channel);
}

void CSiltaOutputsForm::ShowMeter(int row, const CSiltaDevice& device, int channel, bool metersOn) {
    const MeterReading reading = GetOutputMeterReading(host_.Document().network, device, channel, metersOn);
    (void)rows_[size_t(row)].level->SetLevel(reading.over, reading.value);
}

void CSiltaOutputsForm::RebuildOutputs() {
    BeginRowsRebuild();
    CSiltaDocTqs& document = host_.Document();
    const uint8_t slot = document.selectedDevice;
    if (slot == kNoSlot) return;
    {
        CSiltaNetworkLock lock(document.network);
        const CSiltaDevice* device = document.network.GetDevice(slot);
        if (device == nullptr) return;
        // Setting a name below fires textChanged. While this flag is set RenameOutput returns at
        // once, so loading the model's names does not write them back as renames.
        updating_ = true;
        // This has to come before anything that reads the type, row count or group, since all
        // three are taken from cache_. The result tells whether the rows must be placed again or
        // only need new values.
        const bool changed = UpdateInputsLayoutCache(cache_, *device, SelectedGroup(), false);
        const uint8_t type = cache_.typeCode;
        const int n = cache_.rowCount;
        shownSlot_ = slot;
        // The panel is set up before PlaceRows, which reads the panel's size and height to find
        // where the rows begin.
        const GainPanelScope scope{.group = cache_.group, .device = device, .inputs = false};
        (void)panel_->SetupGainPanel(scope, host_.Options().GUIEnableFlags, kMargin);
        if (changed) {
            HideAllRows();
            FillGainCombos(*device, n);
            PlaceRows(n, type);
        }
        const CSiltaChannelGroupView view = GroupView(*device);
        for (int i = 0; i < n; ++i) {
            const Row& row = rows_[size_t(i)];
            const int c = view.RowToChannel(i);
            ShowModelName(*row.name, QString::fromStdU16String(device->GetName(c)));
            row.level->Bind(slot, view.RowToIndex(i), false);
            ShowSource(i, *device, c);
            (void)SelectComboItemByData(*row.gain, device->GetGain(c));
        }
        // The rows appear only once their values are in, so they do not show up with the previous
        // device's texts. ComputeExtent comes after ShowRows because it asks whether the panel is
        // hidden.
        if (changed) {
            ShowRows(type, n);
            ComputeExtent(type, n);
        }
        labels_.pageSlot = slot;
        labels_.pageGroup = cache_.group;
        updating_ = false;
    }
    // Run on every rebuild, also when the layout is unchanged: another device of the same type can
    // come with other rights and channels without gain.
    RefreshRowStates();
    EndRowsRebuild();
}

void CSiltaOutputsForm::RefreshRowStates() {
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return;
    const CSiltaPageRightsContext context = RightsContext();
    // Rights and label state hold for the whole device and are worked out once; the loop combines
    // them with HasGain, which can differ from channel to channel.
    const CSiltaPageRights rights = GetPageRights(device, shownSlot_, context);
    const bool labels = OutputsLabelsEnabled(device, context);
    panel_->vSetGainEnabled(rights.gain);
    const int warning = ClampWarningLevel(host_.Options().WarningLevel);
    const CSiltaChannelGroupView view = GroupView(*device);
    for (int i = 0; i < cache_.rowCount; ++i) {
        const Row& row = rows_[size_t(i)];
        const int c = view.RowToChannel(i);
        const OutputsRowEnable e = GetOutputsRowEnable(rights, labels, device->HasGain(c));
        row.name->setEnabled(e.name);
        row.source->setEnabled(e.sourceLabel);
        row.gain->setEnabled(e.gainCombo);
        (void)panel_->bSetGainLeverEnabled(i, e.gainLever);
        row.level->SetWarningLevel(warning);
        ShowMeter(i, *device, c, rights.levels);
    }
}

void CSiltaOutputsForm::RefreshSources() {
    // The type is read from cache_, so this exit needs neither the lock nor the device.
    if (IsAnalogSatelliteType(cache_.typeCode)) return;
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return;
    const bool metersOn = GetPageRights(device, shownSlot_, RightsContext()).levels;
    const CSiltaChannelGroupView view = GroupView(*device);
    for (int i = 0; i < cache_.rowCount; ++i) {
        const int c = view.RowToChannel(i);
        ShowSource(i, *device, c);
        ShowMeter(i, *device, c, metersOn);
    }
}

void CSiltaOutputsForm::RefreshGains() {
    if (HasAnalogChannels(cache_.typeCode)) RefreshRowGains();
}

void CSiltaOutputsForm::UpdateOutputChannel(int channel) {
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr || channel < 0 || device->IsInput(channel)) return;
    const int row = GroupView(*device).ChannelToRow(channel);
    // A channel that has no row in the shown group ends here, before any control is touched.
    if (row < 0 || row >= cache_.rowCount) return;
    const Row& r = rows_[size_t(row)];
    // Covers the name as well as both gain controls, so that RenameOutput and OnGainChanged ignore
    // whatever signals these writes cause.
    updating_ = true;
    ShowModelName(*r.name, QString::fromStdU16String(device->GetName(channel)));
    const int gain = device->GetGain(channel);
    SelectGain(row, gain);
    (void)panel_->bSetGain(row, gain);
    updating_ = false;
    MarkNameRefreshes();
}

bool CSiltaOutputsForm::ShowOutputGain(int output, int gain, uint8_t slot) {
    if (slot != shownSlot_) return false;
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return false;
    // The output is an index of the kind RowToIndex gives to the meters in RebuildOutputs, not a
    // channel number, hence IndexToRow here and ChannelToRow in UpdateOutputChannel.
    const int row = GroupView(*device).IndexToRow(output);
    if (row < 0 || row >= cache_.rowCount) return false;
    SelectGain(row, gain);
    return panel_->bSetGain(row, gain);
}

// ---- Edits

void CSiltaOutputsForm::RenameOutput(int row) {
    if (updating_ || row < 0 || row >= cache_.rowCount) return;
    const std::u16string text = rows_[size_t(row)].name->text().toStdU16String();
    // Edit supplies the device and the row's channel; the callback stores the value and returns
    // the flag that names what changed. The text is copied out of the control beforehand.
    const bool written = Edit(row, [&](CSiltaDevice& device, int c) {
        device.SetName(c, text);
        return kChannelFlagName;
    });
    if (written) MarkNameRefreshes();
}

void CSiltaOutputsForm::ApplyGainFromList(int row) {
    if (updating_ || row < 0 || row >= cache_.rowCount) return;
    QComboBox& combo = *rows_[size_t(row)].gain;
    const std::optional<int> gain = ComboItemGain(combo, combo.currentIndex());
    // An entry that yields no gain ends the edit before the device is touched.
    if (!gain) return;
    const bool written = Edit(row, [&](CSiltaDevice& device, int c) {
        device.SetGain(c, int8_t(*gain));
        return kChannelFlagGainPad;
    });
    if (!written) return;
    // Both the remembered index and the lever follow only after a successful write, so a refused
    // one leaves them at the earlier gain.
    savedSelection_ = combo.currentIndex();
    (void)panel_->bSetGain(row, *gain);
}

void CSiltaOutputsForm::OnGainChanged(int lever, int gain) {
    if (updating_ || lever < 0 || lever >= cache_.rowCount) return;
    // A lever's index is its row, so the gain list of the same row is brought in line with the
    // lever.
    SelectGain(lever, gain);
    (void)Edit(lever, [&](CSiltaDevice& device, int c) {
        device.SetGain(c, int8_t(gain));
        return kChannelFlagGainPad;
    });
}

}  // namespace silta
