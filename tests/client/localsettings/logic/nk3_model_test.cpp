/*
 * Drives the Nk3 local settings editor model against a scripted host and checks what it shows,
 * locks and writes back. Each test opens a type 65 record, acts as the person through selections,
 * edits and checks, then reads the controls, the host's messages and the settings that come out.
 * Online, Write hands the result to the host; offline, Ok stores it in the row that was opened.
 * Addresses are derived when a setup mode is chosen, so the tests keep that step apart from
 * opening, changing the ID and pasting.
 */
#include <gtest/gtest.h>

#include "client/localsettings/logic/nk3/nk3_model.h"
#include "model/network/network.h"
#include "tests/client/localsettings/logic/cards_fixture.h"

namespace silta {
namespace {

using cards_test::ByteTexts;
using cards_test::Choose;
using cards_test::ItemData;
using cards_test::OpenOnline;
using cards_test::ScriptedLsHost;

using Texts = std::vector<std::u16string>;

// The values differ from the defaults used for an undefined ID (rate 1, clock 1, System Ethernet
// on), so a test can tell a kept value from a defaulted one. The MAC ends in 5, 6, which shows
// whether its last two bytes were derived again.
CSiltaLocalSettings Nk3Record() {
    CSiltaLocalSettings s(65);
    s.id = 2;
    s.globalSetup.system.sampleRate = 3;
    s.globalSetup.system.systemEthernet = 0;
    s.clockSource = 0;
    s.ethernetSetup = {.address = {10, 1, 2, 3}, .mask = {255, 255, 0, 0}, .mac = {1, 2, 3, 4, 5, 6}, .mode = 2};
    return s;
}

// GoogleTest builds a new fixture for each test, so selections, messages and written records never
// carry over.
class Nk3Model : public testing::Test {
protected:
    CSiltaLsNk3Model model;
    ScriptedLsHost host;
};

TEST_F(Nk3Model, UndefinedIdOpensOnFromConsoleWithSystemEthernet) {
    CSiltaLocalSettings s = Nk3Record();
    s.id = 255;
    OpenOnline(model, host, s);
    EXPECT_EQ(host.Texts(), Texts{u"Undefined ID found - using default values."});
    EXPECT_EQ(model.ids.SelectedData(), 0);
    EXPECT_EQ(model.rates.SelectedData(), 1);
    EXPECT_EQ(model.clock.SelectedData(), 1);
    EXPECT_EQ(cards_test::SelectedText(model.clock), u"From console");
    EXPECT_TRUE(model.systemEthernet.checked);
    EXPECT_EQ(ItemData(model.rates), (std::vector<uint8_t>{0, 1, 2, 3}));
}

TEST_F(Nk3Model, ModeChangeDerivesTheAddressesFromTheSelectedId) {
    struct Case {
        uint8_t mode;
        Texts bytes;
        std::vector<int> readOnly;  // besides MAC bytes 4 and 5
    };
    // Bytes 0 to 3 are the address, 4 to 7 the mask and 8 to 13 the MAC. For ID 2, each mode sets
    // the MAC's last bytes to 3 and 0, the first being the ID plus one. Mode 0 replaces address
    // bytes 2 and 3, mode 1 only byte 3, and mode 2 keeps the address as read.
    const Case cases[] = {
        {0, {u"10", u"1", u"203", u"200", u"255", u"255", u"0", u"0", u"1", u"2", u"3", u"4", u"3", u"0"}, {2, 3, 6, 7}},
        {1, {u"10", u"1", u"2", u"79", u"255", u"255", u"0", u"0", u"1", u"2", u"3", u"4", u"3", u"0"}, {3, 7}},
        {2, {u"10", u"1", u"2", u"3", u"255", u"255", u"0", u"0", u"1", u"2", u"3", u"4", u"3", u"0"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        CSiltaLsNk3Model m;
        ScriptedLsHost h;
        CSiltaLocalSettings s = Nk3Record();
        // Start in another mode, so that choosing the case's mode is a real change: mode 2 is
        // reached from 0, the others from 2.
        s.ethernetSetup.mode = c.mode == 2 ? 0 : 2;
        OpenOnline(m, h, s);
        Choose(m, m.ethernet.mode, c.mode);
        EXPECT_EQ(ByteTexts(m.ethernet), c.bytes);
        std::vector<int> readOnly;
        for (int i = 0; i < 12; ++i)
            if (m.ethernet.bytes[size_t(i)].readOnly) readOnly.push_back(i);
        EXPECT_EQ(readOnly, c.readOnly);
        EXPECT_TRUE(m.ethernet.bytes[12].readOnly && m.ethernet.bytes[13].readOnly);
        EXPECT_TRUE(m.changed());
    }
}

// The counterpart of the mode change: a new ID alone recomputes nothing, so addresses derived for
// the earlier ID stay until a mode is chosen.
TEST_F(Nk3Model, IdChangeAloneLeavesTheAddresses) {
    OpenOnline(model, host, Nk3Record());
    const Texts before = ByteTexts(model.ethernet);
    Choose(model, model.ids, 9);
    EXPECT_EQ(ByteTexts(model.ethernet), before);
}

TEST_F(Nk3Model, UnknownSetupModeOpensWithoutASelectionSilently) {
    CSiltaLocalSettings s = Nk3Record();
    s.ethernetSetup.mode = 7;
    OpenOnline(model, host, s);
    EXPECT_FALSE(model.ethernet.mode.HasSelection());
    EXPECT_TRUE(host.shown.empty());
    EXPECT_FALSE(model.changed());
}

TEST_F(Nk3Model, AByteOutOfRangeStopsTheWriteBeforeTheConfirmation) {
    OpenOnline(model, host, Nk3Record());
    model.UserEdit(model.ethernet.bytes[0].id, u"256");
    EXPECT_FALSE(model.Write());
    EXPECT_EQ(host.Texts(), Texts{u"Please enter an integer between 0 and 255."});
    EXPECT_TRUE(host.written.empty());
    // The refusal leaves the editor usable: correcting the one byte lets the same model write. No
    // mode was chosen, so the MAC goes out as read, still ending in 5, 6.
    model.UserEdit(model.ethernet.bytes[0].id, u"172");
    ASSERT_TRUE(model.Write());
    const CSiltaLocalSettings& w = host.written.at(0).settings;
    EXPECT_EQ(w.ethernetSetup.address[0], 172);
    EXPECT_EQ(w.ethernetSetup.mac, (std::array<uint8_t, 6>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Nk3Model, WriteTakesTheClockRateAndSystemEthernetThenSplits) {
    const CSiltaLocalSettings read = Nk3Record();
    OpenOnline(model, host, read);
    Choose(model, model.clock, 1);
    Choose(model, model.rates, 0);
    model.UserCheck(model.systemEthernet.id, true);
    ASSERT_TRUE(model.Write());
    CSiltaLocalSettings expected = read;
    expected.clockSource = 1;
    expected.globalSetup.system.sampleRate = 0;
    expected.globalSetup.system.systemEthernet = 1;
    // The split works on the system setup alone, so the new rate and System Ethernet must be in
    // place before it runs.
    AllocateSystemSetupChannels(expected.globalSetup.system);
    const CSiltaLocalSettings& w = host.written.at(0).settings;
    EXPECT_EQ(w.clockSource, expected.clockSource);
    EXPECT_EQ(w.globalSetup, expected.globalSetup);
    EXPECT_EQ(w.ethernetSetup, expected.ethernetSetup);
    EXPECT_EQ(w.ethernet, expected.ethernet);
}

TEST_F(Nk3Model, NetworkModeLocksEveryFieldIncludingSystemEthernet) {
    OpenOnline(model, host, Nk3Record(), LsMode::kNetwork);
    for (const CLsControl* c : model.Controls()) {
        if (c->kind == LsControlKind::kList || c->kind == LsControlKind::kCheck || c->kind == LsControlKind::kByteEdit) {
            EXPECT_FALSE(c->enabled) << c->id;
        }
    }
}

TEST_F(Nk3Model, OfflineModeChangeUsesTheRowIdAndOkStoresClockAndEthernet) {
    CSiltaLocalSettings row = Nk3Record();
    row.id = 5;
    row.ethernetSetup.mode = 0;
    const CSiltaLocalSettings before = row;
    model.OpenOffline(host, row, false, 0);
    EXPECT_EQ(ItemData(model.rates).size(), 6u);
    EXPECT_EQ(model.rates.SelectedData(), 3);
    EXPECT_FALSE(model.rates.enabled);
    EXPECT_FALSE(model.systemEthernet.enabled);
    Choose(model, model.ethernet.mode, 1);
    // Mode 1's last address byte follows the ID in steps of 8: ID 2 gives 79 above, and the row's
    // ID 5 gives 103, both 63 + 8 × ID.
    EXPECT_EQ(model.ethernet.bytes[3].text, u"103");
    EXPECT_EQ(model.ethernet.bytes[12].text, u"6");
    EXPECT_EQ(model.ethernet.bytes[13].text, u"0");
    Choose(model, model.clock, 1);
    ASSERT_TRUE(model.Ok());
    EXPECT_EQ(row.clockSource, 1);
    EXPECT_EQ(row.ethernetSetup.mode, 1);
    EXPECT_EQ(row.ethernetSetup.address[3], 103);
    // The rate and System Ethernet are locked offline, so Ok must leave the whole global setup as
    // it was.
    EXPECT_EQ(row.globalSetup, before.globalSetup);
    EXPECT_EQ(row.id, before.id);
}

TEST_F(Nk3Model, OfflineShowsNoSelectionForAnUnknownModeAndRefusesABadByte) {
    CSiltaLocalSettings row = Nk3Record();
    row.ethernetSetup.mode = 9;
    row.clockSource = 4;
    model.OpenOffline(host, row, false, 0);
    EXPECT_FALSE(model.ethernet.mode.HasSelection());
    EXPECT_FALSE(model.clock.HasSelection());
    model.UserEdit(model.ethernet.bytes[1].id, u"300");
    EXPECT_FALSE(model.Ok());
    // The byte's message is the only one: the missing mode and clock selections raise none of
    // their own, at opening or at Ok.
    EXPECT_EQ(host.Texts(), Texts{u"Please enter an integer between 0 and 255."});
}

TEST_F(Nk3Model, DevicePasteCopiesTheClockAndAddressesWithoutDerivingThem) {
    CSiltaNetwork configuration;
    ASSERT_TRUE(configuration.SetDevice(65, 7));
    {
        CSiltaLocalSettings& source = *configuration.GetDevice(7);
        source.clockSource = 1;
        // The online list offers rates 0 to 3, so 5 cannot be selected and the record's 3 remains.
        source.globalSetup.system.sampleRate = 5;  // not offered: the rate stays
        source.globalSetup.system.systemEthernet = 1;
        source.ethernetSetup = {.address = {10, 0, 9, 8}, .mask = {255, 0, 0, 0}, .mac = {7, 7, 7, 7, 7, 7}, .mode = 0};
    }
    OpenOnline(model, host, Nk3Record(), LsMode::kDevice, &configuration);
    host.chosen = 7;
    model.Paste();
    EXPECT_EQ(model.clock.SelectedData(), 1);
    EXPECT_EQ(model.rates.SelectedData(), 3);
    EXPECT_TRUE(model.systemEthernet.checked);
    EXPECT_EQ(model.ethernet.mode.SelectedData(), 0);
    // Byte 2 is the source's own 9, although mode 0 locks it as a derived byte: the paste takes
    // over the mode's read-only state without recomputing the address.
    EXPECT_EQ(model.ethernet.bytes[2].text, u"9");
    EXPECT_TRUE(model.ethernet.bytes[2].readOnly);
    EXPECT_EQ(model.ids.SelectedData(), 7);
}

}  // namespace
}  // namespace silta
