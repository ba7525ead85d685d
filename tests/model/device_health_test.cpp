/*
 * Checks the health record's wire form in both directions against one hand-written byte string.
 * The same sample record is the input of the write test and the expected result of the read test,
 * so a layout change must update both the record and the bytes. Truncated input is covered by
 * feeding the reader prefixes of that string.
 */
#include <gtest/gtest.h>

#include "model/device/health.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::Hex;
using test::ToHex;

CSiltaHealth SampleHealth() {
    CSiltaHealth h;
    h.links[0] = {-3.5f, -20.0f, 1, 2};
    h.links[1] = {1.0f, -0.5f, 5, 255};
    h.links[2] = {0.0f, 0.0f, 0, 255};
    h.links[3] = {-40.0f, 2.0f, 3, 23};
    for (int i = 0; i < CSiltaHealth::kReadingCount; ++i) h.readings[size_t(i)] = uint8_t(0x10 + i);
    // Temperature is a signed value kept in an unsigned byte: -5 is stored as 0xFB, in place of
    // the 0x16 the loop wrote.
    h.readings[health_reading::kTemperature] = uint8_t(int8_t(-5));
    return h;
}

// Per link: transceiver, TX float bits, RX float bits, partner; then 21 reading bytes.
constexpr const char* kSampleHex =
    "01 000060C0 0000A0C1 02"
    "05 0000803F 000000BF FF"
    "00 00000000 00000000 FF"
    "03 000020C2 00000040 17"
    "10 11 12 13 14 15 FB 17 18 19 1A 1B 1C 1D 1E 1F 20 21 22 23 24";

// Four links of 1 + 4 + 4 + 1 bytes plus 21 readings make 61. Floats go low byte first: 1.0 is
// 0x3F800000, written 00 00 80 3F.
TEST(HealthWire, GoldenSixtyOneBytes) {
    CSiltaDataBuffer b;
    ASSERT_TRUE(WriteHealth(b, SampleHealth()));
    EXPECT_EQ(b.Length(), CSiltaHealth::kWireSize);
    EXPECT_EQ(ToHex(b.Bytes()), ToHex(Hex(kSampleHex)));
}

TEST(HealthWire, ReadsTheGoldenBytes) {
    const auto bytes = Hex(kSampleHex);
    CSiltaDataBuffer b = test::BufferOf(bytes);
    CSiltaHealth h;
    ASSERT_TRUE(ReadHealth(b, h));
    EXPECT_EQ(b.Remaining(), 0u);
    EXPECT_EQ(h, SampleHealth());
    EXPECT_EQ(int8_t(h.readings[health_reading::kTemperature]), -5);
}

TEST(HealthWire, EveryTruncatedPrefixIsRefused) {
    const auto bytes = Hex(kSampleHex);
    EXPECT_TRUE(test::PrefixesAccepted(bytes, [](CSiltaDataBuffer& in) {
                    CSiltaHealth h;
                    return ReadHealth(in, h);
                }).empty());
}

}  // namespace
}  // namespace silta
