// Every editor the offline choosers can open, on every type it serves: a card port row the
// person can change offline is stored by OK, so no choice is dropped while OK succeeds.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/family_registry.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"
#include "tests/support/text.h"

namespace silta::test {
namespace {

TEST(LsOfflinePortRows, EveryPortChoiceOkAcceptsIsStored) {
    int stored = 0;
    for (int t = 0; t < 255; ++t) {
        const DeviceTypeCode type = DeviceTypeCode(t);
        const LsEditorKind kind = OfflineEditorKind(type);
        CSiltaLocalSettings opened(type);
        opened.id = 2;
        opened.globalSetup.system.sampleRate = 1;
        opened.modules.fill({CSiltaModuleCode::kNoCard, 2});
        // Every module list the person can use, each in turn set to another kind.
        std::unique_ptr<CSiltaLocalSettingsEditorModel> probe = MakeEditorModel(kind);
        ScriptedLsHost probeHost;
        CSiltaLocalSettings probeRow = opened;
        probe->OpenOffline(probeHost, probeRow, false, 64);
        std::vector<int> lists;
        for (const CLsControl* c : probe->Controls())
            if (c->field == LsField::kPortModules && c->kind == LsControlKind::kList && c->enabled && c->visible)
                lists.push_back(c->id);
        for (const int id : lists) {
            SCOPED_TRACE(testing::Message() << "type " << t << ", " << Narrow(EditorKindName(kind)) << ", list " << id);
            ScriptedLsHost host;
            CSiltaLocalSettings row = opened;
            std::unique_ptr<CSiltaLocalSettingsEditorModel> m = MakeEditorModel(kind);
            m->OpenOffline(host, row, false, 64);
            const CLsList& list = *m->List(id);
            if (list.items.size() < 2 || !list.enabled) continue;
            const int other = list.selected == 0 ? 1 : 0;
            m->UserSelect(id, other);
            const CSiltaLocalSettings before = row;
            if (!m->Ok()) continue;  // refused with its reason: nothing is dropped unsaid
            EXPECT_NE(row.modules, before.modules) << "the chosen " << Narrow(list.items[size_t(other)].text)
                                                   << " was dropped";
            ++stored;
        }
    }
    EXPECT_GT(stored, 0);
}

}  // namespace
}  // namespace silta::test
