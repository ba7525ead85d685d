#pragma once
// Scanning the ring through the interface port: the device on the port first, then every
// ring ID the status read reports present. Each device's signature and settings land in
// one record of a CSiltaNetworkScanState; a ring whose devices disagree is refused with
// status 4 and the whole scan state, so the client can show what is wrong.
//
// Contents:
//   ScanParameters          one scan's inputs, built by the caller for that call
//   CSiltaNetworkScanner    the scan and its two strategy operations (the standard scan)
//   IsScanRecordConsistent  what a record must hold for the ring to be accepted
//   ScanRecordDisagreement  the log line of a device kept off for what it holds
//   AppendScanState         status + scan state into the reply being prepared
//
// The scan talks to devices only; it never takes the network lock.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/network/network.h"
#include "model/scan/scan_state.h"
#include "model/settings/system_setup.h"
#include "model/wire/server_status.h"
#include "server/devicelink/codecs/codec_address.h"
#include "server/devicelink/instructions/device_instruction.h"
#include "server/devicelink/instructions/instruction_runner.h"

namespace silta {

class InterfacePortHolder;

// AbsentDevices: what becomes of a configured device the scan did not find.
enum AbsentDevicesChoice : uint8_t {
    kAbsentDiscard = 0,
    kAbsentKeep = 1,
    kAbsentAsk = 2,
};

inline constexpr uint16_t kSupportedFirmwareRevision = 0x00DD;
inline constexpr int kConsoleChannelGroups = 4;
using ChannelGroupTable = std::array<uint8_t, kConsoleChannelGroups>;

struct ScanParameters {
    // Written to every device scanned instead of being compared, when given.
    const CSiltaAudioInputMap* inputMapToWrite = nullptr;
    // The configuration's console channel groups (device ID per group 0..3), or none.
    const ChannelGroupTable* channelGroups = nullptr;
    const CSiltaSystemSetup* systemSetupToWrite = nullptr;
    CSiltaNetworkScanState* state = nullptr;
    // The port to talk through and the reply whose status the scan writes.
    DeviceLinkContext link;
    // The holder whose transfer lock guards each exchange while the session shares the
    // port (the verifier and the online writers take it); none for a task's own port.
    InterfacePortHolder* holder = nullptr;
    // Skip the system-setup, emulation and Ethernet steps (their flags count as agreed),
    // and do not copy the system setup into the devices.
    uint8_t skipSettings = 0;
    // Skip the audio-input-map step, and do not copy the map into the devices.
    uint8_t skipMap = 0;
    CSiltaNetwork* configuration = nullptr;
    uint8_t absentDevices = kAbsentKeep;
    // The global setup each device that missed the ring's is given instead of being
    // compared (when no setup or map to write is given above); the ID's bit lands in
    // globalSetupWritten once both were written.
    std::array<std::optional<CSiltaGlobalSetup>, CSiltaNetworkScanState::kIdCount> globalSetupWaiting{};
    uint32_t globalSetupWritten = 0;
    // A device whose record disagrees is kept offline (logged) and the rest of the ring
    // accepted, instead of the whole ring being refused with status 4 (the session's rescan
    // after the ring came back: one device kept offline must not keep the others off).
    uint8_t keepDisagreeingOffline = 0;
    // The ring's setup as the configuration held it when the scan took it for the PC
    // device: when a write changed the configuration's since, ApplyScan keeps that one
    // instead of the PC device's, and what the devices missed waits for them.
    std::optional<CSiltaGlobalSetup> ringSetupTaken;
};

class CSiltaNetworkScanner {
public:
    CSiltaNetworkScanner() = default;
    CSiltaNetworkScanner(const CSiltaNetworkScanner&) = delete;
    CSiltaNetworkScanner& operator=(const CSiltaNetworkScanner&) = delete;
    virtual ~CSiltaNetworkScanner() = default;

    // The whole scan with `strategy`'s two operations; on false the reply holds the
    // status (4 with the scan state when some record is inconsistent).
    [[nodiscard]] bool Scan(ScanParameters& p, CSiltaNetworkScanner& strategy);
    [[nodiscard]] bool Scan(ScanParameters& p) { return Scan(p, *this); }

