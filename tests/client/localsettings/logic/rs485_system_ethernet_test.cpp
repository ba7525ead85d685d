// With console control on, RS485 channels exist only while System Ethernet is on. Turning
// System Ethernet off in any online editor that shows both must rebuild the RS485 lists, so
// that a choice that no longer fits is neither shown nor written.

#include <gtest/gtest.h>

#include <string>

#include "client/localsettings/logic/cards/card_ids.h"
#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/family_registry.h"
#include "model/settings/system_setup.h"
#include "tests/client/localsettings/logic/gen_z4r_host.h"

namespace silta {
namespace {

using gen_z4r_test::CGenZ4rHost;

constexpr uint8_t kConsoleGroup = 6;     // "Channel 25-28", the only group console control leaves
constexpr uint8_t kConsoleChannel = 25;  // "Channel 26": port 0 loses only 4 x 6 + 0 = 24

struct Rs485EditorCase {
    DeviceTypeCode type;
    int inputId;    // the RS485 (or HA remote) input list
    int channelId;  // the list of the port (or transmit row) that edits RS485 pair 0
};

const Rs485EditorCase kRs485EditorCases[] = {
    {9, kLsIdRs485Input, kLsIdRs485Channels[0]},    // KW8ME
    {17, kLsIdRs485Input, kLsIdRs485Channels[0]},   // KW9FE
    {61, kLsIdRs485Input, kLsIdRs485Channels[0]},   // KW8MR-FX
    {70, kLsIdRs485Input, kLsIdRs485Channels[0]},   // KW57R-FX
    {32, kLsIdRs485Input, kLsIdRs485Channels[0]},   // Z4R-FX
    {106, kLsIdRs485Input, kLsIdRs485Channels[0]},  // Z4R-FX SRC
    {119, kLsIdRs485Input, kLsIdRs485Channels[0]},  // J47
    {118, kLsIdRs485Input, kLsIdRs485Channels[0]},  // J3
    {104, kLsIdRs485Input, kLsIdRs485Channels[0]},  // Rax55 FX
    {113, kLsIdRs485Input, kLsIdRs485Channels[0]},  // Rax55 MADI
    {15, kCardIdHaInput, kCardIdSlotTransmit},      // UB5: HA remote input, slot "Transmit"
    {8, kLsIdRs485Input, kLsIdRs485Channels[0]},    // KW1NE, the generic editor
};

// Console control with System Ethernet: the console group on the input and one of its
// channels on pair 0.
CSiltaLocalSettings ConsoleControlRecord(DeviceTypeCode type) {
    CSiltaLocalSettings r(type);
    r.id = 0;
    CSiltaSystemSetup& system = r.globalSetup.system;
    system.digicoControl = 1;
    system.systemEthernet = 1;
    system.audioChannels = 16;
    AllocateSystemSetupChannels(system);
    r.globalSetup.inputMap.entries.fill(8);
    r.rs485.input = kConsoleGroup;
    r.rs485.ports[0] = {kConsoleChannel, 1};
    return r;
}

// A case's editor opened on ConsoleControlRecord, with its input and pair-0 channel lists.
struct ConsoleControlEditor {
    explicit ConsoleControlEditor(const Rs485EditorCase& c) : m(MakeEditorModel(OnlineEditorKind(c.type, LsMode::kDevice))) {
        if (!m) return;
        m->Open(host, {ConsoleControlRecord(c.type), LsMode::kDevice, nullptr, std::nullopt});
        input = m->List(c.inputId);
        channel = m->List(c.channelId);
    }
    std::unique_ptr<CSiltaLocalSettingsEditorModel> m;
    CGenZ4rHost host;
    CLsList* input = nullptr;
    CLsList* channel = nullptr;
};

TEST(LsRs485SystemEthernet, TurningItOffRebuildsTheListsAndWritesNoChannelThatNoLongerFits) {
    for (const Rs485EditorCase& c : kRs485EditorCases) {
        SCOPED_TRACE(int(c.type));
        ConsoleControlEditor e(c);
        ASSERT_TRUE(e.m);
        auto& [m, host, input, channel] = e;
        CLsCheck* systemEthernet = m->Check(kLsIdSystemEthernet);
        ASSERT_TRUE(input && channel && systemEthernet);
        ASSERT_TRUE(systemEthernet->visible && systemEthernet->enabled && systemEthernet->checked);
        ASSERT_EQ(input->SelectedData(), kConsoleGroup);
        ASSERT_EQ(channel->SelectedData(), kConsoleChannel);

        m->UserCheck(kLsIdSystemEthernet, false);
        EXPECT_EQ(input->IndexOfData(kConsoleGroup), -1);
        EXPECT_EQ(input->SelectedData(), 255);
        EXPECT_EQ(channel->IndexOfData(kConsoleChannel), -1);
        EXPECT_EQ(channel->SelectedData(), 255);

        ASSERT_TRUE(m->Write());
        ASSERT_TRUE(host.written);
        EXPECT_EQ(host.written->globalSetup.system.systemEthernet, 0);
        EXPECT_EQ(host.written->rs485.input, 255);
        EXPECT_EQ(host.written->rs485.ports[0].channel, 255);

        // On again: the console group and its channels are offered again.
        m->UserCheck(kLsIdSystemEthernet, true);
        EXPECT_GE(input->IndexOfData(kConsoleGroup), 0);
        EXPECT_GE(channel->IndexOfData(kConsoleChannel), 0);
    }
}

// System Ethernet clicked off and back on gives back the RS485 group and channel the first
// click's split left out, and a Write then sends them, as an untouched editor would; a list the
// person picked in between keeps the pick.
TEST(LsRs485SystemEthernet, ClickedOffAndOnGivesBackTheChannelsItHeld) {
    for (const Rs485EditorCase& c : kRs485EditorCases) {
        for (const bool pickBetween : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(c.type) << (pickBetween ? " with a pick between" : ""));
            ConsoleControlEditor e(c);
            ASSERT_TRUE(e.m);
            auto& [m, host, input, channel] = e;
            ASSERT_TRUE(input && channel);
            m->UserCheck(kLsIdSystemEthernet, false);
            ASSERT_EQ(channel->SelectedData(), 255);
            // Picking "Disabled" again, as shown, is a pick all the same.
            if (pickBetween) m->UserSelect(channel->id, channel->IndexOfData(255));
            m->UserCheck(kLsIdSystemEthernet, true);
            EXPECT_EQ(input->SelectedData(), kConsoleGroup);
            EXPECT_EQ(channel->SelectedData(), pickBetween ? 255 : kConsoleChannel);
            ASSERT_TRUE(m->Write());
            ASSERT_TRUE(host.written);
            EXPECT_EQ(host.written->rs485.input, kConsoleGroup);
            EXPECT_EQ(host.written->rs485.ports[0].channel, pickBetween ? 255 : kConsoleChannel);
            if (!pickBetween) {
                EXPECT_EQ(host.written->rs485.ports[0].mode, 1);
            }
        }
    }
}

// The online editors with a video pair, one type each (generic, KW8ME, KW9FE, KW8MR-FX,
// KW9FR-FX, KW57R-FX twice).
const DeviceTypeCode kVideoPairTypes[] = {5, 9, 17, 61, 62, 46, 70};

// The device-mode editor of `type` opened on a 16-channel ring with System Ethernet `systemEthernet`
// and the video pair (`videoA`, `videoB`).
std::unique_ptr<CSiltaLocalSettingsEditorModel> OpenVideoPair(CGenZ4rHost& host, DeviceTypeCode type,
                                                               uint8_t systemEthernet, uint8_t videoA, uint8_t videoB) {
    CSiltaLocalSettings r(type);
    r.id = 0;
    r.globalSetup.system.systemEthernet = systemEthernet;
    r.globalSetup.system.audioChannels = 16;
    AllocateSystemSetupChannels(r.globalSetup.system);
    r.globalSetup.inputMap.entries.fill(8);
    r.videoA = videoA;
    r.videoB = videoB;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> m = MakeEditorModel(OnlineEditorKind(type, LsMode::kDevice));
    if (m) m->Open(host, {r, LsMode::kDevice, nullptr, std::nullopt});
    return m;
}

// The same for video: System Ethernet on leaves only "Channel 1", so "Channel 2" and "Channel 3"
// fall back to "Disabled"; off again gives them back.
TEST(LsVideoSystemEthernet, ClickedOnAndOffGivesBackTheChannelsItHeld) {
    for (DeviceTypeCode type : kVideoPairTypes) {
        SCOPED_TRACE(int(type));
        CGenZ4rHost host;
        std::unique_ptr<CSiltaLocalSettingsEditorModel> m = OpenVideoPair(host, type, 0, 1, 2);
        ASSERT_TRUE(m);
        const CLsList* in = m->List(kLsIdVideoIn);
        const CLsList* out = m->List(kLsIdVideoOut);
        ASSERT_TRUE(in && out);
        ASSERT_EQ(in->SelectedData(), 1);
        ASSERT_EQ(out->SelectedData(), 2);
        m->UserCheck(kLsIdSystemEthernet, true);
        ASSERT_EQ(in->SelectedData(), 255);
        ASSERT_EQ(out->SelectedData(), 255);
        m->UserCheck(kLsIdSystemEthernet, false);
        EXPECT_EQ(in->SelectedData(), 1);
        EXPECT_EQ(out->SelectedData(), 2);
        ASSERT_TRUE(m->Write());
        ASSERT_TRUE(host.written);
        EXPECT_EQ(host.written->videoA, 1);
        EXPECT_EQ(host.written->videoB, 2);
    }
    // The TN6A to TN6B-96k and KW1NE, whose "In" or "Out" list (or both) is locked, opened with
    // System Ethernet on and both holding "Channel 2", which that split leaves out: a locked
    // list shows none and writes the byte as read. Off and back on gives back that state, with
    // no line.
    for (DeviceTypeCode type : {0, 1, 2, 3, 4, 8}) {
        SCOPED_TRACE(testing::Message() << int(type) << " opened on with a locked list showing none");
        CGenZ4rHost host;
        std::unique_ptr<CSiltaLocalSettingsEditorModel> m = OpenVideoPair(host, type, 1, 1, 1);
        ASSERT_TRUE(m);
        const CLsList* in = m->List(kLsIdVideoIn);
        const CLsList* out = m->List(kLsIdVideoOut);
        ASSERT_TRUE(in && out);
        ASSERT_TRUE(!in->enabled || !out->enabled);
        for (const CLsList* locked : {in, out}) {
            if (!locked->enabled) {
                ASSERT_FALSE(locked->HasSelection()) << locked->id;
            }
        }
        const size_t lines = host.messages.size();
        m->UserCheck(kLsIdSystemEthernet, false);
        m->UserCheck(kLsIdSystemEthernet, true);
        for (const CLsList* locked : {in, out}) {
            if (!locked->enabled) {
                EXPECT_FALSE(locked->HasSelection()) << locked->id;
            }
        }
        ASSERT_TRUE(m->Write());
        ASSERT_TRUE(host.written);
        if (!in->enabled) {
            EXPECT_EQ(host.written->videoA, 1);
        }
        if (!out->enabled) {
            EXPECT_EQ(host.written->videoB, 1);
        }
        EXPECT_EQ(host.written->globalSetup.system.systemEthernet, 1);
        // The Write's own question is the only message.
        EXPECT_EQ(host.messages.size(), lines + 1);
    }
}

// A port the person turns to "Disabled", and one the input group's fallback turns to it: the
// families whose write takes the assignments as shown keep the mode ("RS422"), the others
// write (255, 0).
TEST(LsRs485Disabled, EachFamilyWritesADisabledPortItsOwnWay) {
    const struct {
        DeviceTypeCode type;
        bool keepsMode;
    } cases[] = {
        {6, true},    {8, true},    {32, true},   {106, true},  {46, true},   {70, true},  {104, true},
        {9, false},   {17, false},  {61, false},  {62, false},  {118, false}, {119, false}, {103, false},
        {113, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        CSiltaLocalSettings r(c.type);
        r.id = 0;
        r.globalSetup.system.audioChannels = 16;
        AllocateSystemSetupChannels(r.globalSetup.system);
        r.globalSetup.inputMap.entries.fill(8);
        r.rs485.input = 255;
        r.rs485.ports[0] = {2, 1};  // "Channel 3" on "RS422"
        r.rs485.ports[1] = {5, 1};  // "Channel 6": input group 1 takes it from port 1
        std::unique_ptr<CSiltaLocalSettingsEditorModel> m = MakeEditorModel(OnlineEditorKind(c.type, LsMode::kDevice));
        ASSERT_TRUE(m);
        CGenZ4rHost host;
        m->Open(host, {r, LsMode::kDevice, nullptr, std::nullopt});
        CLsList* input = m->List(kLsIdRs485Input);
        CLsList* port0 = m->List(kLsIdRs485Channels[0]);
        CLsList* port1 = m->List(kLsIdRs485Channels[1]);
        ASSERT_TRUE(input && port0 && port1);
        ASSERT_EQ(port0->SelectedData(), 2);
        ASSERT_EQ(port1->SelectedData(), 5);
        ASSERT_EQ(m->List(kLsIdRs485Modes[1])->SelectedData(), 1);

        m->UserSelect(port0->id, port0->IndexOfData(255));
        ASSERT_GE(input->IndexOfData(1), 0);
        m->UserSelect(input->id, input->IndexOfData(1));
        ASSERT_EQ(port1->SelectedData(), 255) << "the fallback";

        ASSERT_TRUE(m->Write());
        ASSERT_TRUE(host.written);
        const CSiltaRs485Port expected{255, uint8_t(c.keepsMode ? 1 : 0)};
        EXPECT_EQ(host.written->rs485.ports[0], expected);
        EXPECT_EQ(host.written->rs485.ports[1], expected);
    }
}

}  // namespace
}  // namespace silta

