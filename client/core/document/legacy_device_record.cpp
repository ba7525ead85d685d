/*
 * Reads one device record from a legacy archive straight into the network. The device is created
 * from the record's type and slot before anything else is read, because that type decides how many
 * channels, streams, module slots and RS485 ports follow and which setup fields are present. The
 * fields carry no tags, so the reads must keep file order, and one wrong version or type condition
 * shifts everything behind it. A false result leaves the device in its slot, filled as far as the
 * record was read.
 */
#include "client/core/document/legacy_blocks.h"

#include <string>
#include <vector>

#include "client/core/document/legacy_type_codes.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

constexpr int32_t kClockFieldsFrom = 203014;     // clock, sample rate, video, RS485
constexpr int32_t kClockSourcesFrom = 203024;
constexpr int32_t kMasterPriorityFrom = 210025;
// In this one version the record has no integer of its own for System Ethernet, so the reader uses
// the master priority value twice.
constexpr int32_t kSharedEthernetVersion = 211001;  // master priority doubles as System Ethernet
constexpr int32_t kSystemEthernetFrom = 210044;
constexpr int32_t kSkippedIntFrom = 211007;

bool ReadBytePair(CSiltaLegacyArchive& ar, uint8_t& first, uint8_t& second) {
    int32_t a = 0;
    int32_t b = 0;
    // Each byte is stored as a whole integer. Both are read before either output is set, so a
    // failed read leaves the pair unchanged.
    if (!ar.ReadInt(a) || !ar.ReadInt(b)) return false;
    first = LowByte(a);
    second = LowByte(b);
    return true;
}

// Tests the model's type code, not the file's: legacy code 10 maps to 8 and has the extra integer,
// legacy code 11 maps to 7 and has none.
bool HasSkippedInt(DeviceTypeCode type) {
    return type <= 6 || type == 8 || type == 9 || type == 15 || type == 17;
}

bool ReadChannels(CSiltaLegacyArchive& ar, CSiltaDevice& device) {
    const int count = int(device.GetChannelCount(kAllChannelsKind));
    for (int c = 0; c < count; ++c) {
        // Every channel entry starts with an integer that has no place in the model; it is read
        // only to reach the name.
        int32_t ignored = 0;
        std::u16string name;
        int32_t gain = 0;
        int32_t phantom = 0;
        int32_t sourceDevice = 0;
        int32_t sourceChannel = 0;
        if (!ar.ReadInt(ignored) || !ar.ReadName(name) || !ar.ReadInt(gain) || !ar.ReadInt(phantom) ||
            !ar.ReadInt(sourceDevice) || !ar.ReadInt(sourceChannel)) {
            return false;
        }
        device.SetName(c, name);
        // Gains are stored 10 too high: 10 becomes 0, and 0 becomes 246 as a byte, which is -10
        // once signed.
        device.SetGain(c, int8_t(uint8_t(LowByte(gain) - 10)));
        device.SetPhantom(c, LowByte(phantom));
        device.SetSource(c, CSiltaChannelSource{LowByte(sourceDevice), LowWord(sourceChannel)});
    }
    return true;
}

