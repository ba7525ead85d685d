// The patch panel widget offscreen: pixels sampled at positions computed from the layout,
// the mouse driven by QTest, and the dispatch table as the host sees it.
#include "controls/patchpanel/logic/patch_geometry.h"
#include "controls/patchpanel/logic/patch_panel_size_table.h"
#include "controls/patchpanel/ui/patch_ball_strips.h"
#include "controls/patchpanel/ui/patch_colours.h"
#include "controls/patchpanel/ui/patch_fonts.h"
#include "controls/patchpanel/ui/patch_panel_ctrl.h"
#include "tests/controls/patchpanel/ui/patch_panel_fixture.h"

#include <gtest/gtest.h>

#include <QMetaClassInfo>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using namespace silta::test::patchpanel;
using silta::patchpanel::MakePatchPalette;

// A strip holds five balls side by side. The other tests show what the indexes mean: 0 connected,
// 1 under the hover row or column, 2 plain, 3 to be connected by the drag, 4 to be disconnected by
// it. Strips A and B differ in the ground behind the balls.
TEST(PatchPanelArt, BallStripsAtEverySizeAndMode) {
    using silta::patchpanel::PatchPanelSizeTable;
    for (const bool night : {false, true}) {
        const auto palette = MakePatchPalette(night);
        for (int index = 0; index < silta::patchpanel::kPatchSizeCount; ++index) {
            SCOPED_TRACE(testing::Message() << "size " << index << " night " << night);
            silta::patchpanel::PatchBallStrips strips;
            strips.Load(index, night);
            const int ball = PatchPanelSizeTable[index].Ball;
            // Checked with ASSERT because the positions sampled below are computed from this size,
            // and a smaller strip would put them outside the image.
            ASSERT_EQ(strips.A().size(), QSize(5 * ball, ball));
            ASSERT_EQ(strips.B().size(), QSize(5 * ball, ball));
            for (int i = 0; i < 5; ++i) {
                const QPoint centre(i * ball + ball / 2, ball / 2);
                EXPECT_EQ(strips.A().pixelColor(centre), palette.balls[i]) << "ball " << i;
                EXPECT_EQ(strips.B().pixelColor(centre), palette.balls[i]) << "ball " << i;
                // The corners show the ground (a smallest ball's edge may tint them slightly).
                EXPECT_TRUE(Near(strips.A().pixelColor(i * ball, 0), palette.background)) << "ball " << i;
                EXPECT_TRUE(Near(strips.B().pixelColor(i * ball, 0), palette.stripeShade)) << "ball " << i;
            }
        }
    }
}

// The states overlap, so this also fixes which one wins: a disabled cell shows bare ground even
// when it is the row's target, and a target keeps its own ball.
TEST(PatchPanelPaint, CellsShowTargetHoverPlainAndGaps) {
    auto panel = Panel();
    ASSERT_TRUE(panel->bSetTarget(0, 0, 1));
    ASSERT_TRUE(panel->bSetTarget(2, 0, 3));
    ASSERT_TRUE(panel->bSetTargetDisabled(2, 0, 3));  // a disabled target still leaves a gap
    ASSERT_TRUE(panel->bSetTargetDisabled(1, 0, 5));
    // The hover comes after the setup and stays for the picture. It lights row 12 and column 6 of
    // field 1, so the cells checked for other states lie outside both.
    HoverAt(*panel, Centre(*panel, 12, 1, 6));
    const QImage image = Picture(*panel);
    const auto palette = MakePatchPalette(false);

    EXPECT_EQ(Pixel(image, Centre(*panel, 0, 0, 1)), palette.balls[0]);
    EXPECT_EQ(Pixel(image, Centre(*panel, 0, 0, 2)), palette.balls[2]);
    EXPECT_EQ(Pixel(image, Centre(*panel, 2, 0, 3)), palette.background);
    EXPECT_EQ(Pixel(image, Centre(*panel, 1, 0, 5)), palette.background);
    // The hover row and the hover column.
    EXPECT_EQ(Pixel(image, Centre(*panel, 12, 0, 0)), palette.balls[1]);
    EXPECT_EQ(Pixel(image, Centre(*panel, 0, 1, 6)), palette.balls[1]);
    // The neighbouring column stays plain, which shows that the hover lights one column and not
    // its group.
    EXPECT_EQ(Pixel(image, Centre(*panel, 0, 1, 5)), palette.balls[2]);
    // Strip A on white, strip B on the shade that also runs between the balls.
    EXPECT_EQ(Pixel(image, BallAt(*panel, 3, 1, 2)), palette.background);
    EXPECT_EQ(Pixel(image, BallAt(*panel, 3, 1, 5)), palette.stripeShade);
    // Moving right by the width of a ball leaves the ball and lands in the gap before the next
    // one. The gap has to carry the same ground as the strip, or the shaded columns would break up
    // into squares.
    EXPECT_EQ(Pixel(image, BallAt(*panel, 3, 1, 5) + QPoint(panel->Model().Size().Ball, 0)), palette.stripeShade);
    EXPECT_EQ(Pixel(image, BallAt(*panel, 3, 1, 2) + QPoint(panel->Model().Size().Ball, 0)), palette.background);
}

