/*
 * Gives the command classes their common steps: turning a slot into a device, limiting a text,
 * turning a script's channel number into a device channel index, and deciding whether an online
 * change may go ahead. A command has to find its device first, because LookupChannel and
 * IsChangeAllowed take it by reference. The one thing written here is the context's count of
 * missing channels.
 */
#include "script/commands/command_support.h"

#include "model/network/network.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_names.h"
#include "model/users/privileges.h"
#include "model/wire/buffer.h"

namespace silta {

CSiltaDevice* FindUsableDevice(const ScriptContext& context, uint8_t slot) {
    if (context.network == nullptr || slot >= CSiltaNetwork::kSlotCount) return nullptr;
    return context.network->GetDevice(slot);
}

const CSiltaDevice* FindDevice(const CSiltaNetwork* network, uint8_t slot) {
    if (network == nullptr || slot >= CSiltaNetwork::kSlotCount) return nullptr;
    return network->GetDevice(slot);
}

// Returns a view into the given text without copying, so that text must outlive the result. If the
// last unit that fits is the first half of a pair, the result is one unit shorter: 65533 instead
// of 65534.
std::u16string_view BoundedText(std::u16string_view text) {
    constexpr size_t kMax = CSiltaDataBuffer::kMaxStringUnits;
    if (text.size() <= kMax) return text;
    size_t n = kMax;
    const char16_t last = text[n - 1];
    if (last >= 0xD800 && last <= 0xDBFF) --n;  // keep the pair whole: drop its first half
    return text.substr(0, n);
}

int LookupChannel(const CSiltaDevice& device, ChannelSpace space, uint8_t part, uint32_t n, bool input) {
    // Protects the cast below: a larger number would turn negative and slip past the tests against
    // count.
    if (n > 0x7FFFFFFF) return -1;
    const int k = static_cast<int>(n);
    int count = 0;
    int ch = -1;
    switch (space) {
    case ChannelSpace::kPlain:
        count = static_cast<int>(input ? device.GetInputCount(kAllChannelsKind) : device.GetOutputCount(kAllChannelsKind));
        if (k >= count) return -1;
        ch = input ? device.InputToChannel(k) : device.OutputToChannel(k);
        break;
    case ChannelSpace::kMadiStream:
        count = input ? device.GetMadiInputCount(part) : device.GetMadiOutputCount(part);
        if (k >= count) return -1;
        ch = input ? device.MadiInputToChannel(k, part) : device.MadiOutputToChannel(k, part);
        break;
    case ChannelSpace::kMadiCatGroup:
        count = input ? device.GetGroupInputCount(part) : device.GetGroupOutputCount(part);
        if (k >= count) return -1;
        ch = input ? device.GroupInputToChannel(k, part) : device.GroupOutputToChannel(k, part);
        break;
    }
    // The mapped index must also lie within the whole channel space, so a caller may use any
    // result except -1 as an index.
    const int total = static_cast<int>(device.GetChannelCount(kAllChannelsKind));
    return ch >= 0 && ch < total ? ch : -1;
}

int LookupChannel(const ScriptContext& context, const CSiltaDevice& device, ChannelSpace space, uint8_t part,
                  uint32_t n, bool input) {
    const int c = LookupChannel(device, space, part, n, input);
    // The counter is optional; without one the caller still gets -1.
    if (c < 0 && context.channelsMissing != nullptr) ++*context.channelsMissing;
    return c;
}

bool IsChangeAllowed(const ScriptContext& context, const CSiltaDevice& device, uint8_t slot, ChannelRight right) {
    if (!context.sessionOnline) return true;
    if (device.onlineFlag == 0) return false;
    uint32_t option = 0;
    uint32_t rightBit = 0;
    switch (right) {
    case ChannelRight::kGain: option = kGuiEnableGain; rightBit = kRightGain; break;
    case ChannelRight::kPhantom: option = kGuiEnablePhantom; rightBit = kRightPhantom; break;
    case ChannelRight::kPad: option = kGuiEnablePad; rightBit = kRightPad; break;
    case ChannelRight::kMatrix: option = kGuiEnableMatrix; rightBit = kRightMatrix; break;
    }
    // The force flag stands in for the option flag alone. The user's right on the slot is still
    // tested below.
    if (context.forceFlag == 0 && (context.guiEnableFlags & option) == 0) return false;
    return CSiltaPrivileges::HasRights(slot, context.sessionPrivileges, rightBit);
}

std::u16string DeviceDescription(uint8_t slot, const CSiltaNetwork* network) {
    std::u16string text;
    // Slot 4 of a device named "Stage" gives "ID 5 - Stage - " and then the model name; an empty
    // slot gives just "ID 5".
    AppendFormat(text, u"ID %u", {Arg(unsigned(slot) + 1)});
    if (const CSiltaDevice* device = FindDevice(network, slot)) {
        if (!device->GetDeviceName().empty()) {
            text += u" - ";
            text += device->GetDeviceName();
        }
        text += u" - ";
        text += GetDeviceTypeName(device->typeCode);
    }
    return text;
}

std::u16string_view OnOffText(uint32_t value) { return value != 0 ? u"On" : u"Off"; }
std::u16string_view YesNoText(uint32_t value) { return value != 0 ? u"Yes" : u"No"; }

}  // namespace silta