// Steps h to q: the clock, sample rate, Ethernet, video and RS485 fields.
bool ReadDeviceSetup(CSiltaLegacyArchive& ar, int32_t version, uint8_t slot, CSiltaDevice& device) {
    const DeviceTypeCode type = device.typeCode;
    CSiltaSystemSetup& system = device.globalSetup.system;
    int32_t v = 0;
    // Older records end after the port modules. That is a success, and the setup keeps what
    // SetDevice gave it.
    if (version < kClockFieldsFrom) return true;
    if (!ar.ReadInt(v)) return false;
    device.masterPriority = LowByte(v);
    if (version >= kSkippedIntFrom && HasSkippedInt(type) && !ar.SkipInts(1)) return false;
    if (!ar.ReadInt(v)) return false;
    // A rate code outside the table is stored as 255 and does not fail the record.
    system.sampleRate = MapLegacySampleRate(v);
    if (version >= kClockSourcesFrom && HasClockSourceSetup(type) &&
        !ReadBytePair(ar, device.clockSource, device.termination)) {
        return false;
    }
    if (version >= kMasterPriorityFrom && HasMasterPrioritySetup(type)) {
        if (!ar.ReadInt(v)) return false;
        // Replaces the value read above for all versions with clock fields; only types with a
        // master priority setup get here.
        device.masterPriority = LowByte(v);
        // For the shared version the read is skipped and v still holds the master priority, so the
        // next line stores that same byte.
        if (version != kSharedEthernetVersion && !ar.ReadInt(v)) return false;
        system.systemEthernet = LowByte(v);
    }
    // Types with a master priority setup have already read their Ethernet value above; without the
    // last test they would consume a second integer.
    if (version >= kSystemEthernetFrom && IsRingNodeTypeOrGenericFx(type) && !HasMasterPrioritySetup(type)) {
        if (!ar.ReadInt(v)) return false;
        system.systemEthernet = LowByte(v);
    }
    if (HasFirstVideoSetting(type)) {
        if (!ar.ReadInt(v)) return false;
        device.videoA = LowByte(v);
    }
    if (HasSecondVideoSetting(type)) {
        if (!ar.ReadInt(v)) return false;
        device.videoB = LowByte(v);
    }
    // Slots 0 to 7 give their own number as input; slot 8 and up give 255.
    device.rs485.input = slot <= 7 ? slot : 255;
    std::vector<int> entries;
    if (type == 15) {
        // Type 15 stores two entries, and the second belongs to port 2, so port 1 keeps its
        // earlier values.
        entries = {0, 2};
    } else {
        for (int e = 0; e < GetRs485PortCount(type); ++e) entries.push_back(e);
    }
    for (int e : entries) {
        int32_t mode = 0;
        if (!ar.ReadInt(v) || !ar.ReadInt(mode)) return false;
        CSiltaRs485Port& port = device.rs485.ports[size_t(e)];
        // The stored number picks a group of four and the port a place in it: port 2 with value 3
        // gives 2 + 4 * 3 = 14. A value outside 0 to 7 gives 255.
        port.channel = v >= 0 && v <= 7 ? uint8_t(e + 4 * v) : 255;
        port.mode = LowByte(mode);
    }
    return true;
}

}  // namespace

// The head receives the file's own type code, not the mapped one, and keeps it and the slot when a
// later read fails.
bool ReadLegacyDeviceRecord(CSiltaLegacyArchive& ar, int32_t version, CSiltaNetwork& network,
                            CSiltaLegacyDeviceHead& head) {
    if (!ar.ReadInt(head.legacyType) || !ar.ReadInt(head.slot)) return false;
    const int32_t slot = head.slot;
    const DeviceTypeCode type = MapLegacyTypeCode(head.legacyType);
    // The slot is checked at full width before it is narrowed; 256 would otherwise turn into slot
    // 0.
    if (slot < 0 || slot >= CSiltaNetwork::kSlotCount || !network.SetDevice(type, uint8_t(slot))) return false;
    CSiltaDevice& device = *network.GetDevice(slot);

    if (type == 15 || type == 16 || type == 66) {
        CSiltaConsoleCard card;
        if (!ReadBytePair(ar, card.kind, card.number)) return false;
        device.SetConsoleCard(card);
    }
    for (int i = 0; i < GetMadiStreamCount(type); ++i) {
        CSiltaStreamEntry entry;
        if (!ReadBytePair(ar, entry.standard, entry.channels)) return false;
        device.SetMadiStream(i, entry);
    }
    std::u16string name;
    if (!ar.ReadName(name)) return false;
    device.SetName(name);
    if (!ReadChannels(ar, device)) return false;
    for (int i = 0; i < GetPortSlotCount(type); ++i) {
        CSiltaModuleCode code;
        if (!ReadBytePair(ar, code.kind, code.layout)) return false;
        device.SetPortModule(i, code);
    }
    return ReadDeviceSetup(ar, version, uint8_t(slot), device);
}

}  // namespace silta
