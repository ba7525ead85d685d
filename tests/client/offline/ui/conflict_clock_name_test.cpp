// The Configuration dialog's conflict line names clock source 2 as the row's own editor lists
// it: every type whose clock source can conflict, its offline editor opened on the row.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "client/localsettings/logic/family_registry.h"
#include "client/offline/logic/config_checks.h"
#include "client/offline/logic/device_descriptor.h"
#include "model/traits/device_type_traits.h"

namespace silta::test {
namespace {

// Checks that two separate paths word a clock source alike: the conflict line made from a planned
// row, and the clock list of the editor opened on that row's settings. The test walks the type
// codes, keeps those where source 2 conflicts without master priority, and looks the name up in
// the editor's list. This host lets the editor open with no user or network behind it: messages
// are answered with OK, no device is chosen and writes report failure.
class CcnSilentHost final : public ISiltaLsHost {
public:
    RunnerAnswer Message(const std::u16string&, uint32_t) override { return RunnerAnswer::kOk; }
    std::optional<uint8_t> ChooseDevice(const std::vector<uint8_t>&, uint8_t) override { return std::nullopt; }
    bool Online() const override { return false; }
    bool WriteSettings(const CSiltaLocalSettings&, LsMode, const CSiltaConnectionPoint*, bool) override {
        return false;
    }
};

TEST(PlanConflictLine, NamesClockSourceTwoAsTheTypesOwnEditorDoes) {
    constexpr uint8_t kSource = 2;
    int named = 0;
    int unlisted = 0;
    for (int t = 0; t < 255; ++t) {
        const DeviceTypeCode type = DeviceTypeCode(t);
        if (!IsClockSourceConflict(type, 0, kSource)) continue;
        SCOPED_TRACE(testing::Message() << "type " << t);
        CSiltaDeviceDescriptor row;
        // The assignment replaces the whole settings part of the row with the type's defaults, so
        // it must come before the fields set below or it would overwrite them.
        static_cast<CSiltaLocalSettings&>(row) = CSiltaLocalSettings(type);
        row.present = 1;
        row.id = 1;
        row.masterPriority = 0;
        row.clockSource = kSource;
        row.globalSetup.system.systemEthernet = 0;
        const std::optional<std::u16string> line = LocalSettingsConflict(PlanKind::kSiltavox, row);
        ASSERT_TRUE(line);
        std::unique_ptr<CSiltaLocalSettingsEditorModel> editor = MakeEditorModel(OfflineEditorKind(type));
        ASSERT_TRUE(editor);
        CcnSilentHost host;
        // The editor works on a copy of the row's settings part, so opening it cannot change the
        // row.
        CSiltaLocalSettings planned = row;
        editor->OpenOffline(host, planned, false, 64);
        const CLsList* clock = editor->List(kLsIdClockSource);
        ASSERT_NE(clock, nullptr) << "no clock list in its editor";
        const int index = clock->IndexOfData(kSource);
        // A source missing from the list is expected to be named by its number, as "value 2".
        const std::u16string name = index >= 0 ? clock->items[size_t(index)].text : u"value 2";
        if (index < 0) ++unlisted;
        EXPECT_EQ(*line, u"Clock source '" + name + u"' is not compatible with not set master priority flag.");
        ++named;
    }
    // The lower bound keeps the test from passing when the filter lets too few types through.
    EXPECT_GE(named, 20);
    EXPECT_EQ(unlisted, 1) << "the NK3's list has no clock source 2";
}

}  // namespace
}  // namespace silta::test
