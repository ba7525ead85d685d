#pragma once
// A scripted host for the generic and Z4R editor tests: answers questions with `answer`,
// records every message, and keeps the last record a write sent.

#include <optional>
#include <string>
#include <vector>

#include "client/localsettings/logic/ls_host.h"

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
    bool WriteSettings(const CSiltaLocalSettings& s, LsMode mode, const CSiltaConnectionPoint* point) override {
        written = s;
        writtenMode = mode;
        sentPoint = point != nullptr;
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
};

// Item texts of a list, for readable expectations.
inline std::vector<std::u16string> ItemTexts(const CLsList& list) {
    std::vector<std::u16string> texts;
    for (const CLsItem& item : list.items) texts.push_back(item.text);
    return texts;
}

inline std::vector<uint8_t> ItemData(const CLsList& list) {
    std::vector<uint8_t> data;
    for (const CLsItem& item : list.items) data.push_back(item.data);
    return data;
}

}  // namespace silta::gen_z4r_test
