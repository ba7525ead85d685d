/*
 * Gives the display text for a device type code and builds an indented, line-separated list of the
 * models a selector picks. The list walks the model codes in ascending order, asks IsListed about
 * each one, and takes the text of those accepted from GetDeviceTypeName. IsListed leaves the
 * emulation and MADI questions to the type traits, so a change to those sets changes the lists
 * too.
 */
#include "model/traits/device_type_names.h"

#include <array>

#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

// The position is the type code, so a name inserted in the middle would shift all later ones. The
// size follows kLastModelType: too many names fail to compile, but too few leave empty views at
// the end without an error.
constexpr std::array<std::u16string_view, kLastModelType + 1> kModelNames = {
    u"TN6A", u"TN6A-96k", u"TN6AP", u"TN6B", u"TN6B-96k",                      // 0-4
    u"KW57", u"KW57E", u"GHG75E", u"KW1NE", u"KW8ME",                          // 5-9
    u"Z4-16In", u"Z4P-16In", u"Z4-8/8", u"Z4P-8/8", u"Z4-16Out",               // 10-14
    u"UB5", u"UF5", u"KW9FE",                                                  // 15-17
    u"Z4R-16MicIn", u"Z4R-8DualMic", u"Z4R-8MicIn/8LineIn",                    // 18-20
    u"Z4R-8MicIn/8LineOut", u"Z4R-16LineIn", u"Z4R-8LineIn/8LineOut",          // 21-23
    u"Z4R-16LineOut", u"Z4R-16AES", u"Z4R-8AES/8MicIn", u"Z4R-8AES/8LineIn",   // 24-27
    u"Z4R-8AES/8LineOut", u"Q2R-8MicIn", u"Q2R-8LineIn", u"Q2R-8LineOut",      // 28-31
    u"Z4R-FX-16MicIn", u"Z4R-FX-8DualMic", u"Z4R-FX-8MicIn/8LineIn",           // 32-34
    u"Z4R-FX-8MicIn/8LineOut", u"Z4R-FX-16LineIn", u"Z4R-FX-8LineIn/8LineOut", // 35-37
    u"Z4R-FX-16LineOut", u"Z4R-FX-16AES", u"Z4R-FX-8AES/8MicIn",               // 38-40
    u"Z4R-FX-8AES/8LineIn", u"Z4R-FX-8AES/8LineOut", u"Q2R-FX-8MicIn",         // 41-43
    u"Q2R-FX-8LineIn", u"Q2R-FX-8LineOut", u"KW57R-FX",                        // 44-46
    u"Z4R-TP-16MicIn", u"Z4R-TP-8DualMic", u"Z4R-TP-8MicIn/8LineIn",           // 47-49
    u"Z4R-TP-8MicIn/8LineOut", u"Z4R-TP-16LineIn", u"Z4R-TP-8LineIn/8LineOut", // 50-52
    u"Z4R-TP-16LineOut", u"Z4R-TP-16AES", u"Z4R-TP-8AES/8MicIn",               // 53-55
    u"Z4R-TP-8AES/8LineIn", u"Z4R-TP-8AES/8LineOut", u"Q2R-TP-8MicIn",         // 56-58
    u"Q2R-TP-8LineIn", u"Q2R-TP-8LineOut", u"KW8MR-FX", u"KW9FR-FX",           // 59-62
    u"Z4R-FX-8Intercom", u"Q2R-FX-4Intercom", u"NK3", u"U7R-TP", u"HJ6-TP",    // 63-67
    u"Rax55-PLQ/Intercom", u"Canal44", u"WD70-AES-FX", u"WD7-MADI-C-FX",       // 68-71
    u"WD7-MADI-F-FX", u"WD61-8AE-FX", u"WD61-4AE-8MI-FX", u"WD61-4AE-8LI-FX",  // 72-75
    u"WD61-4AE-8LO-FX", u"WD61-16MI-FX", u"WD61-8DMPRE-FX", u"WD61-8MI-8LI-FX",// 76-79
    u"WD61-8MI-8LO-FX", u"WD61-16LI-FX", u"WD61-8LI-8LO-FX", u"WD61-16LO-FX",  // 80-83
    u"WD3-INTERCOM-FX", u"WD3-8MI-FX", u"WD3-8LI-FX", u"WD3-8LO-FX",           // 84-87
    u"WD9-INTERCOM-FX", u"WD61-8AE-TP", u"WD61-4AE-8MI-TP", u"WD61-4AE-8LI-TP",// 88-91
    u"WD61-4AE-8LO-TP", u"WD61-16MI-TP", u"WD61-8DMPRE-TP", u"WD61-8MI-8LI-TP",// 92-95
    u"WD61-8MI-8LO-TP", u"WD61-16LI-TP", u"WD61-8LI-8LO-TP", u"WD61-16LO-TP",  // 96-99
    u"WD3-8MI-TP", u"WD3-8LI-TP", u"WD3-8LO-TP",                               // 100-102
    u"Rax55-PLQ/MADI", u"Rax55-PLQ", u"Rax55-PLQ/PLQ",                         // 103-105
    u"Z4R-FX-16ASRC", u"Z4R-FX-8ASRC/8MicIn", u"Z4R-FX-8ASRC/8LineIn",         // 106-108
    u"Z4R-FX-8ASRC/8LineOut", u"Rax55-BH", u"Rax55-BH/BH",                     // 109-111
    u"Rax55-BH/Intercom", u"Rax55-BH/MADI",                                    // 112-113
    u"WD61-8AE-SRC-FX", u"WD61-4AE-SRC-8MI-FX", u"WD61-4AE-SRC-8LI-FX",        // 114-116
    u"WD61-4AE-SRC-8LO-FX", u"J3", u"J47",                                     // 117-119
};

