/*
 * Exercises the menus behind the source and destination labels, from building them to writing the
 * chosen routing. A test fills a small network through LabelFixture, builds a menu for a label and
 * a rights context, and compares texts, payloads and check marks. The menu carries a snapshot of
 * the device types it offered; the apply functions take that snapshot with the choice and refuse
 * what no longer matches the network. The later tests cover the pure parts: label texts, tool
 * tips, shortening, the searchable name list and the statistics rows. Slots and channels are
 * zero-based in keys and one-based in texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/pages/channel_label_menus.h"
#include "client/core/pages/statistics_rules.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "tests/client/core/pages/routing_network_fixture.h"

namespace silta {
namespace {

using test::SetMappedInputs;

CSiltaPrivileges Administrator() {
    CSiltaPrivileges p;
    p.category = CSiltaPrivileges::kAdministrator;
    return p;
}

// The mask holds one bit per slot, so 1u << 2 grants matrix rights on slot 2 alone. The category
// keeps its default, which must not be administrator for the refusals below to hold.
CSiltaPrivileges MatrixUser(uint32_t mask) {
    CSiltaPrivileges p;
    p.matrixMask = mask;
    return p;
}

const CSiltaPageRightsContext kOffline{};
// The members are the online state, the enabled GUI functions and the user's privileges. Tests
// vary one at a time to show that online both the GUI bit and the slot's right are needed.
const CSiltaPageRightsContext kOnlineAdmin{true, gui_enable::kMatrix, Administrator()};

// Slot 0: a TN6A "FOH" (48 inputs, 16 outputs), the page's device. Slot 1: a KW8ME "Stage"
// with 12 inputs on one stream. Slot 2: a TN6B (16 inputs, 48 outputs) with 8 mapped.
struct LabelFixture {
    CSiltaNetwork network;

    // The two source devices are limited in different ways: slot 1 has 16 inputs mapped but only
    // 12 on its stream, slot 2 has 16 inputs but only 8 mapped. The menu has to respect the
    // smaller number in both cases. Local settings are applied after Add because they belong to
    // the device it creates.
    LabelFixture() {
        Add(0, 0, 48, u"FOH");
        CSiltaDevice& madi = Add(9, 1, 16, u"Stage");
        CSiltaLocalSettings s = madi.Settings();
        s.madiStreams.entries[0] = {0, 12};
        madi.ApplyLocalSettings(s);
        Add(3, 2, 8);
    }
    CSiltaDevice& Add(DeviceTypeCode type, uint8_t slot, uint32_t mapped, std::u16string_view name = {}) {
        return test::AddDevice(network, type, slot, mapped, name);
    }
    // Looks the device up on every call, which matters once a test has replaced a slot's device
    // with SetDevice. The slot must be occupied, as the result is dereferenced unchecked.
    CSiltaDevice& At(uint8_t slot) { return *network.GetDevice(slot); }
    void NameInput(uint8_t slot, int input, std::u16string_view name) { At(slot).SetName(At(slot).InputToChannel(input), name); }
    void NameOutput(uint8_t slot, int output, std::u16string_view name) {
        At(slot).SetName(At(slot).OutputToChannel(output), name);
    }
    // Routing is stored at the receiving end, so the source is read from the output's channel on
    // the output's own device.
    CSiltaChannelSource SourceOf(uint8_t slot, int output) {
        CSiltaChannelSource s;
        At(slot).GetSource(At(slot).OutputToChannel(output), s);
        return s;
    }
};

std::vector<std::u16string> Texts(const std::vector<LabelMenuEntry>& entries) {
    std::vector<std::u16string> texts;
    for (const auto& e : entries) texts.push_back(e.text);
    return texts;
}

// Searches one level only, not the submenus. The pointer refers into the given vector, so the menu
// must outlive it.
const LabelMenuEntry* Find(const std::vector<LabelMenuEntry>& entries, std::u16string_view text) {
    for (const auto& e : entries)
        if (e.text == text) return &e;
    return nullptr;
}

TEST(SourceLabelMenu, DevicesGroupsAndChecks) {
    LabelFixture f;
    f.NameInput(1, 9, u"Kick & Snare overhead mics");  // 26 characters
    // Output row 3 of slot 0, whole device, currently fed by input 9 of slot 1; that input is the
    // one to be checked in the menu.
    const SourceLabelContext label{0, {}, 3, 1, 9};
    const CSiltaLabelMenu menu = BuildSourceLabelMenu(f.network, label, kOffline);

    ASSERT_EQ(Texts(menu.entries), (std::vector<std::u16string>{u"Matrix by Name...", u"Matrix by ID", u"None"}));
    EXPECT_EQ(menu.entries[2].command, LabelMenuCommand::None);
    EXPECT_EQ(menu.entries[2].payload, kNoSourceChoice);
    const auto& devices = menu.entries[1].submenu;
    // Not its own device by default; the KW8ME's 12 inputs and the TN6B's 8 mapped ones.
    ASSERT_EQ(Texts(devices), (std::vector<std::u16string>{u"ID 2 Stage", u"ID 3 "}));
    const auto& stage = devices[0].submenu;
    // Groups are headed by their full span of 8, so the second reads 9 - 16 although only inputs 9
    // to 12 exist and it holds four entries.
    ASSERT_EQ(Texts(stage), (std::vector<std::u16string>{u"In 1 - 8", u"In 9 - 16"}));
    EXPECT_EQ(stage[0].submenu.size(), 8u);
    ASSERT_EQ(stage[1].submenu.size(), 4u);
    const LabelMenuEntry& named = stage[1].submenu[1];
    // The prefix counts towards the length and shortening comes before escaping: "In 10 Kick &
    // Snar" is 17 characters, "..." makes 20, and only then is the ampersand doubled. Escaping
    // first would cut the name one character earlier.
    EXPECT_EQ(named.text, u"In 10 Kick && Snar...");
    EXPECT_EQ(named.payload, (LabelChannelKey{1, 9}));
    EXPECT_TRUE(named.checked);
    EXPECT_FALSE(stage[1].submenu[0].checked);
    ASSERT_EQ(devices[1].submenu.size(), 8u);  // 8 inputs stand directly
    EXPECT_EQ(devices[1].submenu[7].text, u"In 8 ");
    EXPECT_EQ(devices[1].submenu[7].command, LabelMenuCommand::Channel);
    // The snapshot keeps the type of each offered device by slot, here 9 for slot 1. The page's
    // own slot was not offered, so it holds the marker that makes a later choice of it fail.
    EXPECT_EQ(menu.snapshot.offered[1], 9);
    EXPECT_EQ(menu.snapshot.offered[0], kNoDeviceType);

    // Without a named offered input there is no "Matrix by Name...", though a named input
    // beyond the audio input map is still listed by name.
    f.NameInput(1, 9, u"");
    f.NameInput(2, 12, u"Beyond the map");
    const CSiltaLabelMenu unnamed = BuildSourceLabelMenu(f.network, label, kOffline);
    EXPECT_EQ(Texts(unnamed.entries), (std::vector<std::u16string>{u"Matrix by ID", u"None"}));
    // The list is built although the menu has no entry for it. Input 12 of slot 2 lies past the 8
    // mapped ones and appears as number 13, while its key stays {2, 12}.
    const auto byName = BuildSourceMatrixByName(f.network, label, kOffline);
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->request.entries,
              (std::vector<MatrixByNameEntry>{{u"Beyond the map", u"ID 3", u"13", 2, 12}}));
    EXPECT_FALSE(byName->request.searchOutputs);
    EXPECT_EQ(byName->request.deviceText, u"FOH - ID 1");
    EXPECT_EQ(byName->request.channelText, u"4");
}

TEST(SourceLabelMenu, RoutingRightsOfTheOutputsDevice) {
    LabelFixture f;
    // 255 and -1 stand for an output without a current source.
    const SourceLabelContext label{0, {}, 0, 255, -1};
    const auto opens = [&](const CSiltaPageRightsContext& rights) {
        return !BuildSourceLabelMenu(f.network, label, rights).entries.empty();
    };
    EXPECT_TRUE(opens(kOffline));
    EXPECT_TRUE(opens(kOnlineAdmin));
    EXPECT_FALSE(opens({true, 0, Administrator()}));                     // "Enable change matrix" off
    EXPECT_FALSE(opens({true, gui_enable::kMatrix, MatrixUser(1u << 1)}));  // no matrix right on slot 0
    EXPECT_TRUE(opens({true, gui_enable::kMatrix, MatrixUser(1u << 0)}));
    // Absent sources are offered; an absent page device opens nothing.
    f.At(1).onlineFlag = 0;
    // With no input named, "Matrix by ID" is the first entry. Its two devices include slot 1,
    // which has just gone offline.
    EXPECT_EQ(BuildSourceLabelMenu(f.network, label, kOnlineAdmin).entries[0].submenu.size(), 2u);
    f.At(0).onlineFlag = 0;
    EXPECT_FALSE(opens(kOnlineAdmin));
    EXPECT_FALSE(BuildSourceMatrixByName(f.network, label, kOnlineAdmin));
    // No device at the page's slot, or a row that is no output.
    EXPECT_TRUE(BuildSourceLabelMenu(f.network, {5, {}, 0, 255, -1}, kOffline).entries.empty());
    // The device has 16 outputs, so row 16 is the first one past the end.
    EXPECT_TRUE(BuildSourceLabelMenu(f.network, {0, {}, 16, 255, -1}, kOffline).entries.empty());
}

TEST(DestinationLabelMenu, DevicesPflAndStatistics) {
    LabelFixture f;
    CSiltaDevice& hidden = f.Add(3, 4, 16, u"Mon");
    // Only bit 0 of slot 4's mask is cleared. That removes the device from "Matrix by ID" but must
    // leave its PFL outputs among the entries below, as the expected list shows.
    f.network.matrixVisibility[4] &= ~(1u << 0);  // slot 0 cannot route into slot 4 by ID
    const char16_t* names[] = {u"pfl", u"PFL", u"Pfl 1", u"pflx", u"pf l", u"PFL 2", u"pfl 3", u"pfl 4", u"pfl 5",
                              u"pfl 6", u"PFL 7"};
    for (int i = 0; i < 11; ++i) f.NameOutput(4, i, names[i]);
    f.NameOutput(2, 0, u"PFL L&R");
    // Clears the remaining outputs, so the eleven names above are the only ones on this device
    // that can count as PFL.
    for (int i = 11; i < 48; ++i) f.NameOutput(4, i, u"");
    ASSERT_EQ(hidden.GetOutputCount(kAllChannelsKind), 48u);

    // Output 3 of slot 2 already receives this input, which is what puts the check mark on the
    // fourth entry of its first group.
    CSiltaDestinationMap destinations{{{2, 3}, u"Out 4"}};
    const DestinationLabelContext label{0, {}, 5};
    const CSiltaLabelMenu menu = BuildDestinationLabelMenu(f.network, label, destinations, kOffline);
    // Slot 2 comes first with one PFL output, then slot 4 in output order without "pflx" and "pf
    // l". That makes ten matches, cut to eight, so the last one offered is output 8, "pfl 5".
    ASSERT_EQ(Texts(menu.entries), (std::vector<std::u16string>{u"Statistics", u"Matrix by Name...", u"Matrix by ID",
                                                               u"PFL L&&R", u"pfl", u"PFL", u"Pfl 1", u"PFL 2",
                                                               u"pfl 3", u"pfl 4", u"pfl 5"}));
    EXPECT_EQ(menu.entries[3].command, LabelMenuCommand::Pfl);
    EXPECT_EQ(menu.entries[3].payload, (LabelChannelKey{2, 0}));
    EXPECT_EQ(menu.entries[10].payload, (LabelChannelKey{4, 8}));
    // Devices with outputs that the source is visible to (not its own by default); the
    // TN6B's 48 outputs in groups of 8.
    const auto& devices = menu.entries[2].submenu;
    // The own device is left out by default, slot 1 has no outputs and slot 4 is not visible,
    // which leaves slot 2 alone.
    ASSERT_EQ(Texts(devices), std::vector<std::u16string>{u"ID 3 "});
    ASSERT_EQ(devices[0].submenu.size(), 6u);
    EXPECT_EQ(devices[0].submenu[5].text, u"Out 41 - 48");
    EXPECT_EQ(devices[0].submenu[0].submenu[0].text, u"Out 1 PFL L&&R");
    EXPECT_TRUE(devices[0].submenu[0].submenu[3].checked);
    EXPECT_FALSE(devices[0].submenu[0].submenu[2].checked);

    // Ten PFL outputs above, nine now: only the first eight are offered.
    f.NameOutput(2, 0, u"Out 1");
    const CSiltaLabelMenu nine = BuildDestinationLabelMenu(f.network, label, destinations, kOffline);
    EXPECT_EQ(nine.entries.size(), 3u + 8u);
    EXPECT_EQ(nine.entries.back().text, u"pfl 6");

    // An input beyond the map of the page's slot offers nothing but "Statistics".
    SetMappedInputs(f.network, 0, 8);
    EXPECT_EQ(Texts(BuildDestinationLabelMenu(f.network, {0, {}, 8}, destinations, kOffline).entries),
              std::vector<std::u16string>{u"Statistics"});
}

TEST(DestinationLabelMenu, OnlineOffersOnlyPresentDevicesTheUserMayRoute) {
    LabelFixture f;
    f.NameOutput(2, 1, u"pfl");
    f.NameOutput(2, 0, u"Main");
    const DestinationLabelContext label{0, {}, 0};
    // Flattens a menu into one list: the devices of "Matrix by ID", then "+pfl" if the PFL output
    // is offered. The plus keeps that marker apart from device texts, and an empty list means
    // neither was offered.
    const auto devices = [&](const CSiltaPageRightsContext& rights) {
        const CSiltaLabelMenu menu = BuildDestinationLabelMenu(f.network, label, {}, rights);
        const LabelMenuEntry* byId = Find(menu.entries, u"Matrix by ID");
        std::vector<std::u16string> texts = byId ? Texts(byId->submenu) : std::vector<std::u16string>{};
        if (Find(menu.entries, u"pfl") != nullptr) texts.push_back(u"+pfl");
        return texts;
    };
    using Names = std::vector<std::u16string>;
    f.network.SetMatrixVisible(0, 0);  // the page's own device routes its inputs too
    EXPECT_EQ(devices(kOnlineAdmin), (Names{u"ID 1 FOH", u"ID 3 ", u"+pfl"}));
    EXPECT_EQ(devices({true, 0, Administrator()}), Names{});
    // A user routes only into the devices of its matrix mask (the PFL output's too).
    EXPECT_EQ(devices({true, gui_enable::kMatrix, MatrixUser(1u << 0)}), Names{u"ID 1 FOH"});
    // Rights are checked on the device that receives the signal. A mask for slot 2 therefore opens
    // slot 2 and its PFL output although the user has no right on slot 0, where the input is.
    EXPECT_EQ(devices({true, gui_enable::kMatrix, MatrixUser(1u << 2)}), (Names{u"ID 3 ", u"+pfl"}));
    const auto byName = BuildDestinationMatrixByName(f.network, label, kOnlineAdmin);
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->request.entries, (std::vector<MatrixByNameEntry>{{u"Main", u"ID 3", u"1", 2, 0},
                                                                       {u"pfl", u"ID 3", u"2", 2, 1}}));
    EXPECT_TRUE(byName->request.searchOutputs);
    EXPECT_EQ(byName->request.channelText, u"1");
    EXPECT_FALSE(BuildDestinationMatrixByName(f.network, label, {true, 0, Administrator()}));
    // Absent devices are no destinations online.
    f.At(2).onlineFlag = 0;
    EXPECT_EQ(devices(kOnlineAdmin), Names{u"ID 1 FOH"});
    // The only named outputs are on slot 2, so with that device absent nothing is left to list and
    // no request is returned.
    EXPECT_FALSE(BuildDestinationMatrixByName(f.network, label, kOnlineAdmin));
    EXPECT_EQ(devices(kOffline), (Names{u"ID 1 FOH", u"ID 3 ", u"+pfl"}));
}

TEST(LabelChoices, WriteOnlyWhatTheMenuOffered) {
    LabelFixture f;
    f.NameInput(1, 4, u"Vox");
    const SourceLabelContext label{0, {}, 2, 255, -1};
    const CSiltaLabelMenu menu = BuildSourceLabelMenu(f.network, label, kOffline);
    const int out2 = f.At(0).OutputToChannel(2);

    // The last argument tells whether a session is running. When true, the write also flags the
    // output's channel and asks for the session to be woken; the "None" choice below passes false
    // and must do neither.
    CSiltaSourceLabelChoice chosen = ApplySourceLabelChoice(f.network, menu.snapshot, {1, 4}, true);
    EXPECT_TRUE(chosen.write.written && chosen.write.wakeSession);
    EXPECT_EQ(f.SourceOf(0, 2), (CSiltaChannelSource{1, 4}));
    EXPECT_EQ(f.At(0).GetFlags(out2), kChannelFlagSource);
    EXPECT_EQ(SourceLabelText(chosen.name, chosen.device, chosen.channel), u"ID 2:5 Vox");
    EXPECT_EQ(chosen.write.markPending,
              (std::vector<PendingRefresh>{PendingRefresh::kMatrixTargets, PendingRefresh::kInputsOutputLabels}));

    // Clears the flag left by the first write, so the zero checked below shows that the offline
    // write set none.
    f.At(0).ClearFlags(out2, 0xFF);
    chosen = ApplySourceLabelChoice(f.network, menu.snapshot, kNoSourceChoice, false);
    EXPECT_TRUE(chosen.write.written);
    EXPECT_FALSE(chosen.write.wakeSession);
    // "None" is stored as device 255 with channel 0xFFFF.
    EXPECT_EQ(f.SourceOf(0, 2), (CSiltaChannelSource{255, 0xFFFF}));
    EXPECT_EQ(f.At(0).GetFlags(out2), 0);
    EXPECT_EQ(SourceLabelText(chosen.name, chosen.device, chosen.channel), u"None");

    // Not offered: the page's own device, an input past the device's inputs.
    EXPECT_FALSE(ApplySourceLabelChoice(f.network, menu.snapshot, {0, 1}, false).write.written);
    // Slot 1 was offered, but its inputs run from 0 to 11, so the channel is checked as well as
    // the device.
    EXPECT_FALSE(ApplySourceLabelChoice(f.network, menu.snapshot, {1, 12}, false).write.written);
    // The chosen device changed type while the menu was open.
    ASSERT_TRUE(f.network.SetDevice(0, 1));
    EXPECT_FALSE(ApplySourceLabelChoice(f.network, menu.snapshot, {1, 4}, false).write.written);
    // The page's device changed type: not even "None" is written.
    f.At(0).SetSource(out2, {2, 1});
    ASSERT_TRUE(f.network.SetDevice(1, 0));
    EXPECT_FALSE(ApplySourceLabelChoice(f.network, menu.snapshot, kNoSourceChoice, false).write.written);

    // A destination label routes its input into the chosen output, a PFL one alike.
    LabelFixture g;
    const CSiltaLabelMenu dest = BuildDestinationLabelMenu(g.network, {0, {}, 6}, {}, kOffline);
    const CSiltaRoutingWrite write = ApplyDestinationLabelChoice(g.network, dest.snapshot, {2, 40}, true);
    EXPECT_TRUE(write.written && write.wakeSession);
    EXPECT_EQ(g.SourceOf(2, 40), (CSiltaChannelSource{0, 6}));
    // The flag goes on the chosen output's device in slot 2, since that is where the source has
    // changed.
    EXPECT_EQ(g.At(2).GetFlags(g.At(2).OutputToChannel(40)), kChannelFlagSource);
    EXPECT_EQ(write.clearPending,
              (std::vector<PendingRefresh>{PendingRefresh::kMatrixColumnLabels, PendingRefresh::kMatrixRowLabels}));
    // Outputs run from 0 to 47, so 48 is the first refused.
    EXPECT_FALSE(ApplyDestinationLabelChoice(g.network, dest.snapshot, {2, 48}, true).written);
    EXPECT_FALSE(ApplyDestinationLabelChoice(g.network, dest.snapshot, {1, 0}, true).written);  // no outputs
}

TEST(LabelTexts, SourceTextToolTipsShorteningAndEscapes) {
    EXPECT_EQ(SourceLabelText(u"x", 255, 3), u"None");
    // Device 255 or channel 0xFFFF alone is enough for "None". Channel 255 is an ordinary input
    // and must not be mistaken for the device marker.
    EXPECT_EQ(SourceLabelText(u"x", 2, 0xFFFF), u"None");
    EXPECT_EQ(SourceLabelText(u"MADI 256", 2, 255), u"ID 3:256 MADI 256");  // input 255 is an input
    EXPECT_EQ(SourceLabelText(u"", 0, 0), u"ID 1:1 ");

    CSiltaDestinationLabelState state;
    // Added from output 10 down to 0, so that the order of adding and the key order differ. Text()
    // follows the first, ToolTip() the second.
    for (int i = 10; i >= 0; --i) state.AddDestination(i, 3, i == 0 ? u"Main" : u"Out");
    state.AddDestination(0, 3, u"renamed");
    EXPECT_EQ(state.Text(), u"ID 4:11 Out");  // the first one added
    // Adding the same key again does not replace the stored text.
    EXPECT_EQ(state.Destinations().at({3, 0}), u"Main");
    const std::u16string tip = state.ToolTip();
    // Eleven destinations give ten lines and a closing "...", hence ten line breaks.
    EXPECT_EQ(std::count(tip.begin(), tip.end(), u'\n'), 10);
    EXPECT_TRUE(tip.starts_with(u"ID 4:1 Main\nID 4:2 Out\n"));
    EXPECT_TRUE(tip.ends_with(u"ID 4:10 Out\n..."));
    state.ClearDestinations();
    EXPECT_EQ(state.ToolTip(), u"");
    EXPECT_EQ(state.Text(), u"");

    // Up to 20 characters stay as they are; a longer text keeps 17 and gains three dots, so 25
    // characters become 20.
    EXPECT_EQ(ShortenMenuText(u"12345678901234567890"), u"12345678901234567890");
    EXPECT_EQ(ShortenMenuText(u"1234567890123456789012345"), u"12345678901234567...");
    // 16 characters, a character of two code units, then more: it stays whole.
    const std::u16string wide = u"1234567890123456\U0001F3B5" u"abcdefgh";
    EXPECT_EQ(ShortenMenuText(wide), u"1234567890123456\U0001F3B5...");
    EXPECT_EQ(ShortenMenuText(u"12345678901234567890\U0001F3B5"), u"12345678901234567...");
    // Length is counted in characters, not code units: 19 digits and one surrogate pair are 21
    // units but 20 characters, so nothing is cut.
    EXPECT_EQ(ShortenMenuText(u"1234567890123456789\U0001F3B5"), u"1234567890123456789\U0001F3B5");
    EXPECT_EQ(EscapeMenuText(u"A&B&&"), u"A&&B&&&&");

    // Case is ignored, and the name must be exactly "pfl" or go on with a space. A tab, another
    // letter or a leading space disqualifies it.
    for (const char16_t* in : {u"pfl", u"PFL", u"Pfl 1", u"pFl left"}) EXPECT_TRUE(IsPflName(in));
    for (const char16_t* out : {u"pflx", u"pf l", u"pf", u"", u" pfl", u"pfl\t"}) EXPECT_FALSE(IsPflName(out));
}

TEST(MatrixByNameList, NameOrderSearchKeysAndChoice) {
    const std::vector<MatrixByNameEntry> entries = {
        {u"vox 2", u"A", u"2", 0, 1}, {u"Bass", u"A", u"1", 0, 0}, {u"Vox 1", u"B", u"7", 1, 6}, {u"\u00C9cho", u"B", u"8", 1, 7}};
    // The list sorts its rows by name without regard to case but leaves the entries numbered as
    // given. Search, Mark and MoveMark return rows, while Chosen returns an entry index, so the
    // two must not be mixed up.
    CSiltaMatrixByNameList list(entries);
    ASSERT_EQ(list.RowCount(), 4);
    EXPECT_EQ(list.EntryOfRow(0), 1);  // Bass
    EXPECT_EQ(list.EntryOfRow(1), 2);  // Vox 1
    EXPECT_EQ(list.EntryOfRow(2), 0);  // vox 2
    EXPECT_EQ(list.EntryOfRow(3), 3);  // Écho sorts after ASCII
    EXPECT_EQ(list.Chosen(), -1);

    // Search ignores case, matches the start of a name and marks the first such row: "VOX" finds
    // "Vox 1" in row 1.
    EXPECT_EQ(list.Search(u"VOX"), 1);
    EXPECT_EQ(list.Search(u"vox 2"), 2);
    EXPECT_EQ(list.Search(u"\u00E9c"), 3);
    EXPECT_EQ(list.Chosen(), 3);
    // "x" occurs inside both vox names but begins neither. A failed search also drops the mark, so
    // no earlier choice can be accepted by mistake.
    EXPECT_EQ(list.Search(u"x"), -1);
    EXPECT_EQ(list.Chosen(), -1);
    // From no mark, one step down lands on row 0. Larger steps stop at the ends: 0 + 5 becomes 3,
    // and 1 - 9 becomes 0.
    EXPECT_EQ(list.MoveMark(1), 0);
    EXPECT_EQ(list.MoveMark(5), 3);  // not below the last row
    EXPECT_EQ(list.MoveMark(-2), 1);
    EXPECT_EQ(list.MoveMark(-9), 0);
    EXPECT_EQ(list.Mark(2), 2);
    // Row 2 shows "vox 2", which is entry 0 of the vector passed in.
    EXPECT_EQ(list.Chosen(), 0);
    EXPECT_EQ(list.Mark(4), -1);
    EXPECT_EQ(CSiltaMatrixByNameList({}).Search(u"a"), -1);

    CSiltaMatrixByNameRequest request;
    request.deviceText = u"FOH - ID 1";
    request.channelText = u"3 - Vox";
    // searchOutputs is left at its default here, and the expected texts need that to be true. The
    // channel line names the opposite side: searching outputs means the page's channel is an
    // input.
    EXPECT_EQ(GetMatrixByNameTexts(request),
              (MatrixByNameTexts{u"Input", u"Device FOH - ID 1", u"Input 3 - Vox", u"Output", u"Output name", u"Out",
                                 u"Device"}));
    request.searchOutputs = false;
    const MatrixByNameTexts inputs = GetMatrixByNameTexts(request);
    EXPECT_EQ(inputs.channelLine, u"Output 3 - Vox");
    EXPECT_EQ(inputs.searchGroup, u"Input");
    EXPECT_EQ(inputs.nameColumn, u"Input name");
    EXPECT_EQ(inputs.numberColumn, u"In");
}

TEST(StatisticsList, OneRowPerDestinationInKeyOrder) {
    // The keys are given in descending order, yet the rows must follow the key order. Device and
    // output are shown one-based, so {4, 9} becomes "5" and "10" in the second row.
    const CSiltaDestinationMap destinations{{{4, 9}, u"Wedge"}, {{0, 1}, u"Main R"}};
    EXPECT_EQ(GetStatisticsRows(destinations),
              (std::vector<StatisticsRow>{{u"1", u"1", u"2", u"Main R"}, {u"2", u"5", u"10", u"Wedge"}}));
    EXPECT_TRUE(GetStatisticsRows({}).empty());
}

}  // namespace
}  // namespace silta
