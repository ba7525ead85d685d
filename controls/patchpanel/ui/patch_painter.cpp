/*
 * Paints the exposed part of the panel into an image whose top left pixel is the exposed
 * rectangle's corner. Layout is worked out in horizontal coordinates, and vertical mode swaps x
 * and y only when a rectangle or ball is placed. Stripes, texts and lines go through a QPainter,
 * while the balls and the hover box's ground are written straight into the pixels. Each step
 * paints over the ones before it, so their order in Run decides what stays visible.
 */
#include "controls/patchpanel/ui/patch_painter.h"

#include "controls/patchpanel/logic/patch_mouse.h"
#include "controls/patchpanel/logic/patch_panel_model.h"
#include "controls/patchpanel/logic/patch_texts.h"
#include "controls/patchpanel/ui/patch_ball_strips.h"
#include "controls/patchpanel/ui/patch_colours.h"
#include "controls/patchpanel/ui/patch_fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace silta::patchpanel {

namespace {

// Pixel positions far outside any image stay far outside after narrowing to int.
int Px(std::int64_t value) {
    // Plain narrowing could wrap: 2^32 + 5 would become 5 and land inside the picture.
    constexpr std::int64_t kFar = std::int64_t{1} << 30;
    return static_cast<int>(std::clamp(value, -kFar, kFar));
}

// Applying it twice gives the first rectangle back, so it serves for both directions between
// control and horizontal coordinates.
QRect Transposed(const QRect& rect) { return QRect(rect.y(), rect.x(), rect.height(), rect.width()); }

QString ToQString(std::u16string_view text) {
    // Both sides hold 16-bit UTF-16 units, so they are copied unchanged; the QString owns its copy
    // and may outlive the view.
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// Lives for a single paint and holds references to its inputs, so all of them have to outlast Run.
// The image needs 32-bit pixels, because Blit and CombineHoverGround address it as QRgb.
class PanelPainter {
public:
    PanelPainter(QImage& image, const QRect& exposed, const QSize& bounds, const PatchPanelModel& model,
                 const PatchBallStrips& strips, const PatchFonts& fonts)
        : image_(image),
          exposed_(exposed),
          bounds_(bounds),
          model_(model),
          strips_(strips),
          fonts_(fonts),
          geometry_(model.Geometry()),
          size_(model.Size()),
          palette_(MakePatchPalette(model.Night())),
          vertical_(model.Vertical()),
          h_(vertical_ ? Transposed(exposed) : exposed),
          ratio_(image.devicePixelRatio()),
          painter_(&image),
          bits_(image.bits()),
          bytesPerLine_(image.bytesPerLine()) {
        // Lets the drawing calls use control coordinates. Blit and CombineHoverGround bypass the
        // painter, so they need offsets taken from the exposed corner by hand.
        painter_.translate(-exposed.topLeft());
    }

    void Run() {
        image_.fill(palette_.background);
        if (model_.ColumnCount() == 0) {
            NoInputs();
            return;
        }
        // The stripe texts lie between gridBottom and band, and the field labels start at band.
        // Stripe shades go first as the ground for the rest; selection balls replace cell balls,
        // and the hover box comes last because it blends with what is already there.
        const std::int64_t gridBottom = geometry_.GridRect().bottom;
        const std::int64_t band = gridBottom + fonts_.stripeH;
        for (std::int32_t field = 0; field < model_.FieldCount(); ++field) {
            Stripes(field, gridBottom, band);
            ColumnNumbers(field);
        }
        RowLabels();
        FieldLabels(band);
        Cells();
        Selection();
        HoverBox();
    }

private:
    // A rectangle in horizontal coordinates (right and bottom excluded) on the image.
    [[nodiscard]] QRect Device(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const {
        // (10, 5, 30, 12) becomes a rectangle at (10, 5) of 20 x 7, or in vertical mode one at (5,
        // 10) of 7 x 20.
        const QRect rect(Px(left), Px(top), Px(right - left), Px(bottom - top));
        return vertical_ ? Transposed(rect) : rect;
    }

    void Fill(const QRect& rect, const QColor& colour) {
        if (rect.intersects(exposed_)) {
            painter_.fillRect(rect, colour);
        }
    }

    // Text upright, or reading downwards with its top to the right.
    void Text(const QRect& rect, int flags, const QString& text, bool rotated) {
        if (!rect.intersects(exposed_) || text.isEmpty()) {
            return;
        }
        if (!rotated) {
            painter_.drawText(rect, flags, text);
            return;
        }
        const QTransform upright = painter_.transform();
        // The origin moves to the top right corner, with + 1 because QRect::right() is the last
        // pixel inside. After the turn x runs down and y runs left, so width and height change
        // places in the call below.
        painter_.translate(rect.right() + 1, rect.top());
        painter_.rotate(90);
        painter_.drawText(QRect(0, 0, rect.height(), rect.width()), flags, text);
        painter_.setTransform(upright);
    }

    // Text in a horizontal-coordinate rectangle: centred when it fits, else from the start.
    void BandText(const QRect& rect, const QString& text, const QFontMetrics& metrics) {
        if (!rect.intersects(exposed_)) {
            return;  // most fields of a wide panel lie outside the exposed part
        }
        // Length is measured along the reading direction, which is downwards in vertical mode.
        // Centring a text that is too long would cut off its beginning as well.
        const int length = vertical_ ? rect.height() : rect.width();
        const int along = metrics.horizontalAdvance(text) > length ? Qt::AlignLeft : Qt::AlignHCenter;
        Text(rect, Qt::AlignVCenter | along, text, vertical_);
    }

    void NoInputs() {
        static const QString kText = QStringLiteral("No inputs available");
        painter_.setFont(fonts_.field);
        painter_.setPen(palette_.noInputs);
        const QFontMetrics metrics(fonts_.field);
        const int w = metrics.horizontalAdvance(kText);
        const int h = metrics.height();
        // Vertical mode exchanges the corner too: at (MarginX, MarginY) the text would lie
        // right of a control that is only 2 x MarginY + 21 wide.
        Text(Device(size_.MarginX, size_.MarginY, size_.MarginX + w, size_.MarginY + h), Qt::AlignLeft | Qt::AlignTop,
             kText, vertical_);
    }

    void Stripes(std::int32_t field, std::int64_t gridBottom, std::int64_t band) {
        const std::vector<PatchStripe>& stripes = model_.Fields()[field].stripes;
        if (stripes.empty()) {
            return;
        }
        painter_.setFont(fonts_.stripe);
        const QFontMetrics metrics(fonts_.stripe);
        // The far edge of the bounds, not of the exposed part, so a stripe's rectangle is the same
        // whichever part is repainted.
        const std::int64_t far = vertical_ ? bounds_.width() : bounds_.height();
        std::int64_t x = geometry_.ColumnLeft(field, geometry_.FieldStart(field));
        const std::size_t count = stripes.size();
        for (std::size_t k = 0; k < count; ++k) {
            const std::int64_t w = stripes[k].width;
            // The correction a puts stripe borders midway between balls. With Ball 16, PitchX 18
            // and GroupGap 6, a first stripe of 8 columns ends at 144 + 0 + 2 = 146, halfway
            // between the ball ending at 142 and the next one at 150. A middle stripe of 8 then
            // spans 150, from midpoint to midpoint. A single stripe of 16 ends at 288 + 6 - 2 =
            // 292, the right edge of its last ball.
            std::int64_t a = size_.GroupGap;
            if (count == 1) {
                a = size_.Ball - size_.PitchX;
            } else if (k == 0) {
                a = (size_.Ball + size_.GroupGap - size_.PitchX) / 2;
            } else if (k == count - 1) {
                a = size_.GroupGap / 2 + 1;
            }
            const std::int64_t next = x + w * size_.PitchX + (w / 8 - 1) * size_.GroupGap + a;
            // Odd stripes are shaded from the control's edge through the text band, even ones only
            // beyond the band. StripFor uses the same parity, so the ground around a ball matches
            // the stripe under it.
            const bool shaded = k % 2 == 1;
            if (shaded) {
                Fill(Device(x, 0, next, band), palette_.stripeShade);
            } else {
                Fill(Device(x, band, next, far), palette_.stripeShade);
            }
            painter_.setPen(shaded ? palette_.shadedStripeText : palette_.plainStripeText);
            BandText(Device(x, gridBottom, next, band), ToQString(stripes[k].text), metrics);
            x = next;
        }
    }

    void ColumnNumbers(std::int32_t field) {
        // The numbers stand before the first row (horizontal) or column (vertical).
        if (h_.top() >= size_.MarginY) {
            return;
        }
        const int w8 = fonts_.digitW8;
        const int h8 = fonts_.digitH8;
        // Widened by a digit height on both sides, so a number is still drawn when its ball lies
        // just outside the exposed part.
        const PatchRange range = geometry_.ColumnsBetween(field, h_.left() - h8, h_.right() + 1 + h8);
        if (range.Empty()) {
            return;
        }
        painter_.setFont(fonts_.digit);
        painter_.setPen(palette_.text);
        const PatchField& data = model_.Fields()[field];
        const std::int64_t start = geometry_.FieldStart(field);
        for (std::int64_t g = range.first; g <= range.last; ++g) {
            // g counts over the whole panel, while the splitters count from the field's own first
            // column.
            const auto digits = ColumnDigits(ColumnNumber(data.splitters, g - start));
            // Centred on the ball itself, group gaps counted over the whole panel.
            const int centre = Px(geometry_.ColumnLeft(field, g) + size_.Ball / 2);
            for (std::size_t line = 0; line < digits.size(); ++line) {
                const int step = static_cast<int>(line);
                QRect rect;
                // Digits stay upright in both modes. The units stand nearest the grid, and further
                // digits step away from it: leftwards in vertical mode, upwards otherwise. With
                // MarginY 60 and h8 12, the units start at y 47 and the tens at 35.
                if (vertical_) {
                    rect = QRect(size_.MarginY - w8 - 2 - step * w8, centre - h8 / 2, w8, h8 + h8 % 2);
                } else {
                    // An odd digit width is rounded up to keep the box even about the centre: w8 =
                    // 7 gives a box of 8 starting 4 before it.
                    rect = QRect(centre - w8 / 2 - w8 % 2, size_.MarginY - h8 - 1 - step * h8, w8 + w8 % 2, h8);
                }
                Text(rect, Qt::AlignCenter, ToQString(digits[line]), false);
            }
        }
    }

    void RowLabels() {
        const int h = fonts_.rowH;
        // A label can be taller than its ball, so rows up to one label height outside the exposed
        // part are included.
        const PatchRange rows = geometry_.RowsBetween(h_.top() - h, h_.bottom() + 1 + h);
        painter_.setFont(fonts_.row);
        painter_.setPen(palette_.text);
        const std::int64_t gridRight = geometry_.GridRect().right;
        for (std::int64_t r = rows.first; r <= rows.last; ++r) {
            const auto row = static_cast<std::int32_t>(r);
            const std::int64_t centre = geometry_.RowTop(r) + size_.Ball / 2;
            const std::int64_t top = centre - h / 2;
            // The remainder keeps the full height for odd h: 13 splits into 6 above the centre and
            // 7 below.
            const std::int64_t bottom = centre + h / 2 + h % 2;
            const QString text = ToQString(RowMarginText(row, model_.TargetLabel(row)));
            // Even rows align right in the left margin, odd rows align left in the right margin.
            // As RowMarginText puts the label first on even rows only, the number ends up next to
            // the grid on both sides.
            if (row % 2 == 0) {
                Text(Device(2, top, size_.MarginX - 2, bottom), Qt::AlignRight | Qt::AlignVCenter, text, vertical_);
            } else {
                Text(Device(gridRight + 2, top, gridRight + size_.MarginX - 2, bottom), Qt::AlignLeft | Qt::AlignVCenter,
                     text, vertical_);
            }
        }
    }

    void FieldLabels(std::int64_t band) {
        painter_.setFont(fonts_.field);
        painter_.setPen(palette_.text);
        const QFontMetrics metrics(fonts_.field);
        for (std::int32_t field = 0; field < model_.FieldCount(); ++field) {
            const std::int64_t left = geometry_.ColumnLeft(field, geometry_.FieldStart(field));
            const std::int64_t right = geometry_.FieldRight(field);
            // A field without any width gets no label.
            if (right > left) {
                BandText(Device(left, band, right, band + fonts_.fieldH), ToQString(model_.Fields()[field].label),
                         metrics);
            }
        }
    }

    // Strip B for columns in an odd-numbered stripe of their field.
    [[nodiscard]] const QImage& StripFor(std::int32_t field, std::int32_t column) const {
        // With stripe widths {8, 8}, column 7 stops at index 0 and takes strip A, while column 8
        // stops at index 1 and takes B. A field without stripes takes A.
        std::int64_t end = 0;
        std::size_t index = 0;
        for (const PatchStripe& stripe : model_.Fields()[field].stripes) {
            end += stripe.width;
            if (column < end) {
                break;
            }
            ++index;
        }
        return index % 2 == 1 ? strips_.B() : strips_.A();
    }

    // A control pixel offset from the exposed part's corner in the image's pixels.
    [[nodiscard]] std::int64_t ToPixels(std::int64_t offset) const {
        // Each offset is scaled from the corner and rounded by itself, so rounding errors do not
        // add up from ball to ball. At ratio 1.5 an offset of 3 becomes 5.
        return ratio_ == 1.0 ? offset : std::llround(static_cast<double>(offset) * ratio_);
    }

    // Copies ball `ball` of `strip` to the cell at (hx, hy), clipped to the exposed part.
    void Blit(const QImage& strip, int ball, std::int64_t hx, std::int64_t hy) {
        // The ball size is already in image pixels, so only the position needs scaling.
        const int n = strips_.Ball();
        const std::int64_t dx = ToPixels((vertical_ ? hy : hx) - exposed_.x());
        const std::int64_t dy = ToPixels((vertical_ ? hx : hy) - exposed_.y());
        // memcpy knows no clipping, so the square is cut to the image here. A ball of 16 at dx =
        // -3 keeps x 0 to 12, and copying starts 3 pixels into the ball.
        const std::int64_t x0 = std::max<std::int64_t>(dx, 0);
        const std::int64_t x1 = std::min<std::int64_t>(dx + n, image_.width());
        const std::int64_t y0 = std::max<std::int64_t>(dy, 0);
        const std::int64_t y1 = std::min<std::int64_t>(dy + n, image_.height());
        if (x0 >= x1 || y0 >= y1) {
            return;
        }
        const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * sizeof(QRgb);
        const uchar* from = strip.constBits() + (y0 - dy) * strip.bytesPerLine() +
                            (std::int64_t{ball} * n + (x0 - dx)) * std::int64_t{sizeof(QRgb)};
        uchar* to = bits_ + y0 * bytesPerLine_ + x0 * std::int64_t{sizeof(QRgb)};
        for (std::int64_t y = y0; y < y1; ++y) {
            // Pixels are replaced rather than blended, ground included, so a ball drawn later
            // fully covers the one before it.
            std::memcpy(to, from, bytes);
            from += strip.bytesPerLine();
            to += bytesPerLine_;
        }
    }

    // What a column needs in each row, worked out once per field. The enable matrix is asked by
    // global column, whereas a row's target is compared by the column within its field.
    struct VisibleColumn {
        std::int64_t left;
        std::int64_t global;
        std::int32_t column;
        const QImage* strip;
        bool hover;
    };

    void Cells() {
        const PatchRange rows = geometry_.RowsBetween(h_.top(), h_.bottom() + 1);
        if (rows.Empty()) {
            return;
        }
        const PatchCell& hover = model_.Hover();
        const TargetBitMatrix& matrix = model_.Matrix();
        std::vector<VisibleColumn> columns;
        for (std::int32_t field = 0; field < model_.FieldCount(); ++field) {
            const PatchRange range = geometry_.ColumnsBetween(field, h_.left(), h_.right() + 1);
            if (range.Empty()) {
                continue;
            }
            columns.clear();
            const std::int64_t start = geometry_.FieldStart(field);
            for (std::int64_t g = range.first; g <= range.last; ++g) {
                const auto column = static_cast<std::int32_t>(g - start);
                columns.push_back({geometry_.ColumnLeft(field, g), g, column, &StripFor(field, column),
                                   hover.field == field && hover.column == column && hover.enable == 1});
            }
            for (std::int64_t r = rows.first; r <= rows.last; ++r) {
                const PatchRow& row = model_.Rows()[static_cast<std::size_t>(r)];
                const std::int64_t top = geometry_.RowTop(r);
                // The row lights up whatever hover.enable says; the column lights up only when it
                // is 1.
                const bool hoverRow = r == hover.row;
                for (const VisibleColumn& c : columns) {
                    if (!matrix.IsEnabled(r, c.global)) {
                        continue;  // a disabled cell leaves a gap, target or not
                    }
                    int ball = kBallPlain;
                    // The target ball goes before the hover ball, so a connection stays visible
                    // under the cursor.
                    if (row.targetField == field && row.targetColumn == c.column) {
                        ball = kBallTarget;
                    } else if (c.hover || hoverRow) {
                        ball = kBallHover;
                    }
                    Blit(*c.strip, ball, c.left, top);
                }
            }
        }
    }

    void Selection() {
        const PatchDragState& drag = model_.Drag();
        if (!drag.active) {
            return;
        }
        // When AllConnected holds, the applicable entries show the disconnect ball. Otherwise
        // entries that are already targets are skipped and keep the target ball from Cells, and
        // the rest show the connect ball.
        const bool allConnected = AllConnected(model_, drag.selection);
        for (const PatchCell& entry : drag.selection) {
            if (!Applicable(model_, entry) || (!allConnected && model_.IsTarget(entry))) {
                continue;
            }
            Blit(StripFor(entry.field, entry.column), allConnected ? kBallDisconnect : kBallConnect,
                 geometry_.ColumnLeft(entry.field, model_.GetGlobalColumn(entry.field, entry.column)),
                 geometry_.RowTop(entry.row));
        }
    }

    void HoverBox() {
        const PatchCell& hover = model_.Hover();
        // HoverValues indexes the model without checks, so a cell that does not exist has to be
        // turned away here.
        if (hover.enable != 1 || !model_.IsCell(hover)) {
            return;
        }
        const QFontMetrics metrics(fonts_.tip);
        const int w8 = fonts_.tipW8;
        const int h8 = fonts_.tipH8;
        QString captions[3];
        QString values[3];
        const auto texts = HoverValues(model_, hover);
        int captionWidth = 0;
        int valueWidth = 0;
        for (int k = 0; k < 3; ++k) {
            captions[k] = ToQString(kHoverCaptions[k]);
            values[k] = ToQString(texts[k]);
            captionWidth = std::max(captionWidth, metrics.horizontalAdvance(captions[k]));
            valueWidth = std::max(valueWidth, metrics.horizontalAdvance(values[k]));
        }
        const int width = captionWidth + valueWidth;
        // The mouse position stays as the mouse gave it, also in vertical mode.
        const int mx = model_.Mouse().x;
        const int my = model_.Mouse().y;
        // The box starts near 16 pixels right of the mouse, with half a digit of padding at each
        // end. The extra pixel of height makes room for the rule: with my = 100 and h8 = 14 the
        // lines start at 85, 100 and 114, and the rule runs at 99.
        const QRect box(mx - w8 / 2 + 16, my - h8 - 1, width + 2 * (w8 / 2), 3 * h8 + 1);
        if (!box.intersects(exposed_)) {
            return;
        }
        const QRectF local(box.translated(-exposed_.topLeft()));
        // The ground is combined on raw image pixels, so the box is scaled first; toAlignedRect
        // rounds outwards and covers pixels that are only partly inside.
        const QRect pixels(QRectF(local.topLeft() * ratio_, local.size() * ratio_).toAlignedRect());
        // Has to come before the texts and the rule, or their pixels would be combined with the
        // ground too.
        CombineHoverGround(image_, pixels, palette_.hoverGround.rgb(), model_.Night());
        painter_.setFont(fonts_.tip);
        painter_.setPen(palette_.hoverText);
        const int tops[3] = {my - h8 - 1, my, my + h8};
        for (int k = 0; k < 3; ++k) {
            painter_.drawText(QRect(mx + 16, tops[k], captionWidth, h8), Qt::AlignLeft | Qt::AlignTop, captions[k]);
            painter_.drawText(QRect(mx + captionWidth + 16, tops[k], valueWidth, h8), Qt::AlignLeft | Qt::AlignTop,
                              values[k]);
        }
        painter_.setPen(palette_.pen);
        // drawLine includes both end points, so + 15 makes the rule exactly as wide as the text.
        painter_.drawLine(mx + 16, my - 1, mx + width + 15, my - 1);
    }

    QImage& image_;
    const QRect exposed_;
    const QSize bounds_;
    const PatchPanelModel& model_;
    const PatchBallStrips& strips_;
    const PatchFonts& fonts_;
    const PatchGeometry geometry_;
    const PatchPanelSize& size_;
    const PatchPalette palette_;
    // Has to stay declared before h_, whose initialiser reads it.
    const bool vertical_;
    const QRect h_;  // the exposed rectangle in horizontal coordinates
    const qreal ratio_;  // image pixels per control pixel
    QPainter painter_;
    // Fetched once for the whole run, so the image's buffer must not be replaced while this object
    // lives.
    uchar* const bits_;  // the balls are copied straight into the picture
    const std::int64_t bytesPerLine_;
};

}  // namespace

void PaintPatchPanel(QImage& image, const QRect& exposed, const QSize& bounds, const PatchPanelModel& model,
                     const PatchBallStrips& strips, const PatchFonts& fonts) {
    // The temporary is destroyed at the end of this statement, which ends its QPainter and leaves
    // the image free for the caller.
    PanelPainter(image, exposed, bounds, model, strips, fonts).Run();
}

void CombineHoverGround(QImage& image, const QRect& rect, QRgb ground, bool night) {
    // Without an overlap the area is empty and both loops are skipped.
    const QRect area = rect.intersected(image.rect());
    // The alpha byte is 0 for OR and 0xFF for AND, so either way the image keeps its own alpha.
    const QRgb orBits = ground & 0x00FFFFFFu;
    const QRgb andBits = ground | 0xFF000000u;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            // What lies beneath shows through: by day a ground of 200 turns dark red (139, 0, 0)
            // into (203, 200, 200) and leaves white white. By night a ground of 56 turns white
            // into 56 and leaves black black.
            line[x] = night ? (line[x] & andBits) : (line[x] | orBits);
        }
    }
}

}  // namespace silta::patchpanel
