#pragma once
// The float level widget as rules: the lever a connector kind gives, the value under a
// point of the track and a wheel step, the bar's whole pixels per dB, the lever menu, the
// PFL targets, and what the floater list reads from the network for each meter on every
// update. The widget and the floater windows only draw and route what these give.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "client/core/pages/page_rights.h"
#include "client/core/session/log_window_commands.h"
#include "model/traits/device_type_code.h"

namespace silta {

class CSiltaDevice;
class CSiltaNetwork;

// The channel index of a floater's input or output number, counted over the whole device
// as the pages' meters count it (an FX's MADI CAT inputs follow its own ports); -1 when the
// device has no such input or output.
int FloaterChannelIndex(const CSiltaDevice& device, int number, bool input);

// ---- The lever.

struct FloatLeverScale {
    int minimum = -1;
    int step = -1;
    int steps = -1;
    int colourSteps = -1;
    std::vector<int> table;  // steps + 1 values when the lever has its own positions
    bool lever = false;
    bool phantomBadge = false;
    bool padBadge = false;
    // Set only for kind 5 with the PAD function option: the lever stops at the limits.
    bool padFunction = false;
    int padLower = 11;
    int padUpper = 51;

    // The lever's ends: the table's when it has one (kind 6 reaches 10, past 6 linear).
    int Minimum() const { return table.empty() ? minimum : table.front(); }
    int Maximum() const { return table.empty() ? minimum + step * steps : table.back(); }
    bool Contains(int value) const { return lever && value >= Minimum() && value <= Maximum(); }
    friend bool operator==(const FloatLeverScale&, const FloatLeverScale&) = default;
};

// The lever of a connector kind (kinds 1-7; any other: no lever, scale -1).
FloatLeverScale GetFloatLeverScale(int connectorKind, uint32_t guiEnableFlags);

// The value at a point `fromLow` pixels from the low end of a track `length` pixels long
// (the low end is the bottom of an upright lever, the left of a lying one): linear steps,
// or the nearest table entry (a tie goes up); then the PAD function's limit for the PAD
// state. The minimum for a track without length.
int ValueFromPoint(const FloatLeverScale& scale, int fromLow, int length, bool padOn);
// One wheel notch up or down from `value`, with the PAD function's limit.
int WheelValue(const FloatLeverScale& scale, int value, bool up, bool padOn);
// The fraction of the track (0 at the low end, 1 at the high end) a value sits at.
double LeverFraction(const FloatLeverScale& scale, int value);
// The knob image row (0-5) a value is drawn with.
int KnobImageRow(const FloatLeverScale& scale, int value);

// ---- The bar.

inline constexpr int kFloatLevelRange = 60;
// The bar's length for `available` pixels: 60 x k + 1 with k whole pixels per dB, at least 2.
int FloatBarPixels(int available);
// The readout: "OVR", or the level below 0 dB with one decimal ("-10.0", "0.0").
std::u16string FloatLevelReadout(int level, bool over);

// ---- The lever menu ("LeverCommands").

inline constexpr uint16_t kCmdShowLever = 151;
inline constexpr uint16_t kCmdGoToChannel = 32797;
inline constexpr uint16_t kCmdGroupFloaters = 32935;
inline constexpr uint16_t kCmdUngroupFloaters = 32936;
inline constexpr uint16_t kCmdUnisizeFloaters = 32937;
inline constexpr uint16_t kCmdStackFloaters = 32938;
inline constexpr uint16_t kCmdPflFirst = 57516;
inline constexpr size_t kMaxPflTargets = 8;

struct FloatLevelMenuState {
    bool hasLeverOrBadge = false;
    bool leverShown = false;
    bool selected = false;
    int selectedCount = 0;  // selected floaters, this one included
    bool grouped = false;
};
struct FloatLevelMenuItem {
    uint16_t id = 0;  // 0: separator
    std::u16string text;
    bool checked = false;
};
// The menu's items in order; the PFL targets' names become 57516.. (at most 8).
std::vector<FloatLevelMenuItem> BuildLeverMenu(const FloatLevelMenuState& state,
                                               std::span<const std::u16string> pflNames);

struct PflTarget {
    std::u16string name;
    uint8_t deviceId = 0;  // ring slot of the PFL device
    int output = 0;        // index among its outputs
    DeviceTypeCode type = 255;  // the PFL device's type when the menu offered it
};
// Outputs named "pfl" or "pfl ..." (any case) of every device in slot order (online only
// live ones the user may route), for an input floater whose input the audio input map
// carries. The caller holds the network lock.
std::vector<PflTarget> CollectPflTargets(const CSiltaNetwork& network, uint8_t slot, int channel, bool input,
                                         const CSiltaPageRightsContext& context);
// Routes the target's output from input `channel` of the device in `slot`, under the
// network lock, when the target's device is still the type the menu offered (a device
// swapped meanwhile gets nothing). Online the output is marked for sending. The output's
// channel, or -1 when nothing was written.
int RouteToPflTarget(CSiltaNetwork& network, const PflTarget& target, uint8_t slot, int channel, bool online);

// ---- What a meter shows.

// The widget's state that the floater list writes.
struct FloatLevelValues {
    bool gainEnabled = false;
    bool phantomEnabled = false;
    bool padEnabled = false;
    bool meterEnabled = false;
    int warning = 30;
    int level = 0;  // 0..60
    bool over = false;
    int gain = 0;
    bool phantom = false;
    bool pad = false;

    friend bool operator==(const FloatLevelValues&, const FloatLevelValues&) = default;
};

struct FloaterChannel {
    uint8_t slot = 255;
    int channel = -1;  // among the inputs or the outputs
    bool input = true;
};

// Reads the meter's rights, level, over warning and settings from the network into
// `values` (the caller holds the network lock); true when something shown changed.
// `scale` limits the gain taken; a warning level below 0 or outside 0..60 is ignored.
bool UpdateFloaterValues(const CSiltaNetwork& network, const FloaterChannel& channel,
                         const CSiltaPageRightsContext& context, int warningLevel, const FloatLeverScale& scale,
                         FloatLevelValues& values);

// Output floaters of these types show their own level; others show their source input's.
bool FloaterShowsOwnOutputLevel(uint16_t typeCode);

}  // namespace silta
