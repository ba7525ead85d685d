/*
 * Works out the shifted gain from the set's current gain and returns it without storing it.
 */
#include "model/channels/pad_gain.h"

#include <algorithm>

namespace silta {

int8_t PadCompensatedGain(const ISiltaChannelSet& set, int ch, bool padOn) {
    const int gain = int(set.GetGain(ch)) + (padOn ? -kPadGainCompensation : kPadGainCompensation);
    int low = set.GetGainMin(ch), high = set.GetGainMax(ch);
    // Equal limits, as for a channel without a record, would otherwise pin the result to one
    // value.
    if (low >= high) low = -128, high = 127;  // the model gives no range
    // For limits 0 to 50, gain 5 with the PAD going on gives -10, held at 0.
    return int8_t(std::clamp(gain, std::max(low, -128), std::min(high, 127)));
}

}  // namespace silta
