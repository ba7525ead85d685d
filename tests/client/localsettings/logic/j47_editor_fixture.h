#pragma once
// What the HJ6-TP, J47 and J3 tests share: a scripted editor host that records every message
// and every write and answers questions from a queue (Yes when empty); a fixture that drives
// a model by control id; and a J47 or J3 as a device read returns it.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/ls_host.h"

namespace silta::test {

struct J47HostFake : ISiltaLsHost {
    struct Shown {
        std::u16string text;
        uint32_t style;
    };
    std::vector<Shown> messages;
    std::deque<RunnerAnswer> answers;
    std::vector<CSiltaLocalSettings> written;
    std::vector<LsMode> writtenModes;
    std::optional<uint8_t> chosen;
    bool online = false;
    bool writeSucceeds = true;

    RunnerAnswer Message(const std::u16string& text, uint32_t style) override {
        messages.push_back({text, style});
        if (answers.empty()) return RunnerAnswer::kYes;
        const RunnerAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<uint8_t> ChooseDevice(const std::vector<uint8_t>&, uint8_t preselected) override {
        return chosen ? chosen : std::optional<uint8_t>(preselected);
    }
    bool Online() const override { return online; }
    bool WriteSettings(const CSiltaLocalSettings& s, LsMode mode, const CSiltaConnectionPoint*, bool) override {
        written.push_back(s);
        writtenModes.push_back(mode);
        return writeSucceeds;
    }
    // The texts of the messages shown, without the questions.
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> t;
        for (const Shown& m : messages) t.push_back(m.text);
        return t;
    }
};

// A model under test, driven by control id as the binder drives it.
class J47FamilyTest : public ::testing::Test {
protected:
    CLsList& L(int id) {
        CLsList* list = model->List(id);
        EXPECT_NE(list, nullptr) << id;
        return *list;
    }
    // Selects the item with `data` as a person would.
    void Pick(int id, uint8_t data) {
        const int index = L(id).IndexOfData(data);
        ASSERT_GE(index, 0) << id << " lacks " << int(data);
        model->UserSelect(id, index);
    }
    // The texts of the Ethernet byte edits at `indexes` (0-3 address, 4-7 mask, 8-13 MAC).
    std::vector<std::u16string> Bytes(const std::array<int, 14>& ids, std::initializer_list<size_t> indexes) {
        std::vector<std::u16string> out;
        for (size_t i : indexes) out.push_back(model->ByteEdit(ids[i])->text);
        return out;
    }

    J47HostFake host;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model;
};

// A J47 (or J3) at ID 3 with 8 input blocks, MADI 1 In AES10-2003/64, and every Tova row
// disabled.
inline CSiltaLocalSettings J47SampleRead(DeviceTypeCode type = 119) {
    CSiltaLocalSettings s(type);
    s.id = 2;
    s.masterPriority = 1;
    s.clockSource = 1;
    s.globalSetup.inputMap.entries[2] = 8;
    s.madiStreams.entries[0] = {1, 64};
    for (int m = 0; m < 7; ++m) s.modules[size_t(m)] = {254, 2};
    return s;
}

}  // namespace silta::test
