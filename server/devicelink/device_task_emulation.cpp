/*
 * Reads and writes a device's console emulation setup, and proposes (ID, bank) pairs from a ring
 * scan. The plain read and write go through signature, firmware check, support check and device ID
 * before the setup instruction, since the type decides whether it applies and the ID addresses it.
 * The online write does none of these reads and uses its own id_ on the session's port. A step
 * that fails ends the task, and TaskSucceeded comes after the last one.
 */
#include "server/devicelink/device_task_emulation.h"

#include <vector>

#include "model/traits/device_type_traits.h"
#include "server/devicelink/codec_types.h"

namespace silta {
namespace {

constexpr uint8_t kLastRingId = 23;

void SetStatus(TaskContext& context, ServerStatus status) {
    if (context.link.reply) context.link.reply->SetStatus(status);
}

bool InList(DeviceTypeCode type, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [low, high] : ranges)
        if (type >= low && type <= high) return true;
    return false;
}

// The console banks a scanned device offers.
std::vector<uint8_t> BanksOf(const CSiltaDeviceScanRecord& record) {
    const DeviceTypeCode type = record.typeCode;
    if (type == 0 || type == 2) return {0, 1, 2, 3, 4, 5};
    if (type == 10 || type == 11) return {0, 1};
    if (type == 12 || type == 13) return {0};
    if (!InList(type, {{5, 7}, {32, 46}, {63, 64}, {68, 70}, {73, 88}, {104, 112}, {114, 117}})) return {};
    std::vector<uint8_t> banks;
    for (int port = 0; port < 4; ++port) {
        const CSiltaModuleCode& pair = record.ports[size_t(port)];
        if (pair.kind == 0 || pair.kind == CSiltaModuleCode::kNoCard || pair.layout == CSiltaModuleCode::kNoCard)
            continue;
        // Each port has two banks, port 3 having 6 and 7. Layout 0 offers both, layouts 2..5 and 8
        // the first, other layouts none.
        const uint8_t bank = uint8_t(2 * port);
        if (pair.layout == 0) {
            banks.push_back(bank);
            banks.push_back(uint8_t(bank + 1));
        } else if ((pair.layout >= 2 && pair.layout <= 5) || pair.layout == 8) {
            banks.push_back(bank);
        }
    }
    return banks;
}

}  // namespace

EmulationPairs ProposeEmulationPairs(const CSiltaNetworkScanState& state) {
    EmulationPairs pairs;
    // Places not reached keep (255, 0), which EncodeEmulationPair turns into 0xFF.
    pairs.fill({255, 0});
    size_t n = 0;
    for (uint8_t id = 0; id < CSiltaNetworkScanState::kIdCount && n < pairs.size(); ++id) {
        const CSiltaDeviceScanRecord& record = state.records[id];
        if (!record.present) continue;
        for (uint8_t bank : BanksOf(record)) {
            // Pairs are taken in ID order, so when the table fills up a device can get just some
            // of its banks and higher IDs none.
            if (n == pairs.size()) break;
            pairs[n++] = {id, bank};
        }
    }
    return pairs;
}

bool CSiltaPTaskEmulationModeSetupRead::Body(TaskContext& context) {
    DeviceSignature signature;
    if (!TaskReadSignatureWithRecovery(context, signature) || !TaskCheckFirmware(context, signature)) return false;
    if (!KeepsEmulationSetup(signature.type)) {
        SetStatus(context, ServerStatus::NotSupported);
        // The type code follows the status in the reply; if it can't be written, the reply is cut
        // back to the status alone.
        if (context.link.reply && !context.link.reply->WriteByte(signature.type)) context.link.reply->CutBackToStatus();
        return false;
    }
    uint8_t deviceId = kPortDeviceAddress;
    if (!TaskReadDeviceId(context, deviceId)) return false;
    if (!TaskRun(context, {.number = kInstrEmulationModeSetupRead, .deviceId = deviceId}, &setup_)) return false;
    // Set after the read has succeeded, so a failed read leaves id and type as they were.
    id = deviceId;
    type = signature.type;
    interfaceKind = context.link.port ? uint8_t(context.link.port->Kind()) : uint8_t(255);
    TaskSucceeded(context);
    return true;
}

bool CSiltaPTaskEmulationModeSetupWrite::Body(TaskContext& context) {
    DeviceSignature signature;
    if (!TaskReadSignatureWithRecovery(context, signature) || !TaskCheckFirmware(context, signature)) return false;
    // Tested before the setup write, because the same device can take one brand and not another.
    if (!SupportsEmulationConnection(signature.type, setup_.brand)) {
        SetStatus(context, ServerStatus::NotSupported);
        return false;
    }
    uint8_t deviceId = kPortDeviceAddress;
    if (!TaskReadDeviceId(context, deviceId)) return false;
    if (!TaskRun(context, {.number = kInstrEmulationModeSetupWrite, .deviceId = deviceId, .source = &setup_}))
        return false;
    TaskSucceeded(context);
    return true;
}

bool CSiltaPTaskEmulationModeSetupOnlineWrite::Run(TaskPortParameters& params) {
    if (id_ > kLastRingId) {
        if (params.reply) params.reply->SetStatus(ServerStatus::InvalidParameter);
        return false;
    }
    // Without open parameters the lease only borrows the session's port.
    if (params.holder) {
        TaskPortLease lease(*params.holder, nullptr);
        if (lease.Ok()) {
            // Body has to finish inside the lease's scope, and it works on the holder's current
            // port.
            TaskContext context{params, {params.holder->CurrentPort(), params.reply, params.internalCommunication}};
            return Body(context);
        }
    }
    // With no port the task still returns true unless reportOffline_ is set, so true doesn't prove
    // that a write took place.
    if (!reportOffline_) return true;
    if (params.reply) params.reply->SetStatus(ServerStatus::ServerOffline);
    return false;
}

bool CSiltaPTaskEmulationModeSetupOnlineWrite::Body(TaskContext& context) {
    if (!TaskRun(context, {.number = kInstrEmulationModeSetupWrite, .deviceId = id_, .source = &setup_})) return false;
    TaskSucceeded(context);
    return true;
}

bool CSiltaPTaskEmulationModeAutoSetupRead::Body(TaskContext& context) {
    CSiltaNetworkScanState state;
    InitNetworkScanState(state);
    ScanParameters p;
    p.state = &state;
    p.link = context.link;
    p.skipSettings = 1;
    if (!Scan(p)) return false;
    // Reached after a successful scan, so pairs_ keeps its old content when the scan fails.
    pairs_ = ProposeEmulationPairs(state);
    TaskSucceeded(context);
    return true;
}

}  // namespace silta
