// Every editor opened on a stored record and closed without an edit: offline OK leaves the
// row of every type the configuration dialog offers byte for byte as it was planned, and
// online Write sends the RS485 setup as read. The records hold "Disabled" RS485 channels on
// "RS422", which a refilled mode list would lose.
// And every offline editor opened on an Ethernet setup mode it does not list.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/logic/family_registry.h"
#include "client/offline/logic/chooser_lists.h"
#include "client/offline/logic/network_plan.h"
#include "client/offline/ui/software_local_settings_dialog.h"
#include "model/settings/settings_wire.h"
#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"
#include "tests/client/localsettings/forms/ls_pick.h"
#include "tests/client/localsettings/forms/ls_recording_host.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {
namespace {

constexpr int kUntouchedRow = 2;

std::vector<uint8_t> UntouchedWire(const CSiltaLocalSettings& s) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(WriteLocalSettings(b, s));
    return {b.Bytes().begin(), b.Bytes().end()};
}

// The first byte where two records differ, -1 when none does.
int UntouchedFirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return int(i);
    return a.size() == b.size() ? -1 : int(std::min(a.size(), b.size()));
}

std::string UntouchedName(LsEditorKind kind, DeviceTypeCode type) {
    return QString::fromStdU16String(std::u16string(EditorKindName(kind))).toStdString() + " on type " +
           std::to_string(int(type)) + " " +
           QString::fromStdU16String(std::u16string(GetDeviceTypeName(type))).toStdString();
}

// The row the configuration dialog plans for `type` in a plan of `kind`, with every RS485
// port "Disabled" and set to "RS422" but the first, which stays "Disabled" on "RS485".
CSiltaDeviceDescriptor UntouchedRow(DeviceTypeCode type, PlanKind kind = PlanKind::kSiltavox) {
    CSiltaNetworkPlan plan;
    plan.SetKind(kind);
    plan.ChooseDeviceType(kUntouchedRow, type);
    CSiltaDeviceDescriptor row = plan.Row(kUntouchedRow);
    row.rs485.input = 255;
    row.rs485.ports = {CSiltaRs485Port{255, 0}, CSiltaRs485Port{255, 1}, CSiltaRs485Port{255, 1},
                       CSiltaRs485Port{255, 1}};
    return row;
}

// The first type code each kind serves, and the generic editor's other layouts.
std::vector<DeviceTypeCode> UntouchedTypes(bool offline) {
    std::vector<DeviceTypeCode> types;
    for (LsEditorKind kind : RegisteredEditorKinds()) {
        for (int t = 0; t < 256; ++t) {
            const auto type = DeviceTypeCode(t);
            if (!IsChooserSelectableType(type) || GetDeviceTypeName(type).empty()) continue;
            if ((offline ? OfflineEditorKind(type) : OnlineEditorKind(type, LsMode::kDevice)) != kind) continue;
            types.push_back(type);
            break;
        }
    }
    // TN6A, KW57E, KW1NE, a Z4 base model and, offline, the HJ6-TP.
    for (DeviceTypeCode type : {0, 6, 8, 12}) types.push_back(type);
    if (offline) types.push_back(67);
    return types;
}

struct UntouchedPlanned {
    PlanKind kind;
    DeviceTypeCode type;
};

// Every type the configuration dialog's choosers offer, with the kind of plan offering it.
std::vector<UntouchedPlanned> UntouchedOfferedTypes() {
    std::vector<UntouchedPlanned> offered;
    for (PlanKind kind : {PlanKind::kSiltavox, PlanKind::kConverter, PlanKind::kTova})
        for (const CSiltaChooserList& list : ChooserLists(kind, 0, 1))
            for (const CSiltaChooserItem& item : list.items) offered.push_back({kind, item.code});
    return offered;
}

