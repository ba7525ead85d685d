/*
 * Moves one device's settings between a CSiltaLocalSettings and either the device on the port or a
 * ring device known by its ID. Each body first reads the signature, which supplies the type for a
 * read and confirms it for a write; the type then decides which blocks are exchanged. Both reads
 * share ReadSettingsBlocks, while the two writes each keep their own sequence. The first step that
 * fails ends the body with false, and nothing is rolled back: blocks already read stay in the
 * settings, and blocks already written stay in the device.
 */
#include "server/devicelink/tasks/device_task_local_settings.h"

#include <algorithm>

#include "model/settings/device_value_coding.h"
#include "model/traits/device_type_traits.h"
#include "server/devicelink/codecs/codec_types.h"
#include "server/devicelink/instructions/instructions_ports.h"
#include "server/devicelink/scanner/scanner.h"

namespace silta {
namespace {

constexpr uint8_t kLocalSettingsLastRingId = 23;
constexpr uint8_t kClockTargetNone = 0;

// Types that answer their settings even before they have a ring ID.
bool AnswersWithoutId(DeviceTypeCode type) {
    return (type >= 10 && type <= 14) || (type >= 18 && type <= 24) || (type >= 29 && type <= 31);
}

// Fills only the signature part. The ID and the settings blocks keep what the caller had in them.
void StoreSignature(CSiltaLocalSettings& settings, const DeviceSignature& signature) {
    settings.typeCode = signature.type;
    settings.hardwareRevision = signature.HardwareRevision();
    settings.firmwareRevision = signature.FirmwareRevision();
    settings.serialNumber = signature.connectionPoint;
}

// A generic card code names its model through the module in the first port.
void NameGenericCard(CSiltaLocalSettings& s) {
    // Looks at modules[0], so the port setup must have been read into s before this runs. Type
    // codes other than the three generic ones pass through unchanged.
    if (s.typeCode == kGenericZ4RType || s.typeCode == kGenericZ4RTpType)
        s.typeCode = CardTypeFromModuleKind(s.modules[0].kind);
    else if (s.typeCode == kGenericZ4RFxType)
        s.typeCode = FxCardTypeFromModuleKind(s.modules[0].kind);
}

// A ring device's type by the one rule the scans use: behind a PC device that is a card
// satellite with an empty second port, a card type names the pair's second card.
bool RingDeviceType(TaskContext& context, DeviceTypeCode& type) {
    // A type that the mapping leaves as it is could not change below either, so it is settled here
    // without asking the PC device.
    if (SecondCardTypeFromFirst(type) == type) return true;
    DeviceSignature signature;
    if (!TaskReadSignature(context, kPortDeviceAddress, signature)) return false;
    CSiltaLocalSettings pc(signature.type);
    // Only types with local audio ports have their modules read and a generic code replaced; for
    // others the signature's type goes into the record as it is.
    if (HasLocalAudioPorts(pc.typeCode)) {
        if (!TaskRun(context, {.number = kInstrPortSetupRead, .deviceId = kPortDeviceAddress}, &pc)) return false;
        NameGenericCard(pc);
    }
    // IsFirstCardOfPair judges a scan record, so the PC device's type and first ports are put into
    // one. The copy takes record.ports.size() entries, so modules must hold at least that many.
    CSiltaDeviceScanRecord record;
    record.typeCode = pc.typeCode;
    std::copy_n(pc.modules.begin(), record.ports.size(), record.ports.begin());
    if (IsFirstCardOfPair(record)) type = SecondCardTypeFromFirst(type);
    return true;
}

// Signature of `address` for a read: answered, supported firmware, a known type.
bool ReadSignatureForRead(TaskContext& context, uint8_t address, CSiltaLocalSettings& settings) {
    DeviceSignature signature;
    // The order matters: the firmware is judged only on a signature that was really read. Each of
    // the two helpers leaves its own status in the reply when it fails.
    if (!TaskReadSignature(context, address, signature) || !TaskCheckFirmware(context, signature)) return false;
    if (signature.type == kNoDeviceType) {
        if (context.link.reply) context.link.reply->SetStatus(ServerStatus::PcTypeFailed);
        return false;
    }
    // Settings are touched only after all checks have passed, so a refused device leaves the
    // caller's object as it was.
    StoreSignature(settings, signature);
    return true;
}

// Signature of `address` for a write: answered, the settings' type, supported firmware.
// A device on the ring (`ringDevice`) is known by the type the scans give it.
bool CheckSignatureForWrite(TaskContext& context, uint8_t address, const CSiltaLocalSettings& settings,
                            bool ringDevice = false) {
    DeviceSignature signature;
    if (!TaskReadSignature(context, address, signature)) return false;
    // This may replace signature.type with the second card's type, and the match below then works
    // on that. A device on the port is compared by the type its signature gives.
    if (ringDevice && !RingDeviceType(context, signature.type)) return false;
    // The match is wider than equality: a device that reports kGenericZ4RFxType, for example,
    // accepts settings made for any FX card type.
    if (!SettingsTypeMatches(settings.typeCode, signature.type)) {
        if (context.link.reply) context.link.reply->SetStatus(ServerStatus::SettingsTypeMismatch);
        return false;
    }
    // The firmware comes after the type, so a device that fails both checks is reported as
    // SettingsTypeMismatch.
    return TaskCheckFirmware(context, signature);
}

// The ID a write to the device on the port gives it must be free: a device elsewhere on
// the ring that holds it would make the ID write fail after every other setting had gone
// to the device on the port. Status 40 with the ID, and nothing written, when it is held.
bool NewIdIsFree(TaskContext& context, uint8_t current, uint8_t newId) {
    // Keeping the current ID needs no lookup, and an ID above 23 must not reach the mask index
    // below. With current 4 and newId 7, the status is read and masks.first[7] decides.
    if (newId == current || newId > kLocalSettingsLastRingId) return true;
    DeviceStatusMasks masks;
    if (!TaskRun(context, {.number = kInstrStatusRead, .deviceId = kPortDeviceAddress}, &masks)) return false;
    if (!masks.first[newId]) return true;
    if (CSiltaBufferReport* reply = context.link.reply) {
        reply->SetStatus(ServerStatus::IdHeld);
        // The held ID follows the status as one byte. If it cannot be added, the reply goes back
        // to the status alone.
        if (!reply->WriteByte(newId)) reply->CutBackToStatus();
    }
    return false;
}

// IDs 0 to 23 pass. From 24 on the body stops before its first exchange with the ring.
bool ValidRingId(TaskContext& context, uint8_t id) {
    if (id <= kLocalSettingsLastRingId) return true;
    if (context.link.reply) context.link.reply->SetStatus(ServerStatus::InvalidParameter);
    return false;
}

// Splits the types exactly as ClockWrite does, and the two must stay in step so that a clock is
// read and written through matching instructions. Where the setup instruction is used, param2 is 1
// for an ASRC type and 0 otherwise.
DeviceInstruction ClockRead(uint8_t address, DeviceTypeCode type) {
    if (IsRax55Type(type) || IsAsrcType(type))
        return {.number = kInstrClockSetupRead, .deviceId = address, .param2 = uint8_t(IsAsrcType(type) ? 1 : 0)};
    return {.number = kInstrClockSourceRead, .deviceId = address};
}

// The instruction only points at the settings, so they must outlive the run. The choice rests on
// the settings' own type, which is why callers check it against the device first.
DeviceInstruction ClockWrite(const CSiltaLocalSettings& settings, uint8_t address) {
    const DeviceTypeCode type = settings.typeCode;
    if (IsRax55Type(type) || IsAsrcType(type))
        return {.number = kInstrClockSetupWrite, .deviceId = address, .param1 = kClockTargetNone,
                .param2 = uint8_t(IsAsrcType(type) ? 1 : 0), .source = &settings};
    return {.number = kInstrClockSourceWrite, .deviceId = address, .param1 = kClockTargetNone, .source = &settings};
}

// Which blocks a read covers besides the shared ones.
struct ReadScope {
    // Both are off by default, so the network read's empty scope gets the shared blocks only.
    bool inputMap = false;
    bool hj6 = false;
};

// The settings blocks after the signature, in the devices' order, each for its types.
bool ReadSettingsBlocks(TaskContext& context, uint8_t address, CSiltaLocalSettings& s, ReadScope scope) {
    // s.typeCode steers all the tests below and must already be set from the signature. The target
    // handed to run has to fit the instruction: some blocks fill one member, others the whole
    // settings object.
    auto run = [&](const DeviceInstruction& in, const DeviceTarget& target) { return TaskRun(context, in, target); };
    if (!run({.number = kInstrSystemSetupRead, .deviceId = address}, &s.globalSetup.system)) return false;
    if (!run(ClockRead(address, s.typeCode), &s)) return false;
    // In these combined tests a block the type lacks is simply skipped; only a failed exchange
    // returns false.
    if (scope.inputMap && IsRingNodeType(s.typeCode) &&
        !run({.number = kInstrAudioInputMapRead, .deviceId = address}, &s.globalSetup.inputMap))
        return false;
    if (HasDeviceEthernetSwitch(s.typeCode) && !run({.number = kInstrEthernetSetupRead, .deviceId = address}, &s.ethernet))
        return false;
    if (HasRs485Setup(s.typeCode) && !run({.number = kInstrRS485SetupRead, .deviceId = address}, &s.rs485))
        return false;
    if (HasVideoSetup(s.typeCode) && !run({.number = kInstrVideoSetupRead, .deviceId = address}, &s)) return false;
    if (HasLocalAudioPorts(s.typeCode)) {
        if (!run({.number = kInstrPortSetupRead, .deviceId = address}, &s)) return false;
        // This can change s.typeCode, so it has to stay ahead of the remaining tests, which then
        // choose by the concrete card type.
        NameGenericCard(s);
    }
    if (HasMadiPorts(s.typeCode)) {
        DeviceInstruction in{.number = kInstrPortMADISetupRead, .deviceId = address};
        // This type has an instruction number of its own and also carries its type code in param1;
        // the target stays the same.
        if (s.typeCode == kSixteenStreamType) {
            in.number = kInstrPortMADISetupSpecialRead;
            in.param1 = s.typeCode;
        }
        if (!run(in, &s)) return false;
    }
    if (IsFxType(s.typeCode) && !run({.number = kInstrPortMADICATSetupRead, .deviceId = address}, &s)) return false;
    if (HasCardSetup(s.typeCode) && !run({.number = kInstrCardSetupRead, .deviceId = address}, &s)) return false;
    if (scope.hj6 && HasHj6PortSetup(s.typeCode) &&
        !run({.number = kInstrPortSetupHJ6Read, .deviceId = address}, &s.auxPort))
        return false;
    if (IsNewFamilyType(s.typeCode) &&
        !run({.number = kInstrEthernetIPSetupRead, .deviceId = address}, &s.ethernetSetup))
        return false;
    return true;
}

}  // namespace

bool CSiltaPTaskLocalSettingsRead::Body(TaskContext& context) {
    CSiltaLocalSettings& s = settings_;
    if (!ReadSignatureForRead(context, kPortDeviceAddress, s)) return false;
    uint8_t id = kPortDeviceAddress;
    if (!TaskReadDeviceId(context, id)) return false;
    s.id = id;
    // Stopping here counts as success. The blocks beyond the signature and ID keep what the caller
    // passed in.
    if (id == CSiltaLocalSettings::kNoId && !AnswersWithoutId(s.typeCode)) {
        TaskSucceeded(context);
        return true;
    }
    // The port address is used, not id, because a device that answers without an ID gets here too.
    if (!ReadSettingsBlocks(context, kPortDeviceAddress, s, {.inputMap = true, .hj6 = true})) return false;
    TaskSucceeded(context);
    return true;
}

bool CSiltaPTaskLocalSettingsWrite::Body(TaskContext& context) {
    const CSiltaLocalSettings& s = settings_;
    const DeviceTypeCode type = s.typeCode;
    if (!CheckSignatureForWrite(context, kPortDeviceAddress, s)) return false;
    uint8_t current = kPortDeviceAddress;
    // From here current is the ID the device has now, and it addresses most of the writes below.
    // Both checks come before the first write, so a refusal leaves the device unchanged.
    if (!TaskReadDeviceId(context, current) || !NewIdIsFree(context, current, s.id)) return false;

    auto run = [&](const DeviceInstruction& in) { return TaskRun(context, in); };
    if (HasDeviceEthernetSwitch(type) &&
        !run({.number = kInstrEthernetSetupWrite, .deviceId = current, .source = &s.ethernet}))
        return false;
    if (HasRs485Setup(type) && !run({.number = kInstrRS485SetupWrite, .deviceId = current, .source = &s.rs485}))
        return false;
    if (HasVideoSetup(type) && !run({.number = kInstrVideoSetupWrite, .deviceId = current, .source = &s}))
        return false;
    if (IsRingNodeType(type) &&
        !run({.number = kInstrAudioInputMapWrite, .deviceId = current, .source = &s.globalSetup.inputMap}))
        return false;
    if (HasLocalAudioPorts(type) && !run({.number = kInstrPortSetupWrite, .deviceId = current, .source = &s}))
        return false;
    if (HasMadiPorts(type)) {
        DeviceInstruction in{.number = kInstrPortMADISetupWrite, .deviceId = current, .source = &s};
        if (type == kSixteenStreamType) {
            in.number = kInstrPortMADISetupSpecialWrite;
            in.param1 = type;
        }
        if (!run(in)) return false;
    }
    if (IsFxType(type) && !run({.number = kInstrPortMADICATSetupWrite, .deviceId = current, .source = &s}))
        return false;
    if (HasCardSetup(type) && !run({.number = kInstrCardSetupWrite, .deviceId = current, .source = &s})) return false;
    if (HasHj6PortSetup(type) && !run({.number = kInstrPortSetupHJ6Write, .deviceId = current, .source = &s.auxPort}))
        return false;

    // Without a port com is false, and the emulation setup then takes its earlier place, before
    // the clock.
    const bool com = context.link.port && context.link.port->Kind() == PortKind::Com;
    const bool emulation = writeEmulation_ && KeepsEmulationSetup(type);
    if (emulation && !com &&
        !run({.number = kInstrEmulationModeSetupWrite, .deviceId = current, .source = &s.emulation}))
        return false;
    if (!run(ClockWrite(s, kPortDeviceAddress))) return false;
    if (!run({.number = kInstrSystemSetupWrite, .deviceId = current, .source = &s.globalSetup.system})) return false;
    // The ID changes here, after the writes that still address the device by current. New-family
    // types get the whole settings, ID included, through the Ethernet IP setup; others get an ID
    // write. Going from 3 to 7, the blocks above go to 3 and the ID write carries 7.
    if (IsNewFamilyType(type)) {
        if (!run({.number = kInstrEthernetIPSetupWrite, .deviceId = current, .source = &s})) return false;
    } else if (!run({.number = kInstrDeviceIDWrite, .deviceId = s.id})) {
        return false;
    }
    // Console emulation ends the RS232 link: on the COM port the setup goes last.
    if (emulation && com && !run({.number = kInstrEmulationModeSetupWrite, .deviceId = s.id, .source = &s.emulation}))
        return false;
    TaskSucceeded(context);
    return true;
}

bool CSiltaPTaskLocalSettingsNetworkRead::Body(TaskContext& context) {
    CSiltaLocalSettings& s = settings_;
    const uint8_t id = s.id;
    if (!ValidRingId(context, id)) return false;
    if (!ReadSignatureForRead(context, id, s)) return false;
    s.id = id;
    if (!ReadSettingsBlocks(context, id, s, {})) return false;
    // The type is adjusted only after the blocks are read, because they are chosen by the type the
    // device itself reports; renaming it sooner could change that choice.
    if (!RingDeviceType(context, s.typeCode)) return false;
    TaskSucceeded(context);
    return true;
}

bool CSiltaPTaskLocalSettingsNetworkWrite::Body(TaskContext& context) {
    const CSiltaLocalSettings& s = settings_;
    const uint8_t id = s.id;
    const DeviceTypeCode type = s.typeCode;
    if (!ValidRingId(context, id)) return false;
    // The last argument compares by the ring type, the same rule the network read applies to
    // typeCode, so settings read there match when they are written back.
    if (!CheckSignatureForWrite(context, id, s, true)) return false;
    auto run = [&](const DeviceInstruction& in) { return TaskRun(context, in); };
    if (HasDeviceEthernetSwitch(type) &&
        !run({.number = kInstrEthernetSetupWrite, .deviceId = id, .source = &s.ethernet}))
        return false;
    if (HasRs485Setup(type) && !run({.number = kInstrRS485SetupWrite, .deviceId = id, .source = &s.rs485}))
        return false;
    if (HasVideoSetup(type) && !run({.number = kInstrVideoSetupWrite, .deviceId = id, .source = &s})) return false;
    // The KW8MR-FX editor leaves its MADI Cat 2 rows editable on a running ring: they go too
    // (the block also carries the Tova ports, which the editor sends back as read).
    if (IsKw8MRFxType(type) && !run({.number = kInstrPortMADICATSetupWrite, .deviceId = id, .source = &s}))
        return false;
    // The clock goes to the same id as the blocks above; this body leaves the device's ID as it
    // is.
    if (!run(ClockWrite(s, id))) return false;
    TaskSucceeded(context);
    return true;
}

}  // namespace silta
