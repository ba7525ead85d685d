#pragma once
// The matrix page without its widget: which source devices become fields of the patch
// panel, with what columns, labels, stripes and splitters; what each output row shows as
// its target; whether the panel is enabled; and the write a routing choice makes. The
// page drives the panel through ISiltaPatchPanelCalls, so tests pass a recording fake and
// the window passes the control's dispatch driver.
//
// Every operation takes the network lock itself (it is re-entrant) and holds it while it
// reads the model and calls the panel.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/pages/channel_group_view.h"
#include "client/core/pages/page_rights.h"
#include "client/core/pages/page_sets.h"
#include "model/records/channel_source.h"
#include "model/traits/device_type_code.h"

namespace silta {

class CSiltaDevice;
class CSiltaNetwork;

// The patch panel's dispatch methods, by their names; arguments and results as the
// control declares them (long: int32_t, BOOL: bool, BSTR: text).
class ISiltaPatchPanelCalls {
public:
    virtual ~ISiltaPatchPanelCalls() = default;

    virtual bool bSetDimensions(int32_t rows, int32_t fields) = 0;
    virtual int32_t lGetFieldData(int32_t field) = 0;
    virtual bool bSetTarget(int32_t row, int32_t field, int32_t column) = 0;
    virtual bool bSetColumnLabel(int32_t field, int32_t column, std::u16string_view label) = 0;
    virtual bool bSetFieldLabel(int32_t field, std::u16string_view label) = 0;
    virtual int32_t lGetWidth() = 0;
    virtual int32_t lGetHeight() = 0;
    virtual void vSetEnabled(bool enabled) = 0;
    virtual bool bSetSize(int32_t index) = 0;
    virtual bool bSetFieldData(int32_t field, int32_t data) = 0;
    virtual bool bSetFieldColumns(int32_t field, int32_t columns) = 0;
    virtual int32_t lGetFields() = 0;
    virtual bool bSetRowLabel(int32_t row, std::u16string_view label) = 0;
    virtual bool bSetTargetImplicit(int32_t row, std::u16string_view text) = 0;
    virtual bool bSetFieldTTText(int32_t field, std::u16string_view text) = 0;
    virtual void vSetTTText(std::u16string_view text) = 0;
    virtual bool bSetFieldSplitter(int32_t field, int32_t position) = 0;
    virtual bool bSetFieldStripe(int32_t field, int32_t width, std::u16string_view text) = 0;
    virtual void vSetProtection(bool enabled) = 0;
    virtual void vSetNightMode(bool enabled) = 0;
    virtual bool bSetTargetDisabled(int32_t row, int32_t field, int32_t column) = 0;
    virtual void vSetVertical(bool enabled) = 0;
};

// ---- Texts.

// "ID n" and, for a named device, ": " and its name: the panel's hover texts.
std::u16string MatrixDeviceTipText(uint8_t id, std::u16string_view name);
// "ID n" and, for a named device, " — " and its name: a field's label.
std::u16string MatrixFieldLabel(uint8_t id, std::u16string_view name);

// A source outside the network is described differently by a build and by the later
// refreshes; both texts are kept as they are.
enum class MatrixTextOrigin { Build, Refresh };

// ---- What a build leaves behind.

enum class MatrixBuildOutcome {
    NotBuilt,  // no device, or an analog satellite: the panel keeps its content
    Hidden,    // no output to route: hide the panel, content size 0 x 0
    Built,     // show the panel, then UpdatePanelEnable and size it
};

// What the page knows of the panel it built: the device and group, the device's type and
// row count at the time, and the field of each source device with its column count (so
// that rows find their field without asking the panel for every field's data).
struct CSiltaMatrixLayout {
    static constexpr int kSlots = 24;

    uint8_t slot = 255;
    ChannelGroup group;
    DeviceTypeCode type = 255;  // as built; 255 before the first build
    int rows = 0;
    bool hidden = false;
    std::array<int32_t, kSlots> fieldOfDevice = MakeNoFields();
    std::array<int32_t, kSlots> columnsOfDevice{};
    std::vector<uint8_t> deviceOfField;

private:
    static constexpr std::array<int32_t, kSlots> MakeNoFields() {
        std::array<int32_t, kSlots> fields{};
        fields.fill(-1);
        return fields;
    }
};

// What a routing write leaves for the caller once the lock is released: while online,
// set the session's wake-up event; mark the document modified; set and clear the page
// view's pending refreshes.
struct CSiltaRoutingWrite {
    bool written = false;
    bool wakeSession = false;
    std::vector<PendingRefresh> markPending;
    std::vector<PendingRefresh> clearPending;
};

class CSiltaMatrixRules {
public:
    // Rebuilds the whole panel for the device in `slot` and the group it shows.
    MatrixBuildOutcome BuildMatrix(const CSiltaNetwork& network, uint8_t slot, const ChannelGroup& group,
                                   ISiltaPatchPanelCalls& panel);

    // Hint 16: the routing source of `channel` of the page's device changed.
    void UpdateRowTarget(const CSiltaNetwork& network, int channel, ISiltaPatchPanelCalls& panel) const;
    // The pending refreshes, when the matrix tab is shown.
    void RefreshColumnLabels(const CSiltaNetwork& network, ISiltaPatchPanelCalls& panel) const;
    void RefreshRowLabels(const CSiltaNetwork& network, ISiltaPatchPanelCalls& panel) const;
    void RefreshTargets(const CSiltaNetwork& network, ISiltaPatchPanelCalls& panel) const;
    // Offline always enabled; online by the matrix right of the page's device.
    void UpdatePanelEnable(const CSiltaNetwork& network, const CSiltaPageRightsContext& rights,
                           ISiltaPatchPanelCalls& panel) const;

    // The panel's vConnectionSelected: stores the row's new source (field -1 and column -1
    // disconnect), with change flag 2 while `online`. Nothing is written unless the slot
    // still holds a device of the type the panel was built for and the row is one of its
    // outputs; then the row's target is set again from the model instead.
    CSiltaRoutingWrite OnConnectionSelected(CSiltaNetwork& network, int32_t row, int32_t field, int32_t column,
                                            bool online, ISiltaPatchPanelCalls& panel) const;

    const CSiltaMatrixLayout& Layout() const { return layout_; }

private:
    // The page's device when it is routed on this page (not hidden, not a satellite).
    const CSiltaDevice* ShownDevice(const CSiltaNetwork& network) const;
    CSiltaChannelGroupView Rows(const CSiltaDevice& device) const;
    void SetRowTarget(const CSiltaNetwork& network, int32_t row, const CSiltaChannelSource& source,
                      MatrixTextOrigin origin, ISiltaPatchPanelCalls& panel) const;

    CSiltaMatrixLayout layout_;
};

}  // namespace silta
