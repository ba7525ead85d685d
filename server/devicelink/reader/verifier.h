#pragma once
// The online half of the reader: each status poll is compared with the previous one,
// devices that appear are scanned and brought online, devices that vanish are marked
// offline with their alert set, and link changes update link state and alert. The
// online session derives from it and runs these on its poll thread.
//
// Locking: the caller holds no network lock. Each exchange runs under the holder's
// transfer lock (when the parameters name a holder); the configuration is changed under
// its network lock, never across a transfer.

#include <array>
#include <atomic>
#include <optional>

#include "server/devicelink/reader/reader.h"

namespace silta {

class CSiltaNetworkVerifier : public CSiltaNetworkReader {
public:
    // The session's poll loop condition; the walks below stop when it goes false.
    bool IsRunning() const { return running_.load(); }
    void SetRunning(bool running) { running_.store(running); }

    // StatusRead: on success the scan state's masks become the previous ones and the new
    // masks take their place. On failure every configured device goes offline with its
    // alert set; false.
    [[nodiscard]] bool PollStatus(ScanParameters& p);
    // When the first mask changed: the PC device's link state and alert follow its flag;
    // an ID that appeared is scanned and, when consistent, brought online (a failed scan
    // clears its flag so the next change retries it); an ID that vanished goes offline
    // with its alert set; the others keep their marks (only an update clears them). An ID
    // on the ring whose device is kept offline is scanned again, once, when the ring's
    // setup comes to wait for it. True when a device was brought online.
    bool ApplyPresenceChanges(ScanParameters& p);
    // When a device present in both polls changed its second-mask flag: every configured
    // ID whose second-mask flag changed gets a fresh link state and alert := that flag.
    void ApplyLinkChanges(ScanParameters& p);
    // Creates or retypes the slot and takes the whole scan record into it, as Start does
    // (online with no alert, local settings as the device holds them), then reads its
    // channel settings while the session runs, keeping every change still pending for
    // it (the writer sends those): on success re-read 1 and the network's structure
    // changed, so that the clients get the whole network with its local settings; on
    // failure offline with the alert set and its first-mask flag cleared.
    [[nodiscard]] bool BringDeviceOnline(ScanParameters& p, uint8_t id);

    // The masks of the poll before the last one.
    const std::array<uint8_t, CSiltaNetworkScanState::kIdCount>& PreviousFirstMask() const { return previousFirst_; }
    const std::array<uint8_t, CSiltaNetworkScanState::kIdCount>& PreviousSecondMask() const {
        return previousSecond_;
    }

protected:
    // Called with the port's transfer lock held just before a device that joins is scanned:
    // the ring's input map and the setups waiting for devices as the configuration holds
    // them now go into `p`. Nothing here; the session takes them.
    virtual void TakeRingSetupNow(ScanParameters& p) { (void)p; }
    // A device that joined, or was scanned again, is kept offline for what it holds
    // (its record in `p` says what); called once per such scan, after the log line.
    virtual void KeptOffline(const ScanParameters& p, uint8_t id) { (void)p, (void)id; }

private:
    std::atomic<bool> running_{false};
    std::array<uint8_t, CSiltaNetworkScanState::kIdCount> previousFirst_{};
    std::array<uint8_t, CSiltaNetworkScanState::kIdCount> previousSecond_{};
    // The ring's setup a device kept offline on the ring was last scanned again with.
    std::array<std::optional<CSiltaGlobalSetup>, CSiltaNetworkScanState::kIdCount> retriedWith_{};
};

}  // namespace silta
