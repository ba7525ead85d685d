/*
 * Builds UTF-16 script text from printf-like formats and typed arguments. AppendFormat parses each
 * directive, takes the next argument and passes it to the integer or double formatter, or handles
 * text and single characters itself; Pad then applies the width. The argument's own type decides
 * how it is read, so a mismatched directive converts the value or falls back to zero or empty
 * text. EscapeScriptName prepares names for use inside quoted script strings.
 */
#include "model/text/script_format.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdlib>

namespace silta {
namespace {

// One parsed directive. A precision of -1 means that none was given, which differs from an
// explicit 0.
struct Directive {
    bool plus = false, zero = false, left = false, space = false;
    int width = 0;
    int precision = -1;
    char16_t conv = 0;
};

void Pad(std::u16string& out, std::u16string_view body, const Directive& directive, bool numeric) {
    const size_t width = directive.width > 0 ? size_t(directive.width) : 0;
    if (body.size() >= width) {
        out += body;
        return;
    }
    const size_t fill = width - body.size();
    // Left alignment is tested first, so it wins over zero padding.
    if (directive.left) {
        out += body;
        out.append(fill, u' ');
    } else if (directive.zero && numeric) {
        // Zeros go between the sign and the digits: -42 in "%05d" becomes "-0042", not "00-42".
        size_t sign = (!body.empty() && (body[0] == u'-' || body[0] == u'+' || body[0] == u' ')) ? 1 : 0;
        out += body.substr(0, sign);
        out.append(fill, u'0');
        out += body.substr(sign);
    } else {
        out.append(fill, u' ');
        out += body;
    }
}

std::u16string Widen(const char* begin, const char* end) { return std::u16string(begin, end); }

// Makes the sign and digits but leaves the width to Pad. A double is cut toward zero, and a text
// argument counts as 0.
std::u16string FormatInteger(const FormatArg& arg, const Directive& directive) {
    int64_t sv = 0;
    uint64_t uv = 0;
    bool negative = false;
    if (auto* i = std::get_if<int64_t>(&arg)) {
        sv = *i;
    } else if (auto* u = std::get_if<uint64_t>(&arg)) {
        sv = int64_t(*u);
        uv = *u;
    } else if (auto* d = std::get_if<double>(&arg)) {
        sv = int64_t(*d);
    }
    char buf[32];
    std::to_chars_result r{};
    switch (directive.conv) {
    case u'u':
        // A signed argument is cut to 32 bits, so -1 prints as 4294967295, while a uint64_t
        // argument keeps all 64 bits.
        if (!std::holds_alternative<uint64_t>(arg)) uv = uint64_t(uint32_t(sv));  // printf's unsigned view
        r = std::to_chars(buf, buf + sizeof buf, uv);
        break;
    case u'x':
    case u'X':
        if (!std::holds_alternative<uint64_t>(arg)) uv = uint64_t(uint32_t(sv));
        r = std::to_chars(buf, buf + sizeof buf, uv, 16);
        if (directive.conv == u'X')
            for (char* p = buf; p < r.ptr; ++p)
                if (*p >= 'a' && *p <= 'f') *p = char(*p - 'a' + 'A');
        break;
    default:
        // A uint64_t under a signed directive is read as a 32-bit signed value, so 4294967295
        // prints as -1; an int64_t keeps its full range.
        if (std::holds_alternative<uint64_t>(arg)) sv = int64_t(int32_t(uint32_t(uv)));
        negative = sv < 0;
        r = std::to_chars(buf, buf + sizeof buf, sv);
        break;
    }
    std::u16string body;
    if (!negative && (directive.conv == u'd' || directive.conv == u'i')) {
        if (directive.plus) body += u'+';
        else if (directive.space) body += u' ';
    }
    std::u16string digits = Widen(buf, r.ptr);
    if (directive.precision >= 0) {
        // Precision is a minimum digit count that leaves out the minus sign, so -5 with precision
        // 3 becomes "-005".
        const size_t sign = negative ? 1 : 0;
        const size_t n = digits.size() - sign;
        if (size_t(directive.precision) > n) digits.insert(sign, size_t(directive.precision) - n, u'0');
    }
    return body + digits;
}

std::u16string FormatDouble(const FormatArg& arg, const Directive& directive) {
    double v = 0;
    if (auto* d = std::get_if<double>(&arg)) v = *d;
    else if (auto* i = std::get_if<int64_t>(&arg)) v = double(*i);
    else if (auto* u = std::get_if<uint64_t>(&arg)) v = double(*u);
    // At the default precision the longest fixed result takes 317 characters: a sign, 309 integer
    // digits, the point and 6 decimals. A large explicit precision can outgrow the buffer, and the
    // error check below then returns empty text.
    char buf[400];
    std::to_chars_result r{};
    const int precision = directive.precision < 0 ? 6 : directive.precision;
    if (directive.conv == u'f')
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
    else
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision == 0 ? 1 : precision);
    if (r.ec != std::errc()) return u"";
    std::u16string body;
    // to_chars writes the minus itself, also for negative zero, so a plus or space is added only
    // when the sign bit is clear.
    if (!(v < 0) && !std::signbit(v)) {
        if (directive.plus) body += u'+';
        else if (directive.space) body += u' ';
    }
    return body + Widen(buf, r.ptr);
}

}  // namespace

