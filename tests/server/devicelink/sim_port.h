#pragma once
// The simulated ring as the far end of an in-process port, and a scripted port for the
// runner's failure paths. Header-only.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "model/wire/buffer_report.h"
#include "server/devicelink/ports/port_in_process.h"
#include "tests/sim/lib/sim_ring.h"

namespace silta::test {

// A report's payload, without its header.
inline std::vector<uint8_t> DataOf(const CSiltaBufferReport& r) {
    const auto bytes = r.Bytes();
    return {bytes.begin() + CSiltaBufferReport::kHeaderBytes, bytes.end()};
}

inline sim::SimLink LinkOf(PortKind kind) {
    switch (kind) {
        case PortKind::Com: return sim::SimLink::Serial();
        case PortKind::Usb: return sim::SimLink::Usb();
        default: return sim::SimLink::Ethernet();
    }
}

// A port of `kind` whose requests the ring answers.
inline std::unique_ptr<CSiltaPortInProcess> MakeSimPort(sim::SimRing& ring, PortKind kind = PortKind::Com) {
    return std::make_unique<CSiltaPortInProcess>(
        kind, [&ring, kind](std::span<const uint8_t> request) { return ring.Transfer(request, LinkOf(kind)); });
}

// A port that answers every try with `reply(request)` and keeps the requests it saw.
struct ScriptedPort {
    std::vector<std::vector<uint8_t>> requests;
    std::function<std::vector<uint8_t>(std::span<const uint8_t>)> reply;
    std::unique_ptr<CSiltaPortInProcess> port;

    explicit ScriptedPort(PortKind kind = PortKind::Com) {
        port = std::make_unique<CSiltaPortInProcess>(kind, [this](std::span<const uint8_t> request) {
            requests.emplace_back(request.begin(), request.end());
            return reply ? reply(request) : std::vector<uint8_t>{};
        });
    }
};

}  // namespace silta::test
