// Two whole clients in one process on the real server program and the simulated ring,
// each with its own document, options, server connection, request runner and online
// session. A goes online with a log-in; B, in workstation mode, through the document
// command that sends its network first. Edits made on A as a page makes them reach B,
// the ring takes the gain, a ring level reaches both, and a 55 the ring fails is logged
// on A while both stay online. Devices with settings of their own keep them through the
// clients' models and Sends.

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/document/document_commands.h"
#include "client/core/document/document_commands_ids.h"
#include "client/core/connection/commands_server.h"
#include "client/core/connection/status_report_names.h"
#include "client/core/document/document_tqs.h"
#include "client/core/session/log_receiver.h"
#include "client/core/runner/runner.h"
#include "client/core/runner/runner_mode.h"
#include "client/core/session/session_online.h"
#include "model/traits/error_message.h"
#include "platform/post_queue.h"
#include "script/commands/write_emulation_mode_command.h"
#include "tests/client/core/session/e2e_client.h"
#include "tests/support/server_process.h"
#include "tests/support/sim_rings.h"
#include "tests/support/text.h"

namespace silta::test {
namespace {

constexpr uint8_t kLineIn = 1;   // ring index 1
constexpr uint8_t kLineOut = 2;  // outputs to route
constexpr int kEmulationWriteInstruction = 0x0A;
const std::u16string kAdministrator = u"Administrator";

// Not logged in yet: the runner asks, then sends 2.
void LogInAndGoOnline(Client& client, SimulatedServer& ring) {
    client.options.WorkstationMode = 0;
    client.options.CredentialsKnown = false;
    client.ui.logins.push_back(CSiltaLoginFields{kAdministrator, kAdminPassword, false});
    client.GoOnline();
    ASSERT_TRUE(client.session.IsRunning()) << ring.Stderr();
}

// One of the client's document commands, as its menu runs it.
void RunCommand(Client& client, void (CSiltaDocumentCommands::*command)()) {
    SetProcessRequestRunner(&client.runner());
    (client.commands.*command)();
    SetProcessRequestRunner(nullptr);
}

class ClientsEndToEnd : public ::testing::Test {
protected:
    void TearDown() override { SetProcessRequestRunner(nullptr); }

    // Workstation mode: the client's document's network goes to the server first (50).
    void GoOnlineAsWorkstation(Client& client) {
        client.options.WorkstationMode = 1;
        client.options.name = kAdministrator;
        client.options.password = kAdminPassword;
        client.options.CredentialsKnown = true;
        client.server.SetUser(client.options);
        client.Read([](CSiltaNetwork& n) {
            ASSERT_TRUE(n.SetDevice(5, 0) && n.SetDevice(30, 1) && n.SetDevice(31, 2));
        });
        client.GoOnline();
        ASSERT_TRUE(client.session.IsRunning()) << ring.Stderr();
    }
    void GoOnlineWithLogIn(Client& client) { LogInAndGoOnline(client, ring); }

