#pragma once
// Paints the patch panel: column numbers, stripes, row and field labels, one ball per
// enabled cell, the drag selection and the hover box. Only the exposed rectangle is
// painted, into an image of that rectangle alone: a wide matrix is tens of thousands of
// pixels across, and every mouse move repaints.

#include <QImage>
#include <QRect>
#include <QSize>

namespace silta::patchpanel {

class PatchPanelModel;
class PatchBallStrips;
struct PatchFonts;

// `image` (Format_RGB32, at least the exposed size) takes the control's pixels from
// exposed.topLeft() on, at its device pixel ratio, which `strips` are drawn for;
// `bounds` is the whole control's size. Sizes are control pixels, except the image's own.
void PaintPatchPanel(QImage& image, const QRect& exposed, const QSize& bounds, const PatchPanelModel& model,
                     const PatchBallStrips& strips, const PatchFonts& fonts);

// Combines `rect` (image pixels) of `image` with `ground`: OR lightens by day, AND darkens by night.
void CombineHoverGround(QImage& image, const QRect& rect, QRgb ground, bool night);

}  // namespace silta::patchpanel
