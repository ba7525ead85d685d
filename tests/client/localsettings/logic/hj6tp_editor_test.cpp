// The HJ6-TP editor: its own repairs (in both online modes), the start-channel windows, the
// Tova operation, network-mode locks and the record a Write sends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/localsettings/logic/family_registry.h"
#include "client/localsettings/logic/hj6tp/hj6tp_model.h"
#include "model/settings/settings_wire.h"
#include "tests/client/localsettings/logic/j47_editor_fixture.h"

namespace silta::test {
namespace {

// Exercises the HJ6-TP editor, built through the family registry, on records derived from Hj6Read.
// Open creates a fresh model per call while the fixture's host stays; Pick, UserCheck and UserEdit
// act as the user, and controls are found by ID. Results are read from the repair text, the
// controls, and the messages and records the host collected. IDs and start channels are stored
// zero-based and shown from 1, so start 54 reads as 55. The last tests cover the Ethernet bytes
// derived from mode, ID and parent.
std::vector<uint8_t> Hj6Wire(const CSiltaLocalSettings& s) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(WriteLocalSettings(b, s));
    return {b.Bytes().begin(), b.Bytes().end()};
}

std::vector<std::u16string> Hj6Texts(const CLsList& list) {
    std::vector<std::u16string> t;
    for (const CLsItem& i : list.items) t.push_back(i.text);
    return t;
}

// selected is a usable index only while there is a selection; the check keeps an unselected or
// empty list from being indexed.
std::u16string Hj6Shown(const CLsList& list) {
    return list.HasSelection() ? list.items[size_t(list.selected)].text : u"<none>";
}

// A daisy-chained HJ6-TP at ID 5 under parent ID 3, as a device read returns it.
CSiltaLocalSettings Hj6Read() {
    CSiltaLocalSettings s(67);
    s.id = 4;
    s.parentId = 2;
    s.clockSource = 1;
    // The order is in count, in start, out count, out start, operation: 8 channels from 55 in, 16
    // from 1 out, and operation 1, daisy chain.
    s.auxPort = CSiltaAuxPortSetup{8, 54, 16, 0, 1};
    s.hardwareRevision = 221;
    return s;
}

class Hj6Editor : public J47FamilyTest {
protected:
    void Open(const CSiltaLocalSettings& s, LsMode mode = LsMode::kDevice) {
        model = MakeEditorModel(LsEditorKind::kHJ6TP);
        // Fails if the registry maps the kind to another model or to none, as the cast then gives
        // null. ASSERT leaves Open at this point, before the model is used.
        ASSERT_NE(dynamic_cast<CSiltaLsHj6tpModel*>(model.get()), nullptr);
        model->Open(host, {s, mode, nullptr, std::nullopt});
    }
};

struct Hj6RepairCase {
    const char* name;
    CSiltaAuxPortSetup aux;
    uint8_t clock;
    uint8_t masterPriority;
    std::u16string lines;
    const char16_t* inWindow;  // count / start shown
    const char16_t* outWindow;
};

// Start lists offer odd channels up to 65 - count: 49 for 16 channels, 57 for 8. A start past that
// is pulled back, so 63 with 16 becomes 49 and 61 with 8 becomes 57, while stored 7 (channel 8) or
// 255 falls to channel 1. An unknown operation resets both windows under one line, whatever else
// is wrong in them.
const Hj6RepairCase kHj6Repairs[] = {
    {"valid daisy chain", {8, 54, 16, 0, 1}, 1, 0, u"", u"8/55", u"16/1"},
    {"stored start 6 is channel 7", {16, 6, 2, 0, 1}, 1, 0, u"", u"16/7", u"2/1"},
    {"unknown operation gives the default windows and one line", {5, 7, 3, 9, 2}, 1, 0,
     u"Unsuppored Tova operation settings found. Using default port setup.", u"16/1", u"16/1"},
    {"count and start not listed", {5, 7, 16, 0, 0}, 1, 0,
     u"Unsupported number of channels for Tova in >> Speaker found. Using default value.\n"
     u"Unsupported start channel for Tova in >> Speaker found. Using default value.",
     u"16/1", u"16/1"},
    {"out row named", {16, 0, 16, 255, 1}, 1, 0,
     u"Unsupported start channel for Speaker >> Tova out found. Using default value.", u"16/1", u"16/1"},
    {"windows past channel 64 end on it", {16, 62, 8, 60, 1}, 1, 0,
     u"Unsupported start channel for Tova in >> Speaker found. Using start channel 49.\n"
     u"Unsupported start channel for Speaker >> Tova out found. Using start channel 57.",
     u"16/49", u"8/57"},
    {"from host without master priority", {16, 0, 16, 0, 0}, 2, 0,
     u"Inconsistent master priority value found. Enabling.", u"16/1", u"16/1"},
};

class Hj6RepairEditor : public Hj6Editor {
protected:
    void OpenCase(const Hj6RepairCase& c, LsMode mode) {
        CSiltaLocalSettings s = Hj6Read();
        s.auxPort = c.aux;
        s.clockSource = c.clock;
        s.masterPriority = c.masterPriority;
        // The host lives through the whole loop, so counting messages per case needs an empty
        // list.
        host.messages.clear();
        Open(s, mode);
    }
};

TEST_F(Hj6RepairEditor, OwnRepairsRunInDeviceMode) {
    for (const Hj6RepairCase& c : kHj6Repairs) {
        SCOPED_TRACE(c.name);
        OpenCase(c, LsMode::kDevice);
        EXPECT_EQ(model->repairText(), c.lines);
        EXPECT_EQ(model->changed(), !c.lines.empty());
        // Two repaired rows still make one message, with two lines in it.
        EXPECT_EQ(host.messages.size(), c.lines.empty() ? 0u : 1u);
        EXPECT_EQ(Hj6Shown(L(hj6::kIdInCount)) + u"/" + Hj6Shown(L(hj6::kIdInStart)), c.inWindow);
        EXPECT_EQ(Hj6Shown(L(hj6::kIdOutCount)) + u"/" + Hj6Shown(L(hj6::kIdOutStart)), c.outWindow);
    }
}

// A network write does not carry the port setup and takes the hidden master priority as the
// device holds it: nothing is repaired or counted, and the windows show what the device holds
// (nothing where the lists lack it).
TEST_F(Hj6RepairEditor, NetworkModeShowsThePortSetupAsRead) {
    for (const Hj6RepairCase& c : kHj6Repairs) {
        SCOPED_TRACE(c.name);
        OpenCase(c, LsMode::kNetwork);
        EXPECT_EQ(model->repairText(), u"");
        EXPECT_FALSE(model->changed());
        // Operation 2 leaves both buttons unchecked here, whereas device mode turns it into
        // Redundant.
        EXPECT_EQ(model->Check(hj6::kIdRedundant)->checked, c.aux.tovaOperation == 0);
        EXPECT_EQ(model->Check(hj6::kIdDaisyChain)->checked, c.aux.tovaOperation == 1);
        for (auto [id, value] : {std::pair{hj6::kIdInCount, c.aux.tovaInCount}, {hj6::kIdInStart, c.aux.tovaInStart},
                                 {hj6::kIdOutCount, c.aux.tovaOutCount}, {hj6::kIdOutStart, c.aux.tovaOutStart}}) {
            const CLsList& list = L(id);
            // -1 on both sides stands for nothing selected: count 5 is not in the count lists and
            // must show blank, count 8 must show 8.
            EXPECT_EQ(list.HasSelection() ? int(list.SelectedData()) : -1, list.IndexOfData(value) < 0 ? -1 : value)
                << id;
        }
    }
}

TEST_F(Hj6Editor, UnknownOperationOpensRedundantWithBothWindowsLocked) {
    CSiltaLocalSettings s = Hj6Read();
    s.auxPort.tovaOperation = 2;
    Open(s);
    EXPECT_TRUE(model->Check(hj6::kIdRedundant)->checked);
    EXPECT_FALSE(model->Check(hj6::kIdDaisyChain)->checked);
    for (int id : {hj6::kIdInCount, hj6::kIdInStart, hj6::kIdOutCount, hj6::kIdOutStart})
        EXPECT_FALSE(L(id).enabled) << id;
}

TEST_F(Hj6Editor, UndefinedIdStaysAndWriteAsksForAnId) {
    CSiltaLocalSettings s = Hj6Read();
    s.id = 255;
    s.auxPort = CSiltaAuxPortSetup{16, 0, 16, 0, 0};
    Open(s);
    EXPECT_EQ(model->repairText(), u"");
    EXPECT_FALSE(L(kLsIdList).HasSelection());
    // The ID check comes before the overwrite question, so one message is all the host sees.
    // Opening repaired nothing: a missing ID is left for the user to fill in.
    EXPECT_FALSE(model->Write());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, u"Set device ID");
    EXPECT_TRUE(host.written.empty());
}

