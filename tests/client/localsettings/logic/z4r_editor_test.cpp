// The Z4R editor online: the AES port dependency, the layout tables, the Ethernet addresses
// that follow ID and parent, the sample-rate repair and the written record.

#include <gtest/gtest.h>

#include <optional>

#include "client/localsettings/logic/z4r/z4r_model.h"
#include "client/localsettings/logic/z4r/z4r_port_lists.h"
#include "model/network/network.h"
#include "model/settings/system_setup.h"
#include "model/traits/card_module_names.h"
#include "model/traits/device_type_traits.h"
#include "tests/client/localsettings/logic/gen_z4r_host.h"

namespace silta {
namespace {

using gen_z4r_test::CGenZ4rHost;
using silta::ItemData;
using silta::ItemTexts;

// The two types differ on port A: 18 lists its own module there beside "Generic" and "Disabled",
// while 25 lists just those two. The rule that port A's module binds port B can therefore be
// driven with type 18 but not from type 25's lists.
constexpr DeviceTypeCode z4r_k16MicIn = 18;
constexpr DeviceTypeCode z4r_k16Aes = 25;

// Baseline for the tests below: ID 2 (shown as "3"), parent 4 (shown as "5"), port A "Generic",
// port B "Disabled". Ethernet mode 2 is "Manual", in which the IP address does not follow ID and
// parent, so a test about the automatic addresses has to set another mode before opening.
CSiltaLocalSettings z4r_Record(DeviceTypeCode type) {
    CSiltaLocalSettings r = gen_z4r_test::GenZ4rRecord(type, 2);
    r.parentId = 4;
    r.modules[0] = CSiltaModuleCode{GetModuleKindOfType(type), 1};
    r.modules[1] = CSiltaModuleCode{0, 1};
    r.modules[2] = CSiltaModuleCode{254, 2};
    r.ethernetSetup.mode = 2;
    return r;
}

// The fixture base supplies the host `host`, the model `m` and the helpers Open and Select. Tests
// that loop reuse one model and host, so each round has to open the model again and clear what the
// last round wrote.
class Z4rEditor : public testing::Test, public gen_z4r_test::GenZ4rEditor<CSiltaLsZ4rModel> {
protected:
    // Opens `read` in device mode, pastes the configuration's device holding `source` (at ID 5)
    // and writes; false when the write did not go out.
    bool PasteAndWrite(const CSiltaLocalSettings& read, const CSiltaLocalSettings& source) {
        configuration_.globalSetup = source.globalSetup;
        // The slot has to exist before GetDevice(5) is dereferenced on the next line, so a refused
        // SetDevice ends the helper here.
        if (!configuration_.SetDevice(source.typeCode, 5)) return false;
        CSiltaLocalSettings& d = *configuration_.GetDevice(5);
        d = source;
        // The whole-record assignment above also copied the source's ID, so the slot's own ID 5 is
        // put back after it; swapping the two lines would leave the wrong ID in the configuration.
        d.id = 5;
        // Without this reset a record written in an earlier round would satisfy has_value() below
        // and hide a write that never reached the host.
        host.written.reset();
        Open(read, LsMode::kDevice, &configuration_);
        // Paste() takes no argument: the device to copy is the host's choice, so this must be set
        // before the call.
        host.chosen = 5;
        m.Paste();
        return m.Write() && host.written.has_value();
    }

private:
    // The model gets this network's address in Open and reads it later in Paste, so the network
    // must outlive Open. As a member it also remains valid after PasteAndWrite returns, when tests
    // go on to query the model.
    CSiltaNetwork configuration_;
};

// Returns the 14 address boxes in one row: indexes 0 to 3 are the IP address, 4 to 7 the mask and
// 8 to 13 the MAC. The index numbers in the Ethernet tests below count in this order.
std::vector<std::u16string> z4r_Bytes(const CSiltaLsZ4rModel& m) {
    std::vector<std::u16string> texts;
    for (const CLsByteEdit& e : m.ethernet.bytes) texts.push_back(e.text);
    return texts;
}

TEST_F(Z4rEditor, PortAWithItsOwnModuleLocksPortBAndMasterPriority) {
    CSiltaLocalSettings r = z4r_Record(z4r_k16MicIn);
    // Kind 7 is type 18's own module. With it on port A, port B's list shrinks to that one entry
    // and master priority is cleared and locked, although the record has it set.
    r.modules[1] = CSiltaModuleCode{7, 1};
    r.modules[2] = CSiltaModuleCode{7, 1};
    r.masterPriority = 1;
    Open(r);
    EXPECT_EQ(ItemTexts(m.portKinds[0]), (std::vector<std::u16string>{u"16MicIn"}));
    EXPECT_EQ(ItemTexts(m.portKinds[1]), (std::vector<std::u16string>{u"16MicIn", u"Generic", u"Disabled"}));
    EXPECT_EQ(ItemTexts(m.portKinds[2]), (std::vector<std::u16string>{u"16MicIn"}));
    EXPECT_EQ(m.portKinds[2].selected, 0);
    EXPECT_FALSE(m.masterPriority.checked);
    EXPECT_FALSE(m.masterPriority.enabled);
    // The write sends it cleared: named, and the editor counts as changed.
    EXPECT_EQ(m.repairText(), u"Inconsistent master priority value found. Disabling.");
    EXPECT_TRUE(m.changed());

    // Leaving the own module on port A rebuilds port B's list without kind 7. B's old selection is
    // gone from the list, so it falls to "Disabled" (254), which in turn switches B's layout list
    // off.
    Select(m.portKinds[1], 0);  // "Generic"
    EXPECT_EQ(ItemTexts(m.portKinds[2]), (std::vector<std::u16string>{u"Generic", u"Disabled"}));
    EXPECT_EQ(m.portKinds[2].SelectedData(), 254);
    EXPECT_FALSE(m.portLayouts[2].enabled);
    EXPECT_TRUE(m.masterPriority.enabled);
    EXPECT_TRUE(m.changed());

    Select(m.portKinds[1], 254);  // "Disabled": port A's layout goes off, B stays free
    EXPECT_FALSE(m.portLayouts[1].enabled);
    EXPECT_TRUE(m.masterPriority.enabled);
}

TEST_F(Z4rEditor, SixteenAesOffersOnlyGenericAndDisabledOnItsAesPorts) {
    Open(z4r_Record(z4r_k16Aes));
    EXPECT_EQ(ItemTexts(m.portKinds[0]), (std::vector<std::u16string>{u"16AES"}));
    EXPECT_EQ(ItemTexts(m.portKinds[1]), (std::vector<std::u16string>{u"Generic", u"Disabled"}));
    EXPECT_EQ(ItemTexts(m.portKinds[2]), (std::vector<std::u16string>{u"Generic", u"Disabled"}));
}

struct Z4rLayoutCase {
    uint8_t kind;
    std::vector<uint8_t> portA;
    std::vector<uint8_t> portB;
    int selected;  // layout data selected on both ports, -1 none
};

// Ports A and B differ for two kinds here: 12 offers {2} on A but {1, 2} on B, and 13 offers {0}
// on A but {0, 1} on B. The preselected layout still agrees on both ports, 2 and 0. Kind 17 offers
// no layout and so leaves no selection.
TEST(Z4rLayouts, LayoutListForKindOnEachPort) {
    const Z4rLayoutCase cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, 1},
        {254, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, 2},
        {3, {0, 1, 2, 3}, {0, 1, 2, 3}, 1},
        {16, {0, 1, 2, 3}, {0, 1, 2, 3}, 0},
        {4, {0, 2, 3}, {0, 2, 3}, 2},
        {6, {1, 2, 3}, {1, 2, 3}, 1},
        {9, {1}, {1}, 1},
        {12, {2}, {1, 2}, 2},
        {13, {0}, {0, 1}, 0},
        {17, {}, {}, -1},
    };
    for (const Z4rLayoutCase& c : cases) {
        // New lists for each case, so a selection made for the previous kind cannot carry over
        // into this one.
        CLsList a(kLsIdPortLayouts[1]), b(kLsIdPortLayouts[2]);
        Z4rLayoutListForKind(a, c.kind, Z4rAesPort::kA);
        Z4rLayoutListForKind(b, c.kind, Z4rAesPort::kB);
        EXPECT_EQ(ItemData(a), c.portA) << int(c.kind);
        EXPECT_EQ(ItemData(b), c.portB) << int(c.kind);
        // HasSelection is asked first because an empty list has no data to return; the cast to int
        // lets -1 stand for "none" beside the byte values.
        EXPECT_EQ(a.HasSelection() ? int(a.SelectedData()) : -1, c.selected) << int(c.kind);
        EXPECT_EQ(b.HasSelection() ? int(b.SelectedData()) : -1, c.selected) << int(c.kind);
    }
    // With no kind at all the list must end up empty, so it starts with one item to show that the
    // call clears what was there.
    CLsList none(kLsIdPortLayouts[1]);
    none.Add(u"x", 0);
    Z4rLayoutListForKind(none, std::nullopt, Z4rAesPort::kA);
    EXPECT_TRUE(none.items.empty());
}

