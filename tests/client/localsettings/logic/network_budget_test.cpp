// Every editor of the dispatch table, on a device whose card rows hold more inputs and
// outputs than the sample rate's channel limit: a device-mode Write is refused for the
// budget where the editor checks one, a network write, which cannot change the card rows,
// never is.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/family_registry.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"
#include "tests/support/text.h"

namespace silta::test {
namespace {

bool NamesThePortBudget(const ScriptedLsHost& host) {
    for (const std::u16string& text : host.Texts())
        if (text.find(u" setup is restricted to ") != std::u16string::npos) return true;
    return false;
}

TEST(LsNetworkBudget, ANetworkWriteIsNeverRefusedForCardRowsItCannotChange) {
    std::set<LsEditorKind> budgeted;
    std::set<LsEditorKind> tried;
    for (int t = 0; t < 255; ++t) {
        const DeviceTypeCode type = DeviceTypeCode(t);
        CSiltaLocalSettings device(type);
        device.id = 2;
        device.globalSetup.system.sampleRate = 1;
        device.modules.fill({0, 0});  // "Generic" with "16 In" on every port
        for (const LsMode mode : {LsMode::kDevice, LsMode::kNetwork}) {
            const LsEditorKind kind = OnlineEditorKind(type, mode);
            SCOPED_TRACE(testing::Message() << "type " << t << (mode == LsMode::kDevice ? ", device" : ", network")
                                            << " mode, " << test::Narrow(EditorKindName(kind)));
            ScriptedLsHost host;
            host.device = device;
            std::unique_ptr<CSiltaLocalSettingsEditorModel> m = MakeEditorModel(kind);
            m->Open(host, {device, mode, nullptr, std::nullopt});
            (void)m->Write();
            if (mode == LsMode::kDevice) {
                if (NamesThePortBudget(host)) budgeted.insert(kind);
                continue;
            }
            tried.insert(kind);
            EXPECT_FALSE(NamesThePortBudget(host)) << test::Narrow(host.Texts().empty() ? u"" : host.Texts().back());
            EXPECT_FALSE(host.written.empty()) << "nothing written";
        }
    }
    // The budget families, each refused in device mode.
    EXPECT_GE(budgeted.size(), 5u);
    for (const LsEditorKind kind : budgeted) EXPECT_TRUE(tried.count(kind) != 0) << test::Narrow(EditorKindName(kind));
}

}  // namespace
}  // namespace silta::test
