#pragma once
// Plugs the dialogs of the application's commands and the request runner's choice dialogs
// into a client application. The program and the window tests call this one function, so
// both run the same dialogs; later dialogs join it.

namespace silta {

class CSiltaApp;

void PlugInDialogs(CSiltaApp& app);

}  // namespace silta
