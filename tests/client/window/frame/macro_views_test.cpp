// Every command the script factory knows, run offline on the client's real window: after it
// the device tree, the info pane, the page set and the floating meters show exactly what a
// freshly opened document holding the same network shows. Run as a macro (hint 19) and as
// an edit the views hear of by hint 4, since one rule marks the views for both.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "client/core/app/view_hints.h"
#include "client/core/pages/device_tree.h"
#include "model/traits/card_module_names.h"
#include "model/traits/device_type_names.h"
#include "script/framework/command_factory.h"
#include "script/framework/compiled_script.h"
#include "script/reader/script_file_kind.h"
#include "script/writers/script_file_frames.h"
#include "tests/client/window/app_fixture.h"
#include "tests/client/window/views_shown.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/every_command_lines.h"
#include "tests/support/sim_rings.h"
#include "tests/support/text.h"
#include "tests/support_gui/qt_text.h"
#include "tests/support_ring/ring_script.h"

namespace silta::test {
namespace {

class MacroViewsTest : public AppFixture {
protected:
    void SetUp() override {
        sim::SimRingDescription ring;
        std::string error;
        ASSERT_TRUE(sim::ParseRing(kMicRoutingRing, ring, error)) << error;
        ASSERT_TRUE(WriteRingScript(ring, File("ring.tqs"), error)) << error;
        CSiltaApp& client = MakeApp();
        ASSERT_TRUE(client.InitInstance({}));
        client.MainFrame()->show();
        // The show: a name, colours and two meters, one of them on the card a line removes.
        CSiltaDocumentWindow* window = client.OpenDocumentFile(Q(File("ring.tqs").u16string()));
        ASSERT_NE(window, nullptr);
        CSiltaDocTqs& document = window->Document();
        {
            CSiltaNetworkLock lock(document.network);
            document.network.GetDevice(kRoutingMic)->SetName(u"Stage");
        }
        document.deviceColors[kRoutingPc] = {0x203040, 0xc0e0ff, 0};
        document.deviceColors[kRoutingMic] = {0x000000, 0x00ff80, 0};
        client.Floaters()->ShowFloatingMeter(true, kRoutingMic, 0);
        client.Floaters()->ShowFloatingMeter(false, kRoutingPc, 0);
        ASSERT_EQ(client.Floaters()->List().size(), 2u);
        ASSERT_TRUE(document.OnSaveDocument(File("show.tqs")));
        window->SetModifiedFlag(false);
    }

