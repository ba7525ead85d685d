/*
 * Maps signature bytes to type codes and converts between card type codes. DecodeSignatureType
 * first tries the products that stand for one type, then hands the product's row table and
 * fallback to LookUp, which picks a row by kind and a cell by variant. The module kind conversions
 * index fixed arrays, so the order of the entries is the mapping. No call changes any state, and
 * codes outside the tables give 255, a generic code or the type unchanged.
 */
#include "server/devicelink/codecs/codec_types.h"

#include <array>
#include <span>

#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

constexpr DeviceTypeCode kUnknownType = 255;

struct SingleProduct {
    uint8_t product;
    DeviceTypeCode type;
};

// Products that name one type whatever the kind and variant bytes say.
constexpr SingleProduct kSingleProducts[] = {
    {16, 67}, {49, 7},  {66, 65}, {68, 15},  {69, 16},  {71, 66},  {80, 5},
    {81, 6},  {82, 17}, {84, 9},  {86, 8},   {96, 0},   {97, 1},   {98, 2},
    {112, 3}, {113, 4}, {128, 10}, {129, 11}, {131, 12}, {132, 13}, {134, 14},
};

// Lies outside the range of a variant byte, unlike 255, which the tables use as a real variant
// value.
constexpr int16_t kAnyVariant = -1;

struct Cell {
    int16_t variant;  // kAnyVariant matches every variant
    DeviceTypeCode type;  // 0 ends the row: no cell of these tables names type 0
};

// The kinds one row serves and its cells, searched in order (specific variants first).
struct KindRow {
    // Unused places in kinds are zero-filled, so without this count a one-kind row would also
    // match kind 0.
    uint8_t kindCount;
    std::array<uint8_t, 3> kinds;
    std::array<Cell, 6> cells;
};

constexpr KindRow kCardSatelliteRows[] = {  // products 144 and 145
    {1, {0}, {{{0, 18}, {1, 19}, {2, 20}, {3, 21}, {255, 29}}}},
    {1, {2}, {{{2, 22}, {3, 23}, {255, 30}}}},
    {2, {3, 21}, {{{3, 24}, {255, 31}}}},
    {1, {4}, {{{0, 26}, {2, 27}, {3, 28}, {255, 25}}}},
};

constexpr KindRow kProduct146Rows[] = {
    {1, {0}, {{{0, 93}, {1, 94}, {2, 95}, {3, 96}, {255, 100}}}},
    {1, {2}, {{{2, 97}, {3, 98}, {255, 101}}}},
    {1, {3}, {{{3, 99}, {255, 102}}}},
    {1, {4}, {{{0, 90}, {2, 91}, {3, 92}, {255, 89}}}},
};

// In the rows for kinds 15 and 255 the specific variant has to stand before kAnyVariant, which
// would otherwise take it: kind 15 gives 105 for variant 15 and 104 for the others.
constexpr KindRow kProduct148Rows[] = {
    {1, {0}, {{{0, 32}, {1, 33}, {2, 34}, {3, 35}, {255, 43}}}},
    {1, {2}, {{{2, 36}, {3, 37}, {255, 44}}}},
    {2, {3, 21}, {{{3, 38}, {255, 45}}}},
    {1, {4}, {{{0, 40}, {2, 41}, {3, 42}, {255, 39}}}},
    {1, {5}, {{{kAnyVariant, 46}}}},
    {1, {6}, {{{kAnyVariant, 61}}}},
    {1, {7}, {{{kAnyVariant, 62}}}},
    {3, {8, 9, 14}, {{{8, 63}, {9, 63}, {14, 63}, {15, 68}, {20, 112}, {255, 64}}}},
    {1, {10}, {{{kAnyVariant, 69}}}},
    {1, {15}, {{{15, 105}, {kAnyVariant, 104}}}},
    {1, {16}, {{{15, 68}, {20, 112}, {255, 63}}}},
    {2, {17, 18}, {{{15, 103}, {17, 119}, {18, 119}, {20, 113}, {255, 118}}}},
    {1, {19}, {{{0, 107}, {2, 108}, {3, 109}, {255, 106}}}},
    {1, {20}, {{{kAnyVariant, 111}}}},
    {1, {255}, {{{20, 110}, {kAnyVariant, 104}}}},
};

