/*
 * Builds the line around an underscore placed after "port" that stands in until the number of
 * items is known.
 */
#include "client/localsettings/logic/rules/repair_lines.h"

#include <string>

namespace silta {

std::u16string UndefinedPortsLine(const std::vector<std::u16string>& items) {
    if (items.empty()) return {};
    std::u16string line = u"Undefined setup for port_";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            line += u',';
            // The second item turns the placeholder into the plural "s"; a single item has it
            // erased below.
            if (const size_t at = line.find(u'_'); at != std::u16string::npos) line[at] = u's';
        }
        line += items[i];
    }
    if (const size_t at = line.find(u'_'); at != std::u16string::npos) line.erase(at, 1);
    return line + u" found - using default values.";
}

}  // namespace silta
