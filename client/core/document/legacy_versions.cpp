/*
 * Turns a dotted version text into one comparable number, checks such a number against the known
 * ones and strips leading zeros from a text. The number and the stripping share the same split at
 * the dots. Text that is no number is not rejected: it counts as 0, and oversized values are held
 * at the 32-bit limits.
 */
#include "client/core/document/legacy_versions.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace silta {
namespace {

// Matched exactly, so a version lying between two entries is unknown.
constexpr std::array<int32_t, 19> kKnownVersions = {
    9,      1000,   2001,   203013, 203020, 203023, 210001, 210005, 210024, 210043,
    210044, 211001, 211006, 211009, 211012, 211016, 211017, 211020, 211029,
};

constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();

int64_t Clamp(int64_t v) { return std::clamp(v, kIntMin, kIntMax); }

// The leading decimal integer of a part, clamped to the 32-bit range.
int64_t PartValue(std::u16string_view part) {
    size_t i = 0;
    while (i < part.size() && (part[i] == u' ' || part[i] == u'\t')) ++i;
    bool negative = false;
    // Steps past either sign, but only a minus makes the value negative.
    if (i < part.size() && (part[i] == u'-' || part[i] == u'+')) negative = part[i++] == u'-';
    int64_t value = 0;
    for (; i < part.size() && part[i] >= u'0' && part[i] <= u'9'; ++i) {
        // Capping at each digit keeps a long run of digits from overflowing. The cap is one above
        // the largest value so that the smallest, -2147483648, can still be formed.
        value = std::min<int64_t>(value * 10 + (part[i] - u'0'), kIntMax + 1);
    }
    return Clamp(negative ? -value : value);
}

// Gives at least one part, even for empty text, and an empty part after a final dot. The views
// point into the text, which must outlive them.
std::vector<std::u16string_view> SplitParts(std::u16string_view text) {
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find(u'.', start);
        parts.push_back(text.substr(start, dot == std::u16string_view::npos ? dot : dot - start));
        if (dot == std::u16string_view::npos) return parts;
        start = dot + 1;
    }
}

}  // namespace

int32_t GetConfigurationVersionNumber(std::u16string_view text) {
    const std::vector<std::u16string_view> parts = SplitParts(text);
    // Weights count from the last part: "2.11.29" gives 29 + 11 * 1000 + 2 * 100000 = 211029.
    // Parts before the last three are ignored.
    constexpr std::array<int64_t, 3> kWeights = {1, 1000, 100000};
    int64_t total = 0;
    for (size_t k = 0; k < kWeights.size() && k < parts.size(); ++k) {
        // Clamping after each step keeps the total within range for the final cast.
        total = Clamp(total + PartValue(parts[parts.size() - 1 - k]) * kWeights[k]);
    }
    return int32_t(total);
}

bool IsKnownConfigurationVersion(int32_t version) {
    return std::find(kKnownVersions.begin(), kKnownVersions.end(), version) != kKnownVersions.end();
}

std::u16string StripVersionLeadingZeros(std::u16string_view text) {
    std::u16string out;
    bool first = true;
    for (std::u16string_view part : SplitParts(text)) {
        if (!first) out += u'.';
        first = false;
        // Stops before a part's last character, so "02.011.00" becomes "2.11.0" and not "2.11.".
        size_t zeros = 0;
        while (zeros + 1 < part.size() && part[zeros] == u'0') ++zeros;
        out += part.substr(zeros);
    }
    return out;
}

}  // namespace silta
