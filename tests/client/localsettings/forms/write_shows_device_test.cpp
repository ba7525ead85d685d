// Every editor, in device and network mode: another client sets RS485 port 1 while the editor
// is open, an untouched Write keeps it and the editor then shows it; the person's pick of the
// value the editor first showed is theirs and reaches the device.

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/logic/family_registry.h"
#include "tests/client/localsettings/forms/ls_pick.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {
namespace {

// The first type each mode's dispatch gives `kind`.
std::optional<DeviceTypeCode> WsdTypeOf(LsEditorKind kind, LsMode mode) {
    // Tries the type codes from 0 up and returns the lowest that opens this editor. 255 itself is
    // not tried, and nullopt means the mode gives the kind to no type, which the caller skips.
    for (int t = 0; t < 255; ++t)
        if (OnlineEditorKind(DeviceTypeCode(t), mode) == kind) return DeviceTypeCode(t);
    return std::nullopt;
}

// The scripted host reads from and writes to the one local `device`, so changing that variable
// while the dialog is open has the effect of another client's write.
TEST(LsEveryEditorAfterAWrite, ShowsWhatTheDeviceHolds) {
    int tried = 0;
    for (LsEditorKind kind : RegisteredEditorKinds()) {
        for (LsMode mode : {LsMode::kDevice, LsMode::kNetwork}) {
            const std::optional<DeviceTypeCode> type = WsdTypeOf(kind, mode);
            if (!type) continue;
            SCOPED_TRACE(testing::Message() << QString::fromStdU16String(std::u16string(EditorKindName(kind))).toStdString()
                                            << (mode == LsMode::kDevice ? " device mode" : " network mode"));
            CSiltaLocalSettings device(*type);
            device.id = 2;
            // Port 1 starts at 255, the value the editor first shows and the one picked again at
            // the end.
            device.rs485.ports[0] = {255, 0};
            CSiltaScriptedPrompt prompt;
            std::vector<CSiltaLocalSettings> written;
            CSiltaLsQtHost host({&prompt, [] { return true; }, {},
                                 [&](const CSiltaLocalSettings& w, LsMode, const CSiltaConnectionPoint*) {
                                     written.push_back(w);
                                     device = w;
                                     return true;
                                 },
                                 [&](const CSiltaLocalSettings&, LsMode, ISiltaLsHost::ReadWhy, LocalSettingsReply& reply) {
                                     reply.settings = device;
                                     return ISiltaLsHost::ReadAgain::kRead;
                                 }},
                                nullptr);
            std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(kind);
            std::unique_ptr<CSiltaLsForm> form = MakeEditorForm(*model);
            ASSERT_TRUE(form);
            model->Open(host, {device, mode, nullptr, std::nullopt});
            // Declared after the host and the model, the dialog is destroyed before them.
            CSiltaLocalSettingsBaseDlg dialog(*model, std::move(form));
            host.SetParent(&dialog);
            dialog.show();
            auto* port1 = dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(kLsIdRs485Channels[0]));
            // An editor that has no such list, hides or locks it, or does not show 255 cannot play
            // the scene and is left out. The count at the end keeps these skips from emptying the
            // test.
            if (!port1 || !port1->isVisible() || !port1->isEnabled() || port1->currentData().toInt() != 255) continue;
            // Another client's channel: the highest the list offers.
            const int theirs = port1->itemData(port1->count() - 2).toInt();
            if (theirs == 255 || port1->count() < 2) continue;
            ++tried;
            // The dialog still shows 255 here. Only the read made at the start of the Write can
            // tell the model that the device has moved on.
            device.rs485.ports[0] = {uint8_t(theirs), 0};
            prompt.answers = {PromptAnswer::kYes};
            QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
            ASSERT_EQ(written.size(), 1u) << prompt.messages.back().text.toStdString();
            EXPECT_EQ(written[0].rs485.ports[0].channel, theirs) << "theirs kept";
            EXPECT_EQ(port1->currentData().toInt(), theirs) << "shown after the Write";
            // 255 is the value from the opening but no longer the one shown. A model comparing the
            // pick with the opening value would see no edit and keep the other client's channel
            // again.
            PickListData(dialog, kLsIdRs485Channels[0], 255);
            prompt.answers = {PromptAnswer::kYes};
            QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
            ASSERT_EQ(written.size(), 2u) << prompt.messages.back().text.toStdString();
            EXPECT_EQ(written[1].rs485.ports[0].channel, 255) << "the person's pick";
        }
    }
    // A floor on the editors that really ran: without it the test would pass even if each one were
    // skipped.
    EXPECT_GE(tried, 20);
}

}  // namespace
}  // namespace silta::test
