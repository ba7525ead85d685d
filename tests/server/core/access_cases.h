#pragma once
// The access table both access tests run (in process and against the real program):
// what each command needs, the kinds of account, whether one may run a command, and a
// valid body of each code naming the Canal44 in slot 1.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/script/commands_test_support.h"
#include "tests/server/core/commands_fixture.h"

namespace silta::test {

inline constexpr uint8_t kAccessDevice = 1;  // the Canal44 in slot 1

// The PC device KW57 at ID 1, a Canal44 at ID 2 (audio inputs and outputs, video inputs
// and outputs: every kind of channel a command names), a KW57E at ID 3.
inline constexpr const char* kAccessRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 69 auto 0010 00DD A01-0006\n"
    "2 6  auto 0011 00DD A01-0007\n";

// Puts the access ring's Canal44 into `network` as a configuration script holds it.
inline void HoldAccessDevice(CSiltaNetwork& network) {
    ScriptContext context;
    context.network = &network;
    CSiltaNetworkLock lock(network);
    EXPECT_EQ(ExecuteLine(context, u"SetDevice(ID 2, Canal44)"), std::optional<bool>(true));
}

// What a command needs: the command table's level and rights, but for NetworkReadWS (49),
// kept to Administrators on purpose. The table would let any account send it, and it
// replaces the server's configuration with the sender's network before it reads the ring.
struct Needs {
    uint8_t code;
    bool administrators = false;
    uint32_t rights = 0;          // on the named device, for a User
    bool gainOrPad = false;       // GainWrite: either right lets a User change something
    bool offlineAnswer0 = false;  // SetServerOffline answers 0 to anyone while offline
};

// In request order: the connection goes online first, the mode commands come last.
inline const Needs kCommands[] = {
    {2},       {6},         {7},         {8, true},   {9, true},
    {10, false, 0, true},   {11, false, kRightMatrix},             {18, false, kRightLocalSettings},
    {19, false, kRightLocalSettings},    {20, true},  {21, true},  {24, true},  {25, true},
    {26, true}, {27, true}, {28, true},  {29, true},  {30, true},  {31, false, kRightPhantom},
    {36, false, kRightLocalSettings},    {40, true},
    {48, false, kRightGain | kRightPhantom | kRightMatrix | kRightPad},
    {49, true}, {51, true}, {53},        {55, true},  {56, false, kRightMatrix},
    {57, false, kRightLocalSettings},    {3, true},   {35, true, 0, false, true},
    {34, true}, {50, true},
};

struct Account {
    std::string what;
    CSiltaUser user;
    bool administrator = false;
    bool known = true;
    uint32_t missing = 0;      // rights the User lacks on the named device
    bool otherDevice = false;  // the User's rights are on device 2, not 1
};

inline bool Granted(const Needs& n, const Account& a) {
    if (n.offlineAnswer0) return true;
    if (!a.known) return false;
    if (a.administrator) return true;
    if (n.administrators) return false;
    if (n.gainOrPad) return !a.otherDevice && (a.missing & (kRightGain | kRightPad)) != (kRightGain | kRightPad);
    if (n.rights == 0) return true;
    return !a.otherDevice && (a.missing & n.rights) == 0;
}

// The accounts to try, and the stored accounts behind them: an Administrator, a wrong
// password, a User with every right on the device, one whose rights are on another
// device, and one User lacking each right.
struct AccessAccounts {
    std::vector<Account> tried;
    std::vector<CSiltaUserAccount> stored;
};

inline AccessAccounts MakeAccessAccounts() {
    const CSiltaUserAccount all = RightsAccount(u"all", 1u << kAccessDevice);
    AccessAccounts a;
    a.tried = {
        {"Administrator", kAdministrator, true},
        {"wrong password", {u"Administrator", u"guess"}, false, false},
        {"User with every right", all.user},
        {"User with rights on another device only", {u"elsewhere", u"pw"}, false, true, 0, true},
    };
    a.stored = {all, RightsAccount(u"elsewhere", 1u << 2)};
    const std::pair<uint32_t, const char*> rights[] = {{kRightLocalSettings, "local settings"},
                                                       {kRightGain, "gain"},
                                                       {kRightPhantom, "phantom"},
                                                       {kRightMatrix, "matrix"},
                                                       {kRightPad, "PAD"}};
    for (size_t i = 0; i < std::size(rights); ++i) {
        const std::u16string user = u"lacks" + std::u16string(1, char16_t(u'0' + i));
        a.stored.push_back(RightsAccount(user, 1u << kAccessDevice, rights[i].first));
        a.tried.push_back({std::string("User without ") + rights[i].second, {user, u"pw"}, false, true,
                           rights[i].first});
    }
    return a;
}

// A valid body of each code, authorised as `user`.
class Bodies {
public:
    explicit Bodies(const CSiltaUser& user) : auth_(Auth(user)) {
        HoldAccessDevice(network_);
        CSiltaNetworkLock lock(network_);
        const CSiltaDevice& canal = *network_.GetDevice(kAccessDevice);
        input_ = uint32_t(canal.InputToChannel(0));
        output_ = uint32_t(canal.OutputToChannel(0));
        videoInput_ = uint32_t(canal.Video().FindInput(0));
        videoOutput_ = uint32_t(canal.Video().FindOutput(0));
        settings_ = canal.Settings();
    }

