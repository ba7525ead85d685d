/*
 * Gathers what several commands need from the server parts and hands it over in the form a device
 * task or session start takes. The options, ports and session pointers are tested before use, so a
 * server without one of them gets a default or no action. Changes to the network's devices are
 * made under its lock.
 */
#include "server/core/commands_common.h"

#include <algorithm>

#include "model/options/options_server.h"
#include "model/protocol/requests.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/session/online_session.h"

namespace silta {

bool InternalCommunication(const CSiltaServerParts& server) {
    return server.options && server.options->InternalCommunication != 0;
}

TaskPortParameters TaskParameters(const CSiltaServerParts& server, CSiltaBufferReport& reply, uint8_t flags,
                                  const std::optional<CSiltaConnectionPoint>& point) {
    TaskPortParameters params;
    params.flags = flags;
    params.connectionPoint = point ? &*point : nullptr;
    params.holder = server.ports;
    params.reply = &reply;
    params.internalCommunication = InternalCommunication(server);
    return params;
}

// The stored option is clamped as well as the answer. An answer of 7 with `remember` set returns 2
// and stores 2; an answer of 255 returns before the store, so it leaves the option as it was.
uint8_t ChooseAbsentDevices(uint8_t answer, uint8_t remember, CSiltaOptionsServer* options) {
    if (answer == kAbsentDevicesUseOption)
        return options ? uint8_t(std::min<uint32_t>(options->AbsentDevices, CSiltaOptionsServer::kMaxAbsentDevices))
                       : uint8_t(kAbsentAsk);
    const uint8_t mode = std::min<uint8_t>(answer, CSiltaOptionsServer::kMaxAbsentDevices);
    if (remember != 0 && options) options->AbsentDevices = mode;
    return mode;
}

ChannelGroupTable ChannelGroupsOf(uint32_t answer) {
    ChannelGroupTable groups{};
    // The cast keeps the low byte of each shift: 0x0201 gives group 0 the ID 1 and group 1 the ID
    // 2.
    for (int g = 0; g < kConsoleChannelGroups; ++g) groups[size_t(g)] = uint8_t(answer >> (8 * g));
    return groups;
}

std::optional<CSiltaConnectionPoint> PortConnectionPoint(const CSiltaServerParts& server) {
    if (!server.ports) return std::nullopt;
    const CSiltaPortPhysical* port = server.ports->CurrentPort();
    const CSiltaConnectionPoint* point = port ? port->GetConnectionPoint() : nullptr;
    if (!point) return std::nullopt;
    return *point;
}

void MarkShownUntilRead(CSiltaNetwork& config, const CSiltaNetwork& sent, uint8_t source) {
    CSiltaNetworkLock lock(config);
    for (uint8_t id = 0; id < CSiltaNetwork::kSlotCount; ++id)
        if (CSiltaDevice* d = config.GetDevice(id); d && sent.GetDevice(id)) d->shownFromScript = source;
}

void WakeSessionWriter(const CSiltaServerParts& server) {
    if (server.session) server.session->ChangeEvent().Set();
}

void SayNotKept(CSiltaBufferReport& reply, AccountsSaveFault fault) {
    // Read first, since SetStatus replaces it. If either byte cannot be written, the second cut
    // drops a lone fault byte too.
    const uint8_t answered = reply.GetStatus();
    reply.CutBackToStatus();
    reply.SetStatus(ServerStatus::ConfigurationNotSaved);
    if (!reply.WriteByte(uint8_t(fault)) || !reply.WriteByte(answered)) reply.CutBackToStatus();
}

}  // namespace silta
