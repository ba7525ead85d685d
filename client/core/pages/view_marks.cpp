#include "client/core/pages/view_marks.h"

#include "client/core/app/view_hints.h"

namespace silta {

CSiltaViewMarks ViewMarksOf(uint32_t hint) {
    using enum ViewMark;
    switch (hint) {
    // A macro's lines may do all a configuration does: name the ring and its devices, add,
    // retype or recard a device, colour it, rename channels.
    case kHintStructureChanged:
    case kHintEverything:
        return {kTree, kInfoPane, kPageSet, kFloaters};
    // Multiple channels and reset set names, gains and switches of many channels at once.
    case kHintPageContents:
        return {kPageSet, kFloaterSettings};
    case kHintChannelName:
        return {kChannelLabels, kFloaterNames};
    default:
        return {};
    }
}

}  // namespace silta
