#pragma once
// What each device model has: every per-model property outside the model classes.
// Pure functions of the type code; every code 0-255 has an answer (false, 0 or the
// "none" code) and none of them fails or allocates.

#include <cstdint>

#include "model/traits/device_type_code.h"

namespace silta {

// Emulation mode and MADI.
bool SupportsEmulationMode(DeviceTypeCode type);
bool HasEmulationModeSettings(DeviceTypeCode type);
bool HasMadiPorts(DeviceTypeCode type);

// Families.
bool IsFxType(DeviceTypeCode type);
bool IsFxTypeOrGeneric(DeviceTypeCode type);
bool IsFxCardType(DeviceTypeCode type);
bool IsTpType(DeviceTypeCode type);
bool IsCardSatelliteType(DeviceTypeCode type);
bool IsKw57Type(DeviceTypeCode type);
// The FX models of the KW57 family: ports A-D and four card ports, two more MADI CAT entries.
bool IsKw57RFxType(DeviceTypeCode type);
// The KW8MR-FX and KW9FR-FX models: four MADI ports, seven Tova ports, MADI Cat 2 In and Out.
bool IsKw8MRFxType(DeviceTypeCode type);
// The FX models with MADI ports: analog channels in the Tova port group, ahead of any card
// port, and MADI CAT ports in pairs.
bool IsMadiFxType(DeviceTypeCode type);
bool IsRax55Type(DeviceTypeCode type);
bool IsMorvaneType(DeviceTypeCode type);
bool IsAsrcType(DeviceTypeCode type);
bool HasAesCards(DeviceTypeCode type);
bool IsSecondGenerationType(DeviceTypeCode type);
bool IsCardPortType(DeviceTypeCode type);
bool IsNewFamilyType(DeviceTypeCode type);
bool IsChooserSelectableType(DeviceTypeCode type);

// The analog satellites. The two programs disagree on Z4R-8AES/8MicIn, -8LineIn and
// -8LineOut (26-28): the client counts them, the server (which reads all channel levels
// of such a device) does not. The plain name answers for the running program.
bool IsAnalogSatelliteTypeClient(DeviceTypeCode type);
bool IsAnalogSatelliteTypeServer(DeviceTypeCode type);
bool IsAnalogSatelliteType(DeviceTypeCode type);

// Ring membership.
bool IsRingNodeType(DeviceTypeCode type);
bool IsRingNodeTypeOrGenericFx(DeviceTypeCode type);
bool IsResettableType(DeviceTypeCode type);

// Parts of the device record and of the device.
bool HasLocalAudioPorts(DeviceTypeCode type);
bool HasRs485Setup(DeviceTypeCode type);
bool HasVideoSetup(DeviceTypeCode type);
bool HasFirstVideoSetting(DeviceTypeCode type);
bool HasSecondVideoSetting(DeviceTypeCode type);
bool HasAnalogChannels(DeviceTypeCode type);
bool HasPhantomSwitch(DeviceTypeCode type);
bool HasPadSwitch(DeviceTypeCode type);
bool HasClockSourceSetup(DeviceTypeCode type);
bool SupportsSystemEthernet(DeviceTypeCode type);
bool HasDeviceEthernetSwitch(DeviceTypeCode type);
bool HasEthernetSetup(DeviceTypeCode type);
bool HasLevelMeters(DeviceTypeCode type);
// A console card record (UB5, UF5, U7R-TP).
bool HasConsoleCard(DeviceTypeCode type);
// A video output map: the video matrix devices.
bool HasVideoOutputMap(DeviceTypeCode type);

// Counts (0 when the type has none).
int GetMadiStreamCount(DeviceTypeCode type);
int GetMadiCatStreamCount(DeviceTypeCode type);
int GetPortSlotCount(DeviceTypeCode type);
int GetRs485PortCount(DeviceTypeCode type);
int GetFixedInputCount(DeviceTypeCode type);
int GetVideoChannelCount(DeviceTypeCode type);

// Codes.
inline constexpr std::uint8_t kChooserNotOffered = 255;
// Device chooser list: 0 Rax55 and Canal44, 1 WD, 2 NK3, 3 the rest; 255 not offered.
std::uint8_t GetChooserGroup(DeviceTypeCode type);
// Module kind of the model's built-in card; 254 (no card) for every other type.
std::uint8_t GetModuleKindOfType(DeviceTypeCode type);

// A clock taken "From slot" (2) needs the master priority flag on every type with a
// clock setup except the analog satellites.
bool IsClockSourceConflict(DeviceTypeCode type, std::uint8_t masterPriority,
                           std::uint8_t clockSource);

}  // namespace silta
