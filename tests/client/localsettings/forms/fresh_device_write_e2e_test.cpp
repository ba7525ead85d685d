// A device as it first answers holds values a write cannot send back as they are (a disabled
// MADI row's count, a disabled RS485 port's mode): an untouched Write names nothing as changed
// elsewhere, with no other client on the ring. Every editor the dispatch gives a type, in
// device and network mode, on a ring of two devices of that type.

#include <QTest>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/family_registry.h"
#include "model/traits/device_type_names.h"
#include "tests/client/localsettings/forms/ls_on_ring.h"

namespace silta::test {
namespace {

struct FreshCase {
    LsEditorKind kind;
    LsMode mode;
    DeviceTypeCode type;
    std::string ringText;  // the type on the port and again behind it
};

void PrintTo(const FreshCase& c, std::ostream* os) { *os << "type " << int(c.type); }

// The first named type each mode's dispatch gives each registered editor.
std::vector<FreshCase> FreshCases() {
    std::vector<FreshCase> cases;
    for (LsMode mode : {LsMode::kDevice, LsMode::kNetwork})
        for (LsEditorKind kind : RegisteredEditorKinds())
            for (int t = 0; t < 255; ++t) {
                const auto type = DeviceTypeCode(t);
                if (GetDeviceTypeName(type).empty() || OnlineEditorKind(type, mode) != kind) continue;
                const std::string code = std::to_string(t);
                cases.push_back({kind, mode, type,
                                 "0 " + code + " auto 0064 00DD A01-0005 pc\n1 " + code + " auto 0010 00DD A01-0006\n"});
                break;
            }
    return cases;
}

std::string FreshCaseName(const testing::TestParamInfo<FreshCase>& info) {
    std::string name = QString::fromStdU16String(std::u16string(EditorKindName(info.param.kind))).toStdString();
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name + (info.param.mode == LsMode::kDevice ? "_Device_" : "_Network_") + std::to_string(int(info.param.type));
}

class LsFreshDeviceOnRing : public LsOnRing, public testing::WithParamInterface<FreshCase> {
protected:
    LsFreshDeviceOnRing() : LsOnRing(GetParam().ringText.c_str()) {}
};

TEST_P(LsFreshDeviceOnRing, AnUntouchedWriteNamesNothingChangedElsewhere) {
    const bool network = GetParam().mode == LsMode::kNetwork;
    ASSERT_EQ(OpenEditor(network, network ? 1 : 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel&) {
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(lastKind, GetParam().kind);
    for (const auto& m : prompt.messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("changed elsewhere"))) << m.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Types, LsFreshDeviceOnRing, testing::ValuesIn(FreshCases()), FreshCaseName);

}  // namespace
}  // namespace silta::test
