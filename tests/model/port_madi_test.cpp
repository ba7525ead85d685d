// MADI streams: the channel count follows the stream table, may be shorter than the
// records, and nothing past it can be read or written.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/ports/device_port_madi.h"
#include "tests/support/channel_invariants.h"

namespace silta {
namespace {

// One stream-table entry as the owning device sees it: 255 in the assignment byte
// disables the stream.
struct StreamEntry {
    uint8_t assignment;
    uint8_t channels;
};

// What a MADI device does with its table: 64 records per stream, the count from the
// entry, even streams inputs and odd streams outputs.
struct StreamSet {
    explicit StreamSet(const std::vector<StreamEntry>& table) : ports(table.size()) {
        for (size_t s = 0; s < table.size(); ++s) {
            EXPECT_TRUE(ports[s].Allocate(64));
            Apply(s, table[s]);
        }
    }
    void Apply(size_t s, StreamEntry e) {
        const uint32_t n = e.assignment != 255 ? e.channels : 0;
        ports[s].SetStreamChannelCount(n);
        if (s % 2 == 0)
            ports[s].SetCounts(std::min(n, 64u), 0);
        else
            ports[s].SetCounts(0, std::min(n, 64u));
    }
    std::vector<CSiltaDevicePortMADI> ports;
};

TEST(PortMadiTest, CountsFollowTheTableWithADisabledMiddleStreamAndShortCounts) {
    StreamSet set({{0, 64}, {0, 64}, {255, 64}, {255, 64}, {0, 32}, {1, 8}, {0, 0}, {2, 100}});
    const std::vector<uint32_t> expected{64, 64, 0, 0, 32, 8, 0, 64};
    for (size_t s = 0; s < set.ports.size(); ++s) {
        auto& port = set.ports[s];
        EXPECT_EQ(port.GetChannelCount(kAllChannelsKind), expected[s]) << "stream " << s;
        EXPECT_EQ(port.GetChannelCount(0), expected[s]) << "stream " << s;
        EXPECT_TRUE(test::CheckChannelInvariants(port)) << "stream " << s;
        const int n = static_cast<int>(expected[s]);
        if (n > 0) {
            EXPECT_EQ(port.GetConnectorKind(n - 1), 0) << "stream " << s;
        }
        EXPECT_EQ(port.GetConnectorKind(n), -1) << "stream " << s;
        EXPECT_EQ(port.GetConnectorKind(-1), -1) << "stream " << s;
    }
    EXPECT_EQ(set.ports[5].OutputToChannel(7), 7);
    EXPECT_FALSE(set.ports[5].IsInput(7));
    EXPECT_TRUE(set.ports[4].IsInput(31));
    EXPECT_FALSE(set.ports[4].IsInput(32));
}

TEST(PortMadiTest, ANewStreamHasNoChannelsUntilItsCountIsSet) {
    CSiltaDevicePortMADI port;
    ASSERT_TRUE(port.Allocate(64));
    EXPECT_EQ(port.GetChannelCount(kAllChannelsKind), 0u);
    port.SetGain(0, 9);
    port.SetStreamChannelCount(64);
    EXPECT_EQ(port.GetGain(0), 0);
}

TEST(PortMadiTest, ShorteningHidesChannelsAndGrowingBackRestoresThem) {
    StreamSet set({{0, 64}});
    auto& port = set.ports[0];
    port.SetName(40, u"kept");
    port.SetFlags(40, kChannelNameChanged);
    set.Apply(0, {0, 32});
    EXPECT_EQ(port.GetName(40), u"");
    EXPECT_EQ(port.GetFlags(40), 0);
    EXPECT_EQ(port.GetAllFlags(), 0u);  // a hidden channel cannot keep the set "changed"
    port.SetName(40, u"lost");
    port.ClearFlags(40, 0xFF);
    set.Apply(0, {0, 64});
    EXPECT_EQ(port.GetName(40), u"kept");
    EXPECT_EQ(port.GetAllFlags(), kChannelNameChanged);
}

TEST(PortMadiTest, ACountBeyondTheRecordsIsHeldAtTheRecords) {
    CSiltaDevicePortMADI port;
    ASSERT_TRUE(port.Allocate(64));
    port.SetStreamChannelCount(200);
    EXPECT_EQ(port.GetStreamChannelCount(), 200u);
    EXPECT_EQ(port.GetChannelCount(kAllChannelsKind), 64u);
    EXPECT_EQ(port.GetConnectorKind(64), -1);
    EXPECT_EQ(port.GetGain(100), 0);
    port.SetGain(100, 5);  // no record: nothing happens
    EXPECT_TRUE(test::CheckOutOfRangeNeutral(port));
}

}  // namespace
}  // namespace silta
