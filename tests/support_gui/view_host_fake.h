#pragma once
// A view host for widget tests: a real document with a recording host, a session flag,
// an account and options the test sets, the hints the views sent, and a scripted prompt.

#include <cstdint>
#include <functional>
#include <vector>

#include "client/core/document/document_tqs.h"
#include "client/core/options/options.h"
#include "client/window/view.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {

class CSiltaRecordingViewHost final : public ISiltaViewHost {
public:
    struct HintCall {
        ISiltaView* sender;
        uint32_t hint;
        const CSiltaViewHintInfo* info;
    };

    explicit CSiltaRecordingViewHost(SettingsStore* profile = nullptr) : profile_(profile) {}

    CSiltaDocTqs& Document() override { return document; }
    void UpdateAllViews(ISiltaView* sender, uint32_t hint, const CSiltaViewHintInfo* info) override {
        hints.push_back({sender, hint, info});
        if (forwardHints)
            for (ISiltaView* view : views)
                if (view != sender) view->OnUpdate(sender, hint, info);
    }
    void SetModified() override { documentHost.SetModifiedFlag(true); }
    void ActivateView(ISiltaView& view) override { activated.push_back(&view); }
    bool SessionRunning() const override { return sessionRunning; }
    void WakeSession() override {
        ++wakes;
        if (onWake) onWake();
    }
    CSiltaPrivileges Privileges() const override { return privileges; }
    const CSiltaOptions& Options() const override { return options; }
    int GraphicSizeIndex() const override { return sizeIndex; }
    SettingsStore* Profile() override { return profile_; }
    ISiltaPrompt& Prompt() override { return prompt; }
    const CSiltaViewDialogs& Dialogs() const override { return dialogs; }

    CSiltaNullDocumentHost documentHost;
    CSiltaDocTqs document{documentHost};
    CSiltaOptions options;
    CSiltaPrivileges privileges;
    CSiltaViewDialogs dialogs;
    CSiltaScriptedPrompt prompt;
    bool sessionRunning = false;
    int wakes = 0;  // WakeSession calls
    std::function<void()> onWake;  // a real session's wake-up, when one runs
    int sizeIndex = 4;

    // The views UpdateAllViews reaches when forwardHints is set, in order.
    std::vector<ISiltaView*> views;
    bool forwardHints = false;
    std::vector<HintCall> hints;
    std::vector<ISiltaView*> activated;

private:
    SettingsStore* profile_;
};

}  // namespace silta::test
