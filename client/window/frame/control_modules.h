#pragma once
// The panel control modules the pages create by class ID: each must be registered in the
// machine settings. Start-up registers a module of the trusted plugin folders whose class
// is not registered yet, as installing it would; where the machine settings cannot be
// written (a desktop user without rights), the module stays unregistered and the pages
// that need it say so.

#include <QStringList>

namespace silta {

// Registers the modules whose class is missing; the names of those that could not be
// registered, with the reason.
QStringList EnsureControlModulesRegistered();

}  // namespace silta
