#pragma once
// A scripted host for the generic and Z4R editor tests: answers questions with `answer`,
// records every message, and keeps the last record a write sent.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/ls_host.h"
#include "tests/client/localsettings/logic/ls_list_values.h"
#include "model/settings/system_setup.h"

namespace silta::gen_z4r_test {

struct CGenZ4rHost : ISiltaLsHost {
    RunnerAnswer Message(const std::u16string& text, uint32_t style) override {
        messages.push_back(text);
        styles.push_back(style);
        return answer;
    }
    std::optional<uint8_t> ChooseDevice(const std::vector<uint8_t>& candidates, uint8_t preselected) override {
        offered = candidates;
        (void)preselected;
        return chosen;
    }
    bool Online() const override { return online; }
    bool WriteSettings(const CSiltaLocalSettings& s, LsMode mode, const CSiltaConnectionPoint* point,
                       bool withEmulation) override {
        written = s;
        writtenMode = mode;
        sentPoint = point != nullptr;
        sentEmulation = withEmulation;
        return writeSucceeds;
    }

    RunnerAnswer answer = RunnerAnswer::kYes;
    std::optional<uint8_t> chosen;
    bool online = false;
    bool writeSucceeds = true;
    std::vector<std::u16string> messages;
    std::vector<uint32_t> styles;
    std::vector<uint8_t> offered;
    std::optional<CSiltaLocalSettings> written;
    LsMode writtenMode = LsMode::kDevice;
    bool sentPoint = false;
    bool sentEmulation = false;  // request 9's trailing byte
};

// A consistent record of `type` at ring slot `id` on a 1 Gb ring without System Ethernet.
inline CSiltaLocalSettings GenZ4rRecord(DeviceTypeCode type, uint8_t id = 0) {
    CSiltaLocalSettings r(type);
    r.id = id;
    r.globalSetup.system.systemEthernet = 0;
    r.globalSetup.system.audioChannels = 16;
    AllocateSystemSetupChannels(r.globalSetup.system);
    return r;
}

// An editor model with its host; Select picks an item by its data as a person would.
template <class Model>
struct GenZ4rEditor {
    void Open(const CSiltaLocalSettings& r, LsMode mode = LsMode::kDevice, CSiltaNetwork* configuration = nullptr) {
        m.Open(host, {r, mode, configuration, std::nullopt});
    }
    void Select(CLsList& list, uint8_t data) {
        ASSERT_GE(list.IndexOfData(data), 0) << list.id << " lacks " << int(data);
        m.UserSelect(list.id, list.IndexOfData(data));
    }
    CGenZ4rHost host;
    Model m;
};

}  // namespace silta::gen_z4r_test