TEST_F(Z4rEditor, EthernetFollowsIdAndParentInEachMode) {
    CSiltaLocalSettings r = z4r_Record(z4r_k16MicIn);
    // The last two address and MAC bytes deliberately disagree with ID 2 and parent 4. That makes
    // the difference visible between showing the bytes as read and recomputing them.
    r.ethernetSetup.address = {10, 1, 7, 7};
    r.ethernetSetup.mask = {255, 255, 255, 255};
    r.ethernetSetup.mac = {1, 2, 3, 4, 9, 9};
    r.ethernetSetup.mode = 0;
    Open(r);
    // The addresses are shown as read until something changes.
    EXPECT_EQ(m.ethernet.bytes[3].text, u"7");
    Select(m.parent, 4);  // parent "5", ID "3"
    EXPECT_EQ(z4r_Bytes(m), (std::vector<std::u16string>{u"10", u"1", u"205", u"203", u"255", u"255", u"0", u"0", u"1",
                                                    u"2", u"3", u"4", u"5", u"3"}));
    // With parent value 255 the device's own number moves up into the parent's place: ID "3" gives
    // 203 in the third byte and 3 in the fifth MAC byte, while the last places fall to 200 and 0.
    Select(m.parent, 255);
    EXPECT_EQ(m.ethernet.bytes[2].text, u"203");
    EXPECT_EQ(m.ethernet.bytes[3].text, u"200");
    EXPECT_EQ(m.ethernet.bytes[12].text, u"3");
    EXPECT_EQ(m.ethernet.bytes[13].text, u"0");

    Select(m.ethernet.mode, 1);  // "Auto 24x8" with parent "24" and ID "24": 270 wraps to 14
    Select(m.ids, 23);
    Select(m.parent, 23);
    // An address box holds one byte, so 270 is shown as 270 - 256 = 14. The MAC bytes take the
    // shown numbers directly and stay at 24.
    EXPECT_EQ(m.ethernet.bytes[3].text, u"14");
    EXPECT_EQ(m.ethernet.bytes[7].text, u"0");
    EXPECT_EQ(m.ethernet.bytes[12].text, u"24");
    EXPECT_EQ(m.ethernet.bytes[13].text, u"24");
    // This mode computes the fourth address byte but leaves the third to the user, unlike mode 0,
    // which locks both.
    EXPECT_FALSE(m.ethernet.bytes[2].readOnly);
    EXPECT_TRUE(m.ethernet.bytes[3].readOnly);

    Select(m.ethernet.mode, 2);  // "Manual": only the MAC follows
    EXPECT_FALSE(m.ethernet.bytes[3].readOnly);
    EXPECT_FALSE(m.ethernet.bytes[7].readOnly);
    EXPECT_TRUE(m.ethernet.bytes[12].readOnly);
    EXPECT_TRUE(m.ethernet.bytes[13].readOnly);
}

