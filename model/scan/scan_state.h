#pragma once
// What a scan of the ring found at each ring ID: the device's signature, links, agreement
// with the PC device, and a snapshot of its settings. The server fills it; a request that
// fails because the ring disagrees with the configuration returns it to the client.

#include <array>
#include <cstdint>

#include "model/records/module_code.h"
#include "model/settings/device_setup_records.h"
#include "model/settings/emulation_mode_setup.h"
#include "model/settings/system_setup.h"
#include "model/traits/device_type_code.h"

namespace silta {

// Values the client's reports compute per record; never on the wire.
struct CSiltaScanReportScratch {
    int32_t systemSetupGroup = -1;  // -1 not yet grouped
    uint8_t systemSetupConsistent = 0;
    int32_t inputMapGroup = -1;
    uint8_t inputMapConsistent = 0;
    uint32_t inputChannelCount = 0;
    uint32_t requiredChannelCount = 0;

    friend bool operator==(const CSiltaScanReportScratch&, const CSiltaScanReportScratch&) = default;
};

struct CSiltaDeviceScanRecord {
    static constexpr int kPortCount = 16;
    static constexpr int kUnsetPorts = 4;  // ports the reset marks (255, 255)

    DeviceTypeCode typeCode = kNoDeviceType;
    uint8_t linkState = 0;  // 0 both fibre connections open, 1 one enabled, 2 both enabled
    uint8_t present = 0;    // a device answered at this ID
    uint8_t systemSetupAgrees = 1;
    uint8_t inputMapAgrees = 1;
    uint8_t channelGroupAgrees = 1;  // no other device uses its console channel group
    // The server scan's own working values; not on the wire.
    int32_t scanValue1 = -1;
    int32_t scanValue2 = -1;
    uint8_t scanByte1 = 0;
    uint8_t scanByte2 = 0;
    uint16_t firmwareRevision = 0;  // travels high byte first
    uint16_t hardwareRevision = 0;
    // The settings snapshot; same meanings as in the local settings record. Input-map
    // lookups use this record's own system setup (GetAudioInputMapEntry(globalSetup, id)).
    CSiltaGlobalSetup globalSetup;
    uint8_t clockSource = 0;
    uint8_t masterPriority = 0;
    uint8_t termination = 0;
    CSiltaClockOutputSetup clockOutput;
    std::array<CSiltaModuleCode, kPortCount> ports{};
    CSiltaStreamTable madiStreams;
    CSiltaStreamTable madiCatStreams;
    CSiltaConsoleCard consoleCard;
    CSiltaEmulationModeSetup emulation;
    uint8_t ethernet = 1;
    uint8_t srcMask = 255;

    CSiltaScanReportScratch report;
};

struct CSiltaNetworkScanState {
    static constexpr int kIdCount = 24;

    uint8_t pcDeviceId = 255;  // ring ID of the device cabled to the interface port
    std::array<uint8_t, kIdCount> presentMask{};   // 1: a device is present at that ID
    std::array<uint8_t, kIdCount> oneLinkMask{};   // 1: only one of its fibre connections is up
    std::array<CSiltaDeviceScanRecord, kIdCount> records{};
};

// Every field to its default (the system setup from InitSystemSetup).
void InitDeviceScanRecord(CSiltaDeviceScanRecord& record);
// Masks to 0, every record initialised, then ResetDeviceScanRecords.
void InitNetworkScanState(CSiltaNetworkScanState& state);
// Clears what a scan finds (PC ID, masks, signature, flags, working values, the first
// four ports) but keeps each record's settings snapshot.
void ResetDeviceScanRecords(CSiltaNetworkScanState& state);

}  // namespace silta