// Selectors 2 to 6 all give the same MADI list; the number itself makes no difference. Selectors 7
// to 254 match nothing.
bool IsListed(std::uint8_t selector, DeviceTypeCode type) {
    if (selector == kListAllTypes) return true;
    if (selector == kListEmulationTypes) return SupportsEmulationMode(type);
    if (selector >= 2 && selector <= 6) return HasMadiPorts(type);
    // With the current sets this picks the same models as kListEmulationTypes, because each MADI
    // type is also an emulation type. Testing both keeps the union right if the sets change.
    if (selector == kListAnyEmulationOrMadiType) {
        return SupportsEmulationMode(type) || HasMadiPorts(type);
    }
    return false;
}

}  // namespace

std::u16string_view GetDeviceTypeName(DeviceTypeCode type) {
    if (type <= kLastModelType) return kModelNames[type];
    // The generic families lie far above the table, so they are named one by one. Codes 120 to
    // 199, 203 to 254 and kNoDeviceType all end in "Unknown".
    switch (type) {
        case kGenericZ4RType: return u"Z4R";
        case kGenericZ4RTpType: return u"Z4R-TP";
        case kGenericZ4RFxType: return u"Z4R-FX";
        default: return u"Unknown";
    }
}

// Existing content of the text is kept. The generic codes 200 to 202 are not visited, even for
// kListAllTypes.
void AppendDeviceTypeList(std::uint8_t selector, std::u16string& text) {
    // Tracks entries added by this call, not whether the text was empty, so no line feed separates
    // earlier content from the first entry. Selector 2 adds "     KW8ME", then a line feed and "
    // KW9FE".
    bool first = true;
    for (int type = 0; type <= kLastModelType; ++type) {
        const auto code = static_cast<DeviceTypeCode>(type);
        if (!IsListed(selector, code)) continue;
        if (!first) text += u'\n';
        first = false;
        text += u"     ";
        text += GetDeviceTypeName(code);
    }
}

}  // namespace silta
