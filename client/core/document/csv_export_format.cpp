// The texts of the CSV export's fields.

#include <clocale>
#include <locale.h>

#include "client/core/document/csv_export.h"
#include "model/network/network.h"
#include "model/traits/gain_text.h"
#include "platform/settings_text.h"
#include "model/text/utf16.h"

namespace silta {
namespace {

constexpr int8_t kNoGain = 127;


// The "C" locale, for English month and day names.
locale_t ClassicLocale() {
    // Made once, on first use, and kept for the life of the process. When newlocale fails the
    // value is zero, which FormatTime tests for.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

}  // namespace

// Repairs the surrogates first, so that the conversion gets only well-formed UTF-16. A high
// surrogate followed by "A" becomes U+FFFD and "A": the index skips a second unit only for a
// complete pair.
std::string CsvTextFromUtf16(std::u16string_view text) {
    std::u16string paired;
    paired.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            paired += c;
            paired += text[++i];
        } else {
            paired += IsHighSurrogate(c) || IsLowSurrogate(c) ? u'\xFFFD' : c;
        }
    }
    return settings_text::ToUtf8(paired).value_or(std::string());
}

std::string QuoteCsvField(std::string_view field) {
    if (field.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(field);
    std::string out = "\"";
    for (char c : field) {
        // The field a;"b" comes out as "a;""b""", with its own marks doubled inside the outer
        // ones.
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string FormatGainText(int8_t gain) {
    if (gain == kNoGain) return {};
    return CsvTextFromUtf16(FormatGainDb(gain));
}

std::string FormatPatchText(const CSiltaNetwork& network, const CSiltaChannelSource& source) {
    // Either marker alone makes the source undefined, and both are tested before 1 is added for
    // display.
    if (source.device == CSiltaChannelSource::kNoDevice || source.channel == CSiltaChannelSource::kNoChannel)
        return "Undefined";
    // Both numbers are stored from 0: device 2, channel 0 with the name Mic gives ID 3 : Input 1 :
    // "Mic".
    std::string text = "ID " + std::to_string(unsigned(source.device) + 1) + " : Input " +
                       std::to_string(unsigned(source.channel) + 1) + " : ";
    const CSiltaDevice* device = network.GetDevice(source.device);
    if (device == nullptr) return text + "device is absent";
    // The stored channel is an input index of the source device. It is checked against the input
    // count before InputToChannel uses it, because the device there may have fewer inputs than the
    // patch expects.
    if (source.channel >= device->GetInputCount(kAllChannelsKind)) return text + "input is absent";
    return text + "\"" + CsvTextFromUtf16(device->GetName(device->InputToChannel(source.channel))) + "\"";
}

std::string FormatTime(std::string_view pattern, std::time_t time) {
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return {};
    // "%#d" asks for the day without its leading zero; the C library spells it "%-d".
    std::string format(pattern);
    for (size_t at = 0; at + 1 < format.size(); ++at) {
        if (format[at] != '%') continue;
        if (format[at + 1] == '#') format[at + 1] = '-';
        ++at;  // past the conversion, so "%%#" stays a percent sign and "#"
    }
    const locale_t locale = ClassicLocale();
    if (locale == locale_t{}) return {};
    char buffer[128];
    // When the result and its terminator do not fit, the length is 0 and the buffer contents are
    // unspecified; building the string from the length then gives an empty text.
    const size_t length = strftime_l(buffer, sizeof buffer, format.c_str(), &local, locale);
    return std::string(buffer, length);
}

}  // namespace silta
