#pragma once
// What the online session reads and writes of one device besides the reader's channel
// blocks (reader_channel_blocks.h): the per-tick level reads and the analog item of one
// channel. Pure functions of a device under the caller's network lock.

#include <cstdint>
#include <vector>

#include "model/device/device.h"
#include "server/devicelink/codecs/codec_analog.h"
#include "server/devicelink/reader/reader_channel_blocks.h"

namespace silta {

// The analog instruction item of a model channel: connector kind, input flag, gain,
// phantom, PAD.
AnalogChannelSetting AnalogEntryOf(const CSiltaDevice& device, int channel);
// The gain the device holds, and reads back, once the channel's analog item is written:
// the held gain carried through the analog value byte of its connector kind. A channel
// the analog instructions do not cover keeps its gain.
int8_t GainTheDeviceHolds(const CSiltaDevice& device, int channel);

// One level read: AudioLevelRead (24) or AudioLevelMADICATRead (36, param1 the group).
struct LevelBlock {
    uint8_t number = 0;
    ChannelBlock block;
};
// Every level read of one device per tick: per MADI input stream from channel 64 x stream
// for the MADI types, else one read of all inputs (of every channel, level n for channel
// n, for the types 10-14, 18-24 and 29-31), then the two MADI CAT groups of the FX types.
// Empty for a type without meters.
std::vector<LevelBlock> LevelBlocks(const CSiltaDevice& device);

}  // namespace silta
