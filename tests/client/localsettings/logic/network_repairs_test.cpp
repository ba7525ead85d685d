// Every editor of the dispatch table in network mode, opened on records with undefined or
// inconsistent values: a repair line names only a value the network write takes from the
// editor, and an untouched Write leaves the editor unchanged with no line again.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/family_registry.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"

namespace silta::test {
namespace {

struct NetRepairRecord {
    const char* name;
    std::function<void(CSiltaLocalSettings&)> set;
};

const std::vector<NetRepairRecord>& NetRepairRecords() {
    static const std::vector<NetRepairRecord> records = {
        {"undefined values",
         [](CSiltaLocalSettings& r) {
             r.parentId = 0xEE;
             r.clockSource = 0xEE;
             r.globalSetup.system.sampleRate = 0xEE;
             r.consoleCard = {.kind = 0xEE, .number = 0xEE};
             r.auxPort = {.tovaInCount = 5, .tovaInStart = 3, .tovaOutCount = 40, .tovaOutStart = 99, .tovaOperation = 9};
             r.modules.fill({0xEE, 0xEE});
             r.rs485.ports[1] = {200, 0};
             r.videoA = 40;
         }},
        {"master priority off under a clock that needs it",
         [](CSiltaLocalSettings& r) {
             r.clockSource = 2;
             r.masterPriority = 0;
         }},
        {"the ring's audio map without this ID",
         [](CSiltaLocalSettings& r) {
             r.globalSetup.inputMap.entries.fill(0);
             r.globalSetup.system.sampleRate = 0xEE;
         }},
    };
    return records;
}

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

}  // namespace
}  // namespace silta::test
