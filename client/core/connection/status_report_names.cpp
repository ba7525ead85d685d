/*
 * Builds the short texts that report messages are put together from: port slot names, joined
 * lists, device labels and firmware advice. The functions keep no state; the fixed names come back
 * as views of string literals, and composed texts as new strings.
 */
#include "client/core/connection/status_report_names.h"

#include <algorithm>

#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

constexpr std::u16string_view kUndefined = u"Undefined";
constexpr std::u16string_view kTpSlots[] = {u"Device", u"AES A", u"AES B"};
constexpr std::u16string_view kFxCardSlots[] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"};
constexpr std::u16string_view kKw57RFxSlots[] = {u"A", u"B", u"C", u"D", u"5", u"6", u"7", u"8"};
constexpr std::u16string_view kLetterSlots[] = {u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H"};

template <size_t N>
std::u16string_view Pick(const std::u16string_view (&names)[N], int slot) {
    // The array size comes from the template argument, so slot 3 of the three twisted-pair names
    // gives "Undefined" and not a read past the end.
    return slot >= 0 && size_t(slot) < N ? names[slot] : kUndefined;
}

}  // namespace

std::u16string_view GetCardPortSlotName(DeviceTypeCode type, int slot) {
    // The first matching family decides. Slot 4 is "5" on the KW57R-FX types but "E" on a type
    // that matches no family.
    if (IsTpType(type)) return Pick(kTpSlots, slot);
    if (IsFxCardType(type)) return Pick(kFxCardSlots, slot);
    if (IsKw57RFxType(type)) return Pick(kKw57RFxSlots, slot);
    return Pick(kLetterSlots, slot);
}

std::u16string JoinNames(const std::vector<std::u16string>& names) {
    std::u16string out;
    for (size_t i = 0; i < names.size(); ++i) {
        // Only the last name gets " and ", so an empty list gives an empty string and a single
        // name stands alone.
        if (i > 0) out += i + 1 == names.size() ? u" and " : u", ";
        out += names[i];
    }
    return out;
}

std::u16string ListLine(std::u16string_view prefix, const std::vector<std::u16string>& names) {
    std::u16string out(prefix);
    // The prefix must end in a singular noun, which gets its plural "s" here. An empty list would
    // leave a trailing space, so callers test for that first.
    out += names.size() > 1 ? u"s " : u" ";
    return out + JoinNames(names);
}

std::u16string_view FirmwareAdvice(uint16_t revision) {
    // An equal revision would also get the "newer version" advice, so call this only when the
    // revision differs.
    return revision < kSupportedFirmwareRevision ? u"Upgrade firmware." : u"Use newer version of Siltavox application.";
}

std::u16string DeviceLabel(uint8_t slot, DeviceTypeCode type) {
    std::u16string out(GetDeviceIdName(slot));
    out += u'-';
    out += GetDeviceTypeName(type);
    return out;
}

std::vector<std::u16string> InvalidPortSlotNames(DeviceTypeCode type, std::span<const CSiltaModuleCode> ports,
                                                 int count) {
    std::vector<std::u16string> names;
    // The smaller of count and the span's size bounds the loop, and a negative count gives no
    // names.
    for (int p = 0; p < std::min(count, int(ports.size())); ++p) {
        if (ports[p].kind == 255 || ports[p].layout == 255) names.emplace_back(GetCardPortSlotName(type, p));
    }
    return names;
}

}  // namespace silta
