#pragma once
// What the document's macros ask of the console window and the rest of the client: the
// five macro toolbars that show the button names, the floating macro buttons, the trigger
// lines, the recent macro-file list, the file, new-macro and trigger dialogs, the Alt key,
// the log, and the state a macro runs in (online session, account rights, options).
// CSiltaNullMacroHost serves headless use.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "client/core/session/log_message.h"
#include "model/users/privileges.h"
#include "script/framework/compiled_script.h"
#include "script/framework/trigger_setup.h"

namespace silta {

struct CSiltaMacroButton;
using CSiltaMacroButtons = std::array<CSiltaMacroButton, 40>;  // button 1 first

// The toolbar of button n (0-39) and its place there: the first toolbar holds buttons
// 1-8, each extended toolbar the next eight.
struct CSiltaMacroToolbarPlace {
    uint32_t toolbar = 0;  // 0-4
    int32_t place = 0;     // 0-7
};
inline constexpr uint32_t kMacroToolbarCount = 5;
inline constexpr uint32_t kMacroButtonsPerToolbar = 8;
inline CSiltaMacroToolbarPlace GetMacroToolbarPlace(uint32_t button) {
    return {button / kMacroButtonsPerToolbar, int32_t(button % kMacroButtonsPerToolbar)};
}

// What a macro run reads of the client when it starts.
struct CSiltaMacroRunState {
    bool online = false;              // the online session's running flag
    CSiltaPrivileges privileges;      // of the logged-in account
    uint32_t guiEnableFlags = 0;      // the client option GUIEnableFlags
};
// GUIEnableFlags bit: macros run only while the Alt key is held down.
inline constexpr uint32_t kGuiEnableAltForMacros = 0x80;

// The new-macro dialog: a macro just recorded, or an existing macro's properties.
enum class CSiltaMacroDialogMode : uint8_t { kNewMacro, kProperties };

// The operator's choice in the new-macro dialog.
struct CSiltaNewMacroChoice {
    uint32_t button = 0;  // 0-39
    std::u16string name;
    bool force = false;
};

class ISiltaMacroHost {
public:
    virtual ~ISiltaMacroHost() = default;

    // ---- Macro toolbars. Button n holds a macro: its caption is the macro's name, even an
    // empty one.
    virtual void SetMacroButtonCaption(uint32_t button, std::u16string_view caption) = 0;
    // Button n holds no macro: "   Void   ".
    virtual void ClearMacroButtonCaption(uint32_t button) = 0;
    virtual void ClearMacroButtonCaptions() = 0;
    // Marks the last run button of a toolbar; -1 marks none.
    virtual void MarkLastRunButton(uint32_t toolbar, int32_t place) = 0;
    // The Record button of the first toolbar: its image and text.
    virtual void SetRecordButton(uint32_t image, std::u16string_view text) = 0;

    // ---- Floating macro buttons.
    // Set when a floating button was shown, moved, resized, recoloured or refonted.
    virtual bool MacroButtonsChanged() const = 0;
    virtual void ClearMacroButtonsChanged() = 0;
    virtual void DestroyAllMacroButtons() = 0;
    virtual void ShowAllMacroButtons() = 0;
    // Appends the SetFloatMacroButton lines of a macro file.
    virtual void WriteMacroButtonScriptLines(std::u16string& out) const = 0;

    // ---- Triggers: appends the trigger interface and trigger lines of a macro file.
    virtual void WriteTriggerScriptLines(const CSiltaTriggerSetup& triggers, std::u16string& out) const = 0;
    // A macro file loaded or closed: running triggers match the document's new entries.
    virtual void TriggerEntriesChanged(const CSiltaTriggerSetup& triggers) = 0;

    // ---- The application's recent macro-file list: puts the path on top.
    virtual void AddRecentMacroFile(const std::filesystem::path& path) = 0;

    // ---- Dialogs; never called with the network lock held. None when cancelled.
    // Filter "Siltavox macro file (*.tqm)|*.tqm||", default extension "tqm".
    virtual std::optional<std::filesystem::path> ChooseMacroFileToOpen() = 0;
    // The same, proposing `name`, with the overwrite prompt.
    virtual std::optional<std::filesystem::path> ChooseMacroFileToSave(std::u16string_view name) = 0;
    // The new-macro dialog over the 40 buttons with `current` chosen, listing the macro's
    // commands (the recorded ones, or those of the macro whose properties are edited).
    virtual std::optional<CSiltaNewMacroChoice> ChooseMacro(const CSiltaMacroButtons& buttons, uint32_t current,
                                                            const CompiledScriptBlock& commands,
                                                            CSiltaMacroDialogMode mode) = 0;
    // The trigger dialog over the document's trigger setup: false when cancelled.
    [[nodiscard]] virtual bool EditTriggers(CSiltaTriggerSetup& triggers) = 0;

    // ---- Running.
    virtual bool IsAltKeyDown() const = 0;
    virtual CSiltaMacroRunState GetMacroRunState() const = 0;
    // Wakes the online session's push thread.
    virtual void WakeOnlineSession() = 0;
    virtual void Log(const CSiltaLogMessage& message) = 0;
};

// No window: offline, no Alt key, every dialog cancelled, nothing shown.
class CSiltaNullMacroHost : public ISiltaMacroHost {
public:
    void SetMacroButtonCaption(uint32_t, std::u16string_view) override {}
    void ClearMacroButtonCaption(uint32_t) override {}
    void ClearMacroButtonCaptions() override {}
    void MarkLastRunButton(uint32_t, int32_t) override {}
    void SetRecordButton(uint32_t, std::u16string_view) override {}
    bool MacroButtonsChanged() const override { return false; }
    void ClearMacroButtonsChanged() override {}
    void DestroyAllMacroButtons() override {}
    void ShowAllMacroButtons() override {}
    void WriteMacroButtonScriptLines(std::u16string&) const override {}
    void WriteTriggerScriptLines(const CSiltaTriggerSetup&, std::u16string&) const override {}
    void TriggerEntriesChanged(const CSiltaTriggerSetup&) override {}
    void AddRecentMacroFile(const std::filesystem::path&) override {}
    std::optional<std::filesystem::path> ChooseMacroFileToOpen() override { return std::nullopt; }
    std::optional<std::filesystem::path> ChooseMacroFileToSave(std::u16string_view) override { return std::nullopt; }
    std::optional<CSiltaNewMacroChoice> ChooseMacro(const CSiltaMacroButtons&, uint32_t, const CompiledScriptBlock&,
                                                    CSiltaMacroDialogMode) override {
        return std::nullopt;
    }
    [[nodiscard]] bool EditTriggers(CSiltaTriggerSetup&) override { return false; }
    bool IsAltKeyDown() const override { return false; }
    CSiltaMacroRunState GetMacroRunState() const override { return {}; }
    void WakeOnlineSession() override {}
    void Log(const CSiltaLogMessage&) override {}
};

}  // namespace silta
