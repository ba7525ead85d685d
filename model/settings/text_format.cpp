// Locale-independent formatting of the serial-number and revision texts.
#include <charconv>

#include "model/settings/connection_point.h"
#include "model/settings/revision.h"

namespace silta {
namespace {

// Appends the decimal digits of v, zero-padded to at least `width`.
void AppendNumber(std::u16string& out, unsigned v, int width) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    for (int pad = width - int(end - digits); pad > 0; --pad) out += u'0';
    for (const char* p = digits; p != end; ++p) out += char16_t(*p);
}

}  // namespace

unsigned GetConnectionPointSerial(const CSiltaConnectionPoint& point) {
    return point.serialHigh * 200u + point.serialLow;
}

std::u16string FormatConnectionPoint(const CSiltaConnectionPoint& point) {
    std::u16string text;
    text += char16_t(point.letter);
    AppendNumber(text, point.number, 2);
    text += u'-';
    AppendNumber(text, GetConnectionPointSerial(point), 4);
    return text;
}

std::u16string FormatRevision(uint16_t revision) {
    std::u16string text;
    AppendNumber(text, revision / 100u, 1);
    text += u'.';
    AppendNumber(text, revision % 100u, 2);
    return text;
}

}  // namespace silta
