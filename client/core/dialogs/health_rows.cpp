/*
 * Builds the health dialog's table from one health record, turning raw readings into a value text
 * and a status word. HealthRows walks the links, then the supply table, then the temperature, and
 * numbers the rows as it goes. Value and status come from separate helpers; for optical power both
 * rely on PowerShown, so they show "N/A" together.
 */
#include "client/core/dialogs/health_rows.h"

#include <cmath>
#include <cstdio>

#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

// Types below this index the name table, so the two must change together.
constexpr uint8_t kFirstMissingTransceiver = 6;
constexpr float kMinusInfinityBelow = -40.0f;

std::u16string Ascii(const char* text) {
    std::u16string out;
    // Going through unsigned char keeps a byte above 127 from being sign-extended into a wrong
    // character.
    for (const char* p = text; *p; ++p) out.push_back(char16_t(static_cast<unsigned char>(*p)));
    return out;
}

template <typename... Args>
std::u16string Format(const char* format, Args... args) {
    // Longer output is cut at 63 characters, and the arguments must match the format's types
    // exactly.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return Ascii(buffer);
}

std::u16string TransceiverText(uint8_t type) {
    static constexpr const char16_t* kNames[] = {u"Unknown",           u"1G/2G multimode",    u"1G singlemode",
                                                 u"1G/2G singlemode",  u"1G/2G CWDM 1510 nm", u"1G/2G CWDM 1530 nm"};
    return type < kFirstMissingTransceiver ? kNames[type] : u"N/A";
}

// Type 0 is not supported yet still counts as present, so its power readings are shown.
std::u16string TransceiverStatus(uint8_t type) {
    if (type == 0) return u"Not supported";
    return type < kFirstMissingTransceiver ? u"Ok" : u"Not installed";
}

// NaN and both infinities give "N/A"; the minus infinity text is for finite values below -40 dBm.
bool PowerShown(uint8_t transceiver, float power) {
    return transceiver < kFirstMissingTransceiver && std::isfinite(power);
}

std::u16string PowerText(uint8_t transceiver, float power) {
    if (!PowerShown(transceiver, power)) return u"N/A";
    if (power < kMinusInfinityBelow) return u"\u2212\u221E dBm";
    return Format("%.1f dBm", double(power));
}

std::u16string TxStatus(uint8_t transceiver, float power) {
    if (!PowerShown(transceiver, power)) return u"N/A";
    // Both limits belong to "Ok": -10.0 and -2.0 dBm pass.
    if (power < -10.0f) return u"Low";
    return power > -2.0f ? u"High" : u"Ok";
}

std::u16string RxStatus(uint8_t transceiver, float power) {
    if (!PowerShown(transceiver, power)) return u"N/A";
    // The tests run from the lowest limit up, so -30 is "Not linked", -20 is "Low" and -15 is
    // "Ok".
    if (power < -24.0f) return u"Not linked";
    if (power < -15.0f) return u"Low";
    return power > -2.0f ? u"High" : u"Ok";
}

// A raw reading equal to reference stands for nominal volts. The three limits are in raw units
// too, not volts.
struct SupplyRow {
    const char16_t* parameter;
    int reading;
    double nominal;
    double reference;
    int notPowered;
    int low;
    int high;
};

constexpr SupplyRow kSupplyRows[] = {
    {u"Main board +1.2 V power", health_reading::kMainBoard1V2, 1.2, 92, 0, 89, 95},
    {u"Main board +1.95 V power", health_reading::kMainBoard1V95, 1.95, 113, 0, 109, 117},
    {u"Main board +3.3 V power", health_reading::kMainBoard3V3, 3.3, 127, 0, 122, 132},
    {u"Main board +12 V power", health_reading::kMainBoard12V, 12, 190, 0, 180, 200},
    // The supplies by the reading names the status page uses.
    {u"Main board +12 V PSU1", health_reading::kPowerSupply1, 12, 204, 5, 193, 215},
    {u"Main board +12 V PSU2", health_reading::kPowerSupply2, 12, 204, 5, 193, 215},
};

// A raw 4 on a PSU row is "Not powered" and 5 is "Low". The main board rows have a limit of 0, so
// a raw 0 there is "Low".
std::u16string SupplyStatus(int raw, const SupplyRow& row) {
    if (raw < row.notPowered) return u"Not powered";
    if (raw < row.low) return u"Low";
    return raw > row.high ? u"High" : u"Ok";
}

std::u16string TemperatureText(int celsius) {
    // "%+d" would print zero as "+0".
    const std::u16string number = celsius == 0 ? u"0" : Format("%+d", celsius);
    return number + u" \u00B0C";
}

std::u16string TemperatureStatus(int celsius) {
    if (celsius < -20) return u"Low";
    return celsius <= 60 ? u"Ok" : u"High";
}

}  // namespace

std::vector<HealthRow> HealthRows(const CSiltaHealth& health) {
    std::vector<HealthRow> rows;
    int n = 1;
    for (unsigned link = 0; link < 2; ++link) {
        const CSiltaHealthLink& l = health.links[link];
        const unsigned shown = link + 1;
        rows.push_back({Format("%d", n++), Format("Link %u transceiver type", shown), TransceiverText(l.transceiver),
                        TransceiverStatus(l.transceiver)});
        rows.push_back({Format("%d", n++), Format("Link %u TX power", shown), PowerText(l.transceiver, l.txPower),
                        TxStatus(l.transceiver, l.txPower)});
        rows.push_back({Format("%d", n++), Format("Link %u RX power", shown), PowerText(l.transceiver, l.rxPower),
                        RxStatus(l.transceiver, l.rxPower)});
        rows.push_back({Format("%d", n++), Format("Link %u partner", shown), std::u16string(GetDeviceIdName(l.partner)),
                        l.partner < 24 ? u"Linked" : u"Not linked"});
        // The separator takes no number, so the links use 1 to 8, the supplies 9 to 14 and the
        // temperature 15.
        rows.push_back({});
    }
    for (const SupplyRow& row : kSupplyRows) {
        const int raw = health.readings[size_t(row.reading)];
        // Scaled linearly: a raw 100 on the 3.3 V row gives 100 * 3.3 / 127, shown as "+2.60 V".
        const std::u16string value = raw == 0 ? u"0 V" : Format("+%.2f V", raw * row.nominal / row.reference);
        rows.push_back({Format("%d", n++), row.parameter, value, SupplyStatus(raw, row)});
    }
    // The cast makes the reading signed, so 250 becomes -6 degrees.
    const int celsius = int8_t(health.readings[health_reading::kTemperature]);
    rows.push_back({Format("%d", n), u"Main board temperature", TemperatureText(celsius), TemperatureStatus(celsius)});
    return rows;
}

}  // namespace silta
