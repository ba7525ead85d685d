// The level meter offscreen: its parts by sampled pixels at the positions the part width
// gives, the colours of the palette, SetLevel's clamping and repaints, and the way to the
// floating meters.

#include "client/widgets/level_meter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <tuple>
#include <vector>

namespace silta {
namespace {

// All six colours differ, so a sampled pixel tells which palette role or bar part painted it.
const QColor kFace(0x30, 0x40, 0x50);
const QColor kShadow(0x11, 0x22, 0x33);
const QColor kHighlight(0xDD, 0xCC, 0xBB);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);

// A meter 100 pixels wide: inner width 96 from x 2, parts of 13, the seventh 17 from x 81.
constexpr int kWidth = 100;
constexpr int kHeight = 21;
constexpr int kInner = 2;
constexpr int kPart = 13;
// 2 + 96 - 17 = 81. The last part is wider because it takes what six parts of 13 leave of the 96
// pixels: 96 - 78 = 18, less one pixel between them.
constexpr int kSeventh = kInner + 96 - 17;
constexpr int kBarY = 5;    // above the ticks
constexpr int kTickY = 16;  // the ticks cover y 13 to 19 of 21

// Gives each test a fresh meter of fixed size and palette, on which the pixel positions above
// hold. Tests that need only pixels render it without showing it; those that count paints or send
// mouse events show it first.
class LevelMeterTest : public ::testing::Test {
protected:
    void SetUp() override {
        QPalette palette;
        palette.setColor(QPalette::Button, kFace);
        palette.setColor(QPalette::Dark, kShadow);
        palette.setColor(QPalette::Light, kHighlight);
        meter_.setPalette(palette);
        meter_.resize(kWidth, kHeight);
    }

    QImage Pixels() {
        QImage image(meter_.size(), QImage::Format_RGB32);
        meter_.render(&image);
        return image;
    }

    // Sets the warning level before the value, so both are in place for the next render. The
    // result of SetLevel is dropped here because the clamping test checks it.
    void Show(int value, bool over, int warning = 50) {
        meter_.SetWarningLevel(warning);
        static_cast<void>(meter_.SetLevel(over, value));
    }

    CSiltaLevel meter_;
};

// The colour runs along the bar's row, as (first x, last x, colour).
using ColourRun = std::tuple<int, int, QColor>;

// Both ends of a run are included. The assertion leaves this function at the first wrong pixel, so
// a shifted edge gives one message instead of one for each pixel, and the calling test goes on
// with its next case.
void ExpectRuns(const QImage& image, int y, const std::vector<ColourRun>& runs) {
    for (const auto& [first, last, colour] : runs)
        for (int x = first; x <= last; ++x) {
            ASSERT_EQ(image.pixelColor(x, y), colour) << "x " << x << " y " << y;
        }
}

// Each part stands for ten units, and a part that is only begun is filled in proportion, rounded
// down. 49 gives four whole parts and 9/10 of 13: 52 + 11 = 63 pixels, x 2 to 64. 51 gives 65 + 1
// = 66 pixels, so its yellow run is the single pixel at x 67.
TEST_F(LevelMeterTest, PartsOfAHundredPixelMeter) {
    const struct {
        const char* name;
        int value;
        bool over;
        std::vector<ColourRun> runs;
    } cases[] = {
        // Six parts of 13: green to 2 + 78, yellow from the warning's 2 + 65.
        {"full, warning 50", 60, false,
         {{kInner, kInner + 5 * kPart - 1, kGreen},
          {kInner + 5 * kPart, kInner + 6 * kPart - 1, kYellow},
          {kInner + 6 * kPart, kWidth - 2, kFace}}},
        {"49 stays green", 49, false, {{kInner, kInner + 62, kGreen}, {kInner + 63, kWidth - 2, kFace}}},
        {"50 turns the warning part yellow", 50, false,
         {{kInner, kInner + 5 * kPart - 1, kGreen}, {kInner + 5 * kPart, kWidth - 2, kFace}}},
        {"51", 51, false,
         {{kInner, kInner + 5 * kPart - 1, kGreen}, {kInner + 5 * kPart, kInner + 66 - 1, kYellow},
          {kInner + 66, kWidth - 2, kFace}}},
        {"over-range only", 0, true,
         {{1, kSeventh - 1, kFace}, {kSeventh, kSeventh + 16, kRed}, {kSeventh + 17, kWidth - 2, kFace}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.value, c.over);
        ExpectRuns(Pixels(), kBarY, c.runs);
    }
}

// Dark on the top and left with light on the bottom and right makes the border look sunken. Each
// tick is a light column with a dark one to its right; for k = 1 they are at x 13 and 14.
TEST_F(LevelMeterTest, SunkenBorderAndTicksInThePaletteColours) {
    Show(0, false);
    QImage image = Pixels();
    EXPECT_EQ(image.pixelColor(50, 0), kShadow);
    EXPECT_EQ(image.pixelColor(0, 10), kShadow);
    EXPECT_EQ(image.pixelColor(50, kHeight - 1), kHighlight);
    EXPECT_EQ(image.pixelColor(kWidth - 1, 10), kHighlight);
    EXPECT_EQ(image.pixelColor(1, 1), kFace);
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        // Ticks at inner left + 11/12, ..., 76/77, over the lower third only.
        const int x = kInner + k * kPart - 2;
        EXPECT_EQ(image.pixelColor(x, kTickY), kHighlight);
        EXPECT_EQ(image.pixelColor(x + 1, kTickY), kShadow);
        // The last tick row is y 19, just inside the bottom border, and y 12 is the first row
        // above the ticks.
        EXPECT_EQ(image.pixelColor(x, kHeight - 2), kHighlight);
        EXPECT_EQ(image.pixelColor(x, 12), kFace);
        EXPECT_EQ(image.pixelColor(x, kBarY), kFace);
    }
    // Ticks stay over the bar.
    Show(60, true);
    image = Pixels();
    EXPECT_EQ(image.pixelColor(kInner + kPart - 2, kTickY), kHighlight);
    EXPECT_EQ(image.pixelColor(kInner + kPart - 2, kBarY), kGreen);

    // Another palette, other colours: nothing of the frame is fixed.
    QPalette night = meter_.palette();
    night.setColor(QPalette::Button, Qt::black);
    night.setColor(QPalette::Dark, Qt::darkBlue);
    night.setColor(QPalette::Light, Qt::white);
    meter_.setPalette(night);
    // The level is still 60 with over-range set, so the seventh part must stay red while the frame
    // and face follow the new palette.
    image = Pixels();
    EXPECT_EQ(image.pixelColor(0, 10), QColor(Qt::darkBlue));
    EXPECT_EQ(image.pixelColor(kWidth - 1, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(kWidth - 2, kBarY), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(kSeventh, kBarY), kRed);
}

// The meter has to be visible, because Qt drops update requests for a hidden widget and no paint
// would ever be counted.
TEST_F(LevelMeterTest, SetLevelClampsAndRepaintsOnlyOnAChange) {
    meter_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&meter_));
    const auto paintsAfter = [this](bool over, int value, bool* ok) {
        // SetLevel may only schedule a repaint, so the events are processed before the paint
        // counter is read again.
        const int before = meter_.PaintCount();
        *ok = meter_.SetLevel(over, value);
        QApplication::processEvents();
        return meter_.PaintCount() - before;
    };
    // The steps build on each other: each starts from the pair the one before stored. 75 is
    // refused but stored as 60, so the following 60 changes nothing and must not repaint. The last
    // two steps change the over flag alone and then the value alone.
    const struct {
        bool over;
        int value;
        bool ok;
        int stored;
        bool repaint;
    } steps[] = {
        {false, 75, false, 60, true},
        {false, 60, true, 60, false},  // the stored pair
        {false, -3, false, 0, true},
        {false, 0, true, 0, false},
        {true, 0, true, 0, true},
        {true, 60, true, 60, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.over << " " << s.value);
        bool ok = false;
        const int paints = paintsAfter(s.over, s.value, &ok);
        EXPECT_EQ(ok, s.ok);
        EXPECT_EQ(meter_.Value(), s.stored);
        EXPECT_EQ(meter_.Over(), s.over);
        // Only whether a paint happened is compared, since the window system may add paints of its
        // own to a real one.
        EXPECT_EQ(paints > 0, s.repaint);
    }
}

