#pragma once
// A change a client made that the session's writer has not sent yet (a device's dirty
// word or a channel's change flag) wins over what a read of the device reports: the
// read takes every other value, and the writer sends the pending one afterwards. The
// join read and the poll both take their replies through here.

#include "model/device/device.h"
#include "server/devicelink/codecs/codec_analog.h"

namespace silta {

// Gain and PAD, and phantom power, each unless pending; true when a value moved.
bool TakeAnalogReading(CSiltaDevice& device, int ch, const AnalogChannelSetting& read);
void TakeSourceReading(CSiltaDevice& device, int ch, const CSiltaChannelSource& read);
void TakeVideoSourceReading(CSiltaDevice& device, int ch, int32_t read);

// Forgets the device's pending channel changes, so that a read takes every value.
void DropPendingChanges(CSiltaDevice& device);

}  // namespace silta
