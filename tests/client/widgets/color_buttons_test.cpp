/*
 * Drives the owner-drawn buttons with simulated mouse input and checks two things: the signals
 * they emit and the pixels they paint. The click tests run once for each button class through a
 * shared fixture that shows the button first. The painting tests render the widget into an image
 * after each change of state and read single pixels, count a colour or measure the caption. The
 * last test swaps the popup menu for a callback, so a right click runs to its end without waiting
 * for a person.
 */
#include "client/widgets/color_buttons.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace silta {
namespace {

// A new kind needs a case in MakeButton, an entry in the AllButtons values and a name in the
// generator there, whose last branch calls anything else "Text".
enum class Kind { Color, Silta, Text };

std::unique_ptr<CSiltaOwnerDrawButton> MakeButton(Kind kind) {
    switch (kind) {
        case Kind::Color: return std::make_unique<CColorButton>(QStringLiteral("Go"));
        case Kind::Silta: return std::make_unique<CSiltaColorButton>(QStringLiteral("Go"));
        case Kind::Text: return std::make_unique<CTextColorButton>(QStringLiteral("Go"));
    }
    // Reached only by a value that is no enumerator; SetUp would then call through a null pointer.
    return nullptr;
}

class ButtonClicks : public testing::TestWithParam<Kind> {
protected:
    // The 80 by 30 size gives the click points their meaning: (40, 15) is the centre, (30, 10) is
    // still inside and (200, 15) lies past the right edge. A failed wait is fatal, so the test
    // body does not run.
    void SetUp() override {
        button_ = MakeButton(GetParam());
        button_->resize(80, 30);
        button_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(button_.get()));
    }
    // The button has no parent widget, so the fixture owns it; a spy local to a test body is gone
    // before the button is.
    std::unique_ptr<CSiltaOwnerDrawButton> button_;
};

TEST_P(ButtonClicks, ADoubleClickIsTwoClicks) {
    QSignalSpy clicks(button_.get(), &QPushButton::clicked);
    // What a window system sends: press, release, double click, release.
    QTest::mouseClick(button_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 15));
    // The second press arrives as a double-click event; the button has to take it as a press, or
    // the release after it would leave the count at 1.
    QTest::mouseDClick(button_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 15));
    QTest::mouseRelease(button_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 15));
    EXPECT_EQ(clicks.count(), 2);
}