    // Opens `path` (closing the document before) with the tree's selection on `data`,
    // where the tree has it.
    CSiltaDocumentWindow& Open(const std::filesystem::path& path, uint32_t data) {
        CSiltaDocumentWindow* window = app->OpenDocumentFile(Q(path.u16string()));
        EXPECT_NE(window, nullptr);
        SelectTreeData(*window, data);
        return *window;
    }
};

struct ChangeLine {
    std::u16string line;
    uint8_t select;  // the slot whose tree item is selected while it runs
};

// Every keyword's line, and the changes one line per keyword leaves out: a device of another
// type, the card a meter shows removed, a device without pages.
std::vector<ChangeLine> EveryChange() {
    std::vector<ChangeLine> lines;
    for (const CScriptCommandFactory::Entry& entry : GetScriptCommandFactory().Entries()) {
        const auto line = EveryCommandLines().find(entry.keyword);
        EXPECT_NE(line, EveryCommandLines().end()) << Narrow(entry.keyword) << ": no line to run for this keyword";
        if (line == EveryCommandLines().end()) continue;
        // The device the line names is the one on show; ID 5 is added, so ID 1 shows.
        const size_t id = line->second.find(u"ID ");
        uint8_t slot = kRoutingPc;
        if (id != std::u16string::npos && line->second[id + 3] >= u'1' && line->second[id + 3] <= u'4')
            slot = uint8_t(line->second[id + 3] - u'1');
        lines.push_back({line->second, slot});
    }
    const std::u16string pc(GetDeviceTypeName(5));
    const std::u16string noPages(GetDeviceTypeName(8));
    const std::u16string noCard(GetModuleKindName(254));
    lines.push_back({u"SetDevice(ID 3, " + pc + u")", kRoutingMic});
    lines.push_back({u"SetDevice(ID 2, " + noPages + u")", kRoutingLineIn});
    lines.push_back({u"SetDevicePort(ID 1, Port 1, " + noCard + u")", kRoutingPc});
    return lines;
}

// One macro per line (buttons 1, 2, ...), so that a line that fails stops no other.
std::u16string MacroText(const std::vector<ChangeLine>& lines) {
    std::u16string text = u"\uFEFF/*   Siltavox macro script   */\r\n\r\n#define SCRIPTVERSION 1.1.0\r\n"
                          u"\r\nMacroConfiguration(\"Siltavox\")\r\n{\r\n}\r\n";
    for (size_t i = 0; i < lines.size(); ++i)
        text += u"\r\nMacro(\"Every\", " + QString::number(i + 1).toStdU16String() + u", True)\r\n{\r\n   " +
                lines[i].line + u";\r\n}\r\n";
    return text;
}

// The walk is a chain: the freshly opened document of one round is where the next round
// runs, so a round costs one opening. Each line is a macro of its own, run with the hint
// that follows it, four a round; the edits of hint 4 run several a round, since the views
// hear of them only by the one hint after them all.
TEST_F(MacroViewsTest, EveryCommandOfflineLeavesTheViewsAsAFreshlyOpenedDocument) {
    const std::vector<ChangeLine> every = EveryChange();
    const struct {
        const char* way;
        bool macro;  // else the lines run on the network and the views hear hint 4
        size_t linesARound;
    } ways[] = {{"macro", true, 4}, {"edit and hint 4", false, 8}};
    int round = 0;
    for (const auto& way : ways) {
        CSiltaDocumentWindow* window = &Open(File("show.tqs"), kTreeRootData);
        for (size_t first = 0; first < every.size(); first += way.linesARound) {
            const std::vector<ChangeLine> lines(every.begin() + std::ptrdiff_t(first),
                                                every.begin() + std::ptrdiff_t(std::min(every.size(), first + way.linesARound)));
            std::string trace = way.way;
            for (const ChangeLine& change : lines) trace += "\n  " + Narrow(change.line);
            SCOPED_TRACE(trace);
            CSiltaDocumentWindow& before = *window;
            SelectTreeData(before, TreeDeviceData(lines.front().select));
            CSiltaDocTqs& document = before.Document();
            const std::filesystem::path macros = File("every" + std::to_string(++round) + ".tqm");
            ASSERT_TRUE(WriteScriptTextFile(macros, MacroText(lines)));
            ASSERT_TRUE(document.LoadMacroFile(macros, true));
            // Modified already, as after any earlier edit: the frame's title does not
            // repaint the panes for the change.
            before.SetModifiedFlag(true);
            QCoreApplication::processEvents();
            if (way.macro) {
                for (size_t i = 0; i < lines.size(); ++i) document.ExecuteMacro(uint32_t(i), false);
            } else {
                ScriptContext context;
                context.network = &document.network;
                context.deviceColors = &document.deviceColors;
                context.autocalibrateSetup = &document.autocalibrateSetup;
                context.windowServices = before.GetScriptWindowServices();
                {
                    CSiltaNetworkLock lock(document.network);
                    for (size_t i = 0; i < lines.size(); ++i)
                        (void)RunScriptBlock(context, document.macroScript, MacroBlockName(uint32_t(i + 1)));
                }
                before.UpdateAllViews(nullptr, kHintStructureChanged, nullptr);
            }
            EXPECT_TRUE(prompt.messages.empty()) << Utf8(prompt.messages.front().text);
            prompt.messages.clear();
            const QTreeWidgetItem* item = Selected(before.Frame()->Tree());
            const uint32_t selected = item != nullptr ? CSiltaTreeView::ItemData(item) : kTreeRootData;
            const ViewsShown changed = Shown(before, *app->Floaters());
            const std::filesystem::path saved = File("changed" + std::to_string(round) + ".tqs");
            ASSERT_TRUE(document.OnSaveDocument(saved));
            before.SetModifiedFlag(false);

            window = &Open(saved, selected);
            const ViewsShown opened = Shown(*window, *app->Floaters());
            ExpectSameViews(changed, opened);
        }
        window->SetModifiedFlag(false);
    }
}

// Where the user has the keyboard: in the tree, in the tree's label editor with a name half
// typed, in a row's name edit on the inputs page. A macro (hint 19), a structure change
// (hint 4) and multiple channels (5) rebuild the pages; the keys typed after them go where
// they went before.
TEST_F(MacroViewsTest, ARebuildLeavesTheKeyboardWhereTheUserHasIt) {
    enum class Place { kTree, kTreeLabelEditor, kInputName };
    const struct {
        const char* name;
        Place place;
    } places[] = {{"tree", Place::kTree}, {"tree label editor", Place::kTreeLabelEditor}, {"input 3 name", Place::kInputName}};
    const std::u16string macro = u"\uFEFF/*   Siltavox macro script   */\r\n\r\n#define SCRIPTVERSION 1.1.0\r\n"
                                 u"\r\nMacroConfiguration(\"Siltavox\")\r\n{\r\n}\r\n"
                                 u"\r\nMacro(\"G\", 1, True)\r\n{\r\n   SetGain(ID 3, In 5, -12 dB);\r\n}\r\n";
    ASSERT_TRUE(WriteScriptTextFile(File("gain.tqm"), macro));
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        CSiltaDocumentWindow& window = Open(File("show.tqs"), TreeDeviceData(kRoutingMic));
        CSiltaDocTqs& document = window.Document();
        ASSERT_TRUE(document.LoadMacroFile(File("gain.tqm"), true));
        CSiltaTreeView& tree = window.Frame()->Tree();
        CSiltaView& view = window.Frame()->PageView();
        ASSERT_TRUE(view.ShownPage() == PageKind::kInputs);
        window.Frame()->activateWindow();
        QCoreApplication::processEvents();
        QWidget* focus = nullptr;
        switch (place.place) {
        case Place::kTree:
            tree.setFocus();
            focus = &tree;
            break;
        case Place::kTreeLabelEditor:
            tree.setFocus();
            tree.editItem(tree.currentItem());
            QCoreApplication::processEvents();
            focus = tree.viewport()->findChild<QLineEdit*>();
            ASSERT_NE(focus, nullptr);
            static_cast<QLineEdit*>(focus)->setText("Half");
            break;
        case Place::kInputName:
            for (QLineEdit* e : view.findChildren<QLineEdit*>())
                if (e->accessibleName() == "Input 3 name" && e->isVisible()) focus = e;
            ASSERT_NE(focus, nullptr);
            focus->setFocus();
            QTest::keyClicks(focus, "Half");
            break;
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        document.ExecuteMacro(0, false);
        QCoreApplication::processEvents();
        for (uint32_t hint : {kHintStructureChanged, kHintPageContents}) {
            window.UpdateAllViews(nullptr, hint, nullptr);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(QApplication::focusWidget(), focus) << "the focus moved";
        EXPECT_EQ(tree.IsEditingLabel(), place.place == Place::kTreeLabelEditor);
        QWidget* typedInto = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &tree;
        QTest::keyClicks(typedInto, "x");
        QTest::keyClick(typedInto, Qt::Key_Return);
        QCoreApplication::processEvents();
        std::u16string deviceName, input1, input3;
        {
            CSiltaNetworkLock lock(document.network);
            const CSiltaDevice* d = document.network.GetDevice(kRoutingMic);
            ASSERT_NE(d, nullptr);
            deviceName = d->GetDeviceName();
            input1 = d->GetName(d->InputToChannel(0));
            input3 = d->GetName(d->InputToChannel(2));
        }
        EXPECT_EQ(Narrow(deviceName), place.place == Place::kTreeLabelEditor ? "Halfx" : "Stage");
        EXPECT_EQ(Narrow(input1), "");
        EXPECT_EQ(Narrow(input3), place.place == Place::kInputName ? "Halfx" : "");
        window.SetModifiedFlag(false);
    }
}

// What the senders of a hint change before they send it: a channel's name (18), the names,
// gains and switches of many channels (5: multiple channels, reset), anything a
// configuration does (4, 19); the other hints report no content change.
enum class Reported { kNothing, kName, kSettings, kStructure };
Reported ReportedBy(uint32_t hint) {
    switch (hint) {
    case kHintChannelName:
        return Reported::kName;
    case kHintPageContents:
        return Reported::kSettings;
    case kHintStructureChanged:
    case kHintEverything:
        return Reported::kStructure;
    default:
        return Reported::kNothing;
    }
}

// Every hint the views hear, after the change it reports: the floaters show exactly what a
// freshly opened document with the same network shows; after a hint that reports no
// change they stay as they were. The root is selected, so no page on show brings the
// floaters' channels along.
TEST_F(MacroViewsTest, EveryHintLeavesTheFloatersAsAFreshlyOpenedDocument) {
    constexpr uint32_t kLastHint = kHintVideoName;
    CSiltaDocumentWindow* window = &Open(File("show.tqs"), kTreeRootData);
    const std::vector<std::string> untouched = FloaterLines(*app->Floaters());
    int round = 0;
    for (uint32_t hint = 1; hint <= kLastHint; ++hint) {
        SCOPED_TRACE("hint " + std::to_string(hint));
        const Reported reported = ReportedBy(hint);
        CSiltaDocTqs& document = window->Document();
        std::optional<CSiltaChannelSettingsUpdateInfo> info;
        if (reported != Reported::kNothing) {
            CSiltaNetworkLock lock(document.network);
            CSiltaDevice& mic = *document.network.GetDevice(kRoutingMic);
            const int in1 = mic.InputToChannel(0);
            mic.SetName(in1, u"Renamed " + QString::number(hint).toStdU16String());
            info.emplace(kRoutingMic, in1);
            if (reported != Reported::kName) {
                mic.SetGain(in1, int8_t(mic.GetGain(in1) + 6));
                mic.SetPhantom(in1, uint8_t(!mic.GetPhantom(in1)));
                mic.SetPad(in1, uint8_t(!mic.GetPad(in1)));
            }
            // The output floater's device retyped away.
            if (reported == Reported::kStructure) {
                ASSERT_TRUE(document.network.SetDevice(8, kRoutingPc));
                info.reset();
            }
        }
        window->UpdateAllViews(nullptr, hint, info ? &*info : nullptr);
        QCoreApplication::processEvents();
        const std::vector<std::string> changed = FloaterLines(*app->Floaters());
        if (reported == Reported::kNothing) {
            EXPECT_EQ(changed, untouched);
            continue;
        }
        const std::filesystem::path saved = File("hint" + std::to_string(++round) + ".tqs");
        ASSERT_TRUE(document.OnSaveDocument(saved));
        window->SetModifiedFlag(false);
        window = &Open(saved, kTreeRootData);
        EXPECT_EQ(changed, FloaterLines(*app->Floaters()));
        window->SetModifiedFlag(false);
        window = &Open(File("show.tqs"), kTreeRootData);
        ASSERT_EQ(FloaterLines(*app->Floaters()), untouched);
    }
}

}  // namespace
}  // namespace silta::test
