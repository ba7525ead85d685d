#pragma once
// The main toolbar's images, drawn by our own code (16 x 16).

#include <QIcon>

#include <cstdint>

namespace silta {

// The image of a toolbar command; a null icon for an id without one.
QIcon ToolBarIcon(uint32_t commandId);

}  // namespace silta
