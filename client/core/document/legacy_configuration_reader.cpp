/*
 * Turns the bytes of a legacy configuration file into a CSiltaLegacyConfiguration, or into a
 * report with the operator's message. The version text comes first, and its number selects the
 * layout: the two-device network, or the field sequence in ReadLayout. Fields follow one another
 * without offsets, so a version test that reads too much or too little shifts everything after it.
 * Work goes into a scratch configuration that replaces the caller's only at the end, and a failed
 * read is explained afterwards from the archive's flags and the last device record tried.
 */
#include "client/core/document/legacy_configuration_reader.h"

#include <system_error>
#include <utility>

#include "client/core/document/legacy_archive.h"
#include "client/core/document/legacy_blocks.h"
#include "client/core/document/legacy_versions.h"
#include "model/text/script_format.h"
#include "platform/atomic_file.h"

namespace silta {
namespace {

// Version bounds for the optional fields. "After" and "Before" exclude the number itself, while
// "From" and "To" include it: 210005 has no connection point, 210006 has one, and 211013 already
// has the late map.
constexpr int32_t kTwoDeviceBefore = 2001;
constexpr int32_t kMagicAfter = 203023;
constexpr int32_t kEarlyMapAfter = 211017;
constexpr int32_t kConnectionPointAfter = 210005;
constexpr int32_t kIgnoredIntsAfter = 211016;
constexpr int32_t kAutocalibrateAfter = 210005;
constexpr int32_t kLateMapFrom = 211013;
constexpr int32_t kLateMapTo = 211019;
constexpr int32_t kColorsAfter = 211020;
constexpr int kIgnoredIntCount = 24;

LegacyLoadReport Report(LegacyLoadStatus status, std::u16string_view message = {},
                        LegacyMessageIcon icon = LegacyMessageIcon::kNone) {
    return LegacyLoadReport{status, std::u16string(message), icon};
}

// The device record the layout's reader stopped at: its place in the file (from 1) and
// what it named; place 0 until a record failed.
struct RefusedDevice {
    int32_t place = 0;
    CSiltaLegacyDeviceHead head;
};

// What a failed read means: the file ended, a name was too long, or the reader refused
// the device record `refused` names.
LegacyLoadReport Failure(const CSiltaLegacyArchive& ar, const RefusedDevice& refused = {}) {
    // The archive's own flags are asked first, because a read that ran out or met a long name also
    // makes the device reader return false, and the record head says nothing useful then.
    if (ar.Ended()) return Report(LegacyLoadStatus::kFileEnded, kLegacyFileEndedText, LegacyMessageIcon::kError);
    if (ar.NameTooLong()) return Report(LegacyLoadStatus::kNameTooLong, kLegacyNameTooLongText, LegacyMessageIcon::kError);
    const CSiltaLegacyDeviceHead& head = refused.head;
    std::u16string text;
    // A slot outside the ring has no valid ID, so it is reported as read. Otherwise the type code
    // was refused, and the ID shown is the slot plus one: slot 4 appears as ID 5.
    if (head.slot < 0 || head.slot >= CSiltaNetwork::kSlotCount) {
        AppendFormat(text, kLegacyDeviceSlotFormat, {Arg(refused.place), Arg(head.slot)});
    } else {
        AppendFormat(text, kLegacyDeviceTypeFormat, {Arg(refused.place), Arg(head.slot + 1), Arg(head.legacyType)});
    }
    return Report(LegacyLoadStatus::kInvalidDevice, text, LegacyMessageIcon::kError);
}

// Eight pairs of ints, the second of each shifted right into map byte i, the map applied
// to every device after each pair.
bool ReadInputMapPairs(CSiltaLegacyArchive& ar, int shift, CSiltaNetwork& network) {
    for (int i = 0; i < kLegacySlotCount; ++i) {
        int32_t value = 0;
        if (!ar.SkipInts(1) || !ar.ReadInt(value)) return false;
        // The shift is done unsigned and the low byte kept. With shift 3, 0x28 gives 5; with shift
        // 8, 0x0500 gives 5.
        network.globalSetup.inputMap.entries[size_t(i)] = uint8_t(uint32_t(value) >> shift);
        network.ApplyAudioInputMap();
    }
    return true;
}

bool ReadConnectionPoint(CSiltaLegacyArchive& ar, CSiltaNetwork& network) {
    int32_t present = 0;
    CSiltaConnectionPoint& p = network.connectionPoint;
    if (!ar.ReadInt(present)) return false;
    network.connectionPointPresent = LowByte(present);
    // The four bytes are in the file even when the present flag is 0, so they are read regardless.
    return ar.ReadByte(p.letter) && ar.ReadByte(p.number) && ar.ReadByte(p.serialHigh) && ar.ReadByte(p.serialLow);
}

// Fields 3 to 13 of a file from version 2001 on; `refused` names the device record a
// failure stopped at.
bool ReadLayout(CSiltaLegacyArchive& ar, CSiltaLegacyConfiguration& c, RefusedDevice& refused) {
    const int32_t v = c.version;
    CSiltaNetwork& network = *c.network;
    if (v > kEarlyMapAfter && !ReadInputMapPairs(ar, 3, network)) return false;
    int32_t count = 0;
    if (!ar.ReadName(network.name) || !ar.ReadInt(count)) return false;
    for (int32_t i = 0; i < count; ++i) {
        // Set before the read, so a failure names the record being read, counted from 1.
        refused.place = i + 1;
        if (!ReadLegacyDeviceRecord(ar, v, network, refused.head)) return false;
    }
    for (int i = 0; i < kLegacySlotCount; ++i) {
        int32_t mask = 0;
        if (!ar.ReadInt(mask)) return false;
        network.matrixVisibility[size_t(i)] = uint32_t(mask);
    }
    if (v > kConnectionPointAfter && !ReadConnectionPoint(ar, network)) return false;
    if (v > kIgnoredIntsAfter && !ar.SkipInts(kIgnoredIntCount)) return false;
    if (!ReadLegacyFloaters(ar, v, c.floaters)) return false;
    if (v > kAutocalibrateAfter) {
        CSiltaLegacyAutocalibrate block;
        if (!ReadLegacyAutocalibrate(ar, v, block)) return false;
        // The optional stays empty for older files, which tells a file without the block from one
        // holding default values.
        c.autocalibrate = std::move(block);
    }
    // Versions 211018 and 211019 also pass the early map test above, so for them these pairs
    // overwrite the map bytes read first.
    if (v >= kLateMapFrom && v <= kLateMapTo && !ReadInputMapPairs(ar, 8, network)) return false;
    if (v > kColorsAfter) {
        std::array<CSiltaDeviceColor, kLegacySlotCount> colors{};
        for (CSiltaDeviceColor& color : colors) {
            if (!ReadIntTriple(ar, color)) return false;
        }
        c.deviceColors = colors;
    }
    return true;
}

}  // namespace

LegacyLoadReport ReadLegacyConfiguration(std::span<const uint8_t> bytes, CSiltaLegacyConfiguration& out) {
    CSiltaLegacyArchive ar(bytes);
    CSiltaLegacyConfiguration scratch;
    if (!ar.ReadString(scratch.fileVersion)) return Failure(ar);
    scratch.version = GetConfigurationVersionNumber(scratch.fileVersion);
    const int32_t v = scratch.version;

    if (!IsKnownConfigurationVersion(v)) {
        // An unknown version above the newest known one may still be a genuine file, so the magic
        // decides between the future-generation message and the plain refusal. Lower unknown
        // numbers are refused without reading on.
        if (v > kNewestLegacyConfigurationVersion) {
            std::u16string magic;
            if (!ar.ReadString(magic)) return Failure(ar);
            if (magic == kLegacyConfigurationMagic) {
                std::u16string text;
                const std::u16string shown = StripVersionLeadingZeros(scratch.fileVersion);
                AppendFormat(text, kLegacyFutureGenerationFormat, {Arg(shown)});
                return Report(LegacyLoadStatus::kFutureGeneration, text, LegacyMessageIcon::kInformation);
            }
        }
        return Report(LegacyLoadStatus::kNotConfiguration, kLegacyNotConfigurationText, LegacyMessageIcon::kError);
    }
    if (v < kTwoDeviceBefore) {
        if (!ReadLegacyTwoDeviceNetwork(ar, v, *scratch.network)) return Failure(ar);
    } else {
        // Files from 2001 to 203023 go straight to the layout; reading a magic there would consume
        // their first field.
        if (v > kMagicAfter) {
            std::u16string magic;
            if (!ar.ReadString(magic)) return Failure(ar);
            if (magic != kLegacyConfigurationMagic) {
                return Report(LegacyLoadStatus::kWrongMagic, kLegacyWrongMagicText, LegacyMessageIcon::kError);
            }
        }
        RefusedDevice refused;
        if (!ReadLayout(ar, scratch, refused)) return Failure(ar, refused);
    }
    // Reached only when the whole layout was read, so a failure above leaves the caller's
    // configuration as it was.
    out = std::move(scratch);
    return Report(LegacyLoadStatus::kLoaded);
}

LegacyLoadReport LoadLegacyConfigurationFile(const std::filesystem::path& path, CSiltaLegacyConfiguration& out) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // The size is checked before the file is read into memory; exactly 64 MiB still passes. The
    // error_code form reports a path that cannot be queried as unreadable instead of throwing.
    if (error || size > kMaxLegacyFileSize) {
        return Report(LegacyLoadStatus::kUnreadable, kLegacyUnreadableText, LegacyMessageIcon::kError);
    }
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes) return Report(LegacyLoadStatus::kUnreadable, kLegacyUnreadableText, LegacyMessageIcon::kError);
    return ReadLegacyConfiguration(*bytes, out);
}

}  // namespace silta
