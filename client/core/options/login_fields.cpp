/*
 * Carries the log-in settings from the client options to the start-up dialog's fields and back,
 * and locks the credentials in workstation mode.
 */
#include "client/core/options/login_fields.h"

namespace silta {

CSiltaLoginLocks GetModesLocks(const CSiltaOptions& options) {
    if (options.WorkstationMode == 0) return {};
    // In order: name read-only, password read-only, remember box disabled.
    return CSiltaLoginLocks{true, true, false};
}

CSiltaModesFields LoadModesFields(const CSiltaOptions& options) {
    CSiltaModesFields fields;
    fields.login = CSiltaLoginFields{options.name, options.password, options.RememberPassword != 0};
    fields.showAtStartup = options.CheckOnlineModeAtStartup != 0;
    fields.controlMode = options.OnlineMode > 0 ? kControlModeOnline : kControlModeOffline;
    return fields;
}

void StoreModesFields(const CSiltaModesFields& fields, CSiltaOptions& options) {
    // No choice is -1, below online's 1, and so stores 0.
    options.OnlineMode = fields.controlMode >= kControlModeOnline ? 1 : 0;
    options.CheckOnlineModeAtStartup = fields.showAtStartup ? 1 : 0;
    options.name = fields.login.userName;
    options.password = fields.login.password;
    options.RememberPassword = fields.login.rememberPassword ? 1 : 0;
    options.CredentialsKnown = true;
}

}  // namespace silta
