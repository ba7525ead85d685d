// Recording macros into the document, deleting them and editing their properties.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/core/document/document_tqs.h"
#include "tests/client/core/document/macro_test_host.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using test::Narrow;

constexpr int kOut1 = test::kSceneOut1;
constexpr int kOut3 = test::kSceneOut3;
// The fourth line output, which neither macro of the scene file touches, so a gain of -9 there can
// only come from a recording.
constexpr int kOut4 = 11;

class MacroRecord : public test::MacroSceneTest {
protected:
    // OnRecordMacro is a toggle: the first call starts the recording, the second ends it and leads
    // to the dialog. Set Macros().macroChoice before calling this, because the dialog is answered
    // inside the second call. Entered while a recording runs, the two calls would swap roles.
    void RecordWhile(const std::function<void()>& change) {
        doc.OnRecordMacro();
        change();
        doc.OnRecordMacro();
    }
    // Counts the matches instead of stopping at the first, so that a block left behind beside its
    // replacement shows up as 2. Block names count from 1 while buttons count from 0: button 0
    // runs "macro1" and button 11 runs "macro12".
    size_t BlocksNamed(std::u16string_view name) const {
        size_t n = 0;
        for (const auto& block : doc.macroScript) n += block->name == name;
        return n;
    }
};

TEST_F(MacroRecord, RecordButtonAndTheNewMacro) {
    doc.OnRecordMacro();
    EXPECT_EQ(doc.recording, 1u);
    EXPECT_EQ(Macros().recordImage, 9u);
    EXPECT_EQ(Macros().recordText, u"  Stop  ");

    Device().SetGain(kOut4, -9);
    // Button 2, the name and the force flag, chosen although the dialog proposes button 1. The
    // answer has to be in place before the second OnRecordMacro, which asks for it.
    Macros().macroChoice = CSiltaNewMacroChoice{2, u"Recorded", true};
    doc.OnRecordMacro();
    EXPECT_EQ(doc.recording, 0u);
    EXPECT_EQ(Macros().recordImage, 0u);
    EXPECT_EQ(Macros().recordText, u"Record");
    EXPECT_EQ(Macros().dialogCurrent, 1u) << "the first button without a macro is proposed";
    // The dialog is handed the buttons as they were before the new macro went in, so the scene
    // file's second macro is still seen at index 11 with its force flag.
    EXPECT_EQ(Macros().dialogButtons[11], (CSiltaMacroButton{1, 1, u"Forced"}));
    EXPECT_EQ(Macros().dialogMode, CSiltaMacroDialogMode::kNewMacro);
    EXPECT_EQ(Macros().dialogCommands, 1u) << "the new macro lists the recorded command";

    EXPECT_EQ(doc.macroButtons[2], (CSiltaMacroButton{1, 1, u"Recorded"}));
    EXPECT_EQ(Macros().captions[2], u"Recorded");
    EXPECT_EQ(doc.macrosModified, 1u);
    EXPECT_TRUE(host.messages.empty());

    // Puts the gain back first. Otherwise the -9 set during the recording would satisfy the check
    // below even if the macro did nothing.
    Device().SetGain(kOut4, 0);
    doc.ExecuteMacro(2, false);
    EXPECT_EQ(Device().GetGain(kOut4), -9) << "the recorded macro plays back";
}

TEST_F(MacroRecord, RecordingOverADefinedButtonReplacesItsMacro) {
    Macros().macroChoice = CSiltaNewMacroChoice{0, u"Again", false};
    RecordWhile([&] { Device().SetGain(kOut4, -9); });
    EXPECT_EQ(BlocksNamed(u"macro1"), 1u);
    ASSERT_EQ(FindCompiledBlock(doc.macroScript, u"macro1")->commands.size(), 1u);
    EXPECT_EQ(doc.macroButtons[0], (CSiltaMacroButton{1, 0, u"Again"}));
    // The replaced macro set Out 1 to -3 and the recorded one sets Out 4 to -9, so the two gains
    // tell which block ran.
    doc.ExecuteMacro(0, false);
    EXPECT_EQ(Device().GetGain(kOut1), 0) << "the old commands are gone";
    EXPECT_EQ(Device().GetGain(kOut4), -9);
}

TEST_F(MacroRecord, ResultsWithoutANewMacro) {
    // An empty message means that no message box is expected, and the icon of that row is then not
    // looked at.
    struct Case {
        const char* what;
        std::function<void(CSiltaDocTqs&)> change;
        std::u16string_view message;
        DocumentMessageIcon icon;
    };
    // The rows share one document and run in order. The device the first row puts in slot 5 is
    // still there in the second, which must nevertheless report that nothing was recorded: a
    // recording is measured from its own start. The third row is a cancel because macroChoice is
    // never set, so the dialog returns no value.
    const Case cases[] = {
        {"network configuration changed", [](CSiltaDocTqs& d) { (void)d.network.SetDevice(21, 5); },
         u"Cannot record new macro:\n\nnetwork configuration was modified.", DocumentMessageIcon::kWarning},
        {"nothing changed", [](CSiltaDocTqs&) {}, u"Nothing was recorded.", DocumentMessageIcon::kInformation},
        {"dialog cancelled", [](CSiltaDocTqs& d) { d.network.GetDevice(0)->SetGain(kOut4, -9); }, u"",
         DocumentMessageIcon::kInformation},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        // Taken before each recording, since the point of every row is that buttons, blocks and
        // the modified mark come out as they went in.
        const CSiltaMacroButtons before = doc.macroButtons;
        const size_t blocks = doc.macroScript.size();
        RecordWhile([&] { c.change(doc); });
        if (c.message.empty()) {
            EXPECT_TRUE(host.messages.empty()) << c.what;
        } else {
            ASSERT_EQ(host.messages.size(), 1u) << c.what;
            EXPECT_EQ(Narrow(host.messages[0].text), Narrow(c.message)) << c.what;
            EXPECT_EQ(host.messages[0].icon, c.icon) << c.what;
        }
        EXPECT_EQ(doc.macroButtons, before) << c.what;
        EXPECT_EQ(doc.macroScript.size(), blocks) << c.what;
        EXPECT_EQ(doc.macrosModified, 0u) << c.what;
    }
}

