#pragma once
// Every dispatch method of both panels, called once or more in an order that gives known
// results, and the demo content the pictures show.

#include "controls/host/dispatch_driver.h"

#include <QTextStream>

namespace silta::controls::tool {

// Runs the panel's script, printing each call and its result; false on any mismatch or
// when the script misses a dispatch id of the interface.
bool RunCallScript(DispatchDriver& driver, QTextStream& out);

// Fills the panel with a routing or a lever set worth looking at.
bool LoadDemo(DispatchDriver& driver);

}  // namespace silta::controls::tool
