#pragma once
// One index space of audio channels (a device, a card port or a port group): the
// inputs come first in the count, the outputs follow, and each channel carries gain,
// phantom, PAD, change flags, name, routing source and a level meter.
//
// Out-of-range indexes (negative or at or beyond the channel count) never fail: getters
// return the neutral values below and setters do nothing. InputToChannel and
// OutputToChannel are the exception: for an n at or beyond the count each class returns
// its own sentinel (n itself for a plain set, 16 for a card port, 128 for a port
// group), so range-check n against GetInputCount/GetOutputCount first.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/records/channel_source.h"

namespace silta {
struct CSiltaChannelRecord;
}

namespace silta {

// The kind argument of the count getters that asks for the whole channel space. Plain
// sets and card ports ignore the kind; the MADI and FX models answer other kinds with
// parts of their space.
inline constexpr int kAllChannelsKind = 26;

// Neutral values for indexes outside the channel space.
namespace neutral {
inline constexpr int8_t kGain = 0;
inline constexpr int8_t kLevel = -60;
inline constexpr uint8_t kByte = 0;  // phantom, PAD, flags, gain lock, over values
inline constexpr uint8_t kGainStep = 0;
inline constexpr int8_t kGainLimit = 0;
inline constexpr int kIndexInGroup = -1;
inline constexpr int kConnectorKind = -1;
inline constexpr int8_t kPeak = -127;
}  // namespace neutral

class ISiltaChannelSet {
public:
    virtual ~ISiltaChannelSet() = default;

    virtual uint32_t GetChannelCount(int kind) const = 0;
    virtual int8_t GetGain(int ch) const = 0;
    // Leaves `out` unchanged for an index out of range.
    virtual void GetSource(int ch, CSiltaChannelSource& out) const = 0;
    virtual int8_t GetLevel(int ch) const = 0;
    virtual uint8_t GetPhantom(int ch) const = 0;
    virtual uint8_t GetPad(int ch) const = 0;
    virtual uint8_t GetFlags(int ch) const = 0;
    // The flags of the channel that shares phantom and PAD with ch; 0 where none does.
    virtual uint8_t GetPartnerFlags(int /*ch*/) const { return 0; }
    // OR of the flags of every channel (a device adds its own pending-write bits).
    virtual uint32_t GetAllFlags() const = 0;
    virtual uint32_t GetInputCount(int kind) const = 0;
    virtual uint32_t GetOutputCount(int kind) const = 0;
    virtual int InputToChannel(int n) const = 0;
    virtual int OutputToChannel(int n) const = 0;

    virtual void SetGain(int ch, int8_t value) = 0;
    virtual void SetName(int ch, std::u16string_view text) = 0;
    virtual void SetPhantom(int ch, uint8_t value) = 0;
    virtual void SetPad(int ch, uint8_t value) = 0;
    virtual void SetSource(int ch, const CSiltaChannelSource& source) = 0;
    virtual void SetFlags(int ch, uint8_t bits) = 0;    // flags |= bits
    virtual void ClearFlags(int ch, uint8_t bits) = 0;  // flags &= ~bits
    // One meter reading in dBFS: averaged in the client, stored as it came in the server.
    virtual void AddLevelSample(int ch, int8_t reading) = 0;

    virtual bool IsInput(int ch) const = 0;
    virtual bool HasGain(int ch) const = 0;
    virtual void SetExtra(int ch, uint8_t value) = 0;  // the gain lock
    virtual uint8_t GetGainStep(int ch) const = 0;
    virtual uint8_t GetExtra(int ch) const = 0;
    virtual int8_t GetGainMin(int ch) const = 0;
    virtual int8_t GetGainMax(int ch) const = 0;
    // Index among the inputs or among the outputs; -1 for a channel that is neither.
    virtual int GetIndexInGroup(int ch) const = 0;
    virtual std::u16string GetName(int ch) const = 0;
    // Silence in the meter; the client also clears over-range state and, on request,
    // the peak.
    virtual void ResetLevel(int ch, bool resetPeak) = 0;
    virtual int GetConnectorKind(int ch) const = 0;

    // The client's meter state.
    virtual uint8_t GetOverCount(int ch) const = 0;
    virtual void SetOverFlag(int ch, uint8_t value) = 0;
    virtual int8_t GetPeak(int ch) const = 0;
    virtual uint8_t GetOverWarning(int ch) const = 0;
    virtual uint8_t GetOverFlag(int ch) const = 0;
    // The number of readings the meter averages (1 to 255; n <= 0 does nothing).
    virtual void SetLevelWindow(int ch, int n) = 0;
    virtual void SetPeak(int ch, int8_t value) = 0;

    // The record that holds ch when the set's operations on ch's name, meter, gain,
    // phantom, PAD, source and change flags act on that record alone (no partner), so
    // that the wire's per-channel walks can skip the routing; null otherwise, and for a
    // channel outside the set.
    virtual const CSiltaChannelRecord* PlainRecord(int /*ch*/) const { return nullptr; }
};

}  // namespace silta