// A disabled cell cannot be a connection, so its column stays plain, but the row remains lit to
// show which output the cursor is on.
TEST(PatchPanelPaint, HoverOnADisabledCellLightsItsRowOnly) {
    auto panel = Panel();
    ASSERT_TRUE(panel->bSetTargetDisabled(12, 1, 6));
    HoverAt(*panel, Centre(*panel, 12, 1, 6));
    const QImage image = Picture(*panel);
    const auto palette = MakePatchPalette(false);
    EXPECT_EQ(Pixel(image, Centre(*panel, 12, 0, 0)), palette.balls[1]);
    EXPECT_EQ(Pixel(image, Centre(*panel, 0, 1, 6)), palette.balls[2]);
}

TEST(PatchPanelPaint, HoverBoxLightensByDayAndDarkensByNight) {
    // Vertical mode places the box at the mouse position as it is, not exchanged.
    for (const auto& [night, vertical] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        SCOPED_TRACE(testing::Message() << "night " << night << " vertical " << vertical);
        auto panel = Panel(vertical);
        panel->vSetNightMode(night);
        // The helper supplies two points: where to put the mouse, and a pixel that the resulting
        // box covers. The pixel is read once before the hover to make sure a plain ball lies
        // there.
        const HoverProbe at = ProbeUnderBox(*panel);
        const auto palette = MakePatchPalette(night);
        const QRgb under = palette.balls[2].rgb();
        EXPECT_EQ(Pixel(Picture(*panel), at.probe).rgb(), under);
        HoverAt(*panel, at.mouse);
        // If the mouse position missed the cells, no box would appear, and the colour check below
        // would fail without showing why.
        ASSERT_EQ(panel->Model().Hover().row, 4);
        const QRgb ground = palette.hoverGround.rgb();
        // The box is blended bit by bit. AND can only clear bits and so darkens, OR can only set
        // them and so lightens. The mask removes the ground's alpha byte, so the alpha of the
        // result comes from the ball beneath.
        const QRgb expected = night ? (under & ground) : (under | (ground & 0xFFFFFFu));
        EXPECT_EQ(Pixel(Picture(*panel), at.probe).rgb(), expected);
    }
}

TEST(PatchPanelPaint, NightInvertsTheGround) {
    auto panel = Panel();
    panel->vSetNightMode(true);
    const QImage image = Picture(*panel);
    const auto palette = MakePatchPalette(true);
    EXPECT_EQ(Pixel(image, QPoint(1, 1)), QColor(Qt::black));
    EXPECT_EQ(Pixel(image, Centre(*panel, 0, 0, 0)), palette.balls[2]);
    EXPECT_EQ(Pixel(image, BallAt(*panel, 3, 1, 5)), palette.stripeShade);
}

