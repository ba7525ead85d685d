/*
 * Hands log text to the registered receiver, if there is one; the two text forms build records and
 * end in the overload that calls Receive.
 */
#include "client/core/session/log_message.h"

#include <utility>

namespace silta {

void ILogSender::SendLog(std::u16string text, std::u16string_view caption, int32_t popUp) const {
    if (GetLogReceiver()) SendLog(CSiltaLogMessage{std::move(text), std::u16string(caption), popUp});
}

void ILogSender::SendLog(const CSiltaLogMessage& message) const {
    if (ILogReceiver* receiver = GetLogReceiver()) receiver->Receive(message);
}

void ILogSender::SendLogLines(std::u16string_view text, std::u16string_view caption, int32_t popUp) const {
    while (!text.empty()) {
        // Without a newline, substr takes the rest; "a\n\nb" gives two entries, each with the same
        // popUp.
        const size_t end = text.find(u'\n');
        const std::u16string_view line = text.substr(0, end);
        if (!line.empty()) SendLog(std::u16string(line), caption, popUp);
        if (end == std::u16string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

}  // namespace silta
