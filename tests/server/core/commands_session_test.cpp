// The live edits of online connections: what each applies to the configuration, what
// it marks for the session's writer, what its echo carries and who gets it; the gain
// and PAD rules of GainWrite; connections that name a device that is not there; the
// emulation-mode write through the session.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/device/device.h"
#include "server/core/commands_session.h"
#include "tests/server/core/commands_fixture.h"

namespace silta::test {
namespace {

constexpr uint8_t kPadSlot = 3;    // a Q2R-8MicIn: every channel is a dual-mic input
constexpr uint8_t kLineSlot = 1;   // a Q2R-8LineIn: no PAD switch
constexpr uint8_t kEmptySlot = 7;

const CSiltaUser kBoth{u"both", u"pw"};
const CSiltaUser kGainOnly{u"gain", u"pw"};
const CSiltaUser kPadOnly{u"pad", u"pw"};
const CSiltaUser kNeither{u"neither", u"pw"};

std::vector<CSiltaUserAccount> Accounts() {
    const uint32_t slots = (1u << kPadSlot) | (1u << kLineSlot);
    return {RightsAccount(kBoth.name, slots), RightsAccount(kGainOnly.name, slots, kRightPad),
            RightsAccount(kPadOnly.name, slots, kRightGain),
            RightsAccount(kNeither.name, slots, kRightGain | kRightPad)};
}

class SessionCommands : public ::testing::Test {
protected:
    void SetUp() override {
        CSiltaNetworkLock lock(server_.Network());
        ASSERT_TRUE(server_.Network().SetDevice(29, kPadSlot));
    }

    CSiltaDevice& Device(uint8_t slot) { return *server_.Network().GetDevice(slot); }

    // Sends a session command, then a NetworkRead; the frames that came before the
    // NetworkRead's reply are what the command sent this connection.
    std::vector<std::vector<uint8_t>> Run(Peer& peer, const std::vector<uint8_t>& body) {
        std::vector<std::vector<uint8_t>> frames;
        EXPECT_TRUE(peer.Send(body));
        EXPECT_TRUE(peer.Send(RequestBody(6, NetworkReadRequest{Auth(kAdministrator)})));
        for (;;) {
            auto frame = peer.Receive();
            if (!frame) {
                ADD_FAILURE() << "the connection ended";
                return frames;
            }
            if (CodeOf(frame) == 6) return frames;
            frames.push_back(std::move(*frame));
        }
    }

