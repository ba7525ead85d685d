#include "server/devicelink/reader/reader.h"

#include <algorithm>
#include <vector>

#include "model/settings/system_setup.h"
#include "model/traits/device_type_traits.h"
#include "server/devicelink/codecs/codec_ring_channel.h"
#include "server/devicelink/reader/pending_changes.h"

namespace silta {
namespace {

bool DiffersFrom(const CSiltaGlobalSetup& a, const CSiltaGlobalSetup& b) {
    return a.inputMap != b.inputMap || SystemSetupDiffers(a.system, b.system);
}

}  // namespace

void KeepRingSetupWaitingIfOther(const CSiltaNetwork& network, CSiltaDevice& device, const ScanParameters& p) {
    if (p.skipMap || p.skipSettings) return;  // the record does not say what it holds
    const CSiltaGlobalSetup& ring = network.globalSetup;
    if (!DiffersFrom(device.globalSetup, ring)) {
        device.globalSetupWaiting = 0;
        return;
    }
    // A write gave the ring another setup while the device was scanned (a join scan
    // writes the map the tick began with): the device is online with the one it holds,
    // and the session's writer gives it the ring's.
    device.globalSetup.system = WithRingSystemSetup(device.globalSetup.system, ring.system);
    device.globalSetup.inputMap = ring.inputMap;
    device.globalSetupWaiting = 1;
}

void ApplyScanRecord(CSiltaDevice& device, const CSiltaDeviceScanRecord& record, const ScanParameters& p) {
    device.onlineFlag = 1;
    device.linkState = record.linkState;
    device.alertFlag = 0;
    device.settingsReread = 0;
    device.firmwareRevision = record.firmwareRevision;
    device.hardwareRevision = record.hardwareRevision;
    const int ports = std::min(GetPortSlotCount(record.typeCode), CSiltaDeviceScanRecord::kPortCount);
    for (int i = 0; i < ports; ++i) device.SetPortModule(i, record.ports[size_t(i)]);
    // Through the setters, so that the models rebuild their stream ports.
    for (int i = 0; i < CSiltaStreamTable::kEntryCount; ++i) {
        device.SetMadiStream(i, record.madiStreams.entries[size_t(i)]);
        device.SetMadiCatStream(i, record.madiCatStreams.entries[size_t(i)]);
    }
    device.clockSource = record.clockSource;
    device.masterPriority = record.masterPriority;
    device.termination = record.termination;
    device.clockOutput = record.clockOutput;
    device.SetConsoleCard(record.consoleCard);
    device.emulation = record.emulation;
    if (!p.skipSettings) device.globalSetup.system = record.globalSetup.system;
    if (!p.skipMap) device.globalSetup.inputMap = record.globalSetup.inputMap;
    device.ethernet = record.ethernet;
    device.srcMask = record.srcMask;
}

bool TakeScanRecord(CSiltaNetwork& network, uint8_t id, const CSiltaDeviceScanRecord& record, const ScanParameters& p) {
    const CSiltaDevice* held = network.GetDevice(id);
    const WaitingChanges waiting = held ? NoteWaitingChanges(*held) : WaitingChanges{};
    if (!network.SetDevice(record.typeCode, id)) return false;
    CSiltaDevice& device = *network.GetDevice(id);
    ApplyScanRecord(device, record, p);
    if (held) KeepWaitingChangesOfSameKind(device, id, waiting);
    KeepRingSetupWaitingIfOther(network, device, p);
    return true;
}

void TakeWaitingGlobalSetups(ScanParameters& p) {
    if (!p.configuration) return;
    CSiltaNetworkLock lock(*p.configuration);
    for (uint8_t id = 0; id < CSiltaNetworkScanState::kIdCount; ++id) {
        const CSiltaDevice* d = p.configuration->GetDevice(id);
        if (d && d->globalSetupWaiting)
            p.globalSetupWaiting[id] = d->globalSetup;
        else
            p.globalSetupWaiting[id].reset();
    }
}

void ClearWrittenGlobalSetups(const ScanParameters& p) {
    if (!p.globalSetupWritten || !p.configuration || !p.state) return;
    CSiltaNetworkLock lock(*p.configuration);
    for (uint8_t id = 0; id < CSiltaNetworkScanState::kIdCount; ++id) {
        CSiltaDevice* d = p.configuration->GetDevice(id);
        if (!d || !(p.globalSetupWritten >> id & 1)) continue;
        const CSiltaGlobalSetup& written = p.state->records[id].globalSetup;
        if (d->globalSetup.inputMap == written.inputMap && !SystemSetupDiffers(d->globalSetup.system, written.system))
            d->globalSetupWaiting = 0;
    }
}

void DeleteNetworkDevice(CSiltaNetwork& network, uint8_t slot) {
    // SetDevice empties the slot before it finds that no device has type 255.
    if (network.GetDevice(slot)) (void)network.SetDevice(kNoDeviceType, slot);
}

bool CSiltaNetworkReader::ScanAndRead(ScanParameters& p, CSiltaNetworkScanner& strategy) {
    if (!Scan(p, strategy)) return false;
    if (!SetCodecGlobalSetup(&p.state->records[p.state->pcDeviceId].globalSetup)) {
        if (p.link.reply) p.link.reply->SetStatus(ServerStatus::InternalError);
        return false;
    }
    return ApplyScan(p) && ReadOnlineDevices(p);
}

bool CSiltaNetworkReader::ApplyScan(ScanParameters& p) {
    if (!p.configuration || !p.state) {
        if (p.link.reply) p.link.reply->SetStatus(ServerStatus::InternalError);
        return false;
    }
    CSiltaNetwork& network = *p.configuration;
    const CSiltaNetworkScanState& state = *p.state;
    CSiltaNetworkLock lock(network);

    if (p.absentDevices == kAbsentAsk) {
        std::vector<uint8_t> absent;
        for (uint8_t id = 0; id < CSiltaNetworkScanState::kIdCount; ++id) {
            if (network.GetDevice(id) && !state.records[id].present) absent.push_back(id);
        }
        if (!absent.empty()) {
            CSiltaBufferReport* reply = p.link.reply;
            if (reply && reply->HasStatus()) {
                reply->SetStatus(ServerStatus::DevicesAbsent);
                bool ok = reply->WriteByte(uint8_t(absent.size()));
                for (uint8_t id : absent) ok = ok && reply->WriteByte(id);
                if (!ok) reply->CutBackToStatus();
            }
            return false;
        }
    }

    const CSiltaDeviceScanRecord& pc = state.records[state.pcDeviceId];
    network.pcDeviceId = state.pcDeviceId;
    if (p.ringSetupTaken && DiffersFrom(network.globalSetup, *p.ringSetupTaken)) {
        // A Send or Send All gave the ring another setup during the scan: it stays the
        // ring's, the devices scanned before it wait for it, and the codecs number routes
        // through it.
        if (!SetCodecGlobalSetup(&network.globalSetup)) {
            if (p.link.reply) p.link.reply->SetStatus(ServerStatus::InternalError);
            return false;
        }
    } else {
        network.globalSetup.inputMap = pc.globalSetup.inputMap;
        network.globalSetup.system = pc.globalSetup.system;
    }
    network.ApplyAudioInputMap();
    // A setup the scan wrote (a chosen one, the ring's after the line came back) is one a
    // device away did not get: it waits for it, so the device is given it when it returns
    // instead of being kept offline for the setup it still holds.
    const bool wroteSetup = p.systemSetupToWrite || p.inputMapToWrite;

    for (uint8_t id = 0; id < CSiltaNetworkScanState::kIdCount; ++id) {
        const CSiltaDeviceScanRecord& record = state.records[id];
        // Kept offline for a setup of its own, as when it joins: the configuration's
        // device (if any) stays as it is, offline.
        if (record.present && p.keepDisagreeingOffline && !IsScanRecordConsistent(record)) continue;
        if (record.present) {
            if (!TakeScanRecord(network, id, record, p)) {
                if (p.link.reply) p.link.reply->SetStatus(ServerStatus::NetworkBuildFailed);
                return false;
            }
        } else if (CSiltaDevice* device = network.GetDevice(id)) {
            if (p.absentDevices == kAbsentKeep) {
                device->onlineFlag = 0;
                device->alertFlag = 0;
                device->linkState = 0;
                if (wroteSetup && DiffersFrom(device->globalSetup, network.globalSetup))
                    device->globalSetupWaiting = 1;
                device->globalSetup = network.globalSetup;
            } else {
                DeleteNetworkDevice(network, id);
            }
        }
    }
    return true;
}

bool CSiltaNetworkReader::ReadOnlineDevices(ScanParameters& p) {
    if (!p.configuration) return false;
    std::vector<uint8_t> online;
    {
        CSiltaNetworkLock lock(*p.configuration);
        for (uint8_t id = 0; id < CSiltaNetwork::kSlotCount; ++id) {
            CSiltaDevice* device = p.configuration->GetDevice(id);
            if (device && device->onlineFlag) online.push_back(id);
        }
    }
    for (uint8_t id : online) {
        if (!ReadDeviceSettings(p, id)) return false;
    }
    return true;
}

}  // namespace silta
