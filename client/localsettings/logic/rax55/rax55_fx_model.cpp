#include "client/localsettings/logic/rax55/rax55_fx_model.h"

#include "client/localsettings/logic/rax55/rax55_card_rows.h"
#include "client/localsettings/logic/rules/id_lists.h"

namespace silta {

CSiltaLsRax55FxModel::CSiltaLsRax55FxModel() { MakeCardRows(kLsIdPortKinds, kLsIdPortLayouts); }

const CLsLayoutPolicy& CSiltaLsRax55FxModel::Policy() const { return Rax55FxLayoutPolicy(); }

void CSiltaLsRax55FxModel::SetUndefinedIdDefaults() {
    SetSharedUndefinedIdDefaults(1);
    s().modules[1] = {0, 0};
    s().modules[2] = s().modules[3] = {0, 2};
}

void CSiltaLsRax55FxModel::CollectUndefinedPorts(std::vector<std::u16string>& items) {
    static constexpr const char16_t* kNames[] = {u" B", u" C", u" D"};
    for (std::size_t i = 1; i <= 3; ++i) {
        CSiltaModuleCode& code = s().modules[i];
        if (code.kind == 255 || code.layout == 255) {
            items.push_back(kNames[i - 1]);
            code = {0, 2};
        }
    }
}

void CSiltaLsRax55FxModel::FillControls() {
    FillIdList(ids);
    UpdatePasteButton();
    ids.SelectByData(s().id);  // an ID outside the list stays unselected, without a line
    FillShared();

    FillCardRows(1);
    for (std::size_t r = 0; r < cardRows.size(); ++r) {
        CLsPortRow& row = cardRows[r];
        // A kind's rule chose its layout; opening shows the stored one where the kind offers it.
        if (r == 0 && row.module.SelectedData() == CSiltaModuleCode::kNoCard) row.layout.Add(u"4/4 Standard", 8);
        row.layout.SelectByData(s().modules[r].layout);
    }
    // The model's own card is shown only.
    cardRows[0].module.enabled = cardRows[0].layout.enabled = false;

    if (mode() == LsMode::kOffline) {
        ApplyClockOutputRule();  // a disabled output opens at "0 line"
        phaseShift_.Hold(s().clockOutput);  // what an untouched OK stores
    } else {
        EnablePhaseBox();
    }
    RefreshInputLabel();
}

void CSiltaLsRax55FxModel::ApplyNetworkMode() { masterPriority.visible = false; }

bool CSiltaLsRax55FxModel::CheckBeforeWrite() {
    return CheckEthernetBytes(ethernet) && CheckBudget(TovaWording::kTova, rates.SelectedData());
}

void CSiltaLsRax55FxModel::GatherControls() {
    s().masterPriority = masterPriority.Byte();
    s().globalSetup.system.sampleRate = rates.Gathered(s().globalSetup.system.sampleRate);
    GatherClock();
    s().globalSetup.system.systemEthernet = systemEthernet.Byte();
    rs485.Gather(s().rs485, true);
    GatherCardRows(1);  // the model's own card is written back as read
    for (std::size_t r = 0; r < cat.size(); ++r) cat[r].Gather(s().madiCatStreams.entries[2 + r]);
    ethernet.Gather(s().ethernetSetup);
}

void CSiltaLsRax55FxModel::PasteFrom(const CSiltaLocalSettings& source, int) {
    PasteRs485(source);
    PasteValue(clockSource, s().clockSource, source.clockSource);
    PasteClockOutputAndPhase(source);
    if (mode() == LsMode::kDevice) {
        masterPriority.Show(source.masterPriority);
        PasteSampleRate(rates, source.globalSetup.system.sampleRate);
        PasteUnwritten(LsField::kTermination, u"75 Ohm termination", source.termination, s().termination);
        localEthernet.Show(source.ethernet);
        PasteCardRows(source, 1, cardRows.size(), 0, true);
        for (std::size_t r = 0; r < cat.size(); ++r) cat[r].Paste(source.madiCatStreams.entries[2 + r]);
        RefreshInputLabel();
        ethernet.Paste(source.ethernetSetup);
    }
    // The phase as pasted, as opening shows the phase read.
    EnablePhaseBox();
}

std::optional<std::u16string> CSiltaLsRax55FxModel::ValidateOffline() {
    if (!CheckEthernetBytes(ethernet)) return std::u16string();
    // The budget refuses with the information icon, shown here; the empty refusal keeps OK open.
    if (!CheckBudget(TovaWording::kTova, s().globalSetup.system.sampleRate)) return std::u16string();
    return std::nullopt;
}

void CSiltaLsRax55FxModel::StoreOffline() {
    GatherClock();
    rs485.Gather(s().rs485, true);
    GatherCardRows(1);
    for (std::size_t r = 0; r < cat.size(); ++r) cat[r].Gather(s().madiCatStreams.entries[2 + r]);
    ethernet.Gather(s().ethernetSetup);
}

void CSiltaLsRax55FxModel::OnSelect(int id) { OnSharedSelect(id); }

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsRax55FxModel(LsEditorKind) {
    return std::make_unique<CSiltaLsRax55FxModel>();
}

}  // namespace silta
