/*
 * Hands a log text to the receiver the sender names; without a receiver the message is dropped.
 */
#include "client/core/log_message.h"

#include <utility>

namespace silta {

void ILogSender::SendLog(std::u16string text, std::u16string_view caption, int32_t popUp) const {
    ILogReceiver* receiver = GetLogReceiver();
    if (!receiver) return;
    receiver->Receive(CSiltaLogMessage{std::move(text), std::u16string(caption), popUp});
}

}  // namespace silta
