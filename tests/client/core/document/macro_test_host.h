/*
 * Lets a test drive a document's macro functions without a real window. The document reaches the
 * macro host through GetMacroHost; calls that report something store it in public members for the
 * test to check, and calls that ask something return the answer the test put into other public
 * members beforehand. Floating buttons are shared state: they live in the document window's fake
 * services, where the macro host reads and clears them. The fixtures stack on top of this, from a
 * host with a document and a folder up to one with a device and two loaded macros.
 */
#pragma once
// A window for macro tests: the document test window plus the macro toolbars, floating
// macro buttons, dialogs and run state, recorded and answered from the test's settings.
// It writes the floating-button and trigger lines in the window's own forms, so that a
// macro file it saves reads back the same.

#include <array>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/core/document/document_macros.h"
#include "client/core/document/document_tqs.h"
#include "client/core/document/macro_host.h"
#include "model/text/script_format.h"
#include "script/framework/window_script_lines.h"
#include "script/writers/script_file_frames.h"
#include "tests/client/core/document/document_test_host.h"
#include "tests/support/temp_folder.h"

namespace silta::test {

class RecordingMacroHost : public ISiltaMacroHost {
public:
    // Keeps a reference to the window, which therefore has to outlive this object.
    explicit RecordingMacroHost(FakeScriptWindowServices& window) : window_(window) {}

    void SetMacroButtonCaption(uint32_t button, std::u16string_view caption) override {
        // at() throws for a button above 39, so an index the document failed to check ends the
        // test instead of writing past the array.
        captions.at(button).assign(caption);
    }
    // Clearing one button leaves the void caption, while clearing all of them leaves empty
    // strings, so a test can tell which of the two calls was made.
    void ClearMacroButtonCaption(uint32_t button) override { captions.at(button).assign(kVoidMacroCaption); }
    void ClearMacroButtonCaptions() override {
        captions.fill(u"");
        ++captionClears;
    }
    void MarkLastRunButton(uint32_t toolbar, int32_t place) override { marks.at(toolbar) = place; }
    void SetRecordButton(uint32_t image, std::u16string_view text) override {
        recordImage = image;
        recordText.assign(text);
    }
    bool MacroButtonsChanged() const override { return buttonsChanged; }
    void ClearMacroButtonsChanged() override { buttonsChanged = false; }
    // Empties the list that WriteMacroButtonScriptLines reads, so buttons destroyed before a save
    // do not appear in the saved file.
    void DestroyAllMacroButtons() override { window_.buttons.clear(); }
    void ShowAllMacroButtons() override { ++buttonShows; }
    void WriteMacroButtonScriptLines(std::u16string& out) const override {
        for (const MacroButtonFromScript& b : window_.buttons) AppendMacroButtonScriptLine(out, b);
    }
    void TriggerEntriesChanged(const CSiltaTriggerSetup&) override { ++triggerEntryChanges; }
    void WriteTriggerScriptLines(const CSiltaTriggerSetup& t, std::u16string& out) const override {
        AppendTriggerScriptLines(out, t);
    }
    void AddRecentMacroFile(const std::filesystem::path& path) override { recentFiles.push_back(path); }
    std::optional<std::filesystem::path> ChooseMacroFileToOpen() override { return openChoice; }
    std::optional<std::filesystem::path> ChooseMacroFileToSave(std::u16string_view name) override {
        proposedNames.emplace_back(name);
        return saveChoice;
    }
    std::optional<CSiltaNewMacroChoice> ChooseMacro(const CSiltaMacroButtons& buttons, uint32_t current,
                                                    const CompiledScriptBlock& commands,
                                                    CSiltaMacroDialogMode mode) override {
        // The arguments are copied at the time of the call, so they show what the dialog was
        // offered and not what the document made of the answer. Of the commands just the number is
        // kept.
        dialogButtons = buttons;
        dialogCurrent = current;
        dialogCommands = commands.commands.size();
        dialogMode = mode;
        ++dialogs;
        return macroChoice;
    }
    // Returns false and leaves the triggers untouched unless the test set triggerEdit. The edit it
    // then makes is fixed: program 5 in the first entry, and the changed mark.
    [[nodiscard]] bool EditTriggers(CSiltaTriggerSetup& triggers) override {
        if (!triggerEdit) return false;
        triggers.entries[0].program = 5;
        triggers.changed = 1;
        return true;
    }
    bool IsAltKeyDown() const override { return altDown; }
    CSiltaMacroRunState GetMacroRunState() const override { return runState; }
    void WakeOnlineSession() override { ++wakeUps; }
    void Log(const CSiltaLogMessage& message) override { logs.push_back(message); }

