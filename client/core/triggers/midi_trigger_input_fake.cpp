/*
 * Plays the MIDI system from a fixed list of names. Open records the matching index and the
 * receiver, Deliver passes a message to that receiver, and one mutex guards both fields.
 */
#include "client/core/triggers/midi_trigger_input_fake.h"

namespace silta {

std::vector<std::u16string> CSiltaMidiTriggerInputFake::ListInputs(std::string&) { return inputs_; }

bool CSiltaMidiTriggerInputFake::Open(std::u16string_view name, Receive receive, std::string& why) {
    // Close takes the same non-recursive mutex, so it must run before the lock below.
    Close();
    const std::optional<size_t> input = FindLastMidiInput(inputs_, name);
    if (!input) {
        why = inputs_.empty() ? "the system has no MIDI input" : "no MIDI input has the configured name";
        return false;
    }
    const std::lock_guard lock(mutex_);
    open_ = input;
    receive_ = std::move(receive);
    return true;
}

void CSiltaMidiTriggerInputFake::Close() {
    const std::lock_guard lock(mutex_);
    open_.reset();
    receive_ = nullptr;
}

bool CSiltaMidiTriggerInputFake::Deliver(std::span<const uint8_t> message) {
    // Held while delivering, as a MIDI system's thread is joined by its close.
    const std::lock_guard lock(mutex_);
    if (!receive_) return false;
    // The receiver runs under the lock, so it must not call back into this object.
    receive_(message);
    return true;
}

std::optional<size_t> CSiltaMidiTriggerInputFake::OpenInput() const {
    const std::lock_guard lock(mutex_);
    return open_;
}

}  // namespace silta
