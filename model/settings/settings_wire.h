#pragma once
// Wire forms of the settings records. Writers append and return false only when the
// buffer cannot grow; readers consume, store each field as it is read, and return false
// at the first short read (earlier fields stay stored). Other messages and the device
// instructions reuse the part forms.

#include <array>

#include "model/records/channel_source.h"
#include "model/records/module_code.h"
#include "model/settings/connection_point.h"
#include "model/settings/device_setup_records.h"
#include "model/settings/emulation_mode_setup.h"
#include "model/settings/local_settings.h"
#include "model/settings/revision.h"
#include "model/settings/system_setup.h"
#include "model/wire/buffer.h"

namespace silta {

inline constexpr uint8_t kConnectionPointTag = 2;
inline constexpr uint8_t kLocalSettingsTag = 3;
inline constexpr uint32_t kLocalSettingsWireSize = 234;  // tag included

using CSiltaModuleTable = std::array<CSiltaModuleCode, CSiltaLocalSettings::kModuleCount>;

// The whole record behind tag 3. The reader fails on another tag with the tag consumed
// and nothing stored.
[[nodiscard]] bool WriteLocalSettings(CSiltaDataBuffer& b, const CSiltaLocalSettings& s);
[[nodiscard]] bool ReadLocalSettings(CSiltaDataBuffer& b, CSiltaLocalSettings& s);

// 20 bytes in the order 1, 2, 0, 15, 16, 17, 18, 19, then 3..14.
[[nodiscard]] bool WriteSystemSetup(CSiltaDataBuffer& b, const CSiltaSystemSetup& s);
[[nodiscard]] bool ReadSystemSetup(CSiltaDataBuffer& b, CSiltaSystemSetup& s);
// 24 bytes, ID 0 first.
[[nodiscard]] bool WriteAudioInputMap(CSiltaDataBuffer& b, const CSiltaAudioInputMap& m);
[[nodiscard]] bool ReadAudioInputMap(CSiltaDataBuffer& b, CSiltaAudioInputMap& m);
// The 44-byte global setup: system setup, then the map.
[[nodiscard]] bool WriteSystemSetupAndInputMap(CSiltaDataBuffer& b, const CSiltaGlobalSetup& g);
[[nodiscard]] bool ReadSystemSetupAndInputMap(CSiltaDataBuffer& b, CSiltaGlobalSetup& g);

// Kind (byte), phase (double), unit (dword).
[[nodiscard]] bool WriteClockOutput(CSiltaDataBuffer& b, const CSiltaClockOutputSetup& c);
[[nodiscard]] bool ReadClockOutput(CSiltaDataBuffer& b, CSiltaClockOutputSetup& c);
// The input first, then the four (channel, mode) pairs.
[[nodiscard]] bool WriteRs485Setup(CSiltaDataBuffer& b, const CSiltaRs485Setup& r);
[[nodiscard]] bool ReadRs485Setup(CSiltaDataBuffer& b, CSiltaRs485Setup& r);
// 16 byte pairs.
[[nodiscard]] bool WritePairTable16(CSiltaDataBuffer& b, const CSiltaModuleTable& t);
[[nodiscard]] bool ReadPairTable16(CSiltaDataBuffer& b, CSiltaModuleTable& t);
[[nodiscard]] bool WritePairTable16(CSiltaDataBuffer& b, const CSiltaStreamTable& t);
[[nodiscard]] bool ReadPairTable16(CSiltaDataBuffer& b, CSiltaStreamTable& t);
// 30 bytes: bytes 24..29 (group, brand, connection, gain offset, manage phantom, manage
// PAD), then the 12 (ID, bank) entries. Byte 30 does not travel.
[[nodiscard]] bool WriteEmulationModeSetup(CSiltaDataBuffer& b, const CSiltaEmulationModeSetup& e);
[[nodiscard]] bool ReadEmulationModeSetup(CSiltaDataBuffer& b, CSiltaEmulationModeSetup& e);
// The Tova operation first, then in (count, start), out (count, start).
[[nodiscard]] bool WriteAuxPortBlock(CSiltaDataBuffer& b, const CSiltaAuxPortSetup& a);
[[nodiscard]] bool ReadAuxPortBlock(CSiltaDataBuffer& b, CSiltaAuxPortSetup& a);
// 15 bytes in memory order: address, mask, MAC, mode.
[[nodiscard]] bool WriteEthernetSetup(CSiltaDataBuffer& b, const CSiltaEthernetSetup& e);
[[nodiscard]] bool ReadEthernetSetup(CSiltaDataBuffer& b, CSiltaEthernetSetup& e);
// Tag 2 and the 4 bytes; the reader requires the tag.
[[nodiscard]] bool WriteConnectionPoint(CSiltaDataBuffer& b, const CSiltaConnectionPoint& p);
[[nodiscard]] bool ReadConnectionPoint(CSiltaDataBuffer& b, CSiltaConnectionPoint& p);
// Device byte, then channel word.
[[nodiscard]] bool WriteChannelSource(CSiltaDataBuffer& b, const CSiltaChannelSource& s);
[[nodiscard]] bool ReadChannelSource(CSiltaDataBuffer& b, CSiltaChannelSource& s);
// A revision as its two bytes, high first.
[[nodiscard]] bool WriteRevision(CSiltaDataBuffer& b, uint16_t revision);
[[nodiscard]] bool ReadRevision(CSiltaDataBuffer& b, uint16_t& revision);

}  // namespace silta
