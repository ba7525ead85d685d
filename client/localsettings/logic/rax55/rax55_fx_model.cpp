#include "client/localsettings/logic/rax55/rax55_fx_model.h"

#include "client/localsettings/logic/rax55/rax55_card_rows.h"
#include "client/localsettings/logic/rax55/rax55_ids.h"
#include "model/traits/card_module_names.h"
#include "model/traits/enumeration_names.h"

namespace silta {

CSiltaRax55FxEditorModel::CSiltaRax55FxEditorModel() : CSiltaRax55EditorModel(false) {
    for (std::size_t r = 0; r < rowKinds.size(); ++r) {
        rowKinds[r] = CLsList(rax55::kFxRowKinds[r], LsField::kPortModules);
        rowLayouts[r] = CLsList(rax55::kFxRowLayouts[r], LsField::kPortModules);
        Register(rowKinds[r], rowLayouts[r]);
    }
}

void CSiltaRax55FxEditorModel::SetUndefinedIdDefaults() {
    CSiltaLocalSettings& t = s();
    t.clockOutput.phase = 0.0;
    t.globalSetup.system.sampleRate = 1;
    t.clockSource = 0;
    t.clockOutput.kind = 0;
    t.ethernet = 0;
    t.globalSetup.system.systemEthernet = 1;
    for (CSiltaRs485Port& port : t.rs485.ports) port = {255, 0};
    t.videoA = t.videoB = CSiltaLocalSettings::kVideoDisabled;
    t.modules[1] = {0, 0};
    t.modules[2] = t.modules[3] = {0, 2};
    t.madiCatStreams.entries[2] = t.madiCatStreams.entries[3] = {255, 64};
}

void CSiltaRax55FxEditorModel::CollectUndefinedPorts(std::vector<std::u16string>& items) {
    static constexpr const char16_t* kNames[] = {u" B", u" C", u" D"};
    for (std::size_t i = 1; i <= 3; ++i) {
        CSiltaModuleCode& code = s().modules[i];
        if (code.kind == 255 || code.layout == 255) {
            items.push_back(kNames[i - 1]);
            code = {0, 2};
        }
    }
}

void CSiltaRax55FxEditorModel::FillControls() {
    ids.Clear();
    for (uint8_t id = 0; id < 24; ++id) ids.Add(std::u16string(GetDeviceIdNumberText(id)), id);
    UpdatePasteButton();
    ids.SelectByData(s().id);  // an ID outside the list stays unselected, without a line
    FillShared();

    for (std::size_t r = 0; r < rowKinds.size(); ++r) {
        const CSiltaModuleCode& code = s().modules[r];
        rowKinds[r].Clear();
        for (const uint8_t kind : Rax55RowKinds(r == 0))
            rowKinds[r].Add(std::u16string(GetModuleKindShortName(kind)), kind);
        rowKinds[r].SelectByData(code.kind);
        rowLayouts[r].Clear();
        for (uint8_t layout = 0; layout <= (r == 0 ? 8 : 7); ++layout)
            rowLayouts[r].Add(std::u16string(GetPortLayoutName(layout)), layout);
        ApplyRowRule(r);
        rowLayouts[r].SelectByData(code.layout);
    }
    // The model's own card row is shown only.
    rowKinds[0].enabled = rowLayouts[0].enabled = false;

    if (mode() == LsMode::kOffline)
        ApplyClockOutputRule();  // a disabled output opens at "0 line"
    else
        EnablePhaseBox();  // the values stay as read: an untouched Write keeps them
    RefreshInputLabel();
}

void CSiltaRax55FxEditorModel::ApplyRowRule(std::size_t row) {
    const uint8_t kind = rowKinds[row].SelectedData();
    CLsList& layouts = rowLayouts[row];
    if (kind == CSiltaModuleCode::kNoCard) {
        layouts.enabled = false;
    } else {
        layouts.enabled = row != 0;
        const CRax55Layouts offered = Rax55FxRowLayouts(kind);
        layouts.Clear();
        for (const uint8_t layout : offered.offered) layouts.Add(std::u16string(GetPortLayoutName(layout)), layout);
        layouts.SelectByData(offered.preferred);
    }
    RefreshInputLabel();
}

void CSiltaRax55FxEditorModel::ApplyNetworkMode() { masterPriority.visible = false; }

std::optional<std::u16string> CSiltaRax55FxEditorModel::Budget(uint8_t rate) const {
    int inputs = 0, outputs = 0;
    for (std::size_t r = 0; r < rowKinds.size(); ++r) {
        inputs += CountLayoutInputs(rowKinds[r].SelectedData(), rowLayouts[r].SelectedData());
        outputs += CountLayoutOutputs(rowKinds[r].SelectedData(), rowLayouts[r].SelectedData());
    }
    return BudgetRefusal(u"Tova", inputs, outputs, GetTovaChannelLimit(rate));
}

bool CSiltaRax55FxEditorModel::CheckBeforeWrite() {
    return CheckEthernetBytes() && CheckBudget(Budget(rates.SelectedData()));
}

void CSiltaRax55FxEditorModel::GatherRows() {
    // Row 0 is the model's own card: written back as read.
    for (std::size_t r = 1; r < rowKinds.size(); ++r)
        s().modules[r] = {rowKinds[r].SelectedData(), rowLayouts[r].SelectedData()};
}

void CSiltaRax55FxEditorModel::GatherControls() {
    s().masterPriority = masterPriority.checked ? 1 : 0;
    s().globalSetup.system.sampleRate = rates.SelectedData();
    GatherClock();
    s().globalSetup.system.systemEthernet = systemEthernet.checked ? 1 : 0;
    GatherRs485(false);
    GatherRows();
    GatherCatRows();
    GatherEthernet();
}

void CSiltaRax55FxEditorModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    (void)sourcePortCount;
    PasteRs485(source);
    clockSource.SelectByData(source.clockSource);
    PasteClockOutputAndPhase(source);
    if (mode() == LsMode::kDevice) {
        masterPriority.checked = source.masterPriority != 0;
        if (rates.IndexOfData(source.globalSetup.system.sampleRate) >= 0)
            rates.SelectByData(source.globalSetup.system.sampleRate);
        termination.checked = source.termination != 0;
        localEthernet.checked = source.ethernet != 0;
        systemEthernet.checked = source.globalSetup.system.systemEthernet != 0;
        for (std::size_t r = 1; r < rowKinds.size(); ++r) {
            rowKinds[r].SelectByData(source.modules[r].kind);
            ApplyRowRule(r);
            rowLayouts[r].SelectByData(source.modules[r].layout);
        }
        PasteCatRows(source);
        RefreshInputLabel();
        PasteEthernet(source);
    }
    ApplyClockOutputRule();
}

std::optional<std::u16string> CSiltaRax55FxEditorModel::ValidateOffline() {
    return Budget(s().globalSetup.system.sampleRate);
}

void CSiltaRax55FxEditorModel::StoreOffline() {
    GatherClock();
    GatherRs485(false);
    GatherRows();
    GatherCatRows();
    GatherEthernet();
}

void CSiltaRax55FxEditorModel::OnSelect(int id) {
    if (OnSharedSelect(id)) return;
    for (std::size_t r = 0; r < rowKinds.size(); ++r) {
        if (id == rowKinds[r].id) ApplyRowRule(r);
        if (id == rowLayouts[r].id) RefreshInputLabel();
    }
}

int CSiltaRax55FxEditorModel::SelectedInputs() const {
    int total = 0;
    for (std::size_t r = 0; r < rowKinds.size(); ++r)
        total += CountLayoutInputs(rowKinds[r].SelectedData(), rowLayouts[r].SelectedData());
    if (catStandards[0].SelectedData() != 255) total += catChannels[0].SelectedData(0);
    return total;
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeRax55FxEditorModel(LsEditorKind) {
    return std::make_unique<CSiltaRax55FxEditorModel>();
}

}  // namespace silta
