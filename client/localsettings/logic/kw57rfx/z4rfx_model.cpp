#include "client/localsettings/logic/kw57rfx/z4rfx_model.h"

#include <memory>

#include "client/localsettings/logic/rules/clock_lists.h"
#include "model/traits/device_type_names.h"

namespace silta {
namespace {

CKw57FxVariant kw57Z4RVariant(bool src) {
    CKw57FxVariant v;
    v.rateCount = 6;
    v.layouts = &Z4RFxLayoutPolicy();
    v.offlineLayouts = &Z4RFxLayoutPolicy();
    v.budget = TovaWording::kTova;
    v.quadOnPortFxOnline = !src;
    v.quadOnPortFxOffline = true;
    v.reselectStoredLayout = true;
    return v;
}

}  // namespace

CZ4RFxModel::CZ4RFxModel(bool withConverters) : CKw57FxFamilyModel(kw57Z4RVariant(withConverters)), src_(withConverters) {
    if (!src_) return;
    for (size_t k = 0; k < converters.size(); ++k) {
        converters[k] = CLsCheck(kKw57FxIdConverter[k], LsField::kSrcMask);
        Register(converters[k]);
    }
    Register(toggleLow, toggleHigh);
}

// Kind 3 reads "Z4R-16AES" in the Z4R-FX editor's lists, "16AES" in the SRC editor's.
std::vector<CLsModuleItem> CZ4RFxModel::PortKinds(int port) const {
    if (port == 0) return Z4RFxPortFxKinds(settings().typeCode, !src_);
    return Z4RFxTpModuleKinds(!src_);
}

bool CZ4RFxModel::PortKindEditable(int port) const {
    return port != 0 || Z4RFxPortFxKindEditable(settings().typeCode);
}

bool CZ4RFxModel::PortLayoutEditable(int port) const {
    return port != 0 || Z4RFxPortFxLayoutEditable(settings().typeCode);
}

// Port FX's kind resets its layout, so the converters follow a kind change as well.
void CZ4RFxModel::OnPortChanged(int port) {
    if (port == 0 && src_) UpdateConverterEnabling();
}

void CZ4RFxModel::SetUndefinedIdDefaults() {
    SetCommonIdDefaults(1);
    s().modules[1] = {0, 0};
    s().modules[2] = s().modules[3] = {0, 2};
}

// Only the first three TP ports are repaired; port FX and TP - ID 5 to 8 keep what they hold.
void CZ4RFxModel::CollectUndefinedPorts(std::vector<std::u16string>& items) {
    static constexpr const char16_t* kItems[3] = {u" B", u" C", u" D"};
    for (int p = 1; p <= 3; ++p) RepairUndefinedPort(p, {0, 2}, kItems[p - 1], items);
}

void CZ4RFxModel::FillControls() {
    FillIdAndRates();
    FillClock();
    FillRs485();
    FillPorts();
    if (src_) {
        ShowConverterMask(s().srcMask);
        UpdateConverterEnabling();
    }
    FillCatRows();
    if (!offline()) {
        ids.SelectByData(s().id);  // an unlisted ID stays unselected: Write asks for one
        SelectSampleRate(sampleRate);
    }
    ShowBoxes();
    UpdateInputsInfo();
    FillEthernet();
    typeText.text = std::u16string(GetDeviceTypeName(s().typeCode));
}

void CZ4RFxModel::GatherControls() {
    GatherOwnedFields();
    GatherCommon();
    GatherConverters();
}

void CZ4RFxModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    (void)sourcePortCount;
    PasteRs485(source);
    if (mode() != LsMode::kDevice) return;
    termination.checked = source.termination != 0;
    PasteDeviceFields(source, kKw57FxPortCount);
}

// ---- Converters.

uint8_t CZ4RFxModel::ConverterMask() const {
    uint8_t mask = 0;
    for (size_t k = 0; k < converters.size(); ++k)
        if (converters[k].checked) mask = uint8_t(mask | (1u << k));
    return mask;
}

void CZ4RFxModel::ShowConverterMask(uint8_t mask) {
    for (size_t k = 0; k < converters.size(); ++k) converters[k].checked = (mask >> k) & 1;
}

// A disabled box keeps its state, and is written with it.
void CZ4RFxModel::UpdateConverterEnabling() {
    const CKw57FxConverterEnabling e = Kw57FxConverterEnabling(ports[0].module.SelectedData(), ports[0].layout.SelectedData());
    for (size_t k = 0; k < converters.size(); ++k) converters[k].enabled = (e.enabled >> k) & 1;
    toggleLow.enabled = e.toggleLow;
    toggleHigh.enabled = e.toggleHigh;
}

void CZ4RFxModel::GatherConverters() {
    if (src_) s().srcMask = ConverterMask();
}

void CZ4RFxModel::OnClick(int id) {
    if (!src_ || (id != kKw57FxIdToggleLow && id != kKw57FxIdToggleHigh)) return;
    ShowConverterMask(ToggleKw57FxConverterGroup(ConverterMask(), id == kKw57FxIdToggleLow ? 0 : 1));
}

// ---- Offline: "BNC" without master priority is marked and explained, never refused.

void CZ4RFxModel::RefreshTips() { MarkClockOffline(clock, settings().masterPriority); }

std::optional<std::u16string> CZ4RFxModel::ValidateOffline() {
    if (auto refusal = BudgetRefusal()) {
        offlineRefusalIcon = kLsIconInformation;
        return refusal;
    }
    return EthernetBytesRefusal(ethernet);
}

void CZ4RFxModel::StoreOffline() {
    GatherCommon();
    s().termination = termination.checked ? 1 : 0;
    GatherConverters();
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeZ4RFxEditorModel(LsEditorKind kind) {
    return std::make_unique<CZ4RFxModel>(kind == LsEditorKind::kZ4RFXSRC);
}

}  // namespace silta
