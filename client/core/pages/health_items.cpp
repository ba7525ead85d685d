/*
 * Reads one health item of a device and gives it a name, number, display text, state or log text.
 * Apart from the naming function, the public functions first pass through Readable, which rejects
 * what cannot be read. They then try the supply rule, next the temperature, and only then index
 * the link array, because main board and temperature items may carry an index that does not fit
 * it. Supply and power limits are shared between state and log text, while the temperature limits
 * are written out in both places.
 */
#include "client/core/pages/health_items.h"

#include <optional>
#include <string_view>

#include "model/text/script_format.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

// The highest index into kTransceiverNames and kTransceiverLogTexts. Codes above it are turned
// away before either table is read, so this value and both tables must grow together.
constexpr uint8_t kLastKnownTransceiver = 5;
constexpr uint8_t kNoTransceiver = 255;
constexpr uint8_t kNoPartner = 255;
constexpr float kInfinitePowerBelow = -40.0f;

// A supply reading: which byte, the raw range that is ok, the scale to volts and the log
// texts (%d, when present, is the supply number).
struct SupplyRule {
    int reading;
    uint8_t low;
    uint8_t high;
    // `volts` and `raw` are one matching pair that fixes the scale: on the +1.2 V rule a reading
    // of 92 is 1.2 V, so the lowest good reading, 89, is about 1.16 V.
    double volts;
    double raw;
    std::u16string_view lowText;
    std::u16string_view okText;
    std::u16string_view highText;
};

// Ordered like the main board kinds, because SupplyRuleOf finds a row by subtracting the first
// kind: kind 6 reads row 2, the +3.3 V rule.
const SupplyRule kMainBoardRules[] = {
    {health_reading::kMainBoard1V2, 89, 95, 1.2, 92, u"main board +1.2 V power is low",
     u"main board +1.2 V power is OK", u"main board +1.2 V power is high"},
    {health_reading::kMainBoard1V95, 109, 117, 1.95, 113, u"main board +1.95 V power is low",
     u"main board +1.95 V power is OK", u"main board +1.95 V power is high"},
    {health_reading::kMainBoard3V3, 122, 132, 3.3, 127, u"main board +3.3V power is low",
     u"main board +3.3 V power is OK", u"main board +3.3 V power is high"},
    {health_reading::kMainBoard12V, 180, 200, 12, 190, u"main board +12 V power is low",
     u"main board +12 V power is OK", u"main board +12 V power is high"},
};

// Power %d: index 0 reads power supply 1, index 1 power supply 2.
const SupplyRule kPowerSupplyRules[] = {
    {health_reading::kPowerSupply1, 193, 215, 12, 204, u"power %d is low", u"power %d is OK", u"power %d is high"},
    {health_reading::kPowerSupply2, 193, 215, 12, 204, u"power %d is low", u"power %d is OK", u"power %d is high"},
};

// Indexed by the transceiver code, as is the log text table below, so the order of both is fixed
// by the codes.
const std::u16string_view kTransceiverNames[] = {
    u"Unknown", u"1G/2G multimode", u"1G singlemode", u"1G/2G singlemode", u"1G/2G CWDM 1510 nm", u"1G/2G CWDM 1530 nm",
};

const std::u16string_view kTransceiverLogTexts[] = {
    u"link %d unknown transceiver installed",
    u"link %d 1G/2G multimode transceiver installed",
    u"link %d 1G singlemode transceiver installed",
    u"link %d 1G/2G singlemode transceiver installed",
    u"link %d 1G/2G CWDM 1510 nm transceiver installed",
    u"link %d 1G/2G CWDM 1530 nm transceiver installed",
};

// These range tests rely on the kinds being numbered without gaps; a new kind in between would
// silently join a group.
bool IsLinkKind(int kind) { return kind >= health_kind::kTransceiver && kind <= health_kind::kPartner; }
bool IsMainBoardKind(int kind) { return kind >= health_kind::kMainBoard1V2 && kind <= health_kind::kMainBoard12V; }
bool IsKnownKind(int kind) { return kind >= health_kind::kTransceiver && kind <= health_kind::kTemperature; }

