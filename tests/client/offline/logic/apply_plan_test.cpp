// Applying a plan: only differences reach the network, each change marks it modified,
// and an unedited plan leaves a varied network exactly as it was.

#include <gtest/gtest.h>

#include "client/offline/logic/apply_plan.h"
#include "client/core/document/client_network.h"
#include "model/settings/system_setup.h"
#include "model/wire/buffer.h"
#include "tests/client/offline/logic/plan_test_networks.h"

namespace silta {
namespace {

class ApplyPlanFixture : public ::testing::Test {
protected:
    void SetUp() override {
        network_ = plantest::VariedPlanNetwork();
        ASSERT_TRUE(network_);
        plan_.Open(*network_);
    }
    std::u16string Script() const {
        std::u16string out;
        network_->WriteScript(out);
        return out;
    }
    std::unique_ptr<CSiltaNetwork> network_;
    CSiltaNetworkPlan plan_;
};

TEST_F(ApplyPlanFixture, UneditedPlanTenTimesAt96kHzChangesNothing) {
    const std::u16string before = Script();
    for (int round = 0; round < 10; ++round) {
        CSiltaNetworkPlan plan;
        plan.Open(*network_);
        ASSERT_EQ(plan.SelectedSampleRate(), 3);
        EXPECT_FALSE(ApplyPlanToNetwork(plan, *network_)) << "round " << round;
    }
    EXPECT_EQ(Script(), before);
}

TEST_F(ApplyPlanFixture, NoneRemovesTheDeviceAndKeepsTheIdsInputs) {
    const uint32_t count = network_->GetDeviceCount();
    const uint16_t inputs = GetAudioInputMapEntry(network_->globalSetup, 3);
    plan_.ChooseDeviceType(3, CSiltaNetworkPlan::kNoType);
    EXPECT_TRUE(ApplyPlanToNetwork(plan_, *network_));
    EXPECT_EQ(network_->GetDevice(3), nullptr);
    EXPECT_EQ(network_->GetDeviceCount(), count - 1);
    EXPECT_EQ(GetAudioInputMapEntry(network_->globalSetup, 3), inputs);
}

TEST_F(ApplyPlanFixture, NameOnlyWritesOnlyTheName) {
    const std::u16string before = Script();
    plan_.SetRowName(2, u"Front of house");
    EXPECT_TRUE(ApplyPlanToNetwork(plan_, *network_));
    EXPECT_EQ(network_->GetDevice(2)->GetDeviceName(), u"Front of house");
    // The unnamed device gained its name line; nothing else moved.
    std::u16string after = Script();
    const size_t at = after.find(u"Front of house");
    ASSERT_NE(at, std::u16string::npos);
    const size_t start = after.rfind(u"\r\n", at);
    const size_t end = after.find(u"\r\n", at);
    after.erase(start, end - start);
    EXPECT_EQ(after, before);
    CSiltaNetworkPlan again;
    again.Open(*network_);
    EXPECT_FALSE(ApplyPlanToNetwork(again, *network_));
}

TEST_F(ApplyPlanFixture, RetypeReplacesTheDeviceAndWritesTheRow) {
    plan_.ChooseDeviceType(0, 119);
    plan_.SetRowName(0, u"J");
    EXPECT_TRUE(ApplyPlanToNetwork(plan_, *network_));
    ASSERT_NE(network_->GetDevice(0), nullptr);
    EXPECT_EQ(network_->GetDevice(0)->typeCode, 119);
    EXPECT_EQ(network_->GetDevice(0)->GetDeviceName(), u"J");
    EXPECT_EQ(network_->GetDevice(0)->modules[0], (CSiltaModuleCode{254, 2}));
    CSiltaNetworkPlan again;
    again.Open(*network_);
    EXPECT_FALSE(ApplyPlanToNetwork(again, *network_));
}

TEST_F(ApplyPlanFixture, NewModuleCodeResetsThatPortsGains) {
    CSiltaDevice& kw57 = *network_->GetDevice(0);  // KW57R-FX
    ASSERT_GT(kw57.GetPortInputCount(1), 0);
    const int in = kw57.PortInputToChannel(0, 1);
    const int otherPort = kw57.PortInputToChannel(0, 0);
    kw57.SetGain(in, 30);
    kw57.SetPad(in, 0);
    kw57.SetGain(otherPort, 30);
    plan_.Row(0).modules[1] = {3, 0};
    EXPECT_TRUE(ApplyPlanToNetwork(plan_, *network_));
    const int after = network_->GetDevice(0)->PortInputToChannel(0, 1);
    EXPECT_EQ(network_->GetDevice(0)->GetGain(after), 0);
    EXPECT_EQ(network_->GetDevice(0)->GetPad(after), 1);
    EXPECT_EQ(network_->GetDevice(0)->GetGain(otherPort), 30);
}

TEST_F(ApplyPlanFixture, CodesHolding254AndDisabledStreamsAreNotCompared) {
    network_->GetDevice(5)->SetPortModule(0, {254, 2});
    plan_.Open(*network_);
    plan_.Row(5).modules[0] = {3, 254};
    // Slot 3's first CAT entries are disabled; another count there is no change.
    ASSERT_EQ(plan_.Row(3).madiCatStreams.entries[0].standard, 255);
    plan_.Row(3).madiCatStreams.entries[0].channels = 8;
    EXPECT_FALSE(ApplyPlanToNetwork(plan_, *network_));
}

// The first device's console control differs from the network's: opening shows the network's
// (what a Send All writes), and an untouched OK leaves every device's own copy and the rate.
TEST(ApplyPlanTest, AFirstDevicesConsoleControlIsNotTheRings) {
    auto network = plantest::EmptyPlanNetwork(0, 5, 32);
    network->globalSetup.system.digicoControl = 0;
    if (!network->SetDevice(46, 0) || !network->SetDevice(61, 3)) FAIL();
    for (uint8_t slot : {0, 3}) {
        CSiltaLocalSettings s = network->GetDevice(slot)->Settings();
        s.globalSetup.system = network->globalSetup.system;
        s.globalSetup.system.digicoControl = slot == 0 ? 1 : 0;
        network->GetDevice(slot)->ApplyLocalSettings(s);
    }
    CSiltaNetworkPlan plan;
    plan.Open(*network);
    EXPECT_FALSE(plan.DigicoControl());
    EXPECT_EQ(plan.Row(0).globalSetup.system.digicoControl, 0) << "the row shows the ring's";
    EXPECT_EQ(plan.SelectedSampleRate(), 5);
    EXPECT_FALSE(ApplyPlanToNetwork(plan, *network));
    for (uint8_t slot : {0, 3}) EXPECT_EQ(network->GetDevice(slot)->Settings().globalSetup.system.sampleRate, 5);
    EXPECT_EQ(network->GetDevice(0)->Settings().globalSetup.system.digicoControl, 1);
    EXPECT_EQ(network->globalSetup.system.sampleRate, 5);
}

// A script line or macro sets the ring's system setup after the devices were placed, which
// leaves their copies as they were: the plan shows the line's values (what a Send All writes),
// its rows hold them and count inputs at its rate, and an untouched OK changes nothing.
TEST(ApplyPlanTest, ALinesSystemSetupIsWhatThePlanShows) {
    const struct {
        const char* what;
        uint8_t fibre, rate;
        int blocks;
        bool ethernet, digico;
        int heldBlocks;  // what the ring keeps of the count
        int maxInputs;
    } cases[] = {
        {"rate and blocks", 0, 0, 32, true, false, 32, 256},
        {"fibre", 1, 3, 32, true, false, 32, 128},
        {"System Ethernet", 0, 3, 32, false, false, 32, 128},
        {"console control", 0, 3, 32, true, true, 48, 192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto network = std::make_unique<CSiltaNetwork>();
        ASSERT_TRUE(plantest::RunLines(*network, {plantest::SystemSetupLine(0, 3, 40, true, false),
                                                  plantest::SetDeviceLine(0, 46), plantest::SetDeviceLine(5, 61),
                                                  plantest::SystemSetupLine(c.fibre, c.rate, c.blocks, c.ethernet,
                                                                            c.digico)}));
        ASSERT_EQ(network->GetDevice(0)->Settings().globalSetup.system.sampleRate, 3) << "the devices keep theirs";
        const std::u16string before = plantest::HeldByDocument(*network);
        CSiltaNetworkPlan plan;
        plan.Open(*network);
        EXPECT_EQ(plan.FibreSpeed(), c.fibre);
        EXPECT_EQ(plan.SelectedSampleRate(), c.rate);
        EXPECT_EQ(plan.SelectedAudioBlocks(), c.heldBlocks);
        EXPECT_EQ(plan.SystemEthernetByte(), c.ethernet ? 1 : 0);
        EXPECT_EQ(plan.DigicoControlByte(), c.digico ? 1 : 0);
        EXPECT_EQ(plan.MaxInputs(), c.maxInputs);
        for (int row : {0, 5}) {
            const CSiltaSystemSetup& shown = plan.Row(row).globalSetup.system;
            EXPECT_EQ(shown.sampleRate, c.rate) << "row " << row;
            EXPECT_EQ(shown.fibreSpeed, c.fibre) << "row " << row;
            EXPECT_EQ(int(shown.audioChannels), c.heldBlocks) << "row " << row;
        }
        EXPECT_FALSE(ApplyPlanToNetwork(plan, *network));
        EXPECT_TRUE(plantest::HeldByDocument(*network) == before);
    }
}

TEST(ApplyPlanTest, ConverterKindNeverWritesTheInputMap) {
    auto network = plantest::EmptyPlanNetwork(0, 1, 32);
    if (!network->SetDevice(10, 0)) FAIL();
    CSiltaNetworkPlan plan;
    plan.Open(*network);
    ASSERT_EQ(plan.Kind(), PlanKind::kConverter);
    plan.Row(4).inputCount = 64;
    // An opened converter ring keeps its own globals: the kind's fixed ones come with a
    // plan the person makes.
    const CSiltaSystemSetup globals = network->globalSetup.system;
    (void)ApplyPlanToNetwork(plan, *network);
    EXPECT_FALSE(SystemSetupDiffers(network->globalSetup.system, globals));
    EXPECT_EQ(GetAudioInputMapEntry(network->globalSetup, 4), 0);
    plan.Open(*network);
    plan.Row(4).inputCount = 64;
    EXPECT_FALSE(ApplyPlanToNetwork(plan, *network));
}

TEST(ApplyPlanTest, GlobalSettingsAreStoredAndRecomputedOnce) {
    auto network = plantest::EmptyPlanNetwork(0, 1, 32);
    CSiltaNetworkPlan plan;
    plan.Open(*network);
    plan.SelectAudioBlocks(48);
    EXPECT_TRUE(ApplyPlanToNetwork(plan, *network));
    EXPECT_EQ(network->globalSetup.system.audioChannels, 48);
    EXPECT_EQ(network->globalSetup.system.systemEthernet, 0);
    CSiltaNetworkPlan again;
    again.Open(*network);
    EXPECT_FALSE(ApplyPlanToNetwork(again, *network));
}

std::vector<uint8_t> NetworkBytes(const CSiltaNetwork& network) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(network.WriteNetworkBlock(b));
    return {b.Bytes().begin(), b.Bytes().end()};
}

// Every type that builds a device, planned in the kind its family opens as, without and
// with a parent: after the first OK, reopening and pressing OK again must find nothing to
// write, the automatic Ethernet address included.
TEST(ApplyPlanTest, ReopenedPlanOfEveryTypeWritesNothing) {
    const struct {
        uint8_t rate;
        uint8_t parent;
    } conditions[] = {{1, 255}, {3, 2}};
    int planned = 0;
    for (const auto& c : conditions) {
        for (int code = 0; code < 256; ++code) {
            SCOPED_TRACE(testing::Message() << "type " << code << ", rate " << int(c.rate));
            auto network = plantest::EmptyPlanNetwork(0, c.rate, 32);
            if (!network->SetDevice(DeviceTypeCode(code), 5)) continue;
            const auto kind = PlanKind(int(GetLinkFamily(*network)));
            network->RemoveDevice(5);
            ++planned;
            CSiltaNetworkPlan plan;
            plan.Open(*network);
            plan.SetKind(kind);
            plan.Row(5).parentId = c.parent;
            plan.ChooseDeviceType(5, code);
            ASSERT_TRUE(ApplyPlanToNetwork(plan, *network));
            ASSERT_NE(network->GetDevice(5), nullptr);
            const CSiltaEthernetSetup first = network->GetDevice(5)->ethernetSetup;
            const std::vector<uint8_t> before = NetworkBytes(*network);
            CSiltaNetworkPlan again;
            again.Open(*network);
            EXPECT_FALSE(ApplyPlanToNetwork(again, *network));
            EXPECT_TRUE(NetworkBytes(*network) == before);
            EXPECT_FALSE(EthernetSetupDiffers(network->GetDevice(5)->ethernetSetup, first));
        }
    }
    EXPECT_GT(planned, 200);
}

}  // namespace
}  // namespace silta
