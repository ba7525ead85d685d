// The real SiltaClient program, offscreen, with the preloaded dialog driver answering.
// Against the real SiltaServer -debug on a simulated ring: it starts in workstation mode
// on the ring's script, the driver answers the start-up question with Online, and once
// online (its document modified by going online) a signal ends it within 5 s without a
// question: the server is offline again, the options are saved and the script is as it
// was on disk. Without a server: a macro file named on the command line loads into the
// last document, or says why it cannot.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/app/app_command_ids.h"
#include "client/core/connection/commands_server.h"
#include "model/protocol/replies.h"
#include "tests/client/core/connection/request_status.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/save_faults.h"
#include "tests/support/server_process.h"

// SILTA_CLIENT_EXECUTABLE, SILTA_DIALOG_DRIVER, SILTA_RUN_SCRIPT
#include "silta_client_programs.h"
#include "tests/support/sim_rings.h"
#include "tests/support_ring/ring_script.h"
#include "tests/support/file_text.h"
#include "script/writers/script_file_frames.h"

namespace silta::test {
namespace {

constexpr std::string_view kClientKey = "Software\\Siltavox\\Client";

// This run's AddressSanitizer options (none outside such a build) with the link-order check off.
std::string AsanOptionsWithPreload() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string(options != nullptr && *options != '\0' ? std::string(options) + ":" : "") +
           "verify_asan_link_order=0";
}

// The client with `arguments`, offscreen, on the settings folders given, the driver preloaded.
// `more` adds variables.
std::unique_ptr<ServerProcess> StartClient(std::vector<std::string> arguments, const fs::path& folder,
                                           const fs::path& etc, const fs::path& config,
                                           const std::map<std::string, std::string>& more = {}) {
    std::map<std::string, std::string> environment{
        {"QT_QPA_PLATFORM", "offscreen"},
        {"SILTAVOX_SYSTEM_DIR", etc.string()},
        {"XDG_CONFIG_HOME", config.string()},
        {"LD_PRELOAD", SILTA_DIALOG_DRIVER},
        // A sanitizer build's runtime would refuse the preloaded
        // driver ahead of it; the program links that runtime itself.
        {"ASAN_OPTIONS", AsanOptionsWithPreload()},
        {"DISPLAY", ""},
        {"WAYLAND_DISPLAY", ""},
        {"DBUS_SESSION_BUS_ADDRESS", ""}};
    environment.insert(more.begin(), more.end());
    return std::make_unique<ServerProcess>(std::move(arguments), folder, environment, SILTA_CLIENT_EXECUTABLE);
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
        const std::unique_ptr<ServerProcess> process = StartClient({}, files.Path(), etc, config);
        ServerProcess& client = *process;
        ASSERT_TRUE(client.Started());
        ASSERT_TRUE(client.WaitForOutput("dialog driver: online chosen")) << client.Stderr();
        ASSERT_TRUE(WaitForServerOnline(ring.Port(), true)) << client.Stderr() << ring.Stderr();
        ASSERT_TRUE(client.WaitForOutput("dialog driver: document modified")) << client.Stderr();

        client.Signal(row.signal);
        // A client that does not end within the hang guard gives no code.
        const std::optional<int> code = client.Wait();
        EXPECT_EQ(code, 0) << client.Stderr();
        EXPECT_EQ(ServerOnline(ring.Port()), false) << ring.Stderr();
        EXPECT_EQ(SavedOnlineMode(), 1u);
        EXPECT_EQ(test::ReadFileText(script), before);
    }
}

