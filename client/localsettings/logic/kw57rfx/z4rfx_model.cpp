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

CSiltaLsZ4rfxModel::CSiltaLsZ4rfxModel(bool withConverters)
    : CSiltaLsFxFamilyModel(kw57Z4RVariant(withConverters)), src_(withConverters) {
    if (!src_) return;
    for (size_t k = 0; k < converters.size(); ++k) {
        converters[k] = CLsCheck(kKw57FxIdConverter[k], LsField::kSrcMask);
        Register(converters[k]);
    }
    Register(toggleLow, toggleHigh);
}

// Kind 3 reads "Z4R-16AES" in the Z4R-FX editor's lists, "16AES" in the SRC editor's.
std::vector<CLsModuleItem> CSiltaLsZ4rfxModel::PortKinds(int port) const {
    if (port == 0) return Z4RFxPortFxKinds(settings().typeCode, !src_);
    return Z4RFxTpModuleKinds(!src_);
}

std::u16string CSiltaLsZ4rfxModel::PortCaption(int port) const { return port == 0 ? u"FX" : TovaPortCaption(port); }

bool CSiltaLsZ4rfxModel::PortKindEditable(int port) const {
    return port != 0 || Z4RFxPortFxKindEditable(settings().typeCode);
}

bool CSiltaLsZ4rfxModel::PortLayoutEditable(int port) const {
    return port != 0 || Z4RFxPortFxLayoutEditable(settings().typeCode);
}

// Port FX's kind resets its layout, so the converters follow a kind change as well.
void CSiltaLsZ4rfxModel::OnPortChanged(int port) {
    if (port == 0 && src_) UpdateConverterEnabling();
}

void CSiltaLsZ4rfxModel::SetUndefinedIdDefaults() {
    SetCommonIdDefaults(1);
    s().modules[1] = {0, 0};
    s().modules[2] = s().modules[3] = {0, 2};
}

// Only the first three TP ports are repaired; port FX and TP - ID 5 to 8 keep what they hold.
void CSiltaLsZ4rfxModel::CollectUndefinedPorts(std::vector<std::u16string>& items) {
    static constexpr const char16_t* kItems[3] = {u" B", u" C", u" D"};
    for (int p = 1; p <= 3; ++p) RepairUndefinedPort(p, {0, 2}, kItems[p - 1], items);
}

void CSiltaLsZ4rfxModel::FillControls() {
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

void CSiltaLsZ4rfxModel::GatherControls() {
    GatherOwnedFields();
    GatherCommon();
    GatherConverters();
}

void CSiltaLsZ4rfxModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    (void)sourcePortCount;
    PasteRs485(source);
    if (mode() != LsMode::kDevice) return;
    // The 75 Ohm box shows the device's wiring; an online write keeps what was read.
    PasteUnwritten(LsField::kTermination, u"75 Ohm termination", source.termination, s().termination);
    PasteDeviceFields(source, kKw57FxPortCount);
}

// ---- Converters.

uint8_t CSiltaLsZ4rfxModel::ConverterMask() const {
    uint8_t mask = 0;
    for (size_t k = 0; k < converters.size(); ++k)
        if (converters[k].checked) mask = uint8_t(mask | (1u << k));
    return mask;
}

void CSiltaLsZ4rfxModel::ShowConverterMask(uint8_t mask) {
    for (size_t k = 0; k < converters.size(); ++k) converters[k].checked = (mask >> k) & 1;
}

// A disabled box keeps its state, and is written with it.
void CSiltaLsZ4rfxModel::UpdateConverterEnabling() {
    const CKw57FxConverterEnabling e = Kw57FxConverterEnabling(ports[0].module.SelectedData(), ports[0].layout.SelectedData());
    for (size_t k = 0; k < converters.size(); ++k) converters[k].enabled = (e.enabled >> k) & 1;
    toggleLow.enabled = e.toggleLow;
    toggleHigh.enabled = e.toggleHigh;
}

void CSiltaLsZ4rfxModel::GatherConverters() {
    if (src_) s().srcMask = ConverterMask();
}

void CSiltaLsZ4rfxModel::OnClick(int id) {
    if (!src_ || (id != kKw57FxIdToggleLow && id != kKw57FxIdToggleHigh)) return;
    ShowConverterMask(ToggleKw57FxConverterGroup(ConverterMask(), id == kKw57FxIdToggleLow ? 0 : 1));
}

// ---- Offline: "BNC" without master priority is marked and explained, never refused.

void CSiltaLsZ4rfxModel::RefreshTips() { MarkClockOffline(clock, settings().masterPriority); }

std::optional<std::u16string> CSiltaLsZ4rfxModel::ValidateOffline() {
    if (auto refusal = BudgetRefusal()) {
        offlineRefusalIcon = kLsIconInformation;
        return refusal;
    }
    return EthernetBytesRefusal(ethernet);
}

void CSiltaLsZ4rfxModel::StoreOffline() {
    GatherCommon();
    s().termination = termination.Byte();
    GatherConverters();
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsZ4rfxModel(LsEditorKind kind) {
    return std::make_unique<CSiltaLsZ4rfxModel>(kind == LsEditorKind::kZ4RFXSRC);
}

}  // namespace silta
