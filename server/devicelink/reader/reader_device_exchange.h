#pragma once
// One request to one configured device without holding the network lock across the
// transfer: the request is built from the device under the lock, the lock is released,
// the exchange runs (under the holder's transfer lock when a holder is given), and the
// reply is applied under the lock again, only when the slot still holds the same device.

#include <cstdint>
#include <mutex>
#include <optional>

#include "model/network/network.h"
#include "server/devicelink/instructions/instruction_runner.h"
#include "server/devicelink/ports/port_holder.h"

namespace silta {

enum class ExchangeResult : uint8_t {
    Done,    // the exchange succeeded (and the reply was applied)
    Failed,  // the device did not answer; the reply holds status 9 (or 8)
    Gone,    // the slot no longer holds that device: nothing was sent or applied
};

// A device as it was seen under the lock; Find gives it back only when the slot still
// holds it.
struct DeviceRef {
    uint8_t id = 255;
    const CSiltaDevice* device = nullptr;
    DeviceTypeCode type = kNoDeviceType;

    static DeviceRef Of(const CSiltaDevice& d, uint8_t slot) { return {slot, &d, d.typeCode}; }
    CSiltaDevice* Find(CSiltaNetwork& network) const {
        CSiltaDevice* d = network.GetDevice(id);
        return (d && d == device && d->typeCode == type) ? d : nullptr;
    }
};

// Runs one instruction with the port, under the holder's transfer lock when there is one.
// The caller holds no network lock.
[[nodiscard]] inline bool RunOnPort(const DeviceLinkContext& link, InterfacePortHolder* holder,
                                    const DeviceInstruction& instruction, const DeviceTarget& target = {}) {
    if (!holder) return RunInstruction(link, instruction, target);
    std::scoped_lock transfer(holder->TransferLock());
    return RunInstruction(link, instruction, target);
}

// build(CSiltaDevice&) -> std::optional<DeviceInstruction>: fills the caller's buffers
// (none: nothing to send, Done); apply(CSiltaDevice&) takes the reply in.
template <typename Build, typename Apply>
ExchangeResult ExchangeWithDevice(CSiltaNetwork& network, const DeviceRef& ref, const DeviceLinkContext& link,
                                  InterfacePortHolder* holder, Build&& build, Apply&& apply,
                                  const DeviceTarget& target = {}) {
    std::optional<DeviceInstruction> instruction;
    {
        CSiltaNetworkLock lock(network);
        CSiltaDevice* device = ref.Find(network);
        if (!device) return ExchangeResult::Gone;
        instruction = build(*device);
        if (!instruction) return ExchangeResult::Done;
    }
    if (!RunOnPort(link, holder, *instruction, target)) return ExchangeResult::Failed;
    CSiltaNetworkLock lock(network);
    CSiltaDevice* device = ref.Find(network);
    if (!device) return ExchangeResult::Gone;
    apply(*device);
    return ExchangeResult::Done;
}

}  // namespace silta
