// The generic editor as it opens: lists per type and mode, the repairs and their lines, the
// rows each model shows and what network mode locks.

#include <gtest/gtest.h>

#include "client/localsettings/logic/generic/generic_model.h"
#include "model/settings/system_setup.h"
#include "tests/client/localsettings/logic/gen_z4r_host.h"

namespace silta {
namespace {

using gen_z4r_test::CGenZ4rHost;
using silta::ItemData;
using silta::ItemTexts;

CSiltaLocalSettings gen_Record(DeviceTypeCode type) { return gen_z4r_test::GenZ4rRecord(type); }

using GenOpened = gen_z4r_test::GenZ4rEditor<CSiltaLsGenericModel>;

// One device-mode opening: the values spoiled beforehand, the exact repair text and whether the
// editor then counts as changed. An id of 255 stands for no ID.
struct GenRepairCase {
    const char* name;
    DeviceTypeCode type;
    uint8_t id;
    uint8_t sampleRate;
    std::vector<int> undefinedPorts;  // ports set to (255, 2)
    std::u16string lines;             // the repair box, empty: none shown
    bool changed;
};

class GenRepairs : public testing::TestWithParam<GenRepairCase> {};

TEST_P(GenRepairs, OpeningRepairsAndReportsInOneBox) {
    const GenRepairCase& c = GetParam();
    CSiltaLocalSettings r = gen_Record(c.type);
    r.id = c.id;
    r.globalSetup.system.sampleRate = c.sampleRate;
    // Port numbers count from 0, so {0, 2} spoils ports A and C, which the repair line names
    // together.
    for (int p : c.undefinedPorts) r.modules[size_t(p)] = CSiltaModuleCode{255, 2};
    GenOpened e;
    e.Open(r);
    EXPECT_EQ(e.m.repairText(), c.lines);
    // The wording is compared through repairText; here it matters only that a box appears exactly
    // when there is something to report.
    EXPECT_EQ(e.host.messages.empty(), c.lines.empty());
    EXPECT_EQ(e.m.changed(), c.changed);
    EXPECT_FALSE(e.m.initialising());
}

// The ID is repaired first, and its defaults can remove later faults, which is why both rows of
// types 6 and 0 with ID 255 expect a single line. In Ghg75eId5, ID 4 is shown as 5, but type 7
// offers just 1 and 2 in device mode, so the ID is changed. Type 12 accepts 255 as it is, without
// a line or a change.
INSTANTIATE_TEST_SUITE_P(
    Cases, GenRepairs,
    testing::Values(
        GenRepairCase{"Tn6aAt96k", 0, 0, 3, {}, u"Unsupportable sample rate value found. Using default value.", true},
        GenRepairCase{"Ghg75eId5", 7, 4, 1, {}, u"Discrepancy between device ID and audio input map. Changing ID.",
                      true},
        GenRepairCase{"Kw57ePortC", 6, 0, 1, {2}, u"Undefined setup for port C found - using default values.", true},
        GenRepairCase{"Kw57ePortsAC", 6, 0, 1, {0, 2},
                      u"Undefined setup for ports A, C found - using default values.", true},
        // The ID defaults give every port a module code: no port line follows.
        GenRepairCase{"Kw57eNoIdResetsPorts", 6, 255, 1, {1}, u"Undefined ID found - using default values.", true},
        // The ID defaults include 48 kHz: no rate line follows.
        GenRepairCase{"Tn6aNoIdAt96k", 0, 255, 3, {}, u"Undefined ID found - using default values.", true},
        GenRepairCase{"Z4NoIdKept", 12, 255, 1, {}, u"", false},
        GenRepairCase{"Tn6bClean", 3, 5, 0, {}, u"", false}),
    [](const testing::TestParamInfo<GenRepairCase>& info) { return info.param.name; });

TEST(GenOpen, UndefinedIdTakesTheDefaultsAndAnUndefinedKw57PortShowsGeneric) {
    CSiltaLocalSettings r = gen_Record(6);
    r.id = 255;
    // These fields are moved off their defaults first, so that the reset shows: clock goes from 2
    // to 0, video input from 0 to 255 and the first RS485 channel from 3 to 255.
    r.clockSource = 2;
    r.videoA = 0;
    r.rs485.ports[0] = CSiltaRs485Port{3, 1};
    r.modules[2] = CSiltaModuleCode{255, 2};
    GenOpened e;
    e.Open(r);
    EXPECT_EQ(e.m.ids.SelectedData(), 0);
    EXPECT_EQ(e.m.clock.SelectedData(), 0);
    EXPECT_EQ(e.m.video.in.SelectedData(), 255);
    EXPECT_EQ(e.m.rs485.channels[0].SelectedData(), 255);
    // A channel of 255 leaves nothing for the mode to apply to, so the mode list is disabled.
    EXPECT_FALSE(e.m.rs485.modes[0].enabled);
    // Port C was (255, 2) and comes out as module 0 with layout 2.
    EXPECT_EQ(e.m.ports[2].module.SelectedData(), 0);
    EXPECT_EQ(e.m.ports[2].layout.SelectedData(), 2);
    e.host.answer = RunnerAnswer::kNo;
    // The person has edited nothing, yet the repairs count as changes, so Cancel asks. Answering
    // No makes it return false and the editor stays open.
    EXPECT_FALSE(e.m.Cancel());
    EXPECT_EQ(e.host.messages.back(), u"Local settings were changed.\nExit without writing?");
}

TEST(GenOpen, ListsFollowTypeAndMode) {
    GenOpened tn6a;
    tn6a.Open(gen_Record(0));
    // Rate 3 is not in this two-item list, which is why the repair cases for type 0 treat it as
    // unsupportable, while type 7 below offers four rates.
    EXPECT_EQ(ItemTexts(tn6a.m.sampleRate), (std::vector<std::u16string>{u"44.1 kHz", u"48 kHz"}));
    EXPECT_EQ(tn6a.m.ids.items.size(), 24u);

    GenOpened ghg;
    ghg.Open(gen_Record(7));
    EXPECT_EQ(ItemTexts(ghg.m.ids), (std::vector<std::u16string>{u"1", u"2"}));
    EXPECT_EQ(ghg.m.sampleRate.items.size(), 4u);
    EXPECT_EQ(ItemTexts(ghg.m.clock), (std::vector<std::u16string>{u"Auto", u"Int", u"BNC"}));

    GenOpened network;
    // The same type 7 that lists two IDs in device mode lists 24 and a final "No ID" here, so a
    // record without an ID can still be shown.
    network.Open(gen_Record(7), LsMode::kNetwork);
    EXPECT_EQ(network.m.ids.items.size(), 25u);
    EXPECT_EQ(network.m.ids.items.back().text, u"No ID");

    GenOpened z4;
    z4.Open(gen_Record(13));
    EXPECT_EQ(ItemTexts(z4.m.ports[0].module), (std::vector<std::u16string>{u"Z4P"}));
    EXPECT_EQ(ItemTexts(z4.m.ports[1].layout), (std::vector<std::u16string>{u"16 Out", u"8/8 Standard"}));
    EXPECT_FALSE(z4.m.ports[2].module.enabled);

    GenOpened kw57;
    CSiltaLocalSettings r = gen_Record(5);
    // The module is set before Open because the layout list is filled to suit it.
    r.modules[0] = CSiltaModuleCode{2, 0};
    kw57.Open(r);
    EXPECT_EQ(ItemData(kw57.m.ports[0].module),
              (std::vector<uint8_t>{254, 0, 1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(ItemData(kw57.m.ports[0].layout), (std::vector<uint8_t>{0, 2, 3}));  // a Z4P: no "16 Out"
    EXPECT_FALSE(kw57.m.clock.enabled);
}

// Which controls each model shows and which it leaves enabled (device mode).
struct GenLayoutCase {
    const char* name;
    DeviceTypeCode type;
    // The table fills these flags by position: ten for visibility, then five for the enabled
    // state. They are all bool, so a swapped pair would compile and test the wrong control; keep
    // this order, the table's columns and its heading in step.
    bool masterPriority, clock, termination, localEthernet, rs485Row3, videoIn, videoOut, systemEthernet, portA,
        portC;
    bool clockEnabled, terminationEnabled, videoInEnabled, videoOutEnabled, portAEnabled;
};

class GenLayouts : public testing::TestWithParam<GenLayoutCase> {};

TEST_P(GenLayouts, ModelShowsItsRowsOnly) {
    const GenLayoutCase& c = GetParam();
    GenOpened e;
    e.Open(gen_Record(c.type));
    const CSiltaLsGenericModel& m = e.m;
    EXPECT_EQ(m.masterPriority.visible, c.masterPriority);
    EXPECT_EQ(m.clock.visible, c.clock);
    EXPECT_EQ(m.termination.visible, c.termination);
    EXPECT_EQ(m.localEthernet.visible, c.localEthernet);
    EXPECT_EQ(m.rs485.channels[2].visible, c.rs485Row3);
    EXPECT_EQ(m.video.in.visible, c.videoIn);
    EXPECT_EQ(m.video.out.visible, c.videoOut);
    EXPECT_EQ(m.systemEthernet.visible, c.systemEthernet);
    EXPECT_EQ(m.ports[0].module.visible, c.portA);
    EXPECT_EQ(m.ports[2].module.visible, c.portC);
    // The inputs information appears exactly where port C does, so it shares that flag instead of
    // having a column.
    EXPECT_EQ(m.inputsInfo.visible, c.portC);
    EXPECT_EQ(m.clock.enabled, c.clockEnabled);
    EXPECT_EQ(m.termination.enabled, c.terminationEnabled);
    EXPECT_EQ(m.video.in.enabled, c.videoInEnabled);
    EXPECT_EQ(m.video.out.enabled, c.videoOutEnabled);
    EXPECT_EQ(m.ports[0].module.enabled, c.portAEnabled);
    // Being visible is not enough here: type 120 shows local Ethernet but leaves it disabled, and
    // type 8 alone enables it.
    EXPECT_EQ(m.localEthernet.enabled, c.type == 8);
}

// A type the editor does not know, such as 120, hides none of the listed rows, but of the five
// enabled flags it sets only the two for video.
INSTANTIATE_TEST_SUITE_P(
    Cases, GenLayouts,
    testing::Values(
        //                  MP clk 75 LE  R3  In  Out SE  pA  pC   clkE 75E InE OutE pAE
        GenLayoutCase{"Tn6a", 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0},
        GenLayoutCase{"Tn6b", 3, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0},
        GenLayoutCase{"Kw57", 5, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1},
        GenLayoutCase{"Kw57e", 6, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        GenLayoutCase{"Kw1ne", 8, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0},
        GenLayoutCase{"Z4", 10, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1},
        GenLayoutCase{"UnknownKeepsTemplate", 120, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0}),
    [](const testing::TestParamInfo<GenLayoutCase>& info) { return info.param.name; });

TEST(GenOpen, Kw1neShowsSystemEthernetInTheEthernetGroup) {
    GenOpened e;
    e.Open(gen_Record(8));
    EXPECT_TRUE(e.m.layout().systemEthernetInEthernetGroup);
    EXPECT_FALSE(e.m.layout().videoGroup);
    // The separate system box is hidden because its control sits in the Ethernet group for this
    // type; the control itself must stay usable.
    EXPECT_FALSE(e.m.ethernetSystemBox.visible);
    EXPECT_TRUE(e.m.systemEthernet.enabled);
}

TEST(GenOpen, NetworkModeSkipsRepairsAndLocksWhatItCannotWrite) {
    CSiltaLocalSettings r = gen_Record(6);
    // Device mode would repair both the missing ID and the undefined port A. Network mode leaves
    // them, so the ID list shows 255 and the repair text is empty.
    r.id = 255;
    r.modules[0] = CSiltaModuleCode{255, 255};
    GenOpened e;
    e.Open(r, LsMode::kNetwork);
    EXPECT_EQ(e.m.repairText(), u"");
    EXPECT_EQ(e.m.title(), u"Network local settings");
    EXPECT_EQ(e.m.ids.SelectedData(), 255);
    EXPECT_FALSE(e.m.masterPriority.visible);
    // The controls are of different classes, so the list spells out the base pointer type; a bare
    // braced list could not be deduced. The id in the failure message tells which control was left
    // enabled.
    for (const CLsControl* c : std::initializer_list<const CLsControl*>{
             &e.m.ids, &e.m.sampleRate, &e.m.clock, &e.m.termination, &e.m.systemEthernet,
             &e.m.ports[0].module, &e.m.ports[3].layout})
        EXPECT_FALSE(c->enabled) << c->id;
    // These two remain open to editing in network mode, so the lock is selective and does not
    // cover the whole editor.
    EXPECT_TRUE(e.m.rs485.input.enabled);
    EXPECT_TRUE(e.m.video.in.enabled);
}

}  // namespace
}  // namespace silta