TEST_F(Hj6Editor, StartListNeverReachesPastChannel64) {
    Open(Hj6Read());  // in: 8 channels from "55"
    ASSERT_EQ(L(hj6::kIdInStart).items.size(), 29u);  // "1" .. "57"
    EXPECT_EQ(Hj6Shown(L(hj6::kIdInStart)), u"55");

    // 16 channels must end by 64, so the list runs 1, 3 and so on to 49, which is 25 entries. A
    // window from 55 would end on 70, so the start moves back to 49.
    Pick(hj6::kIdInCount, 16);
    std::vector<std::u16string> starts = Hj6Texts(L(hj6::kIdInStart));
    ASSERT_EQ(starts.size(), 25u);
    EXPECT_EQ(starts.front(), u"1");
    EXPECT_EQ(starts.back(), u"49");
    EXPECT_EQ(Hj6Shown(L(hj6::kIdInStart)), u"49") << "55 no longer fits 16 channels";

    // Count 0 allows the full 32 starts, 1 to 63, but the start does not return to 55: the value
    // replaced earlier is not remembered.
    Pick(hj6::kIdInCount, 0);
    EXPECT_EQ(L(hj6::kIdInStart).items.size(), 32u);
    EXPECT_EQ(Hj6Shown(L(hj6::kIdInStart)), u"49") << "kept while still offered";
    EXPECT_EQ(Hj6Shown(L(hj6::kIdOutStart)), u"1") << "the other window is left alone";
}

