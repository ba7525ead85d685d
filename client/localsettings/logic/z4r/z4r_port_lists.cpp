/*
 * Fills the kind and layout lists of the card rows from the device type, the chosen kind and the
 * port. The functions keep no state: the model calls them as selections change, filling a kind
 * list first and then deriving the layout list from the kind selected in it. Each fill clears its
 * list first, so it can be repeated.
 */
#include "client/localsettings/logic/z4r/z4r_port_lists.h"

#include <string>
#include <vector>

#include "model/records/module_code.h"
#include "model/traits/card_module_names.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

constexpr uint8_t z4r_kGeneric = 0;
constexpr uint8_t z4r_k16AesType = 25;  // its own kind is not offered on the AES ports

void z4r_AddKind(CLsList& kinds, uint8_t kind) {
    kinds.Add(std::u16string(GetModuleKindShortName(kind)), kind);
}

// The layouts in the order listed. The port matters only for kinds 10, 12 and 13, where port B
// also gets layout 1: kind 10 gives {2} on A and {1, 2} on B. An unknown kind gives none.
std::vector<uint8_t> z4r_Offered(uint8_t kind, Z4rAesPort port) {
    const bool a = port == Z4rAesPort::kA;
    switch (kind) {
        case 0: case 254: return {0, 1, 2, 3, 4, 5, 6, 7};
        case 3: case 16: return {0, 1, 2, 3};
        case 4: case 5: return {0, 2, 3};
        case 6: case 14: case 15: return {1, 2, 3};
        case 7: case 8: case 9: case 11: return {1};
        case 10: case 12:
            if (a) return {2};
            return {1, 2};
        case 13:
            if (a) return {0};
            return {0, 1};
        default: return {};
    }
}

}  // namespace

void FillZ4rOwnKind(CLsList& kinds, DeviceTypeCode type) {
    kinds.Clear();
    z4r_AddKind(kinds, GetModuleKindOfType(type));
}

void FillZ4rAesKinds(CLsList& kinds, DeviceTypeCode type) {
    kinds.Clear();
    if (type != z4r_k16AesType) z4r_AddKind(kinds, GetModuleKindOfType(type));
    z4r_AddKind(kinds, z4r_kGeneric);
    z4r_AddKind(kinds, CSiltaModuleCode::kNoCard);
}

// The model tells this list from the own-kind list by its item count, two against one, and refills
// only when the count differs.
void FillZ4rGenericOrDisabled(CLsList& kinds) {
    kinds.Clear();
    z4r_AddKind(kinds, z4r_kGeneric);
    z4r_AddKind(kinds, CSiltaModuleCode::kNoCard);
}

void FillZ4rAllLayouts(CLsList& layouts) {
    layouts.Clear();
    for (uint8_t layout = 0; layout <= 7; ++layout) {
        layouts.Add(std::u16string(GetPortLayoutName(layout)), layout);
    }
}

// For each kind with offered layouts, the value here must be one of them on both ports, or the
// refilled list starts without its default. Kind 13 gives 0, which A {0} and B {0, 1} both hold.
uint8_t Z4rDefaultLayout(uint8_t kind) {
    switch (kind) {
        case 0: case 3: case 6: case 7: case 8: case 9: case 11: case 14: case 15: return 1;
        case 13: case 16: return 0;
        default: return 2;
    }
}

void Z4rLayoutListForKind(CLsList& layouts, std::optional<uint8_t> kind, Z4rAesPort port) {
    layouts.Clear();
    if (!kind) return;
    for (uint8_t layout : z4r_Offered(*kind, port)) {
        layouts.Add(std::u16string(GetPortLayoutName(layout)), layout);
    }
    layouts.SelectByData(Z4rDefaultLayout(*kind));
}

bool Z4rPortALocksPortB(std::optional<uint8_t> kindA) {
    return !kindA || (*kindA != z4r_kGeneric && *kindA != CSiltaModuleCode::kNoCard);
}

}  // namespace silta
