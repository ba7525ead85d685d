#pragma once
// What configuration scripts and macro files open in the console window (floating level
// meters, floating macro buttons) kept as records, so that a file read and saved again
// keeps them while their windows are not shown; the trigger byte-sequence rule; and the
// system colours the window gives.

#include <cstdint>
#include <string>
#include <vector>

#include "script/framework/window_services.h"

namespace silta {

class CSiltaKeptWindowItems final : public ISiltaScriptWindowServices {
public:
    void CreateFloaterFromScript(const FloatingMeterFromScript& meter) override { meters_.push_back(meter); }
    void CreateMacroButtonFromScript(const MacroButtonFromScript& button) override { buttons_.push_back(button); }
    [[nodiscard]] bool ParseTriggerByteSequence(CSiltaTriggerEntry& entry, std::u16string_view text) override;
    uint32_t GetButtonFaceColor() const override { return buttonFace_; }
    uint32_t GetButtonTextColor() const override { return buttonText_; }

    // The window's button face and text colours (0x00BBGGRR).
    void SetSystemColors(uint32_t buttonFace, uint32_t buttonText) {
        buttonFace_ = buttonFace;
        buttonText_ = buttonText;
    }
    void WriteFloaterLines(std::u16string& out) const;
    void WriteMacroButtonLines(std::u16string& out) const;
    void ClearMacroButtons() { buttons_.clear(); }
    const std::vector<FloatingMeterFromScript>& Meters() const { return meters_; }
    const std::vector<MacroButtonFromScript>& Buttons() const { return buttons_; }

private:
    std::vector<FloatingMeterFromScript> meters_;
    std::vector<MacroButtonFromScript> buttons_;
    uint32_t buttonFace_ = 0x00F0F0F0;
    uint32_t buttonText_ = 0x00000000;
};

}  // namespace silta
