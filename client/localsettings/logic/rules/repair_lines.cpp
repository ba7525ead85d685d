#include "client/localsettings/logic/rules/repair_lines.h"

#include <string>
#include "model/text/script_format.h"

namespace silta {

std::u16string UndefinedPortsLine(const std::vector<std::u16string>& items) {
    if (items.empty()) return {};
    std::u16string line = u"Undefined setup for port_";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            line += u',';
            if (const size_t at = line.find(u'_'); at != std::u16string::npos) line[at] = u's';
        }
        line += items[i];
    }
    if (const size_t at = line.find(u'_'); at != std::u16string::npos) line.erase(at, 1);
    return line + u" found - using default values.";
}

std::u16string RevisionText(uint16_t value) {
    const unsigned minor = value % 100;
    std::u16string text = Utf16FromAscii(std::to_string(value / 100));
    text += u'.';
    text += char16_t(u'0' + minor / 10);
    text += char16_t(u'0' + minor % 10);
    return text;
}

std::u16string SerialNumberText(const CSiltaConnectionPoint& point) { return FormatConnectionPoint(point); }

}  // namespace silta
