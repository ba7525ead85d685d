#pragma once
// The MIDI trigger's input on the ALSA sequencer through RtMidi. Every RtMidi failure is
// caught here and comes back as false with its text; without a sequencer (no
// /dev/snd/seq) the text says that MIDI needs the ALSA sequencer.

#include <memory>

#include "client/core/triggers/midi_trigger_input.h"

class RtMidiIn;

namespace silta {

class CSiltaMidiTriggerInputRtMidi final : public IMidiTriggerInput {
public:
    CSiltaMidiTriggerInputRtMidi();
    ~CSiltaMidiTriggerInputRtMidi() override;

    std::vector<std::u16string> ListInputs(std::string& why) override;
    [[nodiscard]] bool Open(std::u16string_view name, Receive receive, std::string& why) override;
    void Close() override;

private:
    static void OnMessage(double seconds, std::vector<unsigned char>* message, void* self);
    // A sequencer client of our own; none with `why` set when there is no sequencer.
    std::unique_ptr<RtMidiIn> Connect(std::string& why);
    std::vector<std::u16string> Names(RtMidiIn& in);

    std::unique_ptr<RtMidiIn> in_;
    Receive receive_;
};

}  // namespace silta
