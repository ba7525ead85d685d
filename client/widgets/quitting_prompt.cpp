#include "client/widgets/quitting_prompt.h"

namespace silta {

PromptAnswer CSiltaQuittingPrompt::ClosedAnswer(uint32_t style) {
    switch (style & kPromptButtonsMask) {
    case kPromptOk: return PromptAnswer::kOk;
    case kPromptYesNo: return PromptAnswer::kNo;
    default: return PromptAnswer::kCancel;
    }
}

PromptAnswer CSiltaQuittingPrompt::Message(QWidget* parent, const QString& text, uint32_t style) {
    // A box whose loop the quit ended answers what it was closed with; treat it as closed too.
    if (quitting_) return ClosedAnswer(style);
    const PromptAnswer answer = inner_.Message(parent, text, style);
    return quitting_ ? ClosedAnswer(style) : answer;
}

std::optional<QString> CSiltaQuittingPrompt::SaveFileName(QWidget* parent, const CSiltaSaveFileRequest& request) {
    return AskFileName([&] { return inner_.SaveFileName(parent, request); });
}

std::optional<QString> CSiltaQuittingPrompt::OpenFileName(QWidget* parent, const CSiltaOpenFileRequest& request) {
    return AskFileName([&] { return inner_.OpenFileName(parent, request); });
}

}  // namespace silta