bool IsLive(const CSiltaDevice* device, bool sessionRunning) {
    // The null test has to come first, since the flag is read through the pointer.
    return device && sessionRunning && device->onlineFlag != 0;
}

// The health record when the item can be read at all: a known kind, a live device while
// the session runs, and a link or supply index of 0 or 1 for the kinds that take one.
const CSiltaHealth* Readable(const CSiltaDevice* device, const HealthItem& item, bool sessionRunning) {
    if (!IsLive(device, sessionRunning) || !IsKnownKind(item.kind)) return nullptr;
    // Main board and temperature items pass with an index such as 2 or -1, so later code must not
    // use it to index an array for them.
    const bool indexed = IsLinkKind(item.kind) || item.kind == health_kind::kPowerSupply;
    if (indexed && (item.index < 0 || item.index > 1)) return nullptr;
    // Points at the device's own record, not at a copy, so the caller's lock has to last until the
    // final read through it.
    return &device->Health();
}

// The supply rule of a main board or power supply item; the index is checked already.
const SupplyRule* SupplyRuleOf(const HealthItem& item) {
    if (IsMainBoardKind(item.kind)) return &kMainBoardRules[item.kind - health_kind::kMainBoard1V2];
    // Reads the table unchecked, so Readable must have accepted the item before.
    if (item.kind == health_kind::kPowerSupply) return &kPowerSupplyRules[item.index];
    return nullptr;
}

// The product is worked out in double and narrowed to float at the end. On the +12 V main board
// rule, 180 gives 180 * 12 / 190, about 11.37 V.
float Volts(const SupplyRule& rule, uint8_t raw) { return float(raw * rule.volts / rule.raw); }

// The byte holds a signed number of degrees: 236 reads as -20. Without the cast, temperatures
// below zero would look like very hot ones.
int8_t Temperature(const CSiltaHealth& h) { return int8_t(h.readings[health_reading::kTemperature]); }

int PowerState(float power) {
    // Upper bounds are inclusive: -18.0 is still a fault, -15.0 a warning and 0.0 OK. The tests
    // depend on running from low to high.
    if (power <= -18.0f) return kHealthFault;
    if (power <= -15.0f) return kHealthWarning;
    if (power <= 0.0f) return kHealthOk;
    return kHealthFault;  // above 0 dBm, and a reading that is no number
}

int TemperatureState(int t) {
    // Whole degrees leave no gap between the bands: -20 is OK, -21 a warning, -31 a fault; on the
    // warm side 55, 60 and 61 are the matching edges.
    if (t >= -20 && t <= 55) return kHealthOk;
    if ((t >= -30 && t <= -21) || (t >= 56 && t <= 60)) return kHealthWarning;
    return kHealthFault;
}

std::u16string WithNumber(std::u16string_view format, int index) {
    std::u16string out;
    // Widened before adding 1 so that the largest int cannot overflow; GetHealthItemName passes
    // the index on unchecked.
    AppendFormat(out, format, {Arg(int64_t(index) + 1)});
    return out;
}

}  // namespace

// Needs neither device nor session, so an item keeps its name while its value is not available.
std::u16string GetHealthItemName(const HealthItem& item) {
    switch (item.kind) {
    case health_kind::kTransceiver: return WithNumber(u"Link %d transceiver type", item.index);
    case health_kind::kTxPower: return WithNumber(u"Link %d TX power", item.index);
    case health_kind::kRxPower: return WithNumber(u"Link %d RX power", item.index);
    case health_kind::kPartner: return WithNumber(u"Link %d partner", item.index);
    case health_kind::kMainBoard1V2: return u"Main board +1.2 V power";
    case health_kind::kMainBoard1V95: return u"Main board +1.95 V power";
    case health_kind::kMainBoard3V3: return u"Main board +3.3 V power";
    case health_kind::kMainBoard12V: return u"Main board +12 V power";
    case health_kind::kPowerSupply: return WithNumber(u"Power %d", item.index);
    case health_kind::kTemperature: return u"Main board temperature";
    default: return u"Undefined";
    }
}

