// A name being typed on a page, in the whole frame (tree, info pane, page view) with the
// real pages: the refreshes of network updates, the echoes of the renames and the rebuilds
// after an update that replaces the devices all arrive between the keys. The model holds
// the user's name while the edit is in flight (the session keeps it so); the edit keeps
// what the user has in it: text, caret, selection, undo and focus; the tree keeps its
// selection, the page its highlighted row and its scroll position, so that a click made
// as a rebuild lands hits the row it was aimed at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <string>

#include "client/core/app/view_hints.h"
#include "client/window/frame/child_frame.h"
#include "client/window/pages/inputs_page.h"
#include "client/window/pages/outputs_page.h"
#include "client/window/pages/page_view.h"
#include "client/window/pages/video_io_pages.h"
#include "client/window/pages/video_status_page.h"
#include "client/window/tree/tree_view.h"
#include "tests/client/window/page_test_fixture.h"

namespace silta::test {
namespace {

constexpr uint8_t kRebuildAudioSlot = 0;  // type 105: status, video, inputs, outputs, matrix
constexpr uint8_t kRebuildVideoSlot = 1;  // type 111: its video entry shows the video pages
constexpr int kRebuildRow = 3;

// One page with name edits, reached through the tree and a tab.
struct NamePage {
    const char* name;
    uint8_t slot;
    bool videoEntry;  // the device's "Video" entry, not the device itself
    const char16_t* tab;
    PageKind kind;
    bool video;  // video channel names, hint 25; else audio, hint 18
    std::function<QLineEdit&(QWidget& page)> edit;
    std::function<int(const CSiltaDevice& device)> channel;  // of row kRebuildRow
    std::function<int(QWidget& page)> highlightedRow;       // -1 where the page has none
};

void PrintTo(const NamePage& p, std::ostream* os) { *os << p.name; }

int NoRowHighlight(QWidget&) { return -1; }

const NamePage kRebuildPages[] = {
    {"inputs", kRebuildAudioSlot, false, u"Inputs", PageKind::kInputs, false,
     [](QWidget& p) -> QLineEdit& { return *static_cast<CSiltaInputsForm&>(p).NameEdit(kRebuildRow); },
     [](const CSiltaDevice& d) { return d.InputToChannel(kRebuildRow); },
     [](QWidget& p) { return static_cast<CSiltaInputsForm&>(p).FocusedRow(); }},
    {"outputs", kRebuildAudioSlot, false, u"Outputs", PageKind::kOutputs, false,
     [](QWidget& p) -> QLineEdit& { return *static_cast<CSiltaOutputsForm&>(p).NameEdit(kRebuildRow); },
     [](const CSiltaDevice& d) { return d.OutputToChannel(kRebuildRow); },
     [](QWidget& p) { return static_cast<CSiltaOutputsForm&>(p).FocusedRow(); }},
    {"video status", kRebuildAudioSlot, false, u"Video", PageKind::kVideoStatus, true,
     [](QWidget& p) -> QLineEdit& { return static_cast<CSiltaVideoForm&>(p).NameEdit(kRebuildRow); },
     [](const CSiltaDevice&) { return kRebuildRow; }, NoRowHighlight},
    {"video inputs", kRebuildVideoSlot, true, u"Video inputs", PageKind::kVideoInputs, true,
     [](QWidget& p) -> QLineEdit& { return static_cast<CSiltaVideoInputForm&>(p).NameEdit(kRebuildRow); },
     [](const CSiltaDevice& d) { return d.Video().FindInput(kRebuildRow); }, NoRowHighlight},
};

class EditsThroughRebuilds : public PageTest, public ::testing::WithParamInterface<NamePage> {
protected:
    void SetUp() override {
        PageTest::SetUp();
        AddDevice(105, kRebuildAudioSlot);
        AddDevice(111, kRebuildVideoSlot);
        frame = std::make_unique<CSiltaChildFrame>(host);
        host.views.assign(frame->Views().begin(), frame->Views().end());
        host.forwardHints = true;
        // Small enough that the pages scroll.
        frame->resize(760, 380);
        frame->show();
        QApplication::setActiveWindow(frame.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        frame->InitialUpdate();
    }

    CSiltaView& View() const { return frame->PageView(); }
    QTreeWidget& Tree() const { return frame->Tree(); }
    QScrollBar& VerticalBar() const { return *View().Scroller().verticalScrollBar(); }
    QScrollBar& HorizontalBar() const { return *View().Scroller().horizontalScrollBar(); }

    // The page's tree entry selected and its tab clicked; the page on show.
    QWidget* Show(const NamePage& p) {
        QTreeWidgetItem* item = frame->Tree().FindDeviceItem(p.slot);
        if (item != nullptr && p.videoEntry) {
            QTreeWidgetItem* video = nullptr;
            for (int i = 0; i < item->childCount(); ++i)
                if (item->child(i)->text(0) == QStringLiteral("Video")) video = item->child(i);
            item = video;
        }
        if (item == nullptr) return nullptr;
        Tree().setCurrentItem(item);
        QTabBar& bar = View().TabBar();
        for (int i = 0; i < bar.count(); ++i)
            if (bar.tabText(i).toStdU16String() == p.tab) QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(i).center());
        return View().ShownPage() == p.kind ? View().PageWidget(p.kind) : nullptr;
    }

    std::u16string ModelName(const NamePage& p) {
        CSiltaNetworkLock lock(host.document.network);
        const CSiltaDevice& d = Device(p.slot);
        return p.video ? d.Video().GetName(p.channel(d)) : d.GetName(p.channel(d));
    }

