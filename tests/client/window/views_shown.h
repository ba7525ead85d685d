#pragma once
// What a document's views show, read as a reader sees them, to compare a document after a
// change with a freshly opened one: the tree's items, the info pane's picture on screen,
// the page set with its tabs and rows, and the floating meters.

#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QTreeWidgetItem>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "client/core/pages/page_sets.h"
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
#include "tests/support/text.h"

namespace silta::test {

inline std::string Utf8(const QString& s) { return s.toStdString(); }

inline const QTreeWidgetItem* Selected(const CSiltaTreeView& tree) {
    const QList<QTreeWidgetItem*> items = tree.selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}

// The tree as a reader sees it: each item's depth, text, data word and image; the
// selected item marked.
inline std::vector<std::string> TreeLines(const CSiltaTreeView& tree) {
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
inline QImage OnScreen(QWidget& widget) {
    QCoreApplication::processEvents();
    QWidget* top = widget.window();
    const QPoint at = widget.mapTo(top, QPoint(0, 0));
    return top->screen()->grabWindow(top->winId(), at.x(), at.y(), widget.width(), widget.height()).toImage();
}

// The page view: the set, its tabs, the page on show, and each page's rows and extent.
inline std::vector<std::string> PageLines(const CSiltaView& view) {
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

inline std::vector<std::string> FloaterLines(const CSiltaFloaters& floaters) {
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

inline ViewsShown Shown(CSiltaDocumentWindow& window, const CSiltaFloaters& floaters) {
    CSiltaChildFrame& frame = *window.Frame();
    ViewsShown shown;
    shown.info = OnScreen(frame.Info());
    shown.infoName = Utf8(frame.Info().accessibleName());
    shown.tree = TreeLines(frame.Tree());
    shown.pages = PageLines(frame.PageView());
    shown.floaters = FloaterLines(floaters);
    return shown;
}

// The tree's selection on the item of `data`, where the tree has one.
inline void SelectTreeData(CSiltaDocumentWindow& window, uint32_t data) {
    CSiltaTreeView& tree = window.Frame()->Tree();
    std::vector<QTreeWidgetItem*> items;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        items.push_back(tree.topLevelItem(i));
        for (int j = 0; j < tree.topLevelItem(i)->childCount(); ++j) items.push_back(tree.topLevelItem(i)->child(j));
    }
    for (QTreeWidgetItem* item : items)
        if (CSiltaTreeView::ItemData(item) == data) tree.setCurrentItem(item);
}

// Each view of `changed` shows what the same view of `opened` shows.
inline void ExpectSameViews(const ViewsShown& changed, const ViewsShown& opened) {
    EXPECT_EQ(changed.tree, opened.tree);
    EXPECT_EQ(changed.infoName, opened.infoName);
    EXPECT_TRUE(changed.info == opened.info) << "the info pane paints another picture than a fresh one";
    EXPECT_EQ(changed.pages, opened.pages);
    EXPECT_EQ(changed.floaters, opened.floaters);
}

}  // namespace silta::test
