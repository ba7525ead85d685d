/*
 * Holds a grid of check boxes, one row per device slot and one column per setting, and carries it
 * out on a network. The constructor notes which slots are occupied, SetChecked, RowAll and
 * ColumnAll edit the grid, and Apply then walks the slots and resets what is ticked. A tick alone
 * is not enough for the settings other than names: the ResetTypeHas functions also have to accept
 * the device's type.
 */
#include "client/core/dialogs/reset_rules.h"

#include <initializer_list>
#include <utility>

#include "client/core/pages/gain_lists.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/records/channel_source.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

using TypeRange = std::pair<int, int>;

// Both ends of a range are inclusive. With the gain ranges, type 7 matches {0, 7}, while 8 and 9
// fall in the gap before 10 and are refused.
bool InRanges(DeviceTypeCode type, std::initializer_list<TypeRange> ranges) {
    for (const TypeRange& r : ranges) {
        if (type >= r.first && type <= r.second) return true;
    }
    return false;
}

}  // namespace

bool ResetTypeHasGain(DeviceTypeCode type) {
    return InRanges(type, {{0, 7}, {10, 14}, {18, 24}, {26, 64}, {68, 119}});
}

// The phantom and PAD sets are the model's switches.
bool ResetTypeHasPhantom(DeviceTypeCode type) { return HasPhantomSwitch(type); }

bool ResetTypeHasPad(DeviceTypeCode type) { return HasPadSwitch(type); }

bool ResetTypeHasRoutableOutputs(DeviceTypeCode type) {
    return InRanges(type, {{0, 7}, {9, 9}, {15, 15}, {17, 17}, {32, 46}, {61, 65}, {68, 88}, {103, 119}});
}

// Occupancy is recorded once here and not refreshed; Apply asks the network again for the devices.
CSiltaResetChoice::CSiltaResetChoice(const CSiltaNetwork& network) {
    for (int slot = 0; slot < kSlots; ++slot) present_[size_t(slot)] = network.GetDevice(slot) != nullptr;
}

// Slots out of range are ignored here, whereas Checked and Present index directly and need a slot
// from 0 to 23.
void CSiltaResetChoice::SetChecked(int slot, ResetColumn column, bool on) {
    if (slot < 0 || slot >= kSlots) return;
    boxes_[size_t(slot)][size_t(column)] = on;
}

// Does not look at whether the slot holds a device, so an empty row can be ticked; Apply skips it.
void CSiltaResetChoice::RowAll(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    std::array<bool, kResetColumnCount>& row = boxes_[size_t(slot)];
    bool all = true;
    for (bool b : row) all = all && b;
    row.fill(!all);
}

void CSiltaResetChoice::ColumnAll(ResetColumn column) {
    bool all = true;
    // An empty slot counts as checked, or one gap would keep the column from ever being cleared.
    // The whole column is read before the second loop changes it, so the outcome doesn't depend on
    // slot order.
    for (int slot = 0; slot < kSlots; ++slot) all = all && (!present_[size_t(slot)] || Checked(slot, column));
    for (int slot = 0; slot < kSlots; ++slot) {
        if (present_[size_t(slot)]) SetChecked(slot, column, !all);
    }
}

void CSiltaResetChoice::Apply(CSiltaNetwork& network) const {
    for (int slot = 0; slot < kSlots; ++slot) {
        CSiltaDevice* device = network.GetDevice(slot);
        if (!device) continue;
        const DeviceTypeCode type = device->typeCode;
        const int inputs = int(device->GetInputCount(kAllChannelsKind));
        const int outputs = int(device->GetOutputCount(kAllChannelsKind));
        // Visits inputs, then outputs, turning each zero-based index into the channel number that
        // the device's setters take.
        const auto eachChannel = [&](auto&& visit) {
            for (int m = 0; m < inputs; ++m) visit(device->InputToChannel(m));
            for (int m = 0; m < outputs; ++m) visit(device->OutputToChannel(m));
        };
        if (Checked(slot, ResetColumn::Names)) eachChannel([&](int ch) { device->SetName(ch, u""); });
        if (Checked(slot, ResetColumn::Gain) && ResetTypeHasGain(type)) {
            eachChannel([&](int ch) {
                device->SetGain(ch, 0);
                // This goes by the connector kind alone, so a gain reset sets the PAD even when
                // the Pad column is not ticked.
                if (device->GetConnectorKind(ch) == kConnectorKindPad) device->SetPad(ch, 1);
            });
        }
        if (Checked(slot, ResetColumn::Phantom) && ResetTypeHasPhantom(type)) {
            for (int m = 0; m < inputs; ++m) device->SetPhantom(device->InputToChannel(m), 0);
        }
        if (Checked(slot, ResetColumn::Pad) && ResetTypeHasPad(type)) {
            for (int m = 0; m < inputs; ++m) {
                const int ch = device->InputToChannel(m);
                if (device->GetConnectorKind(ch) != kConnectorKindPad) continue;
                device->SetPad(ch, 1);
                // Only a gain above the ceiling is changed: 60 becomes 51, while 40 stays.
                if (device->GetGain(ch) > kResetPadGainCeiling) device->SetGain(ch, kResetPadGainCeiling);
            }
        }
        if (Checked(slot, ResetColumn::Matrix) && ResetTypeHasRoutableOutputs(type)) {
            for (int m = 0; m < outputs; ++m) device->SetSource(device->OutputToChannel(m), CSiltaChannelSource{});
        }
    }
}

}  // namespace silta
