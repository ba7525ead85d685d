// The gain panel widget offscreen: what it draws where, and what the mouse does to it.
#include "controls/common/control_font.h"
#include "controls/gainpanel/logic/gain_panel_size_table.h"
#include "controls/gainpanel/ui/gain_panel_colours.h"
#include "controls/gainpanel/ui/gain_panel_ctrl.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QMetaClassInfo>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace colours = silta::gainpanel::colours;
using silta::gainpanel::GainPanelSizeTable;

namespace {

// Size 4: TrackW 6, KnobH 9, lever area y 22..70, levers 10 apart from x 80, track 2 px in;
// PAD row y 75, phantom row y 88, balls 8 x 8 one pixel into the pitch box.
constexpr int kTop = 22;
// Lever 1 gives 80 + 10 + 2 + 3 = 95. These sums fit size 4 only, so a test that changes the size
// has to take its places from the size table.
int TrackCentre(int lever) { return 80 + 10 * lever + 2 + 3; }
QPoint BallCentre(int lever, int rowTop) { return {80 + 10 * lever + 1 + 4, rowTop + 4}; }
constexpr int kPadRow = 75;
constexpr int kPhantomRow = 88;

// Gives the caller an owned panel at the size it reports itself, already exposed so that it can
// take mouse events. The wait is checked with EXPECT because ASSERT returns without a value and
// cannot be used in a function that returns one.
std::unique_ptr<CSiltaGainPanelCtrl> Shown() {
    auto panel = std::make_unique<CSiltaGainPanelCtrl>();
    panel->resize(panel->iGetWidth(), panel->iGetHeight());
    panel->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    return panel;
}

// Tests read this image by widget coordinates. The two agree only at a device pixel ratio of 1,
// since grab() makes a larger picture on a scaled screen. With GAINPANEL_SHOTS set, an enlarged
// copy is saved; the image returned stays unscaled.
QImage Image(CSiltaGainPanelCtrl& panel) {
    QImage image = panel.grab().toImage();
    if (const char* dir = std::getenv("GAINPANEL_SHOTS")) {
        // Three times larger, for people to look at.
        static int shot = 0;
        image.scaled(image.size() * 3)
            .save(QStringLiteral("%1/%2_%3.png")
                      .arg(QString::fromLocal8Bit(dir),
                           QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .arg(++shot));
    }
    return image;
}

// The knob colour at the knob whose top edge is `top` (one line below the edge, clear of the grip).
QColor KnobPixel(const QImage& image, int lever, int top) { return image.pixelColor(TrackCentre(lever) - 1, top + 1); }

// Looks down one column of the lever area, 6 positions of 8 lines, for any of the six knob
// colours. The answer holds only while the track itself uses none of these colours.
bool TrackShowsAnyKnob(const QImage& image, int lever) {
    for (int y = kTop; y < kTop + 48; ++y) {
        const QColor c = image.pixelColor(TrackCentre(lever) - 1, y);
        for (int row = 0; row < 6; ++row) {
            if (c == colours::Knob(row)) {
                return true;
            }
        }
    }
    return false;
}

// The last argument of bSetSlider is the value. A 9 px knob in 48 lines can travel 39 lines, from
// top edge 22 to 61. Value 2 of 0..5 stands 2 * 39 / 5 = 15 whole lines above the bottom, so at 61
// - 15 = 46. Colour rows count from the top: value 5 takes row 0, value 2 row 3 and value 0 row 5.
TEST(GainPanelPaint, KnobStandsAtItsValueInItsColour) {
    auto panel = Shown();
    ASSERT_TRUE(panel->bSetSlider(0, 0, 1, 5, 5, 5));
    ASSERT_TRUE(panel->bSetSlider(2, 0, 1, 5, 5, 2));
    ASSERT_TRUE(panel->bSetSlider(3, 0, 1, 5, 2, 5));
    const QImage image = Image(*panel);
    EXPECT_EQ(KnobPixel(image, 0, 22), colours::Knob(0));
    EXPECT_EQ(KnobPixel(image, 1, 61), colours::Knob(5)) << "a default lever at 0 sits at the bottom";
    EXPECT_EQ(KnobPixel(image, 2, 46), colours::Knob(3));
    EXPECT_EQ(KnobPixel(image, 3, 22), colours::Knob(3)) << "three colours: rows 3 to 5";
    EXPECT_NE(KnobPixel(image, 0, 61), colours::Knob(0)) << "only one knob per lever";
    EXPECT_NE(KnobPixel(image, 1, 22), colours::Knob(5));
}

// Setting 9 on a 0..5 lever succeeds, but no position stands for it, so no knob is drawn, not even
// at the nearest end. Lever 0 is left alone to prove that the scan can find a knob.
TEST(GainPanelPaint, NoKnobForADisabledOrOutOfRangeLever) {
    auto panel = Shown();
    ASSERT_TRUE(panel->bSetGain(1, 9));
    ASSERT_TRUE(panel->bSetGainLeverEnabled(2, false));
    const QImage image = Image(*panel);
    EXPECT_TRUE(TrackShowsAnyKnob(image, 0));
    EXPECT_FALSE(TrackShowsAnyKnob(image, 1));
    EXPECT_FALSE(TrackShowsAnyKnob(image, 2));
}

// Writing 0 into position 2 gives the top of the table the same value as the bottom. Dividing by
// that span would divide by 0, so the knob has to fall back to the bottom place, top edge 61, and
// the bottom colour.
TEST(GainPanelPaint, TableWithoutSpanDrawsTheKnobAtTheBottom) {
    auto panel = Shown();
    ASSERT_TRUE(panel->bSetSlider(0, 0, 1, 2, 5, 0));
    ASSERT_TRUE(panel->bSetSliderPositionValue(0, 2, 0));
    EXPECT_EQ(KnobPixel(Image(*panel), 0, 61), colours::Knob(5));
}

// A ball is lit only when its switch is both on and enabled. Phantom 1 and PAD 0 are on but
// disabled, and phantom 2 is enabled but off, so all three look off.
TEST(GainPanelPaint, SwitchesShowOnOnlyWhileEnabled) {
    auto panel = Shown();
    ASSERT_TRUE(panel->bSetPhantom(0, true));
    ASSERT_TRUE(panel->bSetPhantom(1, true));
    ASSERT_TRUE(panel->bSetPhantomEnabled(1, false));
    ASSERT_TRUE(panel->bSetPAD(0, true));  // PAD switches start disabled
    ASSERT_TRUE(panel->bSetPAD(1, true));
    ASSERT_TRUE(panel->bSetPADEnabled(1, true));
    const QImage image = Image(*panel);
    EXPECT_EQ(image.pixelColor(BallCentre(0, kPhantomRow)), colours::PhantomOn());
    EXPECT_EQ(image.pixelColor(BallCentre(1, kPhantomRow)), colours::PhantomOff(false));
    EXPECT_EQ(image.pixelColor(BallCentre(2, kPhantomRow)), colours::PhantomOff(false));
    EXPECT_EQ(image.pixelColor(BallCentre(0, kPadRow)), colours::PadOff(false));
    EXPECT_EQ(image.pixelColor(BallCentre(1, kPadRow)), colours::PadOn());
}

TEST(GainPanelPaint, RowsFollowTheRowFlags) {
    auto panel = Shown();
    ASSERT_TRUE(panel->bSetSliderSet(4, 6, true, false));
    const QImage image = Image(*panel);
    // Without a PAD row the phantom row moves up to where the PAD row was.
    EXPECT_EQ(image.pixelColor(BallCentre(0, kPadRow)), colours::PhantomOff(false));
}

TEST(GainPanelPaint, NightPaintsOnBlack) {
    auto panel = Shown();
    panel->vSetNightMode(true);
    const QImage image = Image(*panel);
    EXPECT_EQ(image.pixelColor(2, 2), colours::Background(true));
    EXPECT_EQ(image.pixelColor(BallCentre(0, kPhantomRow)), colours::PhantomOff(true));
    EXPECT_EQ(KnobPixel(image, 0, 61), colours::Knob(5));
}

// Places come from the table entry, as the constants above fit size 4 only. The PAD row starts
// RowGap below six positions of Unit lines each. The test applies the newly reported width and
// height itself before it draws.
TEST(GainPanelPaint, LargerSizeMovesTheParts) {
    auto panel = Shown();
    ASSERT_TRUE(panel->bSetSize(12));
    panel->resize(panel->iGetWidth(), panel->iGetHeight());
    ASSERT_TRUE(panel->bSetGain(0, 5));
    const QImage image = Image(*panel);
    const auto& s = GainPanelSizeTable[12];
    EXPECT_EQ(image.pixelColor(s.LeftX + s.TrackX + s.TrackW / 2 - 1, s.TopY + 1), colours::Knob(0));
    const int padTop = s.TopY + 6 * s.Unit + s.RowGap;
    EXPECT_EQ(image.pixelColor(s.LeftX + s.SwitchX + s.SwitchW / 2, padTop + s.SwitchH / 2), colours::PadOff(false));
}

// The mouse is at (85, 52) and the rule is read at (103, 51). With four levers that point would
// lie on lever 2's track, x 102..107, so the set is cut to one lever and the window widened to
// give the box room. The first look proves that the point is plain ground without the box.
TEST(GainPanelPaint, HoverBoxRuleFollowsTheMouse) {
    auto panel = Shown();
    ASSERT_TRUE(panel->bSetSliderSet(1, 6, true, true));
    panel->resize(300, panel->iGetHeight());
    const QPoint at(TrackCentre(0), kTop + 30);
    const QPoint rule(at.x() + 16 + 2, at.y() - 1);
    EXPECT_EQ(Image(*panel).pixelColor(rule), colours::Background(false));
    QTest::mouseMove(panel.get(), at);
    EXPECT_EQ(panel->Model().HoverLever(), 0);
    EXPECT_EQ(Image(*panel).pixelColor(rule), colours::HoverRule());
    QTest::mouseMove(panel.get(), QPoint(5, 5));
    EXPECT_EQ(Image(*panel).pixelColor(rule), colours::Background(false));
}

// The darkest channel value inside a box: 255 when nothing is drawn there.
int Darkest(const QImage& image, const QRect& box) {
    // The result stays 255 only if each pixel in the box is pure white. An exact 255 therefore
    // means an empty box on the day ground, but not at night, when the ground itself is dark.
    int darkest = 255;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            darkest = std::min({darkest, c.red(), c.green(), c.blue()});
        }
    }
    return darkest;
}

