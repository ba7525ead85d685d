// Group, Unisize and Stack over real floater windows, chosen from a floater's lever menu
// after selecting floaters with the mouse: where the windows end up once every event the
// moves raise has been handled.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "client/core/pages/float_level_rules.h"
#include "client/window/floaters/window_placement_qt.h"
#include "tests/client/window/floaters/floater_fixture.h"

namespace silta::test {
namespace {

class FloaterArrangeTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        AddDevice(29, 3);
        floaters.SetWorkAreas([] { return kFloaterScreen; });
        floaters.Bind(&host);
        // Tops 100, 140 and 300; the first is larger than the others.
        floaters.CreateFloaterFromScript({3, 0, true, {100, 100, 200, 460, -1, -1}, 1, -1});
        floaters.CreateFloaterFromScript({3, 1, true, {400, 140, 490, 440, -1, -1}, 1, -1});
        floaters.CreateFloaterFromScript({3, 2, true, {250, 300, 340, 600, -1, -1}, 1, -1});
        floaters.ShowAllFloaters();
        for (CSiltaFloater* f : floaters.List()) ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        ASSERT_EQ(floaters.List().size(), 3u);
    }

    CSiltaFloater& At(size_t i) { return *floaters.List().at(i); }

    // A click beside the lever selects; Ctrl keeps the others selected.
    void Select(size_t i, Qt::KeyboardModifiers keys) {
        CSiltaFloatLevel& level = At(i).Level();
        QTest::mouseClick(&level, Qt::LeftButton, keys, QPoint(3, level.height() / 2));
    }

    // A right click on floater `i` and `command` chosen from its lever menu, which must offer it.
    void Choose(size_t i, uint16_t command) {
        bool offered = false;
        floaters.SetMenuRunner([&](QMenu& menu, const QPoint&) -> uint16_t {
            for (const QAction* action : menu.actions()) offered = offered || action->data().toUInt() == command;
            return offered ? command : 0;
        });
        CSiltaFloatLevel& level = At(i).Level();
        const QPoint at(3, level.height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, level.mapToGlobal(at));
        QApplication::sendEvent(&level, &event);
        EXPECT_TRUE(offered) << command;
        // What the window system reports of the moves arrives later.
        QTest::qWait(50);
    }

    std::vector<WindowRect> Rects() {
        std::vector<WindowRect> rects;
        for (const CSiltaFloater* f : floaters.List()) rects.push_back(f->Rect());
        return rects;
    }

    CSiltaFloaters floaters{nullptr};
};

TEST_F(FloaterArrangeTest, GroupMovesTogetherUnisizeAndStackPlaceTheSelection) {
    Select(0, {});
    Select(1, Qt::ControlModifier);
    Select(2, Qt::ControlModifier);
    for (const CSiltaFloater* f : floaters.List()) ASSERT_TRUE(f->Level().Selected());

    Choose(0, kCmdGroupFloaters);
    for (const CSiltaFloater* f : floaters.List()) EXPECT_EQ(f->Group(), 0);
    // The operator moves one: the others follow by the same offset, once.
    const std::vector<WindowRect> before = Rects();
    At(1).move(At(1).pos() + QPoint(30, 20));
    QTest::qWait(50);
    for (size_t i = 0; i < 3; ++i) {
        const WindowRect& b = before[i];
        EXPECT_EQ(At(i).Rect(), (WindowRect{b.left + 30, b.top + 20, b.right + 30, b.bottom + 20})) << i;
    }

    // Unisize to the first one's size (100 x 360): nobody moves.
    const std::vector<WindowRect> placed = Rects();
    Choose(0, kCmdUnisizeFloaters);
    for (size_t i = 0; i < 3; ++i) {
        const WindowRect now = At(i).Rect();
        EXPECT_EQ(now, (WindowRect{placed[i].left, placed[i].top, placed[i].left + 100, placed[i].top + 360})) << i;
    }

    // Stack the first two in cells of the first one's window, frame included: the offscreen
    // frame adds 2 pixels on every side, so cells of 104 x 364. Tops 118 and 158 share a row.
    // The block of 2 x 1 cells is centred on them: (128 + 428 + 105) / 2 = 330 and
    // (118 + 158 + 365) / 2 = 320 less half the block (104, 182); the windows' frames tile it.
    // The third, of their group but not selected, stays.
    Select(2, {});  // a click flips the selected one off, and the others with it
    Select(0, Qt::ControlModifier);
    Select(1, Qt::ControlModifier);
    ASSERT_TRUE(At(0).Level().Selected() && At(1).Level().Selected());
    ASSERT_FALSE(At(2).Level().Selected());
    const WindowRect third = At(2).Rect();
    Choose(0, kCmdStackFloaters);
    ASSERT_EQ(WindowFrameMargins(At(0)), (FrameMargins{2, 2, 2, 2}));
    EXPECT_EQ(FrameRect(At(0)), (WindowRect{226, 138, 330, 502}));
    EXPECT_EQ(FrameRect(At(1)), (WindowRect{330, 138, 434, 502}));
    EXPECT_EQ(Rects(), (std::vector<WindowRect>{{228, 140, 328, 500}, {332, 140, 432, 500}, third}));
}

}  // namespace
}  // namespace silta::test
