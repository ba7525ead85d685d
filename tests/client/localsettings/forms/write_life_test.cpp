// Every editor of the dispatch table, in device and network mode, around a Write: a close
// that comes while the device is read or written is refused (the request goes on with the
// editor open), and after the Write the editor shows what the device holds, with no repair
// line, counting as unchanged, so that an untouched second Write sends it as it is.

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/logic/family_registry.h"
#include "client/widgets/qt_text.h"
#include "model/settings/settings_wire.h"
#include "model/settings/system_setup.h"
#include "tests/client/localsettings/logic/ls_repair_records.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {
namespace {

using ReadWhy = ISiltaLsHost::ReadWhy;


// Every editor kind with a model, each mode it opens in, and the first type that mode's
// dispatch gives it.
struct WlEditor {
    LsEditorKind kind;
    LsMode mode;
    DeviceTypeCode type;
    std::string name;
};

std::vector<WlEditor> WlEveryEditor() {
    std::vector<WlEditor> editors;
    for (LsEditorKind kind : RegisteredEditorKinds())
        for (LsMode mode : {LsMode::kDevice, LsMode::kNetwork})
            for (int t = 0; t < 255; ++t)
                if (OnlineEditorKind(DeviceTypeCode(t), mode) == kind) {
                    editors.push_back({kind, mode, DeviceTypeCode(t),
                                       ToQString(std::u16string(EditorKindName(kind))).toStdString() +
                                           (mode == LsMode::kDevice ? " device mode" : " network mode")});
                    break;
                }
    return editors;
}

// One editor in its dialog on a scripted device: `device` is what a read finds; a write stores
// into it; `during` runs at each read and write, before it is answered.
struct WlBench {
    WlBench(const WlEditor& e, const CSiltaLocalSettings& opened)
        : device(opened),
          host({&prompt, [] { return true; }, {},
                [this](const CSiltaLocalSettings& w, LsMode, const CSiltaConnectionPoint*) {
                    if (during) during(std::nullopt);
                    written.push_back(w);
                    device = w;
                    return true;
                },
                [this](const CSiltaLocalSettings&, LsMode, ReadWhy why, LocalSettingsReply& reply) {
                    if (during) during(why);
                    if (why == ReadWhy::kAfterWrite && heldAfterWrite) device = *heldAfterWrite;
                    reply.settings = device;
                    return ISiltaLsHost::ReadAgain::kRead;
                }},
               nullptr) {
        model = MakeEditorModel(e.kind);
        std::unique_ptr<CSiltaLsForm> form = MakeEditorForm(*model);
        EXPECT_TRUE(form) << e.name;
        model->Open(host, {opened, e.mode, nullptr, std::nullopt});
        dialog = std::make_unique<CSiltaLocalSettingsBaseDlg>(*model, std::move(form));
        host.SetParent(dialog.get());
        dialog->show();
    }
    // Yes to every question (a note takes it as OK); the texts shown meanwhile.
    std::vector<QString> Write() {
        prompt.messages.clear();
        prompt.answers.assign(8, PromptAnswer::kYes);
        QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
        std::vector<QString> texts;
        for (const CSiltaScriptedPrompt::MessageCall& m : prompt.messages) texts.push_back(m.text);
        return texts;
    }