namespace silta {
namespace {

// A running ring's device holding System Ethernet on where the ring's audio leaves it no room
// (the configuration's split gave video 8 with System Ethernet off). Network mode locks the
// box on: the video lists follow the box as shown, so "Channel 1" stays offered and an
// untouched Write sends it, in every editor with a video pair, as in the generic one.
TEST(LsVideoNetworkMode, TheListsFollowTheLockedSystemEthernetBox) {
    for (DeviceTypeCode type : kVideoPairTypes) {
        SCOPED_TRACE(int(type));
        CSiltaLocalSettings r(type);
        r.id = 3;
        CSiltaSystemSetup& system = r.globalSetup.system;
        system.audioChannels = 48;
        AllocateSystemSetupChannels(system);
        ASSERT_EQ(system.videoChannels, 8);
        system.systemEthernet = 1;
        r.globalSetup.inputMap.entries.fill(6);
        r.videoA = 0;
        r.videoB = 255;
        std::unique_ptr<CSiltaLocalSettingsEditorModel> m = MakeEditorModel(OnlineEditorKind(type, LsMode::kNetwork));
        ASSERT_TRUE(m);
        CGenZ4rHost host;
        m->Open(host, {r, LsMode::kNetwork, nullptr, std::nullopt});
        EXPECT_EQ(host.messages, std::vector<std::u16string>{});
        EXPECT_FALSE(m->changed());
        const CLsCheck* box = m->Check(kLsIdSystemEthernet);
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->checked);
        EXPECT_FALSE(box->enabled);
        const CLsList* in = m->List(kLsIdVideoIn);
        ASSERT_TRUE(in);
        EXPECT_EQ(ItemData(*in), (std::vector<uint8_t>{0, 255}));
        EXPECT_EQ(in->SelectedData(), 0);
        ASSERT_TRUE(m->Write());
        ASSERT_TRUE(host.written);
        EXPECT_EQ(host.written->videoA, 0);
        EXPECT_EQ(host.written->videoB, 255);
    }
}

}  // namespace
}  // namespace silta
