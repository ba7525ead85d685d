#pragma once
// Paints the whole gain panel into an image of the control's size.

#include "controls/gainpanel/logic/gain_panel_model.h"

#include <QImage>

namespace silta::gainpanel {

// `frame` must be Format_RGB32 (the hover box is combined by raster operations); its device
// pixel ratio scales the drawing.
void PaintGainPanel(QImage& frame, const GainPanelModel& model, const QImage& strip, const QImage& atlas);

}  // namespace silta::gainpanel
