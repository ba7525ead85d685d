/*
 * Tests how a health record becomes the rows of a table with number, parameter, value and status.
 * Each case changes one link or one raw reading in a default record, builds all the rows and looks
 * at a single one. The row positions are fixed, so the constants below must move together with the
 * table's layout.
 */
#include "client/core/dialogs/health_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace silta {
namespace {

// Row positions: link 1 at 0-3, separator 4, link 2 at 5-8, separator 9, supplies 10-15,
// temperature 16.
constexpr size_t kLink2Row = 5;
constexpr size_t kFirstSupplyRow = 10;
constexpr size_t kTemperatureRow = 16;

// Separators are blank rows and take no number. Index 10 has two of them before it, so it is
// numbered 10 + 1 - 2 = 9, and the last row, index 16, is 15.
TEST(HealthRows, NumbersSeparatorsAndParameters) {
    const std::vector<HealthRow> rows = HealthRows(CSiltaHealth{});
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_EQ(rows[4], HealthRow{});
    EXPECT_EQ(rows[9], HealthRow{});
    EXPECT_EQ(rows[kLink2Row].number, u"5");
    EXPECT_EQ(rows[kLink2Row + 1].parameter, u"Link 2 TX power");
    EXPECT_EQ(rows[kFirstSupplyRow].number, u"9");
    EXPECT_EQ(rows[kTemperatureRow].number, u"15");
    EXPECT_EQ(rows[kTemperatureRow].parameter, u"Main board temperature");
}

// The link's values are TX power, RX power, transceiver type and partner. A partner of 255 means
// none, and others are shown plus one, so 3 reads ID 4.
struct HealthLinkCase {
    CSiltaHealthLink link;
    size_t row;  // 0 type, 1 TX, 2 RX, 3 partner
    std::u16string value;
    std::u16string status;
};

// A very low finite power such as -45 is shown as minus infinity, while a NaN or a real infinity
// counts as no reading and gives N/A. A weak RX signal has two stages: -20 is Low, but -30 already
// means Not linked.
TEST(HealthRows, LinkValuesAndStatus) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const HealthLinkCase cases[] = {
        {{-5.0f, -5.0f, 7, 255}, 0, u"N/A", u"Not installed"},
        {{-5.0f, -5.0f, 7, 255}, 1, u"N/A", u"N/A"},
        {{-5.0f, -5.0f, 6, 255}, 2, u"N/A", u"N/A"},  // type 6 is no transceiver already
        {{-5.0f, -5.0f, 0, 255}, 0, u"Unknown", u"Not supported"},
        {{-5.0f, -5.0f, 3, 255}, 0, u"1G/2G singlemode", u"Ok"},
        {{-45.0f, -5.0f, 1, 255}, 1, u"\u2212\u221E dBm", u"Low"},
        {{-1.5f, -5.0f, 1, 255}, 1, u"-1.5 dBm", u"High"},
        {{-5.0f, -20.0f, 1, 255}, 2, u"-20.0 dBm", u"Low"},
        {{-5.0f, -30.0f, 1, 255}, 2, u"-30.0 dBm", u"Not linked"},
        {{-5.0f, -8.0f, 1, 255}, 2, u"-8.0 dBm", u"Ok"},
        {{nan, -5.0f, 1, 255}, 1, u"N/A", u"N/A"},
        {{-5.0f, -inf, 1, 255}, 2, u"N/A", u"N/A"},
        {{-5.0f, -5.0f, 1, 3}, 3, u"ID 4", u"Linked"},
        {{-5.0f, -5.0f, 1, 255}, 3, u"None", u"Not linked"},
    };
    for (const HealthLinkCase& c : cases) {
        CSiltaHealth health;
        health.links[1] = c.link;
        const HealthRow row = HealthRows(health)[kLink2Row + c.row];
        SCOPED_TRACE(std::string(row.parameter.begin(), row.parameter.end()));
        EXPECT_EQ(row.value, c.value);
        EXPECT_EQ(row.status, c.status);
    }
}

// The reading selects the raw byte in the record, and the row is the offset from the first supply
// row, which makes the temperature row 6.
struct HealthReadingCase {
    int reading;
    uint8_t raw;
    size_t row;
    std::u16string value;
    std::u16string status;
};

// The power supply values fit 15 V over 255 steps: 190 * 15 / 255 = 11.18 V. The temperature byte
// is signed, so -21 is stored as 235. Zero is shown without a sign or decimals. A nearly dead
// power supply is Not powered, whereas a main board voltage of 0 is just Low.
TEST(HealthRows, SuppliesAndTemperature) {
    const HealthReadingCase cases[] = {
        {health_reading::kMainBoard1V2, 92, 0, u"+1.20 V", u"Ok"},
        {health_reading::kMainBoard1V2, 0, 0, u"0 V", u"Low"},
        {health_reading::kMainBoard1V2, 96, 0, u"+1.25 V", u"High"},
        {health_reading::kPowerSupply1, 4, 4, u"+0.24 V", u"Not powered"},
        {health_reading::kPowerSupply1, 204, 4, u"+12.00 V", u"Ok"},
        {health_reading::kPowerSupply2, 190, 5, u"+11.18 V", u"Low"},
        {health_reading::kTemperature, uint8_t(-21), 6, u"-21 \u00B0C", u"Low"},
        {health_reading::kTemperature, 0, 6, u"0 \u00B0C", u"Ok"},
        {health_reading::kTemperature, 60, 6, u"+60 \u00B0C", u"Ok"},
        {health_reading::kTemperature, 61, 6, u"+61 \u00B0C", u"High"},
    };
    for (const HealthReadingCase& c : cases) {
        CSiltaHealth health;
        health.readings[size_t(c.reading)] = c.raw;
        const HealthRow row = HealthRows(health)[kFirstSupplyRow + c.row];
        SCOPED_TRACE(std::string(row.parameter.begin(), row.parameter.end()) + " " + std::to_string(c.raw));
        EXPECT_EQ(row.value, c.value);
        EXPECT_EQ(row.status, c.status);
    }
}

}  // namespace
}  // namespace silta