TEST_F(Hj6Editor, OperationButtonsLockAndResetTheWindows) {
    CSiltaLocalSettings s = Hj6Read();
    s.auxPort.tovaOperation = 0;
    Open(s);
    EXPECT_FALSE(L(hj6::kIdInCount).enabled);

    model->UserCheck(hj6::kIdDaisyChain, true);
    EXPECT_TRUE(model->changed());
    EXPECT_FALSE(model->Check(hj6::kIdRedundant)->checked);
    for (int id : {hj6::kIdInCount, hj6::kIdInStart, hj6::kIdOutCount, hj6::kIdOutStart})
        EXPECT_TRUE(L(id).enabled) << id;
    // The count goes first: at 16 channels the start list ends on 49 and has no 61. Four channels
    // from 61 (stored 60) end exactly on 64.
    Pick(hj6::kIdOutCount, 4);
    Pick(hj6::kIdOutStart, 60);

    // Going back to Redundant discards the window just picked, 4/61, in favour of the default.
    model->UserCheck(hj6::kIdRedundant, true);
    EXPECT_FALSE(model->Check(hj6::kIdDaisyChain)->checked);
    EXPECT_EQ(Hj6Shown(L(hj6::kIdOutCount)) + u"/" + Hj6Shown(L(hj6::kIdOutStart)), u"16/1");
    EXPECT_FALSE(L(hj6::kIdOutStart).enabled);
}

