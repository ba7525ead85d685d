#pragma once
// What a card port or port group needs of the device that owns it. The device
// implements this; the ports hold it as a plain reference that the device outlives.

#include <cstdint>

#include "model/records/module_code.h"
#include "model/traits/device_type_code.h"

namespace silta {

class ISiltaPortOwner {
public:
    // The owner's ring ID.
    virtual uint8_t GetPortOwnerId() const = 0;
    virtual DeviceTypeCode GetPortOwnerTypeCode() const = 0;
    // True while the owner applies a state update from the server; ports then keep
    // quiet about the changes they make.
    virtual bool IsApplyingUpdate() const = 0;
    // The owner's own channels ahead of its port group (its channel count of kind 0).
    virtual uint32_t GetPortOwnerChannelCount() const = 0;
    // Module code i of the owner's settings, or null when it has none.
    virtual const CSiltaModuleCode* GetPortOwnerModuleCode(int i) const = 0;

protected:
    ~ISiltaPortOwner() = default;
};

}  // namespace silta
