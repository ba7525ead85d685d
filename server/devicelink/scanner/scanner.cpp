/*
 * Scans the ring through one port and judges whether its devices fit together. The PC device comes
 * first, because identifying it yields its ID and its status read yields the masks that tell which
 * other IDs to visit. Each step stores what it reads in the shared scan state, and the records are
 * judged from there. A failed exchange ends the scan at once, while a disagreement is only noted,
 * so that the log can name every such device at the end. A single device can also be scanned again
 * later against the state a whole scan left behind.
 */
#include "server/devicelink/scanner/scanner.h"

#include "model/scan/scan_wire.h"
#include "model/traits/device_type_traits.h"
#include "platform/log.h"
#include "server/devicelink/codecs/codec_types.h"

namespace silta {
namespace {

// Both ranges are inclusive: 14 and 18 match, 15 to 17 do not. LinkStateFromMasks gives these
// types state 1 without looking at the masks.
bool IsLinkOnlyType(DeviceTypeCode type) { return (type >= 10 && type <= 14) || (type >= 18 && type <= 31); }

// The reply buffer is optional; without one the caller learns the outcome from the return value
// alone.
void SetStatus(const ScanParameters& p, ServerStatus status) {
    if (p.link.reply) p.link.reply->SetStatus(status);
}

// The second port of a card satellite that holds no card: the PC device is the first
// card of a pair, so every card type found names the pair's second card.
bool HasEmptySecondPort(const CSiltaDeviceScanRecord& pc) {
    // Any one of the three signs is enough for the port to count as empty.
    const CSiltaModuleCode& second = pc.ports[1];
    return second.kind == CSiltaModuleCode::kNoCard || second.layout == CSiltaModuleCode::kNoCard ||
           second.kind == 0;
}

}  // namespace

// The revision and type tests matter even though the flags exist: ScanDevice stops early for such
// a device with its flags still at 1, so only these tests mark it as inconsistent.
bool IsScanRecordConsistent(const CSiltaDeviceScanRecord& record) {
    return record.typeCode != kNoDeviceType && record.systemSetupAgrees && record.inputMapAgrees &&
           record.channelGroupAgrees && record.firmwareRevision == kSupportedFirmwareRevision;
}

// Tests the same five conditions as IsScanRecordConsistent, so a consistent record gives an empty
// string. A condition added to one must be added to the other, or a device is kept offline without
// a reason in the log. IDs are shown from 1: id 4 appears as "ID 5".
std::string ScanRecordDisagreement(const CSiltaDeviceScanRecord& record, uint8_t id) {
    std::string what;
    const auto add = [&what](const char* item) { what += (what.empty() ? "" : ", ") + std::string(item); };
    if (record.typeCode == kNoDeviceType) add("its type is unknown");
    if (record.firmwareRevision != kSupportedFirmwareRevision) add("its protocol revision is not supported");
    if (!record.systemSetupAgrees) add("its system setup differs from the ring's");
    if (!record.inputMapAgrees) add("its audio input map differs from the ring's");
    if (!record.channelGroupAgrees) add("its console channel group is taken by another device");
    if (what.empty()) return what;
    return "ID " + std::to_string(id + 1) + " is on the ring but kept offline: " + what +
           ". Server Online from a console offers to write one system setup and input map to every device, and a "
           "Send All from a console in workstation mode writes the plan's.";
}

// The status goes first and the scan state after it. Does nothing for a reply that is absent or
// has no status.
void ReportScanState(CSiltaBufferReport* reply, ServerStatus status, const CSiltaNetworkScanState& state) {
    if (!reply || !reply->HasStatus()) return;
    reply->SetStatus(status);
    // A reply that cannot grow keeps the status alone.
    if (!WriteNetworkScanState(*reply, state)) reply->CutBackToStatus();
}

bool IsFirstCardOfPair(const CSiltaDeviceScanRecord& pc) {
    return IsCardSatelliteType(pc.typeCode) && HasEmptySecondPort(pc);
}

// The range test guards the index, as pcDeviceId may not name a slot before the PC device is
// identified. The answer depends on the PC device's type and ports, so its record must be filled
// first.
bool IsSecondCardOfPair(const CSiltaNetworkScanState& state) {
    if (state.pcDeviceId >= CSiltaNetworkScanState::kIdCount) return false;
    return IsFirstCardOfPair(state.records[state.pcDeviceId]);
}

// Needs the state of an earlier whole scan, because the PC device's record decides the mapping
// below. The other devices' records are left as they are.
bool ScanOneDevice(CSiltaNetworkScanner& scanner, ScanParameters& p, uint8_t id) {
    if (!scanner.ScanDevice(p, id)) return false;
    // One rule for a device's type, whichever scan reads it: a whole scan maps them all.
    CSiltaDeviceScanRecord& record = p.state->records[id];
    // Mapped only after ScanDevice, whose steps work with the type as the device reported it.
    if (IsSecondCardOfPair(*p.state)) record.typeCode = SecondCardTypeFromFirst(record.typeCode);
    return true;
}

// Gives 1 for a link-only type or a set one-link flag, 2 when that flag is clear, and 0 for an ID
// out of range or a PC device missing from the present mask. The type is tested first, so type 20
// gives 1 whatever the masks hold.
uint8_t LinkStateFromMasks(const CSiltaNetworkScanState& state, uint8_t id, DeviceTypeCode type) {
    if (IsLinkOnlyType(type)) return 1;
    if (id >= CSiltaNetworkScanState::kIdCount) return 0;
    if (id == state.pcDeviceId && state.presentMask[id] == 0) return 0;
    return state.oneLinkMask[id] != 0 ? 1 : 2;
}

// The steps and the channel groups used are those of the strategy passed in. True means that the
// records can be used, though with keepDisagreeingOffline some of them may still be inconsistent.
bool CSiltaNetworkScanner::Scan(ScanParameters& p, CSiltaNetworkScanner& strategy) {
    if (!p.state) {
        SetStatus(p, ServerStatus::InternalError);
        return false;
    }
    CSiltaNetworkScanState& state = *p.state;
    // Groups and records are reset together, so nothing from an earlier scan takes part in this
    // one. ScanOneDevice does no such reset.
    strategy.channelGroups_.fill(255);
    ResetDeviceScanRecords(state);

    // Must come before the loop, which reads the PC device's ID and the present mask that this
    // call fills.
    if (!strategy.ScanPcDevice(p)) return false;
    const uint8_t pc = state.pcDeviceId;
    bool consistent = IsScanRecordConsistent(state.records[pc]);

    for (uint8_t id = 0; id < CSiltaNetworkScanState::kIdCount; ++id) {
        if (id == pc || state.presentMask[id] == 0) continue;
        if (!strategy.ScanDevice(p, id)) return false;
        // An inconsistent device does not stop the loop, so the remaining ones are still read and
        // reported.
        consistent = IsScanRecordConsistent(state.records[id]) && consistent;
    }

    // Asked once, before the loop: the loop also retypes the PC device's own record, which is what
    // the question is answered from.
    if (IsSecondCardOfPair(state)) {
        for (CSiltaDeviceScanRecord& record : state.records) {
            if (record.present) record.typeCode = SecondCardTypeFromFirst(record.typeCode);
        }
    }

    if (consistent) return true;
    for (uint8_t id = 0; id < CSiltaNetworkScanState::kIdCount; ++id)
        if (state.records[id].present && !IsScanRecordConsistent(state.records[id]))
            LogWarning(ScanRecordDisagreement(state.records[id], id));
    // The caller wants the rest of the ring anyway; the records keep their disagreements for it to
    // act on.
    if (p.keepDisagreeingOffline) return true;
    ReportScanState(p.link.reply, ServerStatus::SetupDisagrees, state);
    return false;
}

// Uses the port's own address, since the device's ID is not known until the last exchange here.
// The record is written only once the revision, the type and the ID have all passed.
bool CSiltaNetworkScanner::IdentifyPcDevice(ScanParameters& p, bool noAnswerStatus) {
    CSiltaNetworkScanState& state = *p.state;
    DeviceSignature signature;
    if (!RunInstruction(p.link, {.number = kInstrDeviceSignatureRead, .deviceId = kPortDeviceAddress},
                        &signature)) {
        if (!noAnswerStatus) return false;  // the runner's status 9 stands
        // No answer at all: on RS232 the device may be in console emulation.
        if (p.link.reply) p.link.reply->CutBackToStatus();
        // A missing port counts as not RS232 and gets the general status.
        const bool com = p.link.port && p.link.port->Kind() == PortKind::Com;
        SetStatus(p, com ? ServerStatus::NetworkNotDetectedEmulation : ServerStatus::NetworkNotDetected);
        return false;
    }
    if (signature.FirmwareRevision() != kSupportedFirmwareRevision) {
        SetStatus(p, ServerStatus::PcSignatureFailed);
        if (p.link.reply && p.link.reply->HasStatus()) {
            // The client reads the word high byte first.
            if (!p.link.reply->WriteByte(signature.extra[2]) || !p.link.reply->WriteByte(signature.extra[3]))
                p.link.reply->CutBackToStatus();
        }
        return false;
    }
    if (signature.type == kNoDeviceType) {
        SetStatus(p, ServerStatus::PcTypeFailed);
        return false;
    }
    // Checked against the ID count before it indexes the records.
    uint8_t id = 255;
    if (!RunInstruction(p.link, {.number = kInstrDeviceIDRead, .deviceId = kPortDeviceAddress}, &id)) return false;
    if (id >= CSiltaNetworkScanState::kIdCount) {
        SetStatus(p, ServerStatus::PcIdFailed);
        return false;
    }
    state.pcDeviceId = id;
    CSiltaDeviceScanRecord& record = state.records[id];
    record.present = 1;
    record.typeCode = signature.type;
    record.firmwareRevision = signature.FirmwareRevision();
    record.hardwareRevision = signature.HardwareRevision();
    // Nothing has been compared yet, so the device starts out as agreeing.
    record.systemSetupAgrees = record.inputMapAgrees = record.channelGroupAgrees = 1;
    return true;
}

// Replaces both masks outright; unlike the verifier's PollStatus it keeps no previous ones to
// compare with.
bool CSiltaNetworkScanner::StatusStep(ScanParameters& p) {
    DeviceStatusMasks masks;
    if (!RunInstruction(p.link, {.number = kInstrStatusRead, .deviceId = kPortDeviceAddress}, &masks)) return false;
    p.state->presentMask = masks.first;
    p.state->oneLinkMask = masks.second;
    return true;
}

// The PC device is addressed through the port, but its results are stored under its real ID, hence
// the two separate arguments to each step. The chain stops at the first step that fails.
bool CSiltaNetworkScanner::ScanPcDevice(ScanParameters& p) {
    if (!IdentifyPcDevice(p, true) || !StatusStep(p)) return false;
    const uint8_t id = p.state->pcDeviceId;
    constexpr uint8_t a = kPortDeviceAddress;
    LinkStateStep(p, id);
    return SystemSetupStep(p, a, id) && ClockStep(p, a, id) && PortSetupStep(p, a, id) && MadiStep(p, a, id) &&
           MadiCatStep(p, a, id) && CardStep(p, a, id) && InputMapStep(p, a, id) && EmulationStep(p, a, id) &&
           EthernetStep(p, a, id);
}

// True does not mean consistent: a device with an unknown type or an unsupported revision also
// returns true, with only its signature recorded. False means that an exchange failed.
bool CSiltaNetworkScanner::ScanDevice(ScanParameters& p, uint8_t id) {
    if (!SignatureStep(p, id, id)) return false;
    const CSiltaDeviceScanRecord& record = p.state->records[id];
    // Settings of a device we cannot speak to are not asked for; its record stays
    // inconsistent and the scan reports it.
    if (record.firmwareRevision != kSupportedFirmwareRevision || record.typeCode == kNoDeviceType) return true;
    // Comes after the signature, because the link state depends on the type just read.
    LinkStateStep(p, id);
    return SystemSetupStep(p, id, id) && InputMapStep(p, id, id) && ClockStep(p, id, id) &&
           PortSetupStep(p, id, id) && MadiStep(p, id, id) && MadiCatStep(p, id, id) && CardStep(p, id, id) &&
           EmulationStep(p, id, id) && EthernetStep(p, id, id);
}

// Accepts whatever type and revision the device reports, whereas IdentifyPcDevice refuses a bad
// one. One odd device on the ring therefore does not end the scan.
bool CSiltaNetworkScanner::SignatureStep(ScanParameters& p, uint8_t address, uint8_t id) {
    DeviceSignature signature;
    if (!RunInstruction(p.link, {.number = kInstrDeviceSignatureRead, .deviceId = address}, &signature))
        return false;
    CSiltaDeviceScanRecord& record = p.state->records[id];
    record.present = 1;
    record.typeCode = signature.type;
    record.firmwareRevision = signature.FirmwareRevision();
    record.hardwareRevision = signature.HardwareRevision();
    record.systemSetupAgrees = record.inputMapAgrees = record.channelGroupAgrees = 1;
    return true;
}

// Sends nothing: it works from the masks of the last status read and the type already in the
// record, so both must be in place.
void CSiltaNetworkScanner::LinkStateStep(ScanParameters& p, uint8_t id) {
    CSiltaDeviceScanRecord& record = p.state->records[id];
    record.linkState = LinkStateFromMasks(*p.state, id, record.typeCode);
}

}  // namespace silta