    // Recorded.
    std::array<std::u16string, 40> captions;
    int captionClears = 0;
    // -1 is a value the document itself passes, to take a mark away, so the starting value has to
    // be a different one.
    std::array<int32_t, kMacroToolbarCount> marks{-2, -2, -2, -2, -2};  // -2: never marked
    uint32_t recordImage = 0;
    std::u16string recordText;
    int buttonShows = 0;
    int triggerEntryChanges = 0;
    std::vector<std::filesystem::path> recentFiles;
    std::vector<std::u16string> proposedNames;
    CSiltaMacroButtons dialogButtons{};
    uint32_t dialogCurrent = 0;
    size_t dialogCommands = 0;
    std::optional<CSiltaMacroDialogMode> dialogMode;
    int dialogs = 0;
    int wakeUps = 0;
    std::vector<CSiltaLogMessage> logs;

    // Answers and state.
    bool buttonsChanged = false;
    std::optional<std::filesystem::path> openChoice;
    std::optional<std::filesystem::path> saveChoice;
    // No value stands for a cancelled dialog, which is also the default.
    std::optional<CSiltaNewMacroChoice> macroChoice;
    bool triggerEdit = false;
    bool altDown = false;
    CSiltaMacroRunState runState;

private:
    FakeScriptWindowServices& window_;
};

class MacroDocumentHost : public RecordingDocumentHost {
public:
    ISiltaMacroHost* GetMacroHost() override { return &macros; }
    // `window` belongs to the base class, so it is constructed before this member takes a
    // reference to it and destroyed after it.
    RecordingMacroHost macros{window};
};


// A macro file as the client writes one: `configuration` holds the lines of the
// MacroConfiguration block, `blocks` the Macro blocks.
inline std::u16string MacroFileText(std::u16string_view configuration, std::u16string_view blocks,
                                    std::u16string_view version = u"1.1.0") {
    // `configuration` has to bring its own line ends, since the closing brace follows it directly;
    // an empty one gives an empty block. The text starts with a byte order mark.
    std::u16string text = u"\uFEFF/*   Siltavox macro script   */\r\n\r\n#define SCRIPTVERSION ";
    text += version;
    text += u"\r\n\r\nMacroConfiguration(\"Siltavox\")\r\n{\r\n";
    text += configuration;
    text += u"}\r\n";
    text += blocks;
    return text;
}

// A document named "Show" in a window with macro toolbars, and a folder for its files.
class MacroDocumentFixture {
public:
    // Needs no gtest base, so a plain TEST can build a new one for each of its cases.
    MacroDocumentFixture() { doc.SetTitle(u"Show"); }

    std::filesystem::path Write(std::u16string_view text, const char* name = "in.tqm") {
        // A second call with the same name goes to the same path. A failed write is recorded as a
        // test failure, but the path is returned all the same.
        const std::filesystem::path path = dir.Path() / name;
        EXPECT_TRUE(WriteScriptTextFile(path, text));
        return path;
    }
    RecordingMacroHost& Macros() { return host.macros; }

    // The order matters: members are destroyed in reverse, so the document goes first, while the
    // host it refers to still exists.
    TempFolder dir;
    MacroDocumentHost host;
    CSiltaDocTqs doc{host};
};

class MacroDocumentTest : public ::testing::Test, public MacroDocumentFixture {};

// Device ID 1 (microphone inputs 0-7, line outputs 8-15) and a macro file with two macros.
inline constexpr int kSceneOut1 = 8;
inline constexpr int kSceneOut2 = 9;
inline constexpr int kSceneOut3 = 10;
// Macro numbers in the script count from 1, so "Scene" lands on button 0 and "Forced" on button
// 11. The last argument is the force flag.
inline constexpr std::u16string_view kSceneMacros =
    u"\r\nMacro(\"Scene\", 1, False)\r\n{\r\n"
    u"   SetChannelAnalogSettings(ID 1, Out 1, -3 dB);\r\n"
    u"   SetChannelAudioOutputMap(ID 1, Out 2, ID 1, In 5);\r\n"
    u"   WriteDeviceEmulationMode(ID 1);\r\n}\r\n"
    u"\r\nMacro(\"Forced\", 12, True)\r\n{\r\n"
    u"   SetChannelAnalogSettings(ID 1, Out 3, -6 dB);\r\n}\r\n";

class MacroSceneTest : public MacroDocumentTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.network.SetDevice(21, 0));
        // Loading just fills the buttons and compiled blocks; the outputs stay at 0 dB until a
        // test runs a macro.
        ASSERT_TRUE(doc.LoadMacroFile(Write(MacroFileText(u"", kSceneMacros)), true));
    }
    // Slot 0 is ID 1. SetUp has to have succeeded, since the pointer is dereferenced unchecked.
    CSiltaDevice& Device() { return *doc.network.GetDevice(0); }
};

}  // namespace silta::test