// Lever numbers start at 1, so lever 9 shows 10, with its digits stacked. Lever 8 shows 9 and must
// leave the second text line empty. The 20 extra lines of height make room for that second line.
TEST(GainPanelPaint, TenthLeverNumberHasItsTensUnderTheUnits) {
    auto panel = Shown();
    ASSERT_TRUE(panel->bSetSliderSet(10, 6, true, true));
    ASSERT_TRUE(panel->bSetGainLeverEnabled(3, false));
    panel->resize(panel->iGetWidth(), panel->iGetHeight() + 20);
    const QImage image = Image(*panel);
    const QFontMetrics metrics(silta::controls::ControlFont(GainPanelSizeTable[4].TextFont));
    const int h8 = metrics.height();
    const int top = 70 + 3 + 26;  // under both rows
    const auto line = [&](int lever, int row) { return QRect(80 + 10 * lever + 1, top + row * h8, 8, h8); };
    EXPECT_LT(Darkest(image, line(9, 0)), 110);
    EXPECT_LT(Darkest(image, line(9, 1)), 110) << "the 1 of 10 stands under the 0";
    EXPECT_EQ(Darkest(image, line(8, 1)), 255);
    EXPECT_LT(Darkest(image, line(2, 0)), 110);
    // Grey is tested from both sides: at least 125 rules out black text, and below 200 proves that
    // the number is drawn at all, since an empty cell reads 255.
    EXPECT_GE(Darkest(image, line(3, 0)), 125) << "a disabled lever's number is grey";
    EXPECT_LT(Darkest(image, line(3, 0)), 200);
}

