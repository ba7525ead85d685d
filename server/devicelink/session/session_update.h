#pragma once
// How the online session tells the server about the network: after every poll tick
// (and after a reconnection) the server broadcasts a network update to its online
// clients; when the session stops it saves its configuration script.

#include <atomic>

#include "model/scan/scan_state.h"
#include "model/wire/buffer_report.h"

namespace silta {

class IUpdateReceiver {
public:
    virtual ~IUpdateReceiver() = default;
    // The configuration changed (levels at least). Runs on the poll thread with no lock
    // of the session or the network held; it must not start or stop the session.
    virtual void NetworkChanged() = 0;
    // The session is stopping, its threads have ended: save the configuration.
    virtual void SaveConfiguration() {}
    // A device that joined the ring while online is kept offline for a setup of its own:
    // `joined` holds its record alone (and the PC device's ID). Runs on the poll thread,
    // as NetworkChanged, once per scan that kept it off.
    virtual void DeviceKeptOffline(const CSiltaNetworkScanState& joined) { (void)joined; }
    // The rescan after the line came back found a ring that cannot come back by waiting
    // (the port's device is another or unsupported): `reply` is a Server Online reply with
    // the scan's status, for every online console. Runs on the poll thread, once for each
    // new refusal; the session goes on trying.
    virtual void RingRefused(CSiltaBufferReport& reply) { (void)reply; }
};

class IUpdateSender {
public:
    virtual ~IUpdateSender() = default;
    // Set once by the server at its start, before the session goes online.
    void SetUpdateReceiver(IUpdateReceiver* receiver) { receiver_.store(receiver); }
    IUpdateReceiver* UpdateReceiver() const { return receiver_.load(); }

private:
    std::atomic<IUpdateReceiver*> receiver_{nullptr};
};

}  // namespace silta
