// The special mode form's rules over type, mode and variant: brands, connections, labels,
// conflict scopes and the online-only notes.

#include <gtest/gtest.h>

#include <vector>

#include "client/core/dialogs/emulation_mode_rules.h"

namespace silta {
namespace {

// Keeps the order of the items, so comparing the result checks the order of a list as well as its
// contents.
std::vector<int> ItemData(const CSiltaSpecialModeItems& items) {
    std::vector<int> out;
    for (const CSiltaSpecialModeItem& i : items) out.push_back(i.data);
    return out;
}

// The mode is used only for the connections; the list of modes depends on type and variant alone.
struct SpecialModeListCase {
    SpecialModeVariant variant;
    DeviceTypeCode type;
    int mode;
    std::vector<int> modes;
    std::vector<int> connections;
};

// Type 103 offers mode 2 online where it offers mode 3 offline, and connections 4 to 6 belong to
// whichever of the two the variant has. Asking for the other variant's mode gives an empty list,
// as does a type without connections, such as 7.
TEST(SpecialModeRulesTest, ModesAndConnectionsByTypeModeAndVariant) {
    const auto on = SpecialModeVariant::kOnline;
    const auto off = SpecialModeVariant::kOffline;
    const std::vector<SpecialModeListCase> cases = {
        {on, 66, 1, {0, 1}, {1, 2}},           // HA remote online
        {off, 66, 1, {0, 1}, {}},              // and not offline
        {on, 15, 1, {0, 1}, {1, 2}},
        {off, 15, 1, {0, 1}, {1, 2}},
        {on, 9, 1, {0, 1, 2, 4, 5, 6}, {1, 2, 3}},
        {on, 7, 1, {0, 1}, {}},
        {on, 65, 0, {0}, {}},
        {on, 103, 2, {0, 1, 2, 4, 5, 6}, {4, 5, 6}},
        {off, 103, 3, {0, 1, 3, 4, 5, 6}, {4, 5, 6}},
        {off, 103, 2, {0, 1, 3, 4, 5, 6}, {}},
        {on, 103, 3, {0, 1, 2, 4, 5, 6}, {}},
        {on, 103, 5, {0, 1, 2, 4, 5, 6}, {7, 8, 9}},
        {off, 103, 6, {0, 1, 3, 4, 5, 6}, {10, 11, 12}},
    };
    for (const SpecialModeListCase& c : cases) {
        const CSiltaSpecialModeRules rules(c.variant);
        EXPECT_EQ(ItemData(rules.ModeItems(c.type)), c.modes) << int(c.type) << " " << int(c.variant);
        EXPECT_EQ(ItemData(rules.ConnectionItems(c.mode, c.type)), c.connections)
            << int(c.type) << " mode " << c.mode << " variant " << int(c.variant);
    }
}

// Titles show the zero-based device index plus one, so index 2 reads ID 3. The online title leaves
// the name out, and the offline one includes it only when it is not empty.
TEST(SpecialModeRulesTest, TitlesAndFixedLists) {
    const CSiltaSpecialModeRules online(SpecialModeVariant::kOnline);
    const CSiltaSpecialModeRules offline(SpecialModeVariant::kOffline);
    EXPECT_EQ(online.Title(2, 46, u"ignored"), u"Special mode for ID 3 - KW57R-FX");
    EXPECT_EQ(offline.Title(2, 46, u"Stage"), u"Software sepcial mode for ID 3 - Stage - KW57R-FX");
    EXPECT_EQ(offline.Title(2, 46, u""), u"Software special mode for ID 3 - KW57R-FX");
    const auto gains = CSiltaSpecialModeRules::GainOffsetItems();
    // Thirteen items cover -6 to +6 in single steps, which puts 0 at index 6.
    ASSERT_EQ(gains.size(), 13u);
    EXPECT_EQ(gains.front().text, u"-6");
    EXPECT_EQ(gains[6].text, u"0");
    EXPECT_EQ(gains.back().text, u"+6");
    EXPECT_EQ(CSiltaSpecialModeRules::DeviceItems().back(), (CSiltaSpecialModeItem{u"Disabled", 255}));
}

// The rows form two blocks of six. Index 7 is the second row of the second block, so with eight
// channels a row the console label starts over and reads 9-16.
TEST(SpecialModeRulesTest, LabelsSwitchBetweenYamahaAndConsole) {
    const auto yamaha = CSiltaSpecialModeRules::Labels(true);
    EXPECT_EQ(yamaha.titles[1], u"Mapping Yamaha ID 7-12");
    EXPECT_EQ(yamaha.heads[0], u"Yamaha");
    EXPECT_EQ(yamaha.rows[11], u"ID 12");
    const auto console = CSiltaSpecialModeRules::Labels(false);
    EXPECT_EQ(console.titles[0], u"Mapping MADI 1");
    EXPECT_EQ(console.heads[1], u"Console");
    EXPECT_EQ(console.rows[7], u"Channels 9-16");
    EXPECT_EQ(CSiltaSpecialModeRules::ConflictWording(true), u"Several Yamaha IDs cannot access the same Siltavox bank");
}

TEST(SpecialModeRulesTest, BankChangeRemarksOnlyRowsOfThatDevice) {
    EmulationPairs pairs;
    // Device 255 stands for a disabled row. Many rows share this pair, yet they must not count as
    // conflicts or duplicates.
    pairs.fill({255, 0});
    pairs[0] = {2, 1};
    pairs[1] = {2, 1};
    pairs[2] = {2, 3};
    pairs[3] = {5, 0};
    pairs[4] = {5, 0};
    auto marks = CSiltaSpecialModeRules::Conflicts(pairs);
    EXPECT_TRUE(marks[0] && marks[1] && marks[3] && marks[4]);
    EXPECT_FALSE(marks[2] || marks[5]);
    // Row 2 now collides with rows 0 and 1 on device 2, bank 1, so all three must be marked after
    // the update.
    pairs[2] = {2, 1};
    pairs[4] = {5, 6};  // changed without its own handler: keeps its old mark
    // Only rows of device 2 are worked out again. Rows 3 and 4 no longer collide, but they belong
    // to device 5 and so carry over the marks passed in.
    marks = CSiltaSpecialModeRules::ConflictsAfterBankChange(pairs, 2, marks);
    EXPECT_TRUE(marks[0] && marks[1] && marks[2]);
    EXPECT_TRUE(marks[3] && marks[4]);
    // Unlike the marks, this looks at the pairs as they are now; the three equal rows of device 2
    // make it true.
    EXPECT_TRUE(CSiltaSpecialModeRules::HasDuplicate(pairs));
    pairs.fill({255, 0});
    EXPECT_FALSE(CSiltaSpecialModeRules::HasDuplicate(pairs));
}

TEST(SpecialModeRulesTest, OnlineOnlyNotesAndPaste) {
    const CSiltaSpecialModeRules online(SpecialModeVariant::kOnline);
    const CSiltaSpecialModeRules offline(SpecialModeVariant::kOffline);
    CSiltaEmulationModeSetup yamaha;
    yamaha.brand = 1;
    yamaha.channelGroup = 0;
    // This is the one combination that shows the note. Each line after it changes a single input,
    // the type, the second argument or the variant, and the note must go.
    EXPECT_TRUE(online.ShowsReadOutNote(yamaha, 0, 9));
    EXPECT_FALSE(online.ShowsReadOutNote(yamaha, 0, 46));
    EXPECT_FALSE(online.ShowsReadOutNote(yamaha, 0, 70));
    EXPECT_FALSE(online.ShowsReadOutNote(yamaha, 1, 9));
    EXPECT_FALSE(offline.ShowsReadOutNote(yamaha, 0, 9));
    // Confirmation is asked when the first two arguments differ and the third is not 255; the next
    // two lines break one condition each.
    EXPECT_TRUE(CSiltaSpecialModeRules::AsksComConfirmation(0, 1, 0));
    EXPECT_FALSE(CSiltaSpecialModeRules::AsksComConfirmation(1, 1, 0));
    EXPECT_FALSE(CSiltaSpecialModeRules::AsksComConfirmation(0, 1, 255));
    // The online list has mode 2 where the offline list has 3, so a pasted 3 is converted online
    // and kept offline.
    EXPECT_EQ(online.PastedMode(3), 2);
    EXPECT_EQ(offline.PastedMode(3), 3);
}

}  // namespace
}  // namespace silta
