#pragma once
// What the scanner, writer, session and tasks hand to the device link: an instruction
// number with its parameters, and the records a read fills.

#include <array>
#include <cstdint>
#include <span>
#include <variant>

#include "model/device/health.h"
#include "model/records/channel_source.h"
#include "model/settings/connection_point.h"
#include "model/settings/device_setup_records.h"
#include "model/settings/emulation_mode_setup.h"
#include "model/settings/local_settings.h"
#include "model/settings/system_setup.h"
#include "model/traits/device_type_code.h"
#include "server/devicelink/codecs/codec_analog.h"
#include "server/devicelink/codecs/codec_levels.h"

namespace silta {

// Instruction numbers (the factory's table).
enum InstructionNumber : uint8_t {
    kInstrDeviceSignatureRead = 1,
    kInstrStatusRead = 2,
    kInstrDeviceIDRead = 3,
    kInstrDeviceIDWrite = 4,
    kInstrSpecialModeWrite = 5,
    kInstrEmulationModeSetupRead = 6,
    kInstrEmulationModeSetupWrite = 7,
    kInstrClockSourceRead = 8,
    kInstrClockSourceWrite = 9,
    kInstrRS485SetupRead = 10,
    kInstrRS485SetupWrite = 11,
    kInstrVideoSetupRead = 12,
    kInstrVideoSetupWrite = 13,
    kInstrPortSetupRead = 14,
    kInstrPortSetupWrite = 15,
    kInstrEthernetSetupRead = 16,
    kInstrEthernetSetupWrite = 17,
    kInstrAnalogSettingRead = 18,
    kInstrAnalogSettingWrite = 19,
    kInstrAudioOutputMapRead = 20,
    kInstrAudioOutputMapWrite = 21,
    kInstrAudioInputMapRead = 22,
    kInstrAudioInputMapWrite = 23,
    kInstrAudioLevelRead = 24,
    kInstrPortMADISetupRead = 25,
    kInstrPortMADISetupWrite = 26,
    kInstrCardSetupRead = 27,
    kInstrCardSetupWrite = 28,
    kInstrAudioOutputMapMADI2Read = 29,
    kInstrAudioOutputMapMADI2Write = 30,
    kInstrAudioLevelMADI2Read = 31,
    kInstrPortMADICATSetupRead = 32,
    kInstrPortMADICATSetupWrite = 33,
    kInstrAudioOutputMapMADICATRead = 34,
    kInstrAudioOutputMapMADICATWrite = 35,
    kInstrAudioLevelMADICATRead = 36,
    kInstrSystemSetupRead = 37,
    kInstrSystemSetupWrite = 38,
    kInstrAudioInputDistributionRead = 39,
    kInstrAudioInputDistributionWrite = 40,
    kInstrHealthRead = 41,
    kInstrPortSetupHJ6Read = 42,
    kInstrPortSetupHJ6Write = 43,
    kInstrEthernetIPSetupRead = 44,
    kInstrEthernetIPSetupWrite = 45,
    kInstrVideoStatusRead = 46,
    kInstrVideoOutputMapRead = 47,
    kInstrVideoOutputMapWrite = 48,
    kInstrClockSetupRead = 49,
    kInstrClockSetupWrite = 50,
    kInstrPortSetupSpecialRead = 51,
    kInstrPortSetupSpecialWrite = 52,
    kInstrPortMADISetupSpecialRead = 53,
    kInstrPortMADISetupSpecialWrite = 54,
};
inline constexpr uint8_t kFirstInstruction = 1;
inline constexpr uint8_t kLastInstruction = 54;

// The signature read's record: the type the signature names, four further bytes as the
// device sends them (hardware and firmware revision, high bytes first) and the
// device's serial number.
struct DeviceSignature {
    DeviceTypeCode type = kNoDeviceType;
    std::array<uint8_t, 4> extra{};
    CSiltaConnectionPoint connectionPoint;