TEST_F(Z4rEditor, Auto24x24LocksBytesThreeAndFour) {
    CSiltaLocalSettings r = z4r_Record(z4r_k16MicIn);
    r.ethernetSetup.mode = 0;
    Open(r);
    // The locked boxes are the last two bytes of the address, the mask and the MAC, which are the
    // ones mode 0 computes; the leading bytes stay open to the user.
    for (int i : {2, 3, 6, 7, 12, 13}) EXPECT_TRUE(m.ethernet.bytes[size_t(i)].readOnly) << i;
    for (int i : {0, 1, 4, 5, 8, 11}) EXPECT_FALSE(m.ethernet.bytes[size_t(i)].readOnly) << i;
}

TEST_F(Z4rEditor, SampleRatesUpTo192KeptElseTheUnsupportedLine) {
    CSiltaLocalSettings r = z4r_Record(z4r_k16MicIn);
    r.globalSetup.system.sampleRate = 4;
    Open(r);
    EXPECT_EQ(m.sampleRate.SelectedData(), 4);
    EXPECT_EQ(m.repairText(), u"");

    // A second model keeps the first one's selection and empty repair text out of the check. Rate
    // 6 is replaced by value 1, and that repair alone makes the editor count as changed, with no
    // edit by the user.
    CSiltaLsZ4rModel odd;
    r.globalSetup.system.sampleRate = 6;
    odd.Open(host, {r, LsMode::kDevice, nullptr, std::nullopt});
    EXPECT_EQ(odd.sampleRate.SelectedData(), 1);
    EXPECT_EQ(odd.repairText(), u"Unsupported sample rate value found. Using default value.");
    EXPECT_TRUE(odd.changed());
}

