#include "server/devicelink/tasks/device_task_network.h"

namespace silta {

bool CSiltaPTaskNetworkRead::Body(TaskContext& context) {
    CSiltaNetworkScanState state;
    InitNetworkScanState(state);
    ScanParameters p;
    p.inputMapToWrite = params_.inputMapToWrite;
    p.channelGroups = params_.channelGroups;
    p.systemSetupToWrite = params_.systemSetupToWrite;
    p.state = &state;
    p.link = context.link;
    p.configuration = params_.configuration;
    p.absentDevices = params_.absentDevices;
    // As at Server Online: a device the ring's setup waits for is given it, not compared.
    TakeWaitingGlobalSetups(p);
    const bool read = ScanAndRead(p);
    ClearWrittenGlobalSetups(p);
    if (!read) return false;
    TaskSucceeded(context);
    return true;
}

bool CSiltaPTaskNetworkWrite::Body(TaskContext& context) {
    CSiltaNetworkScanState state;
    InitNetworkScanState(state);
    ScanParameters p;
    p.state = &state;
    p.link = context.link;
    return ScanCompareAndWrite(p, sent_, force_);
}

bool CSiltaPTaskNetworkWriteAll::Body(TaskContext& context) {
    CSiltaNetworkScanState state;
    InitNetworkScanState(state);
    ScanParameters p;
    p.state = &state;
    p.link = context.link;
    return ScanCompareAndWriteAll(p, sent_, force_);
}

}  // namespace silta