    uint16_t HardwareRevision() const { return uint16_t(extra[0] << 8 | extra[1]); }
    uint16_t FirmwareRevision() const { return uint16_t(extra[2] << 8 | extra[3]); }
    friend bool operator==(const DeviceSignature&, const DeviceSignature&) = default;
};

// The status read's two presence masks, one flag per ring slot; a flag holds the bit's
// own value (non-zero when set).
struct DeviceStatusMasks {
    std::array<uint8_t, 24> first{};
    std::array<uint8_t, 24> second{};
};

// The records an instruction reads into (reads) or sends (writes). Which one each
// instruction takes:
//   1 DeviceSignature; 2 DeviceStatusMasks; 3, 16, 39 one byte (uint8_t);
//   6, 7 CSiltaEmulationModeSetup; 10, 11 CSiltaRs485Setup; 22, 23 CSiltaAudioInputMap;
//   37, 38 CSiltaSystemSetup; 41 CSiltaHealth; 42, 43 CSiltaAuxPortSetup;
//   44 CSiltaEthernetSetup;
//   8, 9, 12, 13, 14, 15, 25-28, 32, 33, 45, 49-54 CSiltaLocalSettings (the fields the
//   instruction carries; the type code, parent ID and sample rate are taken from it);
//   17, 40 one byte (const uint8_t);
//   18, 19 AnalogChannelSetting items; 20, 21, 29, 30, 34, 35 CSiltaChannelSource items;
//   24, 31, 36 levels in dB (int8_t); 46 VideoStatusItem items; 47, 48 int32_t sources.
using DeviceTarget =
    std::variant<std::monostate, uint8_t*, DeviceSignature*, DeviceStatusMasks*,
                 CSiltaEmulationModeSetup*, CSiltaRs485Setup*, CSiltaAudioInputMap*, CSiltaSystemSetup*,
                 CSiltaHealth*, CSiltaAuxPortSetup*, CSiltaEthernetSetup*, CSiltaLocalSettings*,
                 std::span<AnalogChannelSetting>, std::span<CSiltaChannelSource>, std::span<int8_t>,
                 std::span<VideoStatusItem>, std::span<int32_t>>;

using DeviceSource =
    std::variant<std::monostate, const uint8_t*, const CSiltaEmulationModeSetup*, const CSiltaRs485Setup*,
                 const CSiltaAudioInputMap*, const CSiltaSystemSetup*, const CSiltaAuxPortSetup*,
                 const CSiltaLocalSettings*, std::span<const AnalogChannelSetting>,
                 std::span<const CSiltaChannelSource>, std::span<const int32_t>>;

// A pointer alternative of a target or source, or null when it holds another one.
template <typename T, typename Variant>
T* RecordOf(const Variant& v) {
    const auto* p = std::get_if<T*>(&v);
    return p ? *p : nullptr;
}
// A span alternative (empty when it holds another one).
template <typename T, typename Variant>
std::span<T> ItemsOf(const Variant& v) {
    const auto* p = std::get_if<std::span<T>>(&v);
    return p ? *p : std::span<T>{};
}

struct DeviceInstruction {
    uint8_t number = 0;        // 1..54
    // Ring slot 0..23, or 255 for the device on the interface port. Instruction 4: the
    // new ID; instruction 5: the mode.
    uint8_t deviceId = 255;
    // 9, 50: the clock target (1 and 2 pick selector 0 and 1, anything else 255);
    // 34, 35, 36: 1 for the second MADI CAT group;
    // 53: the device's type code (type 119 is asked for its 16 stream entries).
    uint8_t param1 = 0;
    // 5: 1 sends mode 0 in the complement checksum form (on RS232);
    // 49, 50: 1 when the SRC mask byte takes part.
    uint8_t param2 = 0;
    uint16_t firstChannel = 0; // channel-block instructions
    uint8_t count = 0;         // channel-block instructions: n
    DeviceSource source;       // what a write sends
};

}  // namespace silta
