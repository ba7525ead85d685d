#pragma once
// The one place where a device type code becomes a device object of its model class.

#include <memory>

#include "model/device/device.h"
#include "model/traits/device_type_code.h"

namespace silta {

// Codes 0-119 that have a model class.
inline constexpr int kDeviceFactoryCodeCount = 120;

// A new device of the model class of `type`, with the defaults of its constructors
// (type code stored, ring ID 255), owned by the caller. None for a code above 119, for
// the codes without a model class (16, 66, 67), and when the object or the records of
// its channel sets cannot be allocated: a device is never handed out with channels it
// does not have.
std::unique_ptr<CSiltaDevice> CreateDevice(DeviceTypeCode type);

}  // namespace silta
