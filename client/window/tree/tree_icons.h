#pragma once
// The device tree's 16 x 16 images, by the indexes of TreeImage (client/core/pages/device_tree.h):
// root, present devices by link count, alarm, absent devices, sub-entry and the status
// entries. Drawn once, on first use (a QApplication must exist).

#include <QIcon>

namespace silta {

// The image at `index` (0-15); an empty icon outside that range and for the unused 10, 11.
const QIcon& TreeIcon(int index);

}  // namespace silta
