// The Z4R-FX and Z4R-FX SRC editors online: repairs, port FX by type, fixed layouts, the
// "Tova" budget, the ID that is not repaired, and the sample-rate converters.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/kw57rfx/fx_port_rules.h"
#include "model/network/network.h"
#include "model/settings/settings_wire.h"
#include "tests/client/localsettings/logic/kw57rfx_test_support.h"

namespace silta::test {
namespace {

class Z4RFxEditorTest : public ::testing::Test {
protected:
    void Open(CSiltaLsZ4rfxModel& m, const CSiltaLocalSettings& s, LsMode mode = LsMode::kDevice) {
        m.Open(host, Kw57FxInputs(s, mode));
    }
    const CSiltaLocalSettings& Written() {
        EXPECT_EQ(host.written.size(), 1u);
        return host.written.back().settings;
    }
    std::vector<bool> ConvertersEnabled(const CSiltaLsZ4rfxModel& m) {
        std::vector<bool> out;
        for (const CLsCheck& c : m.converters) out.push_back(c.enabled);
        return out;
    }

    CSiltaLsZ4rfxModel fx{false};
    CSiltaLsZ4rfxModel src{true};
    ScriptedLsHost host;
};

TEST_F(Z4RFxEditorTest, UndefinedIdOpensWithSystemEthernetAndThreeTpPorts) {
    CSiltaLocalSettings s = Kw57FxRecord(33);
    s.id = 255;
    s.modules[0] = {8, 0};
    s.modules[5] = {255, 255};  // TP - ID 6: never repaired
    Open(fx, s);
    EXPECT_EQ(host.Texts(), (std::vector<std::u16string>{u"Undefined ID found - using default values."}));
    EXPECT_EQ(Kw57FxSelectedText(fx.ids), u"1");
    EXPECT_EQ(Kw57FxSelectedText(fx.sampleRate), u"48 kHz");
    EXPECT_EQ(Kw57FxSelectedText(fx.clock), u"Auto");
    EXPECT_TRUE(fx.systemEthernet.checked);
    EXPECT_FALSE(fx.localEthernet.checked);
    EXPECT_EQ(Kw57FxSelectedText(fx.ports[1].module), u"Generic");
    EXPECT_EQ(Kw57FxSelectedText(fx.ports[1].layout), u"16 In");
    EXPECT_EQ(Kw57FxSelectedText(fx.ports[2].layout), u"8/8 Standard");
    EXPECT_EQ(Kw57FxSelectedText(fx.ports[3].layout), u"8/8 Standard");
    EXPECT_EQ(Kw57FxSelectedText(fx.ports[0].module), u"8DualMic");
    EXPECT_FALSE(fx.ports[5].module.HasSelection());
    EXPECT_EQ(Kw57FxSelectedText(fx.cat[0].standard), u"Disabled");
    ASSERT_TRUE(fx.Write());
    EXPECT_EQ(Written().modules[5], (CSiltaModuleCode{255, 255}));
}

// One read, no edit, one write: the record goes back whole, the 75 Ohm flag and the video
// channels (which the editor neither shows nor writes) as read; only the split recomputes.
TEST_F(Z4RFxEditorTest, UntouchedWriteSendsTheRecordAsRead) {
    CSiltaLocalSettings s = Kw57FxRecord(33);
    s.termination = 1;
    s.videoA = 2;
    s.videoB = 1;
    s.modules[0] = {8, 0};
    Open(fx, s);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_FALSE(fx.changed());
    host.answers = {RunnerAnswer::kYes};
    ASSERT_TRUE(fx.Write());
    EXPECT_EQ(host.shown.back().text, u"Overwrite existing settings?");
    CSiltaLocalSettings expected = s;
    AllocateSystemSetupChannels(expected.globalSetup.system);
    const CSiltaLocalSettings& w = Written();
    CSiltaDataBuffer sent, read;
    ASSERT_TRUE(WriteLocalSettings(sent, w));
    ASSERT_TRUE(WriteLocalSettings(read, expected));
    EXPECT_EQ(std::vector<uint8_t>(sent.Bytes().begin(), sent.Bytes().end()),
              std::vector<uint8_t>(read.Bytes().begin(), read.Bytes().end()));
    EXPECT_EQ(w.termination, 1);
    EXPECT_EQ(w.videoA, 2);
    EXPECT_EQ(w.videoB, 1);
    ASSERT_TRUE(host.written[0].point);
    EXPECT_EQ(*host.written[0].point, s.serialNumber);
    EXPECT_FALSE(fx.changed());
}

TEST_F(Z4RFxEditorTest, UndefinedTpPortsTwoToFourOnly) {
    CSiltaLocalSettings s = Kw57FxRecord(40);
    s.modules[2].kind = 255;
    s.modules[6] = {255, 255};
    Open(fx, s);
    EXPECT_EQ(host.Texts(), (std::vector<std::u16string>{u"Undefined setup for port C found - using default values."}));
    EXPECT_EQ(Kw57FxSelectedText(fx.ports[2].module), u"Generic");
    EXPECT_EQ(Kw57FxSelectedText(fx.ports[2].layout), u"8/8 Standard");
}

TEST_F(Z4RFxEditorTest, PortFxFollowsTheTypesAesCard) {
    CSiltaLocalSettings s = Kw57FxRecord(40);  // Z4R-FX-8AES/8MicIn
    s.modules[0] = {4, 0};
    Open(fx, s);
    EXPECT_EQ(Kw57FxItemData(fx.ports[0].module), (std::vector<uint8_t>{4, 3}));
    EXPECT_TRUE(fx.ports[0].module.enabled);
    EXPECT_TRUE(fx.ports[0].layout.enabled);
    EXPECT_EQ(Kw57FxItemData(fx.ports[0].layout), (std::vector<uint8_t>{0, 3}));
    Kw57FxPick(fx, kLsIdPortKinds[0], 3);
    EXPECT_EQ(Kw57FxItemData(fx.ports[0].layout), (std::vector<uint8_t>{0, 1, 2, 3}));
    EXPECT_EQ(Kw57FxSelectedText(fx.ports[0].layout), u"8/8 Standard");

    CSiltaLsZ4rfxModel mic{false};
    CSiltaLocalSettings m = Kw57FxRecord(32);  // Z4R-FX-16MicIn
    m.modules[0] = {7, 0};
    mic.Open(host, Kw57FxInputs(m));
    EXPECT_EQ(mic.ports[0].module.items.size(), 18u);
    EXPECT_EQ(mic.ports[0].module.items[2].text, u"Z4R-16AES");
    EXPECT_FALSE(mic.ports[0].module.enabled);
    EXPECT_FALSE(mic.ports[0].layout.enabled);
    EXPECT_EQ(Kw57FxSelectedText(mic.ports[0].layout), u"16 In");
    EXPECT_EQ(mic.ports[1].module.items.size(), 16u);
}

// Port FX on every type of both editors, by what the type lets the person change on it: a
// pasted code goes out as pasted where the kind is free (named where the list lacks it), whole
// where kind and layout are both fixed (a layout the fixed kind lacks is replaced and named),
// and with the kind shown where only the layout is free, the pasted kind named as not taken.
// Each case: the FX code read, the one pasted, the one written and the Paste's exact lines.
TEST_F(Z4RFxEditorTest, PastedPortFxIsWrittenOrNamedOnEveryType) {
    struct Case {
        bool kindFree;
        bool layoutFree;
        CSiltaModuleCode read;
        CSiltaModuleCode pasted;
        CSiltaModuleCode sent;
        std::vector<std::u16string> lines;
    };
    const std::vector<Case> cases = {
        {true, true, {254, 2}, {9, 1}, {9, 1},
         {u"Unavailable device found (FX: 8MicIn/8LineIn). Keeping it as pasted."}},
        {false, false, {254, 2}, {9, 1}, {9, 0},
         {u"Unavailable I/O configuration found (FX: 16 Out, using \"16 In\")."}},
        {false, true, {254, 2}, {9, 1}, {254, 1},
         {u"Unavailable device found (FX: 8MicIn/8LineIn, using \"Disabled\")."}},
        {false, true, {3, 0}, {9, 1}, {3, 1}, {u"Unavailable device found (FX: 8MicIn/8LineIn, using \"16AES\")."}},
        {false, true, {3, 0}, {3, 2}, {3, 2}, {}},
        // A kind read that the list lacks is kept, and the pasted one is named as not taken.
        {false, true, {0, 2}, {3, 1}, {0, 1}, {u"Unavailable device found (FX: 16AES, using \"Generic\")."}},
        {false, true, {0, 2}, {0, 1}, {0, 1}, {u"Unavailable device found (FX: Generic). Keeping it as pasted."}},
    };
    int walked = 0;
    for (int t = 0; t < 256; ++t) {
        const LsEditorKind kind = OnlineEditorKind(DeviceTypeCode(t), LsMode::kDevice);
        if (kind != LsEditorKind::kZ4RFX && kind != LsEditorKind::kZ4RFXSRC) continue;
        const bool kindFree = Z4RFxPortFxKindEditable(DeviceTypeCode(t));
        const bool layoutFree = Z4RFxPortFxLayoutEditable(DeviceTypeCode(t));
        for (const Case& c : cases) {
            if (c.kindFree != kindFree || c.layoutFree != layoutFree) continue;
            SCOPED_TRACE(testing::Message() << "type " << t << " read " << int(c.read.kind) << "/" << int(c.read.layout)
                                            << " pasted " << int(c.pasted.kind) << "/" << int(c.pasted.layout));
            CSiltaLocalSettings s = Kw57FxRecord(DeviceTypeCode(t));
            s.modules[0] = c.read;
            CSiltaNetwork net;
            {
                CSiltaNetworkLock lock(net);
                net.globalSetup = s.globalSetup;
                // A code no device model takes stands in no configuration: nothing to paste.
                if (!net.SetDevice(DeviceTypeCode(t), s.id)) break;
                CSiltaLocalSettings& d = *net.GetDevice(s.id);
                d = s;
                d.modules[0] = c.pasted;
            }
            CSiltaLsZ4rfxModel m{kind == LsEditorKind::kZ4RFXSRC};
            ScriptedLsHost h;
            h.chosen = s.id;
            m.Open(h, Kw57FxInputs(s, LsMode::kDevice, &net));
            ASSERT_TRUE(m.pasteButton.enabled);
            const size_t before = h.shown.size();
            m.Paste();
            std::vector<std::u16string> lines;
            for (size_t i = before; i < h.shown.size(); ++i) lines.push_back(h.shown[i].text);
            EXPECT_EQ(lines, c.lines);
            ASSERT_TRUE(m.Write());
            ++walked;
            const CSiltaModuleCode sent = h.written.back().settings.modules[0];
            EXPECT_EQ(sent, c.sent) << "sent (" << int(sent.kind) << "," << int(sent.layout) << ")";
        }
    }
    EXPECT_GT(walked, 0);
}

TEST_F(Z4RFxEditorTest, KindChangeSelectsItsOwnLayout) {
    CSiltaLocalSettings s = Kw57FxRecord(33);
    s.modules[1] = {7, 0};
    Open(fx, s);
    Kw57FxPick(fx, kLsIdPortKinds[1], 14);
    EXPECT_EQ(Kw57FxSelectedText(fx.ports[1].layout), u"8 In Standard");
    Kw57FxPick(fx, kLsIdPortKinds[1], 0);
    EXPECT_EQ(Kw57FxSelectedText(fx.ports[1].layout), u"8/8 Standard");
    Kw57FxPick(fx, kLsIdPortLayouts[1], 0);
    Kw57FxPick(fx, kLsIdPortKinds[1], 0);
    EXPECT_EQ(Kw57FxSelectedText(fx.ports[1].layout), u"8/8 Standard") << "even though 16 In is still offered";
}

// The opening reselects what the device holds where the kind's list offers it.
TEST_F(Z4RFxEditorTest, OpeningKeepsStoredLayoutsAndQuadWhileFxIsDisabled) {
    CSiltaLocalSettings s = Kw57FxRecord(33);  // no AES card: port FX lists "Disabled"
    s.modules[0] = {254, 8};
    s.modules[1] = {0, 5};
    Open(fx, s);
    EXPECT_FALSE(fx.changed());
    EXPECT_EQ(Kw57FxSelectedText(fx.ports[0].layout), u"4/4 Standard");
    EXPECT_FALSE(fx.ports[0].layout.enabled);
    EXPECT_EQ(Kw57FxSelectedText(fx.ports[1].layout), u"8 In Reverse");
    ASSERT_TRUE(fx.Write());
    EXPECT_EQ(Written().modules[0], (CSiltaModuleCode{254, 8}));
    EXPECT_EQ(Written().modules[1], (CSiltaModuleCode{0, 5}));

    CSiltaLocalSettings sr = Kw57FxRecord(106);
    sr.modules[0] = {254, 8};
    Open(src, sr);
    EXPECT_EQ(src.ports[0].layout.IndexOfData(8), -1) << "the SRC editor offers no 4/4 online";
}

TEST_F(Z4RFxEditorTest, TovaBudgetCountsCardPortsAndTheInfoCountsCat2) {
    CSiltaLocalSettings s = Kw57FxRecord(33);
    for (size_t p = 0; p < 8; ++p) s.modules[p] = {7, 0};
    s.modules[0] = {8, 0};
    Open(fx, s);
    EXPECT_EQ(fx.inputsInfo.text, u"Number of inputs restricted to 48, currently selected 160");
    EXPECT_FALSE(fx.Write());
    EXPECT_EQ(host.Texts(), (std::vector<std::u16string>{
                                u"Tova setup is restricted to 64 inputs.\n128 inputs is selected in total.\n"
                                u"Please, change the setup the number of inputs is in range."}));
}

TEST_F(Z4RFxEditorTest, UnlistedIdStaysUnselectedUntilTheWriteAsks) {
    CSiltaLocalSettings s = Kw57FxRecord(33);
    s.id = 30;
    s.globalSetup.system.sampleRate = 5;
    Open(fx, s);
    EXPECT_TRUE(host.shown.empty()) << "192 kHz is offered and an unlisted ID is not a repair";
    EXPECT_FALSE(fx.ids.HasSelection());
    EXPECT_EQ(Kw57FxSelectedText(fx.sampleRate), u"192 kHz");
    EXPECT_FALSE(fx.Write());
    EXPECT_EQ(host.Texts(), (std::vector<std::u16string>{u"Set device ID"}));
}

TEST_F(Z4RFxEditorTest, ConvertersFollowPortFxIncludingAKindChange) {
    CSiltaLocalSettings s = Kw57FxRecord(107);  // 8ASRC/8MicIn: own kind 4, or 16AES
    s.modules[0] = {4, 0};
    s.srcMask = 0x81;
    Open(src, s);
    EXPECT_EQ(ConvertersEnabled(src), (std::vector<bool>{true, true, true, true, false, false, false, false}));
    EXPECT_TRUE(src.converters[0].checked);
    EXPECT_TRUE(src.converters[7].checked);
    EXPECT_TRUE(src.toggleLow.enabled);
    EXPECT_FALSE(src.toggleHigh.enabled);

    Kw57FxPick(src, kLsIdPortLayouts[0], 3);  // "8/8 Reverse" under 8AES/8MicIn
    EXPECT_EQ(ConvertersEnabled(src), std::vector<bool>(8, false));
    // A kind change resets the layout to "8/8 Standard", and the converters follow it.
    Kw57FxPick(src, kLsIdPortKinds[0], 3);
    EXPECT_EQ(Kw57FxSelectedText(src.ports[0].layout), u"8/8 Standard");
    EXPECT_EQ(ConvertersEnabled(src), (std::vector<bool>{true, true, true, true, false, false, false, false}));
    Kw57FxPick(src, kLsIdPortLayouts[0], 0);
    EXPECT_EQ(ConvertersEnabled(src), std::vector<bool>(8, true));
    EXPECT_TRUE(src.toggleHigh.enabled);
    Kw57FxPick(src, kLsIdPortLayouts[0], 3);
    EXPECT_EQ(ConvertersEnabled(src), (std::vector<bool>{false, false, false, false, true, true, true, true}));
    EXPECT_FALSE(src.toggleLow.enabled);
}

// Box "2" is id 3177 and box "3" is 3176: the mask follows the boxes, not the ids' order.
TEST_F(Z4RFxEditorTest, ConverterMaskIsWrittenByBoxOrderDisabledBoxesIncluded) {
    CSiltaLocalSettings s = Kw57FxRecord(106);
    s.modules[0] = {3, 2};  // converters 1-4 enabled, 5-8 disabled
    s.srcMask = 0x80;
    Open(src, s);
    EXPECT_FALSE(src.converters[7].enabled);
    src.UserCheck(kKw57FxIdConverter[1], true);   // box "2"
    src.UserCheck(kKw57FxIdConverter[2], false);  // box "3" stays clear
    EXPECT_TRUE(src.changed());
    src.UserClick(kKw57FxIdToggleLow);  // one of 1-4 on: all four on
    EXPECT_EQ(src.Check(kKw57FxIdConverter[2])->checked, true);
    src.UserClick(kKw57FxIdToggleLow);
    EXPECT_FALSE(src.Check(kKw57FxIdConverter[0])->checked);
    src.UserCheck(kKw57FxIdConverter[1], true);
    ASSERT_TRUE(src.Write());
    EXPECT_EQ(Written().srcMask, 0x82);
}

TEST_F(Z4RFxEditorTest, NetworkModeKeepsConvertersAndWritesTheirMask) {
    CSiltaLocalSettings s = Kw57FxRecord(114);
    s.modules[0] = {3, 0};
    s.srcMask = 0;
    Open(src, s, LsMode::kNetwork);
    EXPECT_FALSE(src.ports[0].layout.enabled);
    EXPECT_FALSE(src.systemEthernet.enabled);
    EXPECT_TRUE(src.converters[5].enabled);
    EXPECT_TRUE(src.toggleHigh.enabled);
    src.UserClick(kKw57FxIdToggleHigh);
    ASSERT_TRUE(src.Write());
    EXPECT_EQ(Written().srcMask, 0xF0);
    EXPECT_EQ(host.written[0].mode, LsMode::kNetwork);
}

}  // namespace
}  // namespace silta::test
