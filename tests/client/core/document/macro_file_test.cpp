// Macro files of the document: what a load sets up, which files are refused with which
// message (and that a refused file changes nothing), and that a save writes back the
// same bytes, atomically.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/core/document/document_tqs.h"
#include "script/reader/script_text_file.h"
#include "tests/client/core/document/macro_test_host.h"
#include "tests/support/text.h"

namespace silta {
namespace {

namespace fs = std::filesystem;
using test::MacroFileText;
using test::Narrow;

// The lines as the window and the writers write them, so the file saves back unchanged.
constexpr std::u16string_view kConfiguration =
    u"   SetFloatMacroButton(12, Default, Default, Default, 10, 20, 110, 60, 0, 0, 8, True);\r\n"
    u"   SetTriggerInterfaceRS232(COM2, 19200, Enabled);\r\n"
    u"   SetTriggerInterfaceMIDI(\"Keys\", Channel 3, Disabled);\r\n"
    u"   SetTriggerMIDI(1, Program 9);\r\n"
    u"   SetTriggerRS232(12, 0x1b 0x41);\r\n";
// The first name holds escaped quotes, which must be unescaped for the caption and escaped again
// on saving. The two macros differ in their last header word and leave a gap between buttons 1 and
// 12, so a mix-up of position and number would show.
constexpr std::u16string_view kBlocks =
    u"\r\nMacro(\"Stage \\\"A\\\"\", 1, False)\r\n{\r\n"
    u"   SetChannelAnalogSettings(ID 1, Out 1, -3 dB);\r\n}\r\n"
    u"\r\nMacro(\"Fade\", 12, True)\r\n{\r\n"
    u"   SetChannelAudioOutputMap(ID 1, Out 2, ID 1, In 5);\r\n"
    u"   WriteDeviceEmulationMode(ID 1);\r\n}\r\n";

// Reads in binary mode so that line ends are not translated. A file that cannot be opened gives an
// empty vector rather than an error, so two unreadable files would compare equal.
std::vector<uint8_t> Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class MacroFile : public test::MacroDocumentTest {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test goes on without its
    // device.
    void SetUp() override { ASSERT_TRUE(doc.network.SetDevice(21, 0)); }

    // Nothing of a macro file is in the document or its window.
    void ExpectNoMacros(const char* what) {
        // All 40 buttons are checked, not just those named in a test file, so a macro stored at a
        // wrong index is found as well.
        for (uint32_t n = 0; n < 40; ++n) {
            EXPECT_EQ(doc.macroButtons[n], CSiltaMacroButton{}) << what << ", button " << n;
            EXPECT_EQ(Macros().captions[n], u"") << what << ", button " << n;
        }
        EXPECT_TRUE(doc.macroScript.empty()) << what;
        EXPECT_EQ(doc.macroFileOpen, 0u) << what;
        EXPECT_TRUE(doc.macroFilePath.empty()) << what;
        EXPECT_EQ(host.shownTitle, u"Show") << what;
        // Compares the whole setup with a default one, so the port, the baud rate and the changed
        // flag are covered along with the entries.
        EXPECT_EQ(doc.triggerSetup, CSiltaTriggerSetup{}) << what;
        EXPECT_TRUE(host.window.buttons.empty()) << what;
        EXPECT_TRUE(Macros().recentFiles.empty()) << what;
        EXPECT_EQ(Macros().buttonShows, 0) << what;
    }
};

TEST_F(MacroFile, LoadDefinesTheButtonsAndRunsTheConfigurationBlock) {
    const fs::path path = Write(MacroFileText(kConfiguration, kBlocks), "show.tqm");
    // Both change flags are raised beforehand so that the checks below can tell that the load
    // cleared them.
    Macros().buttonsChanged = true;
    doc.triggerSetup.changed = 1;
    ASSERT_TRUE(doc.LoadMacroFile(path, true));
    EXPECT_TRUE(host.messages.empty());

    // The header's number is one more than the index: Macro 1 is macroButtons[0] and Macro 12 is
    // macroButtons[11]. True and False become 1 and 0.
    EXPECT_EQ(doc.macroButtons[0], (CSiltaMacroButton{1, 0, u"Stage \"A\""}));
    EXPECT_EQ(doc.macroButtons[11], (CSiltaMacroButton{1, 1, u"Fade"}));
    EXPECT_EQ(Macros().captions[0], u"Stage \"A\"");
    EXPECT_EQ(Macros().captions[11], u"Fade");
    EXPECT_EQ(Macros().captions[1], u"") << "undefined buttons keep their caption";
    // One block for the configuration and one for each of the two macros.
    ASSERT_EQ(doc.macroScript.size(), 3u);
    // Blocks are looked up by the number in the file, so index 11 is found as macro12.
    EXPECT_NE(FindCompiledBlock(doc.macroScript, u"macro12"), nullptr);

    EXPECT_EQ(doc.triggerSetup.rs232Port, u"COM2");
    EXPECT_EQ(doc.triggerSetup.baudRate, 19200u);
    // Trigger 12 lists the two bytes 0x1b and 0x41, hence a count of 2. Trigger 1 with Program 9
    // is stored in entries[0] as 8.
    EXPECT_EQ(doc.triggerSetup.entries[11].count, 2u);
    EXPECT_EQ(doc.triggerSetup.entries[0].program, 8);
    EXPECT_EQ(doc.triggerSetup.changed, 0);
    ASSERT_EQ(host.window.buttons.size(), 1u);
    // The float button names macro 12 in the file and is kept by its index, 11.
    EXPECT_EQ(host.window.buttons[0].macroIndex, 11u);
    EXPECT_FALSE(Macros().buttonsChanged);
    EXPECT_EQ(Macros().buttonShows, 1);

    EXPECT_EQ(doc.macroFileOpen, 1u);
    EXPECT_EQ(doc.GetMacroFilePath(), path.u16string());
    EXPECT_EQ(doc.macroFileName, u"show.tqm");
    EXPECT_EQ(host.shownTitle, u"Show + show.tqm");
    ASSERT_EQ(Macros().recentFiles.size(), 1u);
    EXPECT_EQ(Macros().recentFiles[0], path);

    // Running triggers are told of the loaded entries, and of the cleared ones on close.
    EXPECT_EQ(Macros().triggerEntryChanges, 1);
    // Nothing has changed since the load, so the close needs no queued answer.
    doc.OnCloseMacroFile();
    EXPECT_EQ(doc.triggerSetup.entries[11].count, 0u);
    EXPECT_EQ(Macros().triggerEntryChanges, 2);
}

TEST_F(MacroFile, HeaderWordsAndPlaces) {
    // The keyword and the True or False word are accepted in other spellings: yes gives 1, OFF
    // gives 0, and a lower-case macro is still a header. Button 12 comes before button 3 to show
    // that the header's number decides the place, not the order in the file.
    const fs::path path = Write(MacroFileText(u"", u"Macro(\"Twelve\", 12, yes)\r\n{\r\n}\r\n"
                                                   u"macro(\"Three\", 3, OFF)\r\n{\r\n}\r\n"));
    ASSERT_TRUE(doc.LoadMacroFile(path, false));
    EXPECT_EQ(doc.macroButtons[11], (CSiltaMacroButton{1, 1, u"Twelve"}));
    EXPECT_EQ(doc.macroButtons[2], (CSiltaMacroButton{1, 0, u"Three"}));
    // Button 11 is the fourth of the extended toolbar for buttons 9-16.
    EXPECT_EQ(GetMacroToolbarPlace(11).toolbar, 1u);
    EXPECT_EQ(GetMacroToolbarPlace(11).place, 3);
    // Each toolbar holds eight buttons: 39 / 8 is toolbar 4 and 39 % 8 is place 7, just as 11
    // gives 1 and 3.
    EXPECT_EQ(GetMacroToolbarPlace(39).toolbar, 4u);
    EXPECT_EQ(GetMacroToolbarPlace(39).place, 7);
    EXPECT_EQ(doc.macroFileName, u"") << "without the set-name flag";
    EXPECT_EQ(host.shownTitle, u"Show");
}

TEST_F(MacroFile, RefusedFilesShowTheirMessageAndChangeNothing) {
    constexpr std::u16string_view kCorrupted = u"Macro file corrupted or contains syntax error";
    // A valid macro stands ahead of the bad part in most rows, so a load that applies blocks as it
    // reads them would leave button 2 defined.
    constexpr std::u16string_view kGood = u"Macro(\"Good\", 2, True)\r\n{\r\n   SetChannelAnalogSettings(ID 1, Out 1, -3 dB);\r\n}\r\n";
    // Serves the same purpose for the configuration block: if it ran before the whole file was
    // accepted, COM4 would remain in the trigger setup.
    const std::u16string triggers = u"   SetTriggerInterfaceRS232(COM4, 38400, Enabled);\r\n";
    struct Case {
        const char* what;
        std::u16string text;
        std::u16string_view message;
    };
    // Bad headers, bad syntax and a wrong file frame share one message, a version outside the
    // accepted range has two of its own, and a command or argument that does not compile has a
    // fourth. Removing the first character takes away the byte-order mark; joining two files puts
    // a second one in the middle of the text.
    const Case cases[] = {
        {"button 41", MacroFileText(triggers, std::u16string(kGood) + u"Macro(\"X\", 41, True)\r\n{\r\n}\r\n"), kCorrupted},
        {"button 0", MacroFileText(triggers, std::u16string(kGood) + u"Macro(\"X\", 0, True)\r\n{\r\n}\r\n"), kCorrupted},
        {"number with a letter", MacroFileText(triggers, std::u16string(kGood) + u"Macro(\"X\", 1a, True)\r\n{\r\n}\r\n"),
         kCorrupted},
        {"bad force word", MacroFileText(triggers, std::u16string(kGood) + u"Macro(\"X\", 3, maybe)\r\n{\r\n}\r\n"),
         kCorrupted},
        {"two header arguments", MacroFileText(triggers, std::u16string(kGood) + u"Macro(\"X\", 3)\r\n{\r\n}\r\n"),
         kCorrupted},
        {"syntax error", MacroFileText(triggers, std::u16string(kGood) + u"Macro(\"X\", 3, True)\r\n{\r\n   a(;\r\n}\r\n"),
         kCorrupted},
        {"no byte-order mark", MacroFileText(triggers, kGood).substr(1), kCorrupted},
        {"two files joined", MacroFileText(triggers, kGood) + MacroFileText(triggers, kGood), kCorrupted},
        {"version 1.1.1", MacroFileText(triggers, kGood, u"1.1.1"),
         u"Cannot process macro script.\nMacro script of the future version."},
        {"version 1.0.9", MacroFileText(triggers, kGood, u"1.0.9"),
         u"Cannot process macro script.\nUnsupported script version."},
        {"unknown command after good headers",
         MacroFileText(triggers, std::u16string(kGood) + u"Macro(\"X\", 3, True)\r\n{\r\n   Explode(ID 1);\r\n}\r\n"),
         u"Failed to compile macro script"},
        {"argument that does not check", MacroFileText(triggers, u"Macro(\"X\", 3, on)\r\n{\r\n   SetChannelAnalogSettings(ID 1, Out 1, loud);\r\n}\r\n"),
         u"Failed to compile macro script"},
    };
    for (const Case& c : cases) {
        // The host collects messages, so they are cleared for the count of one to belong to this
        // case.
        host.messages.clear();
        const fs::path path = Write(c.text);
        // The set-name flag is on, so a refused file that still set its name would change the
        // title and be caught.
        EXPECT_FALSE(doc.LoadMacroFile(path, true)) << c.what;
        ASSERT_EQ(host.messages.size(), 1u) << c.what;
        EXPECT_EQ(Narrow(host.messages[0].text), Narrow(c.message)) << c.what;
        EXPECT_EQ(host.messages[0].icon, DocumentMessageIcon::kWarning) << c.what;
        // The same document serves all cases, so each one also starts from the state checked here.
        ExpectNoMacros(c.what);
    }
}

TEST_F(MacroFile, UnreadableAndOversizedFiles) {
    struct Case {
        const char* what;
        fs::path path;
        std::u16string_view message;
    };
    const fs::path huge = dir.Path() / "huge.tqm";
    { std::ofstream(huge) << "x"; }
    // resize_file needs an existing file, which is why one byte is written first. Growing it this
    // way passes the limit by two bytes without writing the content out.
    fs::resize_file(huge, CSiltaDocTqs::kMaxScriptFileBytes + 2);
    // A path that cannot be opened as a file gets the open message, while a file that is too large
    // gets the same one as a corrupted file.
    const Case cases[] = {
        {"missing file", dir.Path() / "none.tqm", u"Failed to open macro file"},
        {"a folder", dir.Path(), u"Failed to open macro file"},
        {"over the size limit", huge, u"Macro file corrupted or contains syntax error"},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        EXPECT_FALSE(doc.LoadMacroFile(c.path, true)) << c.what;
        ASSERT_EQ(host.messages.size(), 1u) << c.what;
        EXPECT_EQ(Narrow(host.messages[0].text), Narrow(c.message)) << c.what;
        ExpectNoMacros(c.what);
    }
}

TEST_F(MacroFile, NoLoadWhileAFileIsOpenOrMacrosAreModified) {
    const fs::path first = Write(MacroFileText(u"", u"Macro(\"One\", 1, True)\r\n{\r\n}\r\n"), "one.tqm");
    const fs::path second = Write(MacroFileText(u"", u"Macro(\"Two\", 2, True)\r\n{\r\n}\r\n"), "two.tqm");
    ASSERT_TRUE(doc.LoadMacroFile(first, true));
    // LoadMacroFile does not close the open file itself. The caller has to do that first, as
    // OnOpenMacroFile does.
    EXPECT_FALSE(doc.LoadMacroFile(second, true));
    EXPECT_EQ(doc.macroButtons[1].defined, 0u);
    EXPECT_EQ(doc.macroFileName, u"one.tqm");

    test::MacroDocumentHost otherHost;
    CSiltaDocTqs other(otherHost);
    // A separate document has just this flag set and no file open, so the second condition is
    // tested alone. The refusal is silent: it returns false and shows no message.
    other.macrosModified = 1;  // recorded macros not saved yet
    EXPECT_FALSE(other.LoadMacroFile(second, true));
    EXPECT_EQ(other.macroButtons[1].defined, 0u);
    EXPECT_TRUE(otherHost.messages.empty());
}

TEST_F(MacroFile, SaveWritesTheLoadedFileBackByteForByte) {
    const fs::path in = Write(MacroFileText(kConfiguration, kBlocks), "in.tqm");
    ASSERT_TRUE(doc.LoadMacroFile(in, true));
    const fs::path out = dir.Path() / "out.tqm";
    // All three change marks are raised so that the checks after the save can see each of them
    // cleared.
    doc.macrosModified = 1;
    Macros().buttonsChanged = true;
    doc.triggerSetup.changed = 1;
    ASSERT_TRUE(doc.SaveMacroFile(out));
    std::u16string inText;
    std::u16string outText;
    ASSERT_TRUE(ReadScriptTextFile(in, inText));
    ASSERT_TRUE(ReadScriptTextFile(out, outText));
    // The texts are compared first because a difference is readable there; the byte comparison
    // after it also covers the encoding and the byte-order mark.
    EXPECT_EQ(Narrow(outText), Narrow(inText));
    EXPECT_EQ(Bytes(out), Bytes(in));
    EXPECT_EQ(doc.macrosModified, 0u);
    EXPECT_EQ(doc.macroFileOpen, 1u);
    EXPECT_EQ(doc.GetMacroFilePath(), out.u16string());
    EXPECT_FALSE(Macros().buttonsChanged);
    EXPECT_EQ(doc.triggerSetup.changed, 0);
    EXPECT_EQ(Macros().recentFiles.back(), out);

    // Read once more by a second document: the same buttons, triggers and file.
    test::MacroDocumentHost againHost;
    CSiltaDocTqs again(againHost);
    ASSERT_TRUE(again.network.SetDevice(21, 0));
    ASSERT_TRUE(again.LoadMacroFile(out, false));
    EXPECT_EQ(again.macroButtons, doc.macroButtons);
    EXPECT_EQ(again.triggerSetup, doc.triggerSetup);
    std::u16string first;
    std::u16string second;
    // Writing both documents to text also compares what the button and trigger fields do not show,
    // such as the macro bodies.
    doc.StoreMacroFile(first);
    again.StoreMacroFile(second);
    EXPECT_EQ(Narrow(first), Narrow(second));
}

TEST_F(MacroFile, AFailedSaveKeepsTheOldFileAndTheMacroState) {
    const fs::path in = Write(MacroFileText(u"", kBlocks), "in.tqm");
    ASSERT_TRUE(doc.LoadMacroFile(in, true));
    doc.ClearMacroButton(0);
    ASSERT_EQ(doc.macrosModified, 1u);
    // Taken after the button was cleared in memory, so an unwanted write of the new state to the
    // old file would be noticed.
    const std::vector<uint8_t> before = Bytes(in);

    // The target is a folder: the rename over it fails.
    const fs::path folder = dir.Path() / "folder.tqm";
    fs::create_directories(folder / "inside");
    EXPECT_FALSE(doc.SaveMacroFile(folder));
    EXPECT_EQ(doc.macrosModified, 1u);
    // The path must stay on the old file, or the next plain save would go to the folder that just
    // failed.
    EXPECT_EQ(doc.GetMacroFilePath(), in.u16string());
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_EQ(Macros().recentFiles.size(), 1u);
    EXPECT_EQ(Bytes(in), before);
    // Only in.tqm and folder.tqm belong here. The iterator does not descend, so the subfolder
    // without an extension is not visited.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().extension(), ".tqm") << "no temporary file remains: " << entry.path();

    // Saved in place, the file holds only the macro that is left.
    ASSERT_TRUE(doc.SaveMacroFile(in));
    test::MacroDocumentHost againHost;
    CSiltaDocTqs again(againHost);
    // This document has no device, and the load still succeeds although the macro names ID 1:
    // loading compiles the commands without running them.
    ASSERT_TRUE(again.LoadMacroFile(in, false));
    EXPECT_EQ(again.macroButtons[0].defined, 0u);
    EXPECT_EQ(again.macroButtons[11], (CSiltaMacroButton{1, 1, u"Fade"}));
}

}  // namespace
}  // namespace silta
