/*
 * Adds four MADI rows and their input total to the shared device handling. The fill, gather and
 * store hooks run the shared step and treat the rows alongside it, each tied by index to stream
 * entries 0 to 3. The total is worked out again after a fill, a device-mode paste, or a change of
 * a row or the ID. A second model differs in its type text alone, and a factory picks between
 * them.
 */
#include "client/localsettings/logic/kw8me/kw8me_model.h"

#include "client/localsettings/logic/rules/clock_lists.h"
#include "model/traits/device_type_names.h"

namespace silta {
namespace {

constexpr int kKw8meInputRows[] = {0, 2};  // MADI 1 In, MADI 2 In

}  // namespace

CSiltaLsKw8meModel::CSiltaLsKw8meModel() {
    for (CLsMadiRow& row : madi) Register(row.Controls());
}

std::u16string CSiltaLsKw8meModel::TypeText() const { return u"KW8ME"; }

std::u16string CSiltaLsKw9feModel::TypeText() const {
    if (mode() == LsMode::kOffline && settings().typeCode != kNoDeviceType)
        return std::u16string(GetDeviceTypeName(settings().typeCode));
    return u"KW9FE";
}

int CSiltaLsKw8meModel::MadiRowOf(int id) const {
    for (int i = 0; i < 4; ++i)
        if (madi[size_t(i)].standard.id == id || madi[size_t(i)].channels.id == id) return i;
    return -1;
}

void CSiltaLsKw8meModel::FillMadi() {
    typeText.text = TypeText();
    for (int i = 0; i < 4; ++i) madi[size_t(i)].Fill(s().madiStreams.entries[size_t(i)]);
}

void CSiltaLsKw8meModel::FillControls() {
    FillDeviceControls(true);
    FillMadi();
    // A disabled RS485 channel shows its stored mode, as the offline editor stores it.
    FinishOnlineFill(true);
    // Comes after both fills: the sum needs the rows' channels and the limit needs the selected
    // ID.
    RefreshBudget();
    masterPriority.Show(s().masterPriority);
}

void CSiltaLsKw8meModel::GatherMadi() {
    for (int i = 0; i < 4; ++i) madi[size_t(i)].Gather(s().madiStreams.entries[size_t(i)]);
}

void CSiltaLsKw8meModel::GatherControls() {
    GatherDevice();
    GatherMadi();
}

void CSiltaLsKw8meModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    (void)sourcePortCount;
    // Outside device mode the MADI rows and the budget line stay as they are.
    if (!PasteDevice(source)) return;
    for (int i = 0; i < 4; ++i) madi[size_t(i)].Paste(source.madiStreams.entries[size_t(i)]);
    RefreshBudget();
}

void CSiltaLsKw8meModel::RefreshBudget() {
    unsigned selected = 0;
    // Outputs are left out: 56 in row 0 and 64 in row 2 give 120, whatever rows 1 and 3 hold.
    for (int row : kKw8meInputRows) selected += unsigned(madi[size_t(row)].SelectedChannels());
    ShowBudget(selected);
}

void CSiltaLsKw8meModel::OnSelect(int id) {
    if (OnDeviceSelect(id)) return;
    const int row = MadiRowOf(id);
    if (row >= 0 && id == madi[size_t(row)].standard.id) {
        // Offline "Disabled" only disables the count list.
        madi[size_t(row)].OnStandardChanged(mode() != LsMode::kOffline);
        MarkChanged();
    }
    // A row's channel count list needs only this step. The ID is included because online it
    // decides the limit.
    if (row >= 0 || id == kLsIdList) RefreshBudget();
}

// ---- Offline: the configuration owns ID, master priority, sample rate and System Ethernet.

void CSiltaLsKw8meModel::FillOffline() {
    FillOfflineDevice();
    FillMadi();
    RefreshBudget();
    RefreshTips();
}

void CSiltaLsKw8meModel::RefreshTips() {
    MarkClockOffline(clockSource, s().masterPriority);
    video.RefreshTips(s().globalSetup.system);
}

void CSiltaLsKw8meModel::StoreOffline() {
    StoreDevice();
    GatherMadi();
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsKw8meModel(LsEditorKind kind) {
    // Any other kind gets the KW8ME model.
    if (kind == LsEditorKind::kKW9FE) return std::make_unique<CSiltaLsKw9feModel>();
    return std::make_unique<CSiltaLsKw8meModel>();
}

}  // namespace silta
