/*
 * Checks the shared rules for video channels, RS485 ports, MADI rows and the clock source,
 * together with the repair line and revision texts, mostly through small case tables. A group is
 * filled from a system setup, and the tests then compare the data bytes its lists offer, the
 * selection and the texts it gives. Online, a video or RS485 channel that does not fit is left out
 * of the list; offline, video and clock items stay listed but are marked, and a refusal text
 * explains why. Selecting an item does not update what depends on it, so the tests call
 * RefreshPorts, OnStandardChanged or MarkClockOffline after a pick.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/settings/revision.h"
#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/localsettings/logic/rules/madi_row.h"
#include "client/localsettings/logic/rules/repair_lines.h"
#include "client/localsettings/logic/rules/rs485_group.h"
#include "client/localsettings/logic/rules/video_group.h"

namespace silta {
namespace {

// The order of the items is kept, so comparing the result also fixes the order of the list, with
// "Disabled" (255) at the end.
std::vector<uint8_t> RulesData(const CLsList& list) {
    std::vector<uint8_t> out;
    for (const CLsItem& i : list.items) out.push_back(i.data);
    return out;
}

// The arguments are two on/off flags followed by two channel budgets; fields not named here keep
// their defaults.
CSiltaSystemSetup RulesSystem(uint8_t ethernet, uint8_t digico, uint8_t video, uint8_t serial) {
    CSiltaSystemSetup s;
    s.systemEthernet = ethernet;
    s.digicoControl = digico;
    s.videoChannels = video;
    s.serialChannels = serial;
    return s;
}

TEST(LsRulesVideo, OfferedChannelsByBudgetEthernetAndDigico) {
    struct Case {
        CSiltaSystemSetup system;
        std::vector<uint8_t> offered;
    };
    // Channels cost 8 of the video budget apiece and the lowest go first: 24 offers 0, 1 and 2, 16
    // drops 0, 8 leaves just 2, and 7 leaves nothing but "Disabled". With System Ethernet on,
    // channel 0 is the one that can remain, and it still needs 8. DiGiCo control removes the three
    // of them even with a budget of 24.
    const Case cases[] = {
        {RulesSystem(0, 0, 24, 8), {0, 1, 2, 255}},
        {RulesSystem(0, 0, 16, 8), {1, 2, 255}},
        {RulesSystem(0, 0, 8, 8), {2, 255}},
        {RulesSystem(0, 0, 7, 8), {255}},
        {RulesSystem(1, 0, 8, 8), {0, 255}},
        {RulesSystem(1, 0, 7, 8), {255}},
        {RulesSystem(0, 1, 24, 8), {255}},
    };
    for (const Case& c : cases) {
        CLsVideoGroup video;
        // Channel 0 is filled in even where the system does not offer it, so the expected lists
        // also prove that a stored value is not added to them.
        video.Fill(c.system, 0, 255);
        EXPECT_EQ(RulesData(video.in), c.offered);
    }
}

TEST(LsRulesVideo, OfflineMarksAndRefusesWithTheRightText) {
    struct Case {
        CSiltaSystemSetup system;
        uint8_t a, b;
        bool inFirst;
        std::u16string refusal;
    };
    // In the last row a budget of 8 offers channel 2 alone, so channel 0 is refused for the budget
    // and not for System Ethernet, which is off there.
    const Case cases[] = {
        {RulesSystem(1, 0, 8, 8), 0, 255, false, u""},
        {RulesSystem(1, 0, 8, 8), 1, 255, false, u"Video channels 2 and 3 are disabled if System Ethernet is on."},
        {RulesSystem(0, 1, 24, 8), 255, 0, false, u"Selected video channel is not available."},
        // B is checked first unless the editor checks A first.
        {RulesSystem(1, 0, 8, 8), 1, 2, false, u"Video channels 2 and 3 are disabled if System Ethernet is on."},
        {RulesSystem(0, 0, 8, 8), 0, 255, true, u"Selected video channel is not available."},
    };
    for (const Case& c : cases) {
        CLsVideoGroup video;
        video.FillOffline(c.system, c.a, c.b);
        EXPECT_EQ(video.in.items.size(), 4u) << "offline lists keep every item";
        // No refusal is turned into an empty text, so the table can state "accepted" as u"".
        EXPECT_EQ(video.OfflineRefusal(c.system, c.inFirst).value_or(u""), c.refusal);
        // The mark and the tip both have to agree with VideoOffered for the selected channel: an
        // offered one is unmarked and has no tip.
        EXPECT_EQ(video.in.SelectedMarked(), !VideoOffered(c.system, c.a));
        EXPECT_EQ(video.in.tip.empty(), VideoOffered(c.system, c.a));
    }
}

TEST(LsRulesVideo, SystemEthernetStepDisablesWhatNoLongerFits) {
    CSiltaLocalSettings s(9);
    s.globalSetup.system = RulesSystem(0, 0, 24, 8);
    CLsVideoGroup video;
    video.Fill(s.globalSetup.system, 2, 0);
    // The step writes the flag into the record and refits the lists. In starts on channel 2, which
    // System Ethernet takes away, so it falls back to 255 even though the budget of 24 would allow
    // it.
    video.SystemEthernetStep(s, true);
    EXPECT_EQ(s.globalSetup.system.systemEthernet, 1);
    EXPECT_EQ(video.in.SelectedData(), 255);
    for (const CLsItem& item : video.in.items) EXPECT_TRUE(VideoOffered(s.globalSetup.system, item.data));
}

// A pasted or read channel the lists lack is named with its own cause: a byte that names no
// channel is not blamed on System Ethernet, nor a channel DiGiCo control leaves out, and a cause
// two channels share is said once.
TEST(LsRulesVideo, TheLineNamesEachChannelsOwnCause) {
    const std::u16string ethernet = u"Video channels 2 and 3 are disabled if System Ethernet is on.";
    const std::u16string undefined = u"Values other than channels 1 to 3 are undefined.";
    const std::u16string budget = u"Selected video channel is not available.";
    const std::u16string digico = u"Video channels are disabled if DiGiCo control is on.";
    struct Case {
        CSiltaSystemSetup system;
        uint8_t a, b;
        std::u16string line;
    };
    // Bytes 0 to 2 are shown as channel byte + 1, others as a bare value, and the causes follow in
    // the order In, Out. In the fifth row a budget of 8 offers just byte 2, so byte 0 gets the
    // budget text, while byte 9 names no channel and gets the undefined one. A channel set to 255
    // is not mentioned.
    const Case cases[] = {
        {RulesSystem(1, 0, 8, 8), 1, 3, u"(In: Channel 2, Out: value 3). " + ethernet + u" " + undefined},
        {RulesSystem(1, 0, 8, 8), 200, 2, u"(In: value 200, Out: Channel 3). " + undefined + u" " + ethernet},
        {RulesSystem(1, 0, 8, 8), 1, 2, u"(In: Channel 2, Out: Channel 3). " + ethernet},
        {RulesSystem(0, 0, 8, 8), 7, 255, u"(In: value 7). " + undefined},
        {RulesSystem(0, 0, 8, 8), 0, 9, u"(In: Channel 1, Out: value 9). " + budget + u" " + undefined},
        // Console control leaves no video channel, System Ethernet on or off.
        {RulesSystem(1, 1, 0, 1), 0, 2, u"(In: Channel 1, Out: Channel 3). " + digico},
        {RulesSystem(0, 1, 0, 0), 1, 9, u"(In: Channel 2, Out: value 9). " + digico + u" " + undefined},
    };
    for (const Case& c : cases) {
        CLsVideoGroup video;
        // Both lists start on "Disabled", so the line can only come from the pasted bytes.
        video.Fill(c.system, 255, 255);
        CSiltaLocalSettings pasted(9);
        pasted.videoA = c.a;
        pasted.videoB = c.b;
        EXPECT_EQ(video.PasteShown(c.system, pasted).value_or(u""),
                  u"Unavailable video channel found " + c.line + u" Using \"Disabled\".")
            << int(c.a) << " " << int(c.b);
    }
}

TEST(LsRulesRs485, InputAndPortFilters) {
    struct Case {
        CSiltaSystemSetup system;
        std::vector<uint8_t> inputs;
        uint8_t inputGroup;
        int port;
        std::vector<uint8_t> portHas, portLacks;
    };
    // Input group g takes channel 4 * g + p away from port p. Group 1 removes 4 from port 0, and
    // group 6 removes 25 from port 1 but leaves it 24, 26 and 27. A serial budget of 2 keeps the
    // last two groups, 6 and 7, and so channels 24 to 31.
    const Case cases[] = {
        {RulesSystem(0, 0, 8, 8), {0, 1, 2, 3, 4, 5, 6, 7, 255}, 1, 0, {0, 31, 255}, {4}},
        {RulesSystem(0, 0, 8, 2), {6, 7, 255}, 255, 3, {24, 31}, {23}},
        {RulesSystem(1, 1, 8, 8), {6, 255}, 6, 1, {24, 26, 27}, {25, 23, 28}},
        {RulesSystem(0, 1, 8, 8), {255}, 255, 0, {255}, {24}},
    };
    for (const Case& c : cases) {
        CLsRs485Group group;
        CSiltaRs485Setup rs485;
        rs485.input = c.inputGroup;
        group.Fill(c.system, rs485);
        EXPECT_EQ(RulesData(group.input), c.inputs);
        group.input.SelectByData(c.inputGroup);
        // The ports depend on the input group selected at this moment, so the refresh has to
        // follow the selection.
        group.RefreshPorts(c.system);
        const CLsList& port = group.channels[size_t(c.port)];
        for (uint8_t ch : c.portHas) EXPECT_GE(port.IndexOfData(ch), 0) << int(ch);
        // IndexOfData gives a negative number for a channel that is not in the list.
        for (uint8_t ch : c.portLacks) EXPECT_LT(port.IndexOfData(ch), 0) << int(ch);
    }
}

TEST(LsRulesRs485, APortWhoseChannelGoesFallsBackToDisabled) {
    const CSiltaSystemSetup system = RulesSystem(0, 0, 8, 8);
    CLsRs485Group group;
    CSiltaRs485Setup rs485;
    rs485.input = 255;
    rs485.ports[0] = {4, 1};
    rs485.ports[1] = {9, 1};
    group.Fill(system, rs485);
    // With the input on 255 no channel is taken, so nothing falls back and the result is false.
    EXPECT_FALSE(group.RefreshPorts(system));
    group.input.SelectByData(1);  // "Channel 5-8" takes channel 4 from port 0 and 5 from port 1
    EXPECT_TRUE(group.RefreshPorts(system));
    EXPECT_EQ(group.channels[0].SelectedData(), 255);
    EXPECT_FALSE(group.modes[0].enabled);
    EXPECT_EQ(group.channels[1].SelectedData(), 9);
    CSiltaRs485Setup out;
    group.Gather(out);
    // The stored mode was 1. Online, a port that fell back to "Disabled" is gathered with mode 0;
    // the offline call below gives the 1 back.
    EXPECT_EQ(out.ports[0], (CSiltaRs485Port{255, 0}));
    group.Gather(out, true);
    EXPECT_EQ(out.ports[0], (CSiltaRs485Port{255, 1})) << "offline keeps the shown mode";
}

TEST(LsRulesMadi, StandardChangeKeepsTheCountAnd64Becomes56) {
    struct Case {
        CSiltaStreamEntry stored;
        uint8_t newStandard;
        int counts;
        uint8_t selected;  // 255: none
        bool enabled;
    };
    // Standard 0 offers seven counts and lacks 64; standards 1 and 255 list eight. Going from {1,
    // 64} to standard 0 therefore moves the selection to 56, while 32 stays as it is. Standard 255
    // keeps 48 selected but disables the list.
    const Case cases[] = {
        {{1, 64}, 0, 7, 56, true},
        {{1, 32}, 0, 7, 32, true},
        {{0, 56}, 1, 8, 56, true},
        {{0, 48}, 255, 8, 48, false},
        {{255, 64}, 1, 8, 64, true},
    };
    for (const Case& c : cases) {
        CLsMadiRow row(kLsIdMadiStandards[0], kLsIdMadiChannels[0]);
        row.Fill(c.stored);
        row.standard.SelectByData(c.newStandard);
        row.OnStandardChanged();
        EXPECT_EQ(row.channels.items.size(), size_t(c.counts));
        EXPECT_EQ(row.channels.SelectedData(), c.selected);
        EXPECT_EQ(row.channels.enabled, c.enabled);
    }
    CLsMadiRow stored1991(kLsIdMadiStandards[0], kLsIdMadiChannels[0]);
    // Filling does not turn 64 into 56 as a change of standard does. The count stays unselected
    // and SelectedChannels reports 0.
    stored1991.Fill({0, 64});
    EXPECT_FALSE(stored1991.channels.HasSelection()) << "64 is not offered under AES10-1991";
    EXPECT_EQ(stored1991.SelectedChannels(), 0);
}

TEST(LsRulesClock, OfflineBncNeedsMasterPriority) {
    CLsList clock(kLsIdClockSource, LsField::kClockSource);
    FillClockList(clock, ClockCoding::kAutoIntBnc);
    clock.SelectByData(kClockBnc);
    MarkClockOffline(clock, 0);
    EXPECT_TRUE(clock.SelectedMarked());
    EXPECT_EQ(clock.tip, u"Clock source BNC is not available if 'Master priority' flag is not set.");
    EXPECT_EQ(ClockOfflineRefusal(clock, 0), u"Clock source BNC is not compatible with not set master priority flag.");
    clock.SelectByData(1);
    // The tip belongs to the selected item, so the list is marked again after the pick. BNC is
    // still unavailable here, but source 1 is selected and neither a tip nor a refusal remains.
    MarkClockOffline(clock, 0);
    EXPECT_TRUE(clock.tip.empty());
    EXPECT_FALSE(ClockOfflineRefusal(clock, 0));
    MarkClockOffline(clock, 1);
    EXPECT_FALSE(clock.items[size_t(clock.IndexOfData(kClockBnc))].marked);
}

TEST(LsRulesTexts, RepairLineAndInfoTexts) {
    // Names come with their own leading space, so the line adds just the commas between them. One
    // name gives "port", several give "ports", and an empty list gives no text.
    EXPECT_EQ(UndefinedPortsLine({u" MADI 1 IN", u" MADI 2 OUT"}),
              u"Undefined setup for ports MADI 1 IN, MADI 2 OUT found - using default values.");
    EXPECT_EQ(UndefinedPortsLine({u" A", u" 6", u" 7"}), u"Undefined setup for ports A, 6, 7 found - using default values.");
    EXPECT_EQ(UndefinedPortsLine({u" C"}), u"Undefined setup for port C found - using default values.");
    EXPECT_EQ(UndefinedPortsLine({}), u"");
    EXPECT_EQ(FormatRevision(221), u"2.21");
    // The value counts hundredths and the fraction is padded to two digits, so 5 becomes 0.05 and
    // not 0.5.
    EXPECT_EQ(FormatRevision(5), u"0.05");
    EXPECT_EQ(FormatRevision(65535), u"655.35");
}

}  // namespace
}  // namespace silta