// Records each request in order, so a test can compare both the arguments and the number of calls.
struct FakeFloaters : ISiltaLevelFloaters {
    void ShowFloatingMeter(bool inputs, int slot, int channel) override { shown.emplace_back(inputs, slot, channel); }
    std::vector<std::tuple<bool, int, int>> shown;
};

TEST_F(LevelMeterTest, ContextMenuAndDoubleClickReachTheFloaters) {
    FakeFloaters floaters;
    meter_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&meter_));
    // The event is delivered synchronously, and the menu is then looked up by its object name. A
    // null result means that the right click opened nothing.
    const auto rightClick = [this] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), meter_.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&meter_, &event);
        return meter_.findChild<QMenu*>(QStringLiteral("LevelCommands"));
    };
    const struct {
        const char* name;
        int slot;
        int channel;
        bool withFloaters;
        bool reaches;
    } cases[] = {
        {"unbound", -1, -1, true, false},
        {"no channel", 3, -1, true, false},
        {"no slot", -1, 7, true, false},
        {"no floaters", 3, 7, false, false},
        {"bound", 3, 7, true, true},
    };
    // The bound case comes last, so its menu cannot be found by the cases that expect none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        floaters.shown.clear();
        meter_.Bind(c.slot, c.channel, false);
        meter_.SetFloaters(c.withFloaters ? &floaters : nullptr);
        EXPECT_EQ(meter_.ContextMenuCommands().size(), c.reaches ? 1u : 0u);
        QTest::mouseDClick(&meter_, Qt::LeftButton, {}, QPoint(5, 5));
        QMenu* menu = rightClick();
        EXPECT_EQ(menu != nullptr, c.reaches);
        if (menu != nullptr) {
            ASSERT_EQ(menu->actions().size(), 1);
            EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&Show As Floating Meter"));
            menu->actions()[0]->trigger();
            menu->hide();
        }
        // Two equal entries: one from the double click and one from triggering the menu's action.
        // Both must carry the slot, the channel and the output side given to Bind.
        const std::vector<std::tuple<bool, int, int>> expected =
            c.reaches ? std::vector<std::tuple<bool, int, int>>(2, {false, 3, 7}) : std::vector<std::tuple<bool, int, int>>{};
        EXPECT_EQ(floaters.shown, expected);
    }
    // The meter is still bound from the last case, so its one command can be read here.
    const auto commands = meter_.ContextMenuCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, 150);
    EXPECT_EQ(commands[0].text, u"&Show As Floating Meter");
}

}  // namespace
}  // namespace silta
