#pragma once
// The dialogs the document's commands open, as slots that the window layer fills: an
// empty slot is a dialog not plugged in yet, and its command stays disabled. Each runs
// modally on the GUI thread; none is called with the network lock held.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "model/network/network.h"
#include "script/framework/autocalibrate_setup.h"

namespace silta {

class CSiltaDocTqs;

// The network configuration dialog's outcome.
struct CSiltaNetworkConfigResult {
    bool ok = false;
    bool changed = false;      // the dialog's modified flag
    bool writeDevices = false; // "OK && Write": the device writing dialog follows
};

// What the set-multiple dialog is given besides the network.
struct CSiltaSetMultipleArgs {
    uint8_t slot = 255;
    int32_t portGroup = -1;
    int32_t madiPort = -1;     // the tree's, else the view's
    int32_t madiCatPort = -1;  // the tree's, else the view's
    int32_t cardPort = -1;
    int32_t video = 0;         // 1 when the video matrix is selected, else the video page flag

    friend bool operator==(const CSiltaSetMultipleArgs&, const CSiltaSetMultipleArgs&) = default;
};

// The modeless autocalibration dialog; destroying it destroys its window.
class ISiltaAutocalibrateDialog {
public:
    virtual ~ISiltaAutocalibrateDialog() = default;
    // Whether it holds changes the document keeps.
    virtual bool HasChanges() const = 0;
};

struct CSiltaDocumentDialogs {
    std::function<CSiltaNetworkConfigResult(CSiltaNetwork&)> configure;
    std::function<void(CSiltaNetwork&)> writeDevices;
    // The matrix visibility and set-multiple dialogs: true after OK with changes.
    std::function<bool(CSiltaNetwork&)> matrixVisibility;
    std::function<bool(CSiltaNetwork&, const CSiltaSetMultipleArgs&)> setMultiple;
    std::function<bool(uint8_t slot, CSiltaNetwork&)> setMultipleVideo;
    // True after OK: the network was reset.
    std::function<bool(CSiltaNetwork&)> reset;
    // The chosen entry of the graphics size list after OK.
    std::function<std::optional<int>()> setSize;
    // Creates and shows the modeless dialog; none when it could not be made.
    std::function<std::unique_ptr<ISiltaAutocalibrateDialog>(CSiltaAutocalibrateSetup&, CSiltaNetwork&,
                                                             CSiltaDocTqs&)>
        autocalibrate;
};

}  // namespace silta
