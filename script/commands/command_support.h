#pragma once
// What the command classes share: finding the device a command names, bounding the
// texts a script stores, looking up a channel in a device's channel space, the online
// rights test, and the pieces of the macro list's description texts.

#include <cstdint>
#include <string>
#include <string_view>

#include "script/framework/script_context.h"

namespace silta {

class CSiltaDevice;
class CSiltaNetwork;

// ---- Devices.
// The device in ring slot `slot` of the context's network; null when the context has
// no network, the slot is 24 or more, or the slot is empty.
CSiltaDevice* FindUsableDevice(const ScriptContext& context, uint8_t slot);
const CSiltaDevice* FindDevice(const CSiltaNetwork* network, uint8_t slot);

// ---- Texts.
// A text as the model may store it: at most as many units as a wire string carries
// (65534), cut there and never between the two halves of a surrogate pair, so a name
// from a script can always be sent and written back.
std::u16string_view BoundedText(std::u16string_view text);

// ---- Channel lookup.
enum class ChannelSpace : uint8_t {
    kPlain,        // the device's inputs and outputs
    kMadiStream,   // one MADI stream (madi<N>)
    kMadiCatGroup, // one port group (madicat<N>)
};
// The index in the device's channel space of input or output `n` of the given space
// (`part` is the stream or group), or -1 when that space has no such channel: a number
// at or beyond the count never falls through to another channel.
int LookupChannel(const CSiltaDevice& device, ChannelSpace space, uint8_t part, uint32_t n, bool input);
// The same for a command being run: a channel the device does not have is counted in the
// context's channelsMissing.
int LookupChannel(const ScriptContext& context, const CSiltaDevice& device, ChannelSpace space, uint8_t part,
                  uint32_t n, bool input);

// ---- Online rights.
enum class ChannelRight : uint8_t { kGain, kPhantom, kPad, kMatrix };
// Offline every change is allowed. Online a change is allowed only when the device is
// online, the option flag of the right or the macro's force flag is set, and the
// session user is an Administrator or holds the right on ring slot `slot`.
bool IsChangeAllowed(const ScriptContext& context, const CSiltaDevice& device, uint8_t slot, ChannelRight right);

// ---- Description texts of the macro list.
// "ID %u" with slot + 1; when the network holds the device, " - " and its name (when
// not empty), then " - " and its model name.
std::u16string DeviceDescription(uint8_t slot, const CSiltaNetwork* network);
std::u16string_view OnOffText(uint32_t value);   // "On" / "Off"
std::u16string_view YesNoText(uint32_t value);   // "Yes" / "No"

}  // namespace silta
