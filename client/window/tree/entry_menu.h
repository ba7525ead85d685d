#pragma once
// Tracks a popup menu composed as data (client/core menus) at a screen position.

#include <QPoint>

#include <cstdint>
#include <optional>
#include <vector>

#include "client/core/pages/device_tree_commands.h"

class QWidget;

namespace silta {

// The chosen command, none when the menu was dismissed.
std::optional<uint16_t> TrackEntryMenu(QWidget* parent, const std::vector<CSiltaContextMenuEntry>& entries,
                                       const QPoint& globalPos);

}  // namespace silta
