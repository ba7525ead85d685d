#include "controls/gainpanel/ui/gain_panel_art.h"

namespace silta::gainpanel {

QImage SwitchStrip(int, bool) { return {}; }
QImage LeverAtlas(bool) { return {}; }

}  // namespace silta::gainpanel
