/*
 * Lists the machine's IPv4 interfaces and judges from them whether a device is on a directly
 * attached network. IsOnLocalSubnet takes the address a connected socket was given and hands it,
 * with a freshly read list, to SubnetState for the comparison.
 */
#include "server/devicelink/ports/network_environment.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

namespace silta {

std::optional<std::vector<LocalInterface>> SystemNetworkEnvironment::Interfaces() const {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return std::nullopt;
    std::vector<LocalInterface> interfaces;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        // An entry may have no address at all, so the pointer is tested before the family. An
        // interface with several IPv4 addresses yields one entry for each.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_netmask) continue;
        LocalInterface entry;
        entry.name = i->ifa_name ? i->ifa_name : "";
        entry.address = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        entry.netmask = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr);
        entry.up = (i->ifa_flags & IFF_UP) != 0;
        entry.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        interfaces.push_back(std::move(entry));
    }
    ::freeifaddrs(list);
    return interfaces;
}

std::optional<std::vector<LocalInterface>> FixedNetworkEnvironment::Interfaces() const {
    if (!available_) return std::nullopt;
    return interfaces_;
}

std::shared_ptr<const NetworkEnvironment> MakeSystemNetworkEnvironment() {
    return std::make_shared<SystemNetworkEnvironment>(IsTestNetworkRun());
}

DiscoveredState SubnetState(const std::optional<std::vector<LocalInterface>>& interfaces, uint32_t local,
                    uint32_t device, bool loopbackCounts) {
    if (!interfaces) return DiscoveredState::Answered;
    for (const LocalInterface& i : *interfaces) {
        if (!i.up || (i.loopback && !loopbackCounts) || i.address != local) continue;
        if ((local & i.netmask) == (device & i.netmask)) return DiscoveredState::Answered;
    }
    return DiscoveredState::NotReachable;
}

DiscoveredState IsOnLocalSubnet(const NetworkEnvironment& environment, const CSiltaSocketUDP& socket,
                        uint32_t device) {
    const std::optional<sockaddr_in> local = socket.LocalAddress();
    if (!local) return DiscoveredState::Answered;
    return SubnetState(environment.Interfaces(), ntohl(local->sin_addr.s_addr), device, environment.LoopbackCounts());
}

}  // namespace silta