    CommandServer server_{Accounts()};
};

TEST_F(SessionCommands, GainWriteFollowsTheGainAndPadRights) {
    struct Row {
        const char* what;
        CSiltaUser user;
        uint8_t slot;
        int8_t heldGain;
        uint8_t heldPad;
        GainWriteMessage sent;  // device and channel filled in below
        bool echoed;
        int8_t gain;  // held afterwards, and echoed
        uint8_t pad;
    };
    const Row rows[] = {
        {"both rights set exactly what was sent", kBoth, kPadSlot, 30, 0, {0, 0, 20, 1}, true, 20, 1},
        {"Administrator likewise", kAdministrator, kPadSlot, 30, 1, {0, 0, 25, 0}, true, 25, 0},
        {"PAD alone switched on moves the gain down 15", kPadOnly, kPadSlot, 30, 0, {0, 0, 50, 1}, true, 15, 1},
        {"PAD alone switched off moves it back up", kPadOnly, kPadSlot, 15, 1, {0, 0, 50, 0}, true, 30, 0},
        {"PAD alone, PAD unchanged: nothing moves", kPadOnly, kPadSlot, 30, 1, {0, 0, 50, 1}, true, 30, 1},
        {"gain alone: the sent PAD is dropped", kGainOnly, kPadSlot, 30, 0, {0, 0, 12, 1}, true, 12, 0},
        {"no PAD switch on this connector: held PAD echoed", kBoth, kLineSlot, 10, 0, {0, 0, 4, 1}, true, 4, 0},
        {"neither right: nothing changes, no echo", kNeither, kPadSlot, 30, 0, {0, 0, 20, 1}, false, 30, 0},
    };
    auto observer = server_.ConnectOnline();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        {
            CSiltaNetworkLock lock(server_.Network());
            CSiltaDevice& d = Device(row.slot);
            d.SetGain(0, row.heldGain);
            d.SetPad(0, row.heldPad);
            d.ClearFlags(0, 0xFF);
        }
        server_.Session().ChangeEvent().Reset();
        auto sender = server_.ConnectOnline(row.user);
        GainWriteMessage sent = row.sent;
        sent.deviceId = row.slot;
        const auto own = Run(*sender, RequestBody(10, sent));

        {
            CSiltaNetworkLock lock(server_.Network());
            EXPECT_EQ(Device(row.slot).GetGain(0), row.gain);
            EXPECT_EQ(Device(row.slot).GetPad(0), row.pad);
            EXPECT_EQ(Device(row.slot).GetFlags(0) & kChannelFlagGainPad, row.echoed ? kChannelFlagGainPad : 0);
        }
        EXPECT_EQ(server_.Session().ChangeEvent().IsSet(), row.echoed);
        // Code, device ID, channel dword, gain, PAD.
        const std::vector<uint8_t> echo{10, row.slot, 0, 0, 0, 0, uint8_t(row.gain), row.pad};
        if (row.echoed) {
            ASSERT_EQ(own.size(), 1u);  // the sender too
            EXPECT_EQ(ToHex(own[0]), ToHex(echo));
            EXPECT_EQ(ToHex(observer->Receive().value_or(std::vector<uint8_t>{})), ToHex(echo));
        } else {
            EXPECT_TRUE(own.empty());
        }
        EXPECT_FALSE(observer->HasPending());
    }
}

TEST_F(SessionCommands, PadCompensationStaysWithinTheGainRange) {
    int8_t low = 0;
    {
        CSiltaNetworkLock lock(server_.Network());
        CSiltaDevice& d = Device(kPadSlot);
        low = d.GetGainMin(0);
        d.SetGain(0, int8_t(low + 3));
        d.SetPad(0, 0);
        EXPECT_EQ(PadCompensatedGain(d, 0, true), low);
    }
    auto sender = server_.ConnectOnline(kPadOnly);
    const auto own = Run(*sender, RequestBody(10, GainWriteMessage{kPadSlot, 0, 0, 1}));
    ASSERT_EQ(own.size(), 1u);
    GainWriteMessage echo;
    ASSERT_TRUE(Decode(own[0], 1, echo));
    EXPECT_EQ(int8_t(echo.gain), low);
    EXPECT_EQ(echo.pad, 1);
}

// A PAD switched on a dual-mic input moves its partner's gain 15 dB in every client's
// model when the echo arrives; where the device cannot hold that gain, the server holds
// another, and an echo of the partner follows, so every client ends with what the server
// holds. Where it can, the one echo says it all.
TEST_F(SessionCommands, APadSwitchEchoesThePartnerWhoseGainTheDeviceHoldsOtherwise) {
    // In place of the Q2R-8MicIn, which the accounts have rights to: a KW57 with a
    // Z4R-8DualMic card, whose channels ch and ch + 8 share PAD.
    constexpr uint8_t kDualSlot = kPadSlot;
    constexpr int kCh = 2, kPartner = 10;
    constexpr int kPadConnector = 5;
    {
        CSiltaNetworkLock lock(server_.Network());
        ASSERT_TRUE(server_.Network().SetDevice(5, kDualSlot));
        Device(kDualSlot).SetPortModule(0, {0x08, 0x00});
        ASSERT_EQ(Device(kDualSlot).GetConnectorKind(kCh), kPadConnector);
        ASSERT_EQ(Device(kDualSlot).GetConnectorKind(kPartner), kPadConnector);
    }
    struct Row {
        const char* what;
        CSiltaUser user;
        int8_t partnerGain;  // before, with both PADs off
        bool partnerEchoed;
    };
    const Row rows[] = {
        {"a gain 15 dB down the device holds", kBoth, 30, false},
        {"a gain 15 dB down below what the device holds", kBoth, 0, true},
        {"PAD alone, below what the device holds", kPadOnly, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CSiltaNetwork client;  // a client's model, which takes the echoes as the server sends them
        {
            CSiltaNetworkLock lock(server_.Network());
            CSiltaDevice& d = Device(kDualSlot);
            d.SetPad(kCh, 0);
            d.SetGain(kCh, 30);
            d.SetGain(kPartner, row.partnerGain);
            d.ClearFlags(kCh, 0xFF);
            d.ClearFlags(kPartner, 0xFF);
            CSiltaNetworkLock clientLock(client);
            ASSERT_TRUE(client.SetDevice(5, kDualSlot));
            CSiltaDevice& c = *client.GetDevice(kDualSlot);
            c.SetPortModule(0, {0x08, 0x00});
            for (const int ch : {kCh, kPartner}) {
                c.SetGain(ch, d.GetGain(ch));
                c.SetPad(ch, d.GetPad(ch));
            }
        }
        auto observer = server_.ConnectOnline();
        auto sender = server_.ConnectOnline(row.user);
        const auto own = Run(*sender, RequestBody(10, GainWriteMessage{kDualSlot, kCh, 30, 1}));
        ASSERT_EQ(own.size(), row.partnerEchoed ? 2u : 1u);
        std::vector<GainWriteMessage> echoes;
        for (const auto& frame : own) {
            ASSERT_TRUE(Decode(frame, 1, echoes.emplace_back()));
            EXPECT_EQ(ToHex(observer->Receive().value_or(std::vector<uint8_t>{})), ToHex(frame)) << "every client";
        }
        EXPECT_EQ(echoes[0].channel, uint32_t(kCh)) << "the channel's echo first";
        CSiltaNetworkLock lock(server_.Network());
        CSiltaNetworkLock clientLock(client);
        CSiltaDevice& c = *client.GetDevice(kDualSlot);
        for (const GainWriteMessage& e : echoes) {
            c.SetGain(int(e.channel), int8_t(e.gain));
            c.SetPad(int(e.channel), e.pad);
        }
        for (const int ch : {kCh, kPartner}) {
            EXPECT_EQ(c.GetGain(ch), Device(kDualSlot).GetGain(ch)) << "channel " << ch;
            EXPECT_EQ(c.GetPad(ch), Device(kDualSlot).GetPad(ch)) << "channel " << ch;
        }
        EXPECT_EQ(Device(kDualSlot).GetPad(kPartner), 1);
    }
}

TEST_F(SessionCommands, EditsApplyMarkAndEcho) {
    auto sender = server_.ConnectOnline();
    auto other = server_.ConnectOnline();
    uint8_t output = 0;  // the KW57E's first output
    {
        CSiltaNetworkLock lock(server_.Network());
        output = uint8_t(Device(2).OutputToChannel(0));
    }
    struct Row {
        const char* what;
        std::vector<uint8_t> body;  // by hand: code, device ID, then the fields
        bool toSender;
        bool wakesWriter;
    };
    const Row rows[] = {
        {"11 output source", {0x0B, 0x02, output, 0x00, 0x00, 0x00, 0x01, 0x05, 0x00}, true, true},
        {"31 phantom", Hex("1F 03  02 00 00 00  01"), true, true},
        {"36 channel name", Hex("24 01  01 00 00 00  05 00 4B 00 69 00 63 00 6B 00 00 00"), true, false},
        {"56 video source", Hex("38 02  28 00 00 00  03 00 00 00"), true, true},
        {"57 video name", Hex("39 02  00 00 00 00  04 00 43 00 61 00 6D 00 00 00"), true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        server_.Session().ChangeEvent().Reset();
        const auto own = Run(*sender, row.body);
        EXPECT_EQ(own.size(), row.toSender ? 1u : 0u);
        if (row.toSender && !own.empty()) {
            EXPECT_EQ(ToHex(own[0]), ToHex(row.body));
        }
        EXPECT_EQ(ToHex(other->Receive().value_or(std::vector<uint8_t>{})), ToHex(row.body));
        EXPECT_EQ(server_.Session().ChangeEvent().IsSet(), row.wakesWriter);
    }
    CSiltaNetworkLock lock(server_.Network());
    CSiltaChannelSource source;
    Device(2).GetSource(output, source);
    EXPECT_EQ(source, (CSiltaChannelSource{1, 5}));
    EXPECT_EQ(Device(2).GetFlags(output) & kChannelFlagSource, kChannelFlagSource);
    EXPECT_EQ(Device(3).GetPhantom(2), 1);
    EXPECT_EQ(Device(3).GetFlags(2) & kChannelFlagPhantom, kChannelFlagPhantom);
    EXPECT_EQ(Device(1).GetName(1), u"Kick");
    EXPECT_EQ(Device(1).GetFlags(1) & kChannelFlagName, 0);  // names are not sent to devices
    EXPECT_EQ(Device(2).Video().GetSource(40), 3);
    EXPECT_EQ(Device(2).Video().GetFlags(40) & kVideoFlagSource, kVideoFlagSource);
    EXPECT_EQ(Device(2).Video().GetName(0), u"Cam");
}

// A route to a channel that lives in no stream stores nothing, and every client is told
// so: the echo carries "no source", not the route asked for.
TEST_F(SessionCommands, ARouteToAChannelInNoStreamEchoesNoSource) {
    constexpr uint8_t kFxSlot = 5;     // a KW57R-FX, MADI CAT streams unassigned: 128 channels
    constexpr uint8_t kKw8meSlot = 6;  // a KW8ME, MADI 1 IN 8, MADI CAT 2 IN 16 without storage
    {
        CSiltaNetworkLock lock(server_.Network());
        ASSERT_TRUE(server_.Network().SetDevice(46, kFxSlot));
        ASSERT_TRUE(server_.Network().SetDevice(9, kKw8meSlot));
        CSiltaDevice& kw8me = Device(kKw8meSlot);
        kw8me.SetMadiStream(0, {0, 8});
        kw8me.SetMadiCatStream(2, {0, 16});
    }
    auto sender = server_.ConnectOnline();
    auto other = server_.ConnectOnline();
    const struct {
        const char* what;
        std::vector<uint8_t> body;  // code, device ID, channel, then source device 1, channel 5
        std::vector<uint8_t> echo;
    } rows[] = {
        {"FX channel 140", Hex("0B 05  8C 00 00 00  01 05 00"), Hex("0B 05  8C 00 00 00  FF FF FF")},
        {"KW8ME channel 12 (MADI CAT)", Hex("0B 06  0C 00 00 00  01 05 00"), Hex("0B 06  0C 00 00 00  FF FF FF")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto own = Run(*sender, row.body);
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(ToHex(own[0]), ToHex(row.echo));
        EXPECT_EQ(ToHex(other->Receive().value_or(std::vector<uint8_t>{})), ToHex(row.echo));
    }
}

// A route names an output (a peer may send any channel): one to an input is dropped
// without an echo, and nothing is stored or marked for the devices.
TEST_F(SessionCommands, ARouteToAChannelThatIsNoOutputIsDropped) {
    auto sender = server_.ConnectOnline();
    int input = 0;
    {
        CSiltaNetworkLock lock(server_.Network());
        input = Device(2).InputToChannel(0);  // the KW57E's first input
        ASSERT_TRUE(Device(2).IsInput(input));
    }
    const struct {
        const char* what;
        uint8_t slot;
        uint32_t channel;
    } rows[] = {
        {"the KW57E's first input", 2, uint32_t(input)},
        {"a mic input", kPadSlot, 2},
        {"a line input", kLineSlot, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        server_.Session().ChangeEvent().Reset();
        EXPECT_TRUE(Run(*sender, RequestBody(11, AudioOutputMapWriteMessage{row.slot, row.channel, {1, 5}})).empty());
        EXPECT_FALSE(server_.Session().ChangeEvent().IsSet());
        CSiltaNetworkLock lock(server_.Network());
        CSiltaChannelSource held;
        Device(row.slot).GetSource(int(row.channel), held);
        EXPECT_NE(held, (CSiltaChannelSource{1, 5}));
        EXPECT_EQ(Device(row.slot).GetFlags(int(row.channel)) & kChannelFlagSource, 0);
    }
}

TEST_F(SessionCommands, ADeviceThatIsNotThereEndsTheConnection) {
    struct Row {
        const char* what;
        CSiltaUser user;
        std::vector<uint8_t> body;
        bool ends;
    };
    const Row rows[] = {
        {"ID 24", kAdministrator, RequestBody(31, PhantomWriteMessage{24, 0, 1}), true},
        {"ID 255", kAdministrator, RequestBody(36, NameWriteMessage{255, 0, u"x"}), true},
        {"an empty slot", kAdministrator, RequestBody(11, AudioOutputMapWriteMessage{kEmptySlot, 0, {}}), true},
        {"gain on an empty slot", kAdministrator, RequestBody(10, GainWriteMessage{kEmptySlot, 0, 1, 0}), true},
        {"ID 33 is not read as 1 for a User with rights on 1", kBoth, RequestBody(31, PhantomWriteMessage{33, 0, 1}),
         true},
        {"an empty slot, but denied first: dropped", kNeither, RequestBody(57, NameWriteMessage{kEmptySlot, 0, u"x"}),
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto peer = server_.ConnectOnline(row.user);
        if (row.ends) {
            ASSERT_TRUE(peer->Send(row.body));
            EXPECT_TRUE(peer->ClosedWithoutReply());
        } else {
            EXPECT_TRUE(Run(*peer, row.body).empty());
        }
    }
}

TEST_F(SessionCommands, EmulationSetupNeedsABrandTheDeviceSupports) {
    auto sender = server_.ConnectOnline();
    auto other = server_.ConnectOnline();
    CSiltaEmulationModeSetup setup;
    setup.brand = 1;  // only the emulation types can be connected to it
    setup.channelGroup = 0;
    // The Q2R in slot 1 cannot: status 14, nothing stored, no echo.
    auto own = Run(*sender, RequestBody(55, EmulationModeSetupOnlineWriteMessage{kLineSlot, setup}));
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(ToHex(own[0]), ToHex(Hex("37 0E")));
    EXPECT_FALSE(other->HasPending());
    {
        CSiltaNetworkLock lock(server_.Network());
        EXPECT_EQ(Device(kLineSlot).emulation, CSiltaEmulationModeSetup{});
    }
    // The KW57 in slot 0 can; offline the configuration alone takes it, and every online
    // connection, the sender too, is told.
    const auto message = RequestBody(55, EmulationModeSetupOnlineWriteMessage{0, setup});
    own = Run(*sender, message);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0], message);
    EXPECT_EQ(other->Receive(), message);
    CSiltaNetworkLock lock(server_.Network());
    EXPECT_FALSE(EmulationModeSetupDiffers(Device(0).emulation, setup));
}

TEST_F(SessionCommands, EmulationSetupTheDeviceRefusesIsNotKept) {
    server_.GoOnline();
    auto sender = server_.ConnectOnline();
    CSiltaEmulationModeSetup before;
    {
        CSiltaNetworkLock lock(server_.Network());
        before = Device(0).emulation;
    }
    CSiltaEmulationModeSetup setup;
    setup.brand = 1;
    setup.channelGroup = 2;
    server_.Ring().InjectFault({.device = 0, .kind = sim::SimFaultKind::NoAnswer});
    const auto own = Run(*sender, RequestBody(55, EmulationModeSetupOnlineWriteMessage{0, setup}));
    server_.Ring().InjectFault({.device = 0, .kind = sim::SimFaultKind::None});
    // The failed instruction's status; no echo.
    ASSERT_EQ(own.size(), 1u);
    ASSERT_GE(own[0].size(), 2u);
    EXPECT_EQ(own[0][0], 55);
    EXPECT_EQ(own[0][1], uint8_t(ServerStatus::InstructionFailed));
    CSiltaNetworkLock lock(server_.Network());
    EXPECT_FALSE(EmulationModeSetupDiffers(Device(0).emulation, before));
}

TEST_F(SessionCommands, AFailedEmulationWriteAnswersCodeAndStatusOnly) {
    server_.GoOnline();
    auto sender = server_.ConnectOnline();
    CSiltaEmulationModeSetup setup;
    setup.brand = 1;
    setup.channelGroup = 2;
    for (const sim::SimFaultKind fault : {sim::SimFaultKind::NoAnswer, sim::SimFaultKind::WrongChecksum}) {
        SCOPED_TRACE(int(fault));
        server_.Ring().InjectFault({.device = 0, .kind = fault});
        const auto own = Run(*sender, RequestBody(55, EmulationModeSetupOnlineWriteMessage{0, setup}));
        server_.Ring().InjectFault({.device = 0, .kind = sim::SimFaultKind::None});
        // Two bytes: the client tells a refusal from an echo by that length.
        ASSERT_EQ(own.size(), 1u);
        ASSERT_EQ(own[0].size(), 2u);
        EXPECT_EQ(own[0][0], 55);
        EXPECT_NE(own[0][1], 0);
    }
}

}  // namespace
}  // namespace silta::test
