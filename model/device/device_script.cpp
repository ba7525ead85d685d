// The configuration-script lines every device writes for itself and its channels.

#include <algorithm>

#include "model/device/device.h"
#include "model/device/device_script_lines.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"
#include "model/traits/gain_text.h"

namespace silta {

namespace {
std::u16string_view OnOff(uint8_t value) { return value ? u"On" : u"Off"; }

// The connector whose analog line also carries the PAD switch.
constexpr int kConnectorWithPad = 5;
}  // namespace

void CSiltaDevice::WriteDeviceNameScript(std::u16string& out) const {
    if (name.empty()) return;
    // The statement opens with its line break instead of ending with one, as do the others here,
    // so each can be appended directly after the text before it.
    AppendFormat(out, u"\r\n   SetDeviceName(%s, \"%s\");", {Arg(GetDeviceIdName(id)), Arg(EscapeScriptName(name))});
}

void CSiltaDevice::WriteDeviceScript(std::u16string& out) const {
    WriteDeviceNameScript(out);
    // Either trait is enough: a type with MADI ports gets the line even if it doesn't support
    // emulation mode.
    if (SupportsEmulationMode(typeCode) || HasMadiPorts(typeCode)) {
        WriteEmulationModeScript(out, emulation, id, typeCode);
    }
    if (IsNewFamilyType(typeCode)) WriteEthernetIPScript(ethernetSetup, out, id);
}

// Lines name an input by its position among the inputs, counted from 1, while its values are read
// by channel index. The first input is "In 1" whatever channel InputToChannel(0) returns.
void CSiltaDevice::WriteInputChannelsScript(std::u16string& out) const {
    const std::u16string_view idName = GetDeviceIdName(id);
    const int inputs = int(GetInputCount(kAllChannelsKind));
    for (int i = 0; i < inputs; ++i) {
        const int ch = InputToChannel(i);
        const unsigned k = unsigned(i) + 1;
        const std::u16string channelName = GetName(ch);
        if (!channelName.empty()) {
            AppendFormat(out, u"\r\n   SetChannelName(%s, In %u, \"%s\");",
                         {Arg(idName), Arg(k), Arg(EscapeScriptName(channelName))});
        }
        // This test has to follow the name line, since an input without gain can still have a
        // name.
        if (!HasGain(ch)) continue;
        const std::u16string gain = FormatGainDb(GetGain(ch));
        // The connector decides the number of arguments: kind 5 ends with phantom and then PAD,
        // the others end with phantom, so a PAD value on another connector is not written.
        if (GetConnectorKind(ch) == kConnectorWithPad) {
            AppendFormat(out, u"\r\n   SetChannelAnalogSettings(%s, In %u, %s, %s, %s);",
                         {Arg(idName), Arg(k), Arg(gain), Arg(OnOff(GetPhantom(ch))), Arg(OnOff(GetPad(ch)))});
        } else {
            AppendFormat(out, u"\r\n   SetChannelAnalogSettings(%s, In %u, %s, %s);",
                         {Arg(idName), Arg(k), Arg(gain), Arg(OnOff(GetPhantom(ch)))});
        }
    }
}

// Follows the same numbering as the inputs, but the analog line carries only a gain, written as a
// whole number of dB with no phantom or PAD.
void CSiltaDevice::WriteOutputChannelsScript(std::u16string& out) const {
    const std::u16string_view idName = GetDeviceIdName(id);
    const int outputs = int(GetOutputCount(kAllChannelsKind));
    for (int n = 0; n < outputs; ++n) {
        const int ch = OutputToChannel(n);
        const unsigned k = unsigned(n) + 1;
        const std::u16string channelName = GetName(ch);
        if (!channelName.empty()) {
            AppendFormat(out, u"\r\n   SetChannelName(%s, Out %u, \"%s\");",
                         {Arg(idName), Arg(k), Arg(EscapeScriptName(channelName))});
        }
        if (HasGain(ch)) {
            AppendFormat(out, u"\r\n   SetChannelAnalogSettings(%s, Out %u, %d dB);",
                         {Arg(idName), Arg(k), Arg(GetGain(ch))});
        }
        // The routing line is written for each output, whether or not it has a name or a gain.
        // Source channels are held from 0 and written from 1, so channel 0 of the source device
        // appears as "In 1".
        CSiltaChannelSource source;
        GetSource(ch, source);
        // An unrouted output writes "None" and 0xFFFF + 1, which reads back as unrouted.
        AppendFormat(out, u"\r\n   SetChannelAudioOutputMap(%s, Out %u, %s, In %u);",
                     {Arg(idName), Arg(k), Arg(GetDeviceIdName(source.device)),
                      Arg(uint32_t(source.channel) + 1)});
    }
}

void CSiltaDevice::WriteVideoChannelsScript(std::u16string& out) const {
    const std::u16string_view idName = GetDeviceIdName(id);
    // The video set has to be reached explicitly, because a plain GetName or GetSource on the
    // device would answer for the audio channel with that index.
    const CSiltaVideoChannelSet& video = Video();
    // The type's channel count is capped at the capacity of the video set, so the loop stays
    // within the channels the set holds.
    const int count = std::min(GetVideoChannelCount(typeCode), int(CSiltaVideoChannelSet::kChannelCount));
    for (int ch = 0; ch < count; ++ch) {
        const std::u16string channelName = video.GetName(ch);
        if (channelName.empty()) continue;
        AppendFormat(out, u"\r\n   SetVideoChannelName(%s, Channel %u, \"%s\");",
                     {Arg(idName), Arg(unsigned(ch) + 1), Arg(EscapeScriptName(channelName))});
    }
    // This second walk goes over outputs, not channels. FindOutput turns the position into a
    // channel index, and the line carries that channel's number, unlike the audio lines, which
    // carry the position among the outputs.
    const int outputs = video.GetOutputCount();
    for (int n = 0; n < outputs; ++n) {
        const int ch = video.FindOutput(n);
        const int32_t source = video.GetSource(ch);
        // An unrouted output is written too: a model whose outputs start routed would
        // otherwise read its default routing back. Any other source is written as the
        // device holds it, so it reads back the same; a source no line can name is written
        // unrouted.
        if (source < 0 || !IsVideoSourceScriptable(source)) {
            // Negative sources end here, so the conversion to unsigned further down only meets
            // values from 0 up; source 0 is written as "Channel 1".
            AppendFormat(out, u"\r\n   SetVideoChannelOutputMap(%s, Channel %u, Disabled);",
                         {Arg(idName), Arg(unsigned(ch) + 1)});
            continue;
        }
        AppendFormat(out, u"\r\n   SetVideoChannelOutputMap(%s, Channel %u, Channel %u);",
                     {Arg(idName), Arg(unsigned(ch) + 1), Arg(uint32_t(source) + 1)});
    }
}

}  // namespace silta