TEST_F(Hj6Editor, ChangingOnlyAStartChannelCountsAsAChange) {
    Open(Hj6Read());
    ASSERT_FALSE(model->changed());
    Pick(hj6::kIdInStart, 2);
    EXPECT_TRUE(model->changed());
    host.answers = {RunnerAnswer::kNo};
    EXPECT_FALSE(model->Cancel()) << "Close asks before dropping the edit";
}

TEST_F(Hj6Editor, FromHostForcesMasterPriority) {
    CSiltaLocalSettings s = Hj6Read();
    Open(s);
    EXPECT_TRUE(model->Check(kLsIdMasterPriority)->enabled);
    // Taking the clock from the host sets master priority and locks the box. Another source
    // unlocks it but does not undo the check.
    Pick(kLsIdClockSource, hj6::kClockFromHost);
    EXPECT_TRUE(model->Check(kLsIdMasterPriority)->checked);
    EXPECT_FALSE(model->Check(kLsIdMasterPriority)->enabled);
    Pick(kLsIdClockSource, 1);
    EXPECT_TRUE(model->Check(kLsIdMasterPriority)->enabled);
    EXPECT_TRUE(model->Check(kLsIdMasterPriority)->checked) << "stays as it was";
}

TEST_F(Hj6Editor, NetworkModeLocksEverythingButTheInfo) {
    Open(Hj6Read(), LsMode::kNetwork);
    EXPECT_EQ(model->title(), u"Network local settings");
    EXPECT_FALSE(model->Check(kLsIdMasterPriority)->visible);
    for (int id : {kLsIdList, kLsIdParent, kLsIdSampleRate, kLsIdClockSource, hj6::kIdInCount,
                   hj6::kIdInStart, hj6::kIdOutCount, hj6::kIdOutStart})
        EXPECT_FALSE(L(id).enabled) << id;
    EXPECT_FALSE(model->Check(hj6::kIdRedundant)->enabled);
    EXPECT_FALSE(model->Check(hj6::kIdDaisyChain)->enabled);
}

TEST_F(Hj6Editor, WriteSendsTheFamilyFieldsAndNoBandwidthSplit) {
    CSiltaLocalSettings read = Hj6Read();
    // Channel counts no split would leave: the write must carry them as read.
    read.globalSetup.system.audioChannels = 3;
    read.globalSetup.system.videoChannels = 0;
    read.globalSetup.system.serialChannels = 1;
    read.rs485.input = 5;
    read.videoA = 1;
    Open(read);
    Pick(kLsIdList, 6);
    Pick(kLsIdParent, 255);
    Pick(kLsIdSampleRate, 3);
    Pick(kLsIdClockSource, 2);
    Pick(hj6::kIdOutCount, 10);
    Pick(hj6::kIdOutStart, 40);
    ASSERT_TRUE(model->Write());
    ASSERT_EQ(host.written.size(), 1u);

    // Starts from the record read and lists the differences the picks should make, so a field that
    // changes without a reason, such as rs485.input, videoA or a channel count, fails the
    // comparison.
    CSiltaLocalSettings expected = read;
    expected.id = 6;
    expected.parentId = 255;
    expected.globalSetup.system.sampleRate = 3;
    expected.clockSource = 2;
    // Not picked: it follows from clock source 2.
    expected.masterPriority = 1;
    expected.auxPort = CSiltaAuxPortSetup{8, 54, 10, 40, 1};
    // Taken from the result, so the addresses are not judged here;
    // AddressesFollowTheIdAndTheParent does that.
    expected.ethernetSetup = host.written[0].ethernetSetup;  // derived from the new IDs
    EXPECT_EQ(Hj6Wire(host.written[0]), Hj6Wire(expected));
    EXPECT_EQ(host.writtenModes[0], LsMode::kDevice);
    EXPECT_FALSE(model->changed());
}

}  // namespace
}  // namespace silta::test

