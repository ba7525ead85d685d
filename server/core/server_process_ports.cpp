/*
 * Creates the COM, USB, Ethernet and direct Ethernet ports and hands each to the holder as a
 * unique_ptr, giving up ownership.
 */
#include "server/core/server_process_ports.h"

#include <memory>

#include "server/devicelink/ports/hid_backend_hidraw.h"
#include "server/devicelink/ports/port_com.h"
#include "server/devicelink/ports/port_ethernet.h"
#include "server/devicelink/ports/port_ethernet_direct.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/ports/port_usb.h"

namespace silta {

void InstallInterfacePorts(InterfacePortHolder& holder) {
    holder.InstallPort(std::make_unique<CSiltaPortCOM>());
    // The USB port receives its hidraw backend when constructed, so it owns the backend it works
    // through.
    holder.InstallPort(std::make_unique<CSiltaPortUSB>(std::make_unique<HidrawBackend>()));
    holder.InstallPort(std::make_unique<CSiltaPortEthernet>());
    holder.InstallPort(std::make_unique<CSiltaPortEthernetDirect>());
}

}  // namespace silta
