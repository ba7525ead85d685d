// The checks of a plan: OK's seven rules in order with their texts, the local-settings
// conflict rules, the row marks and the special mode channel clashes.

#include <gtest/gtest.h>

#include "client/offline/logic/config_checks.h"
#include "tests/client/offline/logic/plan_test_networks.h"

namespace silta {
namespace {

// Opens a plan on an empty network, edits its rows in place and compares the refusal, tips and
// conflict texts that the checks give back. Open has to run before the edits, and expectations
// later in a test build on the edits before them. A row index is zero-based while the texts count
// IDs from one, so row 2 is reported as ID 3.
class ConfigChecksFixture : public ::testing::Test {
protected:
    void Open(uint8_t fibre, uint8_t rate, uint8_t blocks) {
        network_ = plantest::EmptyPlanNetwork(fibre, rate, blocks);
        plan_.Open(*network_);
    }
    // Keeps only the text of the refusal; nullopt means that ValidatePlan accepted the plan.
    std::optional<std::u16string> Refusal() const {
        const auto r = ValidatePlan(plan_);
        return r ? std::optional<std::u16string>(r->text) : std::nullopt;
    }
    std::unique_ptr<CSiltaNetwork> network_;
    CSiltaNetworkPlan plan_;
};

TEST_F(ConfigChecksFixture, RateRulesListEveryOffendingRowInPlural) {
    Open(0, 3, 32);
    for (int row : {0, 2, 5}) plan_.ChooseDeviceType(row, 0);
    const auto r = ValidatePlan(plan_);
    ASSERT_TRUE(r);
    // One name per offending row, in row order and without merging equal names.
    EXPECT_EQ(r->text, u"Devices TN6A, TN6A and TN6A do not support 96 kHz sample rate.");
    EXPECT_EQ(r->icon, kPlanRefusalWarning);
    EXPECT_EQ(*RowCompatibilityTip(plan_, 2), u"TN6A devices do not support 96 kHz sample rate.");

    plan_.ChooseDeviceType(2, CSiltaNetworkPlan::kNoType);
    plan_.ChooseDeviceType(5, CSiltaNetworkPlan::kNoType);
    // With one offender left the sentence still starts with the plural "Devices".
    EXPECT_EQ(*Refusal(), u"Devices TN6A do not support 96 kHz sample rate.");
    EXPECT_FALSE(RowCompatibilityTip(plan_, 2));  // an empty row is never marked
}

TEST_F(ConfigChecksFixture, FibreRuleComesFirst) {
    Open(1, 5, 96);
    // Type 15 breaks both the fibre and the rate rule here, but only the fibre text is given until
    // the speed is set back to 0.
    plan_.ChooseDeviceType(0, 15);
    plan_.ChooseDeviceType(1, 46);
    EXPECT_EQ(*Refusal(), u"Devices UB5 do not support 2 Gb fibre speed.");
    EXPECT_EQ(*RowCompatibilityTip(plan_, 0), u"UB5 devices do not support 2 Gb fibre speed.");
    EXPECT_FALSE(RowCompatibilityTip(plan_, 1));
    plan_.SetFibreSpeed(0);
    EXPECT_EQ(*Refusal(), u"Devices UB5 do not support 192 kHz sample rate.");
}

TEST_F(ConfigChecksFixture, Ub5ConsoleCardConflictsAtDoubleRate) {
    Open(0, 3, 32);
    plan_.ChooseDeviceType(2, 15);
    // With the flag set, the rule about a clock source without master priority cannot cause the
    // conflicts checked here.
    plan_.Row(2).masterPriority = 1;
    struct Case {
        uint8_t kind, number;
        bool conflict;
    };
    // The number matters for kind 3, where 4 conflicts and 3 does not, while kind 0 conflicts with
    // both numbers tried. The same rows give no conflict under the Tova kind.
    for (const Case& c : {Case{3, 4, true}, Case{3, 3, false}, Case{0, 0, true}, Case{0, 3, true}, Case{4, 0, false}}) {
        plan_.Row(2).consoleCard = {c.kind, c.number};
        EXPECT_EQ(HasLocalSettingsConflict(PlanKind::kSiltavox, plan_.Row(2)), c.conflict) << int(c.kind) << int(c.number);
        EXPECT_FALSE(HasLocalSettingsConflict(PlanKind::kTova, plan_.Row(2)));
    }
    plan_.Row(2).consoleCard = {3, 4};
    EXPECT_EQ(*Refusal(), u"Device ID 3 has conflicting local settings.\n"
                          u"ID 3 UB5: console card Siltavox 8 channel number 4 does not work at 96 kHz.");
    // The tip puts ID and type in its first line and ends with the button hint, where the refusal
    // repeats them before each conflict.
    EXPECT_EQ(*RowConflictTip(plan_, 2), u"Device ID 3 UB5 has conflicting local settings.\n"
                                         u"console card Siltavox 8 channel number 4 does not work at 96 kHz.\nClick button to fix.");
}

TEST_F(ConfigChecksFixture, ConflictRuleListsIdsAndTheConverterKindSkipsIt) {
    Open(0, 1, 32);
    for (int row : {0, 2, 4}) {
        plan_.ChooseDeviceType(row, 46);
        plan_.Row(row).masterPriority = 0;
        plan_.Row(row).clockSource = 2;
    }
    // Shared tail of the three lines, since each row has clock source 2 and priority 0.
    const std::u16string clock = u": Clock source 'BNC' is not compatible with not set master priority flag.";
    EXPECT_EQ(*Refusal(), u"Devices ID 1, ID 3 and ID 5 have conflicting local settings.\nID 1 KW57R-FX" + clock +
                              u"\nID 3 KW57R-FX" + clock + u"\nID 5 KW57R-FX" + clock);
    plan_.Row(0).globalSetup.system.systemEthernet = 1;
    plan_.Row(0).videoA = 2;
    plan_.SetKind(PlanKind::kConverter);
    // Chosen after SetKind because a change of kind empties the rows.
    plan_.ChooseDeviceType(0, 10);
    // 512 is above the 256 inputs that 32 blocks give a Siltavox plan at this rate, yet the
    // converter kind is not refused.
    plan_.SetInputCount(0, 512);
    EXPECT_FALSE(Refusal());
}

// The refusal names the setting of each device that does not fit, as a file writes it: a
// KW8ME's SetDeviceVideo(ID 2, Channel 1, Channel 3) with System Ethernet on.
TEST_F(ConfigChecksFixture, TheConflictNamesTheSetting) {
    Open(0, 1, 32);
    plan_.ChooseDeviceType(1, 9);
    plan_.Row(1).masterPriority = 1;
    plan_.Row(1).globalSetup.system.systemEthernet = 1;
    plan_.Row(1).videoA = 0;
    // Video values are zero-based, so 2 reads as Channel 3; videoA is reported as In and videoB as
    // Out.
    plan_.Row(1).videoB = 2;
    EXPECT_EQ(*Refusal(), u"Device ID 2 has conflicting local settings.\nID 2 KW8ME: video Out is Channel 3: "
                          u"video channels 2 and 3 are not available with System Ethernet.");
    plan_.Row(1).videoB = 0;
    plan_.Row(1).videoA = 1;
    // Gives the bare reason, without the ID and type that the refusal puts in front.
    EXPECT_EQ(*LocalSettingsConflict(PlanKind::kSiltavox, plan_.Row(1)),
              u"video In is Channel 2: video channels 2 and 3 are not available with System Ethernet.");
    plan_.Row(1).videoA = 0;
    EXPECT_FALSE(Refusal());
}

TEST_F(ConfigChecksFixture, InputTotalAndSpecialModeRulesArePlain) {
    Open(0, 1, 32);
    // 32 blocks of 8 inputs allow 256 at this rate, so 264 is one block too many. Row 3 has no
    // device and still counts.
    plan_.SetInputCount(3, 264);
    const auto r = ValidatePlan(plan_);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, u"Total maximum number of inputs is restricted to 256.");
    EXPECT_EQ(r->icon, 0u);
    // Takes the total back under the limit, which would otherwise still refuse the plan at the end
    // of the test.
    plan_.SetInputCount(3, 0);
    plan_.ChooseDeviceType(0, 46);
    plan_.ChooseDeviceType(1, 61);
    // The brands differ, 1 and 4, so sharing channel 1 is enough for a clash, and both rows are
    // marked.
    plan_.Row(0).emulation.brand = 1;
    plan_.Row(1).emulation.brand = 4;
    plan_.SetEmulationChannel(0, 1);
    plan_.SetEmulationChannel(1, 1);
    const auto clash = EmulationChannelClashes(plan_.Rows());
    EXPECT_TRUE(clash[0] && clash[1]);
    EXPECT_EQ(*Refusal(), kEmulationChannelClashText);
    plan_.SetEmulationChannel(1, 255);
    EXPECT_FALSE(EmulationChannelClashes(plan_.Rows())[0]);
    // Restores the shared channel so that the change of brand alone has to end the clash.
    plan_.SetEmulationChannel(1, 1);
    plan_.Row(1).emulation.brand = 0;  // Siltavox mode never clashes
    EXPECT_FALSE(Refusal());
}

// A single item comes back unchanged, and no comma stands before the "and".
TEST(ConfigChecksTest, ListsJoinWithAndBeforeTheLast) {
    EXPECT_EQ(JoinPlanList({u"A"}), u"A");
    EXPECT_EQ(JoinPlanList({u"A", u"B"}), u"A and B");
    EXPECT_EQ(JoinPlanList({u"A", u"B", u"C", u"D"}), u"A, B, C and D");
}

}  // namespace
}  // namespace silta