// The client on a macro file, as a user starts it from a shell: the last document opens,
// then the macro file loads into it, or its message says why not; the client runs on.
TEST(ClientProgramOnAMacroFile, LoadsIntoTheLastDocumentOrSaysWhyNot) {
    struct Row {
        const char* what;
        std::optional<std::u16string_view> text;  // none: no such file
        std::string expected;                     // what the driver reports
        bool loads;
    };
    const std::u16string_view good =
        u"\uFEFF/*   Siltavox macro script   */\r\n\r\n#define SCRIPTVERSION 1.1.0\r\n\r\n"
        u"MacroConfiguration(\"Siltavox\")\r\n{\r\n}\r\n\r\nMacro(\"Fade\", 1, True)\r\n{\r\n}\r\n";
    std::u16string broken(good);
    broken.erase(broken.find(u"Fade") + 4, 1);  // the name's closing quote
    const Row rows[] = {
        {"a macro file", good, "dialog driver: document ring.tqs + show.tqm", true},
        {"a macro file with a syntax error", broken,
         "dialog driver: message Macro file corrupted or contains syntax error", false},
        {"no such file", std::nullopt, "dialog driver: message Failed to open macro file", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder files;
        const fs::path etc = files.Path() / "etc";
        const fs::path config = files.Path() / "config";
        const fs::path script = files.Path() / "ring.tqs";
        const fs::path macros = files.Path() / "show.tqm";
        ASSERT_TRUE(WriteScriptTextFile(script, u"\uFEFF/* empty */\r\n\r\n#define SCRIPTVERSION 1.1.1\r\n\r\n"
                                                u"default Configuration(\"Siltavox\")\r\n{\r\n}\r\n"));
        if (row.text) {
            ASSERT_TRUE(WriteScriptTextFile(macros, *row.text));
        }
        ASSERT_TRUE(SettingsStore(etc).WriteDword(kClientKey, "CheckOnlineModeAtStartup", 0));
        SettingsStore user(config / "siltavox");
        ASSERT_TRUE(user.WriteString(std::string(kClientKey) + "\\Recent File List", "File1", script.u16string()));

        const std::unique_ptr<ServerProcess> process = StartClient({macros.string()}, files.Path(), etc, config);
        ServerProcess& client = *process;
        ASSERT_TRUE(client.Started());
        ASSERT_TRUE(client.WaitForOutput(row.expected)) << client.Stderr();
        ASSERT_TRUE(client.WaitForOutput("dialog driver: document ring.tqs")) << client.Stderr();
        client.Signal(SIGTERM);
        EXPECT_EQ(client.Wait(), 0) << client.Stderr();
        const std::optional<std::u16string> recent =
            SettingsStore(config / "siltavox").ReadString(std::string(kClientKey) + "\\Recent Macro File List", "MacroFile1");
        EXPECT_EQ(recent, row.loads ? std::optional(macros.u16string()) : std::nullopt);
    }
}

// Under a file-size limit (prlimit --fsize, ulimit -f) a Save that would pass it fails as
// any failed write does: the message names the file and the reason, the file on disk is as
// it was with nothing left beside it, and the client runs on until it is ended.
TEST(ClientProgramUnderAFileSizeLimit, ASavePastItSaysWhyAndTheClientRunsOn) {
    TempFolder files;
    const fs::path etc = files.Path() / "etc";
    const fs::path config = files.Path() / "config";
    const fs::path script = files.Path() / "ring.tqs";
    sim::SimRingDescription description;
    std::string error;
    ASSERT_TRUE(sim::ParseRing(kThreeDeviceRing, description, error)) << error;
    ASSERT_TRUE(WriteRingScript(std::move(description), script, error)) << error;
    const std::string before = test::ReadFileText(script);
    // Room for the settings the client keeps, not for the document.
    const size_t limit = 4096;
    ASSERT_GT(before.size(), 2 * limit);
    ASSERT_TRUE(SettingsStore(etc).WriteDword(kClientKey, "CheckOnlineModeAtStartup", 0));
    ASSERT_TRUE(SettingsStore(config / "siltavox")
                    .WriteString(std::string(kClientKey) + "\\Recent File List", "File1", script.u16string()));

    std::unique_ptr<ServerProcess> process;
    {
        const ScopedFullDisk limited(limit, true);
        ASSERT_TRUE(limited.Ok());
        process = StartClient({}, files.Path(), etc, config, {{"SILTA_DRIVER_COMMAND", std::to_string(kCmdFileSave)}});
    }
    ServerProcess& client = *process;
    ASSERT_TRUE(client.Started());
    ASSERT_TRUE(client.WaitForOutput("dialog driver: command " + std::to_string(kCmdFileSave))) << client.Stderr();
    EXPECT_TRUE(client.WaitForOutput("dialog driver: message Failed to save document.\n\n" + ShownSavePath(script) +
                                     ": File too large.\n"))
        << client.Stderr();
    client.Signal(SIGTERM);
    EXPECT_EQ(client.Wait(), 0) << client.Stderr();
    EXPECT_EQ(test::ReadFileText(script), before);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(files.Path())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"config", "etc", "ring.tqs"}));
}

}  // namespace
}  // namespace silta::test
