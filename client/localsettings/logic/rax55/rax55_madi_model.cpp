/*
 * Moves the settings held in s() into the MADI card controls and back. Filling brings the channel
 * split up to date online before it shows anything; gathering copies the controls into s(), and
 * pasting shows another settings object's values in the controls. CheckBeforeWrite and
 * GatherControls serve the online write, ValidateOffline and StoreOffline the offline OK, with
 * GatherStreams common to both. Selections go to the shared handler first and reach the stream
 * rows only when it declines them.
 */
#include "client/localsettings/logic/rax55/rax55_madi_model.h"

#include <algorithm>

#include "client/localsettings/logic/rax55/rax55_card_rows.h"
#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/localsettings/logic/rules/id_lists.h"
#include "client/localsettings/logic/rules/video_group.h"

namespace silta {
namespace {

template <std::size_t... I>
std::array<CLsMadiRow, 8> Rax55MadiRows(std::index_sequence<I...>) {
    // The pack expands to one row per index 0-7, pairing the standard and channel lists of the
    // same index, so row r belongs to stream entry r.
    return {CLsMadiRow(kLsIdMadiStandards[I], kLsIdMadiChannels[I], LsField::kMadiStreams)...};
}

}  // namespace

CSiltaLsRax55MadiModel::CSiltaLsRax55MadiModel() : madi(Rax55MadiRows(std::make_index_sequence<8>())) {
    for (CLsMadiRow& row : madi) Register(row.Controls());
    // Seven id pairs make seven card rows, so loops over cardRows reach modules 0-6 and stop short
    // of 7.
    MakeCardRows(rax55::kTpRowKinds, rax55::kTpRowLayouts);
}

const CLsLayoutPolicy& CSiltaLsRax55MadiModel::Policy() const { return Rax55TpLayoutPolicy(); }

void CSiltaLsRax55MadiModel::SetUndefinedIdDefaults() {
    SetSharedUndefinedIdDefaults(0);
    // The value 255 beside 64 channels differs from the 255/255 pair that CollectUndefinedPorts
    // looks for, so a defaulted entry is not reported as undefined.
    for (std::size_t i = 0; i < madi.size(); ++i) s().madiStreams.entries[i] = {255, 64};
    for (std::size_t i = 0; i < cardRows.size(); ++i) s().modules[i] = {CSiltaModuleCode::kNoCard, 2};
}

void CSiltaLsRax55MadiModel::CollectUndefinedPorts(std::vector<std::u16string>& items) {
    static constexpr const char16_t* kNames[] = {u" MADI 1 IN", u" MADI 1 OUT", u" MADI 2 IN", u" MADI 2 OUT"};
    for (std::size_t i = 0; i < 4; ++i) {
        CSiltaStreamEntry& entry = s().madiStreams.entries[i];
        // Both fields must be 255. One alone is not enough, since the defaults themselves hold a
        // 255. The replacement no longer matches, so a second pass would not name the port again.
        if (entry.standard == 255 && entry.channels == 255) {
            items.push_back(kNames[i]);
            entry = {255, 64};
        }
    }
}

void CSiltaLsRax55MadiModel::FillControls() {
    FillIdList(ids, true);
    UpdatePasteButton();
    SelectDeviceId(ids);
    // Online the RS485 choices are shown as the channel split leaves them.
    if (mode() != LsMode::kOffline) {
        // This comes before FillShared, which builds the RS485 lists from the same system setup
        // and port table.
        AllocateSystemSetupChannels(s().globalSetup.system);
        if (Repairs(LsField::kRs485)) NormalizeKeepingVideo(s());
    }
    FillShared();
    for (std::size_t r = 0; r < madi.size(); ++r) madi[r].Fill(s().madiStreams.entries[r]);
    // Passing the full row count gives each TP row the intercom kinds too.
    FillCardRows(cardRows.size());
    EnablePhaseBox();
    // The label sums what the rows have selected, so it comes after the stream and card rows are
    // filled.
    RefreshInputLabel();
}

// The clock source stays as the device has it on a running ring.
void CSiltaLsRax55MadiModel::ApplyNetworkMode() {
    masterPriority.visible = false;
    clockSource.enabled = false;
}

bool CSiltaLsRax55MadiModel::CheckBeforeWrite() {
    // The Ethernet check comes first and a failure there skips the budget message. The rate is
    // taken from the list because s() still holds the old one until GatherControls runs.
    return CheckEthernetBytes(ethernet) && CheckBudget(TovaWording::kPortTova, rates.SelectedData());
}

void CSiltaLsRax55MadiModel::GatherStreams() {
    for (std::size_t r = 0; r < madi.size(); ++r) madi[r].Gather(s().madiStreams.entries[r]);
    for (std::size_t r = 0; r < cat.size(); ++r) cat[r].Gather(s().madiCatStreams.entries[2 + r]);
    GatherCardRows(0);  // module code 7 has no row and stays as read
}

void CSiltaLsRax55MadiModel::GatherControls() {
    s().masterPriority = masterPriority.Byte();
    s().globalSetup.system.sampleRate = rates.Gathered(s().globalSetup.system.sampleRate);
    // The box is disabled by FillShared, so this stores the value last shown by filling or by a
    // paste.
    s().termination = termination.Byte();
    GatherClock();
    s().globalSetup.system.systemEthernet = systemEthernet.Byte();
    rs485.Gather(s().rs485);
    GatherStreams();
    ethernet.Gather(s().ethernetSetup);
}

void CSiltaLsRax55MadiModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    PasteRs485(source);
    PasteClockOutputAndPhase(source);
    EnablePhaseBox();
    // Outside device mode a paste ends here, with RS485, clock output and phase taken and the
    // remaining controls left as they were.
    if (mode() != LsMode::kDevice) return;
    masterPriority.Show(source.masterPriority);
    PasteSampleRate(rates, source.globalSetup.system.sampleRate);
    PasteValue(clockSource, s().clockSource, source.clockSource);
    termination.Show(source.termination);
    localEthernet.Show(source.ethernet);
    for (std::size_t r = 0; r < madi.size(); ++r) madi[r].Paste(source.madiStreams.entries[r]);
    for (std::size_t r = 0; r < cat.size(); ++r) cat[r].Paste(source.madiCatStreams.entries[2 + r]);
    // The clamp keeps a negative count from turning into a huge size_t: -1 gives 0 and no row is
    // pasted. A source with 4 ports fills rows 0-3 and leaves rows 4-6 alone.
    PasteCardRows(source, 0, std::size_t(std::max(sourcePortCount, 0)), 1, false);
    PasteEmulation(source.emulation);
    RefreshInputLabel();
    ethernet.Paste(source.ethernetSetup);
}

