#include "client/localsettings/logic/rax55/rax55_card_rows.h"

namespace silta {
namespace {

const std::vector<uint8_t> kRax55AllLayouts = {0, 1, 2, 3, 4, 5, 6, 7};

}  // namespace

std::vector<uint8_t> Rax55RowKinds(bool intercom) {
    std::vector<uint8_t> kinds = {254, 0};
    for (uint8_t kind = 3; kind <= 16; ++kind) kinds.push_back(kind);
    if (intercom) {
        kinds.push_back(17);
        kinds.push_back(18);
    }
    return kinds;
}

CRax55Layouts Rax55FxRowLayouts(uint8_t kind) {
    switch (kind) {
    case 0: case 1: case 3: return {kRax55AllLayouts, 2};
    case 2: return {{0, 2, 3, 4, 5, 6, 7}, 0};
    case 4: case 5: return {{0, 3, 5}, 0};
    case 6: return {{1, 2, 6}, 1};
    case 7: case 8: case 9: case 11: return {{0}, 0};
    case 10: case 12: case 17: case 18: return {{2}, 2};
    case 13: return {{1}, 1};
    case 14: case 15: return {{4}, 4};
    case 16: return {{7}, 7};
    default: return {};
    }
}

CRax55Layouts Rax55TpRowLayouts(uint8_t kind) {
    switch (kind) {
    case 0: case 3: return {kRax55AllLayouts, 2};
    case 1: return {{0, 1, 2, 3}, 0};
    case 2: return {{0, 2, 3}, 0};
    default: return Rax55FxRowLayouts(kind);  // the same from kind 4 on
    }
}

}  // namespace silta
