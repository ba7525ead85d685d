#pragma once
// Checks that any channel set keeps its mapping promises: inputs and outputs are
// distinct channels inside the channel space, InputToChannel/OutputToChannel and
// GetIndexInGroup are inverse both ways, and indexes outside the space read neutral
// values and change nothing. Usable over every device model and port.

#include <optional>

#include <gtest/gtest.h>

#include "model/channels/channel_set_interface.h"

namespace silta::test {

struct ChannelInvariantOptions {
    // The kind passed to the count getters.
    int kind = kAllChannelsKind;
    // When set, InputToChannel / OutputToChannel of the first index past the count
    // must return exactly this.
    std::optional<int> inputSentinel;
    std::optional<int> outputSentinel;
    // Tolerates counted inputs or outputs that the mapping cannot place (a channel
    // outside the space); they are still never allowed to alias a real channel.
    bool allowUnplacedCounts = false;
};

// Mapping invariants; leaves the set untouched.
::testing::AssertionResult CheckChannelMapping(const ISiltaChannelSet& set, const ChannelInvariantOptions& options = {});

// Every getter at indexes outside the space gives its neutral value, and every setter
// there leaves every channel as it was.
::testing::AssertionResult CheckOutOfRangeNeutral(ISiltaChannelSet& set, const ChannelInvariantOptions& options = {});

// Both of the above.
::testing::AssertionResult CheckChannelInvariants(ISiltaChannelSet& set, const ChannelInvariantOptions& options = {});

}  // namespace silta::test
