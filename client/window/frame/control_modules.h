#pragma once
// The panel control modules the pages create by class ID. Start-up registers a module of
// the trusted plugin folders whose class is not registered yet, as installing it would:
// in the machine settings, or, where those cannot be written (a desktop user without
// rights), in the user's own settings, which the loader reads after the machine's. A page
// whose control still cannot be made shows why in its place.

#include <QStringList>

namespace silta {

// Registers the modules whose class is missing; the names of those that could not be
// registered, with the reason.
QStringList EnsureControlModulesRegistered();

}  // namespace silta
