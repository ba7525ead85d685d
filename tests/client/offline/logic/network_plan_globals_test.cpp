// The global handlers of the network plan: the audio input list follows kind, speed,
// rate class, console control and System Ethernet, and the rows follow the globals.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "client/core/document/client_network.h"
#include "client/offline/logic/apply_plan.h"
#include "client/offline/logic/network_plan.h"
#include "tests/client/offline/logic/plan_test_networks.h"

namespace silta {
namespace {

std::vector<int> BlockData(const CSiltaPlanItems& items) {
    std::vector<int> out;
    for (const CSiltaPlanItem& i : items) out.push_back(i.data);
    return out;
}

struct AudioListCase {
    PlanKind kind;
    bool digico;
    uint8_t fibre;
    uint8_t rate;
    bool ethernet;
    std::u16string firstText;
    std::u16string lastText;
    size_t count;
};

TEST(NetworkPlanGlobalsTest, AudioInputListsByKindSpeedRateAndConsoleControl) {
    const std::vector<AudioListCase> cases = {
        {PlanKind::kSiltavox, false, 0, 1, true, u"256", u"504", 11},
        {PlanKind::kSiltavox, false, 0, 3, true, u"128", u"252", 11},
        {PlanKind::kSiltavox, false, 0, 5, true, u"64", u"126", 11},
        {PlanKind::kConverter, false, 1, 1, true, u"768", u"1016", 11},
        {PlanKind::kSiltavox, false, 1, 3, true, u"384", u"508", 11},
        {PlanKind::kSiltavox, false, 1, 4, true, u"192", u"254", 11},
        {PlanKind::kSiltavox, true, 0, 1, false, u"504", u"504", 1},
        {PlanKind::kSiltavox, true, 0, 1, true, u"384", u"384", 1},
        {PlanKind::kSiltavox, true, 1, 0, false, u"1016", u"1016", 1},
        {PlanKind::kSiltavox, true, 1, 1, true, u"896", u"896", 1},
        {PlanKind::kSiltavox, true, 0, 3, false, u"252", u"252", 1},
        {PlanKind::kSiltavox, true, 0, 2, true, u"192", u"192", 1},
        {PlanKind::kSiltavox, true, 1, 3, false, u"508", u"508", 1},
        {PlanKind::kSiltavox, true, 1, 2, true, u"448", u"448", 1},
        {PlanKind::kTova, false, 0, 1, true, u"64", u"64", 1},
        {PlanKind::kTova, false, 0, 3, true, u"32", u"32", 1},
        {PlanKind::kTova, false, 0, 5, true, u"16", u"16", 1},
    };
    for (const AudioListCase& c : cases) {
        const CSiltaPlanItems items = AudioInputItems(c.kind, c.digico, c.fibre, c.rate, c.ethernet);
        ASSERT_EQ(items.size(), c.count) << int(c.kind) << " " << c.digico << " " << int(c.fibre) << " " << int(c.rate);
        EXPECT_EQ(items.front().text, c.firstText) << int(c.rate);
        EXPECT_EQ(items.back().text, c.lastText) << int(c.rate);
    }
    EXPECT_EQ(BlockData(AudioInputItems(PlanKind::kSiltavox, false, 0, 1, true)),
              (std::vector<int>{32, 40, 48, 56, 57, 58, 59, 60, 61, 62, 63}));
}

class NetworkPlanGlobalsFixture : public ::testing::Test {
protected:
    // A plan of two planned rows on an empty network.
    void OpenWithRows(uint8_t fibre, uint8_t rate, uint8_t blocks) {
        network_ = plantest::EmptyPlanNetwork(fibre, rate, blocks);
        plan_.Open(*network_);
        plan_.ChooseDeviceType(0, fibre ? 46 : 5);
        plan_.ChooseDeviceType(3, fibre ? 61 : 9);
    }
    std::unique_ptr<CSiltaNetwork> network_;
    CSiltaNetworkPlan plan_;
};

TEST_F(NetworkPlanGlobalsFixture, FibreSpeedMovesTheBlocksBy64AndBack) {
    OpenWithRows(0, 1, 48);
    EXPECT_EQ(plan_.SelectedAudioBlocks(), 48);
    EXPECT_FALSE(plan_.SystemEthernetEnabled());
    plan_.SetFibreSpeed(1);
    EXPECT_EQ(plan_.SelectedAudioBlocks(), 112);
    EXPECT_EQ(plan_.Row(0).globalSetup.system.audioChannels, 112);
    EXPECT_EQ(plan_.Row(3).globalSetup.system.fibreSpeed, 1);
    plan_.SetFibreSpeed(0);
    EXPECT_EQ(plan_.SelectedAudioBlocks(), 48);
    EXPECT_EQ(plan_.Row(0).globalSetup.system.audioChannels, 48);
    EXPECT_EQ(plan_.Row(0).globalSetup.system.fibreSpeed, 0);
}

TEST_F(NetworkPlanGlobalsFixture, SystemEthernetIsFreedOnlyBelowTheBlockLimit) {
    OpenWithRows(0, 1, 32);
    EXPECT_TRUE(plan_.SystemEthernetEnabled());
    plan_.SelectAudioBlocks(41);
    EXPECT_FALSE(plan_.SystemEthernetEnabled());
    EXPECT_FALSE(plan_.SystemEthernet());
    plan_.SelectAudioBlocks(40);
    EXPECT_TRUE(plan_.SystemEthernetEnabled());
    EXPECT_EQ(plan_.Row(0).globalSetup.system.audioChannels, 40);
}

TEST_F(NetworkPlanGlobalsFixture, ConsoleControlAtQuadRateFallsBackTo48kHz) {
    OpenWithRows(0, 5, 32);
    ASSERT_EQ(plan_.SelectedSampleRate(), 5);
    plan_.SetDigicoControl(true);
    EXPECT_EQ(plan_.SampleRateList().size(), 4u);
    EXPECT_EQ(plan_.SelectedSampleRate(), 1);
    EXPECT_EQ(plan_.Row(0).globalSetup.system.sampleRate, 1);
    EXPECT_EQ(plan_.Row(0).globalSetup.system.digicoControl, 1);
    ASSERT_EQ(plan_.AudioInputList().size(), 1u);
    EXPECT_EQ(plan_.SelectedAudioBlocks(), plan_.SystemEthernet() ? 48 : 63);
}

// An untouched OK keeps it, as the editors keep what their lists cannot show.
TEST(NetworkPlanGlobalsTest, StoredRateTheListLacksIsKept) {
    auto network = plantest::EmptyPlanNetwork(0, 4, 32);
    network->globalSetup.system.digicoControl = 1;
    CSiltaNetworkPlan plan;
    plan.Open(*network);
    EXPECT_FALSE(HasItemData(plan.SampleRateList(), 4));
    EXPECT_EQ(plan.SelectedSampleRate(), 4);
    EXPECT_EQ(plan.SampleRateIndex(), 4);
}

TEST_F(NetworkPlanGlobalsFixture, RateClassChangeRelabelsTheBlocksAndKeepsTheCount) {
    OpenWithRows(0, 1, 56);
    plan_.SelectSampleRate(3);
    EXPECT_EQ(plan_.SelectedAudioBlocks(), 56);
    EXPECT_EQ(plan_.AudioInputList()[3].text, u"224");
    EXPECT_EQ(plan_.Row(3).globalSetup.system.sampleRate, 3);
    EXPECT_EQ(plan_.MaxInputs(), 224);
}

// A stored count no list holds (a script's 0, a preset's 24 or 36, at either speed) stays
// through a rate-class change and back, in the network's selection and in every row alike.
TEST_F(NetworkPlanGlobalsFixture, RateClassChangeAndBackKeepsACountNoListHolds) {
    const struct {
        uint8_t fibre;
        uint8_t blocks;
    } cases[] = {{0, 0}, {0, 24}, {0, 36}, {1, 0}, {1, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fibre " << int(c.fibre) << " blocks " << int(c.blocks));
        plan_ = CSiltaNetworkPlan();
        OpenWithRows(c.fibre, 1, c.blocks);
        for (int rate : {3, 1}) {
            plan_.SelectSampleRate(rate);
            EXPECT_EQ(plan_.SelectedAudioBlocks(), c.blocks) << "rate " << rate;
            EXPECT_EQ(plan_.Row(0).globalSetup.system.audioChannels, c.blocks) << "rate " << rate;
            EXPECT_EQ(plan_.Row(3).globalSetup.system.audioChannels, c.blocks) << "rate " << rate;
        }
    }
}

TEST_F(NetworkPlanGlobalsFixture, KindChangeClearsEveryRowNameAndInputCount) {
    OpenWithRows(0, 1, 32);
    plan_.SetRowName(0, u"Stage");
    plan_.SetInputCount(5, 64);
    plan_.SetKind(PlanKind::kTova);
    for (const CSiltaDeviceDescriptor& row : plan_.Rows()) {
        EXPECT_EQ(row.present, 0);
        EXPECT_TRUE(row.name.empty());
        EXPECT_EQ(row.inputCount, 0);
        EXPECT_EQ(row.modules[0], (CSiltaModuleCode{254, 2}));
    }
    EXPECT_TRUE(plan_.SystemEthernet());
    EXPECT_FALSE(plan_.SystemEthernetEnabled());
    EXPECT_FALSE(plan_.FibreEnabled());
    EXPECT_EQ(plan_.MaxInputs(), 64);
    plan_.SetKind(PlanKind::kConverter);
    EXPECT_FALSE(plan_.InputsEnabled());
    EXPECT_FALSE(plan_.SystemEthernet());
    EXPECT_EQ(plan_.Row(0).modules[1], (CSiltaModuleCode{2, 1}));
    EXPECT_EQ(plan_.Row(0).modules[2], (CSiltaModuleCode{0, 0}));
}

TEST_F(NetworkPlanGlobalsFixture, InputsInfoTurnsRedAboveTheBlocksTimesChannels) {
    OpenWithRows(0, 1, 32);
    plan_.SetInputCount(0, 256);
    bool red = true;
    EXPECT_EQ(plan_.InputsInfo(red), u"Total number of inputs: 256 of 256");
    EXPECT_FALSE(red);
    plan_.SetInputCount(7, 8);  // an ID without a device still counts
    EXPECT_EQ(plan_.InputsInfo(red), u"Total number of inputs exceeds maximum allowed: 264 of 256");
    EXPECT_TRUE(red);
}

// The ring and its device at `row` hold `byte` in the system setup byte `field`.
void npg_HoldSystemByte(CSiltaNetwork& network, int row, uint8_t CSiltaSystemSetup::*field, uint8_t byte) {
    network.globalSetup.system.*field = byte;
    CSiltaLocalSettings s = network.GetDevice(row)->Settings();
    s.globalSetup.system.*field = byte;
    network.GetDevice(row)->ApplyLocalSettings(s);
}

// Each box of the dialog clicked off and back on stores the byte the ring held (any value but
// 0 is on), as an untouched OK does; the click off stores 0.
TEST(NetworkPlanGlobalsTest, ABoxClickedOffAndOnStoresTheByteItHeld) {
    struct BoxCase {
        const char* name;
        void (*hold)(CSiltaNetwork&, uint8_t);
        void (*click)(CSiltaNetworkPlan&, bool);
        uint8_t (*stored)(const CSiltaNetworkPlan&);
    };
    constexpr int kRow = 3;
    const std::vector<BoxCase> cases = {
        {"System Ethernet",
         [](CSiltaNetwork& n, uint8_t b) { npg_HoldSystemByte(n, kRow, &CSiltaSystemSetup::systemEthernet, b); },
         [](CSiltaNetworkPlan& p, bool on) { p.SetSystemEthernet(on); },
         [](const CSiltaNetworkPlan& p) { return p.SystemEthernetByte(); }},
        {"DiGiCo control",
         [](CSiltaNetwork& n, uint8_t b) { npg_HoldSystemByte(n, kRow, &CSiltaSystemSetup::digicoControl, b); },
         [](CSiltaNetworkPlan& p, bool on) { p.SetDigicoControl(on); },
         [](const CSiltaNetworkPlan& p) { return p.DigicoControlByte(); }},
        {"Master priority",
         [](CSiltaNetwork& n, uint8_t b) {
             CSiltaLocalSettings s = n.GetDevice(kRow)->Settings();
             s.masterPriority = b;
             n.GetDevice(kRow)->ApplyLocalSettings(s);
         },
         [](CSiltaNetworkPlan& p, bool on) { p.SetMasterPriority(kRow, on); },
         [](const CSiltaNetworkPlan& p) { return p.Row(kRow).masterPriority; }},
    };
    for (const BoxCase& c : cases) {
        for (uint8_t held : {uint8_t(1), uint8_t(2), uint8_t(77), uint8_t(255)}) {
            SCOPED_TRACE(testing::Message() << c.name << " held " << int(held));
            auto network = plantest::EmptyPlanNetwork(0, 1, 32);
            ASSERT_TRUE(network->SetDevice(46, kRow));
            c.hold(*network, held);
            CSiltaNetworkPlan plan;
            plan.Open(*network);
            ASSERT_EQ(c.stored(plan), held);
            c.click(plan, false);
            EXPECT_EQ(c.stored(plan), 0);
            c.click(plan, true);
            EXPECT_EQ(c.stored(plan), held);
        }
    }
}

// A ring a script leaves: its system setup line, then two devices of both speeds.
std::unique_ptr<CSiltaNetwork> npg_ScriptRing(uint8_t fibre, uint8_t rate, int blocks, bool ethernet, bool digico) {
    auto network = std::make_unique<CSiltaNetwork>();
    if (!plantest::RunLines(*network, {plantest::SystemSetupLine(fibre, rate, blocks, ethernet, digico),
                                       plantest::SetDeviceLine(0, 46), plantest::SetDeviceLine(3, 61)}))
        return nullptr;
    return network;
}

// Every block count a script line can give (0-255; the ring keeps at most its channels) at
// either speed, with System Ethernet on and off: the other speed picked and picked back, straight
// or with a device's name typed between (which the pick back cannot undo), then the name typed
// back and OK, leaves the network and every device as they were. A ring the script left as an
// earlier line did (a count above the ring's, System Ethernet it cannot carry) is walked once.
TEST(NetworkPlanGlobalsTest, FibrePickedAndBackKeepsEveryBlockCount) {
    std::set<std::array<uint8_t, 3>> reached;
    for (uint8_t fibre : {uint8_t(0), uint8_t(1)})
        for (bool ethernet : {false, true})
            for (int blocks = 0; blocks < 256; ++blocks) {
                auto network = npg_ScriptRing(fibre, 1, blocks, ethernet, false);
                ASSERT_TRUE(network);
                const CSiltaSystemSetup& ring = network->globalSetup.system;
                if (!reached.insert({ring.fibreSpeed, ring.audioChannels, ring.systemEthernet}).second) continue;
                const std::u16string before = plantest::HeldByDocument(*network);
                for (bool typed : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "fibre " << int(fibre) << ", " << blocks << " blocks"
                                                    << (ethernet ? ", System Ethernet" : "")
                                                    << (typed ? ", a name typed between" : ""));
                    CSiltaNetworkPlan plan;
                    plan.Open(*network);
                    const std::u16string name = plan.Row(3).name;
                    plan.SetFibreSpeed(uint8_t(1 - fibre));
                    if (typed) plan.SetRowName(3, u"Typed");
                    plan.SetFibreSpeed(fibre);
                    plan.SetRowName(3, name);
                    EXPECT_EQ(plan.SelectedAudioBlocks(), int(network->globalSetup.system.audioChannels));
                    EXPECT_FALSE(ApplyPlanToNetwork(plan, *network));
                    ASSERT_TRUE(plantest::HeldByDocument(*network) == before);
                }
            }
}

// A full ring's count (a script's 64 at 1 Gb, 128 or more at 2 Gb, which the ring keeps as 128)
// is one the speed carries: a rate class picked keeps it, and picked back with a name typed
// between gives back the network and every device as they were.
TEST(NetworkPlanGlobalsTest, RateClassPickedAndBackKeepsAFullRingCount) {
    const struct {
        uint8_t fibre;
        int blocks;
        int held;
    } cases[] = {{0, 64, 64}, {1, 128, 128}, {1, 200, 128}};
    for (const auto& c : cases)
        for (int rate : {3, 5}) {
            SCOPED_TRACE(testing::Message() << "fibre " << int(c.fibre) << ", " << c.blocks << " blocks, rate " << rate);
            auto network = npg_ScriptRing(c.fibre, 1, c.blocks, false, false);
            ASSERT_TRUE(network);
            ASSERT_EQ(int(network->globalSetup.system.audioChannels), c.held);
            const std::u16string before = plantest::HeldByDocument(*network);
            CSiltaNetworkPlan plan;
            plan.Open(*network);
            const std::u16string name = plan.Row(0).name;
            plan.SelectSampleRate(rate);
            EXPECT_EQ(plan.SelectedAudioBlocks(), c.held);
            for (uint8_t slot : {0, 3}) EXPECT_EQ(int(plan.Row(slot).globalSetup.system.audioChannels), c.held);
            plan.SetRowName(0, u"Typed");
            plan.SelectSampleRate(1);
            plan.SetRowName(0, name);
            EXPECT_EQ(plan.SelectedAudioBlocks(), c.held);
            EXPECT_FALSE(ApplyPlanToNetwork(plan, *network));
            EXPECT_TRUE(plantest::HeldByDocument(*network) == before);
        }
}

// One speed picked: a count the old list offers moves to the same item of the new list; one no
// list offers stays where the new speed carries it (a preset's 24, a script's 0 or 64). The box,
// the network and every device then hold the same count and System Ethernet.
TEST(NetworkPlanGlobalsTest, FibrePickKeepsACountNoListHoldsWhereTheSpeedCarriesIt) {
    const struct {
        uint8_t fibre;
        int blocks;
        bool ethernet;
        int moved;
        bool ethernetAfter;
    } cases[] = {
        {0, 48, false, 112, false}, {1, 100, false, 36, false}, {1, 24, true, 24, true}, {1, 36, true, 36, true},
        {1, 0, true, 0, true},      {0, 24, true, 24, true},    {0, 64, false, 64, false}, {1, 80, true, 16, true},
        {1, 50, true, 50, false},   {0, 40, true, 104, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fibre " << int(c.fibre) << ", " << c.blocks << " blocks");
        auto network = npg_ScriptRing(c.fibre, 1, c.blocks, c.ethernet, false);
        ASSERT_TRUE(network);
        CSiltaNetworkPlan plan;
        plan.Open(*network);
        plan.SetFibreSpeed(uint8_t(1 - c.fibre));
        EXPECT_EQ(plan.SelectedAudioBlocks(), c.moved);
        EXPECT_EQ(plan.SystemEthernet(), c.ethernetAfter);
        EXPECT_TRUE(ApplyPlanToNetwork(plan, *network));
        const CSiltaSystemSetup& ring = network->globalSetup.system;
        EXPECT_EQ(ring.fibreSpeed, 1 - c.fibre);
        EXPECT_EQ(int(ring.audioChannels), c.moved);
        EXPECT_EQ(ring.systemEthernet, c.ethernetAfter);
        for (uint8_t slot : {0, 3}) {
            const CSiltaSystemSetup& own = network->GetDevice(slot)->Settings().globalSetup.system;
            EXPECT_FALSE(SystemSetupDiffers(own, ring)) << "slot " << int(slot);
        }
    }
}

// Console control clicked on and off with System Ethernet on, straight back or with a rate
// picked in between, at both speeds: the box, the network and every device hold it on.
TEST(NetworkPlanGlobalsTest, ConsoleControlOnAndOffKeepsSystemEthernetEverywhere) {
    for (uint8_t fibre : {uint8_t(0), uint8_t(1)})
        for (bool rateBetween : {false, true}) {
            SCOPED_TRACE(testing::Message() << "fibre " << int(fibre) << (rateBetween ? ", a rate between" : ""));
            auto network = npg_ScriptRing(fibre, 1, fibre ? 96 : 32, true, false);
            ASSERT_TRUE(network);
            CSiltaNetworkPlan plan;
            plan.Open(*network);
            plan.SetDigicoControl(true);
            if (rateBetween) plan.SelectSampleRate(0);
            plan.SetDigicoControl(false);
            EXPECT_TRUE(plan.SystemEthernet());
            EXPECT_EQ(ApplyPlanToNetwork(plan, *network), rateBetween);
            EXPECT_EQ(network->globalSetup.system.systemEthernet, 1);
            for (uint8_t slot : {0, 3})
                EXPECT_EQ(network->GetDevice(slot)->Settings().globalSetup.system.systemEthernet, 1) << "slot " << int(slot);
        }
}

// A rate class picked on a full 1 Gb ring (64 blocks, a Siltavox ring's or a Tova ring's, which
// the list does not offer): the box, the network and every device keep the count.
TEST(NetworkPlanGlobalsTest, ARateClassPickKeepsAFullRingCountInEveryDevice) {
    DeviceTypeCode tova = kNoDeviceType;
    for (int t = 0; t < 255 && tova == kNoDeviceType; ++t) {
        CSiltaNetwork probe;
        if (probe.SetDevice(DeviceTypeCode(t), 0) && GetLinkFamily(probe) == LinkFamily::TwistedPair) tova = DeviceTypeCode(t);
    }
    ASSERT_NE(tova, kNoDeviceType);
    const struct {
        DeviceTypeCode type;
        int shown;
    } cases[] = {{46, 64}, {tova, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type));
        auto network = std::make_unique<CSiltaNetwork>();
        ASSERT_TRUE(plantest::RunLines(*network, {plantest::SystemSetupLine(0, 1, 64, false, false),
                                                  plantest::SetDeviceLine(0, c.type), plantest::SetDeviceLine(2, c.type)}));
        CSiltaNetworkPlan plan;
        plan.Open(*network);
        plan.SelectSampleRate(3);
        EXPECT_EQ(plan.SelectedAudioBlocks(), c.shown);
        ASSERT_TRUE(ApplyPlanToNetwork(plan, *network));
        EXPECT_EQ(int(network->globalSetup.system.audioChannels), c.shown);
        for (uint8_t slot : {0, 2})
            EXPECT_EQ(int(network->GetDevice(slot)->Settings().globalSetup.system.audioChannels), c.shown)
                << "slot " << int(slot);
    }
}

}  // namespace
}  // namespace silta
