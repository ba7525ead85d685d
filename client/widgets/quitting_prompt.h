#pragma once
// A prompt that stops asking once the client is quitting on a signal: every question is
// answered as closing its box would (Cancel, else No, else OK; no file name) without
// showing anything, so no code after a question saves or sends what nobody chose.

#include "client/widgets/prompt.h"

namespace silta {

class CSiltaQuittingPrompt final : public ISiltaPrompt {
public:
    explicit CSiltaQuittingPrompt(ISiltaPrompt& inner) : inner_(inner) {}

    void SetQuitting() { quitting_ = true; }
    bool Quitting() const { return quitting_; }

    PromptAnswer Message(QWidget* parent, const QString& text, uint32_t style) override;
    std::optional<QString> SaveFileName(QWidget* parent, const CSiltaSaveFileRequest& request) override;
    std::optional<QString> OpenFileName(QWidget* parent, const CSiltaOpenFileRequest& request) override;

    // The answer of a box of `style` closed without a choice.
    static PromptAnswer ClosedAnswer(uint32_t style);

private:
    template <class Ask>
    std::optional<QString> AskFileName(Ask ask) {
        if (quitting_) return std::nullopt;
        std::optional<QString> path = ask();
        if (quitting_) return std::nullopt;
        return path;
    }

    ISiltaPrompt& inner_;
    bool quitting_ = false;
};

}  // namespace silta
