/*
 * Sets up a console interface with a fixed block of inputs followed by outputs, and appends its
 * settings to a script. The constructor sizes the set and marks the device valid; the script
 * method writes the common lines, the clock source and the channel lines, in that order.
 */
#include "model/models/nk3.h"

#include "model/text/script_format.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

std::u16string_view NK3ClockSourceText(uint8_t source) {
    switch (source) {
    case 0: return u"Siltavox";
    case 1: return u"From console";
    default: return u"Undefined";
    }
}

}  // namespace

CSiltaDeviceNK3::CSiltaDeviceNK3() : CSiltaDeviceChannelSet(65) {
    // Transceiver, TX power, RX power and partner of links 1 and 2.
    healthItems = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}};
    if (!ChannelSet().Allocate(kInputs + kOutputs)) return;  // valid stays 0, no channels
    ChannelSet().SetCounts(kInputs, kOutputs);
    valid = 1;
}

CSiltaDeviceNK3::~CSiltaDeviceNK3() = default;

bool CSiltaDeviceNK3::HasGain(int) const { return false; }

int CSiltaDeviceNK3::GetConnectorKind(int ch) const {
    // The limit is the live count, so a device whose allocation failed gives the neutral kind for
    // channel 0 too.
    return ch >= 0 && uint32_t(ch) < GetChannelCount(0) ? 0 : neutral::kConnectorKind;
}

void CSiltaDeviceNK3::WriteDeviceScript(std::u16string& out) const {
    CSiltaDevice::WriteDeviceScript(out);
    AppendFormat(out, u"\r\n   SetDeviceClockSource(%s, %s);",
                 {Arg(GetDeviceIdName(id)), Arg(NK3ClockSourceText(clockSource))});
    WriteInputChannelsScript(out);
    WriteOutputChannelsScript(out);
}

}  // namespace silta
