#pragma once
// A simulated ring of devices behind one interface port. Requests go in as the port
// sends them (whole frames, checksum included) and replies come out as the device would
// send them, in the request's checksum form. Thread-safe: any number of threads may
// transfer at once; each frame is handled whole under the ring's lock, and only delays
// and held replies wait outside it.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/sim/lib/sim_device.h"
#include "tests/sim/lib/sim_faults.h"
#include "tests/sim/lib/sim_instructions.h"
#include "tests/sim/lib/sim_link.h"
#include "tests/sim/lib/sim_log.h"

namespace silta::sim {

// What a ring file describes: the devices in order and which one is on the port.
struct SimRingDescription {
    std::vector<SimDevice> devices;
    std::optional<size_t> pc;  // index of the PC device; the first device when none
};

// One answer of the ring. Front ends send `reply` (when not empty) after `delay`, and
// after AwaitRelease(*hold) when the reply is held.
struct SimAnswer {
    std::vector<uint8_t> reply;
    std::chrono::milliseconds delay{0};
    std::optional<uint64_t> hold;
    std::optional<size_t> device;  // index of the device that answered
};

class SimRing {
public:
    SimRing() = default;
    explicit SimRing(SimRingDescription ring_description);
    SimRing(const SimRing&) = delete;
    SimRing& operator=(const SimRing&) = delete;
    // Releases every held reply; no transfer may still be running.
    ~SimRing();

    // Ring contents. Devices are named by their index, which never changes (ring IDs do).
    size_t AddDevice(const SimDevice& device);
    void SetPcDevice(size_t index);
    size_t DeviceCount() const;
    std::optional<size_t> PcDevice() const;
    std::optional<size_t> IndexOfId(uint8_t id) const;
    SimDevice Device(size_t index) const;  // a copy; index must be below DeviceCount()
    void Edit(size_t index, const std::function<void(SimDevice&)>& edit);
    void SetSilent(size_t index, bool silent);
    SimMasks Masks() const;

    // The transfer core.
    SimAnswer Answer(std::span<const uint8_t> request, const SimLink& link);
    // Answer, then wait out the delay and any hold; empty when nothing comes back.
    std::vector<uint8_t> Transfer(std::span<const uint8_t> request, const SimLink& link);
    // The broadcast discovery request on Ethernet: one answer per device with Ethernet,
    // each as that device's own port would give it.
    std::vector<SimAnswer> Discover(std::span<const uint8_t> request);

    // Held replies.
    void AwaitRelease(uint64_t ticket);
    void ReleaseHeld();
    // True once `count` transfers are waiting in AwaitRelease (false after `timeout`).
    [[nodiscard]] bool WaitForHeld(size_t count, std::chrono::milliseconds timeout) const;

    // Faults: the first rule that matches the handling device and the request code
    // applies; a rule with `times` expires after that many exchanges.
    void InjectFault(const SimFaultRule& rule);
    void ClearFaults();

    std::vector<SimLogEntry> Log() const;
    void ClearLog();
    static constexpr size_t kLogLimit = 100000;  // oldest entries go first

    std::string Describe() const;

private:
    SimAnswer AnswerLocked(std::span<const uint8_t> request, const SimLink& link,
                           std::chrono::steady_clock::time_point now);
    std::optional<size_t> EntryLocked(const SimLink& link) const;
    std::optional<size_t> TargetLocked(uint8_t address, size_t entry) const;
    SimMasks MasksLocked() const;
    // A health reply's partners as cabled: link 1 to the next device of the ring (in the
    // ring file's order), link 2 from the one before; a device with one fibre up gets
    // neither light nor partner on link 2.
    void FillCabledPartnersLocked(size_t device, std::vector<uint8_t>& reply) const;
    std::optional<SimFaultRule> TakeFaultLocked(size_t device, uint8_t code);
    void AppendLogLocked(SimLogEntry entry);

    mutable std::mutex mutex_;
    std::vector<SimDevice> devices_;
    std::optional<size_t> pc_;
    std::vector<SimFaultRule> faults_;
    std::deque<SimLogEntry> log_;

    mutable std::condition_variable held_changed_;
    uint64_t hold_generation_ = 0;
    size_t held_waiting_ = 0;
};

}  // namespace silta::sim
