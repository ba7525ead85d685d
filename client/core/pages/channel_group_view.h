#pragma once
// The inputs or outputs of one device as a page, label or floater shows them: the whole
// device (its own ports) or one channel group of it, as rows 0 to Count() - 1. A row maps
// to the channel index of the device's channel set and to the device-wide input or output
// index; a device-wide index maps back to its row.
//
// Rows never exceed 64, the most rows a page has, whatever the group holds, unless the
// view is made with a larger limit (the matrix page routes every output of a group). The
// view reads the device on every call; callers hold the network lock.

#include <cstdint>

namespace silta {

class CSiltaDevice;

// The group a page shows: at most one index is set (-1 none); none set is the whole
// device. The MADI CAT entry c is the device's group c (0 the Tova port group on the
// types that have one, 1 the MADI CAT stream).
struct ChannelGroup {
    int32_t portGroup = -1;
    int32_t madiPort = -1;
    int32_t madiCatPort = -1;
    int32_t cardPort = -1;

    friend bool operator==(const ChannelGroup&, const ChannelGroup&) = default;
};

class CSiltaChannelGroupView {
public:
    static constexpr int kMaxRows = 64;
    // The count kind of the whole device: its own ports, not its MADI CAT groups.
    static constexpr int kWholeDeviceKind = 0;

    CSiltaChannelGroupView(const CSiltaDevice& device, const ChannelGroup& group, bool inputs,
                           int maxRows = kMaxRows);

    // Rows of the group, at most the view's limit (kMaxRows unless made with another).
    int Count() const;
    // The channel index of a row; -1 outside 0..Count() - 1 or where the model has none.
    int RowToChannel(int row) const;
    // The device-wide input or output index of a row; -1 outside.
    int RowToIndex(int row) const;
    // The row of a device-wide input or output index; -1 outside the group or its rows.
    int IndexToRow(int index) const;
    // The row of a channel index: an input (or output) whose index lies in the group.
    int ChannelToRow(int channel) const;

    const ChannelGroup& Group() const { return group_; }
    bool Inputs() const { return inputs_; }

private:
    int GroupCount() const;          // the model's count, uncapped
    int RowToIndexUnchecked(int row) const;
    int IndexToRowUnchecked(int index) const;

    const CSiltaDevice& device_;
    ChannelGroup group_;
    bool inputs_;
    int maxRows_;
};

}  // namespace silta
