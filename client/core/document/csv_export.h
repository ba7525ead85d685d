#pragma once
// The configuration as a semicolon-separated text for spreadsheets: a title line, the
// date, and per device a table of its inputs and outputs with names, gains, phantom and
// routing. UTF-8 without a byte-order mark, CR LF line ends. A field that holds a
// semicolon, a quotation mark or a line break stands in quotation marks, its own marks
// doubled.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/records/channel_source.h"

namespace silta {

class CSiltaNetwork;

class CSiltaCSVExporter {
public:
    // `documentTitle` up to its last full stop becomes the title.
    explicit CSiltaCSVExporter(std::u16string_view documentTitle);

    // Writes the export of `network` at the current time; the file is replaced
    // atomically, and false (the old file kept) when it cannot be written.
    [[nodiscard]] bool Export(const std::filesystem::path& path, const CSiltaNetwork& network) const;
    [[nodiscard]] bool Export(const std::filesystem::path& path, const CSiltaNetwork& network, std::time_t now) const;
    // The export's text; takes the network lock.
    std::string BuildText(const CSiltaNetwork& network, std::time_t now) const;

    std::u16string title;
};

// "" for 127, "0 dB" for 0, otherwise "%+d dB".
std::string FormatGainText(int8_t gain);
// "Undefined", "ID d : Input c : device is absent", "... : input is absent" or
// "ID d : Input c : \"name\"" (1-based numbers). The caller holds the network lock.
std::string FormatPatchText(const CSiltaNetwork& network, const CSiltaChannelSource& source);
// `time` in local time by a strftime pattern, in English whatever the locale; "%#d" is
// the day without a leading zero. Empty when the time or the pattern cannot be formatted
// (at most 127 characters).
std::string FormatTime(std::string_view pattern, std::time_t time);
// The field as written: quoted when it holds ';', '"', CR or LF.
std::string QuoteCsvField(std::string_view field);
// UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string CsvTextFromUtf16(std::u16string_view text);

}  // namespace silta
