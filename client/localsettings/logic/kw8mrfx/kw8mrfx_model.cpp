#include "client/localsettings/logic/kw8mrfx/kw8mrfx_model.h"

#include <algorithm>

#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/localsettings/logic/rules/port_budget.h"
#include "model/traits/card_module_names.h"
#include "model/traits/device_type_names.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

constexpr int kKw8mrfxInputRows[] = {0, 2, 4};  // MADI 1 In, MADI 2 In, MADI Cat 2 In

// The layouts each module kind offers on a Tova port, and the one taken when the layout
// selected before is not among them. Kinds the table does not name get "16 In".
const CLsLayoutPolicy& Kw8mrfxLayoutPolicy() {
    static const CLsLayoutPolicy policy = {
        {{0, 3}, 0, 6, {0, 1, 2, 3, 4, 5, 6, 7}, LayoutSelect::kRememberedElse, 2},
        {{1}, 0, 6, {0, 1, 2, 3}, LayoutSelect::kRememberedElse, 0},
        {{2}, 0, 6, {0, 2, 3}, LayoutSelect::kRememberedElse, 0},
        {{4, 5}, 0, 6, {0, 3, 5}, LayoutSelect::kRememberedElse, 0},
        {{6}, 0, 6, {1, 2, 6}, LayoutSelect::kRememberedElse, 1},
        {{10, 12, 17, 18}, 0, 6, {2}, LayoutSelect::kRememberedElse, 2},
        {{13}, 0, 6, {1}, LayoutSelect::kRememberedElse, 1},
        {{14, 15}, 0, 6, {4}, LayoutSelect::kRememberedElse, 4},
        {{16}, 0, 6, {7}, LayoutSelect::kRememberedElse, 7},
        {{}, 0, 6, {0}, LayoutSelect::kRememberedElse, 0},
    };
    return policy;
}

const std::vector<CLsModuleItem>& Kw8mrfxModuleKinds() {
    static const std::vector<CLsModuleItem> kinds = [] {
        std::vector<CLsModuleItem> list{{u"Disabled", CSiltaModuleCode::kNoCard}};
        for (uint8_t kind : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})
            list.push_back({std::u16string(GetModuleKindShortName(kind)), kind});
        return list;
    }();
    return kinds;
}

}  // namespace

CSiltaLsKw8mrfxModel::CSiltaLsKw8mrfxModel() {
    // The network write carries the MADI Cat block: its Cat 2 rows, which stay editable, and
    // the Tova ports, which go out as the device holds them.
    writeTable.Carry(LsField::kMadiCatStreams).Carry(LsField::kPortModules, true);
    Register(localEthernet);
    for (CLsMadiRow& row : madi) Register(row.Controls());
    for (CLsPortRow& row : ports) Register(row.Controls());
    Register(ethernet.Controls());
}

std::u16string CSiltaLsKw8mrfxModel::OfflineTypeText() const {
    return std::u16string(GetDeviceTypeName(settings().typeCode));
}

std::u16string CSiltaLsKw9frfxModel::OfflineTypeText() const { return u"KW9FR-FX"; }

// Rows 0-3 are entries 0-3 of the MADI table, rows 4-5 entries 2-3 of the MADI Cat table.
const CSiltaStreamEntry& CSiltaLsKw8mrfxModel::EntryOf(const CSiltaLocalSettings& s, int row) {
    return row < 4 ? s.madiStreams.entries[size_t(row)] : s.madiCatStreams.entries[size_t(row - 2)];
}

CSiltaStreamEntry& CSiltaLsKw8mrfxModel::Entry(int row) {
    return const_cast<CSiltaStreamEntry&>(EntryOf(s(), row));
}

int CSiltaLsKw8mrfxModel::MadiRowOf(int id) const {
    for (int r = 0; r < kMadiRows; ++r)
        if (madi[size_t(r)].standard.id == id || madi[size_t(r)].channels.id == id) return r;
    return -1;
}

