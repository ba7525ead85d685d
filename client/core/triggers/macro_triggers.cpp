/*
 * Turns serial bursts and MIDI program changes into TriggerMacro posts. Opening either source
 * first copies the setup's entries into the shared table_, so both sources match the same entries.
 * The serial reader thread and the MIDI callback load that table for each burst or message and
 * pass the matching indexes to Fire. Close calls stop a source, and UpdateEntries swaps the table
 * under a running one.
 */
#include "client/core/triggers/macro_triggers.h"

#include <algorithm>

#include "client/core/triggers/midi_trigger_input_rtmidi.h"
#include "client/core/triggers/trigger_match.h"
#include "platform/settings_text.h"
#include "platform/tty_line.h"

namespace silta {
namespace {

// Text that does not convert from UTF-8 is widened unit by unit, so a failure still gets a log
// line.
std::u16string Widen(std::string_view text) {
    return settings_text::FromUtf8(text).value_or(std::u16string(text.begin(), text.end()));
}

}  // namespace

// serial_ keeps a reference to table_ and copies its timing from env_, so both must stay declared
// before it.
CSiltaMacroTriggers::CSiltaMacroTriggers(CSiltaMacroTriggersEnvironment environment)
    : env_(std::move(environment)),
      serial_(table_, [this](uint32_t macro) { Fire(macro); },
              [this](std::u16string_view text) { Report(text, kLogWarning); }, env_.serialTiming) {
    if (!env_.settings) env_.settings = [](SettingsScope scope) { return SettingsStore(scope); };
    if (!env_.midiInput) env_.midiInput = [] { return std::make_unique<CSiltaMidiTriggerInputRtMidi>(); };
}

std::vector<std::u16string> CSiltaMacroTriggers::ListMidiInputs() const {
    const std::unique_ptr<IMidiTriggerInput> input = env_.midiInput();
    std::string why;
    return input ? input->ListInputs(why) : std::vector<std::u16string>{};
}

// Stops both sources while every member still exists, since their callbacks reach table_ and env_
// through this object.
CSiltaMacroTriggers::~CSiltaMacroTriggers() {
    CloseTriggerPort();
    CloseTriggerMidiInput();
}

void CSiltaMacroTriggers::Fire(uint32_t macro) const {
    if (env_.post) env_.post->Post(PostMessageId::TriggerMacro, intptr_t(macro), 0);
    else PostToMain(PostMessageId::TriggerMacro, intptr_t(macro), 0);
}

void CSiltaMacroTriggers::Report(std::u16string_view text, std::u16string_view caption) const {
    if (env_.log) env_.log->Receive(CSiltaLogMessage{std::u16string(text), std::u16string(caption), 0});
}

// owner_ is only compared by address, never read through.
void CSiltaMacroTriggers::TakeEntries(const CSiltaTriggerSetup& setup) {
    owner_ = &setup;
    table_.Store(setup);
}

// With both sources stopped nothing is stored, because the next successful start takes the entries
// anyway.
void CSiltaMacroTriggers::UpdateEntries(const CSiltaTriggerSetup& setup) {
    if (&setup == owner_ && (serial_.Running() || midi_)) table_.Store(setup);
}

bool CSiltaMacroTriggers::OpenTriggerPort(const CSiltaTriggerSetup& setup) {
    if (serial_.Running()) return true;
    const bool any = std::any_of(setup.entries.begin(), setup.entries.end(),
                                 [](const CSiltaTriggerEntry& e) { return e.count >= 1; });
    if (!any || setup.rs232Enabled == 0) return true;
    const SettingsStore user = env_.settings(SettingsScope::User);
    const SettingsStore machine = env_.settings(SettingsScope::Machine);
    const std::optional<std::string> path = ComDevicePath(kTriggerComPathKey, setup.rs232Port, {&user, &machine});
    std::string why = "not a COM port name";
    // The entries go in before Start, as the reader may match a burst as soon as its thread runs.
    if (path) {
        TakeEntries(setup);
        if (serial_.Start(*path, setup.baudRate, why)) return true;
    }
    Report(u"RS232 macro triggers on " + setup.rs232Port + (path ? u" (" + Widen(*path) + u")" : u"") + u": " +
               Widen(why),
           kLogError);
    return false;
}

void CSiltaMacroTriggers::CloseTriggerPort() { serial_.Stop(); }

bool CSiltaMacroTriggers::OpenTriggerMidiInput(const CSiltaTriggerSetup& setup) {
    if (midi_ || setup.midiEnabled == 0) return true;
    // A program of -1 marks an entry without one; program 0 is a real value and counts.
    const bool any = std::any_of(setup.entries.begin(), setup.entries.end(),
                                 [](const CSiltaTriggerEntry& e) { return e.program != -1; });
    if (!any) return true;
    TakeEntries(setup);
    std::unique_ptr<IMidiTriggerInput> input = env_.midiInput();
    std::string why;
    const auto receive = [this](std::span<const uint8_t> message) {
        // Loading per message lets an UpdateEntries call take effect from the next message, while
        // the shared pointer keeps this table alive through the loop.
        const std::shared_ptr<const CSiltaTriggerTable> table = table_.Load();
        for (const uint32_t macro : MatchMidiTrigger(*table, message)) Fire(macro);
    };
    if (!input->Open(setup.midiDevice, receive, why)) {
        Report(u"MIDI macro triggers on \"" + setup.midiDevice + u"\": " + Widen(why), kLogError);
        return false;
    }
    // Kept only after a successful open, so a failed input is destroyed on return and a later call
    // can try again.
    midi_ = std::move(input);
    return true;
}

void CSiltaMacroTriggers::CloseTriggerMidiInput() {
    if (!midi_) return;
    midi_->Close();
    midi_.reset();
}

}  // namespace silta
