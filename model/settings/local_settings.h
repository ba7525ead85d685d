#pragma once
// A device's settings record: type, IDs, the global setup, and the device's own clock,
// serial-port, video, card-port, MADI, emulation-mode and Ethernet settings. The first
// base of every device; card models override the port setter.

#include <array>
#include <cstdint>

#include "model/records/module_code.h"
#include "model/settings/connection_point.h"
#include "model/settings/device_setup_records.h"
#include "model/settings/emulation_mode_setup.h"
#include "model/settings/layout_stamp.h"
#include "model/settings/system_setup.h"
#include "model/traits/device_type_code.h"

namespace silta {

class CSiltaLocalSettings {
public:
    static constexpr int kModuleCount = 16;
    static constexpr int kSettablePorts = 8;
    static constexpr uint8_t kNoId = 255;
    static constexpr uint8_t kVideoDisabled = 255;

    CSiltaLocalSettings() : CSiltaLocalSettings(kNoDeviceType) {}
    // Every field at its default; the system setup from InitSystemSetup (so from the
    // process's preset when one is set).
    explicit CSiltaLocalSettings(DeviceTypeCode type);
    // Plain member-wise copies: the record holds no reference to itself, so the input
    // map of a copy always follows the copy's own sample rate.
    CSiltaLocalSettings(const CSiltaLocalSettings&) = default;
    CSiltaLocalSettings& operator=(const CSiltaLocalSettings&) = default;
    CSiltaLocalSettings(CSiltaLocalSettings&&) = default;
    CSiltaLocalSettings& operator=(CSiltaLocalSettings&&) = default;
    virtual ~CSiltaLocalSettings() = default;

    // The device table's first five slots, in this order.
    virtual void SetDeviceId(uint8_t id);
    virtual void SetPortModule(int i, CSiltaModuleCode code);  // i 0..7, others ignored
    virtual void SetMadiStream(int i, CSiltaStreamEntry entry);     // i 0..15
    virtual void SetMadiCatStream(int i, CSiltaStreamEntry entry);  // i 0..15
    virtual void SetConsoleCard(CSiltaConsoleCard card);

    // Sets to 255 every video, RS485 input and RS485 port channel that this record's own
    // system setup cannot carry. RS485 port modes are kept.
    void Normalize();

    // The fields in record (and wire) order.
    DeviceTypeCode typeCode = kNoDeviceType;
    uint8_t parentId = kNoId;   // ring ID of the device this card-type box belongs to
    uint8_t id = kNoId;         // ring slot 0..23
    CSiltaGlobalSetup globalSetup;
    uint8_t ethernet = 1;       // the device's Ethernet switch ("Local Ethernet")
    uint8_t clockSource = 0;    // word-clock source index
    uint8_t masterPriority = 0;
    uint8_t termination = 0;    // 75-ohm word-clock termination
    CSiltaClockOutputSetup clockOutput;
    CSiltaRs485Setup rs485;
    uint8_t videoA = kVideoDisabled;  // 0..2 = "Channel 1".."Channel 3"
    uint8_t videoB = kVideoDisabled;
    CSiltaConsoleCard consoleCard;
    std::array<CSiltaModuleCode, kModuleCount> modules{};
    CSiltaStreamTable madiStreams;
    CSiltaStreamTable madiCatStreams;
    CSiltaAuxPortSetup auxPort;        // HJ6-TP port setup
    uint16_t hardwareRevision = 0;     // travels high byte first
    uint16_t firmwareRevision = 0;
    CSiltaConnectionPoint serialNumber;
    CSiltaEmulationModeSetup emulation;
    CSiltaEthernetSetup ethernetSetup;
    uint8_t srcMask = 255;             // bit i: sample-rate converter of card port i on

    // Moves with every port, stream and console-card setter and every assignment of the
    // record, so that a device's cached channel layout knows to rebuild. Not a field of
    // the record: never written, read or compared.
    CSiltaLayoutStamp layoutStamp;
};

}  // namespace silta