// The text is turned on its side, so its advance width becomes its height on the screen. It ends
// just above y 20. If the text is 12 long it covers y 8..19, and the band that must be empty ends
// at y 6, which leaves one line of slack.
TEST(GainPanelPaint, ValueTextReadsDownwardsAndEndsAboveTheLever) {
    auto panel = Shown();
    ASSERT_TRUE(panel->bSetGain(0, 5));
    ASSERT_TRUE(panel->bSetGainLeverEnabled(1, false));
    const QImage image = Image(*panel);
    const QFontMetrics metrics(silta::controls::ControlFont(GainPanelSizeTable[4].TextFont));
    const int length = metrics.horizontalAdvance(QStringLiteral("+5"));
    const int thickness = metrics.height();
    const int valueBottom = kTop - 2;  // ValueGap 2
    // Along the track's centre line, from where the text starts to where it ends.
    const auto band = [&](int lever, int top, int bottom) {
        return QRect(QPoint(TrackCentre(lever) - thickness / 2, top),
                     QPoint(TrackCentre(lever) + thickness / 2, bottom));
    };
    EXPECT_LT(Darkest(image, band(0, valueBottom - length, valueBottom - 1)), 200);
    EXPECT_EQ(Darkest(image, band(0, 0, valueBottom - length - 2)), 255) << "nothing above the text";
    EXPECT_EQ(Darkest(image, band(1, 0, valueBottom - 1)), 255) << "a disabled lever shows no value";
}

