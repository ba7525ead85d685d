#include "controls/gainpanel/ui/gain_panel_painter.h"

namespace silta::gainpanel {

void PaintGainPanel(QImage& frame, const GainPanelModel&, const QImage&, const QImage&) { frame.fill(Qt::white); }

}  // namespace silta::gainpanel
