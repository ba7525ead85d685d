#include "client/localsettings/logic/device_writing.h"

#include <optional>

#include "client/localsettings/logic/ls_host.h"
#include "client/localsettings/logic/ls_requests.h"
#include "model/device/device.h"
#include "model/traits/device_type_names.h"

namespace silta {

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
    return services.send ? services.send(*copy) : RunLocalSettingsWrite(*copy, nullptr, 1);
}

}  // namespace silta
