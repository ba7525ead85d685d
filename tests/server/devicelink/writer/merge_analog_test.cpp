// Merging a client's gains, PADs and phantom power into the configuration: dual-mic
// partners keep the one PAD compensation the client made, and a restricted account
// leaves waiting only what it changed.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/network/network.h"
#include "server/devicelink/writer/network_copy.h"
#include "server/devicelink/writer/writer_merge.h"

namespace silta {
namespace {

constexpr uint8_t kId = 2;
constexpr uint32_t kIdBit = uint32_t(1) << kId;

CSiltaPrivileges Account(bool admin, bool gain, bool phantom, bool pad) {
    CSiltaPrivileges p;
    if (admin) p.category = CSiltaPrivileges::kAdministrator;
    p.gainMask = gain ? kIdBit : 0;
    p.phantomMask = phantom ? kIdBit : 0;
    p.padMask = pad ? kIdBit : 0;
    return p;
}

struct DualMicCase {
    const char* name;
    DeviceTypeCode type;
    bool card;  // the dual-mic card goes into the first card port
};

// A KW57 with a Z4R-8DualMic card, and a Z4R-FX-8DualMic.
constexpr DualMicCase kDualMics[] = {{"KW57 with Z4R-8DualMic", 5, true}, {"Z4R-FX-8DualMic", 33, false}};

bool PlaceDevice(CSiltaNetwork& n, const DualMicCase& c) {
    CSiltaNetworkLock lock(n);
    if (!n.SetDevice(c.type, kId)) return false;
    if (c.card) n.GetDevice(kId)->SetPortModule(0, CSiltaModuleCode{8, 0});
    return true;
}

// The first channel whose PAD switch also switches another's, and that partner.
std::pair<int, int> PartnerPair(CSiltaDevice& d) {
    const int channels = int(d.GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < channels; ++ch) {
        d.SetPad(ch, 0);
        for (int p = 0; p < channels; ++p) d.SetPad(p, 0);
        d.SetPad(ch, 1);
        for (int p = 0; p < channels; ++p)
            if (p != ch && d.GetPad(p) == 1) return {ch, p};
    }
    return {-1, -1};
}

// Both partners at +20 dB with PAD on.
void PadOnAt20(CSiltaDevice& d, int a, int b) {
    d.SetPad(a, 1);
    d.SetGain(a, 20);
    d.SetGain(b, 20);
}

class DualMicMerge : public ::testing::TestWithParam<DualMicCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlaceDevice(config_, GetParam()));
        ASSERT_TRUE(PlaceDevice(client_, GetParam()));
        std::tie(a_, b_) = PartnerPair(*config_.GetDevice(kId));
        ASSERT_GE(a_, 0) << "no dual-mic partners";
        PadOnAt20(*config_.GetDevice(kId), a_, b_);
        PadOnAt20(*client_.GetDevice(kId), a_, b_);
        // The user switches the PAD off in the document: the client moves both gains.
        client_.GetDevice(kId)->SetPad(a_, 0);
        client_.GetDevice(kId)->SetGain(a_, 35);
        ASSERT_EQ(client_.GetDevice(kId)->GetGain(b_), 35);
    }
    void ExpectBoth35() {
        const CSiltaDevice& d = *config_.GetDevice(kId);
        EXPECT_EQ(d.GetPad(a_), 0);
        EXPECT_EQ(d.GetPad(b_), 0);
        EXPECT_EQ(d.GetGain(a_), 35);
        EXPECT_EQ(d.GetGain(b_), 35) << "the partner moved twice";
    }

    CSiltaNetwork config_;
    CSiltaNetwork client_;
    int a_ = -1;
    int b_ = -1;
};

// A merge online and offline, for an Administrator and for a User with the gain and PAD
// rights, takes the client's gains as they stand; a User with the PAD right alone has
// both gains moved once by the server.
TEST_P(DualMicMerge, ThePadCompensationIsMadeOnce) {
    const std::pair<const char*, CSiltaPrivileges> accounts[] = {
        {"Administrator", Account(true, false, false, false)},
        {"gain and PAD", Account(false, true, false, true)},
        {"PAD alone", Account(false, false, false, true)},
    };
    for (const auto& [name, who] : accounts) {
        for (const bool online : {false, true}) {
            SCOPED_TRACE(std::string(name) + (online ? ", online" : ", offline"));
            SetUp();
            CSiltaNetworkLock lock(config_);
            MergeDevice(*config_.GetDevice(kId), *client_.GetDevice(kId), who, online);
            ExpectBoth35();
        }
    }
}

// The copy that an Administrator's offline Send and a Send All make.
TEST_P(DualMicMerge, ACopyOfTheNetworkKeepsThePartnersGains) {
    CSiltaNetworkLock lock(config_);
    ASSERT_TRUE(CopyTo(client_, config_));
    ExpectBoth35();
}

INSTANTIATE_TEST_SUITE_P(DualMics, DualMicMerge, ::testing::ValuesIn(kDualMics),
                         [](const auto& info) { return std::string(info.param.type == 5 ? "KW57Card" : "FX"); });

// Online, a restricted account's merge leaves waiting only the channels and values it
// changed; an account with every analog right leaves the whole block to the writer.
TEST(MergeWaiting, OnlyWhatTheAccountMayChangeWaits) {
    struct Row {
        const char* name;
        CSiltaPrivileges who;
        bool wholeBlock;
        uint8_t gainChannelFlags;     // on the channel whose gain the client changed
        uint8_t phantomChannelFlags;  // on the channel whose phantom the client changed
    };
    const Row rows[] = {
        {"phantom alone", Account(false, false, true, false), false, 0, kChannelFlagPhantom},
        {"gain alone", Account(false, true, false, false), false, kChannelFlagGainPad, 0},
        {"Administrator", Account(true, false, false, false), true, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CSiltaNetwork config, client;
        ASSERT_TRUE(PlaceDevice(config, kDualMics[0]) && PlaceDevice(client, kDualMics[0]));
        const auto [a, b] = PartnerPair(*config.GetDevice(kId));
        ASSERT_GE(a, 0);
        for (CSiltaNetwork* n : {&config, &client}) {
            CSiltaDevice& d = *n->GetDevice(kId);
            for (int ch : {a, b}) d.SetPad(ch, 0), d.SetPhantom(ch, 0), d.SetGain(ch, 30);
        }
        const int other = a + 1;  // not a partner of a or b
        client.GetDevice(kId)->SetGain(a, 40);
        client.GetDevice(kId)->SetPhantom(other, 1);
        ASSERT_EQ(client.GetDevice(kId)->GetPhantom(b), 0);
        CSiltaDevice& d = *config.GetDevice(kId);
        {
            CSiltaNetworkLock lock(config);
            MergeDevice(d, *client.GetDevice(kId), row.who, true);
        }
        EXPECT_EQ((d.dirtyWord & (kDirtyAnalog | kDirtyAnalog2)) != 0, row.wholeBlock);
        constexpr uint8_t kWaiting = kChannelFlagGainPad | kChannelFlagPhantom;
        EXPECT_EQ(d.GetFlags(a) & kWaiting, row.gainChannelFlags);
        EXPECT_EQ(d.GetFlags(other) & kWaiting, row.phantomChannelFlags);
        EXPECT_EQ(d.GetFlags(b) & kWaiting, 0);
    }
}

}  // namespace
}  // namespace silta
