#pragma once
// What configuration scripts and macro files open in the console window (floating level
// meters, floating macro buttons) kept as records, so that a file read and saved again
// keeps them while their windows are not shown; the trigger byte-sequence rule; and the
// system colours the window gives.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "client/core/document/legacy_configuration.h"
#include "script/framework/window_services.h"

namespace silta {

// The windows that kept lines become: the console window's floating meters and macro
// buttons. While one is set, the items go to it and are written from it.
class ISiltaWindowItemSink {
public:
    virtual ~ISiltaWindowItemSink() = default;
    virtual void CreateFloaterFromScript(const FloatingMeterFromScript& meter) = 0;
    virtual void LoadFloatersFromArchive(std::span<const CSiltaLegacyFloater> floaters) = 0;
    virtual void CreateMacroButtonFromScript(const MacroButtonFromScript& button) = 0;
    virtual void WriteFloaterLines(std::u16string& out) const = 0;
    virtual void WriteMacroButtonLines(std::u16string& out) const = 0;
    virtual void ClearMacroButtons() = 0;
};

class CSiltaKeptWindowItems final : public ISiltaScriptWindowServices, public ISiltaLegacyWindows {
public:
    void CreateFloaterFromScript(const FloatingMeterFromScript& meter) override;
    void CreateMacroButtonFromScript(const MacroButtonFromScript& button) override;
    // A legacy file's floaters: kept as script lines (show command as read, no group).
    void LoadFloatersFromArchive(std::span<const CSiltaLegacyFloater> floaters) override;
    // Not owned; none keeps the items here.
    void SetWindowSink(ISiltaWindowItemSink* sink) {
        sink_ = sink;
        floaterSink_ = sink;
    }
    // The floater windows now serve another document: this one keeps its own floaters as
    // lines again (the macro buttons stay with the windows).
    void KeepFloaters(std::vector<FloatingMeterFromScript> meters) {
        meters_ = std::move(meters);
        floaterSink_ = nullptr;
    }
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
    void ClearMacroButtons();
    const std::vector<FloatingMeterFromScript>& Meters() const { return meters_; }
    const std::vector<MacroButtonFromScript>& Buttons() const { return buttons_; }

private:
    std::vector<FloatingMeterFromScript> meters_;
    std::vector<MacroButtonFromScript> buttons_;
    uint32_t buttonFace_ = 0x00F0F0F0;
    uint32_t buttonText_ = 0x00000000;
    ISiltaWindowItemSink* sink_ = nullptr;
    ISiltaWindowItemSink* floaterSink_ = nullptr;
};

}  // namespace silta
