/*
 * Turns a module kind byte and a port layout byte into constant display text, and picks the layout
 * a port starts with from the kind. The kind is a position in kKinds and the layout a position in
 * kLayouts; the case numbers in the default-layout functions are the same kKinds positions, so
 * reordering a table changes their meaning. Nothing is stored between calls.
 */
#include "model/traits/card_module_names.h"

#include <array>

namespace silta {
namespace {

struct KindNames {
    std::u16string_view name;
    std::u16string_view shortName;
};

constexpr std::array<KindNames, 19> kKinds = {{
    {u"Generic", u"Generic"},
    {u"Z4", u"Z4"},
    {u"Z4P", u"Z4P"},
    {u"Z4R-16AES", u"16AES"},
    {u"Z4R-8AES/8MicIn", u"8AES/8MicIn"},
    {u"Z4R-8AES/8LineIn", u"8AES/8LineIn"},
    {u"Z4R-8AES/8LineOut", u"8AES/8LineOut"},
    {u"Z4R-16MicIn", u"16MicIn"},
    {u"Z4R-8DualMic", u"8DualMic"},
    {u"Z4R-8MicIn/8LineIn", u"8MicIn/8LineIn"},
    {u"Z4R-8MicIn/8LineOut", u"8MicIn/8LineOut"},
    {u"Z4R-16LineIn", u"16LineIn"},
    {u"Z4R-8LineIn/8LineOut", u"8LineIn/8LineOut"},
    {u"Z4R-16LineOut", u"16LineOut"},
    {u"Q2R-8MicIn", u"8MicIn"},
    {u"Q2R-8LineIn", u"8LineIn"},
    {u"Q2R-8LineOut", u"8LineOut"},
    {u"Z4R-8Intercom", u"8Intercom"},
    {u"Q2R-4Intercom", u"4Intercom"},
}};

// Lies beyond the end of kKinds, so the name functions test it only once the bounds check has
// failed. GetModuleKindOfType returns the same 254 for a type without a kind.
constexpr std::uint8_t kNoCard = 254;

constexpr std::array<std::u16string_view, 9> kLayouts = {
    u"16 In",          u"16 Out",        u"8/8 Standard",
    u"8/8 Reverse",    u"8 In Standard", u"8 In Reverse",
    u"8 Out Standard", u"8 Out Reverse", u"4/4 Standard",
};

// Positions in kLayouts, so both must change together: k8OutReverse = 7 selects "8 Out Reverse".
enum : std::uint8_t {
    k16In = 0,
    k16Out = 1,
    k8x8Standard = 2,
    k8InStandard = 4,
    k8OutStandard = 6,
    k8OutReverse = 7,
};

}  // namespace

std::u16string_view GetModuleKindName(std::uint8_t kind) {
    if (kind < kKinds.size()) return kKinds[kind].name;
    return kind == kNoCard ? u"Disabled" : u"Undefined";
}

std::u16string_view GetModuleKindShortName(std::uint8_t kind) {
    if (kind < kKinds.size()) return kKinds[kind].shortName;
    return kind == kNoCard ? u"Disabled" : u"Undefined";
}

std::u16string_view GetPortLayoutName(std::uint8_t layout) {
    return layout < kLayouts.size() ? kLayouts[layout] : u"Undefined";
}

// Kinds 0, 1, 2, 10, 12, 17 and 18 take the default branch, as do 254 and unknown kinds, so a
// caller cannot tell an invalid kind from the result.
std::uint8_t DefaultPortLayout(std::uint8_t kind) {
    switch (kind) {
        case 3: return k8InStandard;
        case 4: case 5: case 7: case 8: case 9: case 11: return k16In;
        case 6: case 13: return k16Out;
        case 14: case 15: return k8InStandard;
        case 16: return k8OutStandard;
        default: return k8x8Standard;
    }
}

// An FX card port carries a 16AES card as 8/8 and a Q2R line-out card reversed.
std::uint8_t DefaultFxPortLayout(std::uint8_t kind) {
    switch (kind) {
        case 3: return k8x8Standard;
        case 16: return k8OutReverse;
        default: return DefaultPortLayout(kind);
    }
}

}  // namespace silta
