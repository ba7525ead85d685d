#pragma once
// A MIDI trigger input without a MIDI system: a fixed list of inputs, and messages the
// test delivers as the opened input would.

#include <mutex>
#include <optional>

#include "client/core/triggers/midi_trigger_input.h"

namespace silta {

class CSiltaMidiTriggerInputFake final : public IMidiTriggerInput {
public:
    explicit CSiltaMidiTriggerInputFake(std::vector<std::u16string> inputs) : inputs_(std::move(inputs)) {}

    std::vector<std::u16string> ListInputs(std::string& why) override;
    [[nodiscard]] bool Open(std::u16string_view name, Receive receive, std::string& why) override;
    void Close() override;

    // Hands `message` to the receiver on the calling thread; false while nothing is open.
    bool Deliver(std::span<const uint8_t> message);
    // The index of the open input.
    std::optional<size_t> OpenInput() const;

private:
    const std::vector<std::u16string> inputs_;
    mutable std::mutex mutex_;
    std::optional<size_t> open_;
    Receive receive_;
};

}  // namespace silta
