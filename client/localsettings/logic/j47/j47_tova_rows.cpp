#include "client/localsettings/logic/j47/j47_tova_rows.h"

#include <array>

namespace silta::j47 {
namespace {

// Port layouts.
constexpr uint8_t j47_k16In = 0, j47_k16Out = 1, j47_k88Std = 2, j47_k88Rev = 3, j47_k8InStd = 4,
                  j47_k8InRev = 5, j47_k8OutStd = 6, j47_k8OutRev = 7;

constexpr std::array<uint8_t, 18> j47_kKinds = {254, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
constexpr std::array<uint8_t, 8> j47_kAll = {j47_k16In,   j47_k16Out,  j47_k88Std,   j47_k88Rev,
                                             j47_k8InStd, j47_k8InRev, j47_k8OutStd, j47_k8OutRev};
constexpr std::array<uint8_t, 3> j47_kAesIn = {j47_k16In, j47_k88Rev, j47_k8InRev};
constexpr std::array<uint8_t, 3> j47_kAesOut = {j47_k16Out, j47_k88Std, j47_k8OutStd};
constexpr std::array<uint8_t, 1> j47_k16InOnly = {j47_k16In};
constexpr std::array<uint8_t, 1> j47_k88Only = {j47_k88Std};
constexpr std::array<uint8_t, 1> j47_k16OutOnly = {j47_k16Out};
constexpr std::array<uint8_t, 1> j47_k8InOnly = {j47_k8InStd};
constexpr std::array<uint8_t, 1> j47_k8OutOnly = {j47_k8OutRev};

}  // namespace

std::span<const uint8_t> TovaRowKinds() { return j47_kKinds; }
std::span<const uint8_t> AllTovaRowLayouts() { return j47_kAll; }

CJ47LayoutPolicy TovaRowLayouts(uint8_t kind) {
    switch (kind) {
        case 0: case 3: return {j47_kAll, j47_k88Std};
        case 4: case 5: return {j47_kAesIn, j47_k16In};
        case 6: return {j47_kAesOut, j47_k16Out};
        case 7: case 8: case 9: case 11: return {j47_k16InOnly, j47_k16In};
        case 10: case 12: case 17: case 18: return {j47_k88Only, j47_k88Std};
        case 13: return {j47_k16OutOnly, j47_k16Out};
        case 14: case 15: return {j47_k8InOnly, j47_k8InStd};
        case 16: return {j47_k8OutOnly, j47_k8OutRev};
        default: return {};
    }
}

}  // namespace silta::j47