// An unlisted ID is treated differently from an unlisted sample rate: no default is picked, no
// repair line appears and the editor stays unchanged. The gap surfaces when Write is called, which
// asks for an ID and sends nothing.
TEST_F(Z4rEditor, UnlistedIdLeavesNoSelectionAndWriteAsksForOne) {
    CSiltaLocalSettings r = z4r_Record(z4r_k16MicIn);
    r.id = 255;
    Open(r);
    EXPECT_FALSE(m.ids.HasSelection());
    EXPECT_EQ(m.repairText(), u"");
    EXPECT_FALSE(m.changed());
    EXPECT_FALSE(m.Write());
    EXPECT_EQ(host.messages, (std::vector<std::u16string>{u"Set device ID"}));
    EXPECT_FALSE(host.written);
}

// System Ethernet has no box here: a write keeps it as read, so the split matches the ring's.
TEST_F(Z4rEditor, WriteKeepsSystemEthernetAndWhatTheListsLack) {
    CSiltaLocalSettings r = z4r_Record(z4r_k16MicIn);
    r.globalSetup.system.systemEthernet = 1;
    r.parentId = 30;                         // no such parent: kept
    r.modules[2] = CSiltaModuleCode{9, 1};   // not offered on port B: kept
    r.clockSource = 1;
    // The record is in "Manual" mode, so 7 and 8 must survive even though they do not match ID and
    // parent; an automatic mode would be free to replace them after a change.
    r.ethernetSetup.address = {10, 0, 7, 8};
    Open(r);
    // An ASSERT, because the next line dereferences the optional record, which is empty when the
    // write is refused.
    ASSERT_TRUE(m.Write());
    const CSiltaLocalSettings& w = *host.written;
    EXPECT_EQ(w.globalSetup.system.systemEthernet, 1);
    EXPECT_EQ(w.parentId, 30);
    EXPECT_EQ(w.modules[0], r.modules[0]);
    EXPECT_EQ(w.modules[1], r.modules[1]);
    EXPECT_EQ(w.modules[2], (CSiltaModuleCode{9, 1}));
    EXPECT_EQ(w.clockSource, 1);
    EXPECT_EQ(w.ethernetSetup, r.ethernetSetup);
    EXPECT_EQ(w.id, 2);
}

TEST_F(Z4rEditor, BadEthernetByteStopsTheWriteBeforeTheQuestion) {
    Open(z4r_Record(z4r_k16MicIn));
    // 256 is the first value past the byte range. The bad text still counts as a change, and the
    // write is refused until the box is corrected; the same model then sends 11 without being
    // opened again.
    m.UserEdit(m.ethernet.bytes[0].id, u"256");
    EXPECT_TRUE(m.changed());
    EXPECT_FALSE(m.Write());
    EXPECT_EQ(host.messages, (std::vector<std::u16string>{u"Please enter an integer between 0 and 255."}));
    m.UserEdit(m.ethernet.bytes[0].id, u"11");
    ASSERT_TRUE(m.Write());
    EXPECT_EQ(host.written->ethernetSetup.address[0], 11);
}

