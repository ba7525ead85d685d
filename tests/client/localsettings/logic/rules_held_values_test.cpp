// The shared groups keep a value their lists cannot show: filled or pasted with it and not
// picked, they gather it as it came; a pick replaces it.

#include <gtest/gtest.h>

#include "client/localsettings/logic/rules/ethernet_group.h"
#include "client/localsettings/logic/rules/madi_row.h"
#include "client/localsettings/logic/rules/rs485_group.h"
#include "client/localsettings/logic/rules/video_group.h"

namespace silta::test {
namespace {

// Ports 0 and 3 hold channels outside the lists, port 1 pairs an ordinary channel with an unlisted
// mode, and port 2 is "Disabled" with a mode still stored.
CSiltaRs485Setup HeldRs485() {
    CSiltaRs485Setup r;
    r.input = 99;
    r.ports = {CSiltaRs485Port{200, 7}, CSiltaRs485Port{3, 9}, CSiltaRs485Port{255, 1}, CSiltaRs485Port{40, 0}};
    return r;
}

TEST(LsHeldValues, Rs485GroupGathersWhatItsListsCannotShow) {
    const CSiltaSystemSetup system;
    for (bool pasted : {false, true}) {
        SCOPED_TRACE(pasted ? "pasted" : "filled");
        CLsRs485Group group;
        if (pasted) {
            // The group first holds a default setup, so the held values can reach Gather through
            // the paste alone.
            group.Fill(system, CSiltaRs485Setup{});
            group.Paste(HeldRs485(), CSiltaRs485Setup::kPortCount, system);
        } else {
            group.Fill(system, HeldRs485(), true);
        }
        CSiltaRs485Setup gathered;
        // The second argument selects the offline way, in which a port's mode is gathered as held
        // even if its channel is "Disabled".
        group.Gather(gathered, true);
        EXPECT_EQ(gathered.input, 99);
        EXPECT_EQ(gathered.ports[0], (CSiltaRs485Port{200, 7}));
        EXPECT_EQ(gathered.ports[1], (CSiltaRs485Port{3, 9}));
        EXPECT_EQ(gathered.ports[3], (CSiltaRs485Port{40, 0}));
        // A pick is the person's.
        group.channels[0].SelectByData(255);
        group.modes[1].SelectByData(1);
        // Gathered the online way, port 0 goes from {200, 7} to {255, 0}, because a port picked as
        // "Disabled" loses its mode. Port 1 goes from {3, 9} to {3, 1}: picking the mode leaves
        // the channel alone.
        group.Gather(gathered, false);
        EXPECT_EQ(gathered.ports[0], (CSiltaRs485Port{255, 0}));
        EXPECT_EQ(gathered.ports[1], (CSiltaRs485Port{3, 1}));
    }
}

TEST(LsHeldValues, VideoGroupGathersWhatItsListsCannotShow) {
    const CSiltaSystemSetup system;
    // The three ways in are an online fill, an offline fill and a paste over a group that showed
    // "Disabled" twice.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        CLsVideoGroup group;
        CSiltaLocalSettings held;
        held.videoA = 9;
        held.videoB = 200;
        if (way == 0) group.Fill(system, 9, 200);
        if (way == 1) group.FillOffline(system, 9, 200);
        if (way == 2) {
            group.Fill(system, 255, 255);
            group.Paste(held);
        }
        CSiltaLocalSettings gathered;
        group.Gather(gathered);
        EXPECT_EQ(gathered.videoA, 9);
        EXPECT_EQ(gathered.videoB, 200);
        group.in.SelectByData(255);
        group.Gather(gathered);
        EXPECT_EQ(gathered.videoA, 255);
    }
}

TEST(LsHeldValues, MadiRowGathersWhatItsListsCannotShow) {
    // The first entry has a count its standard does not offer, the second a count in no list and
    // the third an unknown standard. In the last, standard 255 also disables the channel list, and
    // the held count must survive that too.
    const CSiltaStreamEntry cases[] = {{0, 64}, {1, 4}, {7, 48}, {255, 250}};
    for (const CSiltaStreamEntry& entry : cases) {
        SCOPED_TRACE(testing::Message() << int(entry.standard) << "/" << int(entry.channels));
        for (bool pasted : {false, true}) {
            CLsMadiRow row(1, 2);
            if (pasted) {
                row.Fill({1, 64});
                row.Paste(entry);
            } else {
                row.Fill(entry);
            }
            CSiltaStreamEntry gathered{};
            row.Gather(gathered);
            EXPECT_EQ(gathered, entry) << (pasted ? "pasted" : "filled");
        }
    }
    CLsMadiRow row(1, 2);
    // Standard 0 does not offer 64, so the row starts with no channel count selected. The pick of
    // 32 then has to win over the held 64, while the standard stays 0.
    row.Fill({0, 64});
    row.channels.SelectByData(32);
    CSiltaStreamEntry gathered{};
    row.Gather(gathered);
    EXPECT_EQ(gathered, (CSiltaStreamEntry{0, 32}));
}

// A mode no list offers, filled (no selection, in every mode) and pasted.
TEST(LsHeldValues, EthernetGroupGathersAModeItsListCannotShow) {
    CSiltaEthernetSetup held;
    held.mode = 7;
    for (bool pasted : {false, true}) {
        CLsEthernetGroup group;
        if (pasted) {
            group.Fill(CSiltaEthernetSetup{});
            group.Paste(held);
        } else {
            group.Fill(held);
        }
        // The list stays without a selection, so the 7 gathered below has to come from a value the
        // group keeps beside it. Once 2 is selected, that kept value must no longer be used.
        EXPECT_FALSE(group.mode.HasSelection());
        CSiltaEthernetSetup gathered;
        group.Gather(gathered);
        EXPECT_EQ(gathered.mode, 7) << (pasted ? "pasted" : "filled");
        group.mode.SelectByData(2);
        group.Gather(gathered);
        EXPECT_EQ(gathered.mode, 2);
    }
}

}  // namespace
}  // namespace silta::test