int CSiltaLsKw8mrfxModel::PortOf(int id) const {
    for (int p = 0; p < kPorts; ++p)
        if (ports[size_t(p)].module.id == id || ports[size_t(p)].layout.id == id) return p;
    return -1;
}

// ---- Online hooks.

void CSiltaLsKw8mrfxModel::SetUndefinedIdDefaults() {
    SetCommonUndefinedDefaults();
    // The ID's defaults cover every MADI row: no second line names the rows undefined as read.
    for (int i = 0; i < 4; ++i) s().madiStreams.entries[size_t(i)] = CSiltaStreamEntry{255, 64};
    s().madiCatStreams.entries[2] = s().madiCatStreams.entries[3] = CSiltaStreamEntry{255, 64};
    for (int p = 0; p < kPorts; ++p) s().modules[size_t(p)] = CSiltaModuleCode{CSiltaModuleCode::kNoCard, 2};
}

void CSiltaLsKw8mrfxModel::FillRows() {
    for (int r = 0; r < kMadiRows; ++r) madi[size_t(r)].Fill(Entry(r));
    for (CLsPortRow& row : ports) {
        row.Fill(Kw8mrfxModuleKinds(), s().modules[size_t(row.port())], Kw8mrfxLayoutPolicy());
        // A running ring's Tova rows are locked, yet the network write carries them with the
        // MADI Cat 2 rows: they show and send the codes as read.
        if (mode() == LsMode::kNetwork) row.ShowAsFilled();
    }
    if (mode() == LsMode::kDevice && Repairs(LsField::kPortModules)) {
        std::vector<CLsNamedPortRow> named;
        for (CLsPortRow& row : ports) named.push_back({TovaPortCaption(row.port() + 1), &row});
        AddRepair(LsField::kPortModules, NameUnofferedLayouts(named));
    }
}

void CSiltaLsKw8mrfxModel::FillControls() {
    FillDeviceControls(false);
    FillRows();
    localEthernet.Show(s().ethernet);
    FinishOnlineFill(false);
    UpdateInputsInfo();
    masterPriority.Show(s().masterPriority);
    ethernet.Fill(s().ethernetSetup);
    typeText.text = GetDeviceTypeName(s().typeCode);
}

std::optional<std::u16string> CSiltaLsKw8mrfxModel::BudgetRefusal() const {
    if (!PortBudgetApplies(writes(), mode())) return std::nullopt;
    int inputs = 0;
    int outputs = 0;
    for (const CLsPortRow& row : ports) {
        inputs += row.Io().inputs;
        outputs += row.Io().outputs;
    }
    const uint8_t rate = mode() == LsMode::kOffline ? settings().globalSetup.system.sampleRate : sampleRate.SelectedData();
    return PortBudgetMessage(TovaWording::kPortTova, GetTovaChannelLimit(rate), inputs, outputs);
}

bool CSiltaLsKw8mrfxModel::CheckBeforeWrite() {
    if (std::optional<std::u16string> refusal = BudgetRefusal()) {
        host().Message(*refusal, kLsOk | kLsIconInformation);
        return false;
    }
    return CheckEthernetBytes(ethernet);
}

void CSiltaLsKw8mrfxModel::GatherRows() {
    CSiltaLocalSettings& d = s();
    d.ethernet = localEthernet.Byte();
    for (int r = 0; r < kMadiRows; ++r) madi[size_t(r)].Gather(Entry(r));
    for (const CLsPortRow& row : ports) row.Gather(d.modules[size_t(row.port())]);
    ethernet.Gather(d.ethernetSetup);
}

void CSiltaLsKw8mrfxModel::GatherControls() {
    GatherDevice();
    GatherRows();
}

