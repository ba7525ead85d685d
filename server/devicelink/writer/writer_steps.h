#pragma once
// The device write steps: each sends one block of one device's settings (or its channel
// tables, in as many requests as they need) from a network that no other thread
// changes (the network a client sent), to that device's ring ID. Write-all runs them in
// the fixed orders below; the online session's writer uses the channel steps.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "model/network/network.h"
#include "server/devicelink/instructions/instruction_runner.h"

namespace silta {

class InterfacePortHolder;

enum class WriteStep : uint8_t {
    InputMap,    // AudioInputMapWrite of the network's map (every device)
    Emulation,   // EmulationModeSetupWrite (emulation or MADI types)
    Rs485,       // RS485SetupWrite
    VideoSetup,  // VideoSetupWrite
    Ports,       // PortSetupWrite
    Ethernet,    // EthernetSetupWrite
    Madi,        // PortMADISetupWrite (type 119: the special form)
    MadiCat,     // PortMADICATSetupWrite
    Card,        // CardSetupWrite (types 15, 16, 66)
    Clock,       // ClockSourceWrite or ClockSetupWrite, clock target 1 (not type 65)
    Analog,      // AnalogSettingWrite, at most two requests of 64
    OutputMaps,  // AudioOutputMapWrite and AudioOutputMapMADICATWrite, 32 a request
    VideoMap,    // VideoOutputMapWrite of video channels 40-79, two requests of 20
};

inline constexpr std::array kOfflineWriteAllOrder{
    WriteStep::InputMap, WriteStep::Emulation, WriteStep::Rs485,   WriteStep::VideoSetup, WriteStep::Ports,
    WriteStep::Ethernet, WriteStep::Madi,      WriteStep::MadiCat, WriteStep::Card,       WriteStep::Analog,
    WriteStep::OutputMaps, WriteStep::VideoMap, WriteStep::Clock};
inline constexpr std::array kOnlineWriteAllOrder{
    WriteStep::InputMap, WriteStep::Emulation, WriteStep::Rs485, WriteStep::VideoSetup, WriteStep::Ports,
    WriteStep::Ethernet, WriteStep::Madi,      WriteStep::MadiCat, WriteStep::Card,     WriteStep::Clock};

// Whether the step applies to the type (a step that does not apply counts as done).
bool WriteStepApplies(WriteStep step, DeviceTypeCode type);

// One step for `device` of `sent` (its ring ID is the address). True when written or not
// applicable; false at the first failed request (status 9 or 8 in the link's reply).
// Each request runs under the holder's transfer lock when one is given. `sent` must not
// be changed by another thread meanwhile; no network lock is taken.
[[nodiscard]] bool WriteDeviceStep(const DeviceLinkContext& link, InterfacePortHolder* holder,
                                   const CSiltaNetwork& sent, const CSiltaDevice& device, WriteStep step);
// The steps in order; stops at the first failure.
[[nodiscard]] bool WriteDeviceSteps(const DeviceLinkContext& link, InterfacePortHolder* holder,
                                    const CSiltaNetwork& sent, const CSiltaDevice& device,
                                    std::span<const WriteStep> steps);
// Appends "ID n" (the ring ID as users count it) to a log's list of devices.
void AppendDeviceId(std::string& ids, uint8_t id);

// The system setup a Send All gives the ring: the sent network's, completed by
// AllocateSystemSetupChannels. The server reports it and every device is written with it.
CSiltaSystemSetup RingSystemSetup(const CSiltaNetwork& sent);
// SystemSetupWrite of the device's own system setup with the ring's shared bytes.
[[nodiscard]] bool WriteRingSystemSetup(const DeviceLinkContext& link, InterfacePortHolder* holder,
                                        const CSiltaDevice& device, const CSiltaSystemSetup& ring);
// The ring's setup waits for a device that did not take it (off the ring, or a write it
// did not answer): the session's writer gives it while the device is online, the scan
// that next finds it otherwise. Network lock held.
void KeepRingSetupWaiting(CSiltaDevice& device, const CSiltaGlobalSetup& ring);

}  // namespace silta
