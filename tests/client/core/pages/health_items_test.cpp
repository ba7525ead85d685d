/*
 * Checks how raw health readings become a value, a display text, a rating and a log line. A health
 * item is a kind plus an index, and the four functions under test take it together with a device
 * and a flag for the running session. The main table sets one field on a fresh live device and
 * compares all four results, mostly on either side of a limit. The remaining tests cover what must
 * yield nothing: no device, a stopped session, an index out of range or an unknown kind.
 */
#include <clocale>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "client/core/pages/health_items.h"
#include "model/factory/device_factory.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using test::Narrow;

constexpr DeviceTypeCode kFx = 32;       // health items with index 2 for the board readings
constexpr DeviceTypeCode kKw8mrFx = 61;  // health items with index -1 for them

// Builds a device on which health items can be rated: it must be online, and the link powers need
// a known transceiver, so each link gets type 1. Tests that want one of these conditions to fail
// undo it afterwards.
std::unique_ptr<CSiltaDevice> LiveDevice(DeviceTypeCode type = kFx) {
    auto device = CreateDevice(type);
    device->onlineFlag = 1;
    for (auto& link : device->links) link.transceiver = 1;
    return device;
}

// One health item over one field set to one value, and everything the rules give for it.
struct HealthCase {
    const char* name;
    // Kind first, then a zero-based index; names and log lines show the index plus one, so index 0
    // reads as "link 1".
    HealthItem item;
    // Writes the raw field on the device under test. Fields it leaves alone keep what LiveDevice
    // gave them.
    std::function<void(CSiltaHealth&)> set;
    // -999 means the value is not compared. Real results can be -1, which stands for not
    // available, so that could not serve as the marker.
    float value;
    // Null means the text is not compared, which differs from expecting an empty one.
    const char16_t* text;
    // 0 is good, 1 is near a limit, 2 is a fault and -1 is not rated.
    int state;
    // An empty text expects no log line. This is independent of the state: transceiver 7 is rated
    // 2 yet logs nothing, while 255 is rated 2 and is logged as not installed.
    const char16_t* log;
};

void Tx0(CSiltaHealth& h, float p) { h.links[0].txPower = p; }
// The cast lets a negative temperature be passed as it is: -31 is stored as byte 225, and the
// temperature item reads it back as signed.
void Reading(CSiltaHealth& h, int i, int raw) { h.readings[size_t(i)] = uint8_t(raw); }

const HealthItem kTx1{1, 0};
const HealthItem kRx2{2, 1};
const HealthItem kTransceiver1{0, 0};
const HealthItem kPartner1{3, 0};
// Index 2 here and -1 for the +12 V item are both accepted, since board readings do not use the
// index.
const HealthItem k1V2{4, 2};
const HealthItem k1V95{5, 2};
const HealthItem k3V3{6, 2};
const HealthItem k12V{7, -1};
// The two supplies do use the index, and not in byte order: index 0 reads byte 5, index 1 reads
// byte 1.
const HealthItem kPower1{8, 0};
const HealthItem kPower2{8, 1};
const HealthItem kTemperature{9, 2};

