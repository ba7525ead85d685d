#pragma once
// Device tasks: the device work one client request needs, packaged so that the server
// command fills in parameters, calls Run and puts the result into its reply.
//
// How a task gets the interface port:
//  - CSiltaPTaskOffline opens the port for itself (status 21 while the online session
//    holds it) and keeps the holder's open/close lock for its whole run;
//  - CSiltaPTaskOnline borrows the session's port under the transfer lock while the
//    server is online, and opens the port itself otherwise;
//  - CSiltaPTaskEmulationModeSetupOnlineWrite runs only through the session's port.
// A body writes status 0 on success and leaves a failure's status in the reply.
//
// The task classes, by the command they serve:
//   device_task_local_settings.h  LocalSettingsRead (8), LocalSettingsWrite (9),
//                                 NetworkLocalSettingsRead (18) and Write (19)
//   device_task_emulation.h       EmulationModeSetupRead (24), Write (21),
//                                 OnlineWrite (55), AutosetupRead (20)
//   device_task_health.h          HealthRead (53)
//   device_task_network.h         NetworkReadWS (49), NetworkWriteWS (48),
//                                 NetworkWriteAllWS (51)

#include <cstdint>

#include "model/settings/connection_point.h"
#include "model/wire/buffer_report.h"
#include "server/devicelink/instructions/device_instruction.h"
#include "server/devicelink/instructions/instruction_runner.h"
#include "server/devicelink/ports/port_holder.h"

namespace silta {

// What every task gets from its command.
struct TaskPortParameters {
    uint8_t flags = 0;  // the request's flags byte (bit 0: list devices when missing)
    const CSiltaConnectionPoint* connectionPoint = nullptr;
    InterfacePortHolder* holder = nullptr;
    CSiltaBufferReport* reply = nullptr;
    bool internalCommunication = false;  // the server's InternalCommunication option
};

// What a body works with while it holds the port.
struct TaskContext {
    TaskPortParameters& params;
    DeviceLinkContext link;  // the current port and the reply
    bool offline = false;    // the port was opened for the task (offline task)
};

class CSiltaPTask {
public:
    CSiltaPTask() = default;
    CSiltaPTask(const CSiltaPTask&) = delete;
    CSiltaPTask& operator=(const CSiltaPTask&) = delete;
    virtual ~CSiltaPTask() = default;

    [[nodiscard]] virtual bool Run(TaskPortParameters& params) = 0;
    [[nodiscard]] virtual bool Body(TaskContext& context) = 0;
};

// Opens the port at 57600 baud for the body and closes it afterwards, whatever the body
// returned. Status 21 without touching the port while the session holds it.
class CSiltaPTaskOffline : public CSiltaPTask {
public:
    [[nodiscard]] bool Run(TaskPortParameters& params) override;
};

// Borrows the session's port while online, else opens the port for the body.
class CSiltaPTaskOnline : public CSiltaPTask {
public:
    [[nodiscard]] bool Run(TaskPortParameters& params) override;
};

// ---- Steps the bodies share (device_task_steps.cpp).

// DeviceSignatureRead of `address`; on failure the reply is cut back to status 12.
[[nodiscard]] bool TaskReadSignature(TaskContext& context, uint8_t address, DeviceSignature& signature);
// Firmware revision 0x00DD, else status 5 with the revision word appended.
[[nodiscard]] bool TaskCheckFirmware(TaskContext& context, const DeviceSignature& signature);
// The signature read with the special-mode recovery: when the first read fails on the
// COM port of an offline task, the port is reopened at 38400 baud, the special-mode write
// takes a device out of console emulation, and the port is reopened at 57600 baud for a
// second read. Status 12 when the device still does not answer.
[[nodiscard]] bool TaskReadSignatureWithRecovery(TaskContext& context, DeviceSignature& signature);
// DeviceIDRead of the device on the port.
[[nodiscard]] bool TaskReadDeviceId(TaskContext& context, uint8_t& id);
// The settings' type agrees with the type the device reports: equal, a generic card
// code 200 or 201 for a card satellite type, or 202 for an FX card type.
bool SettingsTypeMatches(DeviceTypeCode settingsType, DeviceTypeCode deviceType);
// A type that keeps an emulation-mode setup.
bool KeepsEmulationSetup(DeviceTypeCode type);
// One instruction with the task's link.
[[nodiscard]] bool TaskRun(TaskContext& context, const DeviceInstruction& instruction, const DeviceTarget& target = {});
// Status 0 into the reply.
void TaskSucceeded(TaskContext& context);

}  // namespace silta
