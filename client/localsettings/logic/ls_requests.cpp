#include "client/localsettings/logic/ls_requests.h"

#include "client/core/connection/commands_device.h"
#include "client/core/runner/runner_mode.h"

namespace silta {

bool RunLocalSettingsRead(LocalSettingsReply& reply) {
    CSiltaSCommandLocalSettingsRead::CIn in;
    return in.Run(ReplyTarget(&reply), kRunnerSettingsRead);
}

bool RunLocalSettingsNetworkRead(uint8_t slot, LocalSettingsReply& reply) {
    CSiltaSCommandLocalSettingsNetworkRead::CIn in;
    in.deviceId = slot;
    return in.Run(ReplyTarget(&reply), kRunnerOrdinary);
}

bool RunLocalSettingsWrite(const CSiltaLocalSettings& settings, const CSiltaConnectionPoint* point,
                           uint8_t emulationFlag) {
    CSiltaSCommandLocalSettingsWrite::CIn in;
    in.settings = &settings;
    in.connectionPoint = point;
    in.mode = emulationFlag;
    return in.Run(ReplyTarget(), kRunnerChosenDeviceWrite);
}

bool RunLocalSettingsNetworkWrite(const CSiltaLocalSettings& settings, const CSiltaConnectionPoint* point) {
    CSiltaSCommandLocalSettingsNetworkWrite::CIn in;
    in.settings = &settings;
    in.connectionPoint = point;
    in.mode = 0;
    return in.Run(ReplyTarget(), kRunnerChosenDeviceWrite);
}

}  // namespace silta
