/*
 * Turns small codes into display texts by position in constant tables, and derives a rate class
 * and a channel limit from a sample-rate index. The table-based getters go through Lookup, which
 * holds the one range check and returns the caller's fallback for codes past the end. Nothing here
 * keeps state, and the views point at literals, so a result stays valid for the whole run.
 */
#include "model/traits/enumeration_names.h"

#include <array>

namespace silta {
namespace {

constexpr std::u16string_view kUndefined = u"Undefined";

constexpr std::array<std::u16string_view, 24> kIdNames = {
    u"ID 1",  u"ID 2",  u"ID 3",  u"ID 4",  u"ID 5",  u"ID 6",  u"ID 7",  u"ID 8",
    u"ID 9",  u"ID 10", u"ID 11", u"ID 12", u"ID 13", u"ID 14", u"ID 15", u"ID 16",
    u"ID 17", u"ID 18", u"ID 19", u"ID 20", u"ID 21", u"ID 22", u"ID 23", u"ID 24",
};

constexpr std::array<std::u16string_view, 24> kIdNumbers = {
    u"1",  u"2",  u"3",  u"4",  u"5",  u"6",  u"7",  u"8",  u"9",  u"10", u"11", u"12",
    u"13", u"14", u"15", u"16", u"17", u"18", u"19", u"20", u"21", u"22", u"23", u"24",
};

// Stream n belongs to MADI n / 2 + 1: stream 5 is "MADI 3 OUT".
constexpr std::array<std::u16string_view, 16> kMadiStreamNames = {
    u"MADI 1 IN", u"MADI 1 OUT", u"MADI 2 IN", u"MADI 2 OUT",
    u"MADI 3 IN", u"MADI 3 OUT", u"MADI 4 IN", u"MADI 4 OUT",
    u"MADI 5 IN", u"MADI 5 OUT", u"MADI 6 IN", u"MADI 6 OUT",
    u"MADI 7 IN", u"MADI 7 OUT", u"MADI 8 IN", u"MADI 8 OUT",
};

constexpr std::array<std::u16string_view, 6> kSampleRates = {
    u"44.1 kHz", u"48 kHz", u"88.2 kHz", u"96 kHz", u"176.4 kHz", u"192 kHz",
};

// One entry per rate class; every class allows the same today.
constexpr std::array<int, 3> kTovaLimits = {64, 64, 64};

// Not the same coding as kSyncInputs: 5 is NTSC here but PAL/SECAM there.
constexpr std::array<std::u16string_view, 11> kSyncSources = {
    u"Auto", u"Int",       u"BNC",       u"AES",    u"Video",     u"NTSC",
    u"PAL/SECAM", u"720p59.94", u"720p50", u"1080i29.97", u"1080i25",
};

// Codes 4 to 9 follow the standards that ConvertVideoSyncOffset takes, so the two orders must stay
// in step.
constexpr std::array<std::u16string_view, 10> kSyncInputs = {
    u"Auto",      u"BNC 1Vpp",  u"BNC 3Vpp", u"AES",        u"NTSC",
    u"PAL/SECAM", u"720p59.94", u"720p50",   u"1080i29.97", u"1080i25",
};

constexpr std::array<std::u16string_view, 4> kVideoFormats = {
    u"Undefined", u"SD", u"HD", u"3G",
};

// N comes from the table's declared size. A table declared longer than its list would hold empty
// views, and those would be returned in place of the fallback.
template <std::size_t N>
std::u16string_view Lookup(const std::array<std::u16string_view, N>& table,
                           std::uint8_t code, std::u16string_view other) {
    return code < N ? table[code] : other;
}

}  // namespace

std::u16string_view GetDeviceIdName(std::uint8_t id) {
    // 255 is tested first because Lookup would give "Undefined" for it.
    return id == 255 ? u"None" : Lookup(kIdNames, id, kUndefined);
}

std::u16string_view GetDeviceIdNumberText(std::uint8_t id) {
    return Lookup(kIdNumbers, id, kUndefined);
}

std::u16string_view GetMadiStreamName(std::uint8_t stream) {
    return Lookup(kMadiStreamNames, stream, kUndefined);
}

std::u16string_view GetSampleRateName(std::uint8_t rate) {
    return Lookup(kSampleRates, rate, kUndefined);
}

int GetSampleRateClass(std::uint8_t rate) {
    if (rate == 2 || rate == 3) return 1;
    if (rate == 4 || rate == 5) return 2;
    return 0;
}

int GetTovaChannelLimit(std::uint8_t rate) {
    // The class is 0, 1 or 2 for every byte, so the index needs no check; a further class needs a
    // further entry.
    return kTovaLimits[static_cast<std::size_t>(GetSampleRateClass(rate))];
}

std::u16string_view GetVideoSyncSourceName(std::uint8_t source) {
    return Lookup(kSyncSources, source, kUndefined);
}

std::u16string_view GetVideoSyncInputName(std::uint8_t input) {
    return Lookup(kSyncInputs, input, kUndefined);
}

std::u16string_view GetClockSourceName(std::uint8_t source) {
    if (source == 1) return u"Int";
    if (source == 2) return u"From slot";
    return kUndefined;
}

std::u16string_view GetVideoFormatName(std::uint8_t format) {
    // Code 0 gives the word "Undefined" from the table, while 4 and above give an empty text.
    return Lookup(kVideoFormats, format, u"");
}

}  // namespace silta