// Appends to out and keeps what it already holds. Arguments are used strictly in order, one for
// each directive, and surplus ones are ignored.
void AppendFormat(std::u16string& out, std::u16string_view format, std::initializer_list<FormatArg> args) {
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        // A lone percent sign at the very end is copied as ordinary text.
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        if (format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        Directive directive;
        size_t j = i + 1;
        // Flags may come in any order, and the zero flag must be taken before the width: "%08.3f"
        // gives zero padding, width 8 and precision 3.
        for (; j < format.size(); ++j) {
            const char16_t f = format[j];
            if (f == u'+') directive.plus = true;
            else if (f == u'0') directive.zero = true;
            else if (f == u'-') directive.left = true;
            else if (f == u' ') directive.space = true;
            else break;
        }
        for (; j < format.size() && format[j] >= u'0' && format[j] <= u'9'; ++j)
            directive.width = directive.width * 10 + (format[j] - u'0');
        if (j < format.size() && format[j] == u'.') {
            directive.precision = 0;
            for (++j; j < format.size() && format[j] >= u'0' && format[j] <= u'9'; ++j)
                directive.precision = directive.precision * 10 + (format[j] - u'0');
        }
        while (j < format.size() && (format[j] == u'l' || format[j] == u'h' || format[j] == u'I'))
            ++j;  // length modifiers do not matter here
        // A format that ends inside a directive stops here, and the unfinished directive prints
        // nothing.
        if (j >= format.size()) break;
        directive.conv = format[j];
        // Moves to the conversion character, so the loop's own increment continues just after it.
        // This must precede the next check, or a directive without an argument would have its tail
        // copied as text.
        i = j;
        if (next == args.end()) continue;
        const FormatArg& arg = *next++;
        switch (directive.conv) {
        case u's': {
            std::u16string_view text;
            // An argument that is not text leaves the view empty, and the width is still filled
            // with spaces.
            if (auto* s = std::get_if<std::u16string_view>(&arg)) text = *s;
            // Precision is an upper limit for text: "%.3s" turns Stage into Sta.
            if (directive.precision >= 0 && size_t(directive.precision) < text.size()) text = text.substr(0, directive.precision);
            Pad(out, text, directive, false);
            break;
        }
        case u'c': {
            char16_t unit = 0;
            if (auto* iv = std::get_if<int64_t>(&arg)) unit = char16_t(*iv);
            else if (auto* uv = std::get_if<uint64_t>(&arg)) unit = char16_t(*uv);
            Pad(out, std::u16string_view(&unit, 1), directive, false);
            break;
        }
        case u'g':
        case u'f':
            Pad(out, FormatDouble(arg, directive), directive, true);
            break;
        // Any other conversion letter also takes an argument here, and FormatInteger prints it as
        // signed decimal unless the letter is u, x or X.
        default:
            Pad(out, FormatInteger(arg, directive), directive, true);
            break;
        }
    }
}

std::u16string EscapeScriptName(std::u16string_view name) {
    std::u16string out;
    out.reserve(name.size() + 8);
    for (char16_t u : name) {
        // Dropped units are skipped before escaping, so they leave no stray backslash behind.
        if (IsUnitScriptNamesDrop(u)) continue;
        // The backslash must be escaped as well as the quote; otherwise a name ending in one would
        // escape the closing quote of the script string.
        if (u == u'\\') out += u"\\\\";
        else if (u == u'"') out += u"\\\"";
        else out += u;
    }
    return out;
}

// Widens char by char without decoding, so it is right for bytes up to 127 and not for multi-byte
// UTF-8.
std::u16string Utf16FromAscii(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace silta
