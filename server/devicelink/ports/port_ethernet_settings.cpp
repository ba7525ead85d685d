/*
 * Starts from the default settings and replaces only those for which the store holds a value that
 * passes its checks, so an empty store still gives a complete result.
 */
#include "server/devicelink/ports/port_ethernet_settings.h"

#include <string>

#include "platform/udp_socket.h"

namespace silta {
namespace {

std::optional<uint16_t> ReadPort(const SettingsStore& store, std::string_view name, bool zeroAllowed) {
    const std::optional<uint32_t> value = store.ReadDword(kEthernetSettingsKey, name);
    // The range is checked before narrowing, as 65536 would otherwise become port 0.
    if (!value || *value > 0xFFFF || (*value == 0 && !zeroAllowed)) return std::nullopt;
    return uint16_t(*value);
}

}  // namespace

EthernetPortSettings ReadEthernetPortSettings(const SettingsStore& store) {
    EthernetPortSettings settings;
    if (const std::optional<std::u16string> text = store.ReadString(kEthernetSettingsKey, "BroadcastAddress")) {
        std::string narrow;
        bool ascii = true;
        for (char16_t c : *text) {
            // Narrowing alone could turn a foreign character into a digit: U+0131 would become
            // 0x31, the digit 1. One such character rejects the whole address.
            if (c > 0x7F) ascii = false;
            narrow += char(c);
        }
        if (const std::optional<uint32_t> address = ascii ? ParseIpv4(narrow) : std::nullopt)
            settings.broadcastAddress = *address;
    }
    if (const std::optional<uint16_t> port = ReadPort(store, "EthernetDevicePort", false))
        settings.devicePort = *port;
    settings.discoveryPort = ReadPort(store, "EthernetDiscoveryPort", true);
    return settings;
}

}  // namespace silta
