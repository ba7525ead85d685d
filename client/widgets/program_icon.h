#pragma once
// The program's icon, drawn by our own code: a ring of devices.

#include <QIcon>

namespace silta {

QIcon ProgramIcon();

}  // namespace silta
