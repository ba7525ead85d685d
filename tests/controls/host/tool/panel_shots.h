#pragma once
// Pictures of a panel in each of its modes, for people to look at and to catch a panel
// that paints nothing.

#include "controls/host/dispatch_driver.h"

#include <QString>
#include <QTextStream>

namespace silta::controls::tool {

// Writes "<stem>-<day|night>-<horizontal|vertical>-size<n>.png" into `folder` for sizes 0,
// 4 and 12 (the gain panel has no vertical mode); false when a picture is blank or cannot
// be written.
bool WritePanelShots(DispatchDriver& driver, const QString& stem, const QString& folder,
                     QTextStream& out);

}  // namespace silta::controls::tool
