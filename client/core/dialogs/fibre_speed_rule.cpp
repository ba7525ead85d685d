/*
 * Decides whether a device type can carry a fibre speed and words the refusal. Any speed byte
 * other than 1 passes for every type.
 */
#include "client/core/dialogs/fibre_speed_rule.h"

#include "client/core/connection/status_report_names.h"
#include "model/traits/device_type_traits.h"

namespace silta {

bool CarriesFibreSpeed(DeviceTypeCode type, uint8_t fibreSpeed) {
    return fibreSpeed != 1 || IsSecondGenerationType(type);
}

std::u16string FibreSpeedRefusal(const std::vector<std::u16string>& typeNames) {
    return u"Devices " + JoinNames(typeNames) + u" do not support 2 Gb fibre speed.";
}

}  // namespace silta
