#pragma once
// The window's way in: EditDeviceLocalSettings and EditNetworkDeviceLocalSettings with the
// real requests and dialogs.

#include <cstdint>
#include <functional>

class QDialog;
class QWidget;

namespace silta {

class CSiltaNetwork;
class ISiltaPrompt;
class CSiltaLocalSettingsBaseDlg;

struct CSiltaLsEditorServices {
    ISiltaPrompt* prompt = nullptr;
    QWidget* parent = nullptr;
    std::function<CSiltaNetwork*()> activeConfiguration;
    std::function<bool()> online;
    // Runs a dialog modally; empty: exec(). Tests answer the editor's dialog here.
    std::function<int(QDialog&)> runDialog;
};

// The editor of the device on the interface port (network clear) or of the ring device in
// `slot` (network set). 1 when an editor was shown, else 0.
int RunLocalSettingsEditor(const CSiltaLsEditorServices& services, bool network, uint8_t slot);

}  // namespace silta