    std::vector<uint8_t> For(uint8_t code) {
        constexpr uint8_t d = kAccessDevice;
        CSiltaLocalSettings pc(5);
        pc.SetDeviceId(0);
        CSiltaUserAccount temp;
        temp.user = {u"temp", u"pw"};
        switch (code) {
        case 2: case 8: case 20: case 24: return RequestBody(code, PortRequest{auth_});
        case 3: case 25: case 27: case 35: return RequestBody(code, AuthorizationRequest{auth_});
        case 6: return RequestBody(code, NetworkReadRequest{auth_});
        case 7: case 40: case 48: case 51: return RequestBody(code, NetworkWriteRequest{auth_, 0, &network_});
        case 9: return RequestBody(code, LocalSettingsWriteRequest{auth_, 0, pc});
        case 19: return RequestBody(code, LocalSettingsWriteRequest{auth_, 0, settings_});
        case 18: case 53: return RequestBody(code, DeviceRequest{auth_, 0, d});
        case 21: return RequestBody(code, EmulationModeSetupWriteRequest{auth_});
        case 26: return RequestBody(code, OptionsWriteRequest{auth_});
        case 28: return RequestBody(code, UserAccountWriteRequest{auth_, temp});
        case 29: return RequestBody(code, UserAccountSetRequest{auth_, {u"nobody", u"pw"}, temp});
        case 30: return RequestBody(code, UserAccountRemoveRequest{auth_, {u"nobody", u"pw"}});
        case 34: return RequestBody(code, SetServerOnlineRequest{auth_});
        case 49: case 50: return RequestBody(code, NetworkReadWSRequest{auth_, 0, 255, 0, &network_});
        // Each edit names a channel of the kind it changes: a route, an output.
        case 10: return RequestBody(code, GainWriteMessage{d, input_, 4, 0});
        case 11: return RequestBody(code, AudioOutputMapWriteMessage{d, output_, {0, 3}});
        case 31: return RequestBody(code, PhantomWriteMessage{d, input_, 1});
        case 36: return RequestBody(code, NameWriteMessage{d, input_, u"Kick"});
        case 55: return RequestBody(code, EmulationModeSetupOnlineWriteMessage{d});
        case 56: return RequestBody(code, VideoOutputMapWriteMessage{d, videoOutput_, videoInput_});
        case 57: return RequestBody(code, NameWriteMessage{d, videoInput_, u"Cam"});
        }
        ADD_FAILURE() << "no body for " << int(code);
        return {};
    }

private:
    AuthorizationBlock auth_;
    CSiltaNetwork network_;
    uint32_t input_ = 0;
    uint32_t output_ = 0;
    uint32_t videoInput_ = 0;
    uint32_t videoOutput_ = 0;
    CSiltaLocalSettings settings_;
};

}  // namespace silta::test
