/*
 * Matches option text to a port kind by comparing whole strings without regard to ASCII case,
 * first the COM names, then the names PortKindName gives.
 */
#include "server/devicelink/ports/port_select.h"

namespace silta {
namespace {

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

}  // namespace

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

std::optional<InterfacePortChoice> ParseInterfacePortName(std::u16string_view name) {
    // Exactly four units, the last from 1 to 8: "com3" chooses Com and keeps that spelling, while
    // "COM10" fails on its length.
    if (name.size() == 4 && EqualsNoCase(name.substr(0, 3), u"COM") && name[3] >= u'1' && name[3] <= u'8')
        return InterfacePortChoice{PortKind::Com, std::u16string(name)};
    for (PortKind kind : {PortKind::Usb, PortKind::Ethernet, PortKind::EthernetDirect})
        if (EqualsNoCase(name, PortKindName(kind))) return InterfacePortChoice{kind, std::u16string(name)};
    return std::nullopt;
}

}  // namespace silta
