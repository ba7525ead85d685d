/*
 * Connects trigger input to the ALSA sequencer through RtMidi. Open makes a client, finds the port
 * by its stored name, installs OnMessage and keeps the client in in_; RtMidi then calls OnMessage
 * on its own thread, which forwards the bytes to receive_. Close undoes this in reverse, and
 * RtMidi's exceptions become a false or empty result.
 */
#include "client/core/triggers/midi_trigger_input_rtmidi.h"

#include <RtMidi.h>

namespace silta {
namespace {

constexpr const char* kClientName = "Siltavox triggers";

std::string SequencerFailure(const RtMidiError& error) {
    return "MIDI macro triggers need the ALSA sequencer (/dev/snd/seq): " + error.getMessage();
}

}  // namespace

// Defined here because the header only forward-declares RtMidiIn, and the unique_ptr needs the
// complete type.
CSiltaMidiTriggerInputRtMidi::CSiltaMidiTriggerInputRtMidi() = default;
CSiltaMidiTriggerInputRtMidi::~CSiltaMidiTriggerInputRtMidi() { Close(); }

std::unique_ptr<RtMidiIn> CSiltaMidiTriggerInputRtMidi::Connect(std::string& why) {
    try {
        return std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, kClientName);
    } catch (const RtMidiError& error) {
        why = SequencerFailure(error);
        return nullptr;
    }
}

// A name's index equals its port number, which lets Open pass a found index straight to openPort.
std::vector<std::u16string> CSiltaMidiTriggerInputRtMidi::Names(RtMidiIn& in) {
    std::vector<std::u16string> names;
    const unsigned count = in.getPortCount();
    for (unsigned i = 0; i < count; ++i) names.push_back(MidiInputStoredName(in.getPortName(i)));
    return names;
}

std::vector<std::u16string> CSiltaMidiTriggerInputRtMidi::ListInputs(std::string& why) {
    try {
        // An open input lists through its own client; otherwise a temporary one is made and
        // dropped on return.
        if (in_) return Names(*in_);
        std::unique_ptr<RtMidiIn> in = Connect(why);
        return in ? Names(*in) : std::vector<std::u16string>{};
    } catch (const RtMidiError& error) {
        why = error.getMessage();
        return {};
    }
}

bool CSiltaMidiTriggerInputRtMidi::Open(std::u16string_view name, Receive receive, std::string& why) {
    Close();
    std::unique_ptr<RtMidiIn> in = Connect(why);
    if (!in) return false;
    try {
        const std::vector<std::u16string> names = Names(*in);
        if (names.empty()) {
            why = "the system has no MIDI input";
            return false;
        }
        const std::optional<size_t> port = FindLastMidiInput(names, name);
        if (!port) {
            why = "no MIDI input has the configured name";
            return false;
        }
        // The receiver and callback are in place before the port opens, so the first message
        // already finds them.
        receive_ = std::move(receive);
        in->setCallback(&OnMessage, this);
        in->openPort(unsigned(*port), kClientName);
    } catch (const RtMidiError& error) {
        why = error.getMessage();
        // in_ is still empty here, so Close would return early and leave the receiver set.
        receive_ = nullptr;
        return false;
    }
    in_ = std::move(in);
    return true;
}

void CSiltaMidiTriggerInputRtMidi::Close() {
    if (!in_) return;
    try {
        // Closing joins the sequencer's input thread: no callback runs afterwards.
        in_->closePort();
        in_->cancelCallback();
    } catch (const RtMidiError&) {
    }
    in_.reset();
    receive_ = nullptr;
}

// RtMidi takes a plain function pointer, so the object comes back through the user data given to
// setCallback.
void CSiltaMidiTriggerInputRtMidi::OnMessage(double, std::vector<unsigned char>* message, void* self) {
    auto& input = *static_cast<CSiltaMidiTriggerInputRtMidi*>(self);
    if (message && input.receive_) input.receive_(std::span<const uint8_t>(message->data(), message->size()));
}

}  // namespace silta