// The drag runs over rows 0 to 3 of one column, where only row 1 is connected beforehand. Unless
// all rows in the span are connected, the release connects the rest; if all are, it disconnects
// them. The preview must follow the same choice.
TEST(PatchPanelPaint, DragShowsWhatTheReleaseWillDo) {
    auto panel = Panel();
    const auto palette = MakePatchPalette(false);
    ASSERT_TRUE(panel->bSetTarget(1, 0, 2));
    QTest::mousePress(panel.get(), Qt::LeftButton, {}, Centre(*panel, 0, 0, 2));
    QTest::mouseMove(panel.get(), Centre(*panel, 3, 0, 2));
    QImage image = Picture(*panel);
    for (const int row : {0, 2, 3}) EXPECT_EQ(Pixel(image, Centre(*panel, row, 0, 2)), palette.balls[3]) << row;
    // Row 1 already has this target, so the release changes nothing for it and it keeps the ball
    // of a connected cell.
    EXPECT_EQ(Pixel(image, Centre(*panel, 1, 0, 2)), palette.balls[0]);
    QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, Centre(*panel, 3, 0, 2));

    // Now all four are connected: the same drag would disconnect them.
    QTest::mousePress(panel.get(), Qt::LeftButton, {}, Centre(*panel, 0, 0, 2));
    QTest::mouseMove(panel.get(), Centre(*panel, 3, 0, 2));
    image = Picture(*panel);
    for (const int row : {0, 1, 2, 3}) EXPECT_EQ(Pixel(image, Centre(*panel, row, 0, 2)), palette.balls[4]) << row;
    QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, Centre(*panel, 3, 0, 2));
    image = Picture(*panel);
    // A plain ball, not the hover one: the release ends the hover as well as the connection.
    EXPECT_EQ(Pixel(image, Centre(*panel, 0, 0, 2)), palette.balls[2]);
}

// Only the picture and the mouse coordinates are exchanged. Rows, fields and columns keep their
// meaning in the methods and in the event.
TEST(PatchPanelPaint, VerticalExchangesTheAxes) {
    auto panel = Panel(true);
    EXPECT_EQ(panel->width(), panel->lGetWidth());
    EXPECT_GT(panel->height(), panel->width());
    ASSERT_TRUE(panel->bSetTarget(3, 1, 6));
    ASSERT_TRUE(panel->bSetTargetDisabled(5, 0, 1));
    const QImage image = Picture(*panel);
    const auto palette = MakePatchPalette(false);
    const auto& size = panel->Model().Size();
    // Row 3 runs along x from MarginY, column 14 along y from MarginX.
    const QPoint target(size.MarginY + 3 * size.PitchY + size.Ball / 2,
                        size.MarginX + 14 * size.PitchX + size.FieldGap + (1 - 1) * size.GroupGap + size.Ball / 2);
    EXPECT_EQ(Centre(*panel, 3, 1, 6), target);
    EXPECT_EQ(Pixel(image, target), palette.balls[0]);
    EXPECT_EQ(Pixel(image, Centre(*panel, 5, 0, 1)), palette.background);
    EXPECT_EQ(Pixel(image, Centre(*panel, 5, 0, 2)), palette.balls[2]);
    EXPECT_EQ(Pixel(image, BallAt(*panel, 3, 1, 5)), palette.stripeShade);
    // The mouse works in the same exchanged coordinates.
    QSignalSpy spy(panel.get(), &CSiltaPatchPanelCtrl::vConnectionSelected);
    QTest::mouseClick(panel.get(), Qt::LeftButton, {}, Centre(*panel, 7, 1, 0));
    ASSERT_EQ(spy.count(), 1);
    // The event reports row 7, field 1, column 0 in its usual order, although row 7 is found along
    // x here.
    EXPECT_EQ(spy.at(0), (QList<QVariant>{7, 1, 0}));
}

TEST(PatchPanelPaint, ColumnNumbersStandOverTheirBalls) {
    // Field 1 starts at global column 4, so its fifth column begins a new group of eight.
    CSiltaPatchPanelCtrl panel;
    ASSERT_TRUE(panel.bSetDimensions(2, 2));
    ASSERT_TRUE(panel.bSetFieldColumns(0, 4));
    ASSERT_TRUE(panel.bSetFieldColumns(1, 12));
    // The widget does not take on its preferred size by itself here. Without this the picture
    // could cut off part of the numbers.
    panel.resize(panel.lGetWidth(), panel.lGetHeight());
    const QImage image = Picture(panel);
    const auto& size = panel.Model().Size();
    const int h8 = silta::patchpanel::MakePatchFonts(size).digitH8;
    for (const auto& [field, columns] : {std::pair{0, 4}, std::pair{1, 12}}) {
        for (int column = 0; column < columns; ++column) {
            const int centre = Centre(panel, 0, field, column).x();
            int ink = 0;
            // Searches a window four pixels wide around the middle of the ball, in the band of one
            // digit's height that ends just above the margin. One dark pixel is enough, so the
            // test depends on where a digit stands and not on its shape.
            for (int y = size.MarginY - h8 - 1; y < size.MarginY - 1; ++y)
                for (int x = centre - 2; x <= centre + 1; ++x) ink += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
            EXPECT_GT(ink, 0) << "field " << field << " column " << column;
        }
    }
}

