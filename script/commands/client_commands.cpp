/*
 * Runs the script statements that restore the console client's own state: floating windows, the
 * matrix view, autocalibration, device colours and macro triggers. Each constructor registers the
 * argument objects in the order the statement lists them, and Execute later reads the parsed
 * values through the same pointers. Execute first tests the context record it depends on and
 * returns false, with nothing changed, when that is null. Results go straight into the record, or
 * for windows into a plain struct that is handed to the window services.
 */
#include "script/commands/client_commands.h"

#include "model/network/network.h"
#include "script/commands/command_support.h"
#include "script/commands/trigger_byte_sequence.h"
#include "script/framework/window_services.h"
#include "script/reader/script_file_kind.h"

namespace silta {

namespace {

// Slots run from 0 to 23. Each slot is compared with this bound before it serves as an index or is
// handed on.
constexpr uint8_t kSlotCount = 24;
// The system colours where no console window answers (headless runs).
constexpr uint32_t kFallbackButtonFace = 0x00F0F0F0;
constexpr uint32_t kFallbackButtonText = 0x00000000;

// Scripts count macros from 1 while the tables count from 0. Test this before subtracting 1: a 0
// would wrap round to a huge index.
bool IsMacroNumber(uint32_t n) { return n >= 1 && n <= kMacroCount; }

// Reads elements 0 to 5 in script order, so the array must hold at least six bound arguments. Both
// callers have seven and read element 6 themselves, with a different meaning in each.
ScriptWindowPlacement PlacementOf(const CArgPtr<CArgTypeInt>* numbers) {
    return ScriptWindowPlacement{numbers[0]->value, numbers[1]->value, numbers[2]->value,
                                 numbers[3]->value, numbers[4]->value, numbers[5]->value};
}

}  // namespace

// ---- SetFloatLevelMeter

CCmdSetFloatLevelMeter::CCmdSetFloatLevelMeter() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    channel_ = f.Add<CArgTypeDeviceChannel>();
    for (auto& n : numbers_) n = f.Add<CArgTypeInt>();
    lastValue_ = f.Add<CArgTypeUInt>();
    // Ten arguments are registered; 9 admits a line that ends at the meter value.
    f.AcceptCounts({9});
    ResetTokenCount();
}

bool CCmdSetFloatLevelMeter::Execute(const ScriptContext& context) {
    if (context.windowServices == nullptr) return false;
    // A slot out of range fails the command here, whereas the matrix, range and colour commands
    // skip such a slot and still return true.
    if (device_->value >= kSlotCount) return false;
    FloatingMeterFromScript meter;
    meter.deviceSlot = device_->value;
    meter.channel = channel_->value;
    meter.input = channel_->input != 0;
    meter.placement = PlacementOf(numbers_);
    meter.meterValue = numbers_[6]->value;
    // With 9 arguments the line gave no last value, so lastValue_ must not be read and -1 stands
    // for "none given". With 10, the unsigned value is passed on as a signed one.
    meter.lastValue = GetTokenCount() >= 10 ? static_cast<int32_t>(lastValue_->value) : -1;
    context.windowServices->CreateFloaterFromScript(meter);
    return true;
}

// ---- SetMatrixVisibility

CCmdSetMatrixVisibility::CCmdSetMatrixVisibility() {
    CArgForm& f = AddForm();
    a_ = f.Add<CArgTypeDevice>();
    b_ = f.Add<CArgTypeDevice>();
}

bool CCmdSetMatrixVisibility::Execute(const ScriptContext& context) {
    if (context.network == nullptr) return false;
    // When either slot is out of range the pair is skipped and the command still succeeds; only a
    // null network makes it fail.
    if (a_->value < kSlotCount && b_->value < kSlotCount) context.network->SetMatrixVisible(a_->value, b_->value);
    return true;
}

// ---- SetAutocalibrateParameters

