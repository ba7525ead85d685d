#include "server/devicelink/writer/write_all.h"

#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "model/settings/system_setup.h"
#include "model/traits/device_type_traits.h"
#include "platform/log.h"
#include "server/devicelink/codecs/codec_ring_channel.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/reader/reader_channel_blocks.h"
#include "server/devicelink/writer/merge_held_cards.h"
#include "server/devicelink/writer/network_copy.h"
#include "server/devicelink/writer/writer_merge.h"
#include "server/devicelink/writer/writer_steps.h"

namespace silta {
namespace {

void SetStatus(CSiltaBufferReport* reply, ServerStatus status) {
    if (reply) reply->SetStatus(status);
}

PortKind KindOf(const DeviceLinkContext& link) { return link.port ? link.port->Kind() : PortKind::Usb; }

// The pending-write bits that make the session's writer send a device's channels.
uint16_t ChannelDirtyBits(DeviceTypeCode type) {
    uint16_t bits = 0;
    if (HasAnalogChannels(type)) bits |= kDirtyAnalog | kDirtyAnalog2;
    if (IsResettableType(type)) bits |= kDirtyOutputMaps;
    if (HasVideoOutputMap(type)) bits |= kDirtyVideoMap;
    return bits;
}

}  // namespace

bool WriteAllDevices(const ScanComparison& c, const DeviceLinkContext& link) {
    const CSiltaNetwork& network = *c.network;
    if (!SetCodecGlobalSetup(&network.globalSetup)) {
        SetStatus(link.reply, ServerStatus::InternalError);
        return false;
    }
    for (uint8_t id = 0; id < CSiltaNetwork::kSlotCount; ++id) {
        const CSiltaDevice* d = network.GetDevice(id);
        if (d && !WriteDeviceSteps(link, nullptr, network, *d, kOfflineWriteAllOrder)) return false;
    }
    const CSiltaSystemSetup ring = RingSystemSetup(network);
    for (uint8_t id = 0; id < CSiltaNetwork::kSlotCount; ++id) {
        const CSiltaDevice* d = network.GetDevice(id);
        if (d && !WriteRingSystemSetup(link, nullptr, *d, ring)) return false;
    }
    // A device on the ring that a forced plan lacks is compared by every later scan all
    // the same: it is given the ring's system setup (its own flags kept) and input map.
    for (uint8_t id = 0; c.state && id < CSiltaNetwork::kSlotCount; ++id) {
        if (!c.state->records[id].present || network.GetDevice(id)) continue;
        CSiltaSystemSetup own = c.state->records[id].globalSetup.system;
        if (!RunInstruction(link, {.number = kInstrSystemSetupRead, .deviceId = id}, &own)) return false;
        const CSiltaSystemSetup setup = WithRingSystemSetup(own, ring);
        if (!RunInstruction(link, {.number = kInstrSystemSetupWrite, .deviceId = id, .source = &setup}) ||
            !RunInstruction(link, {.number = kInstrAudioInputMapWrite, .deviceId = id,
                                   .source = &network.globalSetup.inputMap}))
            return false;
    }
    SetStatus(link.reply, ServerStatus::Success);
    return true;
}

bool CSiltaNetworkWriterAllWS::ScanCompareAndWriteAll(ScanParameters& p, const CSiltaNetwork& sent, bool force) {
    p.skipMap = 1;
    p.skipSettings = 1;
    p.inputMapToWrite = nullptr;
    p.systemSetupToWrite = nullptr;
    p.channelGroups = nullptr;
    if (!Scan(p)) return false;
    const CSiltaNetworkScanState& state = *p.state;
    const ScanComparison typesOnly{&sent, &state, p.link.reply, 1};
    if (force ? !CanForceWrite(typesOnly) : !CompareWithScan(typesOnly)) return false;
    if (!CheckPcEmulationHazard(p.link.reply, KindOf(p.link), state.records[state.pcDeviceId].typeCode,
                                state.pcDeviceId, sent, true))
        return false;
    return WriteAllDevices(typesOnly, p.link);
}

bool CSiltaNetworkWriterAllWS::WriteAll(const OnlineWriteParameters& p) {
    if (!CompareDeviceSets(p)) return false;
    CSiltaNetwork& config = *p.configuration;
    const CSiltaNetwork& client = *p.client;
    DeviceTypeCode pcType = kNoDeviceType;
    uint8_t pcId = 255;
    {
        CSiltaNetworkLock lock(config);
        pcId = config.pcDeviceId;
        if (const CSiltaDevice* pc = config.GetDevice(pcId)) pcType = pc->typeCode;
    }
    if (!CheckPcEmulationHazard(p.reply, KindOf(p.link), pcType, pcId, client, false)) return false;
    if (!p.holder) {
        SetStatus(p.reply, ServerStatus::ServerOffline);
        return false;
    }
    // The whole run under the transfer lock, so the poll reads nothing half written; the
    // network lock only around changes of the configuration, never across a transfer.
    std::scoped_lock transfer(p.holder->TransferLock());
    if (!p.holder->IsSessionOpen()) {
        SetStatus(p.reply, ServerStatus::ServerOffline);
        return false;
    }
    // The client's network replaces the configuration, but for the devices off the ring:
    // they keep the local settings they hold, which nothing writes to them when they
    // return, and take the channel settings and names as a Send merges them. The ring's
    // system setup and input map, which every device must share, wait for them and are
    // written when they are next found. The server reports the setup every device is
    // written with.
    const CSiltaGlobalSetup ring{RingSystemSetup(client), client.globalSetup.inputMap};
    std::string absent, failed, failedSetup;
    std::array<bool, CSiltaNetwork::kSlotCount> away{};
    {
        CSiltaNetworkLock lock(config);
        // The codecs take the ring's setup with the configuration, once the port is this
        // write's: a rescan that held it cannot put the old map back behind it, and every
        // route written below is numbered through the new one.
        if (!SetCodecGlobalSetup(&ring)) {
            SetStatus(p.reply, ServerStatus::InternalError);
            return false;
        }
        config.name = client.name;
        config.globalSetup = ring;
        bool placed = true;
        for (uint8_t id = 0; id < CSiltaNetwork::kSlotCount; ++id) {
            const CSiltaDevice* c = client.GetDevice(id);
            CSiltaDevice* d = config.GetDevice(id);
            if (!c) continue;  // CompareDeviceSets: both hold the same slots
            if (d && !d->onlineFlag) {
                MergeIntoHeldCards(*d, *c, p.privileges, true);
                KeepRingSetupWaiting(*d, ring);
                away[id] = true;
                AppendDeviceId(absent, id);
            } else if (CopyDevice(config, *c)) {
                CSiltaDevice& copied = *config.GetDevice(id);
                copied.dirtyWord |= ChannelDirtyBits(copied.typeCode);
                copied.globalSetup.system = WithRingSystemSetup(c->globalSetup.system, ring.system);
                copied.globalSetup.inputMap = ring.inputMap;
            } else {
                placed = false;
            }
        }
        if (!placed) {
            SetStatus(p.reply, ServerStatus::NetworkBuildFailed);
            return false;
        }
    }
    // Devices are written from the client's network, which only this command uses. Once
    // the configuration is changed the answer is success: a device off the ring, or one
    // that stops answering, keeps its channel settings and the ring's setup waiting for
    // it, and the log says which devices did not take the rest.
    std::vector<uint8_t> written;
    std::vector<uint8_t> missed;
    for (uint8_t id = 0; id < CSiltaNetwork::kSlotCount; ++id) {
        const CSiltaDevice* d = client.GetDevice(id);
        if (!d || away[id]) continue;
        if (WriteDeviceSteps(p.link, p.holder, client, *d, kOnlineWriteAllOrder))
            written.push_back(id);
        else
            missed.push_back(id);
    }
    // A device that missed one of its local settings holds some of them, maybe its old
    // cards: it is taken off the ring, as one that left it, so that the writer sends it no
    // channel by the sent cards' numbers; the scan that next finds it answering reads what
    // it holds, gives it the ring's setup and keeps each waiting value on the channel it
    // was sent for. One that took them all and missed only its system setup is given the
    // setup, then its channels, by the writer.
    const size_t missedSettings = missed.size();
    for (const uint8_t id : written)
        if (!WriteRingSystemSetup(p.link, p.holder, *client.GetDevice(id), ring.system)) missed.push_back(id);
    if (!missed.empty()) {
        CSiltaNetworkLock lock(config);
        for (size_t i = 0; i < missed.size(); ++i) {
            const uint8_t id = missed[i];
            AppendDeviceId(i < missedSettings ? failed : failedSetup, id);
            CSiltaDevice* d = config.GetDevice(id);
            if (!d) continue;
            KeepRingSetupWaiting(*d, ring);
            if (i < missedSettings) {
                d->onlineFlag = 0;
                d->alertFlag = 1;
            }
        }
    }
    if (!absent.empty())
        LogWarning("The Send All wrote no local settings to the devices not on the ring: " + absent +
                   " (they keep their own; the system setup, the input map and their channel settings are "
                   "written when they return)");
    if (!failed.empty())
        LogWarning("The Send All could not write the local settings of " + failed +
                   " (they are read again when they answer and keep the local settings they hold; the system "
                   "setup, the input map and their channel settings are written then, each on the channel it was "
                   "sent for)");
    if (!failedSetup.empty())
        LogWarning("The Send All could not write the system setup of " + failedSetup +
                   " (the system setup and the input map are written while they answer, then their channel "
                   "settings)");
    SetStatus(p.reply, ServerStatus::Success);
    return true;
}

}  // namespace silta