float GetHealthItemValue(const HealthItem& item, const CSiltaDevice* device, bool sessionRunning) {
    const CSiltaHealth* h = Readable(device, item, sessionRunning);
    if (!h) return kHealthValueNotAvailable;
    if (const SupplyRule* rule = SupplyRuleOf(item)) return Volts(*rule, h->readings[size_t(rule->reading)]);
    if (item.kind == health_kind::kTemperature) return Temperature(*h);
    const CSiltaHealthLink& link = h->links[size_t(item.index)];
    switch (item.kind) {
    // Code 0 is within the known range and comes back as 0; only codes above 5 give -1.
    case health_kind::kTransceiver: return link.transceiver <= kLastKnownTransceiver ? link.transceiver : -1.0f;
    case health_kind::kTxPower: return link.transceiver <= kLastKnownTransceiver ? link.txPower : -1.0f;
    case health_kind::kRxPower: return link.transceiver <= kLastKnownTransceiver ? link.rxPower : -1.0f;
    // Only the partner kind is left here. An absent partner comes back as the plain slot number
    // 255.
    default: return link.partner;
    }
}

std::u16string FormatHealthValue(const CSiltaDevice* device, const HealthItem& item, bool sessionRunning) {
    const CSiltaHealth* h = Readable(device, item, sessionRunning);
    // Tells two cases apart: an unknown kind on a live device shows N/A, while a device that is
    // not live or an index out of range shows nothing.
    if (!h) return IsLive(device, sessionRunning) && !IsKnownKind(item.kind) ? u"N/A" : u"";
    std::u16string out;
    if (const SupplyRule* rule = SupplyRuleOf(item)) {
        const float v = Volts(*rule, h->readings[size_t(rule->reading)]);
        // The raw byte is unsigned, so only a reading of 0 gets here; it is shown without the plus
        // sign and decimals that 190 gets as "+12.00 V".
        if (v <= 0.0f) return u"0 V";
        AppendFormat(out, u"+%.2f V", {Arg(double(v))});
        return out;
    }
    if (item.kind == health_kind::kTemperature) {
        const int t = Temperature(*h);
        // The format puts a sign on each number, so zero is handled apart to avoid "+0".
        AppendFormat(out, t == 0 ? u"0 " : u"%+d ", {Arg(t)});
        return out + u"\u00B0C";
    }
    const CSiltaHealthLink& link = h->links[size_t(item.index)];
    switch (item.kind) {
    case health_kind::kTransceiver:
        return std::u16string(link.transceiver <= kLastKnownTransceiver ? kTransceiverNames[link.transceiver] : u"N/A");
    case health_kind::kTxPower:
    case health_kind::kRxPower: {
        if (link.transceiver > kLastKnownTransceiver) return u"N/A";
        const float power = item.kind == health_kind::kTxPower ? link.txPower : link.rxPower;
        // Strictly below -40: a power of exactly -40 is still printed as a number.
        if (power < kInfinitePowerBelow) return u"\u2212\u221E dBm";
        AppendFormat(out, u"%.1f dBm", {Arg(double(power))});
        return out;
    }
    default: return std::u16string(GetDeviceIdName(link.partner));
    }
}