TEST(PatchPanelPaint, NoColumnsShowsOnlyNoInputsAvailable) {
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        CSiltaPatchPanelCtrl panel;
        // The field exists but has no columns, and the ten rows do not count either: without
        // columns the panel shows the message alone.
        ASSERT_TRUE(panel.bSetDimensions(10, 1));
        panel.vSetVertical(vertical);
        panel.resize(panel.lGetWidth(), panel.lGetHeight());
        EXPECT_EQ(panel.size(), vertical ? QSize(87, 414) : QSize(414, 87));
        const QImage image = Picture(panel);
        const auto& size = panel.Model().Size();
        // Grey text just after (MarginX, MarginY); every other pixel white.
        const QRect text = vertical ? QRect(size.MarginY, size.MarginX, 30, 300)
                                    : QRect(size.MarginX, size.MarginY, 300, 30);
        int grey = 0;
        int other = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == Qt::white) continue;
                // Equal channels mean grey. Lighter greys from the smoothed edges of the letters
                // are allowed but not counted, since the count should prove that real text is
                // there. Coloured pixels and those outside the rectangle count as other.
                if (text.contains(x, y) && c.red() == c.green() && c.green() == c.blue()) {
                    grey += c.red() <= 160 ? 1 : 0;
                } else {
                    ++other;
                }
            }
        }
        EXPECT_GT(grey, 20);
        EXPECT_EQ(other, 0);
    }
}

// Painting only an exposed part must give the same pixels as painting everything, or partial
// updates would leave seams. Target, labels and hover are set so that the cut passes through each
// kind of content.
TEST(PatchPanelPaint, ExposedRectangleMatchesTheWholePicture) {
    for (const auto& [vertical, night] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        SCOPED_TRACE(testing::Message() << "vertical " << vertical << " night " << night);
        auto panel = Panel(vertical);
        panel->vSetNightMode(night);
        ASSERT_TRUE(panel->bSetTarget(9, 1, 3));
        ASSERT_TRUE(panel->bSetRowLabel(9, QStringLiteral("Monitor")));
        ASSERT_TRUE(panel->bSetColumnLabel(1, 3, QStringLiteral("Guitar")));
        HoverAt(*panel, Centre(*panel, 9, 0, 4));
        const QImage whole = Picture(*panel);
        // Cuts through balls, texts and the hover box.
        const QRect part(QPoint(61, 57), QPoint(233, 171));
        QImage piece(part.size(), QImage::Format_RGB32);
        // A colour that stands out from the panel: a pixel that the partial paint leaves out stays
        // magenta and breaks the comparison.
        piece.fill(Qt::magenta);
        panel->render(&piece, QPoint(), QRegion(part));
        // QImage compares size and format as well as pixels, so the piece has to be made in the
        // same format as the whole picture.
        EXPECT_EQ(piece, whole.copy(part));
    }
}

// The second click on a connected cell takes the connection away again, and the row then holds the
// implicit text "None".
TEST(PatchPanelMouse, ClickRoutesAndEventsFollowTheModel) {
    auto panel = Panel();
    std::vector<std::tuple<int, int, int, int>> seen;  // the event and the row's stored field
    QObject::connect(panel.get(), &CSiltaPatchPanelCtrl::vConnectionSelected, [&](qint32 r, qint32 f, qint32 c) {
        // The row is read inside the handler, so a stored field equal to the reported one proves
        // that the model is changed before the event goes out.
        seen.emplace_back(r, f, c, panel->Model().Rows()[r].targetField);
    });
    QTest::mouseClick(panel.get(), Qt::LeftButton, {}, Centre(*panel, 4, 1, 2));
    QTest::mouseClick(panel.get(), Qt::LeftButton, {}, Centre(*panel, 4, 1, 2));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_tuple(4, 1, 2, 1));
    // A disconnect is reported with -1 for both field and column.
    EXPECT_EQ(seen[1], std::make_tuple(4, -1, -1, -1));
    EXPECT_EQ(panel->Model().Rows()[4].implicitText, u"None");
    EXPECT_EQ(panel->Model().Hover().row, -1);
}

