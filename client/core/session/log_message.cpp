#include "client/core/session/log_message.h"

#include <utility>

namespace silta {

void ILogSender::SendLog(std::u16string text, std::u16string_view caption, int32_t popUp) const {
    if (GetLogReceiver()) SendLog(CSiltaLogMessage{std::move(text), std::u16string(caption), popUp});
}

void ILogSender::SendLog(const CSiltaLogMessage& message) const {
    if (ILogReceiver* receiver = GetLogReceiver()) receiver->Receive(message);
}

}  // namespace silta
