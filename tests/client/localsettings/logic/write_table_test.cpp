// Each family's write table: a network write carries the values the server's network write
// sends for that family, each taken as the device holds it now when the person left it alone,
// and a device-mode write carries them all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/localsettings/logic/family_registry.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"

namespace silta::test {
namespace {

// A record every family opens without touching what the test changes elsewhere.
CSiltaLocalSettings TableRecord(DeviceTypeCode type) {
    CSiltaLocalSettings s(type);
    s.id = 2;
    s.parentId = 0;
    s.globalSetup.system.sampleRate = 1;
    s.globalSetup.inputMap.entries[2] = 8;
    s.clockSource = 1;
    s.serialNumber = {'R', 9, 3, 4};
    for (size_t i = 0; i < 4; ++i) s.madiStreams.entries[i] = {1, 32};
    s.madiCatStreams.entries[2] = {1, 16};
    s.madiCatStreams.entries[3] = {1, 16};
    for (size_t p = 0; p < 7; ++p) s.modules[p] = {CSiltaModuleCode::kNoCard, 2};
    // The UB5's HA remote rows: pairs 1 and 3 on RS422.
    if (type == 15) s.rs485.ports[0].mode = s.rs485.ports[2].mode = 1;
    return s;
}

// Another writer changed one value of every kind on the device.
void ChangeEveryKind(CSiltaLocalSettings& d) {
    d.ethernet ^= 1;
    d.clockSource = 2;
    d.masterPriority ^= 1;
    d.termination ^= 1;
    d.clockOutput.kind = 5;
    d.srcMask ^= 0x04;
    d.rs485.ports[2] = {7, 1};
    d.videoA = 1;
    d.modules[3] = {13, 1};
    d.madiStreams.entries[1] = {0, 24};
    d.madiCatStreams.entries[3] = {0, 40};
}


TEST(LsWriteTable, ANetworkWriteCarriesWhatTheFamilysTableSaysAsTheDeviceHoldsIt) {
    struct Case {
        LsEditorKind kind;
        DeviceTypeCode type;
        bool madiCat;  // the MADI Cat block with the Tova ports
    };
    const Case cases[] = {
        {LsEditorKind::kGeneric, 6, false},    {LsEditorKind::kKW8ME, 9, false},
        {LsEditorKind::kKW9FE, 17, false},     {LsEditorKind::kNK3, 65, false},
        {LsEditorKind::kUB5, 15, false},       {LsEditorKind::kU7RTP, 66, false},
        {LsEditorKind::kZ4R, 18, false},       {LsEditorKind::kZ4RFX, 32, false},
        {LsEditorKind::kZ4RFXSRC, 106, false}, {LsEditorKind::kKW57RFX, 46, false},
        {LsEditorKind::kKW8MRFX, 61, true},    {LsEditorKind::kKW9FRFX, 62, true},
        {LsEditorKind::kHJ6TP, 67, false},     {LsEditorKind::kJ3, 118, false},
        {LsEditorKind::kJ47, 119, false},      {LsEditorKind::kRax55FX, 104, false},
        {LsEditorKind::kRax55MADI, 103, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EditorKindName(c.kind).begin(), EditorKindName(c.kind).end()));
        ASSERT_EQ(OnlineEditorKind(c.type, LsMode::kNetwork), c.kind);
        for (LsMode mode : {LsMode::kNetwork, LsMode::kDevice}) {
            SCOPED_TRACE(mode == LsMode::kNetwork ? "network" : "device");
            const CSiltaLocalSettings read = TableRecord(c.type);
            ScriptedLsHost host;
            host.device = read;
            std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(c.kind);
            ASSERT_TRUE(model);
            model->Open(host, {read, mode, nullptr, std::nullopt});
            host.shown.clear();
            ChangeEveryKind(*host.device);
            const CSiltaLocalSettings theirs = *host.device;
            ASSERT_TRUE(model->Write());
            ASSERT_FALSE(host.shown.empty());
            EXPECT_EQ(host.shown[0].text, u"Overwrite existing settings?");
            // After the write the editor shows what the device holds: a value of theirs it
            // cannot show is named as at opening, and asks nothing.
            for (size_t i = 1; i < host.shown.size(); ++i)
                EXPECT_EQ(host.shown[i].style, kLsOk | kLsIconInformation)
                    << "a value nobody here changed raises no question";
            const CSiltaLocalSettings& sent = host.written.at(0).settings;
            // The values every network write carries go out as the device holds them now.
            EXPECT_EQ(sent.ethernet, theirs.ethernet);
            EXPECT_EQ(sent.clockSource, theirs.clockSource);
            EXPECT_EQ(sent.masterPriority, theirs.masterPriority);
            EXPECT_EQ(sent.termination, theirs.termination);
            EXPECT_EQ(sent.clockOutput, theirs.clockOutput);
            EXPECT_EQ(sent.srcMask, theirs.srcMask);
            EXPECT_EQ(sent.rs485, theirs.rs485);
            EXPECT_EQ(sent.videoA, theirs.videoA);
            // The MADI Cat block only where the family's network write carries it; a
            // device-mode write carries everything.
            const bool cat = c.madiCat || mode == LsMode::kDevice;
            EXPECT_EQ(sent.madiCatStreams.entries[3], cat ? theirs.madiCatStreams.entries[3] : read.madiCatStreams.entries[3]);
            EXPECT_EQ(sent.modules[3], cat ? theirs.modules[3] : read.modules[3]);
            EXPECT_EQ(sent.madiStreams.entries[1],
                      mode == LsMode::kDevice ? theirs.madiStreams.entries[1] : read.madiStreams.entries[1]);
        }
    }
}

// In network mode a value is the person's only through a control they can use: a list the
// family locks, which cannot show what the device holds, writes the device's value and not
// the list's empty selection.
TEST(LsWriteTable, ALockedControlGoesOutAsTheDeviceHoldsIt) {
    struct Case {
        const char* name;
        LsEditorKind kind;
        DeviceTypeCode type;
        void (*odd)(CSiltaLocalSettings&);  // a value the locked list does not offer
        bool (*kept)(const CSiltaLocalSettings& sent, const CSiltaLocalSettings& device);
    };
    const Case cases[] = {
        {"KW8ME clock source", LsEditorKind::kKW8ME, 9, [](CSiltaLocalSettings& d) { d.clockSource = 7; },
         [](const CSiltaLocalSettings& a, const CSiltaLocalSettings& b) { return a.clockSource == b.clockSource; }},
        {"KW8MR-FX Tova port", LsEditorKind::kKW8MRFX, 61, [](CSiltaLocalSettings& d) { d.modules[2] = {13, 9}; },
         [](const CSiltaLocalSettings& a, const CSiltaLocalSettings& b) { return a.modules[2] == b.modules[2]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSiltaLocalSettings read = TableRecord(c.type);
        c.odd(read);
        ScriptedLsHost host;
        host.device = read;
        std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(c.kind);
        model->Open(host, {read, LsMode::kNetwork, nullptr, std::nullopt});
        ASSERT_TRUE(model->Write());
        EXPECT_TRUE(c.kept(host.written.at(0).settings, read));
    }
}

}  // namespace
}  // namespace silta::test