struct Combine {
    bool night;
    QColor expected;
};

class GainPanelHoverGround : public testing::TestWithParam<Combine> {};

// The box's ground is combined with what lies under it: ORed by day, ANDed by night. The first
// w8 / 2 columns of the box hold no text, so a knob there shows the combination.
TEST_P(GainPanelHoverGround, CombinesWithTheKnobUnderIt) {
    auto panel = Shown();
    panel->vSetNightMode(GetParam().night);
    ASSERT_TRUE(panel->bSetGain(2, 5));  // knob of row 0 at y 22..30, x 102..107
    const int w8 = QFontMetrics(silta::controls::ControlFont(GainPanelSizeTable[4].TipFont, true))
                       .horizontalAdvance(QLatin1Char('8'));
    ASSERT_GE(w8 / 2, 1);
    // Puts x 104 exactly w8 / 2 columns left of mx + 16, among the columns without text. With w8 =
    // 6, mx is 104 + 3 - 16 = 91, over lever 1; with w8 = 2 it is 89, over lever 0. The lever
    // expected below therefore depends on the font.
    const int mx = 104 + w8 / 2 - 16;
    QTest::mouseMove(panel.get(), QPoint(mx, 30));
    ASSERT_EQ(panel->Model().HoverLever(), mx >= 90 ? 1 : 0);
    EXPECT_EQ(Image(*panel).pixelColor(104, 23), GetParam().expected);
}

// The expected colours are worked out from the two source colours, so they follow a change of
// either. OR only sets bits, so no channel gets darker by day; AND only clears them, so none gets
// lighter by night.
INSTANTIATE_TEST_SUITE_P(GainPanel, GainPanelHoverGround,
                         testing::Values(Combine{false, QColor(colours::Knob(0).rgb() |
                                                               colours::HoverGround(false).rgb())},
                                         Combine{true, QColor(colours::Knob(0).rgb() &
                                                              colours::HoverGround(true).rgb())}),
                         [](const auto& info) { return info.param.night ? "Night" : "Day"; });

