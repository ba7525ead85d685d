#pragma once
// Interim list rules of the KW8 editors until the shared blocks land.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "client/localsettings/logic/ls_controls.h"
#include "model/settings/local_settings.h"

namespace silta::kw8interim {

using Rs485Lists = std::array<CLsList, 4>;

void FillRs485InputList(CLsList& list, const CSiltaSystemSetup& setup);
void FillRs485ChannelListFull(CLsList& list);
void FillRs485ModeList(CLsList& list);
// Rebuilds each port's channel list by the filter, keeping its channel; a channel no longer
// offered falls back to "Disabled" with the mode list disabled. True when one fell back.
bool RefreshRs485Ports(Rs485Lists& channels, Rs485Lists& modes, const CSiltaSystemSetup& setup, uint8_t inputGroup);
// Full video list; `filter` leaves out what the setup refuses.
void FillVideoList(CLsList& list, const CSiltaSystemSetup& setup, bool filter);
// System Ethernet from the box, bandwidth split, Normalize, video lists rebuilt keeping
// each selection that is still offered.
void SystemEthernetStep(CSiltaLocalSettings& s, bool on, CLsList& videoIn, CLsList& videoOut);
void FillMadiStandardList(CLsList& list);
void FillMadiChannelList(CLsList& list, uint8_t standard);
// The standard change of a MADI row; `rebuildOnDisabled` false: "Disabled" only disables.
void MadiStandardChanged(uint8_t standard, CLsList& channels, bool rebuildOnDisabled);
std::u16string InputBudgetText(unsigned limit, unsigned selected);

// Offline checks of the clock and video lists: the refusal at OK and the list's tip.
std::optional<std::u16string> ClockRefusal(bool masterPriority, uint8_t clock);
std::u16string ClockTip(bool masterPriority, uint8_t clock);
void MarkClockList(CLsList& clock, bool masterPriority);
std::optional<std::u16string> VideoRefusal(const CSiltaSystemSetup& setup, uint8_t video);
std::u16string VideoTip(const CSiltaSystemSetup& setup, uint8_t video);
void MarkVideoList(CLsList& list, const CSiltaSystemSetup& setup);

// Port counting by layout (a disabled port counts nothing).
unsigned PortInputs(const CSiltaModuleCode& code);
unsigned PortOutputs(const CSiltaModuleCode& code);
// "Port Tova setup is restricted to ..." for inputs (outputs false) or outputs.
std::u16string PortTovaBudgetMessage(bool inputs, unsigned limit, unsigned selected);

// The Ethernet group: 14 byte edits (address 1-4, mask 1-4, MAC 1-6) and the setup mode.
using EthernetEdits = std::array<CLsByteEdit, 14>;
void ShowEthernet(EthernetEdits& edits, const CSiltaEthernetSetup& e);
// Bytes typed 0-255 replace the setup's; others keep it. False when one was not 0-255.
bool ReadEthernet(const EthernetEdits& edits, CSiltaEthernetSetup& e);
void LockEthernet(EthernetEdits& edits, uint8_t mode);
// Derives the automatic bytes of `mode` for a device standing alone with ring ID `id`.
void DeriveEthernet(CSiltaEthernetSetup& e, uint8_t mode, uint8_t id, DeviceTypeCode type);
void FillEthernetModeList(CLsList& list);
inline constexpr const char16_t* kByteRangeMessage = u"Please enter an integer between 0 and 255.";

}  // namespace silta::kw8interim
