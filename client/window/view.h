#pragma once
// The document/view layer of the console window. Each open document has three views, in
// this order: the device tree, the info pane and the page view. The frame around them
// (ISiltaViewHost) passes every view hint to them in that order, leaving out the view
// that sent it, and gives them what they read of the client around the document.
//
// GUI thread only.

#include <QColor>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "client/core/app/view_hints.h"
#include "model/users/privileges.h"

namespace silta {

class CSiltaDocTqs;
class CSiltaFloaters;
class CSiltaOptions;
class ISiltaPrompt;
class SettingsStore;

class ISiltaView {
public:
    virtual ~ISiltaView() = default;
    // `sender` is the view that sent the hint (none from the frame or the document).
    virtual void OnUpdate(ISiltaView* sender, uint32_t hint, const CSiltaViewHintInfo* info) = 0;
};

// The dialogs of other parts of the client that the views open. An empty slot is a
// dialog not plugged in yet: its command is disabled.
struct CSiltaViewDialogs {
    // The local-settings editor: network flag, ring slot (255: choose).
    std::function<void(bool network, uint8_t slot)> editLocalSettings;
    // The health dialog of the device at a ring slot.
    std::function<void(uint8_t slot)> showDeviceHealth;
    // The colour dialog (any colour, fully open); none when cancelled.
    std::function<std::optional<QColor>(const QColor& initial)> chooseColor;
};

class ISiltaViewHost {
public:
    virtual ~ISiltaViewHost() = default;

    virtual CSiltaDocTqs& Document() = 0;
    // The hint to the document's views in order (tree, info pane, page view), except
    // `sender`. Never called with the network lock held.
    virtual void UpdateAllViews(ISiltaView* sender, uint32_t hint, const CSiltaViewHintInfo* info) = 0;
    // Marks the document modified.
    virtual void SetModified() = 0;
    // Makes `view` the frame's active view (it takes the keyboard focus).
    virtual void ActivateView(ISiltaView& view) = 0;

    // Whether the online session runs (the client-wide online test).
    virtual bool SessionRunning() const = 0;
    // Wakes the online session's push thread after an edit set a change flag.
    virtual void WakeSession() = 0;
    // The logged-in account's category and masks.
    virtual CSiltaPrivileges Privileges() const = 0;
    virtual const CSiltaOptions& Options() const = 0;
    // The main toolbar's graphic size index (0-12, 4 by default).
    virtual int GraphicSizeIndex() const = 0;

    // The application profile (user scope; sections are subkeys of
    // "Software\Siltavox\Client"); none keeps nothing.
    virtual SettingsStore* Profile() = 0;
    virtual ISiltaPrompt& Prompt() = 0;
    virtual const CSiltaViewDialogs& Dialogs() const = 0;
    // The floating level meters while they serve this document; none otherwise.
    virtual CSiltaFloaters* Floaters() { return nullptr; }
};

// The profile key of a section, "Software\Siltavox\Client\<section>".
inline std::string ProfileKey(std::string_view section) {
    return std::string("Software\\Siltavox\\Client\\").append(section);
}

}  // namespace silta
