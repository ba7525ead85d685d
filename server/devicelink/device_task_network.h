#pragma once
// The whole-ring tasks of a workstation without the online session: read the ring into
// the configuration.

#include "model/network/network.h"
#include "server/devicelink/device_task.h"
#include "server/devicelink/reader.h"

namespace silta {

// Scans and reads the ring into `configuration` (the records to write, when given, go
// to every device instead of being compared).
struct NetworkReadParameters {
    const CSiltaAudioInputMap* inputMapToWrite = nullptr;
    const ChannelGroupTable* channelGroups = nullptr;
    const CSiltaSystemSetup* systemSetupToWrite = nullptr;
    CSiltaNetwork* configuration = nullptr;
    uint8_t absentDevices = kAbsentKeep;
};

class CSiltaPTaskNetworkRead : public CSiltaPTaskOffline, public CSiltaNetworkReader {
public:
    explicit CSiltaPTaskNetworkRead(const NetworkReadParameters& params) : params_(params) {}
    [[nodiscard]] bool Body(TaskContext& context) override;

private:
    NetworkReadParameters params_;
};

}  // namespace silta
