/*
 * Models stage boxes that share one 64-channel set and differ in how it splits into inputs and
 * outputs. The common script method writes the name and RS485 lines. Each derived script method
 * calls that one first, then adds its video line and the channel lines, so the shared part must
 * not write channels itself.
 */
#include "model/models/tn6.h"

#include "model/models/kw57_script_lines.h"
#include "model/text/script_format.h"
#include "model/traits/console_emulation.h"
#include "model/traits/enumeration_names.h"
#include "model/traits/gain_text.h"

namespace silta {
namespace {

constexpr int kOutputConnector = 2;
constexpr int kTN6Rs485Ports = 2;

std::u16string_view Tn6VideoChannelText(uint8_t channel) {
    switch (channel) {
    case 0: return u"Channel 1";
    case 1: return u"Channel 2";
    case 2: return u"Channel 3";
    case 255: return u"Disabled";
    default: return u"Undefined";
    }
}

std::u16string_view Tn6Rs485ModeText(uint8_t mode) {
    switch (mode) {
    case 0: return u"RS485";
    case 1: return u"RS422";
    default: return u"Undefined";
    }
}

}  // namespace

CSiltaDeviceTN6::CSiltaDeviceTN6(DeviceTypeCode type, uint32_t inputs, int inputConnector)
    : CSiltaDeviceChannelSet(type), inputConnector_(inputConnector) {
    if (!ChannelSet().Allocate(kChannels)) return;  // valid stays 0, no channels
    // The outputs are what is left: 48 inputs leave 16, and 16 inputs leave 48. More than 64
    // inputs would wrap the unsigned difference.
    ChannelSet().SetCounts(inputs, kChannels - inputs);
    valid = 1;
}

CSiltaDeviceTN6::~CSiltaDeviceTN6() = default;

int CSiltaDeviceTN6::GetConnectorKind(int ch) const {
    if (ch < 0 || uint32_t(ch) >= GetChannelCount(0)) return neutral::kConnectorKind;
    // On a model with 48 inputs, channel 47 gives the model's input connector and channel 48 gives
    // 2.
    return uint32_t(ch) < GetInputCount(0) ? inputConnector_ : kOutputConnector;
}

void CSiltaDeviceTN6::WriteDeviceScript(std::u16string& out) const {
    // The name is the only base line a TN6 has; without it a named TN6 loses its name on save.
    WriteDeviceNameScript(out);
    AppendRs485InputLine(out, Settings());
    const std::u16string_view idName = GetDeviceIdName(id);
    for (int p = 0; p < kTN6Rs485Ports; ++p) {
        const CSiltaRs485Port& port = rs485.ports[size_t(p)];
        // Channel 255 means the port is off, and its mode is then left out of the script.
        if (port.channel == 255) {
            AppendFormat(out, u"\r\n   SetDeviceRS485(%s, Port %u, Disabled);", {Arg(idName), Arg(unsigned(p) + 1)});
        } else {
            AppendFormat(out, u"\r\n   SetDeviceRS485(%s, Port %u, %s, %s);",
                         {Arg(idName), Arg(unsigned(p) + 1), Arg(GetChannelName(port.channel)),
                          Arg(Tn6Rs485ModeText(port.mode))});
        }
    }
}

void CSiltaDeviceTN6A::WriteDeviceScript(std::u16string& out) const {
    CSiltaDeviceTN6::WriteDeviceScript(out);
    AppendFormat(out, u"\r\n   SetDeviceVideo(%s, %s);", {Arg(GetDeviceIdName(id)), Arg(Tn6VideoChannelText(videoA))});
    WriteInputChannelsScript(out);
    WriteOutputChannelsScript(out);
}

void CSiltaDeviceTN6B::WriteDeviceScript(std::u16string& out) const {
    CSiltaDeviceTN6::WriteDeviceScript(out);
    // The script line has two video places; this model fills the second and writes the word
    // Undefined in the first.
    AppendFormat(out, u"\r\n   SetDeviceVideo(%s, Undefined, %s);",
                 {Arg(GetDeviceIdName(id)), Arg(Tn6VideoChannelText(videoB))});
    // The call is virtual and lands in the override below, while the output lines come from the
    // inherited writer.
    WriteInputChannelsScript(out);
    WriteOutputChannelsScript(out);
}

void CSiltaDeviceTN6B::WriteInputChannelsScript(std::u16string& out) const {
    const std::u16string_view idName = GetDeviceIdName(id);
    const uint32_t inputs = GetInputCount(kAllChannelsKind);
    for (uint32_t k = 1; k <= inputs; ++k) {
        // Script numbers start at 1 and input indexes at 0, so In 1 is input 0.
        const int ch = InputToChannel(int(k - 1));
        const std::u16string channelName = GetName(ch);
        // An unnamed input gets no name line, but its gain is still written if it has one.
        if (!channelName.empty()) {
            AppendFormat(out, u"\r\n   SetChannelName(%s, In %u, \"%s\");",
                         {Arg(idName), Arg(k), Arg(EscapeScriptName(channelName))});
        }
        if (HasGain(ch)) {
            AppendFormat(out, u"\r\n   SetChannelAnalogSettings(%s, In %u, %s);",
                         {Arg(idName), Arg(k), Arg(FormatGainDb(GetGain(ch)))});
        }
    }
}

}  // namespace silta
