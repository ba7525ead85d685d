#pragma once
// The channel labels without their widgets: what a source label (an output's row of the
// outputs page) and a destination label (an input's row of the inputs page) show, the
// routing menus they open as plain data, the "Matrix by name" lists they offer, and the
// write a choice makes.
//
// A menu is built under the network lock, which is released while it is shown; the
// choice is then checked against the network again before anything is written.

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/pages/channel_group_view.h"
#include "client/core/pages/matrix_by_name.h"
#include "client/core/pages/matrix_rules.h"
#include "client/core/pages/page_rights.h"
#include "model/traits/device_type_code.h"

namespace silta {

class CSiltaNetwork;

// A channel of one device: what a menu entry or a destination carries.
struct LabelChannelKey {
    uint8_t device = 255;
    int32_t index = -1;  // input or output index in that device

    friend auto operator<=>(const LabelChannelKey&, const LabelChannelKey&) = default;
};

// The "None" choice of a source label: no device, no input.
inline constexpr LabelChannelKey kNoSourceChoice{255, 0xFFFF};

// The outputs that take a destination label's input, in device and output order, with
// their names.
using CSiltaDestinationMap = std::map<LabelChannelKey, std::u16string>;

// ---- Texts.

// "None" for device 255 or input 0xFFFF (or no input at all), else "ID %u:%u %s" with the
// device and channel numbers from 1 and the name.
std::u16string SourceLabelText(std::u16string_view name, uint8_t device, int32_t channel);
// One line per destination ("ID %d:%d %s"), at most 10, then "..." when more remain.
std::u16string DestinationToolTip(const CSiltaDestinationMap& destinations);
// A menu text longer than 20 characters: its first 17 characters and "...". Characters
// are code points: a surrogate pair is never split.
std::u16string ShortenMenuText(std::u16string_view text);
// '&' doubled, so that a name shows it instead of a shortcut mark.
std::u16string EscapeMenuText(std::u16string_view text);
// "pfl", or "pfl " and more, ignoring case.
bool IsPflName(std::u16string_view name);

// What a destination label holds and shows.
class CSiltaDestinationLabelState {
public:
    void ClearDestinations();
    // The first destination sets the text; a key already present keeps its first name.
    void AddDestination(int32_t output, uint8_t device, std::u16string_view name);
    const std::u16string& Text() const { return text_; }
    std::u16string ToolTip() const { return DestinationToolTip(destinations_); }
    const CSiltaDestinationMap& Destinations() const { return destinations_; }

private:
    CSiltaDestinationMap destinations_;
    std::u16string text_;
};

// ---- Menus.

enum class LabelMenuCommand {
    Submenu,       // `submenu` holds the entries
    Channel,       // route `payload`
    Pfl,           // route `payload`, a PFL output
    None,          // unroute (payload kNoSourceChoice)
    MatrixByName,  // "Matrix by Name..."
    Statistics,    // "Statistics"
};

struct LabelMenuEntry {
    LabelMenuCommand command = LabelMenuCommand::Submenu;
    std::u16string text;  // as shown: shortened where the rules say, '&' doubled
    LabelChannelKey payload;
    bool checked = false;
    bool enabled = true;
    std::vector<LabelMenuEntry> submenu;
};

// What a choice is checked against before it is written: the label's page device as the
// menu saw it, the label's row and what it stood for, and the type of every device whose
// channels the menu offered (255 not offered).
struct LabelRoutingSnapshot {
    uint8_t slot = 255;
    DeviceTypeCode type = 255;
    ChannelGroup group;
    int row = -1;
    int index = -1;  // source label: the output channel; destination label: the input index
    std::array<DeviceTypeCode, 24> offered = MakeNoneOffered();

private:
    static constexpr std::array<DeviceTypeCode, 24> MakeNoneOffered() {
        std::array<DeviceTypeCode, 24> types{};
        types.fill(255);
        return types;
    }
};

struct CSiltaLabelMenu {
    std::vector<LabelMenuEntry> entries;  // empty: no menu opens
    LabelRoutingSnapshot snapshot;
};

// A source label's context: the outputs page's slot and group, the label's row and the
// source it shows.
struct SourceLabelContext {
    uint8_t pageSlot = 255;
    ChannelGroup pageGroup;
    int row = -1;
    uint8_t sourceDevice = 255;
    int32_t sourceChannel = -1;
};

// A destination label's context: the inputs page's slot and group and the label's row.
struct DestinationLabelContext {
    uint8_t pageSlot = 255;
    ChannelGroup pageGroup;
    int row = -1;
};

// "Matrix by Name...", "Matrix by ID" and "None"; no menu without a device at the page's
// slot, without the routing right on it, or without a device to offer. Takes the lock.
CSiltaLabelMenu BuildSourceLabelMenu(const CSiltaNetwork& network, const SourceLabelContext& label,
                                     const CSiltaPageRightsContext& rights);
// "Statistics", then, for the devices the user may route, "Matrix by Name..." and
// "Matrix by ID", then up to eight PFL outputs. Takes the lock.
CSiltaLabelMenu BuildDestinationLabelMenu(const CSiltaNetwork& network, const DestinationLabelContext& label,
                                          const CSiltaDestinationMap& destinations,
                                          const CSiltaPageRightsContext& rights);

// ---- Matrix by name.

struct CSiltaLabelMatrixByName {
    CSiltaMatrixByNameRequest request;
    LabelRoutingSnapshot snapshot;
};
// Every named input (source label) or output (destination label) the label could route;
// none when the menu would offer no routing or no channel is named. Take the lock.
std::optional<CSiltaLabelMatrixByName> BuildSourceMatrixByName(const CSiltaNetwork& network,
                                                               const SourceLabelContext& label,
                                                               const CSiltaPageRightsContext& rights);
std::optional<CSiltaLabelMatrixByName> BuildDestinationMatrixByName(const CSiltaNetwork& network,
                                                                    const DestinationLabelContext& label,
                                                                    const CSiltaPageRightsContext& rights);

// ---- Choices. Each takes the lock and writes only when the snapshot still holds: the
// page's slot has a device of the same type whose row stands for the same channel, and a
// chosen device is still the type it was offered as. While `online` the output gets
// change flag 2.

struct CSiltaSourceLabelChoice {
    CSiltaRoutingWrite write;
    // What the label shows now (SourceLabelText), when written.
    std::u16string name;
    uint8_t device = 255;
    int32_t channel = 0xFFFF;
};
// `choice` an offered input, or kNoSourceChoice.
CSiltaSourceLabelChoice ApplySourceLabelChoice(CSiltaNetwork& network, const LabelRoutingSnapshot& snapshot,
                                               const LabelChannelKey& choice, bool online);
// `choice` an offered output (a PFL one too). When written, the inputs page rebuilds its
// destination labels at once.
CSiltaRoutingWrite ApplyDestinationLabelChoice(CSiltaNetwork& network, const LabelRoutingSnapshot& snapshot,
                                               const LabelChannelKey& choice, bool online);

}  // namespace silta