// The lever is fixed at the press: the moves run over lever 3's column, yet the signals name lever
// 1. Moves at y 24, 27, 30, 33, 36, 39 and 42 give 5, 5, 4, 4, 4, 3 and 3. Only a change fires, so
// with the 5 from the press there are three signals.
TEST(GainPanelMouse, DragFiresEachNewValueAndMovesTheKnob) {
    auto panel = Shown();
    QSignalSpy gains(panel.get(), &CSiltaGainPanelCtrl::vGainChanged);
    QTest::mousePress(panel.get(), Qt::LeftButton, {}, QPoint(TrackCentre(1), kTop + 1));
    ASSERT_EQ(gains.count(), 1);
    EXPECT_EQ(gains.at(0), (QVariantList{qint16{1}, qint16{5}}));
    EXPECT_EQ(panel->shGetGain(1), 5);

    for (int y = kTop + 2; y <= kTop + 20; y += 3) {
        QTest::mouseMove(panel.get(), QPoint(TrackCentre(3), y));
    }
    // Positions are 8 pixels high: y 22..29 is 5, 30..37 is 4, 38..45 is 3.
    ASSERT_EQ(gains.count(), 3);
    EXPECT_EQ(gains.at(2), (QVariantList{qint16{1}, qint16{3}}));
    // Value 3 stands 3 * 39 / 5 = 23 whole lines above the bottom, in the third colour from the
    // top.
    EXPECT_EQ(KnobPixel(Image(*panel), 1, 61 - 23), colours::Knob(2));

    QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, QPoint(TrackCentre(3), kTop + 20));
    QTest::mouseMove(panel.get(), QPoint(TrackCentre(1), kTop + 47));
    EXPECT_EQ(gains.count(), 3) << "no drag after the release";
}

TEST(GainPanelMouse, SwitchClicksFireTheNewState) {
    auto panel = Shown();
    QSignalSpy phantoms(panel.get(), &CSiltaGainPanelCtrl::vPhantomChanged);
    QSignalSpy pads(panel.get(), &CSiltaGainPanelCtrl::vPADChanged);
    ASSERT_TRUE(panel->bSetPADEnabled(3, true));

    QTest::mouseClick(panel.get(), Qt::LeftButton, {}, BallCentre(2, kPhantomRow));
    QTest::mouseClick(panel.get(), Qt::LeftButton, {}, BallCentre(3, kPadRow));
    QTest::mouseClick(panel.get(), Qt::LeftButton, {}, BallCentre(0, kPadRow));  // disabled: nothing
    ASSERT_EQ(phantoms.count(), 1);
    EXPECT_EQ(phantoms.at(0), (QVariantList{qint16{2}, true}));
    ASSERT_EQ(pads.count(), 1);
    EXPECT_EQ(pads.at(0), (QVariantList{qint16{3}, true}));
    const QImage image = Image(*panel);
    EXPECT_EQ(image.pixelColor(BallCentre(2, kPhantomRow)), colours::PhantomOn());
    EXPECT_EQ(image.pixelColor(BallCentre(3, kPadRow)), colours::PadOn());

    QTest::mouseClick(panel.get(), Qt::LeftButton, {}, BallCentre(2, kPhantomRow));
    ASSERT_EQ(phantoms.count(), 2);
    EXPECT_EQ(phantoms.at(1), (QVariantList{qint16{2}, false}));
}

