/*
 * Fills, gathers, pastes and checks an editor with four lettered ports, four TP ports and a video
 * group, on top of the shared family model. Online, the fill and the System Ethernet box both run
 * a video step that can change the settings copy, and the gather writes the controls back.
 * Offline, the fields that belong to the configuration are left out of the store, and the checks
 * return the first refusal found.
 */
#include "client/localsettings/logic/kw57rfx/kw57rfx_model.h"

#include <memory>

#include "client/localsettings/logic/rules/clock_lists.h"
#include "model/traits/device_type_names.h"

namespace silta {
namespace {

CKw57FxVariant kw57Variant() {
    CKw57FxVariant v;
    v.rateCount = 4;
    v.layouts = &Kw57RFxLayoutPolicy();
    v.offlineLayouts = &Kw57RFxOfflineLayoutPolicy();
    v.budget = TovaWording::kPortSlashTova;
    // A TP row's fixed "8/8 Standard" would replace a listed layout nobody chose.
    v.reselectStoredLayout = true;
    return v;
}

}  // namespace

// The video group is a member of this class and does not exist yet while the base constructor
// runs, so it is registered here.
CSiltaLsKw57rfxModel::CSiltaLsKw57rfxModel() : CSiltaLsFxFamilyModel(kw57Variant()) {
    Register(video.Controls());
}

std::vector<CLsModuleItem> CSiltaLsKw57rfxModel::PortKinds(int port) const { return Kw57RFxModuleKinds(port); }

// Port 2 gives u'A' + 2, so "Port C"; from port 4 on the shared TP caption is used.
std::u16string CSiltaLsKw57rfxModel::PortCaption(int port) const {
    return port < 4 ? u"Port " + std::u16string(1, char16_t(u'A' + port)) : TovaPortCaption(port);
}

void CSiltaLsKw57rfxModel::SetUndefinedIdDefaults() {
    SetCommonIdDefaults(0);
    // CollectUndefinedPorts passes the same pairs as repair values, so a change here belongs there
    // too.
    for (size_t p = 0; p < kKw57FxPortCount; ++p) s().modules[p] = {uint8_t(p < 4 ? 0 : CSiltaModuleCode::kNoCard), 2};
}

void CSiltaLsKw57rfxModel::CollectUndefinedPorts(std::vector<std::u16string>& items) {
    static constexpr const char16_t* kItems[kKw57FxPortCount] = {u" A", u" B", u" C", u" D", u" 5", u" 6", u" 7", u" 8"};
    for (int p = 0; p < kKw57FxPortCount; ++p)
        RepairUndefinedPort(p, {uint8_t(p < 4 ? 0 : CSiltaModuleCode::kNoCard), 2}, kItems[p], items);
}

void CSiltaLsKw57rfxModel::FillControls() {
    FillIdAndRates();
    FillClock();
    FillRs485();
    if (offline())
        video.FillOffline(s().globalSetup.system, s().videoA, s().videoB);
    else
        video.Fill(s().globalSetup.system, s().videoA, s().videoB);
    FillPorts();
    FillCatRows();
    // Offline the ID and the sample rate come from the configuration, so neither is checked here.
    if (!offline()) {
        SelectDeviceId(ids);
        SelectSampleRate(sampleRate);
    }
    ShowBoxes();
    UpdateInputsInfo();
    // The ring's budget as the boxes show it: the video lists may shrink, the record with them;
    // a channel they no longer offer is named.
    if (!offline()) AddRepair(LsField::kVideo, video.OpeningSystemEthernetStep(s(), systemEthernet.checked, Repairs(LsField::kVideo),
                                                          Repairs(LsField::kRs485)));
    FillEthernet();
    typeText.text = std::u16string(GetDeviceTypeName(s().typeCode));
}

// The video step comes first, so the base handler finds the settings copy already recomputed when
// it brings the RS485 lists in line.
void CSiltaLsKw57rfxModel::OnCheck(int id) {
    if (id == kLsIdSystemEthernet && !offline()) video.SystemEthernetStep(s(), systemEthernet.Byte());
    CSiltaLsFxFamilyModel::OnCheck(id);
}

void CSiltaLsKw57rfxModel::GatherControls() {
    GatherOwnedFields();
    GatherCommon();
    video.Gather(s());
}

// RS485 and video are pasted in every mode, the rest only in device mode. The video paste works on
// this device's own system setup, not the source's, and its result goes into the repair note.
void CSiltaLsKw57rfxModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    PasteRs485(source);
    AddRepair(LsField::kVideo, video.PasteShown(s().globalSetup.system, source));
    if (mode() == LsMode::kDevice) PasteDeviceFields(source, sourcePortCount);
}

// ---- Offline.

void CSiltaLsKw57rfxModel::RefreshTips() {
    const CSiltaSystemSetup& system = settings().globalSetup.system;
    MarkClockOffline(clock, settings().masterPriority);
    // Has to run before the clearing below, which would otherwise leave a tip set here on the
    // "Out" list.
    video.RefreshTips(system);
    // The "Out" list explains only what System Ethernet takes away.
    const uint8_t out = video.out.SelectedData();
    if (!(system.systemEthernet && (out == 1 || out == 2))) video.out.tip.clear();
}

std::optional<std::u16string> CSiltaLsKw57rfxModel::ValidateOffline() {
    const CSiltaSystemSetup& system = settings().globalSetup.system;
    if (auto refusal = ClockOfflineRefusal(clock, settings().masterPriority)) return refusal;
    if (auto refusal = video.OfflineRefusal(system)) return refusal;
    if (auto refusal = BudgetRefusal()) {
        // Only the budget refusal sets the icon; the other refusals leave it as it was.
        offlineRefusalIcon = kLsIconInformation;
        return refusal;
    }
    return EthernetBytesRefusal(ethernet);
}

// The ID, master priority, sample rate and System Ethernet belong to the configuration.
void CSiltaLsKw57rfxModel::StoreOffline() {
    GatherCommon();
    video.Gather(s());
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsKw57rfxModel(LsEditorKind) {
    return std::make_unique<CSiltaLsKw57rfxModel>();
}

}  // namespace silta