TEST_F(MacroRecord, ClearMacroButton) {
    doc.ClearMacroButton(0);
    EXPECT_EQ(doc.macroButtons[0], CSiltaMacroButton{});
    EXPECT_EQ(Macros().captions[0], u"   Void   ");
    EXPECT_EQ(BlocksNamed(u"macro1"), 0u);
    EXPECT_EQ(doc.macrosModified, 1u);

    // Reset so that the second call's effect on the mark can be told from the first call's.
    doc.macrosModified = 0;
    doc.ClearMacroButton(5);  // no macro there
    EXPECT_EQ(Macros().captions[5], u"   Void   ");
    EXPECT_EQ(doc.macrosModified, 0u);
}

TEST_F(MacroRecord, PropertiesMoveAMacroOverAnother) {
    // Moves "Scene" from button 0 to button 11, where "Forced" sits. The block has to take the
    // name "macro12" and the old "macro12" has to go; the force flag comes from the answer too, so
    // button 11 ends with 0 where it held 1.
    Macros().macroChoice = CSiltaNewMacroChoice{11, u"Moved", false};
    doc.EditMacroProperties(0);
    EXPECT_EQ(Macros().dialogCurrent, 0u);
    EXPECT_EQ(Macros().dialogMode, CSiltaMacroDialogMode::kProperties);
    EXPECT_EQ(Macros().dialogCommands, 3u) << "properties mode lists the macro's commands";
    EXPECT_EQ(doc.macroButtons[0], CSiltaMacroButton{});
    EXPECT_EQ(Macros().captions[0], u"   Void   ");
    EXPECT_EQ(doc.macroButtons[11], (CSiltaMacroButton{1, 0, u"Moved"}));
    EXPECT_EQ(Macros().captions[11], u"Moved");
    EXPECT_EQ(BlocksNamed(u"macro1"), 0u);
    EXPECT_EQ(BlocksNamed(u"macro12"), 1u) << "the macro that was there is gone";
    EXPECT_EQ(doc.macrosModified, 1u);

    doc.ExecuteMacro(11, false);
    // -3 on Out 1 is the moved macro's command. Had the former "macro12" run instead, Out 3 would
    // be at -6.
    EXPECT_EQ(Device().GetGain(kOut1), -3) << "button 12 now runs the moved commands";
    EXPECT_EQ(Device().GetGain(kOut3), 0);
}

TEST_F(MacroRecord, PropertiesInPlaceAndWithoutAMacro) {
    // The same button is chosen again, so the block stays where it is and just the name and the
    // force flag (1 before, 0 after) change.
    Macros().macroChoice = CSiltaNewMacroChoice{11, u"Renamed", false};
    doc.EditMacroProperties(11);
    EXPECT_EQ(doc.macroButtons[11], (CSiltaMacroButton{1, 0, u"Renamed"}));
    EXPECT_EQ(BlocksNamed(u"macro12"), 1u);
    EXPECT_EQ(doc.macrosModified, 1u);

    doc.EditMacroProperties(7);  // no macro: no dialog
    // Still 1 from the first edit: the call for the empty button returned without opening the
    // dialog.
    EXPECT_EQ(Macros().dialogs, 1);

    // OK with nothing changed, a name longer than typing takes included.
    doc.macrosModified = 0;
    // Written straight into the button to get a 30-character name there. The answer below repeats
    // it with the force flag the button already has, so any shortening on the way would count as a
    // change and set the modified mark.
    doc.macroButtons[11].name = u"A name longer than twenty-four";
    Macros().macroChoice = CSiltaNewMacroChoice{11, doc.macroButtons[11].name, false};
    doc.EditMacroProperties(11);
    EXPECT_EQ(doc.macroButtons[11], (CSiltaMacroButton{1, 0, u"A name longer than twenty-four"}));
    EXPECT_EQ(doc.macrosModified, 0u) << "an untouched OK marks nothing modified";

    // Without a value the dialog reports a cancel, which must leave both button and mark alone.
    Macros().macroChoice.reset();
    doc.EditMacroProperties(0);  // cancelled
    EXPECT_EQ(doc.macroButtons[0], (CSiltaMacroButton{1, 0, u"Scene"}));
    EXPECT_EQ(doc.macrosModified, 0u);
}

}  // namespace
}  // namespace silta