// A double click as the platform delivers it (press, release, the second press as a double
// click, release) routes the row once: the second click does not unroute it.
TEST(PatchPanelMouse, ADoubleClickRoutesOnce) {
    auto panel = Panel();
    // The window has to be exposed first: the double click is sent to the native window handle,
    // which does not exist until the widget has been shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    QSignalSpy spy(panel.get(), &CSiltaPatchPanelCtrl::vConnectionSelected);
    // Sent through the window rather than the widget, so that the clicks take the way of real
    // input. A second event here would mean that the second press was handled as a press of its
    // own.
    QTest::mouseDClick(panel->windowHandle(), Qt::LeftButton, {}, Centre(*panel, 4, 1, 2));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0), (QVariantList{4, 1, 2}));
    EXPECT_EQ(panel->Model().Rows()[4].targetField, 1);
    EXPECT_EQ(panel->Model().Rows()[4].targetColumn, 2);
    EXPECT_FALSE(panel->Model().Drag().active);
}

// The spy counts across the whole test: 0 after the protected click, 1 after the one with Alt, and
// still 1 after the click on the disabled control.
TEST(PatchPanelMouse, ProtectionAndEnabledGateThePress) {
    auto panel = Panel();
    QSignalSpy spy(panel.get(), &CSiltaPatchPanelCtrl::vConnectionSelected);
    const QPoint cell = Centre(*panel, 1, 0, 1);
    panel->vSetProtection(true);
    QTest::mouseClick(panel.get(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseClick(panel.get(), Qt::LeftButton, Qt::AltModifier, cell);
    EXPECT_EQ(spy.count(), 1);
    panel->vSetProtection(false);
    // This is the panel's own flag. Qt does not deliver mouse events to a widget that is disabled
    // through QWidget, so using that instead would also stop the hover checked below.
    panel->vSetEnabled(false);
    QTest::mouseClick(panel.get(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(spy.count(), 1);
    // Hovering still works on a disabled control.
    HoverAt(*panel, Centre(*panel, 6, 1, 7));
    EXPECT_EQ(panel->Model().Hover().row, 6);
    EXPECT_EQ(panel->Model().Hover().column, 7);
}

TEST(PatchPanelMouse, LosingTheMouseDropsTheDrag) {
    auto panel = Panel();
    QSignalSpy spy(panel.get(), &CSiltaPatchPanelCtrl::vConnectionSelected);
    QTest::mousePress(panel.get(), Qt::LeftButton, {}, Centre(*panel, 0, 0, 0));
    QTest::mouseMove(panel.get(), Centre(*panel, 2, 0, 0));
    // Hiding in the middle of a drag has to drop both the drag and the hover. The release after
    // the widget is shown again then finds nothing to finish, and no row is routed.
    panel->hide();
    EXPECT_FALSE(panel->Model().Drag().active);
    EXPECT_EQ(panel->Model().Hover().row, -1);
    panel->show();
    QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, Centre(*panel, 2, 0, 0));
    EXPECT_EQ(spy.count(), 0);

    // A move that arrives without the button means the release went elsewhere.
    QTest::mousePress(panel.get(), Qt::LeftButton, {}, Centre(*panel, 0, 0, 0));
    // Built by hand so that it reports no held button although the press has not been released, as
    // happens when another window received the release.
    QMouseEvent move(QEvent::MouseMove, Centre(*panel, 3, 0, 0), panel->mapToGlobal(Centre(*panel, 3, 0, 0)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel.get(), &move);
    EXPECT_FALSE(panel->Model().Drag().active);
    EXPECT_EQ(panel->Model().Hover().row, 3);  // the move itself still hovers
    QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, Centre(*panel, 3, 0, 0));
    EXPECT_EQ(spy.count(), 0);
}

// The drag covers rows 2 to 9, so eight rows are due. The handler removes all rows during the
// first event, and the release has to check the model again before going on instead of using a row
// count it read earlier.
TEST(PatchPanelMouse, HandlerThatClearsThePanelMidRelease) {
    auto panel = Panel();
    int events = 0;
    QObject::connect(panel.get(), &CSiltaPatchPanelCtrl::vConnectionSelected, [&](qint32, qint32, qint32) {
        ++events;
        EXPECT_TRUE(panel->bSetDimensions(0, 0));
    });
    QTest::mousePress(panel.get(), Qt::LeftButton, {}, Centre(*panel, 2, 1, 3));
    QTest::mouseMove(panel.get(), Centre(*panel, 9, 1, 3));
    QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, Centre(*panel, 9, 1, 3));
    EXPECT_EQ(events, 1);
    EXPECT_EQ(panel->lGetFields(), 0);
    // The emptied panel must still paint. Any row or column kept from the drag or the hover would
    // now lie out of range.
    panel->repaint();
}

// The host calls methods by number, so the position in this array is the contract: id 1 is
// names[0] and id 22 is names[21]. Inserting a name in the middle would shift the ids behind it.
TEST(PatchPanelDispatch, IdsNameTheMethodsInTableOrder) {
    const char* const names[] = {"bSetDimensions",  "lGetFieldData",     "bSetTarget",         "bSetColumnLabel",
                                 "bSetFieldLabel",  "lGetWidth",         "lGetHeight",         "vSetEnabled",
                                 "bSetSize",        "bSetFieldData",     "bSetFieldColumns",   "lGetFields",
                                 "bSetRowLabel",    "bSetTargetImplicit", "bSetFieldTTText",   "vSetTTText",
                                 "bSetFieldSplitter", "bSetFieldStripe", "vSetProtection",     "vSetNightMode",
                                 "bSetTargetDisabled", "vSetVertical"};
    const QMetaObject& meta = CSiltaPatchPanelCtrl::staticMetaObject;
    for (int id = 1; id <= 22; ++id) {
        // The numbers are kept as class info, with a key such as "DISPID 7" and the method name as
        // the value. A missing key gives -1.
        const int info = meta.indexOfClassInfo(QByteArray("DISPID ") + QByteArray::number(id));
        ASSERT_GE(info, 0) << id;
        EXPECT_STREQ(meta.classInfo(info).value(), names[id - 1]);
        bool invokable = false;
        // Having the name in the class info is not enough. The method itself must be known to the
        // meta-object as a plain invokable method, since signals and slots have other method
        // types.
        for (int m = 0; m < meta.methodCount(); ++m)
            invokable |= meta.method(m).name() == names[id - 1] && meta.method(m).methodType() == QMetaMethod::Method;
        EXPECT_TRUE(invokable) << names[id - 1];
    }
    const int event = meta.indexOfClassInfo("EVENTID 1");
    ASSERT_GE(event, 0);
    EXPECT_STREQ(meta.classInfo(event).value(), "vConnectionSelected");
    // Signatures are looked up in Qt's normalised form, without spaces after the commas.
    const QMetaMethod signal = meta.method(meta.indexOfSignal("vConnectionSelected(qint32,qint32,qint32)"));
    EXPECT_EQ(signal.parameterNames(), (QList<QByteArray>{"lRow", "Field", "lColumn"}));
    const QMetaMethod disabled = meta.method(meta.indexOfMethod("bSetTargetDisabled(qint32,qint32,qint32)"));
    EXPECT_EQ(disabled.parameterNames(), (QList<QByteArray>{"lRow", "lTagetField", "lTargetColumn"}));
}

// The text setters tell QString() from QString(""): both are empty, but only the first is null.
// The calls go through the meta-object to show that the difference survives the way a host calls
// them.
TEST(PatchPanelDispatch, NullTextThroughTheMetaObject) {
    CSiltaPatchPanelCtrl panel;
    ASSERT_TRUE(panel.bSetDimensions(2, 1));
    // Starts as true so that the false expected after the first call has to come from the call
    // itself. For the second call it is the other way round.
    bool result = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(&panel, "bSetRowLabel", Qt::DirectConnection, Q_RETURN_ARG(bool, result),
                                          Q_ARG(qint32, 0), Q_ARG(QString, QString())));
    EXPECT_FALSE(result);
    ASSERT_TRUE(QMetaObject::invokeMethod(&panel, "bSetRowLabel", Qt::DirectConnection, Q_RETURN_ARG(bool, result),
                                          Q_ARG(qint32, 0), Q_ARG(QString, QString(""))));
    EXPECT_TRUE(result);
    ASSERT_TRUE(QMetaObject::invokeMethod(&panel, "bSetTargetImplicit", Qt::DirectConnection,
                                          Q_RETURN_ARG(bool, result), Q_ARG(qint32, 1), Q_ARG(QString, QString())));
    // Unlike a row label, a null implicit text is accepted and marks the row as implicit.
    EXPECT_TRUE(result);
    EXPECT_EQ(panel.Model().Rows()[1].implicit, 1);
}

}  // namespace
