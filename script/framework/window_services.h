#pragma once
// What the client-only script commands ask of the console window: floating level
// meters, floating macro buttons, trigger byte sequences and the system colours. The
// console window implements it; scripts run without one on the server and in tests.

#include <cstdint>
#include <string_view>

#include "script/framework/trigger_setup.h"

namespace silta {

// A window rectangle and minimised position as a script stores them.
struct ScriptWindowPlacement {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t minimizedX = 0;
    int32_t minimizedY = 0;

    friend bool operator==(const ScriptWindowPlacement&, const ScriptWindowPlacement&) = default;
};

struct FloatingMeterFromScript {
    uint8_t deviceSlot = 0;
    uint32_t channel = 0;  // channel number within inputs or outputs, from 0
    bool input = false;
    ScriptWindowPlacement placement;
    int32_t meterValue = 0;
    int32_t lastValue = -1;  // -1 when the script left it out

    friend bool operator==(const FloatingMeterFromScript&, const FloatingMeterFromScript&) = default;
};

struct MacroButtonFromScript {
    uint32_t macroIndex = 0;  // 0..39
    uint32_t firstColor = 0;   // text colour, 0xRRGGBB as the line writes it
    uint32_t secondColor = 0;  // face colour, the same
    int32_t fontSize = 0;
    ScriptWindowPlacement placement;
    int32_t showCommand = 0;
    bool shown = false;
    bool firstColorDefault = false;  // both colours stay at their defaults
    bool fontSizeDefault = false;

    friend bool operator==(const MacroButtonFromScript&, const MacroButtonFromScript&) = default;
};

class ISiltaScriptWindowServices {
public:
    virtual ~ISiltaScriptWindowServices() = default;

    // Opens a floating level meter for a channel.
    virtual void CreateFloaterFromScript(const FloatingMeterFromScript& meter) = 0;
    // Opens the floating button of a macro.
    virtual void CreateMacroButtonFromScript(const MacroButtonFromScript& button) = 0;
    // Stores a trigger's byte sequence ("0x1b 0x2f", at most 8 bytes): true when the
    // text has that form; otherwise false, the count unchanged.
    [[nodiscard]] virtual bool ParseTriggerByteSequence(CSiltaTriggerEntry& entry, std::u16string_view text) = 0;
    // The system's button face and button text colours (0x00BBGGRR), which a device
    // entry leaving its defaults takes for the colour the script did not give.
    virtual uint32_t GetButtonFaceColor() const = 0;
    virtual uint32_t GetButtonTextColor() const = 0;
};

}  // namespace silta