int EvaluateHealthItem(const CSiltaDevice* device, const HealthItem& item, bool sessionRunning) {
    const CSiltaHealth* h = Readable(device, item, sessionRunning);
    if (!h) return kHealthNotAvailable;
    if (const SupplyRule* rule = SupplyRuleOf(item)) {
        const uint8_t raw = h->readings[size_t(rule->reading)];
        // Judges the raw byte rather than the volts, so rounding plays no part; both limits count
        // as OK.
        return raw >= rule->low && raw <= rule->high ? kHealthOk : kHealthFault;
    }
    if (item.kind == health_kind::kTemperature) return TemperatureState(Temperature(*h));
    const CSiltaHealthLink& link = h->links[size_t(item.index)];
    switch (item.kind) {
    case health_kind::kTransceiver:
        // Code 0 is a fault here, although it has a display name and its link's power readings are
        // still judged.
        return link.transceiver >= 1 && link.transceiver <= kLastKnownTransceiver ? kHealthOk : kHealthFault;
    case health_kind::kTxPower:
    case health_kind::kRxPower:
        // Without a known transceiver the power items have no state, so such a link shows its
        // fault on the transceiver item and not on these two as well.
        if (link.transceiver > kLastKnownTransceiver) return kHealthNotAvailable;
        return PowerState(item.kind == health_kind::kTxPower ? link.txPower : link.rxPower);
    default: return link.partner == kNoPartner ? kHealthFault : kHealthOk;
    }
}

std::u16string DescribeHealthChange(const CSiltaDevice* device, const HealthItem& item, bool sessionRunning) {
    const CSiltaHealth* h = Readable(device, item, sessionRunning);
    if (!h) return {};
    if (const SupplyRule* rule = SupplyRuleOf(item)) {
        const uint8_t raw = h->readings[size_t(rule->reading)];
        // Same limits as in EvaluateHealthItem, with its single fault state split into low and
        // high.
        const std::u16string_view text = raw < rule->low    ? rule->lowText
                                         : raw > rule->high ? rule->highText
                                                            : rule->okText;
        // The main board texts have no %d, so the number shows up only for the power supplies.
        return WithNumber(text, item.index);
    }
    if (item.kind == health_kind::kTemperature) {
        const int t = Temperature(*h);
        // Repeats the edges of TemperatureState, with the fault state split by side; change both
        // together or the log will contradict the state.
        if (t < -30) return u"main board temperature is too low";
        if (t <= -21) return u"main board temperature is low";
        if (t <= 55) return u"main board temperature is OK";
        if (t <= 60) return u"main board temperature is high";
        return u"main board temperature is too high";
    }
    const CSiltaHealthLink& link = h->links[size_t(item.index)];
    switch (item.kind) {
    case health_kind::kTransceiver:
        if (link.transceiver <= kLastKnownTransceiver)
            return WithNumber(kTransceiverLogTexts[link.transceiver], item.index);
        // Only 255 is logged as not installed; codes 6 to 254 give no text, though
        // EvaluateHealthItem calls them a fault.
        if (link.transceiver == kNoTransceiver) return WithNumber(u"link %d transceiver not installed", item.index);
        return {};
    case health_kind::kTxPower:
    case health_kind::kRxPower: {
        if (link.transceiver > kLastKnownTransceiver) return {};
        const bool tx = item.kind == health_kind::kTxPower;
        const float power = tx ? link.txPower : link.rxPower;
        // By the state, so that the text always agrees with it.
        const int state = PowerState(power);
        std::u16string_view text;
        // The fault state covers both ends, so the low end is picked out by value first; the last
        // branch then takes the faults above 0 dBm.
        if (power <= -18.0f) {
            text = tx ? u"link %d TX power is too low" : u"link %d RX power is too low";
        } else if (state == kHealthWarning) {
            text = tx ? u"link %d TX power is low" : u"link %d RX power is low";
        } else if (state == kHealthOk) {
            text = tx ? u"link %d TX power is OK" : u"link %d RX power is OK";
        } else {
            text = tx ? u"link %d TX power is too high" : u"link %d RX power is too high";
        }
        return WithNumber(text, item.index);
    }
    default: {
        if (link.partner == kNoPartner) return WithNumber(u"link %d partner is lost", item.index);
        std::u16string out;
        // Plain int arithmetic is enough here, as Readable has limited the index to 0 or 1.
        AppendFormat(out, u"link %d partner %s is found", {Arg(item.index + 1), Arg(GetDeviceIdName(link.partner))});
        return out;
    }
    }
}

}  // namespace silta
