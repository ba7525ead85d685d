#pragma once
// The MIDI trigger's input: lists the system's MIDI inputs, opens one by name and hands
// its messages to a callback on the MIDI system's thread. The client uses the ALSA
// sequencer through RtMidi; tests use the fake beside it.
//
// Names are stored and matched without the "client:port" numbers the sequencer appends
// ("Midi Through:Midi Through Port-0 14:0" is "Midi Through:Midi Through Port-0"), since
// those numbers change from one boot or plug-in to the next.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace silta {

class IMidiTriggerInput {
public:
    using Receive = std::function<void(std::span<const uint8_t> message)>;

    virtual ~IMidiTriggerInput() = default;
    // The inputs' names as stored, in the system's order; empty with `why` set when the
    // MIDI system cannot be reached.
    virtual std::vector<std::u16string> ListInputs(std::string& why) = 0;
    // Opens the last input whose stored name equals `name` exactly (letter case counts)
    // and hands each message to `receive` on the MIDI system's thread. False, with `why`,
    // when there is no input, none of that name, or it cannot be opened.
    [[nodiscard]] virtual bool Open(std::u16string_view name, Receive receive, std::string& why) = 0;
    // Closes the input; no call of `receive` runs once it returns. Safe when closed.
    virtual void Close() = 0;
};

// A sequencer port name as stored: without a trailing " <client>:<port>".
std::u16string MidiInputStoredName(std::string_view portName);
// The last of `names` equal to `name`; none when none is.
std::optional<size_t> FindLastMidiInput(const std::vector<std::u16string>& names, std::u16string_view name);

}  // namespace silta
