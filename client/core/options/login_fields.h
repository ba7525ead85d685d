#pragma once
// What the start-up log-in and mode dialog shows and what it gives back to the client
// options, and which credentials the person may change there. The dialog only exchanges
// these fields; the start-up copies them from and to the options.

#include "client/core/options/options.h"
#include "client/core/runner/runner_ui.h"

namespace silta {

// The start-up dialog's control modes; none until the person picks one.
inline constexpr int kControlModeNone = -1;
inline constexpr int kControlModeOffline = 0;
inline constexpr int kControlModeOnline = 1;

struct CSiltaModesFields {
    CSiltaLoginFields login;
    bool showAtStartup = false;
    int controlMode = kControlModeNone;
};

// Which credential controls can be changed.
struct CSiltaLoginLocks {
    bool userNameReadOnly = false;
    bool passwordReadOnly = false;
    bool rememberEnabled = true;

    friend bool operator==(const CSiltaLoginLocks&, const CSiltaLoginLocks&) = default;
};

// Workstation mode fixes the account: the user name, the password and the remember box
// are locked. When the workstation knows no password, the log-in that going online
// brings up asks for it.
CSiltaLoginLocks GetModesLocks(const CSiltaOptions& options);

// The dialog's fields from the options: the mode as online when OnlineMode is above 0.
CSiltaModesFields LoadModesFields(const CSiltaOptions& options);

// After OK: the credentials become known. A dialog confirmed without a mode stores
// offline, so the client never goes online without being asked to.
void StoreModesFields(const CSiltaModesFields& fields, CSiltaOptions& options);

}  // namespace silta
