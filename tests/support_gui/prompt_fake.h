#pragma once
// A scripted ISiltaPrompt for widget tests: records every question and answers from
// queues set up by the test (OK, and a cancelled file dialog, when nothing is queued).

#include <QString>
#include <QWidget>

#include <deque>
#include <optional>
#include <vector>

#include "client/widgets/prompt.h"

namespace silta::test {

class CSiltaScriptedPrompt final : public silta::ISiltaPrompt {
public:
    struct MessageCall {
        QString text;
        uint32_t style;
    };

    std::vector<MessageCall> messages;
    std::vector<CSiltaSaveFileRequest> saveRequests;
    std::deque<PromptAnswer> answers;
    std::deque<std::optional<QString>> saveFileNames;
    std::vector<CSiltaOpenFileRequest> openRequests;
    std::deque<std::optional<QString>> openFileNames;

    PromptAnswer Message(QWidget*, const QString& text, uint32_t style) override {
        messages.push_back({text, style});
        if (answers.empty()) return PromptAnswer::kOk;
        const PromptAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // GCC 12 warns falsely on moving an optional QString out of a deque at -O2.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    std::optional<QString> SaveFileName(QWidget*, const CSiltaSaveFileRequest& request) override {
        saveRequests.push_back(request);
        if (saveFileNames.empty()) return std::nullopt;
        std::optional<QString> name(std::move(saveFileNames.front()));
        saveFileNames.pop_front();
        return name;
    }

    std::optional<QString> OpenFileName(QWidget*, const CSiltaOpenFileRequest& request) override {
        openRequests.push_back(request);
        if (openFileNames.empty()) return std::nullopt;
        std::optional<QString> name(std::move(openFileNames.front()));
        openFileNames.pop_front();
        return name;
    }
#pragma GCC diagnostic pop
};

}  // namespace silta::test
