#pragma once
// What the KW8 editors' tests share: a scripted host, a record with room in every budget,
// and an offline editor on a row.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/localsettings/logic/family_registry.h"
#include "client/localsettings/logic/ls_host.h"

namespace silta::test {

// Answers every question with `answer` (Paste's chooser: the first candidate); keeps the
// texts and styles shown and the records written.
struct Kw8Host : ISiltaLsHost {
    RunnerAnswer answer = RunnerAnswer::kYes;
    std::vector<std::u16string> messages;
    std::vector<uint32_t> styles;
    std::vector<CSiltaLocalSettings> written;

    RunnerAnswer Message(const std::u16string& text, uint32_t style) override {
        messages.push_back(text);
        styles.push_back(style);
        return answer;
    }
    std::optional<uint8_t> ChooseDevice(const std::vector<uint8_t>& candidates, uint8_t) override {
        return candidates.empty() ? std::nullopt : std::optional<uint8_t>(candidates[0]);
    }
    bool Online() const override { return false; }
    bool WriteSettings(const CSiltaLocalSettings& s, LsMode, const CSiltaConnectionPoint*, bool) override {
        written.push_back(s);
        return true;
    }
};

// 2 Gb with 64 audio channels: the split leaves the full video (24) and RS485 (8) budgets.
inline CSiltaLocalSettings Kw8Record(DeviceTypeCode type, uint8_t id) {
    CSiltaLocalSettings s(type);
    s.id = id;
    CSiltaSystemSetup& sys = s.globalSetup.system;
    sys.systemEthernet = 0;
    sys.fibreSpeed = 1;
    sys.sampleRate = 1;
    sys.audioChannels = 64;
    sys.videoChannels = 24;
    sys.serialChannels = 8;
    return s;
}

// The offline editor of `kind` on a copy of `row`, with the row's input count.
template <class M>
struct Kw8OfflineEditor {
    Kw8Host host;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model;
    M* m = nullptr;
    CSiltaLocalSettings row;

    Kw8OfflineEditor(const CSiltaLocalSettings& r, LsEditorKind kind, int inputCount) : row(r) {
        model = MakeEditorModel(kind);
        m = static_cast<M*>(model.get());
        model->OpenOffline(host, row, false, inputCount);
    }
    void Select(int id, uint8_t data) { model->UserSelect(id, model->List(id)->IndexOfData(data)); }
};

}  // namespace silta::test