TEST(LsUntouchedOk, EveryOfflineEditorLeavesTheRowAsItWas) {
    const std::vector<UntouchedPlanned> offered = UntouchedOfferedTypes();
    std::set<LsEditorKind> editors;
    for (const UntouchedPlanned& planned : offered) editors.insert(OfflineEditorKind(planned.type));
    EXPECT_EQ(editors.size(), size_t(kLsEditorKindCount - 3));  // the UF5, U7R-TP and HJ6-TP have no own
    EXPECT_TRUE(editors.count(LsEditorKind::kUB5));
    for (const auto& [kind, type] : offered) {
        const std::string name = UntouchedName(OfflineEditorKind(type), type) + " in plan kind " +
                                 std::to_string(int(kind));
        CSiltaDeviceDescriptor row = UntouchedRow(type, kind);
        ASSERT_EQ(row.typeCode, type) << name;
        const std::vector<uint8_t> before = UntouchedWire(row);
        CSiltaScriptedPrompt prompt;
        bool shown = false;
        EditSoftwareLocalSettings(&row, kind == PlanKind::kTova, &prompt, nullptr, [&](QDialog& dialog) {
            dialog.show();
            QTest::mouseClick(&static_cast<CSiltaSoftwareLocalSettingsBaseDlg&>(dialog).OkButton(), Qt::LeftButton);
            shown = true;
            EXPECT_FALSE(dialog.isVisible()) << name;
            return dialog.result();
        });
        EXPECT_TRUE(shown) << name;
        EXPECT_TRUE(prompt.messages.empty()) << name << ": " << prompt.messages.front().text.toStdString();
        EXPECT_EQ(row.rs485, UntouchedRow(type, kind).rs485) << name;
        EXPECT_EQ(UntouchedFirstDifference(UntouchedWire(row), before), -1) << name;
    }
}

// A mode no list offers shows none, and the address and mask bytes keep the template's locks
// (the fourth of each) until a mode is chosen.
TEST(LsUntouchedOk, UnlistedEthernetModeKeepsTheTemplateLocks) {
    int withEthernet = 0;
    for (DeviceTypeCode type : UntouchedTypes(true)) {
        const std::string name = UntouchedName(OfflineEditorKind(type), type);
        CSiltaDeviceDescriptor row = UntouchedRow(type);
        row.ethernetSetup.mode = 7;
        CSiltaScriptedPrompt prompt;
        EditSoftwareLocalSettings(&row, false, &prompt, nullptr, [&](QDialog& dialog) {
            dialog.show();
            auto* mode = dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(kLsIdEthernetMode));
            if (!mode || !mode->isVisible() || !mode->isEnabled()) return int(QDialog::Rejected);
            ++withEthernet;
            auto byte = [&](int b) {
                return dialog.findChild<QLineEdit*>(QStringLiteral("id%1").arg(kLsIdEthernetBytes[size_t(b)]));
            };
            EXPECT_EQ(mode->currentIndex(), -1) << name;
            for (int b = 0; b < 8; ++b) EXPECT_EQ(byte(b)->isReadOnly(), b == 3 || b == 7) << name << " byte " << b;
            test::PickListData(dialog, kLsIdEthernetMode, 2);  // "Manual"
            for (int b = 0; b < 8; ++b) EXPECT_FALSE(byte(b)->isReadOnly()) << name << " byte " << b;
            return int(QDialog::Rejected);
        });
    }
    EXPECT_GE(withEthernet, 6);
}

// A "Disabled" port read on "RS422": no list shows its mode, so every online Write keeps it.
TEST(LsUntouchedOk, EveryOnlineWriteSendsTheRs485SetupAsRead) {
    for (DeviceTypeCode type : UntouchedTypes(false)) {
        const LsEditorKind kind = OnlineEditorKind(type, LsMode::kDevice);
        const std::string name = UntouchedName(kind, type);
        const CSiltaLocalSettings read = UntouchedRow(type);
        CSiltaScriptedPrompt prompt;
        std::vector<CSiltaLocalSettings> written;
        std::unique_ptr<CSiltaLsQtHost> host = MakeRecordingLsHost(prompt, written);
        std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(kind);
        ASSERT_EQ(model->kind(), kind) << name;
        std::unique_ptr<CSiltaLsForm> form = MakeEditorForm(*model);
        model->Open(*host, {read, LsMode::kDevice, nullptr, std::nullopt});
        CSiltaLocalSettingsBaseDlg dialog(*model, std::move(form));
        dialog.show();
        EXPECT_TRUE(prompt.messages.empty()) << name << ": " << prompt.messages.front().text.toStdString();
        prompt.messages.clear();
        prompt.answers = {PromptAnswer::kYes};
        QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
        ASSERT_EQ(written.size(), 1u) << name;
        EXPECT_EQ(written[0].rs485, read.rs485) << name;
    }
}

}  // namespace
}  // namespace silta::test
