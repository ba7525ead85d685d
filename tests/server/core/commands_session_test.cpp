// The live edits of online connections: what each applies to the configuration, what
// it marks for the session's writer, what its echo carries and who gets it; the gain
// and PAD rules of GainWrite; connections that name a device that is not there; the
// emulation-mode write through the session.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/device/device.h"
#include "server/core/commands_session.h"
#include "tests/server/core/commands_fixture.h"

namespace silta::test {
namespace {

constexpr uint8_t kPadSlot = 3;    // a Q2R-8MicIn: every channel is a dual-mic input
constexpr uint8_t kLineSlot = 1;   // a Q2R-8LineIn: no PAD switch
constexpr uint8_t kVideoSlot = 4;  // a Canal44: video inputs on channels 0-39, outputs on 40-79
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

// What a connection was sent up to the reply of a NetworkRead it sends now: all that the
// requests and commands it sent before brought it (one connection's requests run in order).
std::vector<std::vector<uint8_t>> ToldBefore(Peer& peer) {
    std::vector<std::vector<uint8_t>> frames;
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

// The edits a peer may aim at any channel: each names a channel of its device.
enum class Edit { kRoute, kVideoRoute, kGain, kPhantom, kVideoName };

constexpr int8_t kSentGain = 12;

// The body of `edit` on `channel` of the device in `slot`; a route's source is channel 5
// of the device in `sourceSlot`, a video route's video channel 2.
std::vector<uint8_t> EditBody(Edit edit, uint8_t slot, uint32_t channel, uint8_t sourceSlot) {
    switch (edit) {
    case Edit::kRoute: return RequestBody(11, AudioOutputMapWriteMessage{slot, channel, {sourceSlot, 5}});
    case Edit::kVideoRoute: return RequestBody(56, VideoOutputMapWriteMessage{slot, channel, 2});
    case Edit::kGain: return RequestBody(10, GainWriteMessage{slot, channel, uint8_t(kSentGain), 0});
    case Edit::kPhantom: return RequestBody(31, PhantomWriteMessage{slot, channel, 1});
    case Edit::kVideoName: return RequestBody(57, NameWriteMessage{slot, channel, u"Cam"});
    }
    return {};
}

// A channel the device counts that is neither input nor output (an empty card port's),
// -1 when it has none.
int ChannelInNoCard(const CSiltaDevice& d) {
    for (int ch = 0; ch < int(d.GetChannelCount(kAllChannelsKind)); ++ch)
        if (!d.IsInput(ch) && d.GetIndexInGroup(ch) < 0) return ch;
    return -1;
}

class SessionCommands : public ::testing::Test {
protected:
    void SetUp() override {
        CSiltaNetworkLock lock(server_.Network());
        ASSERT_TRUE(server_.Network().SetDevice(29, kPadSlot));
        ASSERT_TRUE(server_.Network().SetDevice(69, kVideoSlot));
    }

    CSiltaDevice& Device(uint8_t slot) { return *server_.Network().GetDevice(slot); }

    // Sends a session command, then a NetworkRead; the frames that came before the
    // NetworkRead's reply are what the command sent this connection.
    std::vector<std::vector<uint8_t>> Run(Peer& peer, const std::vector<uint8_t>& body) {
        EXPECT_TRUE(peer.Send(body));
        return ToldBefore(peer);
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
        {"56 video source", Hex("38 04  28 00 00 00  03 00 00 00"), true, true},
        {"57 video name", Hex("39 04  00 00 00 00  04 00 43 00 61 00 6D 00 00 00"), true, false},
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
    EXPECT_EQ(Device(kVideoSlot).Video().GetSource(40), 3);
    EXPECT_EQ(Device(kVideoSlot).Video().GetFlags(40) & kVideoFlagSource, kVideoFlagSource);
    EXPECT_EQ(Device(kVideoSlot).Video().GetName(0), u"Cam");
}

// A route names an output the device has (a peer may send any channel): an audio (11) or
// video (56) route to an input, to a channel in no card or stream, or past what the
// device has, is dropped without an echo to anyone, and nothing is stored or marked for
// the devices. So is a gain (10) or phantom (31) for a channel past the device's or
// without storage, and a video name (57) for a video channel the device lacks.
TEST_F(SessionCommands, ARouteToAChannelThatIsNoOutputIsDropped) {
    constexpr uint8_t kFxSlot = 5;     // a KW57R-FX, MADI CAT streams unassigned: 128 channels
    constexpr uint8_t kKw8meSlot = 6;  // a KW8ME, MADI 1 IN 8, MADI CAT 2 IN 16 without storage
    auto sender = server_.ConnectOnline();
    auto other = server_.ConnectOnline();
    int input = 0;
    uint32_t kw57eChannels = 0;
    {
        CSiltaNetworkLock lock(server_.Network());
        ASSERT_TRUE(server_.Network().SetDevice(46, kFxSlot));
        ASSERT_EQ(Device(kFxSlot).GetChannelCount(kAllChannelsKind), 128u);
        ASSERT_TRUE(server_.Network().SetDevice(9, kKw8meSlot));
        CSiltaDevice& kw8me = Device(kKw8meSlot);
        kw8me.SetMadiStream(0, {0, 8});
        kw8me.SetMadiCatStream(2, {0, 16});
        input = Device(2).InputToChannel(0);  // the KW57E's first input
        ASSERT_TRUE(Device(2).IsInput(input));
        kw57eChannels = Device(2).GetChannelCount(kAllChannelsKind);
    }
    const struct {
        const char* what;
        Edit edit;
        uint8_t slot;
        uint32_t channel;
    } rows[] = {
        {"the KW57E's first input", Edit::kRoute, 2, uint32_t(input)},
        {"a mic input", Edit::kRoute, kPadSlot, 2},
        {"a line input", Edit::kRoute, kLineSlot, 0},
        {"the KW57E's channel one past its count", Edit::kRoute, 2, kw57eChannels},
        {"FX channel 140, past its 128", Edit::kRoute, kFxSlot, 140},
        {"KW8ME channel 12 (MADI CAT, no storage)", Edit::kRoute, kKw8meSlot, 12},
        {"channel 65535 of the mic card", Edit::kRoute, kPadSlot, 0xFFFF},
        {"a video input", Edit::kVideoRoute, kVideoSlot, 0},
        {"video channel 80, past the 80", Edit::kVideoRoute, kVideoSlot, 80},
        {"a video route on a device without video", Edit::kVideoRoute, 2, 40},
        {"gain of the KW57E's channel one past its count", Edit::kGain, 2, kw57eChannels},
        {"gain of FX channel 140", Edit::kGain, kFxSlot, 140},
        {"gain of KW8ME channel 12 (no storage)", Edit::kGain, kKw8meSlot, 12},
        {"gain of channel 65535 of the mic card", Edit::kGain, kPadSlot, 0xFFFF},
        {"phantom of the KW57E's channel one past its count", Edit::kPhantom, 2, kw57eChannels},
        {"phantom of KW8ME channel 12 (no storage)", Edit::kPhantom, kKw8meSlot, 12},
        {"phantom of channel 65535 of the mic card", Edit::kPhantom, kPadSlot, 0xFFFF},
        {"a video name on a device without video", Edit::kVideoName, 2, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        server_.Session().ChangeEvent().Reset();
        EXPECT_TRUE(Run(*sender, EditBody(row.edit, row.slot, row.channel, 1)).empty());
        EXPECT_TRUE(ToldBefore(*other).empty()) << "another console was told";
        EXPECT_FALSE(server_.Session().ChangeEvent().IsSet());
        CSiltaNetworkLock lock(server_.Network());
        const CSiltaDevice& d = Device(row.slot);
        const int ch = int(row.channel);
        CSiltaChannelSource held;
        d.GetSource(ch, held);
        switch (row.edit) {
        case Edit::kRoute:
            EXPECT_NE(held, (CSiltaChannelSource{1, 5}));
            EXPECT_EQ(d.GetFlags(ch) & kChannelFlagSource, 0);
            break;
        case Edit::kVideoRoute:
            EXPECT_NE(d.Video().GetSource(ch), 2);
            EXPECT_EQ(d.Video().GetFlags(ch) & kVideoFlagSource, 0);
            break;
        case Edit::kGain:
            EXPECT_NE(d.GetGain(ch), kSentGain);
            EXPECT_EQ(d.GetFlags(ch) & kChannelFlagGainPad, 0);
            break;
        case Edit::kPhantom:
            EXPECT_EQ(d.GetPhantom(ch), 0);
            EXPECT_EQ(d.GetFlags(ch) & kChannelFlagPhantom, 0);
            break;
        case Edit::kVideoName: EXPECT_EQ(d.Video().GetName(ch), u""); break;
        }
    }
}

// The routing ring (the PC device KW57 at ID 1 with a Z4R-16LineOut in its first port, a
// Q2R-8LineIn at ID 2 whose inputs the map puts on the ring) and a Canal44 at ID 3
// without cards, whose video status gives it inputs 0-3 and outputs 40-43 (every other
// video channel unused).
constexpr const char* kRouteRing =
    "0 5  auto 0064 00DD A01-0005 pc inputmap=000100000000000000000000000000000000000000000000"
    " ports=0D55FFFFFFFFFFFFFFFFFFFFFFFFFFFF\n"
    "1 30 auto 0010 00DD A01-0006 inputmap=000100000000000000000000000000000000000000000000\n"
    "2 69 auto 0011 00DD A01-0007 inputmap=000100000000000000000000000000000000000000000000"
    " vstatus@0=163803E8100000001000000010000000 vstatus@40=20000000200000002000000020000000\n";

// What a simulated device holds that it did not hold before: (group, output) of each
// route of its maps, 4 for the video map's.
std::set<std::pair<size_t, uint16_t>> NewRoutes(const sim::SimDevice& before, const sim::SimDevice& after) {
    std::set<std::pair<size_t, uint16_t>> changed;
    const auto compare = [&](size_t group, const std::map<uint16_t, uint16_t>& was,
                             const std::map<uint16_t, uint16_t>& is) {
        for (const auto& [output, source] : is) {
            const auto held = was.find(output);
            if (source != (held == was.end() ? sim::SimDevice::kDefaultSource : held->second))
                changed.insert({group, output});
        }
    };
    for (size_t g = 0; g < sim::kSimGroups; ++g) compare(g, before.maps[g], after.maps[g]);
    compare(sim::kSimGroups, before.video_map, after.video_map);
    return changed;
}

// Online, against the ring: of routes to every kind of channel, only those to an output
// the device has are echoed to every console, and only they reach the devices (the stop
// writes whatever the session still holds for them). A gain or phantom past the device's
// channels, or a video name for a video channel it lacks, is echoed to no one and writes
// nothing to the devices.
TEST(SessionRoutes, OnlyOutputsTheDevicesHaveTakeARoute) {
    constexpr uint8_t kPc = 0, kLineIn = 1, kCanal = 2;
    CommandServer server({}, kRouteRing);
    server.GoOnline();
    int pcOutputs[2] = {}, pcAbsent = -1, canalAbsent = -1;
    {
        CSiltaNetwork& n = server.Network();
        CSiltaNetworkLock lock(n);
        const CSiltaDevice& pc = *n.GetDevice(kPc);
        pcOutputs[0] = pc.OutputToChannel(0);
        pcOutputs[1] = pc.OutputToChannel(15);
        pcAbsent = ChannelInNoCard(pc);
        canalAbsent = ChannelInNoCard(*n.GetDevice(kCanal));
        ASSERT_TRUE(pcAbsent >= 0 && canalAbsent >= 0);
        ASSERT_EQ(pc.GetChannelCount(kAllChannelsKind), 64u);
        ASSERT_TRUE(n.GetDevice(kLineIn)->IsInput(0));
        const CSiltaVideoChannelSet& video = n.GetDevice(kCanal)->Video();
        ASSERT_TRUE(video.GetKind(0) == kVideoKindInput && video.GetKind(41) == kVideoKindOutput);
        ASSERT_EQ(video.GetKind(44), kVideoKindAbsent);
    }
    const struct {
        const char* what;
        Edit edit;
        uint8_t slot;
        uint32_t channel;
        bool taken;
    } rows[] = {
        {"the PC device's first output", Edit::kRoute, kPc, uint32_t(pcOutputs[0]), true},
        {"the PC device's last output", Edit::kRoute, kPc, uint32_t(pcOutputs[1]), true},
        {"a line input", Edit::kRoute, kLineIn, 0, false},
        {"an empty port's channel", Edit::kRoute, kPc, uint32_t(pcAbsent), false},
        {"a Canal44 channel in no card", Edit::kRoute, kCanal, uint32_t(canalAbsent), false},
        {"the PC device's channel 64, past its count", Edit::kRoute, kPc, 64, false},
        {"channel 0xFFFFFFFF", Edit::kRoute, kPc, 0xFFFFFFFF, false},
        {"video output 42", Edit::kVideoRoute, kCanal, 41, true},
        {"video input 1", Edit::kVideoRoute, kCanal, 0, false},
        {"video channel 45, which the device lacks", Edit::kVideoRoute, kCanal, 44, false},
        {"video channel 81, past the 80", Edit::kVideoRoute, kCanal, 80, false},
        {"a video route on the PC device", Edit::kVideoRoute, kPc, 41, false},
        {"gain of the PC device's channel 64", Edit::kGain, kPc, 64, false},
        {"phantom of channel 0xFFFFFFFF", Edit::kPhantom, kPc, 0xFFFFFFFF, false},
        {"name of video input 1", Edit::kVideoName, kCanal, 0, true},
        {"name of video channel 45, which the device lacks", Edit::kVideoName, kCanal, 44, false},
        {"a video name on the PC device", Edit::kVideoName, kPc, 0, false},
    };
    std::vector<sim::SimDevice> before;
    for (const uint8_t slot : {kPc, kLineIn, kCanal}) before.push_back(server.Ring().Device(slot));
    auto sender = server.ConnectOnline();
    auto other = server.ConnectOnline();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto body = EditBody(row.edit, row.slot, row.channel, kLineIn);
        ASSERT_TRUE(sender->Send(body));
        std::vector<std::vector<uint8_t>> told;
        if (row.taken) told.push_back(body);
        EXPECT_EQ(ToldBefore(*sender), told);
        EXPECT_EQ(ToldBefore(*other), told) << "another console";
    }
    auto admin = server.Connect();
    ASSERT_EQ(StatusOf(admin->Ask(RequestBody(35, SetServerOfflineRequest{Auth(kAdministrator)}))), 0);

    // The main map's outputs 1 and 16 of the PC device, output 2 of the Canal44's video map.
    using Routes = std::set<std::pair<size_t, uint16_t>>;
    EXPECT_EQ(NewRoutes(before[kPc], server.Ring().Device(kPc)), (Routes{{0, 0}, {0, 15}}));
    EXPECT_EQ(NewRoutes(before[kLineIn], server.Ring().Device(kLineIn)), Routes{});
    EXPECT_EQ(NewRoutes(before[kCanal], server.Ring().Device(kCanal)), (Routes{{sim::kSimGroups, 1}}));
    for (const uint8_t slot : {kPc, kLineIn, kCanal}) {
        EXPECT_EQ(server.Ring().Device(slot).analog, before[slot].analog) << "the analog values of slot " << int(slot);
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
