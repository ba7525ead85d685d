#pragma once
// A scripted editor host for the HJ6-TP, J47 and J3 tests: records every message and every
// write, answers questions from a queue (Yes when empty).

#include <deque>
#include <optional>
#include <string>
#include <vector>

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
    bool WriteSettings(const CSiltaLocalSettings& s, LsMode mode, const CSiltaConnectionPoint*) override {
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

}  // namespace silta::test