// A double click as the platform delivers it: press, release, the second press as a double
// click, release. The second click does nothing: each switch toggles once, the lever is set
// once and no drag is left running.
TEST(GainPanelMouse, ADoubleClickCountsAsOneClick) {
    auto panel = Shown();
    ASSERT_TRUE(panel->bSetPADEnabled(3, true));
    QSignalSpy phantoms(panel.get(), &CSiltaGainPanelCtrl::vPhantomChanged);
    QSignalSpy pads(panel.get(), &CSiltaGainPanelCtrl::vPADChanged);
    QSignalSpy gains(panel.get(), &CSiltaGainPanelCtrl::vGainChanged);
    for (const QPoint at : {BallCentre(2, kPhantomRow), BallCentre(3, kPadRow), QPoint(TrackCentre(1), kTop + 1)})
        QTest::mouseDClick(panel->windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_EQ(phantoms.count(), 1);
    EXPECT_EQ(phantoms.at(0), (QVariantList{qint16{2}, true}));
    EXPECT_TRUE(panel->bGetPhantom(2));
    ASSERT_EQ(pads.count(), 1);
    EXPECT_EQ(pads.at(0), (QVariantList{qint16{3}, true}));
    EXPECT_TRUE(panel->bGetPAD(3));
    ASSERT_EQ(gains.count(), 1);
    EXPECT_EQ(gains.at(0), (QVariantList{qint16{1}, qint16{5}}));
    EXPECT_FALSE(panel->Model().Dragging());
}

TEST(GainPanelMouse, DisabledPhantomSwitchThatIsOnIgnoresClicks) {
    auto panel = Shown();
    QSignalSpy phantoms(panel.get(), &CSiltaGainPanelCtrl::vPhantomChanged);
    ASSERT_TRUE(panel->bSetPhantom(1, true));
    ASSERT_TRUE(panel->bSetPhantomEnabled(1, false));
    QTest::mouseClick(panel.get(), Qt::LeftButton, {}, BallCentre(1, kPhantomRow));
    EXPECT_EQ(phantoms.count(), 0);
    EXPECT_TRUE(panel->bGetPhantom(1));
    EXPECT_EQ(Image(*panel).pixelColor(BallCentre(1, kPhantomRow)), colours::PhantomOff(false));
}

// The handler runs inside the panel's own signal and removes lever 2 while it is being dragged, so
// panel code after the emit cannot count on that lever still being there. The later move must
// neither fire again nor pass the drag on to lever 0, whose gain stays 0.
TEST(GainPanelMouse, HandlerThatRemovesTheDraggedLeverEndsTheDrag) {
    auto panel = Shown();
    QSignalSpy gains(panel.get(), &CSiltaGainPanelCtrl::vGainChanged);
    QObject::connect(panel.get(), &CSiltaGainPanelCtrl::vGainChanged, panel.get(),
                     [&](qint16, qint16) { (void)panel->bSetSliderSet(1, 6, true, true); });
    QTest::mousePress(panel.get(), Qt::LeftButton, {}, QPoint(TrackCentre(2), kTop + 1));
    ASSERT_EQ(gains.count(), 1);
    QTest::mouseMove(panel.get(), QPoint(TrackCentre(2), kTop + 40));
    EXPECT_EQ(gains.count(), 1);
    EXPECT_EQ(panel->shGetGain(0), 0);
    QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, QPoint(TrackCentre(2), kTop + 40));
}

// A hidden panel may never see the release, so the hide itself has to end the drag. Otherwise it
// would still be running when the panel is shown again.
TEST(GainPanelMouse, HidingEndsTheDrag) {
    auto panel = Shown();
    QTest::mousePress(panel.get(), Qt::LeftButton, {}, QPoint(TrackCentre(0), kTop + 1));
    ASSERT_TRUE(panel->Model().Dragging());
    panel->hide();
    EXPECT_FALSE(panel->Model().Dragging());
}

// The release may go to the window that took over, so losing activation has to end the drag as
// well. Activation is asynchronous, hence both waits: a panel that is not active yet could not
// lose that state.
TEST(GainPanelMouse, DeactivationEndsTheDrag) {
    auto panel = Shown();
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    QTest::mousePress(panel.get(), Qt::LeftButton, {}, QPoint(TrackCentre(0), kTop + 1));
    ASSERT_TRUE(panel->Model().Dragging());
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(panel->Model().Dragging());
}

