#include "client/localsettings/logic/kw57rfx/kw57rfx_model.h"

#include <memory>

#include "model/settings/system_setup.h"
#include "model/traits/device_type_names.h"

namespace silta {
namespace {

CFxVariant kw57Variant() {
    CFxVariant v;
    v.rateCount = 4;
    v.layouts = &Kw57RFxLayoutTable();
    v.offlineLayouts = &Kw57RFxOfflineLayoutTable();
    v.budgetPrefix = u"Port/Tova";
    v.z4pDropsSixteenOut = true;
    return v;
}

constexpr uint8_t kKw57Disabled = 255;

bool kw57TwoOrThree(uint8_t video) { return video == 1 || video == 2; }

}  // namespace

CKw57RFxModel::CKw57RFxModel() : CFxFamilyModel(kw57Variant()) { Register(videoIn, videoOut); }

std::vector<CFxItem> CKw57RFxModel::PortKinds(int port) const { return Kw57RFxModuleKinds(port); }

void CKw57RFxModel::SetUndefinedIdDefaults() {
    CSiltaLocalSettings& t = s();
    t.globalSetup.system.sampleRate = 1;
    t.clockSource = 0;
    t.ethernet = 0;
    t.globalSetup.system.systemEthernet = 0;
    for (auto& port : t.rs485.ports) port = {255, 0};
    t.videoA = t.videoB = kKw57Disabled;
    for (size_t p = 0; p < kFxPortCount; ++p) t.modules[p] = {uint8_t(p < 4 ? 0 : kFxDisabledKind), 2};
    t.madiCatStreams.entries[2] = t.madiCatStreams.entries[3] = {255, 64};
}

void CKw57RFxModel::CollectUndefinedPorts(std::vector<std::u16string>& items) {
    static constexpr const char16_t* kItems[kFxPortCount] = {u" A", u" B", u" C", u" D", u" 5", u" 6", u" 7", u" 8"};
    for (int p = 0; p < kFxPortCount; ++p)
        RepairUndefinedPort(p, {uint8_t(p < 4 ? 0 : kFxDisabledKind), 2}, kItems[p], items);
}

// Online the video lists offer only what the ring's budget carries; offline every channel,
// the refused ones marked.
void CKw57RFxModel::FillVideoList(CLsList& list, uint8_t keep) {
    const CSiltaSystemSetup& sys = s().globalSetup.system;
    list.Clear();
    static constexpr const char16_t* kNames[3] = {u"Channel 1", u"Channel 2", u"Channel 3"};
    for (uint8_t v = 0; v < 3; ++v) {
        const bool allowed = IsVideoChannelAllowed(sys, v);
        if (!allowed && !offline()) continue;
        list.Add(kNames[v], v);
        if (!allowed) list.MarkItem(v);
    }
    list.Add(u"Disabled", kKw57Disabled);
    list.SelectByData(keep);
}

void CKw57RFxModel::FillControls() {
    FillIdAndRates();
    FillClock();
    FillRs485();
    FillVideoList(videoIn, s().videoA);
    FillVideoList(videoOut, s().videoB);
    FillPorts();
    FillCatRows();
    if (!offline()) {
        SelectDeviceId(ids);
        SelectSampleRate(sampleRate);
    }
    ShowBoxes();
    UpdateInputsInfo();
    // The ring's budget as the boxes show it: the video lists may shrink, the record with them.
    if (!offline()) OnSystemEthernetClicked();
    FillEthernet();
    typeText.text = std::u16string(GetDeviceTypeName(s().typeCode));
}

void CKw57RFxModel::OnSystemEthernetClicked() {
    CSiltaSystemSetup& sys = s().globalSetup.system;
    sys.systemEthernet = systemEthernet.checked ? 1 : 0;
    AllocateSystemSetupChannels(sys);
    s().Normalize();
    for (CLsList* list : {&videoIn, &videoOut}) {
        FillVideoList(*list, list->SelectedData());
        if (!list->HasSelection()) list->SelectByData(kKw57Disabled);
    }
}

void CKw57RFxModel::OnCheck(int id) {
    if (id == kFxIdSystemEthernet && !offline()) OnSystemEthernetClicked();
}

void CKw57RFxModel::ApplyNetworkMode() { ApplyCommonNetworkMode(); }

bool CKw57RFxModel::CheckBeforeWrite() {
    if (!CheckBudget()) return false;
    if (std::optional<std::u16string> bad = CheckEthernetBytes()) {
        host().Message(*bad, kLsOk | kLsIconWarning);
        return false;
    }
    return true;
}

void CKw57RFxModel::GatherControls() {
    GatherOwnedFields();
    GatherCommon();
    s().videoA = videoIn.SelectedData();
    s().videoB = videoOut.SelectedData();
}

void CKw57RFxModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    PasteRs485(source);
    videoIn.SelectByData(source.videoA);
    videoOut.SelectByData(source.videoB);
    if (mode() == LsMode::kDevice) PasteDeviceFields(source, sourcePortCount);
}

// ---- Offline.

std::optional<std::u16string> CKw57RFxModel::VideoRefusal(const CLsList& list) const {
    const uint8_t v = list.SelectedData();
    if (v == kKw57Disabled || IsVideoChannelAllowed(settings().globalSetup.system, v)) return std::nullopt;
    if (settings().globalSetup.system.systemEthernet && kw57TwoOrThree(v))
        return u"Video channels 2 and 3 are disabled if System Ethernet is on.";
    return u"Selected video channel is not available.";
}

void CKw57RFxModel::RefreshTips() {
    RefreshClockTip();
    const bool systemEthernetOn = s().globalSetup.system.systemEthernet != 0;
    const uint8_t in = videoIn.SelectedData();
    if (in == kKw57Disabled || IsVideoChannelAllowed(s().globalSetup.system, in))
        videoIn.tip.clear();
    else
        videoIn.tip = systemEthernetOn && kw57TwoOrThree(in)
                          ? u"For enabled System Ethernet video channels 2 and 3 are not available."
                          : u"Video channel is not available.";
    // The "Out" list explains only the System Ethernet case.
    videoOut.tip = systemEthernetOn && kw57TwoOrThree(videoOut.SelectedData())
                       ? u"For enabled System Ethernet video channels 2 and 3 are not available."
                       : u"";
}

std::optional<std::u16string> CKw57RFxModel::ValidateOffline() {
    if (s().masterPriority == 0 && clock.SelectedData() == 2)
        return u"Clock source BNC is not compatible with not set master priority flag.";
    if (auto refusal = VideoRefusal(videoOut)) return refusal;
    if (auto refusal = VideoRefusal(videoIn)) return refusal;
    if (auto refusal = BudgetRefusal()) return refusal;
    return CheckEthernetBytes();
}

void CKw57RFxModel::StoreOffline() {
    GatherCommon();
    s().videoA = videoIn.SelectedData();
    s().videoB = videoOut.SelectedData();
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeKw57RFxEditorModel(LsEditorKind) {
    return std::make_unique<CKw57RFxModel>();
}

}  // namespace silta
