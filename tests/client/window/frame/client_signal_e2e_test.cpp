// The real SiltaClient program, offscreen, against the real SiltaServer -debug on a
// simulated ring: it starts in workstation mode on the ring's script, the preloaded
// dialog driver answers the start-up question with Online, and once online (its document
// modified by going online) a signal ends it within 5 s without a question: the server is
// offline again, the options are saved and the script is as it was on disk.

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "client/core/connection/commands_server.h"
#include "model/protocol/replies.h"
#include "tests/client/core/connection/request_status.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/server_process.h"

// SILTA_CLIENT_EXECUTABLE, SILTA_DIALOG_DRIVER, SILTA_RUN_SCRIPT
#include "silta_client_programs.h"
#include "tests/support/sim_rings.h"
#include "tests/support_ring/ring_script.h"
#include "tests/support/file_text.h"

namespace silta::test {
namespace {

constexpr std::string_view kClientKey = "Software\\Siltavox\\Client";

// This run's AddressSanitizer options (none outside such a build) with the link-order check off.
std::string AsanOptionsWithPreload() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string(options != nullptr && *options != '\0' ? std::string(options) + ":" : "") +
           "verify_asan_link_order=0";
}

// Whether the server is online, as an administrator's options read says; none when the
// request fails.
std::optional<bool> ServerOnline(uint16_t port) {
    const CSiltaUser administrator{u"Administrator", kAdminPassword};
    CSiltaServer server;
    server.SetAddress(u"127.0.0.1", port);
    CSiltaSCommandOptionsRead::CIn in;
    in.user = &administrator;
    OptionsReadReply reply;
    if (RequestStatus(server, in, nullptr, &reply) != 0) return std::nullopt;
    return reply.online == 1;
}

bool WaitForServerOnline(uint16_t port, bool online) {
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    while (std::chrono::steady_clock::now() < end) {
        if (ServerOnline(port) == online) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

class ClientProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(ring.Port(), 0);
        sim::SimRingDescription description;
        std::string error;
        ASSERT_TRUE(sim::ParseRing(kThreeDeviceRing, description, error)) << error;
        ASSERT_TRUE(WriteRingScript(std::move(description), script, error)) << error;
        // Workstation mode on this server: the client reads the Administrator password
        // the server stored, and asks only for the mode at start-up.
        WriteServerSettings(etc);
        SettingsStore machine(etc);
        ASSERT_TRUE(machine.WriteDword(CSiltaOptionsServer::kSettingsKey, "SocketPort", ring.Port()));
        ASSERT_TRUE(machine.WriteString(kClientKey, "Server", u"127.0.0.1"));
        ASSERT_TRUE(machine.WriteDword(kClientKey, "SocketPort", ring.Port()));
        ASSERT_TRUE(machine.WriteDword(kClientKey, "WorkstationMode", 1));
        ASSERT_TRUE(machine.WriteDword(kClientKey, "CheckOnlineModeAtStartup", 1));
        ASSERT_TRUE(machine.WriteDword(kClientKey, "OnlineMode", 0));
        SettingsStore user(config / "siltavox");
        ASSERT_TRUE(user.WriteString(std::string(kClientKey) + "\\Recent File List", "File1", script.u16string()));
    }

    // The client's OnlineMode as it would read it: the user's copy wins.
    std::optional<uint32_t> SavedOnlineMode() const {
        if (auto value = SettingsStore(config / "siltavox").ReadDword(kClientKey, "OnlineMode")) return value;
        return SettingsStore(etc).ReadDword(kClientKey, "OnlineMode");
    }

    SimulatedServer ring{kThreeDeviceRing};
    TempFolder files;
    const fs::path etc = files.Path() / "etc";
    const fs::path config = files.Path() / "config";
    const fs::path script = files.Path() / "ring.tqs";
};

TEST_F(ClientProgram, SignalOnlineWithAModifiedDocumentEndsItWithoutAsking) {
    struct Row {
        const char* what;
        int signal;
    };
    for (const Row row : {Row{"SIGTERM", SIGTERM}, Row{"SIGINT (Ctrl+C)", SIGINT}}) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(SettingsStore(etc).WriteDword(kClientKey, "OnlineMode", 0));
        fs::remove(config / "siltavox/Software/Siltavox/Client.ini");
        const std::string before = test::ReadFileText(script);
        ServerProcess client({}, files.Path(),
                             {{"QT_QPA_PLATFORM", "offscreen"},
                              {"SILTAVOX_SYSTEM_DIR", etc.string()},
                              {"XDG_CONFIG_HOME", config.string()},
                              {"LD_PRELOAD", SILTA_DIALOG_DRIVER},
                              // A sanitizer build's runtime would refuse the preloaded driver
                              // ahead of it; the program links that runtime itself.
                              {"ASAN_OPTIONS", AsanOptionsWithPreload()},
                              {"DISPLAY", ""},
                              {"WAYLAND_DISPLAY", ""},
                              {"DBUS_SESSION_BUS_ADDRESS", ""}},
                             SILTA_CLIENT_EXECUTABLE);
        ASSERT_TRUE(client.Started());
        ASSERT_TRUE(client.WaitForOutput("dialog driver: online chosen")) << client.Stderr();
        ASSERT_TRUE(WaitForServerOnline(ring.Port(), true)) << client.Stderr() << ring.Stderr();
        ASSERT_TRUE(client.WaitForOutput("dialog driver: document modified")) << client.Stderr();

        const auto signalled = std::chrono::steady_clock::now();
        client.Signal(row.signal);
        const std::optional<int> code = client.Wait();
        EXPECT_LT(std::chrono::steady_clock::now() - signalled, 5s);
        EXPECT_EQ(code, 0) << client.Stderr();
        EXPECT_EQ(ServerOnline(ring.Port()), false) << ring.Stderr();
        EXPECT_EQ(SavedOnlineMode(), 1u);
        EXPECT_EQ(test::ReadFileText(script), before);
    }
}

}  // namespace
}  // namespace silta::test
