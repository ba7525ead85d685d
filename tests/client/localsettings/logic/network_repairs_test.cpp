// Every editor of the dispatch table in network mode, opened on records with undefined or
// inconsistent values: a repair line names only a value the network write takes from the
// editor, and an untouched Write leaves the editor unchanged with no line again.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/family_registry.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"
#include "tests/client/localsettings/logic/ls_repair_records.h"

namespace silta::test {
namespace {

using NetRepairRecord = LsRepairRecord;
const std::vector<NetRepairRecord>& NetRepairRecords() { return LsRepairRecords(); }

// Single values a network write carries, as a record holds them.
struct NetRepairValue {
    LsField field;
    int (*get)(const CSiltaLocalSettings&);
};
const NetRepairValue kNetRepairValues[] = {
    {LsField::kMasterPriority, [](const CSiltaLocalSettings& r) { return int(r.masterPriority); }},
    {LsField::kClockSource, [](const CSiltaLocalSettings& r) { return int(r.clockSource); }},
    {LsField::kSampleRate, [](const CSiltaLocalSettings& r) { return int(r.globalSetup.system.sampleRate); }},
    {LsField::kParentId, [](const CSiltaLocalSettings& r) { return int(r.parentId); }},
    {LsField::kConsoleCard, [](const CSiltaLocalSettings& r) { return r.consoleCard.kind * 256 + r.consoleCard.number; }},
    {LsField::kVideo, [](const CSiltaLocalSettings& r) { return r.videoA * 256 + r.videoB; }},
};

// Whether some control of `field` is one the person can use.
bool NetRepairUsable(const CSiltaLocalSettingsEditorModel& m, LsField field) {
    for (const CLsControl* c : m.Controls())
        if (c->field == field && c->enabled && c->visible) return true;
    return false;
}

TEST(LsNetworkRepairs, EveryLineNamesAValueTheWriteTakesAndAWriteLeavesNoneAgain) {
    std::set<LsEditorKind> tried;
    for (int t = 0; t < 255; ++t) {
        const DeviceTypeCode type = DeviceTypeCode(t);
        const LsEditorKind kind = OnlineEditorKind(type, LsMode::kNetwork);
        for (const NetRepairRecord& rec : NetRepairRecords()) {
            SCOPED_TRACE(testing::Message() << "type " << t << ", " << rec.name);
            CSiltaLocalSettings device(type);
            device.id = 2;
            rec.set(device);
            ScriptedLsHost host;
            host.device = device;
            std::unique_ptr<CSiltaLocalSettingsEditorModel> m = MakeEditorModel(kind);
            m->Open(host, {device, LsMode::kNetwork, nullptr, std::nullopt});
            tried.insert(kind);
            for (LsField field : m->repairFields()) {
                EXPECT_TRUE(m->writes().Carries(field, LsMode::kNetwork)) << "field " << int(field);
                EXPECT_TRUE(NetRepairUsable(*m, field)) << "field " << int(field);
            }
            EXPECT_EQ(m->changed(), !m->repairFields().empty());
            ASSERT_TRUE(m->Write());
            EXPECT_FALSE(m->changed());
            EXPECT_EQ(m->repairText(), u"");
        }
    }
    EXPECT_EQ(tried.size(), size_t(kLsEditorKindCount - 1));  // the UF5 editor opens in device mode only
}

// Whether or not the server lets the editor read the device before writing, an untouched
// Write sends every value no line named as it was read.
TEST(LsNetworkRepairs, AnUntouchedWriteSendsWhatNoLineNamesAsRead) {
    std::set<LsEditorKind> tried;
    for (int t = 0; t < 255; ++t) {
        const DeviceTypeCode type = DeviceTypeCode(t);
        const LsEditorKind kind = OnlineEditorKind(type, LsMode::kNetwork);
        for (const NetRepairRecord& rec : NetRepairRecords()) {
            for (bool readsFirst : {true, false}) {
                SCOPED_TRACE(testing::Message() << "type " << t << ", " << rec.name << (readsFirst ? ", read first" : ""));
                CSiltaLocalSettings device(type);
                device.id = 2;
                rec.set(device);
                ScriptedLsHost host;
                if (readsFirst) host.device = device;
                std::unique_ptr<CSiltaLocalSettingsEditorModel> m = MakeEditorModel(kind);
                m->Open(host, {device, LsMode::kNetwork, nullptr, std::nullopt});
                tried.insert(kind);
                const std::vector<LsField> named = m->repairFields();
                ASSERT_TRUE(m->Write());
                ASSERT_EQ(host.written.size(), 1u);
                for (const NetRepairValue& v : kNetRepairValues) {
                    if (!m->writes().Carries(v.field, LsMode::kNetwork) ||
                        std::find(named.begin(), named.end(), v.field) != named.end() ||
                        std::find(named.begin(), named.end(), LsField::kNone) != named.end())
                        continue;
                    EXPECT_EQ(v.get(host.written[0].settings), v.get(device)) << "field " << int(v.field);
                }
            }
        }
    }
    EXPECT_EQ(tried.size(), size_t(kLsEditorKindCount - 1));
}

}  // namespace
}  // namespace silta::test
