// Choosing a row's type: card port defaults by family and kind, the flags a new type
// brings, automatic Ethernet addresses, and what "None" keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/core/dialogs/emulation_mode_rules.h"
#include "client/offline/logic/chooser_lists.h"
#include "client/offline/logic/network_plan.h"
#include "model/traits/card_module_names.h"
#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"
#include "tests/client/offline/logic/plan_test_networks.h"

namespace silta {
namespace {

// Builds a plan, puts values into a row, calls ChooseDeviceType with a row number counted from
// zero and a type code, and reads the outcome back through Row. Where a test uses SetKind or Open,
// it comes before the choice, because the plan's kind and the opened network's setup feed the
// defaults a type brings. The early tests compare with written-out values. The two special mode
// tests take their expectation from CSiltaSpecialModeRules and try pairs of types, so they also
// count outcomes to prove that the loops reached them.
struct RowTypeCase {
    PlanKind kind;
    int code;
    std::vector<CSiltaModuleCode> ports;  // the first ports as expected
    uint8_t termination;
    uint8_t srcMask;
};

TEST(NetworkPlanRowsTest, PortDefaultsFollowTheFamilyAndTheKind) {
    // The module kinds of types 39 and 30 are asked from the traits, so their expected first port
    // moves with the traits; the other kinds in the table are fixed numbers.
    const uint8_t fx39 = GetModuleKindOfType(39);
    const uint8_t sat30 = GetModuleKindOfType(30);
    const std::vector<RowTypeCase> cases = {
        {PlanKind::kConverter, 10, {{1, 1}, {1, 1}}, 0, 255},
        {PlanKind::kConverter, 12, {{1, 2}, {1, 2}}, 0, 255},
        {PlanKind::kConverter, 14, {{1, 0}, {1, 0}}, 0, 255},
        {PlanKind::kConverter, 25, {{3, DefaultPortLayout(3)}, {254, 2}, {254, 2}}, 0, 255},
        {PlanKind::kConverter, 30, {{sat30, DefaultPortLayout(sat30)}, {sat30, 1}, {sat30, 1}}, 0, 255},
        {PlanKind::kTova, 47, {{7, DefaultPortLayout(7)}, {254, 2}}, 0, 255},
        {PlanKind::kSiltavox, 39, {{fx39, DefaultFxPortLayout(fx39)}, {254, 2}, {254, 2}}, 1, 0},
        {PlanKind::kSiltavox, 107, {{4, DefaultFxPortLayout(4)}, {254, 2}}, 1, 255},
        {PlanKind::kSiltavox, 109, {{6, DefaultFxPortLayout(6)}, {254, 2}}, 1, 0},
        {PlanKind::kSiltavox, 46, {{0, 2}, {0, 2}, {0, 2}, {0, 2}, {254, 2}, {254, 2}, {254, 2}, {254, 2}}, 1, 255},
        {PlanKind::kSiltavox, 119, {{254, 2}, {254, 2}, {254, 2}, {254, 2}, {254, 2}, {254, 2}, {254, 2}}, 0, 255},
        {PlanKind::kSiltavox, 5, {{0, 2}, {0, 2}, {0, 2}, {0, 2}}, 0, 255},
    };
    // A fresh plan for each case keeps one type's ports and flags from reaching the next.
    for (const RowTypeCase& c : cases) {
        CSiltaNetworkPlan plan;
        plan.SetKind(c.kind);
        plan.ChooseDeviceType(2, c.code);
        const CSiltaDeviceDescriptor& row = plan.Row(2);
        ASSERT_EQ(row.present, 1) << c.code;
        // The comparison stops at the listed ports. Type 46 lists eight, four {0, 2} and then four
        // {254, 2}, while type 10 lists two and leaves later ports unchecked.
        for (size_t p = 0; p < c.ports.size(); ++p)
            EXPECT_EQ(row.modules[p], c.ports[p]) << "type " << c.code << " port " << p;
        EXPECT_EQ(row.termination, c.termination) << c.code;
        EXPECT_EQ(row.srcMask, c.srcMask) << "type " << c.code;
    }
}

TEST(NetworkPlanRowsTest, NewRowTakesTheGlobalsAndFlagsOfItsType) {
    // Rate 3 and 40 blocks can be told from the row's own defaults, so finding them in the row
    // shows that they came from the opened network.
    auto network = plantest::EmptyPlanNetwork(0, 3, 40);
    CSiltaNetworkPlan plan;
    plan.Open(*network);
    plan.ChooseDeviceType(4, 15);
    const CSiltaDeviceDescriptor& ub5 = plan.Row(4);
    EXPECT_EQ(ub5.clockSource, 1);
    EXPECT_EQ(ub5.globalSetup.system.sampleRate, 3);
    EXPECT_EQ(ub5.globalSetup.system.audioChannels, 40);
    // The id is the row number counted from zero; texts shown to the user add one, so this row
    // reads as ID 5 there.
    EXPECT_EQ(ub5.id, 4);

    // The flag is raised by hand first, since a row that already held 0 would not show that the
    // new type clears it.
    plan.Row(4).masterPriority = 1;
    plan.ChooseDeviceType(4, 3);  // TN6B: no master priority
    EXPECT_EQ(plan.Row(4).masterPriority, 0);
    EXPECT_FALSE(plan.MasterPriorityEnabled(4));
}

TEST(NetworkPlanRowsTest, NoneKeepsTheInputCountAndClearsTheRow) {
    CSiltaNetworkPlan plan;
    plan.ChooseDeviceType(1, 46);
    // The row gets one value that None keeps and one that it clears: the count must stay 48, while
    // the channel group must go back to 255.
    plan.SetInputCount(1, 48);
    plan.SetEmulationChannel(1, 2);
    plan.ChooseDeviceType(1, CSiltaNetworkPlan::kNoType);
    EXPECT_EQ(plan.Row(1).present, 0);
    EXPECT_EQ(plan.ButtonType(1), CSiltaNetworkPlan::kNoType);
    EXPECT_EQ(plan.Row(1).inputCount, 48);
    EXPECT_EQ(plan.Row(1).emulation.channelGroup, 255);
    // An absent row still counts in the total. The other rows of a new plan add nothing, so the
    // sum is this row's 48.
    EXPECT_EQ(plan.TotalInputs(), 48);
}

TEST(NetworkPlanRowsTest, SameTypeAgainChangesNothing) {
    CSiltaNetworkPlan plan;
    plan.ChooseDeviceType(0, 46);
    // Type 46 starts with {0, 2} in its first port, so {3, 0} survives only if choosing the same
    // type again does not bring the defaults back.
    plan.Row(0).modules[0] = {3, 0};
    plan.ChooseDeviceType(0, 46);
    EXPECT_EQ(plan.Row(0).modules[0], (CSiltaModuleCode{3, 0}));
}

TEST(NetworkPlanRowsTest, EthernetAddressesFollowTheRowIdAndParent) {
    CSiltaNetworkPlan plan;
    plan.SetKind(PlanKind::kTova);
    // Mode and parent must be in the row before the type is chosen, because the choice itself
    // works out the addresses.
    plan.Row(3).ethernetSetup.mode = 0;
    plan.Row(3).parentId = 4;
    plan.ChooseDeviceType(3, 47);  // a card satellite uses its parent
    // The values fit parent 4 and row 3 each counted from one: 5 and 4 in the MAC bytes, and the
    // same with 200 added in the address, 205 and 204.
    EXPECT_EQ(plan.Row(3).ethernetSetup.address[2], 205);
    EXPECT_EQ(plan.Row(3).ethernetSetup.address[3], 204);
    EXPECT_EQ(plan.Row(3).ethernetSetup.mac[4], 5);
    EXPECT_EQ(plan.Row(3).ethernetSetup.mac[5], 4);

    CSiltaNetworkPlan standard;
    standard.Row(2).ethernetSetup.mode = 1;
    // The parent is set although this type ignores it: MAC byte 4 must be 3, the row plus one,
    // where the parent would have given 5.
    standard.Row(2).parentId = 4;
    standard.ChooseDeviceType(2, 119);  // FX: stands alone
    EXPECT_EQ(standard.Row(2).ethernetSetup.address[3], 2 * 8 + 63);
    EXPECT_EQ(standard.Row(2).ethernetSetup.mac[4], 3);
    EXPECT_EQ(standard.Row(2).ethernetSetup.mac[5], 0);
}

TEST(NetworkPlanRowsTest, InputItemsGrowForTheLargeTypes) {
    // The sizes fit a zero item followed by steps of eight inputs: 64 steps reach 512 and make 65
    // items, and 32 steps make 33.
    EXPECT_EQ(RowInputItems(5).size(), 33u);
    EXPECT_EQ(RowInputItems(119).size(), 65u);
    EXPECT_EQ(RowInputItems(119).back().data, 512);
}

// A row's type re-picked over a special mode: what stays is a mode the new type's special-mode
// dialog offers, and a line comes exactly when the mode had to go. One type of each set of
// modes the chooser offers, every mode of the old type.
TEST(NetworkPlanRowsTest, ARePickedTypeKeepsOnlyASpecialModeItOffers) {
    const CSiltaSpecialModeRules rules(SpecialModeVariant::kOffline);
    // Types are grouped by the list of modes they offer. emplace keeps the first type found for a
    // list and ignores later ones, which limits the pairs to try without losing a combination of
    // sets.
    std::map<std::vector<int>, DeviceTypeCode> bySet;
    for (const CSiltaChooserList& list : ChooserLists(PlanKind::kSiltavox, 0, 1))
        for (const CSiltaChooserItem& item : list.items) {
            std::vector<int> modes;
            for (const CSiltaSpecialModeItem& m : rules.ModeItems(item.code)) modes.push_back(m.data);
            bySet.emplace(modes, item.code);
        }
    ASSERT_GE(bySet.size(), 3u);
    int dropped = 0;
    for (const auto& [oldModes, oldType] : bySet)
        for (const auto& [newModes, newType] : bySet) {
            // The same type again returns early without touching the row, so it could not show a
            // mode being dropped.
            if (oldType == newType) continue;
            for (int mode : oldModes) {
                SCOPED_TRACE(testing::Message() << "type " << int(oldType) << " -> " << int(newType) << ", mode " << mode);
                CSiltaNetworkPlan plan;
                (void)plan.ChooseDeviceType(4, oldType);
                plan.Row(4).emulation.brand = uint8_t(mode);
                // One connection number is used for all modes, whether or not a mode has it. A
                // mode may therefore also go because of its connection, which is why the checks
                // below look at the mode left in the row and don't predict it.
                plan.Row(4).emulation.connection = 5;
                plan.Row(4).emulation.channelGroup = 1;
                const std::optional<std::u16string> line = plan.ChooseDeviceType(4, newType);
                const CSiltaEmulationModeSetup& after = plan.Row(4).emulation;
                // A dropped mode leaves 0, so this also needs 0 to be among the new type's modes.
                EXPECT_NE(std::find(newModes.begin(), newModes.end(), int(after.brand)), newModes.end());
                // With mode 0 nothing can be switched off: the value stays 0 and no line may come.
                EXPECT_EQ(line.has_value(), after.brand != mode);
                if (!line) continue;
                ++dropped;
                EXPECT_EQ(after.brand, 0);
                EXPECT_EQ(after.connection, 0);
                // rfind with position 0 tests the start of the line; row 4 is shown as ID 5.
                EXPECT_EQ(line->rfind(u"ID 5: ", 0), 0u);
                EXPECT_NE(line->find(u"Switching it off."), std::u16string::npos);
            }
        }
    EXPECT_GT(dropped, 0);
}

// A row's type re-picked over a special mode's connection: a connection the new type offers
// for the mode stays, one it does not offer switches the mode off with a line naming it (the
// KW57's "RS485 Port 3/4" on a U7R-TP; a UB5's "HA remote via slot" on a KW8ME, whose number
// is "RS485 Port 1/2" there). One type of each set of modes and connections the
// chooser offers, every mode and connection of the old type.
TEST(NetworkPlanRowsTest, ARePickedTypeKeepsOnlyASpecialModeConnectionItOffers) {
    const CSiltaSpecialModeRules rules(SpecialModeVariant::kOffline);
    const auto datas = [](const CSiltaSpecialModeItems& items) {
        std::vector<int> out;
        for (const CSiltaSpecialModeItem& i : items) out.push_back(i.data);
        return out;
    };
    // The key has one inner list for each mode, the mode's number first and its connections after
    // it: mode 5 with connections 0 and 1 would give {5, 0, 1}. Texts are left out of the key and
    // compared later, pair by pair.
    std::map<std::vector<std::vector<int>>, DeviceTypeCode> bySet;
    for (const CSiltaChooserList& list : ChooserLists(PlanKind::kSiltavox, 0, 1))
        for (const CSiltaChooserItem& item : list.items) {
            std::vector<std::vector<int>> set;
            for (const CSiltaSpecialModeItem& m : rules.ModeItems(item.code)) {
                set.push_back({m.data});
                for (int c : datas(rules.ConnectionItems(m.data, item.code))) set.back().push_back(c);
            }
            bySet.emplace(set, item.code);
        }
    int dropped = 0;
    int droppedConnection = 0;
    int kept = 0;
    for (const auto& [oldSet, oldType] : bySet)
        for (const auto& [newSet, newType] : bySet) {
            if (oldType == newType) continue;
            for (const CSiltaSpecialModeItem& mode : rules.ModeItems(oldType)) {
                // Mode 0 is the switched-off state, so there is nothing to keep or drop.
                if (mode.data == 0) continue;
                for (const CSiltaSpecialModeItem& connection : rules.ConnectionItems(mode.data, oldType)) {
                    SCOPED_TRACE(testing::Message() << "type " << int(oldType) << " -> " << int(newType) << ", mode "
                                                    << mode.data << ", connection " << connection.data);
                    CSiltaNetworkPlan plan;
                    (void)plan.ChooseDeviceType(4, oldType);
                    // Mode and connection go in after the old type is chosen, so that they are
                    // what the second choice finds in the row.
                    plan.Row(4).emulation.brand = uint8_t(mode.data);
                    plan.Row(4).emulation.connection = uint8_t(connection.data);
                    plan.Row(4).emulation.channelGroup = 1;
                    const std::optional<std::u16string> line = plan.ChooseDeviceType(4, newType);
                    const std::vector<int> newModes = datas(rules.ModeItems(newType));
                    // This also decides how the expected line ends: a mode the new type lacks is
                    // named alone, while a mode it has is named together with the connection it
                    // lacks.
                    const bool modeOffered = std::find(newModes.begin(), newModes.end(), mode.data) != newModes.end();
                    // The same connection by what it is: the item the new type offers under its
                    // number reads the same.
                    bool stays = false;
                    for (const CSiltaSpecialModeItem& offered : rules.ConnectionItems(mode.data, newType))
                        stays = stays || (modeOffered && offered.data == connection.data && offered.text == connection.text);
                    const CSiltaEmulationModeSetup& after = plan.Row(4).emulation;
                    if (stays) {
                        ++kept;
                        EXPECT_FALSE(line.has_value());
                        EXPECT_EQ(after.brand, mode.data);
                        EXPECT_EQ(after.connection, connection.data);
                        continue;
                    }
                    ++dropped;
                    if (modeOffered) ++droppedConnection;
                    EXPECT_EQ(after.brand, 0);
                    EXPECT_EQ(after.connection, 0);
                    const std::u16string expected = u"ID 5: " + std::u16string(GetDeviceTypeName(newType)) +
                                                    u" devices offer no " + mode.text + u" special mode" +
                                                    (modeOffered ? u" on " + connection.text : u"") +
                                                    u". Switching it off.";
                    // The fallback text turns a missing line into an ordinary mismatch that prints
                    // the expected wording, where reading an empty optional would be undefined.
                    EXPECT_EQ(line.value_or(u"none"), expected);
                }
            }
        }
    // Each outcome must have occurred: a drop for the connection, a drop for the mode itself,
    // which is what makes the total larger, and a mode kept.
    EXPECT_GT(droppedConnection, 0);
    EXPECT_GT(dropped, droppedConnection);
    EXPECT_GT(kept, 0);
}

}  // namespace
}  // namespace silta
