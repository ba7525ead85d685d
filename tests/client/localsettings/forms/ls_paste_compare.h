#pragma once
// What a Paste changed in an editor, and the bytes of a record after its Write (the record sent,
// or what the device holds) that differ from what was pasted with nothing to say why: no line
// at the Paste names them, the write does not carry them, or no control the person can use
// showed them.

#include <QString>

#include <algorithm>
#include <bitset>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/family_registry.h"
#include "client/widgets/qt_text.h"
#include "model/network/network.h"
#include "tests/client/localsettings/forms/ls_random_records.h"

namespace silta::test {

struct LsPasteOutcome {
    QString opening;                      // the repair lines at opening
    std::bitset<kLsFieldCount> touched;   // fields a control of which the Paste changed
    std::map<LsField, bool> lockedBoxes;  // boxes the Paste locked, as they then show
    QString lines;                        // the messages the Paste showed
};

// What each control shows (and whether the person can use it), by id.
inline std::map<int, std::string> LsControlStates(const CSiltaLocalSettingsEditorModel& model) {
    std::map<int, std::string> states;
    for (const CLsControl* c : model.Controls()) {
        std::string state = c->enabled && c->visible ? "" : "locked ";
        if (const CLsList* list = model.List(c->id))
            state += list->HasSelection() ? std::to_string(list->SelectedData()) : "none";
        else if (const CLsCheck* check = model.Check(c->id))
            state += check->checked ? "on" : "off";
        else if (const CLsByteEdit* edit = model.ByteEdit(c->id))
            state += ToQString(edit->text).toStdString();
        states[c->id] = state;
    }
    return states;
}

// The controls the Paste changed, from their states before it and the model after it.
inline void LsNotePaste(const std::map<int, std::string>& before, const CSiltaLocalSettingsEditorModel& model,
                        LsPasteOutcome& out) {
    const std::map<int, std::string> after = LsControlStates(model);
    // A control that only became locked or free shows the same value.
    auto value = [](const std::string& state) { return state.substr(state.rfind("locked ", 0) == 0 ? 7 : 0); };
    for (const CLsControl* c : model.Controls()) {
        if (value(before.at(c->id)) != value(after.at(c->id))) out.touched.set(size_t(c->field));
        // A box a pasted value locks (the UB5's master priority under a clock from the slot)
        // shows the person what the write sends.
        const CLsCheck* box = model.Check(c->id);
        if (box && box->visible && !box->enabled && before.at(c->id).rfind("locked ", 0) != 0)
            out.lockedBoxes[c->field] = box->checked;
    }
}

// A host that says yes to every question and writes nowhere: for openings that only show.
class LsShowOnlyHost final : public ISiltaLsHost {
public:
    RunnerAnswer Message(const std::u16string&, uint32_t style) override {
        const uint32_t buttons = style & 0x0f;
        return buttons == kLsYesNo || buttons == kLsYesNoCancel ? RunnerAnswer::kYes : RunnerAnswer::kOk;
    }
    std::optional<uint8_t> ChooseDevice(const std::vector<uint8_t>&, uint8_t) override { return std::nullopt; }
    bool Online() const override { return false; }
    bool WriteSettings(const CSiltaLocalSettings&, LsMode, const CSiltaConnectionPoint*, bool) override { return true; }
};

// What the controls the person can use show, opened on `read` (the configuration as pasted).
inline std::vector<std::string> LsShownControls(LsEditorKind kind, const CSiltaLocalSettings& read, LsMode mode,
                                                CSiltaNetwork& net) {
    LsShowOnlyHost host;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(kind);
    model->Open(host, {read, mode, &net, std::nullopt});
    std::vector<std::string> shown;
    for (const auto& [id, state] : LsControlStates(*model))
        if (state.rfind("locked ", 0) != 0) shown.push_back(std::to_string(id) + ":" + state);
    return shown;
}

// Whether a control the person can use shows the span at `start`: the editor opened with the
// pasted bytes there shows something else than opened with the bytes read.
inline bool LsShownByAControl(LsEditorKind kind, const CSiltaLocalSettings& read, const CSiltaLocalSettings& pasted,
                              int start, int size, LsMode mode, CSiltaNetwork& net) {
    std::vector<uint8_t> bytes = UntouchedBytes(read);
    const std::vector<uint8_t> p = UntouchedBytes(pasted);
    std::copy_n(p.begin() + start, size, bytes.begin() + start);
    CSiltaDataBuffer b;
    EXPECT_TRUE(b.WriteBytes(bytes));
    CSiltaLocalSettings probe;
    EXPECT_TRUE(ReadLocalSettings(b, probe));
    return LsShownControls(kind, read, mode, net) != LsShownControls(kind, probe, mode, net);
}

// The wire offsets at which `held` (after the Paste and its Write) differs from `pasted` with
// nothing to say why. `opened` is the record the editor opened on.
inline std::vector<int> LsUnexplainedPasteBytes(LsEditorKind kind, LsMode mode, const CLsWriteTable& carries,
                                                const CSiltaLocalSettings& opened, const CSiltaLocalSettings& pasted,
                                                const CSiltaLocalSettings& held, const LsPasteOutcome& run) {
    CSiltaNetwork net;
    {
        CSiltaNetworkLock lock(net);
        net.globalSetup = opened.globalSetup;
    }
    const std::vector<uint8_t> a = UntouchedBytes(opened);
    const std::vector<uint8_t> p = UntouchedBytes(pasted);
    const std::vector<uint8_t> b = UntouchedBytes(held);
    std::vector<int> unexplained;
    for (size_t i = 0; i < a.size() && i < b.size() && i < p.size(); ++i) {
        if (b[i] == p[i]) continue;
        const auto [span, start] = UntouchedSpanAt(int(i));
        if (!span || span->field == LsField::kNone || !carries.Carries(span->field, mode)) continue;
        // The configuration's own setup and the write's channel split.
        if (span->field == LsField::kRingSetup || UntouchedIsSplitCount(span->name)) continue;
        // A network write goes to the slot read.
        if (mode == LsMode::kNetwork && span->field == LsField::kId) continue;
        // A box a pasted value switched and locked sends what it shows.
        if (const auto locked = run.lockedBoxes.find(span->field);
            UntouchedIsSwitch(span->name) && locked != run.lockedBoxes.end() && locked->second == (b[i] != 0) &&
            locked->second != (p[i] != 0))
            continue;
        // A value the Paste left alone (no control of its field changed, or none the person can
        // use shows it) goes out as read.
        const bool asRead = b[i] == a[i] || UntouchedRepairNames(run.opening, span->field);
        if (asRead && (!run.touched.test(size_t(span->field)) ||
                       !LsShownByAControl(kind, opened, pasted, start, span->size, mode, net)))
            continue;
        if (UntouchedRepairNames(run.lines, span->field)) continue;
        unexplained.push_back(int(i));
    }
    return unexplained;
}

}  // namespace silta::test