    // The strategy. The standard one reads signature, ID, masks and every setting.
    // ScanPcDevice: statuses 12 (13 on RS232, reply cut back), 5 with the firmware
    // revision word, 6, 7, or the failed instruction's 8/9.
    [[nodiscard]] virtual bool ScanPcDevice(ScanParameters& p);
    // ScanDevice: false only when an instruction failed; a record with an unsupported
    // firmware revision or type is left inconsistent and true is returned.
    [[nodiscard]] virtual bool ScanDevice(ScanParameters& p, uint8_t id);

    // The device found on each console channel group during this scan (255 none).
    const ChannelGroupTable& ChannelGroupsFound() const { return channelGroups_; }

protected:
    // Signature of `address` into the record of `id`: present, type, revisions.
    [[nodiscard]] bool SignatureStep(ScanParameters& p, uint8_t address, uint8_t id);
    void LinkStateStep(ScanParameters& p, uint8_t id);
    [[nodiscard]] bool SystemSetupStep(ScanParameters& p, uint8_t address, uint8_t id);
    [[nodiscard]] bool InputMapStep(ScanParameters& p, uint8_t address, uint8_t id);
    [[nodiscard]] bool ClockStep(ScanParameters& p, uint8_t address, uint8_t id);
    // Also resolves the generic card codes 200..202 from the first port.
    [[nodiscard]] bool PortSetupStep(ScanParameters& p, uint8_t address, uint8_t id);
    [[nodiscard]] bool MadiStep(ScanParameters& p, uint8_t address, uint8_t id);
    [[nodiscard]] bool MadiCatStep(ScanParameters& p, uint8_t address, uint8_t id);
    [[nodiscard]] bool CardStep(ScanParameters& p, uint8_t address, uint8_t id);
    [[nodiscard]] bool EmulationStep(ScanParameters& p, uint8_t address, uint8_t id);
    [[nodiscard]] bool EthernetStep(ScanParameters& p, uint8_t address, uint8_t id);

    // The PC device's signature, firmware, type and ID checks, as both strategies begin
    // (statuses 5, 6, 7). A signature read that fails gives 12 (13 on RS232, the reply
    // cut back) with `noAnswerStatus`, else the runner's status 9 stays.
    [[nodiscard]] bool IdentifyPcDevice(ScanParameters& p, bool noAnswerStatus);
    // The status read into the two presence masks.
    [[nodiscard]] bool StatusStep(ScanParameters& p);

private:
    ChannelGroupTable channelGroups_{255, 255, 255, 255};
};

// Type known, the three agreement flags set, firmware revision 0x00DD.
bool IsScanRecordConsistent(const CSiltaDeviceScanRecord& record);
// What keeps the device at `id` off the ring, for the log ("" for a consistent record).
std::string ScanRecordDisagreement(const CSiltaDeviceScanRecord& record, uint8_t id);

// Status byte, then the scan state's wire form (statuses 2, 4 and 34); nothing without a
// reply.
void ReportScanState(CSiltaBufferReport* reply, ServerStatus status, const CSiltaNetworkScanState& state);

// Whether the PC device is a card satellite whose second port holds no card: every card
// type found on the ring then names the pair's second card (codes 18-31 read as 47-60).
bool IsSecondCardOfPair(const CSiltaNetworkScanState& state);
// Whether the PC device, as its record holds it, is a card satellite whose second port
// holds no card (the rule of IsSecondCardOfPair, for a task that reads the PC device alone).
bool IsFirstCardOfPair(const CSiltaDeviceScanRecord& pc);
// `scanner`'s ScanDevice for one ID after the whole scan (a device that joins, the PC
// device scanned again), its type read as the whole scan reads it.
[[nodiscard]] bool ScanOneDevice(CSiltaNetworkScanner& scanner, ScanParameters& p, uint8_t id);

// The link state a device at `id` has from the masks (types 10-14 and 18-31: 1).
uint8_t LinkStateFromMasks(const CSiltaNetworkScanState& state, uint8_t id, DeviceTypeCode type);

}  // namespace silta
