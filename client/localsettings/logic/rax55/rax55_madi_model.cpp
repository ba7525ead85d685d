#include "client/localsettings/logic/rax55/rax55_madi_model.h"

#include "client/localsettings/logic/rax55/rax55_card_rows.h"
#include "client/localsettings/logic/rax55/rax55_ids.h"
#include "model/traits/card_module_names.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

constexpr std::size_t kRax55MadiRowCount = 7;

}  // namespace

CSiltaRax55MadiEditorModel::CSiltaRax55MadiEditorModel() : CSiltaRax55EditorModel(true) {
    for (std::size_t r = 0; r < madiStandards.size(); ++r) {
        madiStandards[r] = CLsList(rax55::kMadiStandards[r], LsField::kMadiStreams);
        madiChannels[r] = CLsList(rax55::kMadiChannels[r], LsField::kMadiStreams);
        Register(madiStandards[r], madiChannels[r]);
    }
    for (std::size_t r = 0; r < rowKinds.size(); ++r) {
        rowKinds[r] = CLsList(rax55::kTpRowKinds[r], LsField::kPortModules);
        rowLayouts[r] = CLsList(rax55::kTpRowLayouts[r], LsField::kPortModules);
        Register(rowKinds[r], rowLayouts[r]);
    }
}

void CSiltaRax55MadiEditorModel::SetUndefinedIdDefaults() {
    CSiltaLocalSettings& t = s();
    t.clockOutput.phase = 0.0;
    t.globalSetup.system.sampleRate = 1;
    t.clockSource = 0;
    t.clockOutput.kind = 0;
    t.ethernet = 0;
    t.globalSetup.system.systemEthernet = 0;
    for (CSiltaRs485Port& port : t.rs485.ports) port = {255, 0};
    t.videoA = t.videoB = CSiltaLocalSettings::kVideoDisabled;
    for (std::size_t i = 0; i < 8; ++i) t.madiStreams.entries[i] = {255, 64};
    for (std::size_t i = 0; i < kRax55MadiRowCount; ++i) t.modules[i] = {CSiltaModuleCode::kNoCard, 2};
    t.madiCatStreams.entries[2] = t.madiCatStreams.entries[3] = {255, 64};
}

void CSiltaRax55MadiEditorModel::CollectUndefinedPorts(std::vector<std::u16string>& items) {
    static constexpr const char16_t* kNames[] = {u" MADI 1 IN", u" MADI 1 OUT", u" MADI 2 IN", u" MADI 2 OUT"};
    for (std::size_t i = 0; i < 4; ++i) {
        CSiltaStreamEntry& entry = s().madiStreams.entries[i];
        if (entry.standard == 255 && entry.channels == 255) {
            items.push_back(kNames[i]);
            entry = {255, 64};
        }
    }
}

void CSiltaRax55MadiEditorModel::FillControls() {
    ids.Clear();
    for (uint8_t id = 0; id < 24; ++id) ids.Add(std::u16string(GetDeviceIdNumberText(id)), id);
    ids.Add(u"No ID", CSiltaLocalSettings::kNoId);
    UpdatePasteButton();
    SelectDeviceId(ids);
    // Online the RS485 choices are shown as the channel split leaves them.
    if (mode() != LsMode::kOffline) {
        AllocateSystemSetupChannels(s().globalSetup.system);
        s().Normalize();
    }
    FillShared();

    for (std::size_t r = 0; r < madiStandards.size(); ++r) {
        const CSiltaStreamEntry& entry = s().madiStreams.entries[r];
        madiStandards[r].Clear();
        for (const CLsItem& item : catStandards[0].items) madiStandards[r].Add(item.text, item.data);
        madiStandards[r].SelectByData(entry.standard);
        FillMadiChannels(madiChannels[r], entry.standard);
        madiChannels[r].SelectByData(entry.channels);
        madiChannels[r].enabled = entry.standard != 255;
    }
    for (std::size_t r = 0; r < rowKinds.size(); ++r) {
        const CSiltaModuleCode& code = s().modules[r];
        rowKinds[r].Clear();
        for (const uint8_t kind : Rax55RowKinds(true)) rowKinds[r].Add(std::u16string(GetModuleKindShortName(kind)), kind);
        rowKinds[r].SelectByData(code.kind);
        rowLayouts[r].Clear();
        for (uint8_t layout = 0; layout <= 7; ++layout)
            if (layout != 1 || code.kind != 2) rowLayouts[r].Add(std::u16string(GetPortLayoutName(layout)), layout);
        rowLayouts[r].SelectByData(code.layout);
        ApplyRowRule(r);
    }
    EnablePhaseBox();
    RefreshInputLabel();
}

void CSiltaRax55MadiEditorModel::ApplyRowRule(std::size_t row) {
    const uint8_t kind = rowKinds[row].SelectedData();
    CLsList& layouts = rowLayouts[row];
    if (kind == CSiltaModuleCode::kNoCard) {
        layouts.enabled = false;
    } else {
        layouts.enabled = true;
        const uint8_t remembered = layouts.SelectedData();
        const CRax55Layouts offered = Rax55TpRowLayouts(kind);
        layouts.Clear();
        for (const uint8_t layout : offered.offered) layouts.Add(std::u16string(GetPortLayoutName(layout)), layout);
        if (!layouts.SelectByData(remembered)) layouts.SelectByData(offered.preferred);
    }
    RefreshInputLabel();
}