TEST_F(Z4rEditor, NetworkModeLocksEveryListAndPastesNothing) {
    CSiltaNetwork configuration;
    CSiltaLocalSettings r = z4r_Record(z4r_k16MicIn);
    configuration.globalSetup = r.globalSetup;
    ASSERT_TRUE(configuration.SetDevice(z4r_k16MicIn, 2));
    configuration.GetDevice(2)->clockSource = 2;
    Open(r, LsMode::kNetwork, &configuration);
    EXPECT_FALSE(m.masterPriority.visible);
    // The element type is spelled out because the controls have different classes; the compiler
    // could not deduce one common pointer type from the mixed addresses.
    for (const CLsControl* c : std::initializer_list<const CLsControl*>{
             &m.ids, &m.parent, &m.sampleRate, &m.clock, &m.ethernet.mode, &m.ethernet.bytes[0], &m.ethernet.bytes[11],
             &m.portKinds[1], &m.portLayouts[2]})
        EXPECT_FALSE(c->enabled) << c->id;
    EXPECT_TRUE(m.pasteButton.enabled);
    m.Paste();
    // The configuration's device has clock source 2, yet the locked list stays at 0. The paste
    // button is enabled all the same, and using it marks the editor as changed.
    EXPECT_EQ(m.clock.SelectedData(), 0);
    EXPECT_TRUE(m.changed());
}

TEST_F(Z4rEditor, DevicePasteRunsThePortRulesInOrder) {
    CSiltaNetwork configuration;
    CSiltaLocalSettings r = z4r_Record(z4r_k16MicIn);
    configuration.globalSetup = r.globalSetup;
    ASSERT_TRUE(configuration.SetDevice(z4r_k16MicIn, 5));
    {
        CSiltaLocalSettings& d = *configuration.GetDevice(5);
        d.parentId = 1;
        // Order matters in the paste: port B's list holds just "Generic" and "Disabled" until port
        // A has taken kind 7, so B's 7 can be selected only after A's rule has run.
        d.modules[1] = CSiltaModuleCode{7, 1};
        d.modules[2] = CSiltaModuleCode{7, 1};
        d.ethernetSetup.mode = 0;
        // This address agrees with mode 0 for the pasted numbers: parent 1 is shown as "2" and
        // gives 202, ID 5 is shown as "6" and gives 206. Recomputing it therefore changes nothing.
        d.ethernetSetup.address = {10, 0, 202, 206};
    }
    Open(r, LsMode::kDevice, &configuration);
    host.chosen = 5;
    m.Paste();
    EXPECT_EQ(m.ids.SelectedData(), 5);
    EXPECT_EQ(m.parent.SelectedData(), 1);
    EXPECT_EQ(ItemData(m.portKinds[2]), (std::vector<uint8_t>{7}));
    EXPECT_EQ(m.portKinds[2].SelectedData(), 7);
    EXPECT_FALSE(m.masterPriority.enabled);
    EXPECT_EQ(m.ethernet.mode.SelectedData(), 0);
    EXPECT_EQ(m.ethernet.bytes[3].text, u"206");
    EXPECT_TRUE(m.ethernet.bytes[3].readOnly);
}

// The model's own port takes the pasted code too: a configuration plans the layout of the
// types that carry AES cards on it, and the write sends what was pasted.
TEST_F(Z4rEditor, DevicePasteWritesCardPortZeroAsPasted) {
    for (DeviceTypeCode type : {25, 26, 27, 28}) {
        SCOPED_TRACE(int(type));
        const uint8_t own = GetModuleKindOfType(type);
        CSiltaNetwork configuration;
        CSiltaLocalSettings r = z4r_Record(type);
        // The record is read with layout 0 and the configuration holds 3, so a 3 in the written
        // record can only have come from the paste.
        r.modules[0] = CSiltaModuleCode{own, 0};
        configuration.globalSetup = r.globalSetup;
        ASSERT_TRUE(configuration.SetDevice(type, 5));
        configuration.GetDevice(5)->modules[0] = CSiltaModuleCode{own, 3};
        host.written.reset();
        Open(r, LsMode::kDevice, &configuration);
        host.chosen = 5;
        m.Paste();
        EXPECT_EQ(m.portLayouts[0].SelectedData(), 3);
        ASSERT_TRUE(m.Write());
        EXPECT_EQ(host.written->modules[0], (CSiltaModuleCode{own, 3}));
    }
}

