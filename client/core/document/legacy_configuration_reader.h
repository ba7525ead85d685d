#pragma once
// Reading a legacy configuration file (.tqc) whole into a CSiltaLegacyConfiguration.
// The result is filled only when the whole file read; otherwise the report says why, with
// the message the operator sees.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "client/core/document/legacy_configuration.h"

namespace silta {

enum class LegacyLoadStatus {
    kLoaded,
    kNotConfiguration,  // unknown version
    kFutureGeneration,  // a newer version with the magic
    kWrongMagic,
    kInvalidDevice,     // a slot outside 0 to 23 or a code that places no device
    kFileEnded,         // the file ends before the reader does
    kUnreadable,        // the file cannot be read
    kNameTooLong,       // a configuration, device or channel name the network cannot carry
};

// Message box icons, valued as the system's message box styles.
enum class LegacyMessageIcon : uint32_t { kNone = 0, kError = 0x10, kInformation = 0x40 };

inline constexpr std::u16string_view kLegacyNotConfigurationText =
    u"Cannot open file.\nThe file is not of Siltavox configuration type.\nCreating default configuration.";
inline constexpr std::u16string_view kLegacyFutureGenerationFormat =
    u"Cannot open file.\nThe file created by the future generation of Siltavox.\nYou need at least %s Siltavox "
    u"version to open it.\nCreating default configuration.";
inline constexpr std::u16string_view kLegacyWrongMagicText =
    u"Cannot open file.\nThe file is not of Siltavox configuration type.";
// A refused device record: its place in the file (from 1), then its slot; or its place,
// its ID and its legacy type code.
inline constexpr std::u16string_view kLegacyDeviceSlotFormat =
    u"Cannot open file.\nDevice %d of the file is in ring slot %d, outside the slots 0 to 23 of a network.";
inline constexpr std::u16string_view kLegacyDeviceTypeFormat =
    u"Cannot open file.\nDevice %d of the file (ID %d) has legacy type code %d, which names no device this "
    u"version can open.";
inline constexpr std::u16string_view kLegacyFileEndedText = u"Cannot open file.\nUnexpected end of file.";
inline constexpr std::u16string_view kLegacyUnreadableText = u"Cannot open file.\nThe file cannot be read.";
inline constexpr std::u16string_view kLegacyNameTooLongText =
    u"Cannot open file.\nA name in the file is longer than 65534 characters.";

// Files larger than this are not legacy configurations (the largest possible is far
// smaller) and are refused as unreadable rather than read into memory.
inline constexpr uintmax_t kMaxLegacyFileSize = 64u << 20;

struct LegacyLoadReport {
    LegacyLoadStatus status = LegacyLoadStatus::kLoaded;
    std::u16string message;  // empty for kLoaded
    LegacyMessageIcon icon = LegacyMessageIcon::kNone;

    bool Loaded() const { return status == LegacyLoadStatus::kLoaded; }
};

// Reads the bytes of a file. `out` changes only when the report says kLoaded.
LegacyLoadReport ReadLegacyConfiguration(std::span<const uint8_t> bytes, CSiltaLegacyConfiguration& out);

// Reads a file from disk, as above.
LegacyLoadReport LoadLegacyConfigurationFile(const std::filesystem::path& path, CSiltaLegacyConfiguration& out);

}  // namespace silta