void CSiltaLsKw8mrfxModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    if (!PasteDevice(source)) {
        // A running ring's write carries the MADI Cat 2 rows, which stay editable.
        for (int r = 4; r < kMadiRows; ++r)
            if (PasteAllowed(madi[size_t(r)].standard.field)) madi[size_t(r)].Paste(EntryOf(source, r));
        UpdateInputsInfo();
        return;
    }
    localEthernet.Show(source.ethernet);
    for (int r = 0; r < kMadiRows; ++r) madi[size_t(r)].Paste(EntryOf(source, r));
    // Each Tova row is filled afresh on the pasted code, as opening fills it.
    std::vector<CLsNamedPortRow> pasted;
    for (int p = 0; p < std::min(sourcePortCount, int(kPorts)); ++p) {
        CLsPortRow& row = ports[size_t(p)];
        row.Paste(source.modules[size_t(p)], Kw8mrfxLayoutPolicy());
        pasted.push_back({TovaPortCaption(row.port() + 1), &row});
    }
    AddRepair(LsField::kPortModules, NameUnofferedKinds(pasted));
    AddRepair(LsField::kPortModules, NameUnofferedLayouts(pasted));
    UpdateInputsInfo();
    ethernet.Paste(source.ethernetSetup);
}

// ---- Rules shared by the handlers.

void CSiltaLsKw8mrfxModel::UpdateInputsInfo() {
    unsigned selected = 0;
    for (int row : kKw8mrfxInputRows) selected += unsigned(madi[size_t(row)].SelectedChannels());
    for (const CLsPortRow& row : ports) selected += unsigned(row.Io().inputs);
    ShowBudget(selected);
}

// The ID is the list's online and the row's offline.
void CSiltaLsKw8mrfxModel::ApplyEthernetSetupMode() {
    const uint8_t id = mode() == LsMode::kOffline ? settings().id : ids.SelectedData();
    if (id < 24) ethernet.ApplyMode(id, s().typeCode);
}

void CSiltaLsKw8mrfxModel::OnSelect(int id) {
    if (OnDeviceSelect(id)) return;
    const int madiRow = MadiRowOf(id);
    const int port = PortOf(id);
    if (madiRow >= 0 && id == madi[size_t(madiRow)].standard.id) {
        // Offline "Disabled" only disables the count list.
        madi[size_t(madiRow)].OnStandardChanged(mode() != LsMode::kOffline);
        MarkChanged();
    } else if (port >= 0 && id == ports[size_t(port)].module.id) {
        ports[size_t(port)].Rebuild(Kw8mrfxLayoutPolicy());
        MarkChanged();
    } else if (id == kLsIdEthernetMode || id == kLsIdList) {
        ApplyEthernetSetupMode();
        ethernet.UpdateLocks();
    } else if ((id == kLsIdVideoIn || id == kLsIdVideoOut) && mode() == LsMode::kOffline) {
        video.RefreshTips(s().globalSetup.system);
    }
    if (madiRow >= 0 || port >= 0 || id == kLsIdList) UpdateInputsInfo();
}

// ---- Offline: the configuration owns ID, master priority, sample rate and System Ethernet.

void CSiltaLsKw8mrfxModel::FillOffline() {
    FillOfflineDevice();
    typeText.text = OfflineTypeText();
    localEthernet.Show(s().ethernet);
    // At opening only the clock list is tested; a video list gets its tip when it changes.
    video.in.tip.clear();
    video.out.tip.clear();
    FillRows();
    ethernet.Fill(s().ethernetSetup);
    RefreshTips();
    UpdateInputsInfo();
}

void CSiltaLsKw8mrfxModel::RefreshTips() { MarkClockOffline(clockSource, s().masterPriority); }

std::optional<std::u16string> CSiltaLsKw8mrfxModel::ValidateOffline() {
    if (auto refusal = DeviceOfflineRefusal()) return refusal;
    if (auto refusal = BudgetRefusal()) {
        offlineRefusalIcon = kLsIconInformation;
        return refusal;
    }
    return EthernetBytesRefusal(ethernet);
}

void CSiltaLsKw8mrfxModel::StoreOffline() {
    StoreDevice();
    GatherRows();
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsKw8mrfxModel(LsEditorKind kind) {
    if (kind == LsEditorKind::kKW9FRFX) return std::make_unique<CSiltaLsKw9frfxModel>();
    return std::make_unique<CSiltaLsKw8mrfxModel>();
}

}  // namespace silta
