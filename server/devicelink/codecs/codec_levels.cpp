/*
 * Turns raw meter bytes into readings: level codes through a table expanded from runs, powers
 * through a logarithm, which the video status item also uses for its last two bytes.
 */
#include "server/devicelink/codecs/codec_levels.h"

#include <cmath>

namespace silta {
namespace {

struct LevelRun {
    uint8_t last;  // last code of the run
    int8_t db;
};

// Runs of level codes, each up to and including `last`.
constexpr LevelRun kLevelRuns[] = {
    {0, -60},   {1, -50},   {3, -42},   {5, -36},   {7, -32},   {9, -30},   {11, -28},
    {13, -26},  {15, -25},  {17, -24},  {19, -23},  {21, -22},  {23, -21},  {25, -20},
    {29, -19},  {33, -18},  {37, -17},  {41, -16},  {45, -15},  {51, -14},  {57, -13},
    {65, -12},  {73, -11},  {81, -10},  {91, -9},   {101, -8},  {115, -7},  {129, -6},
    {143, -5},  {161, -4},  {181, -3},  {203, -2},  {229, -1},  {253, 0},   {255, 1},
};

constexpr std::array<int8_t, 256> BuildLevelTable() {
    std::array<int8_t, 256> table{};
    unsigned code = 0;
    // `code` carries on from run to run, so the runs must ascend and end at 255; {3, -42} fills
    // codes 2 and 3.
    for (const LevelRun& run : kLevelRuns)
        for (; code <= run.last; ++code) table[code] = run.db;
    return table;
}

}  // namespace

const std::array<int8_t, 256> LevelCodeTable = BuildLevelTable();

int8_t LevelFromCode(uint8_t code) { return LevelCodeTable[code]; }

float PowerFromDevice(uint8_t high, uint8_t low) {
    const unsigned v = unsigned(high) << 8 | low;
    // The logarithm of zero is not finite; 10000 gives 0 dBm.
    if (v == 0) return -127.0f;
    return float(10.0 * (std::log10(double(v)) - 4.0));
}

VideoStatusItem DecodeVideoStatusItem(std::span<const uint8_t, 4> item) {
    const uint8_t b0 = item[0];
    VideoStatusItem out;
    switch (b0 >> 4) {
        case 1: out.kind = 0; break;
        case 2: out.kind = 1; break;
        case 3: out.kind = 2; break;
        default: out.kind = 255; break;
    }
    static constexpr uint8_t kSubKinds[] = {1, 2, 3, 0};
    out.subKind = out.kind == 1 ? uint8_t(255) : kSubKinds[(b0 >> 2) & 3];
    out.flag = uint8_t((b0 >> 1) & 1);
    if (out.kind == 1) {
        out.value = -1;
    } else if (out.kind == 2) {
        out.value = item[1];
    } else {
        const int c = (b0 & 1) * 256 + item[1];
        // The 9-bit code follows two slopes, 5/8 per step below 400 and 5/2 from there, which join
        // without a jump: 399 gives 249, 400 gives 250 and 511 gives 528.
        out.value = int16_t(c < 400 ? (5 * c + 4) >> 3 : ((5 * c - 1999) >> 1) + 250);
    }
    out.level = PowerFromDevice(item[2], item[3]);
    return out;
}

}  // namespace silta
