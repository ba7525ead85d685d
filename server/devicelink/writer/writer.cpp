/*
 * Takes a client's network to the ring, to the stored configuration, or to both. Offline, a scan
 * is compared with the network and the devices found are then written in two passes, first maps
 * and emulation, then channels. With a session open, an administrator's input map and emulation
 * setups go straight to the port, while channel values are merged into the configuration for a
 * later write. The codecs are given the global setup before the map is written, and the
 * configuration is changed under its network lock, which is released during transfers.
 */
#include "server/devicelink/writer/writer.h"

#include <mutex>
#include <string>

#include "model/traits/device_type_traits.h"
#include "platform/log.h"
#include "server/devicelink/codecs/codec_ring_channel.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/reader/reader_device_exchange.h"
#include "server/devicelink/writer/writer_merge.h"
#include "server/devicelink/writer/network_copy.h"
#include "server/devicelink/writer/writer_steps.h"

namespace silta {
namespace {

// Bounds both the scan records and the network's slots. The loops count in uint8_t, so this must
// not exceed 255 or they would never end.
constexpr int kWriterIds = CSiltaNetworkScanState::kIdCount;

void SetWriterStatus(CSiltaBufferReport* reply, ServerStatus status) {
    if (reply) reply->SetStatus(status);
}

// Sets the failure status itself, so a caller only has to return false.
bool StoreCodecSetup(const CSiltaGlobalSetup& setup, CSiltaBufferReport* reply) {
    if (SetCodecGlobalSetup(&setup)) return true;
    SetWriterStatus(reply, ServerStatus::InternalError);
    return false;
}

}  // namespace

bool CSiltaNetworkWriter::WriteDevices(const CSiltaNetwork& network, const CSiltaNetworkScanState& state,
                                       const DeviceLinkContext& link) {
    // The codecs need the new setup first, because routes written later are numbered through its
    // input map.
    if (!StoreCodecSetup(network.globalSetup, link.reply)) return false;
    const ScanComparison full{&network, &state, link.reply, 0};
    // The null and type checks come before the record comparison, and a true result is what lets
    // the callers below dereference GetDevice(id). A device that does not match is passed over
    // without failing the Send. Both passes ask again and use the same scan state.
    auto matches = [&](uint8_t id) {
        const CSiltaDevice* d = network.GetDevice(id);
        return d && d->typeCode == state.records[id].typeCode && CompareDeviceWithRecord(id, full);
    };
    for (uint8_t id = 0; id < kWriterIds; ++id) {
        const CSiltaDeviceScanRecord& record = state.records[id];
        if (!record.present) continue;
        // Every device found: the scan compares every device's map, a card satellite's too.
        if (!RunInstruction(link,
                            {.number = kInstrAudioInputMapWrite, .deviceId = id, .source = &network.globalSetup.inputMap}))
            return false;
        if (matches(id) && !WriteDeviceStep(link, nullptr, network, *network.GetDevice(id), WriteStep::Emulation))
            return false;
    }
    // Channels wait for a second pass, so that every device found has the input map, and every
    // matching one its emulation setup, before the first channel is written.
    constexpr std::array kChannelSteps{WriteStep::Analog, WriteStep::OutputMaps, WriteStep::VideoMap};
    for (uint8_t id = 0; id < kWriterIds; ++id) {
        if (!state.records[id].present || !matches(id)) continue;
        if (!WriteDeviceSteps(link, nullptr, network, *network.GetDevice(id), kChannelSteps)) return false;
    }
    SetWriterStatus(link.reply, ServerStatus::Success);
    return true;
}

bool CSiltaNetworkWriter::ScanCompareAndWrite(ScanParameters& p, const CSiltaNetwork& sent, bool force) {
    // These fields are reset in the caller's own parameters, so nothing left from an earlier use
    // can make the scan write a map or a system setup before the comparison has been made.
    p.skipMap = 1;
    p.inputMapToWrite = nullptr;
    p.systemSetupToWrite = nullptr;
    if (!Scan(p)) return false;
    const CSiltaNetworkScanState& state = *p.state;
    const ScanComparison full{&sent, &state, p.link.reply, 0};
    if (force ? !CanForceWrite(full) : !CompareWithScan(full)) return false;
    const PortKind kind = p.link.port ? p.link.port->Kind() : PortKind::Usb;
    // The PC's device type comes from the scan record, not from the sent network, so the check is
    // made against what was found on the ring, and before the first write.
    if (!CheckPcEmulationHazard(p.link.reply, kind, state.records[state.pcDeviceId].typeCode, state.pcDeviceId,
                                sent, true))
        return false;
    return WriteDevices(sent, state, p.link);
}

bool CSiltaNetworkWriter::WriteNetwork(const OnlineWriteParameters& p) {
    // The comparison runs even for a forced Send, because its result also decides whether the
    // administrator's part below is entered. A forced Send that failed it goes straight to the
    // merge, where each device is compared on its own.
    const bool compared = CompareClientNetwork(p);
    if (!compared && !p.force) return false;
    CSiltaNetwork& config = *p.configuration;
    const CSiltaNetwork& client = *p.client;

    if (compared && p.privileges.IsAdministrator()) {
        DeviceTypeCode pcType = kNoDeviceType;
        uint8_t pcId = 255;
        {
            CSiltaNetworkLock lock(config);
            pcId = config.pcDeviceId;
            // With no device in the PC's slot, pcType stays kNoDeviceType for the hazard check.
            if (const CSiltaDevice* pc = config.GetDevice(pcId)) pcType = pc->typeCode;
        }
        const PortKind kind = p.link.port ? p.link.port->Kind() : PortKind::Usb;
        if (!CheckPcEmulationHazard(p.reply, kind, pcType, pcId, client, false)) return false;

        // Nothing is changed unless the session holds the port: once the configuration
        // takes the map, the Send answers success.
        if (!p.holder || !p.holder->IsSessionOpen()) {
            SetWriterStatus(p.reply, ServerStatus::ServerOffline);
            return false;
        }
        // Only devices on the ring are written, every type (the scan compares every
        // device's map). When the map changes, the ring's setup waits for each device that
        // is not written: one off the ring (or kept off it) is given it by the scan that
        // next finds it, at a join or a Start; one that does not answer the write, by the
        // session's writer. Channels are merged below like every other device's.
        std::vector<DeviceRef> online;
        std::string absent, failed;
        CSiltaGlobalSetup ring;
        bool mapChanged = false;
        {
            CSiltaNetworkLock lock(config);
            // Must be read before the assignment on the next line, after which the two maps would
            // always be equal and no device would be left waiting for the new one.
            mapChanged = config.globalSetup.inputMap != client.globalSetup.inputMap;
            config.globalSetup.inputMap = client.globalSetup.inputMap;
            config.ApplyAudioInputMap();
            // A copy, so that the map can be sent below without holding the network lock.
            ring = config.globalSetup;
            // With the configuration, under its lock: a rescan running meanwhile keeps the
            // codecs and the configuration on the same map.
            if (!StoreCodecSetup(ring, p.reply)) return false;
            for (uint8_t id = 0; id < kWriterIds; ++id) {
                CSiltaDevice* d = config.GetDevice(id);
                // Slots the client left empty are skipped, which is what allows
                // client.GetDevice(ref.id) to be dereferenced in the write loop.
                if (!d || !client.GetDevice(id)) continue;
                if (d->onlineFlag) {
                    // A reference by identity instead of a pointer: the lock is dropped before the
                    // writes, and the device may be gone by the time Find looks for it again.
                    online.push_back(DeviceRef::Of(*d, id));
                } else {
                    AppendDeviceId(absent, id);
                    if (mapChanged) KeepRingSetupWaiting(*d, ring);
                }
            }
        }
        if (!absent.empty())
            LogWarning("The Send wrote no input map or emulation setup to the devices not on the ring: " + absent +
                       (mapChanged ? " (the input map is written to them when they are next found)" : ""));
        // The network lock is taken only after each transfer, for the change that follows from it.
        // A device that fails is noted and the loop moves on to the next. Both failure branches
        // continue, so a device is named at most once, and one that missed its map is not sent an
        // emulation setup.
        for (const DeviceRef& ref : online) {
            if (!RunOnPort(p.link, p.holder,
                           {.number = kInstrAudioInputMapWrite, .deviceId = ref.id, .source = &ring.inputMap})) {
                AppendDeviceId(failed, ref.id);
                CSiltaNetworkLock lock(config);
                if (CSiltaDevice* d = ref.Find(config); d && mapChanged) KeepRingSetupWaiting(*d, ring);
                continue;
            }
            if (SupportsEmulationMode(ref.type) || HasMadiPorts(ref.type)) {
                const CSiltaEmulationModeSetup setup = client.GetDevice(ref.id)->emulation;
                if (!RunOnPort(p.link, p.holder,
                               {.number = kInstrEmulationModeSetupWrite, .deviceId = ref.id, .source = &setup})) {
                    AppendDeviceId(failed, ref.id);
                    continue;
                }
                CSiltaNetworkLock lock(config);
                // Stored only once the device has taken it, so after a failed write the
                // configuration still shows the earlier setup.
                if (CSiltaDevice* d = ref.Find(config)) d->emulation = setup;
            }
        }
        if (!failed.empty())
            LogWarning("The Send could not write the input map or emulation setup of " + failed +
                       " (they keep the emulation setup they hold; the input map is written while they answer)");
    }

    CSiltaNetworkLock lock(config);
    config.name = client.name;
    for (uint8_t id = 0; id < kWriterIds; ++id) {
        CSiltaDevice* d = config.GetDevice(id);
        const CSiltaDevice* c = client.GetDevice(id);
        // A device that differs is left as it is, which matters for a forced Send. With p.online
        // at zero the values are merged but not marked dirty.
        if (d && c && CompareDevices(id, p)) MergeDevice(*d, *c, p.privileges, p.online != 0);
    }
    SetWriterStatus(p.reply, ServerStatus::Success);
    return true;
}

bool CSiltaNetworkWriter::MergeIntoConfig(const OnlineWriteParameters& p) {
    CSiltaNetwork& config = *p.configuration;
    const CSiltaNetwork& client = *p.client;
    if (p.privileges.IsAdministrator()) {
        CSiltaNetworkLock lock(config);
        // CopyTo also empties the slots the client's network lacks, and it goes through every slot
        // even after one fails, so a false result still leaves the others replaced.
        if (!CopyTo(client, config)) {
            SetWriterStatus(p.reply, ServerStatus::NetworkBuildFailed);
            return false;
        }
        return true;
    }
    // Here force skips the comparison altogether, unlike in WriteNetwork, which needs its result.
    if (!p.force && !CompareClientNetwork(p)) return false;
    CSiltaNetworkLock lock(config);
    for (uint8_t id = 0; id < kWriterIds; ++id) {
        CSiltaDevice* d = config.GetDevice(id);
        const CSiltaDevice* c = client.GetDevice(id);
        if (!c) continue;
        // An occupied slot is merged under the account's rights. An empty one takes a whole copy,
        // and only where the account has all rights for that slot; otherwise it stays empty and
        // the loop goes on.
        if (d) {
            if (CompareDevices(id, p)) MergeDevice(*d, *c, p.privileges, p.online != 0);
        } else if (CSiltaPrivileges::HasAllRights(id, p.privileges)) {
            if (!CopyDevice(config, *c)) {
                SetWriterStatus(p.reply, ServerStatus::NetworkBuildFailed);
                return false;
            }
        }
    }
    // No success status is set here, because the command answers with its own.
    return true;
}

}  // namespace silta
