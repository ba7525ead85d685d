#pragma once
// What the page view asks of its pages. One interface for all eight pages: each page
// overrides what it has and inherits a default that does nothing for the rest (a query
// without an answer returns -1, 255 or none). A page is a QWidget that implements it.
//
// Also the floating meters' operations the view drives, and the view's side that the
// pages reach (pending refreshes of other pages).
//
// GUI thread only. Pages take the network lock themselves while they read the model;
// the view never calls them with the lock held.

#include <cstdint>

#include "client/core/pages/page_sets.h"

class QWidget;

namespace silta {

// The view as the pages see it.
class ISiltaPageView {
public:
    virtual ~ISiltaPageView() = default;
    // Has another page run the named refresh before it is next shown.
    virtual void MarkPending(PendingRefresh refresh) = 0;
    // Drops a refresh that the page's own change made needless.
    virtual void ClearPending(PendingRefresh refresh) = 0;
};

class ISiltaPage {
public:
    static constexpr uint8_t kNoSlot = 255;

    virtual ~ISiltaPage() = default;

    // The view gives each page its back pointer once the page is in place.
    virtual void SetPageView(ISiltaPageView* /*view*/) {}

    // ---- Building for the document's selection.
    virtual void ShowDevice() {}      // status, video status, video inputs and outputs
    virtual void ShowSelection() {}   // inputs
    virtual void RebuildOutputs() {}  // outputs
    virtual void BuildMatrix() {}     // matrix, video matrix

    // ---- Refreshes.
    virtual void RefreshValues() {}            // status, the video pages
    virtual void RefreshRightsAndLevels() {}   // inputs
    virtual void RefreshAnalogValues() {}      // inputs
    virtual void RefreshPadLimits(bool /*padFunction*/) {}  // inputs
    virtual void RefreshOutputLabels() {}      // inputs
    // Inputs: one channel after a name (`name`) or a gain, PAD or phantom (`settings`) change.
    virtual void RefreshChannel(int /*channel*/, bool /*name*/, bool /*settings*/) {}
    virtual void RefreshGains() {}             // inputs, outputs
    virtual void RefreshRowStates() {}         // outputs
    virtual void UpdateOutputChannel(int /*channel*/) {}  // outputs
    virtual void RefreshSources() {}           // outputs
    virtual void UpdatePanelEnable() {}        // matrix, video matrix
    virtual void UpdateRowTarget(int /*channel*/) {}      // matrix, video matrix
    virtual void RefreshColumnLabels() {}      // matrix, video matrix
    virtual void RefreshRowLabels() {}         // matrix, video matrix
    virtual void RefreshTargets() {}           // matrix, video matrix
    virtual void RefreshLabels() {}            // video inputs
    virtual void RefreshRouting() {}           // video outputs
    virtual void RefreshName(int /*channel*/) {}          // video status, inputs, outputs
    // Every row's name edit from the model: inputs, outputs and the video pages.
    virtual void RefreshNames() {}

    // ---- Size. `index` is the graphic size index 0-12; the matrices pass it to their
    // patch panel, the inputs and outputs pages to their gain panels.
    virtual void SetPanelSize(int /*index*/) {}
    virtual void ResizePanel() {}              // matrix, video matrix
    // The size the page needs to show everything; -1 when it has no say.
    virtual int ContentWidth() const { return -1; }
    virtual int ContentHeight() const { return -1; }

    // ---- Focus.
    virtual bool FocusChannel(int /*input*/) { return false; }      // inputs: device-wide input
    virtual bool FocusOutputGain(int /*output*/) { return false; }  // outputs
    virtual QWidget* GetFocusTarget() { return nullptr; }           // inputs
    virtual QWidget* GetRememberedNameEdit() { return nullptr; }    // outputs
    virtual void SaveFocus() {}                                     // inputs
    virtual void RestoreFocus(bool /*onlyIfFocused*/) {}            // inputs
    virtual void RememberFocusRow() {}                              // outputs
    virtual void RestoreFocusRow(bool /*onlyIfFocused*/) {}         // outputs

    // ---- Client options.
    virtual void PushNightMode(bool /*on*/) {}        // inputs, outputs, matrix, video matrix
    virtual void PushProtection(bool /*on*/) {}       // matrix, video matrix
    virtual void PushVerticalMatrix(bool /*on*/) {}   // matrix, video matrix

    // The ring slot of the device the page shows (255 none).
    virtual uint8_t ShownDeviceSlot() const { return kNoSlot; }
};

// The floating meters, as far as the page view drives them.
class ISiltaFloaters {
public:
    virtual ~ISiltaFloaters() = default;
    virtual void RefreshFloaters() = 0;
    virtual void UpdateFloaterLevels() = 0;
    virtual void RefreshFloaterSettings() = 0;
    virtual void ApplyPadFunctionLimits(bool padFunction) = 0;
    // Every floater whose channel exists shows the channel's name.
    virtual void RefreshFloaterNames() = 0;
};

}  // namespace silta
