#include "client/localsettings/logic/device_writing.h"

#include <optional>

#include "client/core/connection/status_report.h"
#include "client/localsettings/logic/ls_host.h"
#include "client/localsettings/logic/ls_requests.h"
#include "model/device/device.h"
#include "model/traits/device_type_names.h"
#include "model/traits/enumeration_names.h"
#include "model/wire/server_status.h"

namespace silta {
namespace {

constexpr uint8_t kInstrEmulationModeSetupWrite = 7;

// Added to the message of a row's write that failed at a device instruction: what the
// device on the port now holds. The server writes the ID after every other setting but
// the emulation-mode setup, which goes last over RS232 (it ends the link), so only that
// step may fail after the ID was given.
std::u16string DeviceWritingFailureNote(uint8_t slot, uint8_t status, uint8_t instruction) {
    if (ServerStatus{status} != ServerStatus::InstructionFailed) return {};
    if (!InstructionWritesDevice(instruction)) return u"Nothing was written to the device on the server's port.";
    const std::u16string row(GetDeviceIdName(slot));
    const std::u16string id = instruction == kInstrEmulationModeSetupWrite ? u"it may already have " + row
                                                                           : std::u16string(u"it keeps its own ID");
    return u"The device on the server's port now holds the settings planned for " + row +
           u" written before this step, and none after it; " + id + u". Write the row again to complete it.";
}

}  // namespace

std::array<CLsWritingRow, CSiltaNetwork::kSlotCount> DeviceWritingRows(const CSiltaNetwork& configuration) {
    std::array<CLsWritingRow, CSiltaNetwork::kSlotCount> rows;
    CSiltaNetworkLock lock(configuration);
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        CLsWritingRow& row = rows[size_t(slot)];
        if (const CSiltaDevice* device = configuration.GetDevice(slot)) {
            row.type = std::u16string(GetDeviceTypeName(device->typeCode));
            row.name = device->GetDeviceName();
            row.present = true;
        } else {
            row.type = u"None";
        }
    }
    return rows;
}

bool WriteDeviceRow(const CSiltaNetwork& configuration, uint8_t slot, const CLsDeviceWritingServices& services) {
    if (!services.ask || services.ask(u"Overwrite existing settings?", kLsYesNo | kLsIconQuestion) != RunnerAnswer::kYes)
        return false;
    std::optional<CSiltaLocalSettings> copy;
    {
        CSiltaNetworkLock lock(configuration);
        if (const CSiltaDevice* device = configuration.GetDevice(slot))
            copy.emplace(static_cast<const CSiltaLocalSettings&>(*device));
    }
    if (!copy) {
        (void)services.ask(kLsDeviceAbsentText, kLsOk | kLsIconError);
        return false;
    }
    AllocateSystemSetupChannels(copy->globalSetup.system);
    if (services.send) return services.send(*copy);
    return RunLocalSettingsWrite(*copy, nullptr, 1, [slot](uint8_t status, uint8_t instruction) {
        return DeviceWritingFailureNote(slot, status, instruction);
    });
}

}  // namespace silta