std::optional<std::u16string> CSiltaLsRax55MadiModel::ValidateOffline() {
    // A returned string refuses, even an empty one; only nullopt lets the OK proceed. The budget
    // below uses the stored rate because the offline rate list is disabled.
    if (auto refusal = ClockOfflineRefusal(clockSource, s().masterPriority)) return refusal;
    if (!CheckEthernetBytes(ethernet)) return std::u16string();
    // The budget refuses with the information icon, shown here; the empty refusal keeps OK open.
    if (!CheckBudget(TovaWording::kPortTova, s().globalSetup.system.sampleRate)) return std::u16string();
    return std::nullopt;
}

// Master priority, sample rate, System Ethernet and termination are left out, so s() keeps its own
// values for them.
void CSiltaLsRax55MadiModel::StoreOffline() {
    GatherClock();
    rs485.Gather(s().rs485, true);
    GatherStreams();
    ethernet.Gather(s().ethernetSetup);
}

void CSiltaLsRax55MadiModel::OnSelect(int id) {
    if (OnSharedSelect(id)) return;
    for (CLsMadiRow& row : madi) {
        // The standard's handler runs before the label is refreshed, so the label counts the
        // channels as the new standard leaves them.
        if (id == row.standard.id) row.OnStandardChanged(mode() != LsMode::kOffline);
        if (id == row.standard.id || id == row.channels.id) RefreshInputLabel();
    }
}

void CSiltaLsRax55MadiModel::OnCheck(int id) {
    CSiltaLsRax55Model::OnCheck(id);
    // The base handler has already taken the new System Ethernet state, so the settings are
    // normalized against the new split and not the previous one.
    if (id == systemEthernet.id && mode() != LsMode::kOffline) NormalizeKeepingVideo(s());
}

int CSiltaLsRax55MadiModel::SelectedMadiInputs() const {
    int total = 0;
    // Even rows are the inputs and odd rows the outputs. With 64, 64, 32 and 32 channels on rows
    // 0-3 and none on the others, the total is 64 + 32 = 96.
    for (std::size_t r = 0; r < madi.size(); r += 2) total += madi[r].SelectedChannels();
    return total;
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsRax55MadiModel(LsEditorKind) {
    return std::make_unique<CSiltaLsRax55MadiModel>();
}

}  // namespace silta