// Each number is tied to a method by a class info entry named DISPID and the number, with the
// method's name as its value. The array order is the numbering: entry 0 is id 1. The full
// signature is looked up separately, because the class info holds no parameter types and a changed
// type would pass the name check.
TEST(GainPanelDispatchTable, EveryIdNamesAnInvokableMethod) {
    const QMetaObject& meta = CSiltaGainPanelCtrl::staticMetaObject;
    const char* const methods[] = {
        "bSetSliderSet(qint16,qint16,bool,bool)", "bSetGain(qint16,qint16)", "shGetGain(qint16)",
        "bSetPhantom(qint16,bool)", "bGetPhantom(qint16)", "iGetWidth()", "iGetHeight()",
        "vSetGainEnabled(bool)", "vSetPhantomEnabled(bool)", "bSetSize(qint16)",
        "iHeight(qint16,qint16,bool,bool)", "iGetSize()", "bSetGainLeverEnabled(qint16,bool)",
        "bSetPhantomEnabled(qint16,bool)", "bSetSlider(qint16,qint16,qint16,qint16,qint16,qint16)",
        "bSetGainLeverReadOnly(qint16,bool)", "bSetSliderPositionValue(qint16,qint16,qint16)", "vSetIO(bool)",
        "bSetPAD(qint16,bool)", "bGetPAD(qint16)", "bSetPADEnabled(qint16,bool)", "vSetPADEnabled(bool)",
        "bSetPADLimits(qint16,bool,qint16,qint16)", "vSetNightMode(bool)"};
    for (int id = 1; id <= 24; ++id) {
        const int info = meta.indexOfClassInfo(QByteArray("DISPID ") + QByteArray::number(id));
        ASSERT_GE(info, 0) << id;
        const QByteArray signature = QMetaObject::normalizedSignature(methods[id - 1]);
        EXPECT_EQ(signature.left(signature.indexOf('(')), QByteArray(meta.classInfo(info).value())) << id;
        EXPECT_GE(meta.indexOfMethod(signature.constData()), 0) << signature.constData();
    }
    const char* const events[] = {"vGainChanged(qint16,qint16)", "vPhantomChanged(qint16,bool)",
                                  "vPADChanged(qint16,bool)"};
    for (int id = 1; id <= 3; ++id) {
        const int info = meta.indexOfClassInfo(QByteArray("EVENTID ") + QByteArray::number(id));
        ASSERT_GE(info, 0) << id;
        const QByteArray signature = QMetaObject::normalizedSignature(events[id - 1]);
        EXPECT_EQ(signature.left(signature.indexOf('(')), QByteArray(meta.classInfo(info).value()));
        EXPECT_GE(meta.indexOfSignal(signature.constData()), 0) << signature.constData();
    }
}

// Argument types are matched by name, so Q_ARG has to say qint16; an int would find no method. The
// result of invokeMethod tells only that the call was made, while done holds the method's own
// answer. The -7 lies outside the default 0..5 and still comes back unchanged.
TEST(GainPanelDispatchTable, CallsByNameReachTheModel) {
    CSiltaGainPanelCtrl panel;
    bool done = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(&panel, "bSetGain", Qt::DirectConnection, Q_RETURN_ARG(bool, done),
                                          Q_ARG(qint16, 2), Q_ARG(qint16, -7)));
    EXPECT_TRUE(done);
    qint16 gain = 0;
    ASSERT_TRUE(QMetaObject::invokeMethod(&panel, "shGetGain", Qt::DirectConnection, Q_RETURN_ARG(qint16, gain),
                                          Q_ARG(qint16, 2)));
    EXPECT_EQ(gain, -7);
    qint32 height = 0;
    ASSERT_TRUE(QMetaObject::invokeMethod(&panel, "iHeight", Qt::DirectConnection, Q_RETURN_ARG(qint32, height),
                                          Q_ARG(qint16, 4), Q_ARG(qint16, 6), Q_ARG(bool, true), Q_ARG(bool, true)));
    EXPECT_EQ(height, 118);
}

}  // namespace