const HealthCase kCases[] = {
    // Powers at each boundary of the bands, and around the "infinitely low" display.
    {"tx -18.0", kTx1, [](CSiltaHealth& h) { Tx0(h, -18.0f); }, -18.0f, u"-18.0 dBm", 2, u"link 1 TX power is too low"},
    {"tx -17.9", kTx1, [](CSiltaHealth& h) { Tx0(h, -17.9f); }, -17.9f, u"-17.9 dBm", 1, u"link 1 TX power is low"},
    {"tx -15.0", kTx1, [](CSiltaHealth& h) { Tx0(h, -15.0f); }, -15.0f, u"-15.0 dBm", 1, u"link 1 TX power is low"},
    {"tx -14.9", kTx1, [](CSiltaHealth& h) { Tx0(h, -14.9f); }, -14.9f, u"-14.9 dBm", 0, u"link 1 TX power is OK"},
    {"tx 0.0", kTx1, [](CSiltaHealth& h) { Tx0(h, 0.0f); }, 0.0f, u"0.0 dBm", 0, u"link 1 TX power is OK"},
    {"tx 0.1", kTx1, [](CSiltaHealth& h) { Tx0(h, 0.1f); }, 0.1f, u"0.1 dBm", 2, u"link 1 TX power is too high"},
    {"tx -40.0", kTx1, [](CSiltaHealth& h) { Tx0(h, -40.0f); }, -40.0f, u"-40.0 dBm", 2, u"link 1 TX power is too low"},
    {"tx -40.1", kTx1, [](CSiltaHealth& h) { Tx0(h, -40.1f); }, -40.1f, u"\u2212\u221E dBm", 2,
     u"link 1 TX power is too low"},
    {"rx link 2 -16.0", kRx2, [](CSiltaHealth& h) { h.links[1].rxPower = -16.0f; }, -16.0f, u"-16.0 dBm", 1,
     u"link 2 RX power is low"},
    // A reading that is no number is a fault, and its text agrees.
    {"tx nan", kTx1, [](CSiltaHealth& h) { Tx0(h, std::numeric_limits<float>::quiet_NaN()); }, -999.0f, nullptr, 2,
     u"link 1 TX power is too high"},
    // Without a known transceiver the powers are not rated at all.
    {"tx transceiver 7", kTx1, [](CSiltaHealth& h) { h.links[0].transceiver = 7; }, -1.0f, u"N/A", -1, u""},
    {"rx transceiver 255", kRx2, [](CSiltaHealth& h) { h.links[1].transceiver = 255; }, -1.0f, u"N/A", -1, u""},
    // Transceivers.
    {"transceiver 0", kTransceiver1, [](CSiltaHealth& h) { h.links[0].transceiver = 0; }, 0.0f, u"Unknown", 2,
     u"link 1 unknown transceiver installed"},
    {"transceiver 1", kTransceiver1, [](CSiltaHealth& h) { h.links[0].transceiver = 1; }, 1.0f, u"1G/2G multimode", 0,
     u"link 1 1G/2G multimode transceiver installed"},
    {"transceiver 2", kTransceiver1, [](CSiltaHealth& h) { h.links[0].transceiver = 2; }, 2.0f, u"1G singlemode", 0,
     u"link 1 1G singlemode transceiver installed"},
    {"transceiver 3", kTransceiver1, [](CSiltaHealth& h) { h.links[0].transceiver = 3; }, 3.0f, u"1G/2G singlemode", 0,
     u"link 1 1G/2G singlemode transceiver installed"},
    {"transceiver 4", kTransceiver1, [](CSiltaHealth& h) { h.links[0].transceiver = 4; }, 4.0f, u"1G/2G CWDM 1510 nm",
     0, u"link 1 1G/2G CWDM 1510 nm transceiver installed"},
    {"transceiver 5", kTransceiver1, [](CSiltaHealth& h) { h.links[0].transceiver = 5; }, 5.0f, u"1G/2G CWDM 1530 nm",
     0, u"link 1 1G/2G CWDM 1530 nm transceiver installed"},
    {"transceiver 7", kTransceiver1, [](CSiltaHealth& h) { h.links[0].transceiver = 7; }, -1.0f, u"N/A", 2, u""},
    {"transceiver 255", kTransceiver1, [](CSiltaHealth& h) { h.links[0].transceiver = 255; }, -1.0f, u"N/A", 2,
     u"link 1 transceiver not installed"},
    // Partners.
    {"partner 255", kPartner1, [](CSiltaHealth& h) { h.links[0].partner = 255; }, 255.0f, u"None", 2,
     u"link 1 partner is lost"},
    {"partner 4", kPartner1, [](CSiltaHealth& h) { h.links[0].partner = 4; }, 4.0f, u"ID 5", 0,
     u"link 1 partner ID 5 is found"},
    // Supplies: the +1.2 V range 89..95, power supply 1 at byte 5 and 2 at byte 1.
    {"1v2 88", k1V2, [](CSiltaHealth& h) { Reading(h, 0, 88); }, 88 * 1.2f / 92, u"+1.15 V", 2,
     u"main board +1.2 V power is low"},
    {"1v2 89", k1V2, [](CSiltaHealth& h) { Reading(h, 0, 89); }, 89 * 1.2f / 92, u"+1.16 V", 0,
     u"main board +1.2 V power is OK"},
    {"1v2 95", k1V2, [](CSiltaHealth& h) { Reading(h, 0, 95); }, 95 * 1.2f / 92, u"+1.24 V", 0,
     u"main board +1.2 V power is OK"},
    {"1v2 96", k1V2, [](CSiltaHealth& h) { Reading(h, 0, 96); }, 96 * 1.2f / 92, u"+1.25 V", 2,
     u"main board +1.2 V power is high"},
    {"1v2 0", k1V2, [](CSiltaHealth& h) { Reading(h, 0, 0); }, 0.0f, u"0 V", 2, u"main board +1.2 V power is low"},
    {"1v95 108", k1V95, [](CSiltaHealth& h) { Reading(h, 2, 108); }, 108 * 1.95f / 113, u"+1.86 V", 2,
     u"main board +1.95 V power is low"},
    {"1v95 109", k1V95, [](CSiltaHealth& h) { Reading(h, 2, 109); }, 109 * 1.95f / 113, u"+1.88 V", 0,
     u"main board +1.95 V power is OK"},
    {"1v95 117", k1V95, [](CSiltaHealth& h) { Reading(h, 2, 117); }, 117 * 1.95f / 113, u"+2.02 V", 0,
     u"main board +1.95 V power is OK"},
    {"1v95 118", k1V95, [](CSiltaHealth& h) { Reading(h, 2, 118); }, 118 * 1.95f / 113, u"+2.04 V", 2,
     u"main board +1.95 V power is high"},
    {"3v3 122", k3V3, [](CSiltaHealth& h) { Reading(h, 3, 122); }, 122 * 3.3f / 127, u"+3.17 V", 0,
     u"main board +3.3 V power is OK"},
    {"3v3 132", k3V3, [](CSiltaHealth& h) { Reading(h, 3, 132); }, 132 * 3.3f / 127, u"+3.43 V", 0,
     u"main board +3.3 V power is OK"},
    {"3v3 133", k3V3, [](CSiltaHealth& h) { Reading(h, 3, 133); }, 133 * 3.3f / 127, u"+3.46 V", 2,
     u"main board +3.3 V power is high"},
    {"12v 179", k12V, [](CSiltaHealth& h) { Reading(h, 4, 179); }, 179 * 12.0f / 190, u"+11.31 V", 2,
     u"main board +12 V power is low"},
    {"12v 180", k12V, [](CSiltaHealth& h) { Reading(h, 4, 180); }, 180 * 12.0f / 190, u"+11.37 V", 0,
     u"main board +12 V power is OK"},
    {"12v 200", k12V, [](CSiltaHealth& h) { Reading(h, 4, 200); }, 200 * 12.0f / 190, u"+12.63 V", 0,
     u"main board +12 V power is OK"},
    {"12v 201", k12V, [](CSiltaHealth& h) { Reading(h, 4, 201); }, 201 * 12.0f / 190, u"+12.69 V", 2,
     u"main board +12 V power is high"},
    {"power 1 215", kPower1, [](CSiltaHealth& h) { Reading(h, 5, 215); }, 215 * 12.0f / 204, u"+12.65 V", 0,
     u"power 1 is OK"},
    {"3v3 121", k3V3, [](CSiltaHealth& h) { Reading(h, 3, 121); }, 121 * 3.3f / 127, u"+3.14 V", 2,
     u"main board +3.3V power is low"},
    {"power 1 193", kPower1,
     [](CSiltaHealth& h) {
         // The lowest good count for a supply: 193 * 12 / 204 = 11.35 V.
         Reading(h, 5, 193);
         // A zero in the other supply's byte would be rated as a fault, so the case passes only if
         // byte 5 is the one read.
         Reading(h, 1, 0);
     },
     193 * 12.0f / 204, u"+11.35 V", 0, u"power 1 is OK"},
    {"power 2 216", kPower2,
     [](CSiltaHealth& h) {
         // One count above the good range, 12.71 V.
         Reading(h, 1, 216);
         // A good count for the other supply, so swapped bytes would show up as state 0 instead of
         // 2.
         Reading(h, 5, 200);
     },
     216 * 12.0f / 204, u"+12.71 V", 2, u"power 2 is high"},
    {"power 2 192", kPower2, [](CSiltaHealth& h) { Reading(h, 1, 192); }, 192 * 12.0f / 204, u"+11.29 V", 2,
     u"power 2 is low"},
    // Temperatures at every band edge.
    {"temp -31", kTemperature, [](CSiltaHealth& h) { Reading(h, 6, -31); }, -31, u"-31 \u00B0C", 2,
     u"main board temperature is too low"},
    {"temp -30", kTemperature, [](CSiltaHealth& h) { Reading(h, 6, -30); }, -30, u"-30 \u00B0C", 1,
     u"main board temperature is low"},
    {"temp -21", kTemperature, [](CSiltaHealth& h) { Reading(h, 6, -21); }, -21, u"-21 \u00B0C", 1,
     u"main board temperature is low"},
    {"temp -20", kTemperature, [](CSiltaHealth& h) { Reading(h, 6, -20); }, -20, u"-20 \u00B0C", 0,
     u"main board temperature is OK"},
    {"temp 0", kTemperature, [](CSiltaHealth& h) { Reading(h, 6, 0); }, 0, u"0 \u00B0C", 0,
     u"main board temperature is OK"},
    {"temp 55", kTemperature, [](CSiltaHealth& h) { Reading(h, 6, 55); }, 55, u"+55 \u00B0C", 0,
     u"main board temperature is OK"},
    {"temp 56", kTemperature, [](CSiltaHealth& h) { Reading(h, 6, 56); }, 56, u"+56 \u00B0C", 1,
     u"main board temperature is high"},
    {"temp 60", kTemperature, [](CSiltaHealth& h) { Reading(h, 6, 60); }, 60, u"+60 \u00B0C", 1,
     u"main board temperature is high"},
    {"temp 61", kTemperature, [](CSiltaHealth& h) { Reading(h, 6, 61); }, 61, u"+61 \u00B0C", 2,
     u"main board temperature is too high"},
};