namespace silta::test {
namespace {

struct Hj6AddressCase {
    uint8_t mode;
    uint8_t parent;
    std::vector<std::u16string> bytes;  // IP 3, IP 4, mask 3, mask 4, MAC 5, MAC 6
};

// Traced for stored ID 4. Mode 0 gives 201 + 2 = 203 and 201 + 4 = 205; without a parent the ID
// moves into the parent's place and the last byte is 200. Mode 1 leaves the third IP and mask
// bytes alone: 8 x 2 + 4 + 63 = 83, and without a parent 8 x 4 + 63 = 95. Mode 2 changes just the
// MAC bytes.
const Hj6AddressCase kHj6Addresses[] = {
    {0, 2, {u"203", u"205", u"0", u"0", u"3", u"5"}},
    {0, 255, {u"205", u"200", u"0", u"0", u"5", u"0"}},
    {1, 2, {u"9", u"83", u"9", u"0", u"3", u"5"}},  // 8 x parent + ID + 63
    {1, 255, {u"9", u"95", u"9", u"0", u"5", u"0"}},
    {2, 2, {u"9", u"9", u"9", u"9", u"3", u"5"}},
};

TEST_F(Hj6Editor, AddressesFollowTheIdAndTheParent) {
    CSiltaLocalSettings s = Hj6Read();
    // The 9s sit in the bytes a mode may derive; a 9 in the result means that byte was left alone.
    s.ethernetSetup.address = {10, 0, 9, 9};
    s.ethernetSetup.mask = {255, 255, 9, 9};
    s.ethernetSetup.mac = {1, 2, 3, 4, 9, 9};
    for (const Hj6AddressCase& c : kHj6Addresses) {
        SCOPED_TRACE(int(c.mode) * 1000 + c.parent);
        // Opened anew for each case, so that bytes derived for one do not reach the next, where a
        // 9 may have to survive.
        Open(s);
        Pick(kLsIdEthernetMode, c.mode);
        Pick(kLsIdParent, c.parent);
        EXPECT_EQ(Bytes(kLsIdEthernetBytes, {2, 3, 6, 7, 12, 13}), c.bytes);
    }
}

TEST_F(Hj6Editor, AModeChangeDerivesAndLocksItsBytes) {
    CSiltaLocalSettings s = Hj6Read();
    s.ethernetSetup.mode = 2;
    Open(s);
    EXPECT_FALSE(model->ByteEdit(kLsIdEthernetBytes[3])->readOnly);
    Pick(kLsIdEthernetMode, 0);
    EXPECT_EQ(Bytes(kLsIdEthernetBytes, {2, 3}), (std::vector<std::u16string>{u"203", u"205"}));
    // These are the third and fourth bytes of IP and mask. Mode 0 derives them and locks them
    // against typing; mode 2 leaves them to the user and unlocks them again.
    for (size_t i : {2, 3, 6, 7}) EXPECT_TRUE(model->ByteEdit(kLsIdEthernetBytes[i])->readOnly) << i;
    Pick(kLsIdEthernetMode, 2);
    for (size_t i : {2, 3, 6, 7}) EXPECT_FALSE(model->ByteEdit(kLsIdEthernetBytes[i])->readOnly) << i;
}

TEST_F(Hj6Editor, AByteOutOfRangeStopsTheWriteBeforeTheQuestion) {
    Open(Hj6Read());
    model->UserEdit(kLsIdEthernetBytes[0], u"300");
    EXPECT_FALSE(model->Write());
    // A single message shows that the overwrite question was not reached.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, u"Please enter an integer between 0 and 255.");
    EXPECT_TRUE(host.written.empty());
}

}  // namespace
}  // namespace silta::test
