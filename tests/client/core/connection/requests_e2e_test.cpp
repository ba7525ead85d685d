// The client's requests against the real server program, its COM port on a simulated
// ring: every request code with the server state it needs, the status it gets, and for
// a success the reply as the client's records hold it, compared with what the server
// or the simulator holds. Statuses 33 and 2 as the server sends them, read by the status
// reports, and a User's privileges as SetModeOnline brings them.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "client/core/connection/commands_device.h"
#include "client/core/connection/commands_network.h"
#include "client/core/connection/commands_server.h"
#include "client/core/connection/execute_request.h"
#include "client/core/connection/status_report.h"
#include "tests/support/server_process.h"
#include "tests/support/sim_rings.h"

namespace silta::test {
namespace {

const CSiltaUser kAdministrator{u"Administrator", kAdminPassword};

// Takes the notifications of a session; the test double of the online session starts the
// real receive thread on the server connection's session socket.
class RecordingSession : public ISiltaSessionControl, public ISiltaSocketProcessor {
public:
    bool Start(CSiltaNetwork&, const CSiltaConnectionPoint*, const CSiltaUser&, uint8_t, CSiltaServer& server) override {
        server_ = &server;
        ++starts;
        return server.StartReceiving(*this);
    }
    bool Stop() override {
        ++stops;
        if (server_) server_->CloseSession();
        server_ = nullptr;
        return true;
    }
    void ReportRefusal(CSiltaDataBuffer&) override { ++refusals; }
    bool Process(CSiltaDataBuffer& body) override {
        std::lock_guard lock(mutex_);
        codes_.push_back(body.Length() ? body.Bytes()[0] : 0);
        return true;
    }
    // Waits for a notification of `code`.
    bool WaitFor(uint8_t code) {
        const auto end = std::chrono::steady_clock::now() + kHangGuard;
        while (std::chrono::steady_clock::now() < end) {
            {
                std::lock_guard lock(mutex_);
                if (std::find(codes_.begin(), codes_.end(), code) != codes_.end()) return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    int starts = 0, stops = 0, refusals = 0;

private:
    CSiltaServer* server_ = nullptr;
    std::mutex mutex_;
    std::vector<uint8_t> codes_;
};

// The client's side: a server connection and the request path with the status reports.
class Client {
public:
    explicit Client(uint16_t port, const CSiltaUser& user = kAdministrator) : user_(user) {
        server.SetAddress(u"127.0.0.1", port);
        server.SetUser(user);
    }

    // Runs the record (its user set to the client's) and returns the status.
    uint8_t Run(CSiltaSCommand::CInAuthorization& in, ReplyTarget target = {}, CSiltaNetwork* document = nullptr) {
        in.user = &user_;
        context = RequestContext{};
        context.request = &in;
        context.server = &server;
        context.session = &session;
        context.network = document;
        context.target = target;
        const bool ok = ExecuteRequest(context, StatusReporter(data));
        EXPECT_EQ(ok, context.status == 0) << int(context.status);
        return context.status;
    }

    CSiltaServer server;
    RecordingSession session;
    RequestReportData data;
    RequestContext context;

private:
    CSiltaUser user_;
};

// The network as the ring is: KW57 in slot 0, Q2R in slot 1, KW57E in slot 2, and
// `extra` (type, slot) besides.
void FillRingNetwork(CSiltaNetwork& n, std::vector<std::pair<DeviceTypeCode, uint8_t>> extra = {}) {
    CSiltaNetworkLock lock(n);
    ASSERT_TRUE(n.SetDevice(5, 0) && n.SetDevice(30, 1) && n.SetDevice(6, 2));
    for (const auto& [type, slot] : extra) ASSERT_TRUE(n.SetDevice(type, slot));
}

std::vector<uint8_t> Types(const CSiltaNetwork& n) {
    CSiltaNetworkLock lock(n);
    std::vector<uint8_t> types;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot)
        types.push_back(n.GetDevice(slot) ? n.GetDevice(slot)->typeCode : 255);
    return types;
}

std::vector<uint8_t> RingTypes(std::vector<std::pair<DeviceTypeCode, uint8_t>> extra = {}) {
    CSiltaNetwork n;
    FillRingNetwork(n, extra);
    return Types(n);
}

// Writes the configuration offline (only the configuration changes: status 32).
void WriteConfiguration(Client& client, CSiltaNetwork& network) {
    CSiltaSCommandNetworkWrite::CIn write;
    write.network = &network;
    EXPECT_EQ(client.Run(write), 32);
}

// The server's configuration through NetworkRead (6); the status.
uint8_t ReadNetwork(Client& client, CSiltaNetwork& into) {
    CSiltaAudioInputMap map{};
    CSiltaSCommandNetworkRead::CIn read;
    read.inputMap = &map;
    return client.Run(read, &into);
}

TEST(RequestsEndToEnd, EveryRequestCodeAgainstTheRealServer) {
    SimulatedServer server(kThreeDeviceRing);
    ASSERT_NE(server.Port(), 0);
    // A health reading the server must pass on from the Q2R: transceiver 3, 42 degrees.
    server.EditDevice(1, [](sim::SimDevice& d) {
        d.health[0] = 3;
        d.health[31] = 42;
    });
    Client client(server.Port());

    // ---- Options: 25 and 26.
    OptionsReadReply options;
    CSiltaSCommandOptionsRead::CIn readOptions;
    ASSERT_EQ(client.Run(readOptions, &options), 0) << server.Stderr();
    EXPECT_EQ(options.online, 0);
    EXPECT_EQ(options.options.InterfacePort, u"COM1");
    CSiltaOptionsServer changed = options.options;
    changed.UpdatePeriod = 120;
    changed.ReconnectionPeriod = 7000;
    CSiltaSCommandOptionsWrite::CIn writeOptions;
    writeOptions.options = &changed;
    EXPECT_EQ(client.Run(writeOptions), 0);
    OptionsReadReply reread;
    EXPECT_EQ(client.Run(readOptions, &reread), 0);
    EXPECT_EQ(reread.options.UpdatePeriod, 120u);
    EXPECT_EQ(reread.options.ReconnectionPeriod, 7000u);
    EXPECT_EQ(reread.options.InterfacePort, u"COM1");

    // ---- Accounts: 27 to 30.
    auto listed = [&] {
        CSiltaUserList list;
        CSiltaSCommandUserListRead::CIn read;
        EXPECT_EQ(client.Run(read, &list), 0);
        return list.GetAccounts();
    };
    CSiltaUserAccount op;
    op.user = {u"op", u"pw"};
    op.privileges.category = CSiltaPrivileges::kUser;
    op.privileges.gainMask = 0b110;
    op.privileges.padMask = 1u << 23;
    CSiltaSCommandUserAccountWrite::CIn add;
    add.account = &op;
    EXPECT_EQ(client.Run(add), 0);
    auto accounts = listed();
    ASSERT_EQ(accounts.count(op.user), 1u);
    EXPECT_EQ(accounts.at(op.user), op.privileges);

    CSiltaUserAccount renamed = op;
    renamed.user.password = u"pw2";
    renamed.privileges.matrixMask = 0xFFFFFF;
    CSiltaSCommandUserAccountSet::CIn set;
    set.oldUser = &op.user;
    set.account = &renamed;
    EXPECT_EQ(client.Run(set), 0);
    accounts = listed();
    EXPECT_EQ(accounts.count(op.user), 0u);
    ASSERT_EQ(accounts.count(renamed.user), 1u);
    EXPECT_EQ(accounts.at(renamed.user), renamed.privileges);

    CSiltaSCommandUserAccountRemove::CIn remove;
    remove.removed = &renamed.user;
    EXPECT_EQ(client.Run(remove), 0);
    EXPECT_EQ(listed().count(renamed.user), 0u);

    // ---- The configuration offline: 7, 40, 48, 51 write it, 6 reads it back.
    CSiltaNetwork document;
    FillRingNetwork(document);
    {
        CSiltaNetworkLock lock(document);
        document.name = u"Stage left";
        document.GetDevice(1)->SetName(u"Q2R");
        document.GetDevice(1)->SetGain(0, 12);
    }
    WriteConfiguration(client, document);
    CSiltaNetwork read;
    ASSERT_EQ(ReadNetwork(client, read), 0);
    EXPECT_EQ(Types(read), RingTypes());
    {
        CSiltaNetworkLock lock(read);
        EXPECT_EQ(read.name, u"Stage left");
        EXPECT_EQ(read.online, 0);
        EXPECT_EQ(read.GetDevice(1)->GetDeviceName(), u"Q2R");
        EXPECT_EQ(read.GetDevice(1)->GetGain(0), 12);
    }
    // The network as the server holds it, sent back in the other write forms. Offline
    // 40 updates the configuration only; the workstation write compares the network with
    // the ring, whose port settings the simulator leaves undefined (status 2, asking to
    // proceed); the workstation write-all answers plainly.
    const std::pair<uint8_t, uint8_t> writes[] = {{40, 32}, {48, 2}, {51, 0}};
    for (const auto& [code, status] : writes) {
        SCOPED_TRACE("write " + std::to_string(code));
        CSiltaSCommandNetworkWrite::CIn write;
        write.code = code;
        write.network = &read;
        EXPECT_EQ(client.Run(write, {}, &read), status);
        if (status == 2) {
            EXPECT_EQ(client.context.messageText.rfind(u"Network discrepancy.\nID 1-KW57 has different settings for ports", 0), 0u);
            EXPECT_EQ(client.context.messageStyle, kStyleQuestion);
        }
    }

    // ---- One device through the port (the PC device) or by its slot: 8, 18, 9, 19.
    LocalSettingsReply pcSettings;
    CSiltaSCommandLocalSettingsRead::CIn localRead;
    ASSERT_EQ(client.Run(localRead, &pcSettings), 0);
    EXPECT_EQ(pcSettings.settings.typeCode, 5);
    EXPECT_EQ(pcSettings.settings.id, 0);
    LocalSettingsReply q2rSettings;
    CSiltaSCommandLocalSettingsNetworkRead::CIn networkLocalRead;
    networkLocalRead.deviceId = 1;
    ASSERT_EQ(client.Run(networkLocalRead, &q2rSettings), 0);
    EXPECT_EQ(q2rSettings.settings.typeCode, 30);
    EXPECT_EQ(q2rSettings.settings.id, 1);
    CSiltaSCommandLocalSettingsWrite::CIn localWrite;
    localWrite.settings = &pcSettings.settings;
    EXPECT_EQ(client.Run(localWrite), 0);
    CSiltaSCommandLocalSettingsNetworkWrite::CIn networkLocalWrite;
    networkLocalWrite.settings = &q2rSettings.settings;
    EXPECT_EQ(client.Run(networkLocalWrite), 0);

    // ---- Emulation mode of the PC device: 20, 24, 21.
    CSiltaEmulationModeSetup autoSetup;
    CSiltaSCommandEmulationModeAutoSetupRead::CIn autoRead;
    EXPECT_EQ(client.Run(autoRead, &autoSetup), 0);
    EmulationModeSetupReadReply setupRead;
    CSiltaSCommandEmulationModeSetupRead::CIn emulationRead;
    ASSERT_EQ(client.Run(emulationRead, &setupRead), 0);
    EXPECT_EQ(setupRead.deviceId, 0);
    EXPECT_EQ(setupRead.typeCode, 5);
    CSiltaSCommandEmulationModeSetupWrite::CIn emulationWrite;
    emulationWrite.setup = &setupRead.setup;
    EXPECT_EQ(client.Run(emulationWrite), 0);

    // ---- Health of the Q2R: 53, as the simulator holds it.
    CSiltaHealth health;
    CSiltaSCommandHealthRead::CIn healthRead;
    healthRead.deviceId = 1;
    ASSERT_EQ(client.Run(healthRead, &health), 0);
    EXPECT_EQ(health.links[0].transceiver, 3);
    EXPECT_EQ(health.readings[health_reading::kTemperature], 42);

    // ---- The client's network sent with the read: 49.
    CSiltaNetwork readWS;
    CSiltaSCommandNetworkReadWS::CIn networkReadWS;
    networkReadWS.network = &document;
    ASSERT_EQ(client.Run(networkReadWS, &readWS), 0);
    EXPECT_EQ(Types(readWS), RingTypes());

    // ---- Online: 34 starts the server's session, 2 the client's, 35 and 50 stop and
    // start the server's again, 3 ends them.
    CSiltaSCommandSetServerOnline::CIn serverOnline;
    EXPECT_EQ(client.Run(serverOnline), 0);
    CSiltaNetwork live;
    SetModeOnlineTarget online{&live};
    CSiltaSCommandSetModeOnline::CIn modeOnline;
    ASSERT_EQ(client.Run(modeOnline, &online), 0);
    EXPECT_EQ(client.session.starts, 1);
    EXPECT_EQ(Types(live), RingTypes());
    {
        CSiltaNetworkLock lock(live);
        EXPECT_EQ(live.online, 1);
        EXPECT_EQ(live.name, u"Stage left");
    }
    EXPECT_TRUE(client.server.Privileges().IsAdministrator());
    EXPECT_TRUE(client.session.WaitFor(4)) << "no network update on the session";

    CSiltaSCommandSetServerOffline::CIn serverOffline;
    EXPECT_EQ(client.Run(serverOffline), 0);
    CSiltaSCommandSetServerOnlineWS::CIn serverOnlineWS;
    serverOnlineWS.network = &document;
    EXPECT_EQ(client.Run(serverOnlineWS), 0);
    OptionsReadReply whileOnline;
    EXPECT_EQ(client.Run(readOptions, &whileOnline), 0);
    EXPECT_EQ(whileOnline.online, 1);

    CSiltaSCommandSetModeOffline::CIn modeOffline;
    EXPECT_EQ(client.Run(modeOffline), 0);
    EXPECT_EQ(client.session.stops, 1);
    EXPECT_EQ(client.server.Session(), nullptr);
    OptionsReadReply afterwards;
    EXPECT_EQ(client.Run(readOptions, &afterwards), 0);
    EXPECT_EQ(afterwards.online, 0);
}

TEST(RequestsEndToEnd, AbsentDevicesAndADiscrepancyAsTheServerSendsThem) {
    SimulatedServer server(kThreeDeviceRing);
    ASSERT_NE(server.Port(), 0);
    Client client(server.Port());

    // A configured device in slot 5 that the ring lacks: the server asks (status 33).
    CSiltaNetwork withAbsent;
    FillRingNetwork(withAbsent, {{30, 5}});
    WriteConfiguration(client, withAbsent);
    CSiltaSCommandSetServerOnline::CIn serverOnline;
    EXPECT_EQ(client.Run(serverOnline, {}, &withAbsent), 33);
    EXPECT_EQ(client.context.messageText,
              u"Device ID 6 is absent in the physical network.\n\nDiscard missed device?");
    EXPECT_EQ(client.context.messageStyle, kStyleNone);

    // Answered "discard": the server goes online with the devices of the ring.
    serverOnline.absentDevicesMode = 0;
    EXPECT_EQ(client.Run(serverOnline, {}, &withAbsent), 0);

    // Online, a network that lacks the configuration's KW57E differs: status 2 with the
    // configuration's scan state, compared with the document.
    CSiltaNetwork document;
    ASSERT_EQ(ReadNetwork(client, document), 0);
    ASSERT_EQ(Types(document), RingTypes());
    {
        CSiltaNetworkLock lock(document);
        ASSERT_FALSE(document.SetDevice(255, 2));
    }
    CSiltaSCommandNetworkWrite::CIn write;
    write.network = &document;
    EXPECT_EQ(client.Run(write, {}, &document), 2);
    EXPECT_EQ(client.context.messageText, u"Network discrepancy.\nDevice ID 3 is present.\n\nProceed anyway?");
    EXPECT_EQ(client.context.messageStyle, kStyleQuestion);
}

TEST(RequestsEndToEnd, AUsersPrivilegesComeWithSetModeOnline) {
    SimulatedServer server(kThreeDeviceRing);
    ASSERT_NE(server.Port(), 0);
    Client admin(server.Port());
    CSiltaUserAccount user;
    user.user = {u"stage", u"hand"};
    user.privileges.category = CSiltaPrivileges::kUser;
    user.privileges.localSettingsMask = 0x000001;
    user.privileges.gainMask = 0x000002;
    user.privileges.phantomMask = 0x000004;
    user.privileges.matrixMask = 0x000008;
    user.privileges.padMask = 0x800000;
    CSiltaSCommandUserAccountWrite::CIn add;
    add.account = &user;
    ASSERT_EQ(admin.Run(add), 0);

    Client client(server.Port(), user.user);
    CSiltaNetwork live;
    SetModeOnlineTarget online{&live};
    CSiltaSCommandSetModeOnline::CIn modeOnline;
    ASSERT_EQ(client.Run(modeOnline, &online), 0);
    EXPECT_EQ(online.privileges, user.privileges);
    EXPECT_EQ(client.server.Privileges(), user.privileges);
    EXPECT_EQ(client.server.Account().user, user.user);

    // A User may not take the server offline: refused, and the report says so.
    CSiltaSCommandSetModeOffline::CIn modeOffline;
    EXPECT_EQ(client.Run(modeOffline), 1);
    EXPECT_EQ(client.session.stops, 1);
    EXPECT_FALSE(client.context.messageText.empty());
}

}  // namespace
}  // namespace silta::test
