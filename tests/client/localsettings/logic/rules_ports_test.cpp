/*
 * Checks the rules for module ports, the input and output budget and the Ethernet group. A port
 * row is filled from a stored code, a list of kinds and a layout policy, and Gather returns the
 * code to store. A kind or layout the lists cannot show is kept until a pick or
 * NameUnofferedLayouts replaces it, whereas NameUnofferedKinds reports the kind and leaves it in
 * place. The Ethernet tests fill a group, let ApplyMode derive bytes from the mode, id and parent,
 * and then check the texts, which stay as typed until they are parsed.
 */
#include <gtest/gtest.h>

#include "client/localsettings/logic/rules/ethernet_group.h"
#include "client/localsettings/logic/rules/port_budget.h"
#include "client/localsettings/logic/rules/port_rows.h"
#include "model/traits/ethernet_auto_address.h"

namespace silta {
namespace {

// A policy in the shape the families use: remembered-else-default, fixed, per-port ranges.
const CLsLayoutPolicy kPortsPolicy = {
    {{0, 3}, 0, 3, {0, 1, 2, 3, 4, 5, 6, 7}, LayoutSelect::kRemembered, 0},
    {{0, 3}, 4, 7, {0, 1, 2, 3, 4, 5, 6, 7}, LayoutSelect::kFixed, 2},
    {{1}, 0, 7, {0, 1, 2, 3}, LayoutSelect::kRememberedElse, 0},
    {{13}, 0, 7, {1}, LayoutSelect::kFixed, 1},
};
// Kinds 7 and 99, used below, are not in this list, so they stand for a device the row cannot
// select.
const std::vector<CLsModuleItem> kPortsKinds = {{u"Disabled", 254}, {u"Generic", 0}, {u"Z4", 1}, {u"16LineOut", 13}};

TEST(LsRulesPortRows, PolicyTableDecidesOfferedAndSelected) {
    struct Case {
        int port;
        CSiltaModuleCode stored;
        std::vector<uint8_t> offered;
        uint8_t selected;
        bool layoutEnabled;
        CSiltaModuleCode gathered;
    };
    // Port 5 falls in the fixed range 4 to 7, so its stored layout 0 becomes 2 although 0 is
    // offered. Kind 13 is fixed as well, but its stored 0 is not offered, so it is kept instead of
    // becoming 1. A "Disabled" port shows its layout in a disabled list and still gathers it.
    const Case cases[] = {
        {0, {0, 5}, {0, 1, 2, 3, 4, 5, 6, 7}, 5, true, {0, 5}},
        {5, {0, 0}, {0, 1, 2, 3, 4, 5, 6, 7}, 2, true, {0, 2}},
        {1, {1, 3}, {0, 1, 2, 3}, 3, true, {1, 3}},
        // A layout or kind the lists cannot show: nothing selected, the code kept as read.
        {1, {1, 6}, {0, 1, 2, 3}, 255, true, {1, 6}},
        {2, {13, 0}, {1}, 255, true, {13, 0}},
        {2, {13, 1}, {1}, 1, true, {13, 1}},
        {2, {254, 2}, {0, 1, 2, 3, 4, 5, 6, 7}, 2, false, {254, 2}},
        {2, {99, 2}, {}, 255, true, {99, 2}},
    };
    for (const Case& c : cases) {
        CLsPortRow row(1431, 1440, c.port);
        row.Fill(kPortsKinds, c.stored, kPortsPolicy);
        std::vector<uint8_t> offered;
        for (const CLsItem& i : row.layout.items) offered.push_back(i.data);
        EXPECT_EQ(offered, c.offered) << c.port;
        // SelectedData gives 255 when nothing is selected, which is what 255 means in the table.
        EXPECT_EQ(row.layout.SelectedData(), c.selected);
        EXPECT_EQ(row.layout.enabled, c.layoutEnabled);
        CSiltaModuleCode gathered{};
        row.Gather(gathered);
        EXPECT_EQ(gathered, c.gathered) << c.port;
    }
}

// A row shown as the device holds it names each layout as a port line does: 254 is
// "Disabled", a layout without a name its value.
TEST(LsRulesPortRows, ARowShownAsHeldNamesItsLayout) {
    struct Case {
        CSiltaModuleCode held;
        const char16_t* shown;
    };
    const Case cases[] = {{{254, 254}, u"Disabled"}, {{254, 2}, u"8/8 Standard"}, {{0, 9}, u"value 9"}};
    for (const Case& c : cases) {
        CLsPortRow row(1431, 1440, 1);
        row.Fill(kPortsKinds, c.held, kPortsPolicy);
        // Without this call a layout such as 9, which the policy does not offer, would leave the
        // list with no selection and no text to show.
        row.ShowAsFilled();
        // The next line uses the selected index, so the test has to stop here if there is none.
        ASSERT_TRUE(row.layout.HasSelection());
        EXPECT_EQ(row.layout.items[size_t(row.layout.selected)].text, c.shown);
    }
}

// An editor that names what it replaces takes the rules' layout; the row then writes it.
TEST(LsRulesPortRows, NamingAnUnofferedLayoutTakesTheRulesLayout) {
    CLsPortRow kept(1431, 1440, 1), offered(1432, 1441, 2);
    kept.Fill(kPortsKinds, {1, 6}, kPortsPolicy);
    offered.Fill(kPortsKinds, {13, 1}, kPortsPolicy);
    // This has to come before the naming below, which replaces layout 6 and its 8 outputs.
    EXPECT_EQ(kept.Io().outputs, 8) << "a kept layout counts";
    // The call changes the rows as well as describing them. Kind 1 offers layouts 0 to 3 and falls
    // back to 0, so the 6 on port B is replaced by "16 In" and gathered as {1, 0}. Port C holds an
    // offered layout and is not mentioned.
    EXPECT_EQ(NameUnofferedLayouts({{u"Port B", &kept}, {u"Port C", &offered}}),
              u"Unavailable I/O configuration found (Port B: 8 Out Standard, using \"16 In\").");
    CSiltaModuleCode gathered{};
    kept.Gather(gathered);
    EXPECT_EQ(gathered, (CSiltaModuleCode{1, 0}));
}

// A code pasted over a row filled with another: the row shows and gathers it as a row filled
// with it does, and a kind the list lacks is named.
TEST(LsRulesPortRows, APastedCodeIsTakenAsAFilledOne) {
    struct Case {
        int port;
        CSiltaModuleCode filled, pasted;
        CSiltaModuleCode gathered;  // before any naming
        bool kindNamed;
    };
    const Case cases[] = {
        {1, {0, 5}, {1, 3}, {1, 3}, false},
        {2, {254, 2}, {13, 1}, {13, 1}, false},
        // A layout the pasted kind does not offer is kept as pasted until an editor names it.
        {1, {0, 2}, {1, 6}, {1, 6}, false},
        {2, {1, 0}, {13, 0}, {13, 0}, false},
        // A kind the list lacks: kept as pasted, and named.
        {2, {0, 2}, {99, 2}, {99, 2}, true},
        {5, {13, 1}, {7, 2}, {7, 2}, true},
    };
    for (const Case& c : cases) {
        CLsPortRow row(1431, 1440, c.port);
        row.Fill(kPortsKinds, c.filled, kPortsPolicy);
        row.Paste(c.pasted, kPortsPolicy);
        // A second row, filled directly with the pasted code, serves as the reference. The
        // selections and the layout count must match it, so nothing of the earlier fill may
        // linger.
        CLsPortRow fresh(1431, 1440, c.port);
        fresh.Fill(kPortsKinds, c.pasted, kPortsPolicy);
        EXPECT_EQ(row.module.selected, fresh.module.selected) << c.port;
        EXPECT_EQ(row.layout.items.size(), fresh.layout.items.size()) << c.port;
        EXPECT_EQ(row.layout.selected, fresh.layout.selected) << c.port;
        CSiltaModuleCode gathered{};
        row.Gather(gathered);
        EXPECT_EQ(gathered, c.gathered) << c.port;
        // This runs after Gather because the table's codes are those from before any naming.
        EXPECT_EQ(NameUnofferedKinds({{u"TP - ID 5", &row}}).has_value(), c.kindNamed) << c.port;
    }
    CLsPortRow lacking(1431, 1440, 2);
    lacking.Fill(kPortsKinds, {0, 2}, kPortsPolicy);
    lacking.Paste({7, 2}, kPortsPolicy);
    // The name "16MicIn" appears although kind 7 is not in the row's own list, so the text does
    // not depend on what the row can offer.
    EXPECT_EQ(NameUnofferedKinds({{u"TP - ID 3", &lacking}}),
              u"Unavailable device found (TP - ID 3: 16MicIn). Keeping it as pasted.");
}

TEST(LsRulesPortRows, IoCountsOnlyEnabledPortsWithALayout) {
    CLsPortRow row(1431, 1440, 0);
    row.Fill(kPortsKinds, {0, 0}, kPortsPolicy);
    EXPECT_EQ(row.Io().inputs, 16);
    row.module.SelectByData(254);
    // The row has to be rebuilt after a change of kind. Layout 0 counted 16 inputs before, and a
    // "Disabled" port counts none.
    row.Rebuild(kPortsPolicy);
    EXPECT_EQ(row.Io().inputs, 0);
    EXPECT_EQ(LayoutIo(3).outputs, 8);
    // An unknown layout counts as no inputs instead of failing.
    EXPECT_EQ(LayoutIo(200).inputs, 0);
}

TEST(LsRulesBudget, ThreeWordingsInputsBeforeOutputsEqualPasses) {
    // The numbers are the limit, the inputs and the outputs. A total equal to the limit passes,
    // and when both are over, as with 80 and 72 against 64, the message speaks of the inputs
    // alone.
    EXPECT_FALSE(PortBudgetMessage(TovaWording::kPortSlashTova, 64, 64, 64));
    EXPECT_EQ(PortBudgetMessage(TovaWording::kPortSlashTova, 64, 128, 0),
              u"Port/Tova setup is restricted to 64 inputs.\n128 inputs is selected in total.\n"
              u"Please, change the setup the number of inputs is in range.");
    EXPECT_EQ(PortBudgetMessage(TovaWording::kTova, 64, 80, 72),
              u"Tova setup is restricted to 64 inputs.\n80 inputs is selected in total.\n"
              u"Please, change the setup the number of inputs is in range.");
    EXPECT_EQ(PortBudgetMessage(TovaWording::kPortTova, 64, 8, 72),
              u"Port Tova setup is restricted to 64 outputs.\n72 outputs is selected in total.\n"
              u"Please, change the setup the number of outputs is in range.");
    EXPECT_EQ(InputBudgetText(0, 0), u"Number of inputs restricted to 0");
    EXPECT_EQ(InputBudgetText(32, 48), u"Number of inputs restricted to 32, currently selected 48");
}

// Byte i gets control id 2830 + i, which is how the ids expected from FirstInvalidByte map back to
// a byte: 2839 is byte 9.
std::array<int, 14> EthernetIds() {
    std::array<int, 14> ids{};
    for (int i = 0; i < 14; ++i) ids[size_t(i)] = 2830 + i;
    return ids;
}

TEST(LsRulesEthernet, ModesDeriveTheirBytesWithAndWithoutParentAndLock) {
    struct Case {
        uint8_t mode, id, parent;
        DeviceTypeCode type;
        std::vector<std::pair<int, std::u16string>> bytes;  // index, text
        std::vector<int> readOnly, writable;
    };
    // In mode 0 without a parent (255), id 2 gives byte 2 = 201 + 2 = 203 and byte 12 = 2 + 1 = 3.
    // With parent 5 and id 3 the parent takes those places, 206 and 6, and the id moves on to byte
    // 3 as 204 and byte 13 as 4. Mode 2 leaves the address bytes as stored and writable but still
    // derives bytes 12 and 13.
    const Case cases[] = {
        {0, 2, 255, 70, {{2, u"203"}, {3, u"200"}, {6, u"0"}, {7, u"0"}, {12, u"3"}, {13, u"0"}}, {2, 3, 6, 7, 12, 13}, {0, 1, 4, 5}},
        {1, 3, 255, 66, {{3, u"87"}, {7, u"0"}, {12, u"4"}, {13, u"0"}}, {3, 7}, {2, 6}},
        {0, 3, 5, 66, {{2, u"206"}, {3, u"204"}, {12, u"6"}, {13, u"4"}}, {2, 3}, {}},
        {2, 3, 255, 70, {{2, u"168"}, {12, u"4"}, {13, u"0"}}, {12, 13}, {2, 3, 6, 7}},
    };
    for (const Case& c : cases) {
        CLsEthernetGroup group(2829, EthernetIds());
        CSiltaEthernetSetup setup;
        setup.address = {192, 168, 168, 1};
        setup.mode = c.mode;
        group.Fill(setup);
        // Fill has to come first, because ApplyMode works from the mode and bytes the group
        // already shows.
        group.ApplyMode(c.id, c.type, c.parent);
        for (const auto& [i, text] : c.bytes) EXPECT_EQ(group.bytes[size_t(i)].text, text) << int(c.mode) << " byte " << i;
        for (int i : c.readOnly) EXPECT_TRUE(group.bytes[size_t(i)].readOnly) << i;
        for (int i : c.writable) EXPECT_FALSE(group.bytes[size_t(i)].readOnly) << i;
    }
}

// A byte that does not parse is never replaced by a default on a derivation: it stays as
// typed for the check to refuse; one the mode derives takes the derived value.
TEST(LsRulesEthernet, ABadByteStaysAsTypedThroughADerivation) {
    CLsEthernetGroup group(2829, EthernetIds());
    CSiltaEthernetSetup stored;
    stored.address = {10, 20, 30, 40};
    stored.mode = 2;
    group.Fill(stored);
    group.bytes[0].text = u"300";
    group.bytes[1].text = u"";
    group.ApplyMode(4, 70);
    EXPECT_EQ(group.bytes[0].text, u"300");
    EXPECT_EQ(group.bytes[1].text, u"");
    EXPECT_EQ(group.bytes[2].text, u"30");
    // Bytes 0 and 1 are both bad here; the lower one is reported.
    EXPECT_EQ(group.FirstInvalidByte(), 2830);
    group.bytes[0].text = u"11";
    group.bytes[1].text = u"21";
    CSiltaEthernetSetup written;
    // Gathered after both bytes were corrected, so the typed 11 and 21 join the stored 30 and 40.
    group.Gather(written);
    EXPECT_EQ(written.address, (Ipv4Bytes{11, 21, 30, 40}));

    group.mode.SelectByData(0);
    group.bytes[2].text = u"";
    group.bytes[4].text = u"x";
    // Mode 0 derives byte 2, so the empty text gives way to 201 + 4 = 205. Byte 4 is left to the
    // user in this mode and keeps its "x".
    group.ApplyMode(4, 70);
    EXPECT_EQ(group.bytes[2].text, u"205") << "derived";
    EXPECT_EQ(group.bytes[4].text, u"x");
    EXPECT_EQ(group.bytes[3].text, u"200");
}

TEST(LsRulesEthernet, EveryByteIsCheckedAndTheFirstBadOneNamed) {
    CLsEthernetGroup group(2829, EthernetIds());
    group.Fill(CSiltaEthernetSetup{});
    EXPECT_FALSE(group.FirstInvalidByte());
    group.bytes[9].text = u"256";
    group.bytes[11].text = u"";
    EXPECT_EQ(group.FirstInvalidByte(), 2839);
    // Empty text, a sign, a stray letter and values above 255 are all refused, while leading zeros
    // are accepted and read as decimal, so "007" is 7.
    for (const char16_t* bad : {u"", u"-1", u"1x", u"1000", u"256"}) EXPECT_FALSE(ParseEthernetByte(bad));
    EXPECT_EQ(ParseEthernetByte(u"007"), 7);
    EXPECT_EQ(ParseEthernetByte(u"255"), 255);
}

}  // namespace
}  // namespace silta
