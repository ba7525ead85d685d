// Every command the script factory knows, run offline on the client's real window: after it
// the device tree, the info pane, the page set and the floating meters show exactly what a
// freshly opened document holding the same network shows. Run as a macro (hint 19) and as
// an edit the views hear of by hint 4, since one rule marks the views for both.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTreeWidgetItem>

#include <string>
#include <vector>

#include "client/core/app/view_hints.h"
#include "client/core/pages/device_tree.h"
#include "script/framework/compiled_script.h"
#include "client/window/floaters/float_level.h"
#include "client/window/floaters/floaters.h"
#include "client/window/frame/child_frame.h"
#include "client/window/frame/document_window.h"
#include "client/window/pages/channel_rows_page.h"
#include "client/window/pages/page_view.h"
#include "client/window/pages/status_page.h"
#include "client/window/pages/video_page.h"
#include "client/window/tree/info_form.h"
#include "client/window/tree/tree_view.h"
#include "model/traits/card_module_names.h"
#include "model/traits/device_type_names.h"
#include "script/args/keyword_tables.h"
#include "script/framework/command_factory.h"
#include "script/reader/script_file_kind.h"
#include "script/reader/script_text_file.h"
#include "tests/client/window/app_fixture.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/every_command_lines.h"
#include "tests/support/sim_rings.h"
#include "tests/support/text.h"
#include "tests/support_gui/qt_text.h"
#include "tests/support_ring/ring_script.h"

namespace silta::test {
namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }

const QTreeWidgetItem* Selected(const CSiltaTreeView& tree) {
    const QList<QTreeWidgetItem*> items = tree.selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}

