#pragma once
// What the end-to-end tests of the server program read back from it: the configuration
// as a NetworkRead gives it, and the poll ticks an online connection is told about.

#include <cstdint>
#include <string>
#include <vector>

#include "model/network/network.h"
#include "model/protocol/server_frame.h"
#include "tests/server/core/commands_fixture.h"
#include "tests/support/server_process.h"

namespace silta::test {

// Server Online as an Administrator, keeping a configured device that is off; its status.
inline uint8_t AskServerOnline(TestClient& admin) {
    SetServerOnlineRequest request{Auth(kAdministrator)};
    request.absentDevices = 1;
    return StatusOf(admin.Ask(RequestBody(34, request)));
}
inline uint8_t AskServerOffline(TestClient& admin) {
    return StatusOf(admin.Ask(RequestBody(35, SetServerOfflineRequest{Auth(kAdministrator)})));
}

inline bool ReadServerNetwork(uint16_t port, CSiltaNetwork& network) {
    TestClient reader(port);
    const auto reply = reader.Ask(RequestBody(6, NetworkReadRequest{Auth(kAdministrator)}));
    if (StatusOf(reply) != 0) return false;
    NetworkReply decoded{&network};
    return Decode(*reply, 2, decoded);
}

// An online connection that counts the poll ticks' notifications 4: the steps tests wait
// on while the session's threads work.
class PollTicks {
public:
    explicit PollTicks(uint16_t port) : client_(port) {
        online_ = StatusOf(client_.Ask(RequestBody(2, SetModeOnlineRequest{Auth(kAdministrator)}))) == 0;
    }
    bool Online() const { return online_; }
    // Waits for up to `ticks` ticks until `done`; its last answer.
    template <class Done>
    bool Until(Done done, int ticks = 50) {
        for (int i = 0; i < ticks && !done();)
            if (const auto frame = client_.Receive(); !frame)
                return false;
            else if (CodeOf(frame) == 4)
                ++i;
        return done();
    }

private:
    TestClient client_;
    bool online_ = false;
};

// The simulated devices 1 to count - 1 whose system setup or input map is not the one the
// device at index 0 (the PC device) holds, one line each; those `skip` marks are left out.
inline std::string DevicesOffThePcSetup(sim::SimRing& ring, uint8_t count, const std::vector<bool>& skip = {}) {
    std::string text;
    const sim::SimDevice pc = ring.Device(0);
    for (uint8_t i = 1; i < count; ++i) {
        if (i < skip.size() && skip[i]) continue;
        const sim::SimDevice d = ring.Device(i);
        if (d.system_setup != pc.system_setup) text += "ID " + std::to_string(i + 1) + ": system setup\n";
        if (d.input_map != pc.input_map) text += "ID " + std::to_string(i + 1) + ": input map\n";
    }
    return text;
}

}  // namespace silta::test
