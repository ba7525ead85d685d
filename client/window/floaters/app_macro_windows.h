#pragma once
// What a document's macro windows take from the application that holds the windows: the
// application's own macro services (toolbars, dialogs, triggers, run state) and the two
// window lists. The application implements it; the windows never reach up to it.

#include "client/core/document/macro_host.h"

namespace silta {

class CSiltaFloaters;
class CSiltaMacroButtonWindows;

class ISiltaAppMacroWindows {
public:
    virtual ISiltaMacroHost& AppMacroHost() = 0;
    // None before the main frame exists.
    virtual CSiltaMacroButtonWindows* MacroButtons() const = 0;
    virtual CSiltaFloaters* Floaters() const = 0;

protected:
    ~ISiltaAppMacroWindows() = default;
};

}  // namespace silta
