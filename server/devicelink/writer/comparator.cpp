/*
 * Decides whether a sent network may be written, by walking the IDs and comparing its devices with
 * scan records or with the server's configuration. A refused comparison reports a status together
 * with a scan state; the configuration is first converted into one, so that both kinds look alike
 * to the client. The comparisons with the configuration hold its lock from the first device until
 * the report is done. The emulation check stands apart and looks only at the port and one device.
 */
#include "server/devicelink/writer/comparator.h"

#include <algorithm>

#include "model/scan/ring_comparison.h"
#include "model/traits/device_type_traits.h"
#include "server/devicelink/scanner/scanner_from_network.h"

namespace silta {
namespace {

bool Visible(uint8_t id, const CSiltaPrivileges& who) {
    if (who.IsAdministrator()) return true;
    const uint32_t bit = uint32_t(1) << id;
    // A single right of any kind makes the device visible: bit 5 in gainMask alone is enough for
    // ID 5.
    return ((who.localSettingsMask | who.gainMask | who.phantomMask | who.matrixMask | who.padMask) & bit) != 0;
}

// Reads the configuration's devices, so the caller must still hold its lock.
void ReportConfiguration(const OnlineWriteParameters& p, ServerStatus status) {
    CSiltaNetworkScanState state;
    InitNetworkScanState(state);
    FillScanStateFromNetwork(state, *p.configuration);
    ReportScanState(p.reply, status, state);
}

}  // namespace

bool CSiltaNetworkComparator::CompareDeviceWithRecord(uint8_t id, const ScanComparison& c) {
    const CSiltaDevice* device = c.network->GetDevice(id);
    // The order of the tests guards the access: a missing device or an ID out of range gives false
    // before the record is indexed.
    return device && id < CSiltaNetworkScanState::kIdCount &&
           DeviceMatchesRecord(*device, c.state->records[id], c.typesOnly != 0);
}

bool CSiltaNetworkComparator::CompareWithScan(const ScanComparison& c) {
    bool allEqual = true;
    for (uint8_t id = 0; id < CSiltaNetworkScanState::kIdCount; ++id) {
        // A null device is passed on, not skipped, so that a ring device nobody sent counts as a
        // difference.
        if (CompareWithRing(c.network->GetDevice(id), c.state->records[id], c.typesOnly != 0) != RingDifference::kNone)
            allEqual = false;
    }
    if (allEqual) return true;
    ReportScanState(c.reply, c.typesOnly ? ServerStatus::TypesDiffer : ServerStatus::NetworkDiffers, *c.state);
    return false;
}

bool CSiltaNetworkComparator::CanForceWrite(const ScanComparison& c) {
    const RingCheck check{.typesOnly = c.typesOnly != 0, .forced = true};
    for (uint8_t id = 0; id < CSiltaNetworkScanState::kIdCount; ++id) {
        if (!RefusesWrite(CompareWithRing(c.network->GetDevice(id), c.state->records[id], check.typesOnly), check))
            continue;
        ReportScanState(c.reply, ServerStatus::TypesDiffer, *c.state);
        return false;
    }
    return true;
}

bool CSiltaNetworkComparator::CompareDevices(uint8_t id, const OnlineWriteParameters& p) {
    const CSiltaDevice* a = p.client->GetDevice(id);
    const CSiltaDevice* b = p.configuration->GetDevice(id);
    return a && b && DevicesMatch(*b, *a);
}

bool CSiltaNetworkComparator::CompareClientNetwork(const OnlineWriteParameters& p) {
    CSiltaNetworkLock lock(*p.configuration);
    const bool strict = p.online != 0;
    const CSiltaPrivileges& who = p.privileges;
    bool verdict = true;
    for (uint8_t id = 0; id < CSiltaNetwork::kSlotCount; ++id) {
        if (!Visible(id, who)) continue;
        const bool inConfig = p.configuration->GetDevice(id) != nullptr;
        const bool inClient = p.client->GetDevice(id) != nullptr;
        const bool allRights = CSiltaPrivileges::HasAllRights(id, who);
        if (inConfig && inClient) {
            // Offline, a difference is accepted where the account has all rights on the device.
            // The leading verdict test keeps an earlier refusal, which a later device could
            // otherwise turn back to true.
            if (verdict && !CompareDevices(id, p)) verdict = !strict && allRights;
        } else if (inConfig) {
            // Leaving out a visible configured device refuses the network whatever the account's
            // rights.
            verdict = false;
        } else if (inClient) {
            if (strict || !(who.IsAdministrator() || allRights)) verdict = false;
        }
    }
    if (verdict) return true;
    ReportConfiguration(p, ServerStatus::NetworkDiffers);
    return false;
}

bool CSiltaNetworkComparator::CompareDeviceSets(const OnlineWriteParameters& p) {
    CSiltaNetworkLock lock(*p.configuration);
    const bool strict = p.online != 0;
    bool verdict = true;
    for (uint8_t id = 0; id < CSiltaNetwork::kSlotCount; ++id) {
        const CSiltaDevice* config = p.configuration->GetDevice(id);
        const CSiltaDevice* client = p.client->GetDevice(id);
        if (config) {
            // Offline only the missing device counts. With 2 configured and 2 and 4 sent, the
            // check passes offline and fails when strict.
            if (!client || (strict && client->typeCode != config->typeCode)) verdict = false;
        } else if (client && strict) {
            verdict = false;
        }
    }
    if (verdict) return true;
    ReportConfiguration(p, ServerStatus::TypesDiffer);
    return false;
}

bool IsPcEmulationHazard(PortKind port, DeviceTypeCode pcType, uint8_t pcId, const CSiltaNetwork& sent,
                         bool sameType) {
    if (port != PortKind::Com || !SupportsEmulationMode(pcType)) return false;
    const CSiltaDevice* device = sent.GetDevice(pcId);
    if (!device || (sameType && device->typeCode != pcType)) return false;
    // Channel group 255 counts as none, so brand 1 with 255 is no hazard.
    return device->emulation.brand == 1 && device->emulation.channelGroup != 255;
}

bool CheckPcEmulationHazard(CSiltaBufferReport* reply, PortKind port, DeviceTypeCode pcType, uint8_t pcId,
                            const CSiltaNetwork& sent, bool sameType) {
    if (!IsPcEmulationHazard(port, pcType, pcId, sent, sameType)) return true;
    if (reply) reply->SetStatus(ServerStatus::EmulationHazard);
    return false;
}

}  // namespace silta
