/*
 * Turns device settings and channel state into script statements appended to the caller's string.
 * The settings functions read only the local settings, while the channel functions query a device
 * by channel index and may append nothing. Ports and source channels are stored from zero but
 * written from one. Nothing is kept between calls, so the order of the lines is entirely the
 * calling model's choice.
 */
#include "model/models/kw57_script_lines.h"

#include <algorithm>

#include "model/device/device.h"
#include "model/text/script_format.h"
#include "model/traits/card_module_names.h"
#include "model/traits/console_emulation.h"
#include "model/traits/enumeration_names.h"
#include "model/traits/gain_text.h"

namespace silta {
namespace {

// Any nonzero byte counts as on, not just 1.
std::u16string_view Kw57OnOff(uint8_t value) { return value ? u"On" : u"Off"; }
std::u16string_view Kw57YesNo(uint8_t value) { return value ? u"Yes" : u"No"; }

std::u16string_view Rs485ModeText(uint8_t mode) {
    switch (mode) {
    case 0: return u"RS485";
    case 1: return u"RS422";
    default: return u"Undefined";
    }
}

// Zero is a real selection, the first channel, so the disabled state has its own value, 255.
std::u16string_view VideoChannelText(uint8_t channel) {
    switch (channel) {
    case 0: return u"Channel 1";
    case 1: return u"Channel 2";
    case 2: return u"Channel 3";
    case 255: return u"Disabled";
    default: return u"Undefined";
    }
}

// The connector whose analog line also carries the PAD switch.
constexpr int kKw57ConnectorWithPad = 5;

std::u16string_view IdText(const CSiltaLocalSettings& s) { return GetDeviceIdName(s.id); }

// Serves both stream tables; the caller passes the name because the tables name their entries
// differently. The channel count is written as stored, even when the standard reads Disabled.
void AppendStreamLine(std::u16string& out, std::u16string_view id, std::u16string_view name,
                      const CSiltaStreamEntry& e) {
    AppendFormat(out, u"\r\n   SetDevicePortMADI(%s, %s, %s, %u);",
                 {Arg(id), Arg(name), Arg(GetMadiStandardText(e.standard)), Arg(e.channels)});
}

}  // namespace

std::u16string_view GetMadiStandardText(uint8_t standard) {
    switch (standard) {
    case 0: return u"AES10-1991";
    case 1: return u"AES10-2003";
    default: return u"Disabled";
    }
}

std::u16string_view GetMadiCatStreamName(int entry) {
    switch (entry) {
    case 0: return u"MADI CAT 1 IN";
    case 1: return u"MADI CAT 1 OUT";
    case 2: return u"MADI CAT 2 IN";
    case 3: return u"MADI CAT 2 OUT";
    default: return u"Undefined";
    }
}

void AppendClockSourceLine(std::u16string& out, const CSiltaLocalSettings& s, bool withTermination) {
    if (withTermination) {
        AppendFormat(out, u"\r\n   SetDeviceClockSource(%s, %s, %s, %s);",
                     {Arg(IdText(s)), Arg(GetVideoSyncSourceName(s.clockSource)), Arg(Kw57YesNo(s.masterPriority)),
                      Arg(Kw57OnOff(s.termination))});
    } else {
        AppendFormat(out, u"\r\n   SetDeviceClockSource(%s, %s, %s);",
                     {Arg(IdText(s)), Arg(GetVideoSyncSourceName(s.clockSource)), Arg(Kw57YesNo(s.masterPriority))});
    }
}

void AppendRs485InputLine(std::u16string& out, const CSiltaLocalSettings& s) {
    AppendFormat(out, u"\r\n   SetDeviceRS485Input(%s, %s);",
                 {Arg(IdText(s)), Arg(GetChannelGroupName(s.rs485.input))});
}

void AppendRs485PortLines(std::u16string& out, const CSiltaLocalSettings& s) {
    for (int p = 0; p < CSiltaRs485Setup::kPortCount; ++p) {
        const CSiltaRs485Port& port = s.rs485.ports[size_t(p)];
        // Channel 255 marks a disabled port. Its line leaves out the mode and so has three
        // arguments instead of four.
        if (port.channel == 255) {
            AppendFormat(out, u"\r\n   SetDeviceRS485(%s, Port %u, Disabled);", {Arg(IdText(s)), Arg(unsigned(p) + 1)});
        } else {
            AppendFormat(out, u"\r\n   SetDeviceRS485(%s, Port %u, %s, %s);",
                         {Arg(IdText(s)), Arg(unsigned(p) + 1), Arg(GetChannelName(port.channel)),
                          Arg(Rs485ModeText(port.mode))});
        }
    }
}

void AppendVideoLine(std::u16string& out, const CSiltaLocalSettings& s) {
    // Both selectors are written in every case; a disabled one appears as Disabled, so the
    // argument positions stay fixed.
    AppendFormat(out, u"\r\n   SetDeviceVideo(%s, %s, %s);",
                 {Arg(IdText(s)), Arg(VideoChannelText(s.videoA)), Arg(VideoChannelText(s.videoB))});
}

void AppendEthernetLine(std::u16string& out, const CSiltaLocalSettings& s) {
    AppendFormat(out, u"\r\n   SetDeviceEthernet(%s, %s);", {Arg(IdText(s)), Arg(Kw57OnOff(s.ethernet))});
}

void AppendPortLines(std::u16string& out, const CSiltaLocalSettings& s, int count) {
    // A negative count writes nothing, and one beyond the module array is cut so that the loop
    // cannot read past its end.
    count = std::clamp(count, 0, CSiltaLocalSettings::kModuleCount);
    for (int p = 0; p < count; ++p) {
        const CSiltaModuleCode& code = s.modules[size_t(p)];
        // Either field alone is enough to disable the port: a card kind without a layout is
        // written the same way as an empty slot.
        if (code.kind == CSiltaModuleCode::kNoCard || code.layout == CSiltaModuleCode::kNoCard) {
            AppendFormat(out, u"\r\n   SetDevicePort(%s, Port %u, Disabled);", {Arg(IdText(s)), Arg(unsigned(p) + 1)});
        } else {
            AppendFormat(out, u"\r\n   SetDevicePort(%s, Port %u, %s, %s);",
                         {Arg(IdText(s)), Arg(unsigned(p) + 1), Arg(GetModuleKindName(code.kind)),
                          Arg(GetPortLayoutName(code.layout))});
        }
    }
}

// The end is counted from first as given, even when that is negative: first = -2 with count = 4
// writes entries 0 and 1. Entries past the end of the table are skipped.
void AppendMadiStreamLines(std::u16string& out, const CSiltaLocalSettings& s, int first, int count) {
    for (int e = std::max(first, 0); e < first + count && e < CSiltaStreamTable::kEntryCount; ++e)
        AppendStreamLine(out, IdText(s), GetMadiStreamName(uint8_t(e)), s.madiStreams.entries[size_t(e)]);
}

// Bounded like the MADI lines, by the table and not by the names. An entry from 4 up that lies in
// the table is written as Undefined, so the caller has to choose count to suit.
void AppendMadiCatStreamLines(std::u16string& out, const CSiltaLocalSettings& s, int first, int count) {
    for (int e = std::max(first, 0); e < first + count && e < CSiltaStreamTable::kEntryCount; ++e)
        AppendStreamLine(out, IdText(s), GetMadiCatStreamName(e), s.madiCatStreams.entries[size_t(e)]);
}

// The number is written as given, so the caller must already count from one. Prefix "MADI 1" with
// output 2 gives "MADI 1, Out 2"; an empty prefix leaves out the comma as well and gives "Out 2".
std::u16string ChannelPlace(std::u16string_view prefix, bool input, uint32_t number) {
    std::u16string place(prefix);
    if (!place.empty()) place += u", ";
    AppendFormat(place, input ? u"In %u" : u"Out %u", {Arg(number)});
    return place;
}

void AppendChannelNameLine(std::u16string& out, const CSiltaDevice& d, int ch, std::u16string_view place) {
    const std::u16string name = d.GetName(ch);
    if (name.empty()) return;
    // The name stands between quotes in the statement, which is why it is escaped first.
    AppendFormat(out, u"\r\n   SetChannelName(%s, %s, \"%s\");",
                 {Arg(GetDeviceIdName(d.id)), Arg(place), Arg(EscapeScriptName(name))});
}

void AppendInputAnalogLine(std::u16string& out, const CSiltaDevice& d, int ch, uint32_t number) {
    // This test governs the whole line: without a gain, the phantom and PAD states are not written
    // either.
    if (!d.HasGain(ch)) return;
    const std::u16string gain = FormatGainDb(d.GetGain(ch));
    if (d.GetConnectorKind(ch) == kKw57ConnectorWithPad) {
        AppendFormat(out, u"\r\n   SetChannelAnalogSettings(%s, In %u, %s, %s, %s);",
                     {Arg(GetDeviceIdName(d.id)), Arg(number), Arg(gain), Arg(Kw57OnOff(d.GetPhantom(ch))),
                      Arg(Kw57OnOff(d.GetPad(ch)))});
    } else {
        AppendFormat(out, u"\r\n   SetChannelAnalogSettings(%s, In %u, %s, %s);",
                     {Arg(GetDeviceIdName(d.id)), Arg(number), Arg(gain), Arg(Kw57OnOff(d.GetPhantom(ch)))});
    }
}

void AppendOutputGainLine(std::u16string& out, const CSiltaDevice& d, int ch, uint32_t number) {
    if (!d.HasGain(ch)) return;
    // The gain goes out as a whole number followed by dB, not through FormatGainDb as on the input
    // line.
    AppendFormat(out, u"\r\n   SetChannelAnalogSettings(%s, Out %u, %d dB);",
                 {Arg(GetDeviceIdName(d.id)), Arg(number), Arg(d.GetGain(ch))});
}

// No condition guards this line, unlike the name and gain lines, so an output without a source is
// written too. Source channel 4 is written as In 5.
void AppendOutputMapLine(std::u16string& out, const CSiltaDevice& d, int ch, std::u16string_view place) {
    CSiltaChannelSource source;
    d.GetSource(ch, source);
    // Computed on 32 bits: an unrouted output (0xFFFF) writes 65536, which reads back as
    // unrouted.
    AppendFormat(out, u"\r\n   SetChannelAudioOutputMap(%s, %s, %s, In %u);",
                 {Arg(GetDeviceIdName(d.id)), Arg(place), Arg(GetDeviceIdName(source.device)),
                  Arg(uint32_t(source.channel) + 1)});
}

}  // namespace silta