constexpr KindRow kProduct149Rows[] = {
    {1, {0}, {{{0, 77}, {1, 78}, {2, 79}, {3, 80}, {255, 85}}}},
    {1, {2}, {{{2, 81}, {3, 82}, {255, 86}}}},
    {1, {3}, {{{3, 83}, {255, 87}}}},
    {1, {4}, {{{0, 74}, {2, 75}, {3, 76}, {255, 73}}}},
    {1, {5}, {{{kAnyVariant, 70}}}},
    {1, {6}, {{{kAnyVariant, 71}}}},
    {1, {7}, {{{kAnyVariant, 72}}}},
    {3, {8, 9, 14}, {{{8, 84}, {9, 84}, {14, 84}, {15, 68}, {20, 112}, {255, 88}}}},
    {1, {10}, {{{kAnyVariant, 69}}}},
    {1, {16}, {{{15, 68}, {20, 112}, {255, 84}}}},
    {1, {19}, {{{0, 115}, {2, 116}, {3, 117}, {255, 114}}}},
};

// A kind the product lists decides by the variant (unlisted variant: 255); a kind it
// does not list gives the product's fallback.
DeviceTypeCode LookUp(std::span<const KindRow> rows, DeviceTypeCode fallback, uint8_t kind,
                      uint8_t variant) {
    for (const KindRow& row : rows) {
        bool served = false;
        for (uint8_t i = 0; i < row.kindCount; ++i) served = served || row.kinds[i] == kind;
        if (!served) continue;
        for (const Cell& cell : row.cells) {
            // Cells left out of a row are zero-filled and end it; a row with all six cells filled
            // ends with the array.
            if (cell.type == 0) break;
            if (cell.variant == kAnyVariant || cell.variant == variant) return cell.type;
        }
        // A matching row settles the result, so later rows and the fallback aren't tried. For
        // product 148, kind 18 with variant 17 gives 119 and with variant 5 gives 255, while the
        // unlisted kind 11 gives the fallback.
        return kUnknownType;
    }
    return fallback;
}

}  // namespace

DeviceTypeCode DecodeSignatureType(uint8_t product, uint8_t kind, uint8_t variant) {
    for (const SingleProduct& s : kSingleProducts)
        if (s.product == product) return s.type;
    switch (product) {
        // Products 144 and 145 share one table and differ in the generic code for unlisted kinds.
        case 144: return LookUp(kCardSatelliteRows, kGenericZ4RType, kind, variant);
        case 145: return LookUp(kCardSatelliteRows, kGenericZ4RTpType, kind, variant);
        case 146: return LookUp(kProduct146Rows, kGenericZ4RTpType, kind, variant);
        case 148: return LookUp(kProduct148Rows, kGenericZ4RFxType, kind, variant);
        case 149: return LookUp(kProduct149Rows, kGenericZ4RFxType, kind, variant);
        default: return kUnknownType;
    }
}

bool SupportsEmulationConnection(DeviceTypeCode type, uint8_t brand) {
    if (brand == 0) return true;
    if (brand == 1) return SupportsEmulationMode(type);
    if (brand >= 2 && brand <= 6) return HasMadiPorts(type);
    // A brand of 255, as ConsoleBrandOfConnection gives for an unknown connection, ends here.
    return false;
}

bool HasCardSetup(DeviceTypeCode type) { return HasConsoleCard(type); }

DeviceTypeCode CardTypeFromModuleKind(uint8_t moduleKind) {
    static constexpr DeviceTypeCode kTypes[] = {25, 26, 27, 28, 18, 19, 20, 21, 22, 23, 24, 29, 30, 31};
    // Kind 3 is entry 0: kinds 3..6 give 25..28, 7..13 give 18..24 and 14..16 give 29..31.
    if (moduleKind >= 3 && moduleKind <= 16) return kTypes[moduleKind - 3];
    return kGenericZ4RTpType;
}

DeviceTypeCode FxCardTypeFromModuleKind(uint8_t moduleKind) {
    static constexpr DeviceTypeCode kTypes[] = {39, 40, 41, 42, 32, 33, 34, 35,
                                                36, 37, 38, 43, 44, 45, 63, 64};
    // Same offset of 3 with two entries more: kind 7 gives 32, kinds 17 and 18 give 63 and 64.
    if (moduleKind >= 3 && moduleKind <= 18) return kTypes[moduleKind - 3];
    return kGenericZ4RFxType;
}

DeviceTypeCode SecondCardTypeFromFirst(DeviceTypeCode type) {
    return (type >= 18 && type <= 31) ? DeviceTypeCode(type + 29) : type;
}

}  // namespace silta