    // The session's record holds the user's name through every message; the server's
    // state forms and echoes reach the views as these hints.
    void Refresh() { host.UpdateAllViews(nullptr, kHintValuesChanged, nullptr); }
    void Echo(const NamePage& p) {
        int channel = 0;
        {
            CSiltaNetworkLock lock(host.document.network);
            channel = p.channel(Device(p.slot));
        }
        const CSiltaChannelSettingsUpdateInfo info(p.slot, channel);
        host.UpdateAllViews(nullptr, p.video ? kHintVideoName : kHintChannelName, &info);
    }
    // An update that replaces the devices (another console's Send, a join, the whole
    // network): new device records of the same types, with the names the model held.
    void ReplaceDevices() {
        CSiltaNetwork& n = host.document.network;
        {
            CSiltaNetworkLock lock(n);
            CSiltaNetwork fresh;
            for (uint8_t slot : {kRebuildAudioSlot, kRebuildVideoSlot}) {
                const CSiltaDevice& old = *n.GetDevice(slot);
                ASSERT_TRUE(fresh.SetDevice(old.typeCode, slot));
                CSiltaDevice& d = *fresh.GetDevice(slot);
                for (int c = 0; c < int(old.GetChannelCount(0)); ++c) d.SetName(c, old.GetName(c));
                for (int c = 0; c < CSiltaVideoChannelSet::kChannelCount; ++c) (void)d.Video().SetName(c, old.Video().GetName(c));
            }
            n.SwapContent(fresh);
        }
        host.UpdateAllViews(nullptr, kHintStructureChanged, nullptr);
    }

    std::unique_ptr<CSiltaChildFrame> frame;
};

// Typed key by key with every kind of message between the keys, the caret moved and a
// selection made on the way.
TEST_P(EditsThroughRebuilds, ANameTypedKeyByKeyKeepsTheEditAndTheView) {
    const NamePage& p = GetParam();
    QWidget* page = Show(p);
    ASSERT_NE(page, nullptr);
    QLineEdit& edit = p.edit(*page);
    QTreeWidgetItem* selected = Tree().currentItem();

    // Scrolled to where the row is, then clicked into it.
    View().Scroller().ensureWidgetVisible(&edit);
    VerticalBar().setValue(VerticalBar().maximum() / 2);
    View().Scroller().ensureWidgetVisible(&edit, 0, 0);
    const QPoint scroll(HorizontalBar().value(), VerticalBar().value());
    ASSERT_GT(VerticalBar().maximum() + HorizontalBar().maximum(), 0) << "the page does not scroll";
    QTest::mouseClick(&edit, Qt::LeftButton, {}, edit.rect().center());
    ASSERT_TRUE(edit.hasFocus());
    edit.selectAll();
    const int highlighted = p.highlightedRow(*page);

    const std::function<void()> messages[] = {[&] { Refresh(); }, [&] { Echo(p); }, [&] { ReplaceDevices(); }};
    const QString typed = QStringLiteral("Lead Vox");
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClick(&edit, typed[i].toLatin1());
        for (const auto& message : messages) {
            SCOPED_TRACE(i);
            message();
            ASSERT_EQ(edit.text(), typed.left(i + 1));
            ASSERT_EQ(edit.cursorPosition(), i + 1);
            ASSERT_TRUE(edit.hasFocus());
        }
    }
    EXPECT_EQ(ModelName(p), typed.toStdU16String());

    // A caret in the middle and a selection stay too.
    edit.setCursorPosition(4);
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
    for (const auto& message : messages) message();
    EXPECT_EQ(edit.selectedText(), QStringLiteral("d"));
    EXPECT_EQ(edit.cursorPosition(), 3);
    QTest::keyClick(&edit, 'x');
    ReplaceDevices();
    EXPECT_EQ(edit.text(), QStringLiteral("Leax Vox"));
    EXPECT_EQ(ModelName(p), u"Leax Vox");

    // Undo goes back over what was typed.
    ASSERT_TRUE(edit.isUndoAvailable());
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), typed);
    EXPECT_EQ(ModelName(p), typed.toStdU16String());

    // The view is the user's still.
    EXPECT_EQ(Tree().currentItem(), selected);
    EXPECT_EQ(View().ShownPage(), p.kind);
    EXPECT_EQ(QPoint(HorizontalBar().value(), VerticalBar().value()), scroll);
    EXPECT_EQ(p.highlightedRow(*page), highlighted);
    EXPECT_TRUE(edit.hasFocus());
    // The click aimed at the row's edit still lands on it.
    const QPoint aim = edit.mapTo(View().Scroller().viewport(), edit.rect().center());
    EXPECT_EQ(View().Scroller().viewport()->childAt(aim), &edit);

    // Scrolled away from the edit that has the focus, to click another row: the rebuild
    // leaves the page where the user scrolled it.
    for (const int value : {0, VerticalBar().maximum()}) {
        VerticalBar().setValue(value);
        HorizontalBar().setValue(HorizontalBar().maximum() - value);
        const QPoint away(HorizontalBar().value(), VerticalBar().value());
        ReplaceDevices();
        Refresh();
        EXPECT_EQ(QPoint(HorizontalBar().value(), VerticalBar().value()), away);
        EXPECT_TRUE(edit.hasFocus());
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, EditsThroughRebuilds, ::testing::ValuesIn(kRebuildPages),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace silta::test
