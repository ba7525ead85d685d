/*
 * Each body prepares a fresh scan state and parameters on its own stack, passes them to one scan
 * call and returns its verdict. The state must be initialised before the scan fills it. The two
 * writes then take the IDs present from the same state, and only after success.
 */
#include "server/devicelink/tasks/device_task_network.h"

namespace silta {
namespace {

uint32_t PresentIds(const CSiltaNetworkScanState& state) {
    uint32_t ids = 0;
    // One bit per ID: records 0 and 3 present give 0x9.
    for (uint8_t id = 0; id < CSiltaNetworkScanState::kIdCount; ++id)
        if (state.records[id].present) ids |= uint32_t(1) << id;
    return ids;
}

}  // namespace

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
    // This runs before the result is tested, so it follows a failed read as well.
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
    if (!ScanCompareAndWrite(p, sent_, force_)) return false;
    reached_ = PresentIds(state);
    return true;
}

bool CSiltaPTaskNetworkWriteAll::Body(TaskContext& context) {
    CSiltaNetworkScanState state;
    InitNetworkScanState(state);
    ScanParameters p;
    p.state = &state;
    p.link = context.link;
    if (!ScanCompareAndWriteAll(p, sent_, force_)) return false;
    reached_ = PresentIds(state);
    return true;
}

}  // namespace silta