CCmdSetAutocalibrateParameters::CCmdSetAutocalibrateParameters() {
    CArgForm& f = AddForm();
    // Headroom and decrease have the same type, so nothing but their position, first and fourth,
    // tells them apart.
    headroom_ = f.Add<CArgTypeGain>();
    threshold_ = f.Add<CArgTypeDBFS>();
    period_ = f.Add<CArgTypeSec>();
    decrease_ = f.Add<CArgTypeGain>();
}

bool CCmdSetAutocalibrateParameters::Execute(const ScriptContext& context) {
    CSiltaAutocalibrateSetup* setup = context.autocalibrateSetup;
    if (setup == nullptr) return false;
    // The decibel values are signed bytes, sign-extended into the 32-bit fields.
    setup->headroom = static_cast<uint32_t>(int32_t{headroom_->value});
    setup->ignorePeaksThreshold = int32_t{threshold_->value};
    // A value of -3 is widened to a signed 32-bit -3 first and then stored as 0xFFFFFFFD, which
    // reads back as -3 when taken as signed. The headroom goes the same way.
    setup->gainDecrease = static_cast<uint32_t>(int32_t{decrease_->value});
    setup->updatePeriod = period_->value;
    return true;
}

// ---- SetAutocalibrateRange

CCmdSetAutocalibrateRange::CCmdSetAutocalibrateRange() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    ranges_ = f.Add<CArgTypeString>();
}

bool CCmdSetAutocalibrateRange::Execute(const ScriptContext& context) {
    if (context.autocalibrateSetup == nullptr) return false;
    // The range text is stored as written, apart from the length limit, and is not parsed here. It
    // replaces the slot's earlier text.
    if (device_->value < kSlotCount) context.autocalibrateSetup->ranges[device_->value].assign(BoundedText(ranges_->value));
    return true;
}

// ---- SetDeviceTextColor / SetDeviceBackgroundColor

CCmdDeviceColor::CCmdDeviceColor(bool background) : background_(background) {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeDevice>();
    color_ = f.Add<CArgTypeColor>();
}

// Serves both colour statements; background_ tells which of the two colours the argument is for.
// While an entry's isDefault is set its stored colours are not in force, so the colour that the
// line does not name has to be filled in before the flag is cleared.
bool CCmdDeviceColor::Execute(const ScriptContext& context) {
    if (context.deviceColors == nullptr) return false;
    if (device_->value >= kSlotCount) return true;
    CSiltaDeviceColor& entry = (*context.deviceColors)[device_->value];
    if (color_->isDefault != 0) {
        entry.isDefault = 1;
        return true;
    }
    // May be null here, unlike in the window commands: it only supplies the system colours, and
    // the constants above take its place.
    const ISiltaScriptWindowServices* window = context.windowServices;
    if (background_) {
        entry.backgroundColor = color_->color;
        if (entry.isDefault != 0)
            entry.textColor = window != nullptr ? window->GetButtonTextColor() : kFallbackButtonText;
    } else {
        entry.textColor = color_->color;
        if (entry.isDefault != 0)
            entry.backgroundColor = window != nullptr ? window->GetButtonFaceColor() : kFallbackButtonFace;
    }
    // Cleared last because both branches test the old value. Take a default entry given a text
    // colour and then a background: the first line also fills the background with the button face
    // and clears the flag, so the second replaces the background and leaves the text colour alone.
    entry.isDefault = 0;
    return true;
}

// ---- SetFloatMacroButton

CCmdSetFloatMacroButton::CCmdSetFloatMacroButton() {
    CArgForm& f = AddForm();
    macro_ = f.Add<CArgTypeUInt>();
    first_ = f.Add<CArgTypeColor>();
    second_ = f.Add<CArgTypeColor>();
    fontSize_ = f.Add<CArgTypeIntDefault>();
    for (auto& n : numbers_) n = f.Add<CArgTypeInt>();
    shown_ = f.Add<CArgTypeBool>();
}

