// Every online editor the dispatch table gives, in device and network mode, written on seeded
// random records (untouched, or after a few of the person's picks) against a scripted device:
// after the read-back the editor is exactly what an editor freshly opened on the record the
// device then holds is: every control's value, whether it is enabled and shown, and every
// item each list offers; a second untouched Write then sends that record again. The same
// after a Paste then Write.
//
// A fixed list of seeds, each printed; SILTA_LS_READBACK_SEED runs another alone and
// SILTA_LS_READBACK_RUNS multiplies its records.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "client/localsettings/logic/family_registry.h"
#include "client/localsettings/logic/hj6tp/hj6tp_model.h"
#include "model/device/device.h"
#include "model/settings/settings_wire.h"
#include "model/settings/system_setup.h"
#include "tests/client/localsettings/logic/ls_editor_state.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"
#include "tests/support/run_seeds.h"

namespace silta::test {
namespace {

std::vector<uint8_t> RbBytes(const CSiltaLocalSettings& s) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(WriteLocalSettings(b, s));
    return {b.Bytes().begin(), b.Bytes().end()};
}

// Where the wire record keeps what a random draw must leave alone: its tag, the type code,
// the connection point's tag and the phase (a number a device holds, drawn apart).
struct RbFixedBytes {
    size_t pointTag = 0;
    size_t phaseFirst = 0;
    size_t phaseEnd = 0;
};

const RbFixedBytes& RbFixed() {
    static const RbFixedBytes fixed = [] {
        RbFixedBytes f;
        auto firstDiffering = [](const CSiltaLocalSettings& a, const CSiltaLocalSettings& b) {
            const std::vector<uint8_t> x = RbBytes(a), y = RbBytes(b);
            size_t i = 0;
            while (i < x.size() && x[i] == y[i]) ++i;
            return i;
        };
        CSiltaLocalSettings a, b;
        b.serialNumber.letter = uint8_t(a.serialNumber.letter + 1);
        f.pointTag = firstDiffering(a, b) - 1;
        b = a;
        b.clockOutput.phase = -123.456;
        f.phaseFirst = firstDiffering(a, b);
        f.phaseEnd = f.phaseFirst + sizeof(double);
        return f;
    }();
    return fixed;
}

// A record of `type`: each byte the type's default or drawn from 0-255, at even odds.
CSiltaLocalSettings RbRandomRecord(std::mt19937& rng, DeviceTypeCode type) {
    CSiltaLocalSettings base(type);
    base.id = 2;
    std::vector<uint8_t> bytes = RbBytes(base);
    const RbFixedBytes& fixed = RbFixed();
    for (size_t i = 2; i < bytes.size(); ++i) {
        if (i == fixed.pointTag || (i >= fixed.phaseFirst && i < fixed.phaseEnd)) continue;
        if (rng() % 2) bytes[i] = uint8_t(rng());
    }
    CSiltaDataBuffer b;
    EXPECT_TRUE(b.WriteBytes(bytes));
    CSiltaLocalSettings s;
    EXPECT_TRUE(ReadLocalSettings(b, s));
    s.clockOutput.phase = (int(rng() % 2001) - 1000) / 2.0;
    // The channel counts as a device or a configuration holds them: its ring's split.
    AllocateSystemSetupChannels(s.globalSetup.system);
    return s;
}

// One editor on a scripted device that keeps what is written to it.
struct RbBench {
    ScriptedLsHost host;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model;
    CSiltaNetwork configuration;
};

// A configuration for the editor to take the ring's setup from (or none), holding a device of
// the type in a random slot, so that Paste may be offered.
bool RbPlaceConfiguration(CSiltaNetwork& net, DeviceTypeCode type, std::mt19937& rng) {
    if (rng() % 3 == 0) return false;
    CSiltaNetworkLock lock(net);
    net.globalSetup = RbRandomRecord(rng, type).globalSetup;
    const uint8_t slot = uint8_t(rng() % CSiltaNetwork::kSlotCount);
    if (net.SetDevice(type, slot)) static_cast<CSiltaLocalSettings&>(*net.GetDevice(slot)) = RbRandomRecord(rng, type);
    return true;
}

// A few picks the person makes: an item of an enabled list, a click on an enabled box.
void RbPersonPicks(CSiltaLocalSettingsEditorModel& m, std::mt19937& rng) {
    const int picks = int(rng() % 4);
    for (int p = 0; p < picks; ++p) {
        std::vector<const CLsControl*> usable;
        for (const CLsControl* c : m.Controls())
            if (c->enabled && c->visible && (m.List(c->id) || m.Check(c->id))) usable.push_back(c);
        if (usable.empty()) return;
        const CLsControl* c = usable[rng() % usable.size()];
        if (const CLsList* list = m.List(c->id)) {
            if (!list->items.empty()) m.UserSelect(c->id, int(rng() % list->items.size()));
        } else if (const CLsCheck* box = m.Check(c->id)) {
            m.UserCheck(c->id, !box->checked);
        }
    }
}

struct RbEditor {
    LsEditorKind kind;
    LsMode mode;
    std::vector<DeviceTypeCode> types;
};

// Every editor the online dispatch gives, each mode, with every type code it serves.
std::vector<RbEditor> RbEveryEditor() {
    std::vector<RbEditor> editors;
    for (LsMode mode : {LsMode::kDevice, LsMode::kNetwork})
        for (int t = 0; t < 256; ++t) {
            const LsEditorKind kind = OnlineEditorKind(DeviceTypeCode(t), mode);
            auto it = std::find_if(editors.begin(), editors.end(),
                                   [&](const RbEditor& e) { return e.kind == kind && e.mode == mode; });
            if (it == editors.end()) it = editors.insert(editors.end(), RbEditor{kind, mode, {}});
            it->types.push_back(DeviceTypeCode(t));
        }
    return editors;
}

// After a Write: the editor against a fresh open on what the device holds, then a second,
// untouched Write, which must send that record again and leave the editor as it was. The
// lines of what differs; none when the record opens with the undefined-ID repair (the person
// wrote "No ID": an opening fills in defaults with the line, which a read-back does not).
struct RbAfterWrite {
    bool undefinedId = false;
    std::vector<std::string> lines;
};

RbAfterWrite RbCheckAfterWrite(RbBench& bench, LsEditorKind kind, LsMode mode, CSiltaNetwork* configuration) {
    RbAfterWrite out;
    ScriptedLsHost freshHost;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> fresh = MakeEditorModel(kind);
    const CSiltaLocalSettings held = *bench.host.device;
    fresh->Open(freshHost, {held, mode, configuration, std::nullopt});
    if (fresh->repairText().find(u"Undefined ID found") != std::u16string::npos) {
        out.undefinedId = true;
        return out;
    }
    out.lines = LsEditorDifferences(*bench.model, *fresh);
    if (!out.lines.empty()) {
        out.lines.push_back("fresh repairs: " + Narrow(fresh->repairText()));
        return out;
    }
    const size_t before = bench.host.written.size();
    if (!bench.model->Write() || bench.host.written.size() != before + 1) {
        out.lines.push_back("a second untouched Write sent nothing");
        return out;
    }
    const std::vector<uint8_t> again = RbBytes(bench.host.written.back().settings);
    const std::vector<uint8_t> expected = RbBytes(held);
    for (size_t i = 0; i < again.size() && i < expected.size(); ++i)
        if (again[i] != expected[i])
            out.lines.push_back("second Write: byte " + std::to_string(i) + " " + std::to_string(expected[i]) + " -> " +
                                std::to_string(again[i]));
    for (const std::string& line : LsEditorDifferences(*bench.model, *fresh)) out.lines.push_back("after the second Write: " + line);
    return out;
}

class LsReadBackState : public ::testing::TestWithParam<SeedRun> {
public:
    static constexpr const char* kSeedVariable = "SILTA_LS_READBACK_SEED";
    static constexpr const char* kRunsVariable = "SILTA_LS_READBACK_RUNS";
    static std::vector<SeedRun> Seeds() { return SeedRuns(kSeedVariable, {{20261218, 1}, {2, 1}, {32, 1}}, kRunsVariable); }
};

TEST_P(LsReadBackState, AfterAWriteEveryEditorIsAFreshOpenOnWhatTheDeviceHolds) {
    PrintSeed(kSeedVariable, GetParam(), kRunsVariable);
    SCOPED_TRACE(SeedText(kSeedVariable, GetParam(), kRunsVariable));
    const std::vector<RbEditor> editors = RbEveryEditor();
    ASSERT_EQ(editors.size(), size_t(2 * kLsEditorKindCount - 1));  // the UF5 editor: device mode only
    int failures = 0;
    int written = 0;
    int undefined = 0;
    uint32_t record = 0;
    for (const RbEditor& e : editors) {
        const int records = 16 * GetParam().runs;
        for (int r = 0; r < records; ++r, ++record) {
            std::mt19937 rng(uint32_t(GetParam().seed) ^ (record * 2654435761u));
            const DeviceTypeCode type = e.types[rng() % e.types.size()];
            const std::string where = Narrow(EditorKindName(e.kind)) +
                                      (e.mode == LsMode::kDevice ? " device mode" : " network mode") + ", type " +
                                      std::to_string(int(type)) + ", record " + std::to_string(record);
            CSiltaLocalSettings read = RbRandomRecord(rng, type);
            if (e.mode == LsMode::kNetwork) read.id = uint8_t(rng() % CSiltaNetwork::kSlotCount);
            RbBench bench;
            const bool withConfiguration = RbPlaceConfiguration(bench.configuration, type, rng);
            CSiltaNetwork* configuration = withConfiguration ? &bench.configuration : nullptr;
            bench.host.device = read;
            bench.model = MakeEditorModel(e.kind);
            ASSERT_TRUE(bench.model) << where;
            bench.model->Open(bench.host, {read, e.mode, configuration, std::nullopt});
            if (rng() % 2) RbPersonPicks(*bench.model, rng);
            const size_t before = bench.host.written.size();
            if (!bench.model->Write() || bench.host.written.size() == before) continue;  // a family check refused
            ++written;
            const RbAfterWrite after = RbCheckAfterWrite(bench, e.kind, e.mode, configuration);
            if (after.undefinedId) ++undefined;
            if (!after.lines.empty() && ++failures <= 12) {
                std::string all;
                for (const std::string& line : after.lines) all += "\n  " + line;
                ADD_FAILURE() << where << all;
            }
        }
    }
    EXPECT_EQ(failures, 0) << "editors after a Write unlike a fresh open";
    EXPECT_GE(written - undefined, int(editors.size()) * 8);
}

// Every editor that offers Paste, on seeded random records with a random device of the type
// in the configuration (offline, in network mode in the record's slot): Paste, then Write. The
// editor is then what a fresh open on the written record is, and a second untouched Write
// sends the same record: a Paste writes nothing an opening would call undefined.
TEST_P(LsReadBackState, APasteThenWriteIsAFreshOpenOnWhatTheDeviceHolds) {
    PrintSeed(kSeedVariable, GetParam(), kRunsVariable);
    SCOPED_TRACE(SeedText(kSeedVariable, GetParam(), kRunsVariable));
    int failures = 0;
    int written = 0;
    uint32_t record = 0;
    for (const RbEditor& e : RbEveryEditor()) {
        const int records = 16 * GetParam().runs;
        for (int r = 0; r < records; ++r, ++record) {
            std::mt19937 rng(uint32_t(GetParam().seed) ^ 0x5a5a5a5au ^ (record * 2654435761u));
            const DeviceTypeCode type = e.types[rng() % e.types.size()];
            const std::string where = Narrow(EditorKindName(e.kind)) +
                                      (e.mode == LsMode::kDevice ? " device mode" : " network mode") + ", type " +
                                      std::to_string(int(type)) + ", record " + std::to_string(record);
            CSiltaLocalSettings read = RbRandomRecord(rng, type);
            read.id = uint8_t(rng() % CSiltaNetwork::kSlotCount);
            RbBench bench;
            {
                CSiltaNetworkLock lock(bench.configuration);
                bench.configuration.globalSetup = RbRandomRecord(rng, type).globalSetup;
                const uint8_t slot = e.mode == LsMode::kNetwork ? read.id : uint8_t(rng() % CSiltaNetwork::kSlotCount);
                if (!bench.configuration.SetDevice(type, slot)) continue;
                CSiltaLocalSettings source = RbRandomRecord(rng, type);
                source.id = slot;
                static_cast<CSiltaLocalSettings&>(*bench.configuration.GetDevice(slot)) = source;
            }
            ScriptedLsHost& host = bench.host;
            host.onChoose = [&host] { host.chosen = host.offered.front(); };
            host.device = read;
            bench.model = MakeEditorModel(e.kind);
            ASSERT_TRUE(bench.model) << where;
            bench.model->Open(host, {read, e.mode, &bench.configuration, std::nullopt});
            if (!bench.model->pasteButton.enabled) continue;
            bench.model->Paste();
            const size_t before = host.written.size();
            if (!bench.model->Write() || host.written.size() == before) continue;  // a family check refused
            ++written;
            const RbAfterWrite after = RbCheckAfterWrite(bench, e.kind, e.mode, &bench.configuration);
            if (!after.lines.empty() && ++failures <= 12) {
                std::string all;
                for (const std::string& line : after.lines) all += "\n  " + line;
                ADD_FAILURE() << where << all;
            }
        }
    }
    EXPECT_EQ(failures, 0) << "pasted editors after a Write unlike a fresh open";
    EXPECT_GE(written, 250);
}

// The HJ6-TP's Tova windows after a Write, in both modes and both operations: the rows are
// enabled exactly under daisy chain, and a 16-channel window offers no start past channel 49,
// so "63" cannot be picked and written as channels 63-78.
TEST(LsReadBackHj6tp, TheWindowsAreLockedAndCutAsAnOpeningLocksAndCutsThem) {
    for (LsMode mode : {LsMode::kDevice, LsMode::kNetwork})
        for (uint8_t operation : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE((mode == LsMode::kDevice ? "device mode, operation " : "network mode, operation ") +
                         std::to_string(operation));
            CSiltaLocalSettings read(67);
            read.id = 4;
            read.clockSource = 1;
            read.auxPort = CSiltaAuxPortSetup{16, 0, 16, 48, operation};
            ScriptedLsHost host;
            host.device = read;
            std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(LsEditorKind::kHJ6TP);
            model->Open(host, {read, mode, nullptr, std::nullopt});
            ASSERT_TRUE(model->Write());
            ASSERT_EQ(host.written.size(), 1u);
            for (int id : {hj6::kIdInCount, hj6::kIdInStart, hj6::kIdOutCount, hj6::kIdOutStart})
                // A network write does not carry the port setup: locked there.
                EXPECT_EQ(model->List(id)->enabled, mode == LsMode::kDevice && operation == 1) << "control " << id;
            for (int id : {hj6::kIdInStart, hj6::kIdOutStart}) {
                const CLsList& starts = *model->List(id);
                ASSERT_EQ(starts.items.size(), 25u) << "control " << id;
                EXPECT_EQ(starts.items.back().text, u"49");
                EXPECT_LT(starts.IndexOfData(62), 0);
            }
            EXPECT_EQ(model->List(hj6::kIdOutStart)->SelectedData(), 48);
        }
}

// A card port whose kind and layout its lists lack, switched to "Disabled" by the person: the
// layout list shows none, and the Write keeps the layout the port held; 255 would make it an
// undefined port, which the next opening turns into a "Generic" card with a line.
TEST(LsReadBackPortRows, APortSwitchedOffKeepsItsLayoutAndOpensAsWritten) {
    struct Case {
        DeviceTypeCode type;
        int kindList;
        size_t port;
    };
    for (const Case& c : {Case{46, 1433, 2}, Case{33, 1434, 3}, Case{107, 1434, 3}}) {
        SCOPED_TRACE("type " + std::to_string(int(c.type)) + ", port " + std::to_string(c.port));
        CSiltaLocalSettings read(c.type);
        read.id = 2;
        read.modules[c.port] = {200, 77};
        ScriptedLsHost host;
        host.device = read;
        std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(OnlineEditorKind(c.type, LsMode::kDevice));
        model->Open(host, {read, LsMode::kDevice, nullptr, std::nullopt});
        ASSERT_TRUE(model->List(c.kindList));
        model->UserSelect(c.kindList, model->List(c.kindList)->IndexOfData(CSiltaModuleCode::kNoCard));
        ASSERT_TRUE(model->Write());
        ASSERT_EQ(host.written.size(), 1u);
        EXPECT_EQ(host.written[0].settings.modules[c.port].kind, CSiltaModuleCode::kNoCard);
        EXPECT_EQ(host.written[0].settings.modules[c.port].layout, 77);
        ScriptedLsHost freshHost;
        std::unique_ptr<CSiltaLocalSettingsEditorModel> fresh = MakeEditorModel(model->kind());
        fresh->Open(freshHost, {*host.device, LsMode::kDevice, nullptr, std::nullopt});
        EXPECT_EQ(Narrow(fresh->repairText()), "");
        EXPECT_TRUE(LsEditorDifferences(*model, *fresh).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LsReadBackState, testing::ValuesIn(LsReadBackState::Seeds()),
                         [](const testing::TestParamInfo<SeedRun>& info) { return SeedCaseName(info.param); });

}  // namespace
}  // namespace silta::test