void CSiltaRax55MadiEditorModel::ApplyNetworkMode() { masterPriority.visible = false; }

std::optional<std::u16string> CSiltaRax55MadiEditorModel::Budget(uint8_t rate) const {
    int inputs = 0, outputs = 0;
    for (std::size_t r = 0; r < rowKinds.size(); ++r) {
        inputs += CountLayoutInputs(rowKinds[r].SelectedData(), rowLayouts[r].SelectedData());
        outputs += CountLayoutOutputs(rowKinds[r].SelectedData(), rowLayouts[r].SelectedData());
    }
    return BudgetRefusal(u"Port Tova", inputs, outputs, GetTovaChannelLimit(rate));
}

bool CSiltaRax55MadiEditorModel::CheckBeforeWrite() {
    return CheckEthernetBytes() && CheckBudget(Budget(rates.SelectedData()));
}

void CSiltaRax55MadiEditorModel::GatherRows() {
    for (std::size_t r = 0; r < madiStandards.size(); ++r)
        s().madiStreams.entries[r] = {madiStandards[r].SelectedData(), madiChannels[r].SelectedData()};
    GatherCatRows();
    // Module code 7 has no row: it keeps what was read.
    for (std::size_t r = 0; r < rowKinds.size(); ++r)
        s().modules[r] = {rowKinds[r].SelectedData(), rowLayouts[r].SelectedData()};
}

void CSiltaRax55MadiEditorModel::GatherControls() {
    s().masterPriority = masterPriority.checked ? 1 : 0;
    s().globalSetup.system.sampleRate = rates.SelectedData();
    s().termination = termination.checked ? 1 : 0;
    GatherClock();
    s().globalSetup.system.systemEthernet = systemEthernet.checked ? 1 : 0;
    GatherRs485(true);
    GatherRows();
    GatherEthernet();
}

void CSiltaRax55MadiEditorModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    PasteRs485(source);
    PasteClockOutputAndPhase(source);
    EnablePhaseBox();
    if (mode() != LsMode::kDevice) return;
    masterPriority.checked = source.masterPriority != 0;
    if (rates.IndexOfData(source.globalSetup.system.sampleRate) >= 0)
        rates.SelectByData(source.globalSetup.system.sampleRate);
    clockSource.SelectByData(source.clockSource);
    termination.checked = source.termination != 0;
    localEthernet.checked = source.ethernet != 0;
    systemEthernet.checked = source.globalSetup.system.systemEthernet != 0;
    for (std::size_t r = 0; r < madiStandards.size(); ++r) {
        madiStandards[r].SelectByData(source.madiStreams.entries[r].standard);
        ApplyMadiStandard(madiStandards[r], madiChannels[r]);
        madiChannels[r].SelectByData(source.madiStreams.entries[r].channels);
    }
    PasteCatRows(source);
    const std::size_t rows = std::min<std::size_t>(rowKinds.size(), std::size_t(std::max(sourcePortCount, 0)));
    for (std::size_t r = 0; r < rows; ++r) {
        rowKinds[r].SelectByData(source.modules[r].kind);
        ApplyRowRule(r);
        rowLayouts[r].SelectByData(source.modules[r].layout);
    }
    s().emulation = source.emulation;
    RefreshInputLabel();
    PasteEthernet(source);
}

std::optional<std::u16string> CSiltaRax55MadiEditorModel::ValidateOffline() {
    if (!s().masterPriority && clockSource.SelectedData() == 2)
        return u"Clock source BNC is not compatible with not set master priority flag.";
    return Budget(s().globalSetup.system.sampleRate);
}

void CSiltaRax55MadiEditorModel::StoreOffline() {
    GatherClock();
    GatherRs485(false);
    GatherRows();
    GatherEthernet();
}

void CSiltaRax55MadiEditorModel::OnSelect(int id) {
    if (OnSharedSelect(id)) return;
    for (std::size_t r = 0; r < madiStandards.size(); ++r) {
        if (id == madiStandards[r].id) ApplyMadiStandard(madiStandards[r], madiChannels[r]);
        if (id == madiChannels[r].id) RefreshInputLabel();
    }
    for (std::size_t r = 0; r < rowKinds.size(); ++r) {
        if (id == rowKinds[r].id) ApplyRowRule(r);
        if (id == rowLayouts[r].id) RefreshInputLabel();
    }
}

void CSiltaRax55MadiEditorModel::OnCheck(int id) {
    // "System" reshapes the channel split at once (its RS485 lists follow at the next
    // input change); the configuration owns it offline.
    if (id != systemEthernet.id || mode() == LsMode::kOffline) return;
    s().globalSetup.system.systemEthernet = systemEthernet.checked ? 1 : 0;
    AllocateSystemSetupChannels(s().globalSetup.system);
    s().Normalize();
}

int CSiltaRax55MadiEditorModel::SelectedInputs() const {
    int total = 0;
    for (std::size_t r = 0; r < madiStandards.size(); r += 2)
        if (madiStandards[r].SelectedData() != 255) total += madiChannels[r].SelectedData(0);
    if (catStandards[0].SelectedData() != 255) total += catChannels[0].SelectedData(0);
    for (std::size_t r = 0; r < rowKinds.size(); ++r)
        total += CountLayoutInputs(rowKinds[r].SelectedData(), rowLayouts[r].SelectedData());
    return total;
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeRax55MadiEditorModel(LsEditorKind) {
    return std::make_unique<CSiltaRax55MadiEditorModel>();
}

}  // namespace silta