TEST(HealthItemRules, EachKindAtItsBoundaries) {
    for (const HealthCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new device for each case keeps one case's readings out of the next.
        auto device = LiveDevice();
        c.set(device->Health());
        // Needed for the NaN case: NaN equals nothing, itself included, so no expected value could
        // match. The marker is a whole number that a float holds exactly, which makes the plain
        // comparison reliable.
        if (c.value != -999.0f) {
            EXPECT_FLOAT_EQ(GetHealthItemValue(c.item, device.get(), true), c.value);
        }
        if (c.text) {
            const std::u16string text = FormatHealthValue(device.get(), c.item, true);
            // The narrowed copy makes a failure readable, as it does for the log line below.
            EXPECT_EQ(text, c.text) << Narrow(text);
        }
        EXPECT_EQ(EvaluateHealthItem(device.get(), c.item, true), c.state);
        const std::u16string log = DescribeHealthChange(device.get(), c.item, true);
        EXPECT_EQ(log, c.log) << Narrow(log);
    }
}

// Each case breaks one of the three conditions and keeps the others. The value and the rating then
// return their "not available" constants, and both texts are empty rather than "N/A".
TEST(HealthItemRules, NothingIsAvailableWithoutALiveDeviceInARunningSession) {
    // Itself a live device; its case fails only because the session flag is false.
    auto offline = LiveDevice();
    auto absent = LiveDevice();
    absent->onlineFlag = 0;
    const struct {
        const char* name;
        const CSiltaDevice* device;
        bool running;
    } cases[] = {
        {"no device", nullptr, true}, {"session stopped", offline.get(), false}, {"not live", absent.get(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The items come from this device in every case, because the case's own device may be
        // null.
        for (const HealthItem& item : offline->healthItems) {
            EXPECT_EQ(GetHealthItemValue(item, c.device, c.running), kHealthValueNotAvailable);
            EXPECT_EQ(FormatHealthValue(c.device, item, c.running), u"");
            EXPECT_EQ(EvaluateHealthItem(c.device, item, c.running), kHealthNotAvailable);
            EXPECT_EQ(DescribeHealthChange(c.device, item, c.running), u"");
        }
    }
}

// The models give the board readings index 2 or -1; only links and supplies take an index.
TEST(HealthItemRules, OnlyLinksAndSuppliesAreBoundToIndexesZeroAndOne) {
    // Between them the two models supply both index styles for the board readings.
    for (DeviceTypeCode type : {kFx, kKw8mrFx}) {
        auto device = LiveDevice(type);
        // One good count per byte: the nominal 92, 113, 127 and 190 for the board voltages, 200
        // for both supplies (good from 193 to 215) and 25 degrees.
        device->readings = {92, 200, 113, 127, 190, 200, 25};
        // Any partner but 255 would do here; 255 means the partner is lost and would be rated 2.
        for (auto& link : device->links) link.partner = 3;
        for (const HealthItem& item : device->healthItems) {
            SCOPED_TRACE(::testing::Message()
                         << "type " << int(type) << " kind " << item.kind << " index " << item.index);
            EXPECT_EQ(EvaluateHealthItem(device.get(), item, true), kHealthOk);
            EXPECT_NE(DescribeHealthChange(device.get(), item, true), u"");
        }
    }
    auto device = LiveDevice();
    // Kinds that do use the index refuse one outside 0 and 1, below as well as above. The display
    // text is then empty, unlike the "N/A" of an unknown kind.
    for (const HealthItem item : {HealthItem{1, 2}, HealthItem{3, -1}, HealthItem{8, 2}, HealthItem{0, 4}}) {
        SCOPED_TRACE(::testing::Message() << "kind " << item.kind << " index " << item.index);
        EXPECT_EQ(EvaluateHealthItem(device.get(), item, true), kHealthNotAvailable);
        EXPECT_EQ(GetHealthItemValue(item, device.get(), true), kHealthValueNotAvailable);
        EXPECT_EQ(FormatHealthValue(device.get(), item, true), u"");
        EXPECT_EQ(DescribeHealthChange(device.get(), item, true), u"");
    }
}

// The process locale may use a decimal comma; the texts never do.
TEST(HealthItemRules, NumbersIgnoreTheProcessLocale) {
    const char* commaLocale = nullptr;
    // Locale names differ between systems, so several are tried. A failed setlocale returns null
    // and leaves the locale unchanged, which means a skipped test has nothing to restore.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
        if (std::setlocale(LC_ALL, name)) {
            commaLocale = name;
            break;
        }
    if (!commaLocale) GTEST_SKIP() << "no locale with a decimal comma is installed";
    auto device = LiveDevice();
    device->links[0].txPower = -12.5f;
    device->readings[0] = 95;
    // Both texts must be formatted while the comma locale is active; printf-style formatting would
    // give "-12,5" here.
    const std::u16string power = FormatHealthValue(device.get(), kTx1, true);
    const std::u16string volts = FormatHealthValue(device.get(), k1V2, true);
    // The locale belongs to the whole process, so it is put back before the checks and before
    // later tests run.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(power, u"-12.5 dBm") << Narrow(power);
    EXPECT_EQ(volts, u"+1.24 V") << Narrow(volts);
}

TEST(HealthItemRules, UnknownKindIsUndefinedAndNeverRated) {
    auto device = LiveDevice();
    // Kind 9 is the last one with rules of its own, so 10 is the first unknown.
    const HealthItem item{10, 0};
    EXPECT_EQ(GetHealthItemName(item), u"Undefined");
    EXPECT_EQ(GetHealthItemValue(item, device.get(), true), kHealthValueNotAvailable);
    EXPECT_EQ(FormatHealthValue(device.get(), item, true), u"N/A");
    EXPECT_EQ(EvaluateHealthItem(device.get(), item, true), kHealthNotAvailable);
    EXPECT_EQ(DescribeHealthChange(device.get(), item, true), u"");
}

// Names need no device and do not check the index: -1 gives "Link 0", and board readings ignore
// it. The largest int must give 2147483648, so adding one has to happen in a wider type than int.
TEST(HealthItemRules, Names) {
    const struct {
        HealthItem item;
        const char16_t* name;
    } cases[] = {
        {{0, 0}, u"Link 1 transceiver type"},
        {{0, -1}, u"Link 0 transceiver type"},
        {{1, 1}, u"Link 2 TX power"},
        {{2, 0}, u"Link 1 RX power"},
        {{3, 1}, u"Link 2 partner"},
        {{4, 2}, u"Main board +1.2 V power"},
        {{5, 2}, u"Main board +1.95 V power"},
        {{6, -1}, u"Main board +3.3 V power"},
        {{7, 2}, u"Main board +12 V power"},
        {{8, 0}, u"Power 1"},
        {{8, 1}, u"Power 2"},
        {{8, 2147483647}, u"Power 2147483648"},
        {{9, 2}, u"Main board temperature"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetHealthItemName(c.item), c.name) << Narrow(c.name);
}

}  // namespace
}  // namespace silta
