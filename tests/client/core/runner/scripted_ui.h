#pragma once
// A scripted stand-in for the request runner's dialogs and message boxes: each prompt
// takes the next answer queued for its kind (Cancel, or No for a question, when none is
// left), and everything shown is kept in order for the test to read.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "client/core/runner/runner_ui.h"

namespace silta::test {

class ScriptedUi : public ISiltaRunnerUi {
public:
    struct Message {
        std::u16string text;
        uint32_t style = 0;
    };

    // ---- The script.
    std::deque<RunnerAnswer> answers;                      // message boxes
    std::deque<std::optional<CSiltaLoginFields>> logins;   // none: Cancel
    std::deque<std::optional<CSiltaDeviceChoice>> devices;
    std::deque<std::optional<size_t>> systemSetups;
    std::deque<std::optional<size_t>> inputMaps;
    std::deque<std::optional<uint32_t>> multiEmulation;
    std::deque<CSiltaAbsentDevicesAnswer> absent;
    int progressStarts = -1;  // how many progress runs can start a worker thread; -1 any

    // ---- What was shown, in order: "message", "login", "login denied", "device",
    // "system setup", "input map", "multi emulation", "absent", "progress".
    std::vector<std::string> events;
    std::vector<Message> messages;
    std::vector<CSiltaLoginFields> loginsShown;
    std::vector<int> deviceModes;
    std::vector<std::vector<CSiltaFoundDevice>> deviceLists;
    std::vector<std::vector<CSiltaSystemSetupCandidate>> systemSetupRows;
    std::vector<std::vector<CSiltaAudioInputMapCandidate>> inputMapRows;
    std::vector<CSiltaMultiEmulationTable> multiEmulationTables;
    std::vector<std::u16string> absentTexts;

    RunnerAnswer ShowMessage(std::u16string_view text, uint32_t style) override {
        events.push_back("message");
        messages.push_back({std::u16string(text), style});
        if (!answers.empty()) return Next(answers);
        return style == 36 ? RunnerAnswer::kNo : RunnerAnswer::kOk;
    }
    bool LogIn(CSiltaLoginFields& fields, bool denied) override {
        events.push_back(denied ? "login denied" : "login");
        loginsShown.push_back(fields);
        const auto answer = NextOr(logins);
        if (answer) fields = *answer;
        return answer.has_value();
    }
    bool ChooseDevice(int mode, const std::vector<CSiltaFoundDevice>& list, CSiltaDeviceChoice& choice) override {
        events.push_back("device");
        deviceModes.push_back(mode);
        deviceLists.push_back(list);
        return Take(devices, choice);
    }
    bool ChooseSystemSetup(const std::vector<CSiltaSystemSetupCandidate>& rows, size_t& chosen) override {
        events.push_back("system setup");
        systemSetupRows.push_back(rows);
        return Take(systemSetups, chosen);
    }
    bool ChooseAudioInputMap(const std::vector<CSiltaAudioInputMapCandidate>& rows, size_t& chosen) override {
        events.push_back("input map");
        inputMapRows.push_back(rows);
        return Take(inputMaps, chosen);
    }
    bool ResolveMultiEmulation(const CSiltaMultiEmulationTable& table, uint32_t& answer) override {
        events.push_back("multi emulation");
        multiEmulationTables.push_back(table);
        return Take(multiEmulation, answer);
    }
    CSiltaAbsentDevicesAnswer AskAbsentDevices(std::u16string_view text) override {
        events.push_back("absent");
        absentTexts.emplace_back(text);
        return absent.empty() ? CSiltaAbsentDevicesAnswer{} : Next(absent);
    }
    bool RunWithProgress(const std::function<void()>& work) override {
        events.push_back("progress");
        if (progressStarts == 0) return false;
        if (progressStarts > 0) --progressStarts;
        return RunOnWorkerThread(work);
    }

    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }

private:
    template <class T>
    static T Next(std::deque<T>& queue) {
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
    template <class T>
    static std::optional<T> NextOr(std::deque<std::optional<T>>& queue) {
        return queue.empty() ? std::nullopt : Next(queue);
    }
    template <class T>
    static bool Take(std::deque<std::optional<T>>& queue, T& out) {
        const auto answer = NextOr(queue);
        if (answer) out = *answer;
        return answer.has_value();
    }
};

}  // namespace silta::test
