#pragma once
// The whole-ring tasks of a workstation without the online session: read the ring into
// the configuration, send a network (Send), rewrite every device (Send All).

#include "model/network/network.h"
#include "server/devicelink/reader/reader.h"
#include "server/devicelink/tasks/device_task.h"
#include "server/devicelink/writer/write_all.h"
#include "server/devicelink/writer/writer.h"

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

// Send: scan (the input map not compared), unless forced compare with the scan (status
// 2 with the scan state), the RS232 emulation hazard (35), then write the devices.
class CSiltaPTaskNetworkWrite : public CSiltaPTaskOffline, public CSiltaNetworkWriter {
public:
    CSiltaPTaskNetworkWrite(const CSiltaNetwork& sent, bool force) : sent_(sent), force_(force) {}
    [[nodiscard]] bool Body(TaskContext& context) override;
    // The IDs (bit per ID) the write found on the ring and gave the input map.
    [[nodiscard]] uint32_t Reached() const { return reached_; }

private:
    const CSiltaNetwork& sent_;
    bool force_;
    uint32_t reached_ = 0;
};

// Send All: the light scan, unless forced a types-only comparison (34), the hazard (35),
// then every device written.
class CSiltaPTaskNetworkWriteAll : public CSiltaPTaskOffline, public CSiltaNetworkWriterAllWS {
public:
    CSiltaPTaskNetworkWriteAll(const CSiltaNetwork& sent, bool force) : sent_(sent), force_(force) {}
    [[nodiscard]] bool Body(TaskContext& context) override;
    // The IDs (bit per ID) the write found on the ring and gave the system setup and input map.
    [[nodiscard]] uint32_t Reached() const { return reached_; }

private:
    const CSiltaNetwork& sent_;
    bool force_;
    uint32_t reached_ = 0;
};

}  // namespace silta
