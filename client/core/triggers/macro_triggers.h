#pragma once
// The client's macro triggers: an RS232 byte-sequence reader and a MIDI input, started
// when a document goes online and stopped when it goes offline or closes. Both match a
// snapshot of the online document's trigger entries and only post TriggerMacro (the
// macro's index) to the main window; the GUI thread runs the macro.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/session/log_message.h"
#include "client/core/triggers/midi_trigger_input.h"
#include "client/core/triggers/serial_trigger_reader.h"
#include "client/core/triggers/trigger_table.h"
#include "platform/post_target.h"
#include "platform/settings_store.h"

namespace silta {

// Where the client keeps "COM1Path".."COM8Path", the device of each COM name (the user's
// copy wins over the machine's; default /dev/ttyS0..).
inline constexpr std::string_view kTriggerComPathKey = "Software\\Siltavox\\Client";

struct CSiltaMacroTriggersEnvironment {
    IPostTarget* post = nullptr;    // none: the process's main target
    ILogReceiver* log = nullptr;    // failures and line errors; thread-safe
    // The stores COMnPath is read from, at each start.
    std::function<SettingsStore(SettingsScope)> settings;  // none: the scope's own store
    // Makes the MIDI input when the MIDI trigger starts; none: RtMidi on ALSA.
    std::function<std::unique_ptr<IMidiTriggerInput>()> midiInput;
    CSiltaSerialTriggerTiming serialTiming;
};

class CSiltaMacroTriggers {
public:
    explicit CSiltaMacroTriggers(CSiltaMacroTriggersEnvironment environment = {});
    ~CSiltaMacroTriggers();
    CSiltaMacroTriggers(const CSiltaMacroTriggers&) = delete;
    CSiltaMacroTriggers& operator=(const CSiltaMacroTriggers&) = delete;

    // Starts the RS232 trigger of `setup` (the online document's): true when it runs or
    // there is nothing to start (RS232 disabled or no sequence). A failure is logged and
    // leaves the line closed.
    [[nodiscard]] bool OpenTriggerPort(const CSiltaTriggerSetup& setup);
    // Starts the MIDI trigger: true when it runs or there is nothing to start (MIDI
    // disabled or no program).
    [[nodiscard]] bool OpenTriggerMidiInput(const CSiltaTriggerSetup& setup);
    // Both return at once when their trigger is stopped.
    void CloseTriggerPort();
    void CloseTriggerMidiInput();
    // A macro file loaded or closed: when `setup` is the one the triggers run for, they
    // match its entries from now on.
    void UpdateEntries(const CSiltaTriggerSetup& setup);

    // The system's MIDI inputs by stored name, for the trigger dialog; empty when none
    // or the MIDI system cannot be reached.
    std::vector<std::u16string> ListMidiInputs() const;

    bool PortRunning() const { return serial_.Running(); }
    bool MidiOpen() const { return midi_ != nullptr; }

private:
    void Fire(uint32_t macro) const;
    void Report(std::u16string_view text, std::u16string_view caption) const;
    void TakeEntries(const CSiltaTriggerSetup& setup);

    CSiltaMacroTriggersEnvironment env_;
    CSiltaTriggerTableCell table_;
    // The document whose entries the running triggers match; GUI thread only.
    const CSiltaTriggerSetup* owner_ = nullptr;
    CSiltaSerialTriggerReader serial_;
    std::unique_ptr<IMidiTriggerInput> midi_;
};

}  // namespace silta
