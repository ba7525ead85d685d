/*
 * Maps the three signature bytes to a type code by table lookup, and maps a type code back by
 * searching that table. The forward lookup tries the products with a single type first, then hands
 * over to a function per product family, where the kind selects a row and the variant an entry in
 * it. The reverse lookup has no table of its own: its first call runs the forward lookup over a
 * set of probe bytes and keeps the first signature found for each type. A new multi-type product,
 * or a row using a kind or variant outside the probe bytes, must therefore be added to the probe
 * lists too.
 */
#include "tests/sim/lib/sim_signature.h"

#include <mutex>
#include <utility>

namespace silta::sim {
namespace {

// Doubles as the "no type" result, so no table entry may use 255 as a real type code.
constexpr uint8_t kNone = 255;
// Lies outside the range of a byte, so the wildcard cannot be mistaken for a real variant, not
// even 255. This is why Variant holds an int.
constexpr int kAny = -1;

struct SingleProduct {
    uint8_t product;
    uint8_t type;
};

constexpr SingleProduct kSingleProducts[] = {
    {16, 67},  {49, 7},   {66, 65}, {68, 15}, {69, 16}, {71, 66},  {80, 5},
    {81, 6},   {82, 17},  {84, 9},  {86, 8},  {96, 0},  {97, 1},   {98, 2},
    {112, 3},  {113, 4},  {128, 10}, {129, 11}, {131, 12}, {132, 13}, {134, 14},
};

struct Variant {
    int variant;  // kAny matches every variant
    uint8_t type;
};

// Looks the variant up in a row; a variant not listed names no type.
template <size_t N>
uint8_t Pick(const Variant (&row)[N], uint8_t v) {
    // The first match wins, so a kAny entry has to stand last in its row; entries behind it would
    // not be reached.
    for (const Variant& e : row)
        if (e.variant == kAny || e.variant == v) return e.type;
    return kNone;
}

uint8_t CardSatellite(uint8_t p, uint8_t k, uint8_t v) {  // products 144 and 145
    const uint8_t fallback = p == 144 ? 200 : 201;
    // The 255 in these rows is an ordinary variant byte, not a wildcard: kind 0 with variant 255
    // gives 29, while variant 7 is not listed and gives kNone.
    static const Variant k0[] = {{0, 18}, {1, 19}, {2, 20}, {3, 21}, {255, 29}};
    static const Variant k2[] = {{2, 22}, {3, 23}, {255, 30}};
    static const Variant k3[] = {{3, 24}, {255, 31}};
    static const Variant k4[] = {{0, 26}, {2, 27}, {3, 28}, {255, 25}};
    switch (k) {
        case 0: return Pick(k0, v);
        case 2: return Pick(k2, v);
        case 3: case 21: return Pick(k3, v);
        case 4: return Pick(k4, v);
        // An unlisted kind still names a type, unlike an unlisted variant: product 144 with kind 1
        // gives 200 whatever the variant is.
        default: return fallback;
    }
}

// Kind 21 has no row here, unlike for products 144 and 145, so it ends in 201, which is also the
// fallback of product 145.
uint8_t Product146(uint8_t k, uint8_t v) {
    static const Variant k0[] = {{0, 93}, {1, 94}, {2, 95}, {3, 96}, {255, 100}};
    static const Variant k2[] = {{2, 97}, {3, 98}, {255, 101}};
    static const Variant k3[] = {{3, 99}, {255, 102}};
    static const Variant k4[] = {{0, 90}, {2, 91}, {3, 92}, {255, 89}};
    switch (k) {
        case 0: return Pick(k0, v);
        case 2: return Pick(k2, v);
        case 3: return Pick(k3, v);
        case 4: return Pick(k4, v);
        default: return 201;
    }
}

uint8_t Product148(uint8_t k, uint8_t v) {
    static const Variant k0[] = {{0, 32}, {1, 33}, {2, 34}, {3, 35}, {255, 43}};
    static const Variant k2[] = {{2, 36}, {3, 37}, {255, 44}};
    static const Variant k3[] = {{3, 38}, {255, 45}};
    static const Variant k4[] = {{0, 40}, {2, 41}, {3, 42}, {255, 39}};
    // Shared by kinds 8, 9 and 14. Variant 20 gives 112 here and in k16, so several signatures
    // name one type and the reverse lookup can return just one of them, here {148, 8, 20}.
    static const Variant k8[] = {{8, 63}, {9, 63}, {14, 63}, {15, 68}, {20, 112}, {255, 64}};
    // Variant 15 gives 105 and any other variant 104, so this kind does not produce kNone.
    static const Variant k15[] = {{15, 105}, {kAny, 104}};
    static const Variant k16[] = {{15, 68}, {20, 112}, {255, 63}};
    static const Variant k17[] = {{15, 103}, {17, 119}, {18, 119}, {20, 113}, {255, 118}};
    static const Variant k19[] = {{0, 107}, {2, 108}, {3, 109}, {255, 106}};
    static const Variant k255[] = {{20, 110}, {kAny, 104}};
    switch (k) {
        case 0: return Pick(k0, v);
        case 2: return Pick(k2, v);
        case 3: case 21: return Pick(k3, v);
        case 4: return Pick(k4, v);
        case 5: return 46;
        case 6: return 61;
        case 7: return 62;
        case 8: case 9: case 14: return Pick(k8, v);
        case 10: return 69;
        case 15: return Pick(k15, v);
        case 16: return Pick(k16, v);
        case 17: case 18: return Pick(k17, v);
        case 19: return Pick(k19, v);
        case 20: return 111;
        case 255: return Pick(k255, v);
        default: return 202;
    }
}

// Kinds 15, 17, 18, 20, 21 and 255 have rows or codes for product 148 but none here, so they end
// in 202.
uint8_t Product149(uint8_t k, uint8_t v) {
    static const Variant k0[] = {{0, 77}, {1, 78}, {2, 79}, {3, 80}, {255, 85}};
    static const Variant k2[] = {{2, 81}, {3, 82}, {255, 86}};
    static const Variant k3[] = {{3, 83}, {255, 87}};
    static const Variant k4[] = {{0, 74}, {2, 75}, {3, 76}, {255, 73}};
    static const Variant k8[] = {{8, 84}, {9, 84}, {14, 84}, {15, 68}, {20, 112}, {255, 88}};
    static const Variant k16[] = {{15, 68}, {20, 112}, {255, 84}};
    static const Variant k19[] = {{0, 115}, {2, 116}, {3, 117}, {255, 114}};
    switch (k) {
        case 0: return Pick(k0, v);
        case 2: return Pick(k2, v);
        case 3: return Pick(k3, v);
        case 4: return Pick(k4, v);
        case 5: return 70;
        case 6: return 71;
        case 7: return 72;
        case 8: case 9: case 14: return Pick(k8, v);
        case 10: return 69;
        case 16: return Pick(k16, v);
        case 19: return Pick(k19, v);
        default: return 202;
    }
}

// Every kind and variant value the table distinguishes; "any" rows match these too.
constexpr uint8_t kProbeValues[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                    12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 255};
// The order decides which product represents a shared type: 69 belongs to kind 10 of both 148 and
// 149, and the reverse lookup reports 148.
constexpr uint8_t kTableProducts[] = {144, 145, 146, 148, 149};

}  // namespace

uint8_t TypeOfSignature(uint8_t p, uint8_t k, uint8_t v) {
    for (const SingleProduct& s : kSingleProducts)
        if (s.product == p) return s.type;
    switch (p) {
        case 144: case 145: return CardSatellite(p, k, v);
        case 146: return Product146(k, v);
        case 148: return Product148(k, v);
        case 149: return Product149(k, v);
        default: return kNone;
    }
}

std::optional<SimSignature> SignatureOfType(uint8_t type) {
    // The inverse is built once by probing the table; the first signature found wins,
    // single-type products before the table products.
    static std::array<std::optional<SimSignature>, 256> inverse;
    static std::once_flag built;
    // Concurrent first callers wait here until the table is complete. Afterwards it is only read,
    // so lookups take no lock.
    std::call_once(built, [] {
        for (const SingleProduct& s : kSingleProducts)
            if (!inverse[s.type]) inverse[s.type] = SimSignature{s.product, 0, 0};
        for (uint8_t p : kTableProducts)
            for (uint8_t k : kProbeValues)
                for (uint8_t v : kProbeValues) {
                    // Goes through the public lookup so that both directions agree. Type 202, for
                    // example, is first met at product 148, kind 1, variant 0, and that signature
                    // is kept.
                    const uint8_t t = TypeOfSignature(p, k, v);
                    if (t != kNone && !inverse[t]) inverse[t] = SimSignature{p, k, v};
                }
    });
    if (type == kNone) return std::nullopt;
    return inverse[type];
}

}  // namespace silta::sim
