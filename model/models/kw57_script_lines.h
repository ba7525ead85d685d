#pragma once
// Device-block lines of a configuration script in the forms the KW57 family set: clock
// source, RS485, video, Ethernet, card ports, MADI and MADI CAT streams, and the channel
// lines that name a channel by its place ("In 3", "MADI 1, Out 2", "MADI CAT 2, In 5").
// Every model that writes the same forms uses these. Each call appends "\r\n   " and one
// statement whose first argument is the device's ID text.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/settings/local_settings.h"

namespace silta {

class CSiltaDevice;

// "SetDeviceClockSource(ID, source, Yes|No, On|Off);" with the 75-ohm termination, or
// the three-argument form without it.
void AppendClockSourceLine(std::u16string& out, const CSiltaLocalSettings& s, bool withTermination);
void AppendRs485InputLine(std::u16string& out, const CSiltaLocalSettings& s);
// RS485 ports 1 to 4.
void AppendRs485PortLines(std::u16string& out, const CSiltaLocalSettings& s);
void AppendVideoLine(std::u16string& out, const CSiltaLocalSettings& s);
void AppendEthernetLine(std::u16string& out, const CSiltaLocalSettings& s);
// Port 1 to `count` from module codes 0 to count - 1 (at most the codes that exist).
void AppendPortLines(std::u16string& out, const CSiltaLocalSettings& s, int count);
// MADI streams `first` to `first + count - 1` of the MADI stream table.
void AppendMadiStreamLines(std::u16string& out, const CSiltaLocalSettings& s, int first, int count);
// MADI CAT streams `first` to `first + count - 1` (0 to 3 have names).
void AppendMadiCatStreamLines(std::u16string& out, const CSiltaLocalSettings& s, int first, int count);

// "MADI CAT 1 IN", "MADI CAT 1 OUT", "MADI CAT 2 IN", "MADI CAT 2 OUT"; "Undefined" beyond.
std::u16string_view GetMadiCatStreamName(int entry);
// 0 "AES10-1991", 1 "AES10-2003", every other value "Disabled".
std::u16string_view GetMadiStandardText(uint8_t standard);

// Channel lines. `place` is what stands between the ID text and the rest.
// "SetChannelName(ID, place, "name");" when the channel has a name (escaped).
void AppendChannelNameLine(std::u16string& out, const CSiltaDevice& d, int ch, std::u16string_view place);
// "SetChannelAnalogSettings(ID, In n, gain, phantom[, PAD]);" when the channel has a
// gain; the PAD only for connector kind 5.
void AppendInputAnalogLine(std::u16string& out, const CSiltaDevice& d, int ch, uint32_t number);
// "SetChannelAnalogSettings(ID, Out n, g dB);" when the channel has a gain.
void AppendOutputGainLine(std::u16string& out, const CSiltaDevice& d, int ch, uint32_t number);
// "SetChannelAudioOutputMap(ID, place, source ID, In c);" always; an unrouted output
// writes "None" and In 65536.
void AppendOutputMapLine(std::u16string& out, const CSiltaDevice& d, int ch, std::u16string_view place);
// "In 3", "MADI 1, Out 2", ...: `prefix` (may be empty), then the direction and number.
std::u16string ChannelPlace(std::u16string_view prefix, bool input, uint32_t number);

}  // namespace silta