TEST_P(ButtonClicks, AReleaseOutsideIsNoClickAndMovingBackInIsOne) {
    QSignalSpy clicks(button_.get(), &QPushButton::clicked);
    QTest::mousePress(button_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 15));
    EXPECT_TRUE(button_->IsPressedInside());
    QTest::mouseMove(button_.get(), QPoint(200, 15));
    EXPECT_FALSE(button_->IsPressedInside());
    QTest::mouseRelease(button_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 15));
    EXPECT_EQ(clicks.count(), 0);

    // The spy still stands at 0 from the first half, so the count of 1 at the end belongs to this
    // press alone.
    QTest::mousePress(button_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 15));
    QTest::mouseMove(button_.get(), QPoint(200, 15));
    QTest::mouseMove(button_.get(), QPoint(30, 10));
    EXPECT_TRUE(button_->IsPressedInside());
    QTest::mouseRelease(button_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    EXPECT_EQ(clicks.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(AllButtons, ButtonClicks, testing::Values(Kind::Color, Kind::Silta, Kind::Text),
                         [](const testing::TestParamInfo<Kind>& info) {
                             // The name ends each test's full name, as in
                             // AllButtons/ButtonClicks.ADoubleClickIsTwoClicks/Color, and must be
                             // unique within the suite.
                             return std::string(info.param == Kind::Color   ? "Color"
                                                : info.param == Kind::Silta ? "Silta"
                                                                            : "Text");
                         });

// A point on the flat middle of the face, left of the caption.
QColor FacePixel(QWidget& button) {
    // grab() paints the widget afresh into a pixmap, so the button need not be shown and each call
    // sees its present state.
    const QImage image = button.grab().toImage();
    return image.pixelColor(8, image.height() / 2);
}

struct FaceCase {
    QColor face;
    QColor derived;
};

class CustomLook : public testing::TestWithParam<FaceCase> {};

TEST_P(CustomLook, PaintsTheDerivedFaceColourWhetherPressedOrNot) {
    CColorButton button(QStringLiteral("M"));
    button.resize(90, 32);
    button.SetFaceColor(GetParam().face);
    button.SetThemeLook(false);
    EXPECT_EQ(button.DerivedFaceColor(), GetParam().derived);
    EXPECT_EQ(FacePixel(button), GetParam().derived);
    button.setDown(true);
    EXPECT_EQ(FacePixel(button), GetParam().derived);
}

// The expected values fit 35 + c * 207 / 255 in whole numbers, channel by channel: 0 gives 35, 255
// gives 242, and 128 gives 35 + 103 = 138.
INSTANTIATE_TEST_SUITE_P(Faces, CustomLook,
                         testing::Values(FaceCase{QColor(0, 0, 0), QColor(35, 35, 35)},
                                         FaceCase{QColor(255, 255, 255), QColor(242, 242, 242)},
                                         FaceCase{QColor(255, 0, 128), QColor(242, 35, 138)}));

TEST(CustomLookShading, TheTopEdgeIsLightUntilPressedThenDark) {
    CColorButton button(QStringLiteral("M"));
    button.resize(90, 32);
    button.SetFaceColor(QColor(0, 0, 200));
    button.SetThemeLook(false);
    const auto topEdge = [&button] { return button.grab().toImage().pixelColor(20, 2); };
    const int middle = button.DerivedFaceColor().blue();
    EXPECT_GT(topEdge().blue(), middle);
    button.setDown(true);
    EXPECT_LT(topEdge().blue(), middle);
}

TEST(CustomLookShading, ThemeLookDisabledOrDefaultColoursUseTheStyle) {
    CColorButton button(QStringLiteral("M"));
    button.resize(90, 32);
    button.SetFaceColor(QColor(0, 0, 0));
    // Taken before the custom look is switched on, this is the reference for the style's own face;
    // black was set, yet the pixel is not the derived 35, 35, 35.
    const QColor styled = FacePixel(button);
    EXPECT_NE(styled, QColor(35, 35, 35));
    button.SetThemeLook(false);
    button.setEnabled(false);
    EXPECT_EQ(FacePixel(button), styled);
    // Enabled again before the reset, so that the last pixel check cannot pass merely because a
    // disabled button falls back to the style.
    button.setEnabled(true);
    button.SetDefaultColors();
    EXPECT_TRUE(button.ThemeLook());
    EXPECT_EQ(button.FaceColor(), button.palette().color(QPalette::Button));
    EXPECT_EQ(FacePixel(button), styled);
}

// Counts the pixels of exactly `colour` in the button's picture.
int CountPixels(QWidget& widget, const QColor& colour) {
    // Only exact matches count, so the blended pixels at the edges of smoothed letters are left
    // out.
    const QImage image = widget.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
    return count;
}

TEST(TextColour, TheCaptionTakesTheTextColourOnBothLooks) {
    const QColor green(0, 160, 0);
    CTextColorButton text(QStringLiteral("HIH"));
    CColorButton custom(QStringLiteral("HIH"));
    for (CSiltaOwnerDrawButton* button : {static_cast<CSiltaOwnerDrawButton*>(&text),
                                          static_cast<CSiltaOwnerDrawButton*>(&custom)}) {
        button->resize(90, 32);
        // No green before the colour is set, so the green counted later comes from SetTextColor.
        EXPECT_EQ(CountPixels(*button, green), 0);
        button->SetTextColor(green);
    }
    custom.SetFaceColor(QColor(255, 255, 255));
    custom.SetThemeLook(false);
    EXPECT_GT(CountPixels(text, green), 5);
    EXPECT_GT(CountPixels(custom, green), 5);
}

// The height of the caption's ink (pixels darker than the faces) inside the button's frame.
int CaptionInkHeight(QWidget& button) {
    // The inset of 6 keeps a dark frame out of the measure. The first dark pixel settles a row,
    // and blank rows between the first and last dark ones count too: ink from row 40 to row 50
    // gives 11. No ink gives 0.
    const QImage image = button.grab().toImage();
    constexpr int kInset = 6;
    int top = -1;
    int bottom = -1;
    for (int y = kInset; y < image.height() - kInset; ++y)
        for (int x = kInset; x < image.width() - kInset; ++x)
            if (image.pixelColor(x, y).lightness() < 100) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// "Font Size..." shows on the button whichever look it has, default colours included.
TEST(CaptionFontSize, TheChosenSizeShowsOnBothLooks) {
    for (const bool themeLook : {true, false}) {
        SCOPED_TRACE(themeLook ? "theme look" : "custom look");
        CColorButton button(QStringLiteral("HIH"));
        button.resize(200, 90);
        button.SetFaceColor(QColor(255, 255, 255));
        button.SetThemeLook(themeLook);
        const int usual = CaptionInkHeight(button);
        // With a usual height of 0, any ink at all would pass the comparison with twice that
        // height.
        ASSERT_GT(usual, 0);
        button.SetCaptionPointSize(36);
        EXPECT_GT(CaptionInkHeight(button), 2 * usual);
        button.SetCaptionPointSize(std::nullopt);
        EXPECT_EQ(CaptionInkHeight(button), usual);
    }
}

TEST(MacroButtonMenu, ARightClickOffersTheFiveCommandsAndReportsTheChoice) {
    CSiltaColorButton button(QStringLiteral("Macro 1"));
    button.resize(90, 32);
    QStringList offered;
    // The runner stands in for showing the menu: it records the texts and returns the third action
    // as the one chosen. Separators are actions too, with empty text, so the exact list below also
    // rules out plain ones.
    button.SetMenuRunner([&offered](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* action : menu.actions()) offered.push_back(action->text());
        return menu.actions().at(2);
    });
    QSignalSpy commands(&button, &CSiltaColorButton::menuCommand);
    QSignalSpy clicks(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(offered, (QStringList{"&Text Color...", "&Background Color...", "Set &Default Colors", "&Font Size...",
                                    "Set Default Font &Size"}));
    // Fatal on a wrong count, because the next line reads the first recorded signal.
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), 32847);
    EXPECT_EQ(clicks.count(), 0);
}

}  // namespace
}  // namespace silta
