// The health a simulated device reports unless its ring line gives one: both links up with
// real optical powers and the cabled neighbours as partners, every supply and the board
// temperature in range, so the default ring a user starts with reads as a healthy ring.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "silta_sim_rings.h"
#include "tests/sim/lib/sim_checksum.h"
#include "tests/sim/lib/sim_ring.h"
#include "tests/sim/lib/sim_ring_file.h"

namespace silta::sim {
namespace {

// The health read of ring ID `id`: its 53-byte reply, empty when none came.
std::vector<uint8_t> ReadHealth(SimRing& ring, uint8_t id) {
    std::vector<uint8_t> request = {4, 0xF9, 0, id, 0};
    SealFrame(request, SimChecksumForm::Sum);
    return ring.Transfer(request, SimLink::Usb());
}

// A power in dBm as the reply carries it: tenths of a microwatt, high byte first.
double PowerAt(const std::vector<uint8_t>& reply, size_t at) {
    const unsigned raw = unsigned(reply[at]) << 8 | reply[at + 1];
    return raw == 0 ? -127.0 : 10.0 * (std::log10(double(raw)) - 4.0);
}

struct HealthRange {
    const char* name;
    size_t at;  // reply byte
    int low;
    int high;
};

// The raw supply bytes that count as ok, and the temperature without a warning.
const HealthRange kHealthRanges[] = {
    {"+1.2 V", 28, 89, 95},     {"power supply 2", 29, 193, 215}, {"+1.95 V", 30, 109, 117},
    {"+3.3 V", 31, 122, 132},   {"+12 V", 32, 180, 200},          {"power supply 1", 33, 193, 215},
};

TEST(SimHealth, TheDefaultRingReadsHealthyAndLinkedAsCabled) {
    SimRingDescription description;
    std::string error;
    ASSERT_TRUE(LoadRingFile((std::filesystem::path(SILTA_SIM_RINGS_DIR) / "three_devices.ring").string(),
                             description, error))
        << error;
    SimRing ring(description);
    const size_t n = ring.DeviceCount();
    ASSERT_EQ(n, 3u);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t id = ring.Device(i).id;
        SCOPED_TRACE("ID " + std::to_string(id + 1));
        const std::vector<uint8_t> reply = ReadHealth(ring, id);
        ASSERT_EQ(reply.size(), 53u);
        // Link 1 goes to the next device of the ring, link 2 comes from the one before.
        const uint8_t partners[2] = {ring.Device((i + 1) % n).id, ring.Device((i + n - 1) % n).id};
        for (size_t link = 0; link < 2; ++link) {
            const size_t at = 4 + 6 * link;
            SCOPED_TRACE("link " + std::to_string(link + 1));
            EXPECT_GE(reply[at], 1);  // a known transceiver
            EXPECT_LE(reply[at], 5);
            for (size_t power : {at + 1, at + 3}) {
                EXPECT_GT(PowerAt(reply, power), -15.0);  // neither low nor lost
                EXPECT_LE(PowerAt(reply, power), -2.0);   // nor high
            }
            EXPECT_EQ(reply[at + 5], partners[link]);
        }
        for (const HealthRange& r : kHealthRanges) {
            EXPECT_GE(reply[r.at], r.low) << r.name;
            EXPECT_LE(reply[r.at], r.high) << r.name;
        }
        const int celsius = int8_t(reply[35]);
        EXPECT_GE(celsius, -20);
        EXPECT_LE(celsius, 55);
    }
}

TEST(SimHealth, PartnersFollowTheRingAndItsFibres) {
    SimRingDescription description;
    std::string error;
    ASSERT_TRUE(ParseRing("0 5 auto 0064 00DD A01-0005 pc\n"
                          "4 30 auto 0010 00DD A01-0006 one-fibre\n"
                          "- 30 auto 0010 00DD A01-0007\n"
                          "7 30 auto 0010 00DD A01-0008 health=01-0F8D-04EB-05"
                          "000000000000000000000000000000000000000000000000000000000000000000000000000000000000\n",
                          description, error))
        << error;
    SimRing ring(description);
    // ID 1: link 1 to ID 5, link 2 from ID 8 (the ring closes over the device without an ID).
    std::vector<uint8_t> reply = ReadHealth(ring, 0);
    ASSERT_EQ(reply.size(), 53u);
    EXPECT_EQ(reply[9], 4);
    EXPECT_EQ(reply[15], 7);
    // ID 5 has one fibre up: its second link sees no light and no partner.
    reply = ReadHealth(ring, 4);
    ASSERT_EQ(reply.size(), 53u);
    EXPECT_EQ(reply[9], 255);  // the next device has no ID
    EXPECT_EQ(reply[15], 255);
    EXPECT_GT(PowerAt(reply, 5), -15.0);
    EXPECT_EQ(PowerAt(reply, 13), -127.0);
    // A health block the ring line gives is answered as given.
    reply = ReadHealth(ring, 7);
    ASSERT_EQ(reply.size(), 53u);
    EXPECT_EQ(reply[9], 5);
    EXPECT_EQ(reply[15], 0);
    EXPECT_EQ(reply[28], 0);
}

}  // namespace
}  // namespace silta::sim