    SimulatedServer ring{kLineInOutRing};
    Client a{ring.Port()};
    Client b{ring.Port()};
};

TEST_F(ClientsEndToEnd, TwoClientsShareEditsLevelsAndStayOnlineThroughARingFailure) {
    ASSERT_NE(ring.Port(), 0);

    // ---- B: workstation mode, its document's network goes to the server first (50).
    ASSERT_NO_FATAL_FAILURE(GoOnlineAsWorkstation(b));
    // 50 and 2, each behind the progress run; no prompt, no message.
    EXPECT_EQ(b.ui.events, (std::vector<std::string>{"progress", "progress"}));

    // ---- A: not logged in yet; the runner asks, then sends 2.
    ASSERT_NO_FATAL_FAILURE(GoOnlineWithLogIn(a));
    EXPECT_EQ(a.ui.events, (std::vector<std::string>{"login", "progress"}));
    EXPECT_EQ(a.options.name, kAdministrator);
    EXPECT_EQ(a.docHost.hints, std::vector<uint32_t>{kHintStructureChanged});
    EXPECT_TRUE(a.Read([](CSiltaNetwork& n) { return n.GetDevice(kLineOut) != nullptr; }))
        << "the code-2 reply carried B's network";

    const auto rawGain = [&] {
        const sim::SimDevice d = ring.Ring().Device(kLineIn);
        return d.analog.count(0) ? d.analog.at(0) : sim::SimDevice::kDefaultAnalog;
    };
    const auto rawGainBefore = rawGain();

    // ---- Gain: echoed to both; the ring takes it.
    a.Edit([](CSiltaNetwork& n) {
        n.GetDevice(kLineIn)->SetGain(0, 20);
        n.GetDevice(kLineIn)->SetFlags(0, kChannelFlagGainPad);
    });
    EXPECT_TRUE(b.WaitFor({PostMessageId::ChannelSettingsChanged, kLineIn, 0}));
    EXPECT_EQ(b.Read([](CSiltaNetwork& n) { return n.GetDevice(kLineIn)->GetGain(0); }), 20);
    bool ringTookIt = false;
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    while (!ringTookIt && std::chrono::steady_clock::now() < end) {
        ringTookIt = rawGain() != rawGainBefore;
        if (!ringTookIt) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(ringTookIt) << "the simulated device never got the gain";

    // ---- Name: to both, the sender too, before A's phantom edit after it comes back; A
    // keeps its name and has nothing left to send.
    a.posts.Drain();
    a.Edit([](CSiltaNetwork& n) {
        n.GetDevice(kLineIn)->SetName(2, u"Vocal");
        n.GetDevice(kLineIn)->SetFlags(2, kChannelFlagName);
        n.GetDevice(kLineIn)->SetPhantom(3, 1);
        n.GetDevice(kLineIn)->SetFlags(3, kChannelFlagPhantom);
    });
    EXPECT_TRUE(b.WaitFor({PostMessageId::ChannelNameChanged, kLineIn, 2}));
    std::vector<PostedMessage> beforePhantom;
    EXPECT_TRUE(a.WaitFor({PostMessageId::ChannelSettingsChanged, kLineIn, 3}, &beforePhantom));
    EXPECT_NE(std::find(beforePhantom.begin(), beforePhantom.end(),
                        PostedMessage{PostMessageId::ChannelNameChanged, kLineIn, 2}),
              beforePhantom.end());
    for (auto* client : {&a, &b}) {
        EXPECT_EQ(client->Read([](CSiltaNetwork& n) { return n.GetDevice(kLineIn)->GetName(2); }), u"Vocal");
        EXPECT_EQ(client->Read([](CSiltaNetwork& n) { return n.GetDevice(kLineIn)->GetFlags(2) & kChannelFlagName; }), 0);
    }

    // ---- Routing.
    int output = -1;
    a.Edit([&](CSiltaNetwork& n) {
        CSiltaDevice& out = *n.GetDevice(kLineOut);
        output = out.OutputToChannel(0);
        out.SetSource(output, CSiltaChannelSource{kLineIn, 1});
        out.SetFlags(output, kChannelFlagSource);
    });
    ASSERT_GE(output, 0);
    EXPECT_TRUE(b.WaitFor({PostMessageId::ChannelSourceChanged, kLineOut, output}));
    EXPECT_EQ(b.Read([&](CSiltaNetwork& n) {
        CSiltaChannelSource source;
        n.GetDevice(kLineOut)->GetSource(output, source);
        return source;
    }),
              (CSiltaChannelSource{kLineIn, 1}));

    // ---- A level on the ring reaches both documents.
    ring.EditDevice(kLineIn, [](sim::SimDevice& d) { d.levels[0][0] = 116; });
    const auto levelShown = [](CSiltaNetwork& n) { return n.GetDevice(kLineIn)->GetLevel(0) > -60; };
    EXPECT_TRUE(a.WaitUntil(levelShown));
    EXPECT_TRUE(b.WaitUntil(levelShown));

    // ---- A 55 the ring fails: logged on A, which sent it; both stay online.
    // A spoilt checksum fails on every port kind (only USB checks the echo).
    ring.Ring().InjectFault(
        {.device = kLineIn, .code = kEmulationWriteInstruction, .kind = sim::SimFaultKind::WrongChecksum});
    a.Read([](CSiltaNetwork& n) {
        auto command = std::make_shared<CCmdWriteDeviceEmulationMode>();
        command->SetDevice(kLineIn);
        n.commandQueue.push_back(std::move(command));
    });
    a.host.WakeSession();
    std::vector<CSiltaLogMessage> logged;
    ASSERT_TRUE(a.WaitForLog(u"Writing device emulation mode setup failed.", logged)) << ring.Stderr();
    EXPECT_EQ(logged.back().caption, kLogError);
    EXPECT_EQ(logged.back().popUp, 1) << "a failure brings the log window forward";
    ring.Ring().ClearFaults();
    for (const CSiltaLogMessage& m : b.log.TakeAll())
        EXPECT_FALSE(m.text.starts_with(u"Writing device emulation")) << "the refusal went to B";

    // Still online both ways: a later edit on A reaches B.
    a.Edit([](CSiltaNetwork& n) {
        n.GetDevice(kLineIn)->SetGain(1, 12);
        n.GetDevice(kLineIn)->SetFlags(1, kChannelFlagGainPad);
    });
    EXPECT_TRUE(b.WaitFor({PostMessageId::ChannelSettingsChanged, kLineIn, 1}));
    EXPECT_TRUE(a.session.IsRunning());
    EXPECT_TRUE(b.session.IsRunning());

    EXPECT_TRUE(a.session.Stop());
    EXPECT_TRUE(b.session.Stop());
}

// Both clients rename one channel at once, several renames each still out while the
// other's cross them, as typing does. Each then renames another channel last: once both
// clients have the echoes of both, every rename of the channel has come back to both,
// and each shows the name the server ended with, the name a client going online then
// gets.
TEST_F(ClientsEndToEnd, TwoClientsRenamingOneChannelAtOnceEndWithTheServersName) {
    ASSERT_NE(ring.Port(), 0);
    ASSERT_NO_FATAL_FAILURE(GoOnlineAsWorkstation(b));
    ASSERT_NO_FATAL_FAILURE(GoOnlineWithLogIn(a));

    constexpr int kChannel = 2;
    const auto rename = [](Client& client, int channel, std::u16string name) {
        client.Edit([&](CSiltaNetwork& n) {
            n.GetDevice(kLineIn)->SetName(channel, name);
            n.GetDevice(kLineIn)->SetFlags(channel, kChannelFlagName);
        });
    };
    const auto nameOf = [](Client& client, int channel) {
        return client.Read([&](CSiltaNetwork& n) { return n.GetDevice(kLineIn)->GetName(channel); });
    };
    std::u16string typedA, typedB;
    for (const char16_t key : std::u16string(u"Vocals")) {
        typedA += key;
        typedB += char16_t(key == u'V' ? u'K' : key);
        rename(a, kChannel, typedA);
        rename(b, kChannel, typedB);
    }
    rename(a, 5, u"A done");
    rename(b, 6, u"B done");
    for (Client* client : {&a, &b}) {
        bool fromA = false, fromB = false;
        EXPECT_TRUE(WaitForPost(client->posts, [&](const PostedMessage& m) {
            if (m.id == PostMessageId::ChannelNameChanged && m.wparam == kLineIn) {
                fromA = fromA || m.lparam == 5;
                fromB = fromB || m.lparam == 6;
            }
            return fromA && fromB;
        })) << ring.Stderr();
    }
    const std::u16string shownA = nameOf(a, kChannel);
    EXPECT_EQ(nameOf(b, kChannel), shownA);
    EXPECT_TRUE(shownA == typedA || shownA == typedB) << std::string(shownA.begin(), shownA.end());

    Client c(ring.Port());
    ASSERT_NO_FATAL_FAILURE(GoOnlineWithLogIn(c));
    EXPECT_EQ(nameOf(c, kChannel), shownA) << "the server's name";
    for (Client* client : {&a, &b, &c}) EXPECT_TRUE(client->session.Stop());
}

// Two KW57Es with settings of their own, one on the ring when the server goes online and
// one that joins later, with their slots planned in the configuration or not: each online
// client holds what the devices hold once the server is online, once the device joined
// and after a Send, and the client's own unchanged Send, which writes every device's
// emulation setup from its model, leaves both devices as they were.
TEST(DeviceSettingsEndToEnd, ClientsHoldWhatTheDevicesHoldAndAnUnchangedSendKeepsIt) {
    constexpr size_t kJoining = 2;  // ring index and ring ID
    constexpr size_t kThere = 3;
    constexpr uint8_t kEmulationBrandOfConnection7 = 5;
    for (const bool planned : {true, false}) {
        SCOPED_TRACE(planned ? "slots planned" : "slots empty");
        SimulatedServer ring(kOwnSettingsRing, {}, [](SettingsStore& store) {
            // Keep: a planned device that is switched off stays in the configuration.
            EXPECT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "AbsentDevices", 1));
        });
        ASSERT_NE(ring.Port(), 0);
        const sim::SimDevice joining = ring.Ring().Device(kJoining);
        const sim::SimDevice there = ring.Ring().Device(kThere);
        Client a(ring.Port()), b(ring.Port());
        if (planned) {
            // Planned offline as the ring is, with default settings; the server is offline.
            a.Read([](CSiltaNetwork& n) {
                ASSERT_TRUE(n.SetDevice(5, 0) && n.SetDevice(30, 1) && n.SetDevice(6, uint8_t(kJoining)) &&
                            n.SetDevice(6, uint8_t(kThere)));
            });
            a.options.name = kAdministrator;
            a.options.password = kAdminPassword;
            a.options.CredentialsKnown = true;
            a.server.SetUser(a.options);
            RunCommand(a, &CSiltaDocumentCommands::OnSend);
        }
        ASSERT_NO_FATAL_FAILURE(LogInAndGoOnline(a, ring));
        ASSERT_NO_FATAL_FAILURE(LogInAndGoOnline(b, ring));
        RunCommand(a, &CSiltaDocumentCommands::OnServerOnline);

        const auto holdsOwn = [](size_t slot, const sim::SimDevice& own) {
            return [=](CSiltaNetwork& n) {
                const CSiltaDevice* d = n.GetDevice(int(slot));
                return d && d->onlineFlag && d->emulation.brand == kEmulationBrandOfConnection7 &&
                       d->emulation.channelGroup == own.EmulationChannelGroup() && d->clockSource == own.clock_source;
            };
        };
        const auto holdBoth = [&](CSiltaNetwork& n) {
            return holdsOwn(kJoining, joining)(n) && holdsOwn(kThere, there)(n);
        };
        for (Client* client : {&a, &b})
            ASSERT_TRUE(client->WaitUntil(holdsOwn(kThere, there))) << "the server went online";

        ring.Ring().SetSilent(kJoining, false);
        for (Client* client : {&a, &b}) ASSERT_TRUE(client->WaitUntil(holdBoth)) << "the device joined";

        // Twice: the second Send is made from what the clients hold after the first.
        for (int send = 1; send <= 2; ++send) {
            SCOPED_TRACE("Send " + std::to_string(send));
            ring.Ring().ClearLog();
            a.posts.Drain();
            b.posts.Drain();
            const size_t shown = a.ui.messages.size();
            RunCommand(a, &CSiltaDocumentCommands::OnSend);
            EXPECT_EQ(a.ui.messages.size(), shown) << "the Send failed";
            const auto log = ring.Ring().Log();
            EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const sim::SimLogEntry& e) {
                return e.target == kJoining && e.request.size() > 1 && e.request[1] == kEmulationWriteInstruction;
            })) << "the Send wrote no emulation setup";
            const sim::SimDevice nowJoining = ring.Ring().Device(kJoining);
            const sim::SimDevice nowThere = ring.Ring().Device(kThere);
            EXPECT_EQ(nowJoining.emulation, joining.emulation);
            EXPECT_EQ(nowThere.emulation, there.emulation);
            EXPECT_EQ(nowJoining.clock_source, joining.clock_source);
            EXPECT_EQ(nowThere.clock_source, there.clock_source);
            // The whole network that follows the Send's update reaches both clients.
            for (Client* client : {&a, &b}) {
                ASSERT_TRUE(client->WaitFor({PostMessageId::NetworkChanged, 1, 0}));
                ASSERT_TRUE(client->WaitUntil(holdBoth)) << "after the Send";
            }
        }
        for (Client* client : {&a, &b}) EXPECT_TRUE(client->session.Stop());
    }
}

