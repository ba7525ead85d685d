/*
 * Calls from the document arrive in the overrides, which store them in public fields or count them
 * for the test to read. Fields such as answers, saveSucceeds and frameworkAllowsClose work the
 * other way: a test sets them before the call and they decide the reply. Opening a script reaches
 * the fake window through GetScriptWindowServices, and saving reads the window's meters again in
 * WriteFloaterScriptLines, so both directions share one list.
 */
#pragma once
// A window for document tests: records what the document shows and asks, answers from
// a queue, and keeps the floating meters a script opens so that it can write them back.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "client/core/document/document_host.h"
#include "model/text/script_format.h"
#include "model/traits/enumeration_names.h"
#include "script/framework/window_script_lines.h"
#include "tests/support/window_services_fake.h"

namespace silta::test {

// Keeps its own copy of the text, because the view passed to ShowMessage need not outlive the
// call.
struct ShownMessage {
    std::u16string text;
    DocumentMessageIcon icon;
};

class RecordingDocumentHost : public ISiltaDocumentHost {
public:
    void SetModifiedFlag(bool value) override { modified = value; }
    bool IsModified() const override { return modified; }
    void UpdateAllViews(uint32_t hint, const CSiltaViewHintInfo*) override { hints.push_back(hint); }
    void SetShownTitle(std::u16string_view title) override { shownTitle.assign(title); }
    void ShowMessage(std::u16string_view text, DocumentMessageIcon icon) override {
        messages.push_back({std::u16string(text), icon});
    }
    DocumentAnswer AskYesNoCancel(std::u16string_view text) override {
        questions.emplace_back(text);
        // An unexpected question is answered with Cancel, so a test that queues nothing neither
        // saves nor closes by accident.
        if (answers.empty()) return DocumentAnswer::kCancel;
        const DocumentAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    [[nodiscard]] bool SaveDocument() override {
        // Only counts the request: no file is written and the modified flag stays as it was.
        ++saves;
        return saveSucceeds;
    }
    [[nodiscard]] bool SaveModifiedByFramework() override {
        ++frameworkQuestions;
        return frameworkAllowsClose;
    }
    void StoreAutoload(uint32_t value) override { storedAutoload.push_back(value); }
    // The pointer leads into this object, so the host has to outlive the document that uses it.
    ISiltaScriptWindowServices* GetScriptWindowServices() override { return &window; }
    // The meters as a console window writes them: channel numbers from 1.
    void WriteFloaterScriptLines(std::u16string& out) const override {
        for (const FloatingMeterFromScript& m : window.meters) AppendFloaterScriptLine(out, m);
    }
    void RefreshFloaters() override { ++floaterRefreshes; }
    void ShowAllFloaters() override { ++floaterShows; }

    FakeScriptWindowServices window;
    bool modified = false;
    std::vector<uint32_t> hints;
    std::u16string shownTitle;
    std::vector<ShownMessage> messages;
    std::vector<std::u16string> questions;
    std::deque<DocumentAnswer> answers;
    int saves = 0;
    bool saveSucceeds = true;
    int frameworkQuestions = 0;
    bool frameworkAllowsClose = true;
    std::vector<uint32_t> storedAutoload;
    int floaterRefreshes = 0;
    int floaterShows = 0;
};

}  // namespace silta::test
