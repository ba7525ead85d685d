// The generic editor's rules on user actions, and the record a write makes from one read.

#include <gtest/gtest.h>

#include "client/localsettings/logic/generic/generic_model.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/settings/system_setup.h"
#include "model/traits/device_type_traits.h"
#include "tests/client/localsettings/logic/gen_z4r_host.h"

namespace silta {
namespace {

using gen_z4r_test::CGenZ4rHost;
using silta::ItemData;
using silta::ItemTexts;

// Exercises the generic editor on a record read from a device. A test builds a record with
// gen_Valid, changes fields and then opens the model on it, since opening fills the lists and
// check boxes. User actions go in through Select and UserCheck; their effects are read from the
// model's lists, its changed flag and, after Write, the record the host received. List data is
// zero-based while the texts count from 1, and 255 stands for Disabled in channel lists or for no
// ID.
CSiltaLocalSettings gen_Valid(DeviceTypeCode type) { return gen_z4r_test::GenZ4rRecord(type); }

class GenRules : public testing::Test, public gen_z4r_test::GenZ4rEditor<CSiltaLsGenericModel> {};

TEST_F(GenRules, Rs485ListsFollowConsoleControlAndSystemEthernet) {
    CSiltaLocalSettings r = gen_Valid(6);
    r.globalSetup.system.digicoControl = 1;
    Open(r);
    EXPECT_EQ(ItemTexts(m.rs485.input), (std::vector<std::u16string>{u"Disabled"}));
    EXPECT_EQ(ItemTexts(m.rs485.channels[3]), (std::vector<std::u16string>{u"Disabled"}));

    // A second model is opened because r changes after the first Open. System Ethernet gives the
    // console case one input group back, Channel 25-28, and a row the matching zero-based channels
    // 24 to 27.
    CSiltaLsGenericModel withEthernet;
    r.globalSetup.system.systemEthernet = 1;
    withEthernet.Open(host, {r, LsMode::kDevice, nullptr, std::nullopt});
    EXPECT_EQ(ItemTexts(withEthernet.rs485.input), (std::vector<std::u16string>{u"Channel 25-28", u"Disabled"}));
    EXPECT_EQ(ItemData(withEthernet.rs485.channels[1]), (std::vector<uint8_t>{24, 25, 26, 27, 255}));
}

TEST_F(GenRules, Rs485AllowanceLimitsGroupsAndChannels) {
    CSiltaLocalSettings r = gen_Valid(6);
    r.globalSetup.system.serialChannels = 4;
    Open(r);
    // Input group g covers the zero-based channels 4g to 4g+3, so the first group offered, 4,
    // begins at channel 16, which is also where the channel list of row 0 begins.
    EXPECT_EQ(ItemData(m.rs485.input), (std::vector<uint8_t>{4, 5, 6, 7, 255}));
    EXPECT_EQ(m.rs485.channels[0].items.front().data, 16);
}

TEST_F(GenRules, InputGroupTakesEachRowsChannelAndFallsBackToDisabled) {
    CSiltaLocalSettings r = gen_Valid(6);
    r.globalSetup.system.serialChannels = 8;
    r.rs485.ports[1] = CSiltaRs485Port{9, 1};  // "Channel 10" on row "Port 2"
    Open(r);
    EXPECT_TRUE(m.rs485.modes[1].enabled);
    // Group g takes channel 4g+i away from row i: group 2 takes 8 from row 0 and 9 from row 1,
    // while row 0 may still use 9. Row 1 stood on 9, so it drops to Disabled and its mode list
    // locks.
    Select(m.rs485.input, 2);  // "Channel 9-12"
    EXPECT_LT(m.rs485.channels[0].IndexOfData(8), 0);
    EXPECT_LT(m.rs485.channels[1].IndexOfData(9), 0);
    EXPECT_GE(m.rs485.channels[0].IndexOfData(9), 0);
    EXPECT_EQ(m.rs485.channels[1].SelectedData(), 255);
    EXPECT_FALSE(m.rs485.modes[1].enabled);
    EXPECT_TRUE(m.changed());

    Select(m.rs485.channels[1], 20);
    EXPECT_TRUE(m.rs485.modes[1].enabled);
    Select(m.rs485.channels[1], 255);
    EXPECT_FALSE(m.rs485.modes[1].enabled);
}

TEST_F(GenRules, Kw57LayoutRememberedElseTheKindsDefault) {
    CSiltaLocalSettings r = gen_Valid(5);
    r.modules[1] = CSiltaModuleCode{0, 1};  // "Generic" / "16 Out"
    Open(r);
    // Kind 14 lacks layout 1, so the port falls to layout 5. That fallback becomes the remembered
    // layout: back on kind 0 the port stays on 5 and does not return to the 1 it was read with.
    Select(m.ports[1].module, 14);  // "8MicIn": no "16 Out"
    EXPECT_EQ(ItemData(m.ports[1].layout), (std::vector<uint8_t>{0, 2, 3, 4, 5}));
    EXPECT_EQ(m.ports[1].layout.SelectedData(), 5);  // "8 In Reverse"
    Select(m.ports[1].module, 0);
    EXPECT_EQ(m.ports[1].layout.SelectedData(), 5);
    // A kind with one fixed layout replaces the remembered one too. Its 1 survives the step
    // through Disabled (254) and is what kind 1 then shows.
    Select(m.ports[1].module, 13);  // "16LineOut": fixed "16 Out"
    EXPECT_EQ(ItemData(m.ports[1].layout), (std::vector<uint8_t>{1}));
    EXPECT_EQ(m.ports[1].layout.SelectedData(), 1);
    Select(m.ports[1].module, 254);
    EXPECT_FALSE(m.ports[1].layout.enabled);
    Select(m.ports[1].module, 1);  // "Z4" remembers "16 Out"
    EXPECT_TRUE(m.ports[1].layout.enabled);
    EXPECT_EQ(m.ports[1].layout.SelectedData(), 1);
}

TEST_F(GenRules, InputsInfoCountsThePortsAgainstTheIdsShare) {
    CSiltaLocalSettings r = gen_Valid(5);
    r.globalSetup.inputMap.entries[0] = 4;  // 4 blocks of 8 at 48 kHz
    // Layout 0 of kind 0 counts 16 inputs, so the four ports add up to 64 against the 32 of this
    // ID.
    for (CSiltaModuleCode& code : r.modules) code = CSiltaModuleCode{0, 0};
    Open(r);
    EXPECT_EQ(m.inputsInfo.text, u"Number of inputs restricted to 32, currently selected 64");
    for (int i = 0; i < 4; ++i) Select(m.ports[size_t(i)].module, 254);
    EXPECT_EQ(m.inputsInfo.text, u"Number of inputs restricted to 32");
    // The limit goes by ID, so picking another one changes it from 32 to 0 at once, without
    // reopening.
    Select(m.ids, 1);
    EXPECT_EQ(m.inputsInfo.text, u"Number of inputs restricted to 0");
}

TEST_F(GenRules, SystemEthernetKeepsOnlyTheVideoChannelsThatStillFit) {
    CSiltaLocalSettings r = gen_Valid(6);
    r.globalSetup.system.audioChannels = 32;
    // Has to run after audioChannels is set, because the split is worked out from it.
    AllocateSystemSetupChannels(r.globalSetup.system);  // 1 Gb, 32 audio: video budget 24
    r.videoA = 1;
    r.videoB = 0;
    Open(r);
    ASSERT_EQ(m.video.in.SelectedData(), 1);
    // Checking the box filters the video choices again. Input channel 1 is no longer offered and
    // falls to Disabled; output channel 0 still fits and must not be reset along with it.
    m.UserCheck(m.systemEthernet.id, true);
    EXPECT_TRUE(m.systemEthernet.checked);
    EXPECT_EQ(m.video.in.SelectedData(), 255);
    EXPECT_EQ(m.video.out.SelectedData(), 0);
    EXPECT_EQ(ItemData(m.video.in), (std::vector<uint8_t>{0, 255}));
    EXPECT_TRUE(m.changed());
}

// The changed flag has to come from user actions; if filling the controls set it, an untouched
// editor would look edited. Termination is the box tried here.
TEST_F(GenRules, FillingMarksNothingAndEveryCheckBoxMarksChanged) {
    Open(gen_Valid(6));
    EXPECT_FALSE(m.changed());
    m.UserCheck(m.termination.id, true);
    EXPECT_TRUE(m.changed());
}

// ---- Write: the record from one read, untouched.

struct GenWriteCase {
    const char* name;
    DeviceTypeCode type;
};

class GenUntouchedWrite : public testing::TestWithParam<GenWriteCase> {};

// A record whose every field the editor shows as read: writing it changes only the split's
// channel counts (already consistent here), so it comes back whole.
TEST_P(GenUntouchedWrite, WritesBackWhatWasRead) {
    CSiltaLocalSettings r = gen_Valid(GetParam().type);
    r.id = 1;
    r.masterPriority = 1;
    // Fields that depend on the type get 0 or, for video, 255 where the type lacks them, and a
    // usable value elsewhere. Type 8 gets termination 1 and ethernet 1, type 5 gets 0 for both.
    r.clockSource = HasClockSourceSetup(r.typeCode) ? 1 : 0;
    r.termination = (r.typeCode >= 6 && r.typeCode <= 8) ? 1 : 0;
    r.ethernet = r.typeCode == 8 ? 1 : 0;
    r.rs485.input = 3;
    r.rs485.ports[0] = CSiltaRs485Port{20, 1};
    r.rs485.ports[1] = CSiltaRs485Port{255, 0};
    r.videoA = HasFirstVideoSetting(r.typeCode) ? 0 : 255;
    r.videoB = HasSecondVideoSetting(r.typeCode) ? 1 : 255;
    r.modules[0] = CSiltaModuleCode{0, 0};
    r.modules[1] = CSiltaModuleCode{3, 7};  // a "16AES" the KW57 list does not offer
    r.modules[2] = CSiltaModuleCode{16, 6};
    r.modules[3] = CSiltaModuleCode{254, 2};
    r.hardwareRevision = 221;
    CGenZ4rHost host;
    CSiltaLsGenericModel m;
    m.Open(host, {r, LsMode::kDevice, nullptr, std::nullopt});
    // Had Open repaired a value, the comparisons below would measure the repair and not the round
    // trip, so the test stops here.
    ASSERT_EQ(m.repairText(), u"");
    ASSERT_TRUE(m.Write());
    ASSERT_TRUE(host.written);
    EXPECT_EQ(host.messages, (std::vector<std::u16string>{u"Overwrite existing settings?"}));
    const CSiltaLocalSettings& w = *host.written;
    EXPECT_EQ(w.id, r.id);
    EXPECT_EQ(w.masterPriority, r.masterPriority);
    EXPECT_EQ(w.globalSetup, r.globalSetup);
    EXPECT_EQ(w.clockSource, r.clockSource);
    EXPECT_EQ(w.termination, r.termination);
    EXPECT_EQ(w.ethernet, r.ethernet);
    EXPECT_EQ(w.rs485, r.rs485);
    EXPECT_EQ(w.videoA, r.videoA);
    EXPECT_EQ(w.videoB, r.videoB);
    EXPECT_EQ(w.modules, r.modules);
    EXPECT_EQ(w.hardwareRevision, 221);
    EXPECT_FALSE(m.changed());
}

// Type 150 checks that a code named Unknown still opens and round-trips. The lambda ends the test
// names with the case name, which gtest requires to be unique.
INSTANTIATE_TEST_SUITE_P(Cases, GenUntouchedWrite,
                         testing::Values(GenWriteCase{"Tn6a", 0}, GenWriteCase{"Tn6b", 4}, GenWriteCase{"Kw57", 5},
                                         GenWriteCase{"Kw57e", 6}, GenWriteCase{"Ghg75e", 7},
                                         GenWriteCase{"Kw1ne", 8}, GenWriteCase{"Unknown", 150}),
                         [](const testing::TestParamInfo<GenWriteCase>& info) { return info.param.name; });

// Every Z4 base model with a clock setup: the values it does not show are written as read.
TEST_F(GenRules, Z4WithoutIdWritesNoIdAndKeepsWhatItDoesNotShow) {
    for (DeviceTypeCode type : {DeviceTypeCode(10), DeviceTypeCode(12), DeviceTypeCode(14)}) {
        SCOPED_TRACE(int(type));
        CSiltaLocalSettings r = gen_Valid(type);
        r.id = 255;
        r.masterPriority = 1;
        r.termination = 1;
        r.globalSetup.system.systemEthernet = 1;
        r.rs485.ports[0] = CSiltaRs485Port{5, 1};
        r.videoA = 2;
        r.modules[0] = CSiltaModuleCode{1, 2};
        r.modules[1] = CSiltaModuleCode{1, 0};  // not offered on port B: written back as read
        r.modules[2] = CSiltaModuleCode{7, 7};
        Open(r);
        EXPECT_EQ(m.ids.SelectedData(), 255);
        EXPECT_EQ(m.repairText(), u"");
        // Model and host are reused for the three types, so a refused write must stop the test:
        // host.written could still hold the previous type's record.
        ASSERT_TRUE(m.Write());
        const CSiltaLocalSettings& w = *host.written;
        EXPECT_EQ(w.id, 255);
        EXPECT_EQ(w.masterPriority, 1);
        EXPECT_EQ(w.rs485, r.rs485);
        EXPECT_EQ(w.videoA, 2);
        // The boxes are hidden and never loaded: what the device holds stays.
        EXPECT_EQ(w.termination, 1);
        EXPECT_EQ(w.globalSetup.system.systemEthernet, 1);
        EXPECT_EQ(w.modules[0], (CSiltaModuleCode{1, 2}));
        EXPECT_EQ(w.modules[1], (CSiltaModuleCode{1, 0}));
        EXPECT_EQ(w.modules[2], (CSiltaModuleCode{7, 7}));
    }
}

TEST_F(GenRules, EditsReachTheWrittenRecord) {
    CSiltaLocalSettings r = gen_Valid(6);
    Open(r);
    Select(m.ids, 5);
    Select(m.clock, 2);
    Select(m.rs485.channels[2], 30);
    // The mode comes after the channel because a row on Disabled keeps its mode list locked.
    Select(m.rs485.modes[2], 1);
    Select(m.ports[0].module, 7);
    Select(m.sampleRate, 3);
    m.UserCheck(m.masterPriority.id, true);
    // Answering No must leave the host without a record and the edits pending, so that the second
    // Write can send them with no edit in between.
    host.answer = RunnerAnswer::kNo;
    EXPECT_FALSE(m.Write());
    EXPECT_FALSE(host.written);
    EXPECT_TRUE(m.changed());
    host.answer = RunnerAnswer::kYes;
    ASSERT_TRUE(m.Write());
    const CSiltaLocalSettings& w = *host.written;
    EXPECT_EQ(w.id, 5);
    EXPECT_EQ(w.clockSource, 2);
    EXPECT_EQ(w.rs485.ports[2], (CSiltaRs485Port{30, 1}));
    EXPECT_EQ(w.modules[0], (CSiltaModuleCode{7, 0}));
    EXPECT_EQ(w.globalSetup.system.sampleRate, 3);
    EXPECT_EQ(w.masterPriority, 1);
    EXPECT_TRUE(host.sentPoint);
}

TEST_F(GenRules, PasteCopiesByTraitAndNetworkModeOnlySerialAndVideo) {
    CSiltaNetwork configuration;
    configuration.globalSetup = gen_Valid(6).globalSetup;
    ASSERT_TRUE(configuration.SetDevice(6, 3));
    {
        CSiltaLocalSettings& d = *configuration.GetDevice(3);
        d.masterPriority = 1;
        d.clockSource = 2;
        d.rs485.input = 1;
        d.rs485.ports[0] = CSiltaRs485Port{12, 1};
        d.videoB = 0;
        d.emulation.channelGroup = 2;
    }
    CSiltaLocalSettings r = gen_Valid(6);
    r.id = 3;
    Open(r, LsMode::kDevice, &configuration);
    EXPECT_TRUE(m.pasteButton.enabled);
    host.chosen = 3;
    m.Paste();
    EXPECT_EQ(host.offered, (std::vector<uint8_t>{3}));
    EXPECT_TRUE(m.masterPriority.checked);
    EXPECT_EQ(m.clock.SelectedData(), 2);
    EXPECT_EQ(m.rs485.input.SelectedData(), 1);
    EXPECT_EQ(m.rs485.channels[0].SelectedData(), 12);
    EXPECT_EQ(m.video.out.SelectedData(), 0);
    EXPECT_TRUE(m.changed());
    ASSERT_TRUE(m.Write());
    // The emulation setup is pasted too; the test sees it in the written record, as it reads no
    // control for it.
    EXPECT_EQ(host.written->emulation.channelGroup, 2);

    CGenZ4rHost networkHost;
    CSiltaLsGenericModel network;
    network.Open(networkHost, {r, LsMode::kNetwork, &configuration, std::nullopt});
    // In network mode the same source gives its RS485 channel 12 and video output 0, but master
    // priority stays unchecked and the clock source 0, instead of the source's 1 and 2.
    network.Paste();
    EXPECT_EQ(network.rs485.channels[0].SelectedData(), 12);
    EXPECT_EQ(network.video.out.SelectedData(), 0);
    EXPECT_FALSE(network.masterPriority.checked);
    EXPECT_EQ(network.clock.SelectedData(), 0);
}

}  // namespace
}  // namespace silta
