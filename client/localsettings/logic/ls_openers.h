#pragma once
// Opening an editor: the read, the editor kind, the inputs. The window layer supplies the
// services (the real requests by default) and the modal run of the editor's dialog.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/localsettings/logic/editor_model.h"
#include "model/protocol/replies.h"

namespace silta {

struct CSiltaLsOpenServices {
    // Request 8 and request 18; empty: the real requests (ls_requests.h).
    std::function<bool(LocalSettingsReply&)> readDevice;
    std::function<bool(uint8_t slot, LocalSettingsReply&)> readNetwork;
    // The active document's network, none without a document.
    std::function<CSiltaNetwork*()> activeConfiguration;
    std::function<bool()> online;
    // A message box outside an editor ("Failed to read local settings").
    std::function<void(const std::u16string& text, uint32_t style)> message;
    // Makes the kind's model; empty: the family registry (generic fallback).
    std::function<std::unique_ptr<CSiltaLocalSettingsEditorModel>(LsEditorKind)> makeModel;
    // Runs the editor modally: the model is made, not yet opened.
    std::function<void(CSiltaLocalSettingsEditorModel& model, CSiltaLocalSettingsEditorModel::Inputs inputs)> show;
};

// Network flag set: as EditNetworkDeviceLocalSettings(slot). Clear: reads the device on the
// interface port and opens its editor in device mode. 1 when an editor was shown, else 0.
int EditDeviceLocalSettings(CSiltaLsOpenServices& services, const int& network, uint8_t slot);
// Reads the ring device in `slot` and opens its editor in network mode; 1 or 0 as above.
int EditNetworkDeviceLocalSettings(CSiltaLsOpenServices& services, uint8_t slot);

}  // namespace silta