    CSiltaScriptedPrompt prompt;
    CSiltaLocalSettings device;
    std::optional<CSiltaLocalSettings> heldAfterWrite;
    std::vector<CSiltaLocalSettings> written;
    std::function<void(std::optional<ReadWhy>)> during;
    CSiltaLsQtHost host;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model;
    std::unique_ptr<CSiltaLocalSettingsBaseDlg> dialog;
};

CSiltaLocalSettings WlPlainRecord(DeviceTypeCode type) {
    CSiltaLocalSettings r(type);
    r.id = 2;
    return r;
}

TEST(LsEveryEditorWhileWriting, ACloseIsRefusedUntilTheWriteEnds) {
    const std::vector<WlEditor> editors = WlEveryEditor();
    ASSERT_GE(editors.size(), size_t(2 * kLsEditorKindCount - 1));  // the UF5 editor: device mode only
    for (const WlEditor& e : editors) {
        SCOPED_TRACE(e.name);
        WlBench bench(e, WlPlainRecord(e.type));
        CSiltaLocalSettingsBaseDlg& dialog = *bench.dialog;
        int steps = 0;
        bench.during = [&](std::optional<ReadWhy>) {
            ++steps;
            // The window's close button (or Alt+F4) at once, and one more with an Escape as
            // the window system queues them while the request blocks.
            EXPECT_FALSE(dialog.close());
            QCoreApplication::postEvent(&dialog, new QCloseEvent);
            QCoreApplication::postEvent(&dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            EXPECT_TRUE(dialog.isVisible());
        };
        const std::vector<QString> texts = bench.Write();
        QCoreApplication::processEvents();
        EXPECT_EQ(steps, 3) << "read, write, read back";
        EXPECT_EQ(bench.written.size(), 1u);
        EXPECT_TRUE(dialog.isVisible()) << "closed while busy";
        for (const QString& text : texts)
            EXPECT_FALSE(text.contains(QStringLiteral("Exit without writing?"))) << text.toStdString();
        // Once the Write has ended, the editor closes as ever.
        bench.during = nullptr;
        EXPECT_TRUE(dialog.close());
        EXPECT_FALSE(dialog.isVisible());
    }
}

// What the device holds after the Write: each record an opening repairs, and more.
std::vector<LsRepairRecord> WlHeldRecords() {
    std::vector<LsRepairRecord> records = LsRepairRecords();
    records.push_back({"no ID", [](CSiltaLocalSettings& r) { r.id = CSiltaLocalSettings::kNoId; }});
    records.push_back({"undefined MADI rows", [](CSiltaLocalSettings& r) {
                           for (auto& row : r.madiStreams.entries) row = {0xEE, 0xEE};
                       }});
    for (uint8_t kind : {0, 1, 2, 7})
        records.push_back({"port layouts no kind offers", [kind](CSiltaLocalSettings& r) {
                               for (auto& code : r.modules) code = {kind, 200};
                           }});
    records.push_back({"System Ethernet on with no room for it", [](CSiltaLocalSettings& r) {
                           r.globalSetup.system.systemEthernet = 1;
                           r.globalSetup.system.audioChannels = 255;
                       }});
    return records;
}

std::vector<uint8_t> WlBytes(const CSiltaLocalSettings& s) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(WriteLocalSettings(b, s));
    return {b.Bytes().begin(), b.Bytes().end()};
}

TEST(LsEveryEditorAfterAWrite, ShowsWhatTheDeviceHoldsWithNoRepairAndUnchanged) {
    int secondWrites = 0;
    for (const WlEditor& e : WlEveryEditor()) {
        for (const LsRepairRecord& held : WlHeldRecords()) {
            SCOPED_TRACE(e.name + ", the device then holds: " + held.name);
            WlBench bench(e, WlPlainRecord(e.type));
            // What the device holds once written: another console's record, as it reads.
            CSiltaLocalSettings theirs = WlPlainRecord(e.type);
            held.set(theirs);
            if (e.mode == LsMode::kNetwork) theirs.id = 2;  // the slot the editor reads
            bench.heldAfterWrite = theirs;
            const std::vector<QString> texts = bench.Write();
            ASSERT_EQ(bench.written.size(), 1u);
            for (const QString& text : texts)
                EXPECT_TRUE(text == QStringLiteral("Overwrite existing settings?") ||
                            text.startsWith(QStringLiteral("The local settings of")))
                    << "after the Write: " << text.toStdString();
            EXPECT_FALSE(bench.model->changed());
            EXPECT_TRUE(bench.model->repairText().empty());
            // Untouched, the next Write sends what the device holds but for the channel split a
            // write makes.
            bench.heldAfterWrite.reset();
            (void)bench.Write();
            if (bench.written.size() < 2) continue;  // a check the device's record fails
            ++secondWrites;
            CSiltaLocalSettings split = theirs;
            AllocateSystemSetupChannels(split.globalSetup.system);
            const std::vector<uint8_t> want = WlBytes(theirs);
            const std::vector<uint8_t> wantSplit = WlBytes(split);
            const std::vector<uint8_t> sent = WlBytes(bench.written[1]);
            ASSERT_EQ(sent.size(), want.size());
            for (size_t i = 0; i < sent.size(); ++i)
                EXPECT_TRUE(sent[i] == want[i] || sent[i] == wantSplit[i])
                    << "byte " << i << ": held " << int(want[i]) << ", sent " << int(sent[i]);
        }
    }
    EXPECT_GE(secondWrites, 2 * kLsEditorKindCount);
}

}  // namespace
}  // namespace silta::test