// The tree as a reader sees it: each item's depth, text, data word and image; the
// selected item marked.
std::vector<std::string> TreeLines(const CSiltaTreeView& tree) {
    std::vector<std::string> lines;
    const QTreeWidgetItem* selected = Selected(tree);
    const auto walk = [&](auto&& self, const QTreeWidgetItem* item, int depth) -> void {
        char data[16];
        std::snprintf(data, sizeof data, "%08x", CSiltaTreeView::ItemData(item));
        lines.push_back(std::string(size_t(depth) * 2, ' ') + Utf8(item->text(0)) + " [" + data + " image " +
                        std::to_string(CSiltaTreeView::ItemImage(item)) + "]" + (item == selected ? " *" : ""));
        for (int i = 0; i < item->childCount(); ++i) self(self, item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(walk, tree.topLevelItem(i), 0);
    return lines;
}

// What the screen holds of a widget: the window's backing store after the pending paints,
// so a view that was not told to redraw still shows its old picture.
QImage OnScreen(QWidget& widget) {
    QCoreApplication::processEvents();
    QWidget* top = widget.window();
    const QPoint at = widget.mapTo(top, QPoint(0, 0));
    return top->screen()->grabWindow(top->winId(), at.x(), at.y(), widget.width(), widget.height()).toImage();
}

// The page view: the set, its tabs, the page on show, and each page's rows and extent.
std::vector<std::string> PageLines(const CSiltaView& view) {
    std::vector<std::string> lines;
    lines.push_back("set " + std::to_string(view.PageSet()) + " flags " + std::to_string(view.PageFlags()) +
                    " tab " + std::to_string(view.CurrentTab()) + " shown " +
                    (view.ShownPage() ? std::to_string(int(*view.ShownPage())) : std::string("none")));
    std::string tabs = "tabs";
    for (const std::u16string& t : view.TabTexts()) tabs += " | " + Narrow(t);
    lines.push_back(tabs);
    // Only the set's pages: the others are out of sight until a set shows them, rebuilt then.
    const std::array<bool, kPageKindCount> inSet = PagesSizingSet(view.PageSet(), view.PageFlags());
    for (int k = 0; k < kPageKindCount; ++k) {
        if (!inSet[size_t(k)]) continue;
        const ISiltaPage& page = view.Page(PageKind(k));
        std::string line = "page " + std::to_string(k) + " slot " + std::to_string(page.ShownDeviceSlot()) + " " +
                           std::to_string(page.ContentWidth()) + "x" + std::to_string(page.ContentHeight());
        if (const auto* rows = dynamic_cast<const CSiltaChannelRowsPage*>(&page))
            line += " rows " + std::to_string(rows->RowCount());
        if (const auto* status = dynamic_cast<const CSiltaStatusForm*>(&page))
            line += " rows " + std::to_string(status->ShownRowCount());
        if (const auto* video = dynamic_cast<const CSiltaVideoPage*>(&page))
            line += " rows " + std::to_string(video->RowsShown());
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> FloaterLines(const CSiltaFloaters& floaters) {
    std::vector<std::string> lines;
    for (const CSiltaFloater* f : floaters.List()) {
        const CSiltaFloatLevel& level = f->Level();
        const FloatLevelValues& v = level.Values();
        lines.push_back("ID " + std::to_string(f->Slot() + 1) + (f->Input() ? " In " : " Out ") +
                        std::to_string(f->Channel() + 1) + " \"" + Utf8(level.Name()) + "\"" +
                        (f->isVisible() ? " shown" : " hidden") + (level.Scale().lever ? " lever" : "") +
                        " gain " + std::to_string(v.gain) + (v.phantom ? " 48V" : "") + (v.pad ? " PAD" : "") +
                        (v.gainEnabled ? " gain-enabled" : ""));
    }
    return lines;
}

struct ViewsShown {
    std::vector<std::string> tree;
    QImage info;
    std::string infoName;
    std::vector<std::string> pages;
    std::vector<std::string> floaters;
};

ViewsShown Shown(CSiltaDocumentWindow& window, const CSiltaFloaters& floaters) {
    CSiltaChildFrame& frame = *window.Frame();
    ViewsShown shown;
    shown.info = OnScreen(frame.Info());
    shown.infoName = Utf8(frame.Info().accessibleName());
    shown.tree = TreeLines(frame.Tree());
    shown.pages = PageLines(frame.PageView());
    shown.floaters = FloaterLines(floaters);
    return shown;
}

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
        Select(*window, data);
        return *window;
    }
    static void Select(CSiltaDocumentWindow& window, uint32_t data) {
        CSiltaTreeView& tree = window.Frame()->Tree();
        std::vector<QTreeWidgetItem*> items;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            items.push_back(tree.topLevelItem(i));
            for (int j = 0; j < tree.topLevelItem(i)->childCount(); ++j) items.push_back(tree.topLevelItem(i)->child(j));
        }
        for (QTreeWidgetItem* item : items)
            if (CSiltaTreeView::ItemData(item) == data) tree.setCurrentItem(item);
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
    const std::u16string noCard(GetModuleKindName(255));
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
// runs, so a round costs one opening. A macro runs one line a round, with the hint that
// follows it; the edits of hint 4 run several a round, since the views hear of them only
// by the one hint after them all.
TEST_F(MacroViewsTest, EveryCommandOfflineLeavesTheViewsAsAFreshlyOpenedDocument) {
    const std::vector<ChangeLine> every = EveryChange();
    const struct {
        const char* way;
        bool macro;  // else the lines run on the network and the views hear hint 4
        size_t linesARound;
    } ways[] = {{"macro", true, 1}, {"edit and hint 4", false, 8}};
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
            Select(before, TreeDeviceData(lines.front().select));
            CSiltaDocTqs& document = before.Document();
            const std::filesystem::path macros = File("every" + std::to_string(++round) + ".tqm");
            ASSERT_TRUE(WriteScriptTextFile(macros, MacroText(lines)));
            ASSERT_TRUE(document.LoadMacroFile(macros, true));
            // Modified already, as after any earlier edit: the frame's title does not
            // repaint the panes for the change.
            before.SetModifiedFlag(true);
            QCoreApplication::processEvents();
            if (way.macro) {
                document.ExecuteMacro(0, false);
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
            EXPECT_EQ(changed.tree, opened.tree);
            EXPECT_EQ(changed.infoName, opened.infoName);
            EXPECT_TRUE(changed.info == opened.info) << "the info pane paints another picture than a fresh one";
            EXPECT_EQ(changed.pages, opened.pages);
            EXPECT_EQ(changed.floaters, opened.floaters);
        }
        window->SetModifiedFlag(false);
    }
}

}  // namespace
}  // namespace silta::test
