#pragma once
// A console window for script tests: records the floating meters and macro buttons that
// commands open, parses trigger sequences by the window's rule, and answers fixed
// system colours.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/framework/window_services.h"

namespace silta::test {

class FakeScriptWindowServices : public ISiltaScriptWindowServices {
public:
    void CreateFloaterFromScript(const FloatingMeterFromScript& meter) override { meters.push_back(meter); }
    void CreateMacroButtonFromScript(const MacroButtonFromScript& button) override { buttons.push_back(button); }
    // Trimmed and lower-cased, only 0-9, a-f, x and blanks; at most 8 tokens of "0x" and
    // one or two hex digits. Bytes before a bad token stay stored.
    [[nodiscard]] bool ParseTriggerByteSequence(CSiltaTriggerEntry& entry, std::u16string_view text) override;
    uint32_t GetButtonFaceColor() const override { return buttonFace; }
    uint32_t GetButtonTextColor() const override { return buttonText; }

    std::vector<FloatingMeterFromScript> meters;
    std::vector<MacroButtonFromScript> buttons;
    std::vector<std::u16string> triggerTexts;  // every text given to ParseTriggerByteSequence
    uint32_t buttonFace = 0x00F0F0F0;
    uint32_t buttonText = 0x00000000;
};

}  // namespace silta::test