// A pasted port-0 code the lists cannot show (a script's device with no port line carries
// "Generic" 16 Out; a legacy record any kind) goes out as pasted, named before the Write; a
// listed one goes out without a line. Every Z4R type, each port-0 case.
TEST_F(Z4rEditor, DevicePasteNamesAPortZeroCodeItsListsLack) {
    struct Case {
        std::optional<uint8_t> kind;  // none: the type's own
        uint8_t layout;
        std::u16string line;          // "%k": the pasted kind's name
    };
    const std::vector<Case> cases = {
        {std::nullopt, 3, u""},
        {std::nullopt, 7, u""},
        {0, 2, u"Unavailable device found (Device: Generic). Keeping it as pasted."},
        {254, 1, u"Unavailable device found (Device: Disabled). Keeping it as pasted."},
        {200, 0, u"Unavailable device found (Device: Undefined). Keeping it as pasted."},
        {std::nullopt, 200, u"Unavailable I/O configuration found (Device: value 200). Keeping it as pasted."},
        {std::nullopt, 8, u"Unavailable I/O configuration found (Device: value 8). Keeping it as pasted."},
    };
    for (int type = 18; type <= 31; ++type) {
        const uint8_t own = GetModuleKindOfType(DeviceTypeCode(type));
        // Another card module, which only its own type lists.
        const uint8_t other = own == 9 ? 7 : 9;
        std::vector<Case> all = cases;
        all.push_back({other, 1, u"Unavailable device found (Device: " + std::u16string(GetModuleKindShortName(other)) +
                                     u"). Keeping it as pasted."});
        for (const Case& c : all) {
            const CSiltaModuleCode pasted{c.kind.value_or(own), c.layout};
            // The casts to int make the trace print numbers; a uint8_t would be streamed as a
            // character.
            SCOPED_TRACE(testing::Message() << "type " << type << " pasted " << int(pasted.kind) << "/"
                                            << int(pasted.layout));
            CSiltaLocalSettings r = z4r_Record(DeviceTypeCode(type));
            // No case pastes the type's own kind with layout 0, so a port 0 left as read can never
            // pass for a pasted one.
            r.modules[0] = CSiltaModuleCode{own, 0};
            CSiltaLocalSettings source = r;
            source.modules[0] = pasted;
            ASSERT_TRUE(PasteAndWrite(r, source));
            EXPECT_EQ(m.pasteText(), c.line);
            EXPECT_EQ(host.written->modules[0], pasted);
        }
    }
}

// The AES ports the same way: a pasted kind or layout their lists lack goes out as pasted and
// is named, one line for the kinds and one for the layouts, each port by its row's caption.
TEST_F(Z4rEditor, DevicePasteNamesAesPortCodesTheirListsLack) {
    struct Case {
        CSiltaModuleCode a, b;
        CSiltaModuleCode sentB;  // port B after port A's rule
        std::u16string line;
    };
    // In all four cases port B is sent as pasted, since none puts the type's own module on port A.
    // The third case fixes the order of the text: the kinds line comes first, even though it names
    // port B and the layouts line names port A.
    const std::vector<Case> cases = {
        {{200, 1}, {254, 2}, {254, 2}, u"Unavailable device found (AES port A: Undefined). Keeping it as pasted."},
        {{0, 1}, {0, 200}, {0, 200},
         u"Unavailable I/O configuration found (AES port B: value 200). Keeping it as pasted."},
        {{0, 9}, {77, 1}, {77, 1},
         u"Unavailable device found (AES port B: Undefined). Keeping it as pasted.\nUnavailable I/O configuration "
         u"found (AES port A: value 9). Keeping it as pasted."},
        {{0, 1}, {254, 2}, {254, 2}, u""},
    };
    for (DeviceTypeCode type : {z4r_k16MicIn, z4r_k16Aes}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " A " << int(c.a.kind) << "/" << int(c.a.layout)
                                            << " B " << int(c.b.kind) << "/" << int(c.b.layout));
            const CSiltaLocalSettings r = z4r_Record(type);
            CSiltaLocalSettings source = r;
            source.modules[1] = c.a;
            source.modules[2] = c.b;
            ASSERT_TRUE(PasteAndWrite(r, source));
            // The last case expects an empty text right after one with two lines, on the same
            // model, so it also shows that the text of an earlier paste does not linger.
            EXPECT_EQ(m.pasteText(), c.line);
            EXPECT_EQ(host.written->modules[1], c.a);
            EXPECT_EQ(host.written->modules[2], c.sentB);
        }
    }
}

}  // namespace
}  // namespace silta