bool CCmdSetFloatMacroButton::Execute(const ScriptContext& context) {
    if (context.windowServices == nullptr || !IsMacroNumber(macro_->value)) return false;
    MacroButtonFromScript button;
    // Macro 1 becomes index 0 and macro 40 becomes index 39; the test above has ruled out 0.
    button.macroIndex = macro_->value - 1;
    button.firstColor = first_->FileRgb();
    button.secondColor = second_->FileRgb();
    button.fontSize = fontSize_->value;
    button.placement = PlacementOf(numbers_);
    button.showCommand = numbers_[6]->value;
    button.shown = shown_->value != 0;
    // The first colour's flag decides for both colours.
    button.firstColorDefault = first_->isDefault != 0;
    button.fontSizeDefault = fontSize_->isDefault != 0;
    context.windowServices->CreateMacroButtonFromScript(button);
    return true;
}

// ---- SetTriggerMIDI

CCmdSetTriggerMIDI::CCmdSetTriggerMIDI() {
    CArgForm& f = AddForm();
    macro_ = f.Add<CArgTypeUInt>();
    program_ = f.Add<CArgTypeProgram>();
}

bool CCmdSetTriggerMIDI::Execute(const ScriptContext& context) {
    if (context.triggerSetup == nullptr || !IsMacroNumber(macro_->value)) return false;
    // Changes the program alone. The byte sequence that SetTriggerRS232 parses for the same macro
    // lives in the same entry and is kept.
    context.triggerSetup->entries[macro_->value - 1].program = int32_t{program_->value};
    return true;
}

// ---- SetTriggerInterfaceRS232

CCmdSetTriggerInterface::CCmdSetTriggerInterface() {
    CArgForm& f = AddForm();
    port_ = f.Add<CArgTypePortCOM>();
    baudRate_ = f.Add<CArgTypeUInt>();
    enabled_ = f.Add<CArgTypeBool>();
}

bool CCmdSetTriggerInterface::Execute(const ScriptContext& context) {
    CSiltaTriggerSetup* setup = context.triggerSetup;
    if (setup == nullptr) return false;
    // These settings belong to the whole setup and not to one macro, so a later line replaces
    // those of an earlier one.
    setup->rs232Port = port_->value;
    setup->baudRate = baudRate_->value;
    setup->rs232Enabled = enabled_->value;
    return true;
}

// ---- SetTriggerRS232

CCmdSetTrigger::CCmdSetTrigger() {
    CArgForm& f = AddForm();
    macro_ = f.Add<CArgTypeUInt>();
    bytes_ = f.Add<CArgTypeBytes>();
}

bool CCmdSetTrigger::Execute(const ScriptContext& context) {
    if (context.triggerSetup == nullptr || !IsMacroNumber(macro_->value)) return false;
    CSiltaTriggerEntry& entry = context.triggerSetup->entries[macro_->value - 1];
    // Parsed into a copy: a refused sequence leaves the stored one whole.
    CSiltaTriggerEntry scratch = entry;
    // The window services do the parsing when there are any; the plain parser lets the same line
    // load in a headless run.
    const bool ok = context.windowServices != nullptr
                        ? context.windowServices->ParseTriggerByteSequence(scratch, bytes_->value)
                        : ParseTriggerByteSequenceText(scratch, bytes_->value);
    if (ok) entry = scratch;
    return ok;
}

// ---- SetTriggerInterfaceMIDI

CCmdSetTriggerInterfaceMIDI::CCmdSetTriggerInterfaceMIDI() {
    CArgForm& f = AddForm();
    device_ = f.Add<CArgTypeString>();
    channel_ = f.Add<CArgTypeChannel>();
    enabled_ = f.Add<CArgTypeBool>();
}

bool CCmdSetTriggerInterfaceMIDI::Execute(const ScriptContext& context) {
    CSiltaTriggerSetup* setup = context.triggerSetup;
    if (setup == nullptr) return false;
    // The device is kept by its name, and nothing here checks that such an input exists on this
    // computer.
    setup->midiDevice.assign(BoundedText(device_->value));
    setup->midiChannel = uint32_t{channel_->value};
    setup->midiEnabled = enabled_->value;
    return true;
}

}  // namespace silta
