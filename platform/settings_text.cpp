/*
 * Turns setting values into the text of a settings line and back. Formatting always yields text,
 * while parsing gives none for malformed input and never a partial result. Both text paths share
 * the UTF-8 and UTF-16 helpers at the top, with surrogate pairs joined before encoding and split
 * again after decoding. The paths differ on an unpaired surrogate: EscapeText spells it as an
 * escape, ToUtf8 refuses it. Nothing is kept between calls, so they can come in any order.
 */
#include "platform/settings_text.h"

#include <charconv>

namespace silta::settings_text {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Encodes whatever it is given, with no check for surrogates or range, so callers must pair or
// turn away surrogates first. For example 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // The 20 bits left after the subtraction are split over two units: 0x1F600 leaves 0xF600,
        // whose top ten bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (cp >> 10));
        out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    }
}

// Decodes one strict UTF-8 sequence at `pos` (no overlong forms, no surrogates).
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos) {
    // The caller must pass a `pos` inside the text. It moves past the sequence only on success.
    const auto lead = static_cast<uint8_t>(text[pos]);
    int extra;
    char32_t cp;
    // The smallest code point that needs this length. A lower result is an overlong form: C0 80
    // decodes to 0, below 0x80, and is refused.
    char32_t minimum;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // The remaining size counts the lead byte too, so it must exceed `extra`: with lead E2 and two
    // bytes left, 2 <= 2 refuses before the loop could read past the end.
    if (text.size() - pos <= static_cast<size_t>(extra)) return std::nullopt;
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<uint8_t>(text[pos + i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    pos += extra + 1;
    return cp;
}

void AppendUnitEscape(std::string& out, char16_t c) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(c >> shift) & 0xF];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string EscapeText(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        switch (c) {
            case u'\\': out += "\\\\"; continue;
            case u'\n': out += "\\n"; continue;
            case u'\r': out += "\\r"; continue;
            case u'\t': out += "\\t"; continue;
            // These are escaped wherever they stand, so the text never holds a bare one.
            // UnescapeText also accepts them bare.
            case u'=':
            case u';':
            case u'[':
            case u']':
            case u'#':
                out += '\\';
                out += static_cast<char>(c);
                continue;
            default: break;
        }
        const bool edgeBlank = c == u' ' && (i == 0 || i + 1 == text.size());
        // A low surrogate seen here has no partner, since a valid pair is consumed whole below.
        if (c < 0x20 || c == 0x7F || edgeBlank || IsLow(c)) {
            AppendUnitEscape(out, c);
        } else if (IsHigh(c)) {
            if (i + 1 < text.size() && IsLow(text[i + 1])) {
                // Joins the pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
                ++i;
            } else {
                AppendUnitEscape(out, c);
            }
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::optional<std::u16string> UnescapeText(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '\\') {
            const auto cp = DecodeUtf8(text, pos);
            if (!cp) return std::nullopt;
            AppendUtf16(out, *cp);
            continue;
        }
        if (pos + 1 >= text.size()) return std::nullopt;
        const char e = text[pos + 1];
        pos += 2;
        switch (e) {
            case '\\':
            case '=':
            case ';':
            case '[':
            case ']':
            case '#': out += static_cast<char16_t>(e); break;
            case 'n': out += u'\n'; break;
            case 'r': out += u'\r'; break;
            case 't': out += u'\t'; break;
            case 'u': {
                if (text.size() - pos < 4) return std::nullopt;
                char16_t unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int v = HexValue(text[pos + i]);
                    if (v < 0) return std::nullopt;
                    unit = static_cast<char16_t>((unit << 4) | v);
                }
                out += unit;
                pos += 4;
                break;
            }
            default: return std::nullopt;
        }
    }
    return out;
}

std::string FormatDword(uint32_t value) {
    // The longest value, 4294967295, has ten digits, so to_chars can't run out of room and its
    // error code needs no check.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

std::optional<uint32_t> ParseDword(std::string_view text) {
    int base = 10;
    // A bare "0x" is too short for this branch; it is read as decimal, stops at the x and is
    // refused below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    // from_chars would take a sign for a negative number; a dword has none.
    if (text.empty() || HexValue(text[0]) < 0) return std::nullopt;
    uint32_t value = 0;
    // The number must fill the whole text and fit 32 bits: "12 " stops before the blank and
    // 4294967296 is out of range, so both give none. A decimal text starting with a letter, such
    // as "a5", passes the check above but fails here.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string FormatHex(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += kHexDigits[b >> 4];
        out += kHexDigits[b & 0xF];
    }
    return out;
}

// Empty text is a valid value of no bytes, not a failure.
std::optional<std::vector<uint8_t>> ParseHex(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    size_t pos = 0;
    while (pos < text.size()) {
        // Commas are skipped only between pairs and after the first byte: "0a,ff" gives two bytes,
        // while ",0a" and "0,a" give none.
        if (text[pos] == ',' && !bytes.empty()) {
            ++pos;
            continue;
        }
        // A single digit left at the end refuses the whole text.
        if (text.size() - pos < 2) return std::nullopt;
        const int high = HexValue(text[pos]);
        const int low = HexValue(text[pos + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
        pos += 2;
    }
    return bytes;
}

std::optional<std::string> ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A pair moves `i` past its low half, so a low surrogate met here stands alone.
        if (IsLow(c)) return std::nullopt;
        if (IsHigh(c)) {
            if (i + 1 >= text.size() || !IsLow(text[i + 1])) return std::nullopt;
            AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

// Escapes are not interpreted: a backslash stays a backslash, unlike in UnescapeText.
std::optional<std::u16string> FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const auto cp = DecodeUtf8(text, pos);
        if (!cp) return std::nullopt;
        AppendUtf16(out, *cp);
    }
    return out;
}

}  // namespace silta::settings_text
