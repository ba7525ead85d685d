#pragma once
// What the operator's log says while the client is online: online mode enabled and
// disabled, devices found, lost and found again, fibre connections opening and closing,
// health items changing state, overranging channels, other clients losing their
// connection, and why the server refused online mode.
//
// The tracker keeps a snapshot of each ring slot as last seen and compares every network
// update with it; each finding goes to the log receiver as one message. The online
// session is a tracker: it attaches when the network goes online, compares after each
// update and detaches when it goes offline. Every call but SetLogOverrange runs under the
// network lock, while the session runs.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "client/core/session/log_message.h"
#include "model/network/network.h"
#include "model/traits/device_type_code.h"
#include "model/wire/buffer.h"

namespace silta {

class CSiltaChangeTracker : public ILogSender {
public:
    static constexpr int kReadingCount = 20;  // health items tracked per device

    struct SnapshotEntry {
        uint8_t present = 0;
        uint8_t seen = 0;
        DeviceTypeCode typeCode = kNoDeviceType;
        uint8_t linkState = 0;                          // fibre connections: 0 both open, 1 one enabled, 2 both enabled
        std::array<int32_t, kReadingCount> readings{};  // states of the device's health items

        friend bool operator==(const SnapshotEntry&, const SnapshotEntry&) = default;
    };

    CSiltaChangeTracker() = default;
    virtual ~CSiltaChangeTracker() = default;
    CSiltaChangeTracker(const CSiltaChangeTracker&) = delete;
    CSiltaChangeTracker& operator=(const CSiltaChangeTracker&) = delete;

    // Start of online mode: takes the snapshot and logs the devices found.
    void Attach(CSiltaNetwork& network);
    // A network update arrived.
    void Compare();
    // End of online mode: logs "Online mode disabled." and lets go of the network.
    void Detach();
    // The server refused SetModeOnline with `status`; logs what its scan state tells.
    // Only statuses 2, 4 and 34 carry a scan state. The reply's read position (just
    // after the status byte) is left where it was, for the status report that follows.
    void ReportRefusal(uint8_t status, const CSiltaDataBuffer& reply);
    // Notification 54: `address` is the dword as read from the notification, so its low
    // byte is the first number of the dotted form.
    void ReportLostClient(std::u16string_view client, uint32_t address);

    // The client's LogOverrange option; set whenever the options are loaded or changed.
    void SetLogOverrange(bool on) { logOverrange_.store(on ? 1 : 0, std::memory_order_relaxed); }
    bool GetLogOverrange() const { return logOverrange_.load(std::memory_order_relaxed) != 0; }

    // What the tracker last saw at ring slot 0..23 (an empty entry for any other slot).
    const SnapshotEntry& GetSnapshot(int slot) const;

private:
    // Present as the tracker counts it at attach time: a device marked lost counts as
    // present, so that the first comparison reports it lost.
    SnapshotEntry TakeEntry(const CSiltaDevice& device) const;
    [[nodiscard]] bool InterfaceLost();
    void CompareLinks(CSiltaDevice& device, SnapshotEntry& entry) const;
    void CompareHealth(CSiltaDevice& device, SnapshotEntry& entry) const;
    void ReportOverrange(const CSiltaDevice& device) const;
    void Log(std::u16string text, std::u16string_view caption, int32_t popUp) const {
        SendLog(std::move(text), caption, popUp);
    }

    CSiltaNetwork* network_ = nullptr;
    std::array<SnapshotEntry, CSiltaNetwork::kSlotCount> snapshot_{};
    std::atomic<int32_t> logOverrange_{0};
};

}  // namespace silta
