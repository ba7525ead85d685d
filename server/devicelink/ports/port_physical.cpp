/*
 * Gives each port kind its fixed name. ParseInterfacePortName compares option text with these
 * names, so changing one changes what is accepted.
 */
#include "server/devicelink/ports/port_physical.h"

namespace silta {

std::u16string_view PortKindName(PortKind kind) {
    switch (kind) {
        case PortKind::Com: return u"RS232";
        case PortKind::Usb: return u"USB";
        case PortKind::Ethernet: return u"Ethernet";
        case PortKind::EthernetDirect: return u"Ethernet direct";
    }
    return u"";
}

}  // namespace silta
