#pragma once
// The video labels without their widgets: the routing menus of a video source label (a
// row of the video outputs page) and a video destination label (a row of the video
// inputs page) as plain data, and the write a choice makes. Video routing stays inside
// one device: an output takes an input of the same device.
//
// The menu is built under the network lock, released while it is shown; a choice is
// checked against the network again before anything is written.

#include <cstdint>

#include "client/core/pages/channel_label_menus.h"
#include "client/core/pages/page_rights.h"
#include "client/core/pages/video_page_rules.h"

namespace silta {

class CSiltaNetwork;

// Items per submenu ("In %u - %u", "Out %u - %u").
inline constexpr int kVideoMenuGroup = 20;

// A video label's context: the page's slot (255 none), the label's row and, for a source
// label, the input number it shows (-1 none).
struct VideoLabelContext {
    uint8_t pageSlot = 255;
    int row = -1;
    int32_t source = -1;
};

// "Matrix" with an item per input ("In %d %s", in groups of 20 above 20) and "None". No
// menu without a device at the slot, without the matrix right on it, or without inputs.
// Pairs the device cannot route are offered disabled. Takes the lock.
CSiltaLabelMenu BuildVideoSourceLabelMenu(const CSiltaNetwork& network, const VideoLabelContext& label,
                                          const CSiltaPageRightsContext& rights);
// "Matrix" with an item per output ("Out %d %s"), checked for the label's destinations.
CSiltaLabelMenu BuildVideoDestinationLabelMenu(const CSiltaNetwork& network, const VideoLabelContext& label,
                                               const CSiltaVideoDestinationMap& destinations,
                                               const CSiltaPageRightsContext& rights);

// A source label's choice: `choice.index` an input number, or kNoSourceChoice. Written
// only when the slot still holds a device of the snapshot's type whose row is the same
// output, into a pair the type can route.
struct CSiltaVideoSourceChoice {
    CSiltaRoutingWrite write;
    std::u16string name;  // the input's name, empty for none
    int32_t input = -1;
};
CSiltaVideoSourceChoice ApplyVideoSourceLabelChoice(CSiltaNetwork& network, const LabelRoutingSnapshot& snapshot,
                                                    const LabelChannelKey& choice, bool online);
// A destination label's choice: output `choice.index` takes the label's input. When
// written, the inputs page rebuilds its labels at once.
CSiltaRoutingWrite ApplyVideoDestinationLabelChoice(CSiltaNetwork& network, const LabelRoutingSnapshot& snapshot,
                                                    const LabelChannelKey& choice, bool online);

}  // namespace silta