// Started where Silta.tqs cannot be saved (a folder in its place), the server says what it
// cannot keep to every console as the one that asked is answered (status 43): to each
// going online before any edit's echo, and to every online one after a Send, a Send All,
// a stop by 35 or by 3. A stop while offline saved nothing and says nothing, though a Send
// before it could not be kept. The steps walk each request that changes what is saved
// and each moment the server learns it, on the console that asked and on the other.
TEST_F(ClientsEndToEnd, EveryConsoleIsToldWhatTheServerCannotKeep) {
    const fs::path script = ring.DataFolder() / "Silta.tqs";
    ring.Restart([&] {
        fs::remove_all(script);
        fs::create_directory(script);
    });
    // The program's stop then saves, however the test ends.
    struct FolderAway {
        fs::path script;
        ~FolderAway() {
            std::error_code ignored;
            fs::remove(script, ignored);
        }
    } away{script};
    ASSERT_NE(ring.Port(), 0);
    for (Client* client : {&a, &b}) client->server.SetAddress(u"127.0.0.1", ring.Port());
    const std::u16string notKept(GetErrorMessage(43));
    const auto says = [&](std::u16string_view text) { return text.find(notKept) != std::u16string_view::npos; };
    const std::u16string kFolder = u"A folder stands in the place of the configuration script Silta.tqs.";

    // The lines each console logged by the end of a step. A step whose server is online
    // ends when a gain the first console sets comes back to each: every frame sent before
    // it has been taken. Offline, no edit goes out: the step waits itself for the frame
    // that follows what it must be told (the update after a stop or a Send, the end of
    // online mode).
    int8_t gain = 0;
    const auto toldBy = [&](const std::vector<Client*>& consoles, bool echoes) {
        std::vector<int> told;
        const int8_t value = ++gain;
        if (echoes) {
            consoles.front()->Edit([&](CSiltaNetwork& n) {
                n.GetDevice(kLineIn)->SetGain(0, value);
                n.GetDevice(kLineIn)->SetFlags(0, kChannelFlagGainPad);
            });
        }
        for (Client* client : consoles) {
            if (echoes) {
                EXPECT_TRUE(client->WaitFor({PostMessageId::ChannelSettingsChanged, kLineIn, 0})) << ring.Stderr();
            }
            // A row of the log shows one line: the warning's lines are entries of their
            // own, the first says what cannot be kept, then why.
            int lines = 0;
            const std::vector<CSiltaLogMessage> logged = client->log.TakeAll();
            for (size_t i = 0; i < logged.size(); ++i) {
                EXPECT_EQ(logged[i].text.find(u'\n'), std::u16string::npos) << Narrow(logged[i].text);
                if (logged[i].text != u"The server could not save its configuration.") continue;
                ++lines;
                EXPECT_LT(i + 2, logged.size());
                if (i + 2 >= logged.size()) break;
                EXPECT_EQ(logged[i + 1].text, u"The server holds the change only until it stops.");
                EXPECT_EQ(logged[i + 2].text, kFolder);
                for (size_t k = i; k < i + 3; ++k) {
                    EXPECT_EQ(logged[k].caption, kLogWarning);
                    EXPECT_EQ(logged[k].popUp, 1);
                }
            }
            told.push_back(lines);
        }
        return told;
    };
    const auto serverOnline = [](bool online) {
        return [online](CSiltaNetwork& n) { return (n.online != 0) == online; };
    };
    const auto onlineModeEnded = [](const PostedMessage& m) { return m.id == PostMessageId::OnlineModeEnded; };
    const auto stopAll = [&] {
        CSiltaSCommandSetModeOffline::CIn in;
        SetProcessRequestRunner(&a.runner());
        (void)in.Run({}, kRunnerOrdinary);
        SetProcessRequestRunner(nullptr);
        EXPECT_TRUE(WaitForPost(b.posts, onlineModeEnded));
    };
    // A leaves online mode; `meanwhile` changes the data folder; A goes online again.
    const auto aOnlineAgain = [&](const std::function<void()>& meanwhile) {
        EXPECT_TRUE(a.session.Stop());
        meanwhile();
        a.docHost.modified = false;  // going online asks nothing
        GoOnlineWithLogIn(a);
    };

    const struct Step {
        const char* what;
        std::function<void()> act;
        bool askerTold;                 // A, which asked, is answered 43
        std::vector<Client*> consoles;  // online after the step, in the order of `told`
        bool echoes;                    // the server online: an edit comes back
        std::vector<int> told;          // lines each logs
    } steps[] = {
        {"B goes online in workstation mode (50, then 2)", [&] { GoOnlineAsWorkstation(b); }, false, {&b}, true, {1}},
        {"A goes online with a log-in (2)", [&] { GoOnlineWithLogIn(a); }, false, {&a, &b}, true, {1, 0}},
        {"A renames a channel (36)",
         [&] {
             a.Edit([](CSiltaNetwork& n) {
                 n.GetDevice(kLineIn)->SetName(2, u"Vocal");
                 n.GetDevice(kLineIn)->SetFlags(2, kChannelFlagName);
             });
             EXPECT_TRUE(b.WaitFor({PostMessageId::ChannelNameChanged, kLineIn, 2}));
         },
         false, {&a, &b}, true, {0, 0}},
        {"A sends (7)", [&] { RunCommand(a, &CSiltaDocumentCommands::OnSend); }, true, {&a, &b}, true, {1, 1}},
        {"A sends all (40)", [&] { RunCommand(a, &CSiltaDocumentCommands::OnSendAll); }, true, {&a, &b}, true, {1, 1}},
        {"A stops the server (35)",
         [&] {
             RunCommand(a, &CSiltaDocumentCommands::OnServerOnline);
             for (Client* client : {&a, &b}) EXPECT_TRUE(client->WaitUntil(serverOnline(false)));
         },
         true, {&a, &b}, false, {1, 1}},
        {"A starts the server (34)",
         [&] {
             RunCommand(a, &CSiltaDocumentCommands::OnServerOnline);
             for (Client* client : {&a, &b}) EXPECT_TRUE(client->WaitUntil(serverOnline(true)));
         },
         false, {&a, &b}, true, {0, 0}},
        {"A ends the online mode of all (3)", stopAll, true, {&b}, false, {1}},
        {"A sends while the server is offline (7, 32)",
         [&] {
             RunCommand(a, &CSiltaDocumentCommands::OnSend);
             EXPECT_TRUE(b.WaitFor({PostMessageId::NetworkChanged, 1, 0}));
         },
         true, {&b}, false, {1}},
        {"A ends the online mode again, the server offline (3)", stopAll, false, {&b}, false, {0}},
        {"B goes online again (50, then 2)",
         [&] {
             EXPECT_TRUE(b.session.Stop());
             b.docHost.modified = false;  // saved: going online asks nothing
             GoOnlineAsWorkstation(b);
         },
         false, {&b}, true, {1}},
        // What a console is told is true at its join: a folder moved away is no fault any
        // more, though no save has succeeded since.
        {"the folder is moved away, A goes online (2)", [&] { aOnlineAgain([&] { fs::remove(script); }); }, false,
         {&a, &b}, true, {0, 0}},
        // A fault no save has met yet, found at a join: the console online already learns
        // it too, once.
        {"a folder in the place of Silta.tqs, A goes online again (2)",
         [&] { aOnlineAgain([&] { fs::create_directory(script); }); }, false, {&a, &b}, true, {1, 1}},
        {"A goes online once more (2)", [&] { aOnlineAgain([] {}); }, false, {&a, &b}, true, {1, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (Client* client : {&a, &b}) client->posts.Drain();
        const size_t shown = a.ui.messages.size();
        step.act();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(a.ui.messages.size(), shown + (step.askerTold ? 1 : 0));
        if (step.askerTold && a.ui.messages.size() > shown) {
            EXPECT_TRUE(says(a.ui.messages.back().text)) << Narrow(a.ui.messages.back().text);
            EXPECT_NE(a.ui.messages.back().text.find(notKept + u"\n" + kFolder), std::u16string::npos);
            EXPECT_EQ(a.ui.messages.back().style, 48u);
        }
        EXPECT_EQ(toldBy(step.consoles, step.echoes), step.told);
    }
}

// A device that returns to the ring with a system setup of its own is kept offline, and
// every online console is told at once, as a Server Online that found it would be told:
// each logs the 4's text a line an entry, once, not again at the polls that follow. The
// walk takes every device of the ring but the PC device, one after the other; one kept
// offline already is not told again when the next returns.
// A configuration script the server could not read at start: each console going online,
// in workstation mode or with a log-in, logs that, and where the script's bytes are.
TEST_F(ClientsEndToEnd, EveryConsoleGoingOnlineIsToldTheServerDidNotReadItsScriptAndWhereItIs) {
    const fs::path script = fs::weakly_canonical(ring.DataFolder()) / "Silta.tqs";
    ring.Restart([&] { std::ofstream(script, std::ios::binary) << "not a script"; });
    ASSERT_NE(ring.Port(), 0);
    for (Client* client : {&a, &b}) client->server.SetAddress(u"127.0.0.1", ring.Port());
    ASSERT_NO_FATAL_FAILURE(GoOnlineAsWorkstation(b));
    ASSERT_NO_FATAL_FAILURE(GoOnlineWithLogIn(a));
    // Frames to a console go out in order: once an edit's echo is back, what followed the
    // reply to going online has been taken.
    a.Edit([](CSiltaNetwork& n) {
        n.GetDevice(kLineIn)->SetGain(0, 3);
        n.GetDevice(kLineIn)->SetFlags(0, kChannelFlagGainPad);
    });
    const std::vector<std::u16string> told{u"The server could not read its configuration script when it started:",
                                           u"it started with an empty configuration.",
                                           u"Its bytes are kept in " + script.u16string() + u" on the server."};
    for (Client* client : {&a, &b}) {
        EXPECT_TRUE(client->WaitFor({PostMessageId::ChannelSettingsChanged, kLineIn, 0})) << ring.Stderr();
        std::vector<std::u16string> lines;
        for (const CSiltaLogMessage& m : client->log.TakeAll())
            if (m.caption == kLogWarning) lines.push_back(m.text);
        EXPECT_EQ(lines, told) << ring.Stderr();
    }
    EXPECT_TRUE(a.session.Stop());
    EXPECT_TRUE(b.session.Stop());
}

TEST_F(ClientsEndToEnd, EveryConsoleIsToldOnceOfADeviceKeptOfflineForItsOwnSetup) {
    ASSERT_NE(ring.Port(), 0);
    ASSERT_NO_FATAL_FAILURE(GoOnlineAsWorkstation(b));
    ASSERT_NO_FATAL_FAILURE(GoOnlineWithLogIn(a));
    const std::vector<Client*> consoles{&a, &b};
    const std::vector<std::u16string> conflict{u"There is system setup conflict in the network.",
                                               u"Use Local Settings or Send All to fix."};
    const auto isUpdate = [](const PostedMessage& m) { return m.id == PostMessageId::NetworkChanged; };
    const size_t pc = ring.Ring().PcDevice().value_or(0);
    for (uint8_t id = 0; id < 24; ++id) {
        if (id == pc || !a.Read([&](CSiltaNetwork& n) { return n.GetDevice(id) != nullptr; })) continue;
        SCOPED_TRACE("ID " + std::to_string(id + 1));
        ring.Ring().SetSilent(id, true);
        for (Client* client : consoles)
            ASSERT_TRUE(client->WaitUntil([&](CSiltaNetwork& n) { return n.GetDevice(id)->onlineFlag == 0; }))
                << ring.Stderr();
        ring.EditDevice(id, [](sim::SimDevice& d) { d.system_setup[4] ^= 1; });  // System Ethernet
        for (Client* client : consoles) (void)client->log.TakeAll();
        ring.Ring().SetSilent(id, false);
        ASSERT_TRUE(ring.WaitForOutput("ID " + std::to_string(id + 1) + " is on the ring but kept offline"))
            << ring.Stderr();
        for (Client* client : consoles) {
            // Three updates later the polls that followed the join have been sent too.
            client->posts.Drain();
            for (int update = 0; update < 3; ++update) EXPECT_TRUE(WaitForPost(client->posts, isUpdate));
            std::vector<std::u16string> lines;
            for (const CSiltaLogMessage& m : client->log.TakeAll()) {
                if (m.caption != kLogWarning) continue;
                EXPECT_EQ(m.popUp, 1);
                lines.push_back(m.text);
            }
            std::vector<std::u16string> told{a.Read([&](CSiltaNetwork& n) {
                return DeviceLabel(id, n.GetDevice(id)->typeCode) + u" is on the ring but kept offline.";
            })};
            told.insert(told.end(), conflict.begin(), conflict.end());
            EXPECT_EQ(lines, told) << ring.Stderr();
            EXPECT_EQ(client->Read([&](CSiltaNetwork& n) { return n.GetDevice(id)->onlineFlag; }), 0);
        }
    }
    EXPECT_TRUE(a.session.Stop());
    EXPECT_TRUE(b.session.Stop());
}

}  // namespace
}  // namespace silta::test
