/*
 * Encodes and decodes the session messages, each starting with the device ID byte. As a message
 * has the same form in both directions, one Write and Read pair serves command and echo, and the
 * two chains must list the fields in the same order. The values are carried as they come, with no
 * range check here.
 */
#include "model/protocol/session_messages.h"

#include "model/settings/settings_wire.h"

namespace silta {

// Seven bytes in all: device 1, channel 4, gain 1, pad 1.
bool GainWriteMessage::Write(CSiltaDataBuffer& b) const {
    return b.WriteByte(deviceId) && b.WriteDword(channel) && b.WriteByte(gain) && b.WriteByte(pad);
}
bool GainWriteMessage::Read(CSiltaDataBuffer& b) {
    return b.ReadByte(deviceId) && b.ReadDword(channel) && b.ReadByte(gain) && b.ReadByte(pad);
}

bool AudioOutputMapWriteMessage::Write(CSiltaDataBuffer& b) const {
    return b.WriteByte(deviceId) && b.WriteDword(channel) && WriteChannelSource(b, source);
}
bool AudioOutputMapWriteMessage::Read(CSiltaDataBuffer& b) {
    return b.ReadByte(deviceId) && b.ReadDword(channel) && ReadChannelSource(b, source);
}

bool PhantomWriteMessage::Write(CSiltaDataBuffer& b) const {
    return b.WriteByte(deviceId) && b.WriteDword(channel) && b.WriteByte(phantom);
}
bool PhantomWriteMessage::Read(CSiltaDataBuffer& b) {
    return b.ReadByte(deviceId) && b.ReadDword(channel) && b.ReadByte(phantom);
}

// The name comes last, after the fixed-size fields.
bool NameWriteMessage::Write(CSiltaDataBuffer& b) const {
    return b.WriteByte(deviceId) && b.WriteDword(channel) && b.WriteString(name);
}
bool NameWriteMessage::Read(CSiltaDataBuffer& b) {
    return b.ReadByte(deviceId) && b.ReadDword(channel) && b.ReadString(name);
}

bool EmulationModeSetupOnlineWriteMessage::Write(CSiltaDataBuffer& b) const {
    return b.WriteByte(deviceId) && WriteEmulationModeSetup(b, setup);
}
bool EmulationModeSetupOnlineWriteMessage::Read(CSiltaDataBuffer& b) {
    return b.ReadByte(deviceId) && ReadEmulationModeSetup(b, setup);
}

// Output goes before source. Both are dwords, so a swap would compile and still read back, but
// route the wrong way round.
bool VideoOutputMapWriteMessage::Write(CSiltaDataBuffer& b) const {
    return b.WriteByte(deviceId) && b.WriteDword(output) && b.WriteDword(source);
}
bool VideoOutputMapWriteMessage::Read(CSiltaDataBuffer& b) {
    return b.ReadByte(deviceId) && b.ReadDword(output) && b.ReadDword(source);
}

}  // namespace silta
