#include "server/devicelink/reader/verifier.h"

#include <mutex>

#include "model/traits/device_type_traits.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/reader/reader_device_exchange.h"

namespace silta {
namespace {

constexpr int kIds = CSiltaNetworkScanState::kIdCount;

bool Set(uint8_t flag) { return flag != 0; }

void MarkOffline(CSiltaDevice& device) {
    device.onlineFlag = 0;
    device.alertFlag = 1;
}

}  // namespace

bool CSiltaNetworkVerifier::PollStatus(ScanParameters& p) {
    DeviceStatusMasks masks;
    if (!RunOnPort(p.link, p.holder, {.number = kInstrStatusRead, .deviceId = kPortDeviceAddress}, &masks)) {
        CSiltaNetworkLock lock(*p.configuration);
        for (uint8_t id = 0; id < kIds; ++id) {
            if (CSiltaDevice* d = p.configuration->GetDevice(id)) MarkOffline(*d);
        }
        return false;
    }
    previousFirst_ = p.state->presentMask;
    previousSecond_ = p.state->oneLinkMask;
    p.state->presentMask = masks.first;
    p.state->oneLinkMask = masks.second;
    return true;
}

bool CSiltaNetworkVerifier::ApplyPresenceChanges(ScanParameters& p) {
    CSiltaNetworkScanState& state = *p.state;
    bool changed = false;
    for (int id = 0; id < kIds; ++id) changed = changed || Set(state.presentMask[id]) != Set(previousFirst_[id]);
    // A device on the ring that is kept offline (it joined with a setup of its own) is
    // scanned again once the ring's setup waits for it (a Send or Send All gave the ring
    // one while it was kept off): the scan writes it and the device comes online. Once for
    // each setup that waits, so a device that stays out for another reason is not asked
    // again at every tick.
    std::array<bool, kIds> retry{};
    {
        CSiltaNetworkLock lock(*p.configuration);
        for (uint8_t id = 0; id < kIds; ++id) {
            if (!Set(state.presentMask[id])) retriedWith_[id].reset();
            const auto& waiting = p.globalSetupWaiting[id];
            const CSiltaDevice* d = p.configuration->GetDevice(id);
            if (id == state.pcDeviceId || !waiting || !d || d->onlineFlag || !Set(state.presentMask[id]) ||
                !Set(previousFirst_[id]) || retriedWith_[id] == waiting)
                continue;
            retry[id] = true;
            retriedWith_[id] = waiting;
            changed = true;
        }
    }
    if (!changed) return false;
    bool joined = false;

    for (uint8_t id = 0; id < kIds; ++id) {
        const bool now = Set(state.presentMask[id]);
        const bool before = Set(previousFirst_[id]);
        if (id == state.pcDeviceId) {
            if (now != before) {
                CSiltaNetworkLock lock(*p.configuration);
                if (CSiltaDevice* d = p.configuration->GetDevice(id)) {
                    d->linkState = LinkStateFromMasks(state, id, d->typeCode);
                    d->alertFlag = now ? 0 : 1;
                }
            }
            continue;
        }
        if ((now && !before) || retry[id]) {
            if (!IsRunning()) return joined;
            bool scanned = false;
            {
                std::unique_lock<std::recursive_mutex> transfer;
                if (p.holder) transfer = std::unique_lock(p.holder->TransferLock());
                // The ring's setup as it is now, not as the tick or the last scan found it:
                // a Send or Send All may have changed it since (the write that marked this
                // device to wait for it may have run while the tick read the ring status).
                TakeRingSetupNow(p);
                scanned = SystemSetupStep(p, kPortDeviceAddress, state.pcDeviceId) && ScanOneDevice(*this, p, id);
            }
            if (!scanned) {
                state.presentMask[id] = 0;  // the next change tries it again
            } else if (IsScanRecordConsistent(state.records[id])) {
                joined = BringDeviceOnline(p, id) || joined;
            } else {
                LogWarning(ScanRecordDisagreement(state.records[id], id));
                KeptOffline(p, id);
            }
        } else if (!now && before) {
            CSiltaNetworkLock lock(*p.configuration);
            if (CSiltaDevice* d = p.configuration->GetDevice(id)) MarkOffline(*d);
        }
        // A device present in both polls keeps its re-read mark: a poll may have set it
        // for a change only the full form carries, and only the update that carries it
        // clears it.
    }
    return joined;
}

void CSiltaNetworkVerifier::ApplyLinkChanges(ScanParameters& p) {
    const CSiltaNetworkScanState& state = *p.state;
    bool changed = false;
    for (int id = 0; id < kIds; ++id) {
        const bool inBoth = Set(state.presentMask[id]) && Set(previousFirst_[id]);
        changed = changed || (inBoth && Set(state.oneLinkMask[id]) != Set(previousSecond_[id]));
    }
    if (!changed) return;
    CSiltaNetworkLock lock(*p.configuration);
    for (uint8_t id = 0; id < kIds; ++id) {
        if (Set(state.oneLinkMask[id]) == Set(previousSecond_[id])) continue;
        if (CSiltaDevice* d = p.configuration->GetDevice(id)) {
            d->linkState = LinkStateFromMasks(state, id, d->typeCode);
            d->alertFlag = Set(state.oneLinkMask[id]) ? 1 : 0;
        }
    }
}

bool CSiltaNetworkVerifier::BringDeviceOnline(ScanParameters& p, uint8_t id) {
    if (id >= kIds) return false;
    const CSiltaDeviceScanRecord& record = p.state->records[id];
    {
        CSiltaNetworkLock lock(*p.configuration);
        // The device's local settings as it holds them, as at Start: what the configuration
        // held for the slot was never written to it. Its channel settings are read below,
        // all but those a client changed while it was away, which the writer sends it.
        if (!TakeScanRecord(*p.configuration, id, record, p)) return false;
    }
    if (!IsRunning()) return true;
    const bool read = ReadDeviceSettings(p, id);
    CSiltaNetworkLock lock(*p.configuration);
    CSiltaDevice* d = p.configuration->GetDevice(id);
    if (read) {
        if (!d) return true;
        d->settingsReread = 1;
        // The clients rebuild the slot with the device's own local settings, which only the
        // whole network carries (the update form has none of them).
        p.configuration->structureChanged = 1;
        return true;
    }
    if (d) MarkOffline(*d);
    p.state->presentMask[id] = 0;
    return false;
}

}  // namespace silta
