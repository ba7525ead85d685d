// The editor around a Write against the real server on a simulated ring: a close while the
// device is read or written is refused and the editor stays open until the Write ends; a
// KW8ME written with "No ID" shows "No ID" after the Write, unchanged, with no repair line, and
// an untouched second Write leaves the device as it was.

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QTest>

#include "model/settings/settings_wire.h"
#include "tests/client/localsettings/forms/ls_on_ring.h"
#include "tests/client/localsettings/forms/ls_pick.h"

namespace silta::test {
namespace {

// A KW8ME on the port at ID 1, a KW57R-FX at ID 2.
constexpr const char* kWleRing =
    "0 9  auto 0064 00DD A01-0005 pc\n"
    "1 46 auto 0010 00DD A01-0006\n";

class LsWriteLifeOnRing : public LsOnRing {
protected:
    LsWriteLifeOnRing() : LsOnRing(kWleRing) {}

    std::vector<uint8_t> Bytes(const CSiltaLocalSettings& s) {
        CSiltaDataBuffer b;
        EXPECT_TRUE(WriteLocalSettings(b, s));
        return {b.Bytes().begin(), b.Bytes().end()};
    }
};

TEST_F(LsWriteLifeOnRing, ACloseWhileTheDeviceIsReadOrWrittenIsRefused) {
    struct Case {
        const char* name;
        bool network;
        uint8_t slot;
    };
    for (const Case& c : {Case{"KW8ME on the port", false, 255}, Case{"KW8ME", true, 0}, Case{"KW57R-FX", true, 1}}) {
        SCOPED_TRACE(c.name);
        int closes = 0;
        bool stayedOpen = true;
        ASSERT_EQ(OpenEditor(c.network, c.slot,
                             [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                                 auto close = [&] {
                                     ++closes;
                                     stayedOpen = !dialog.close() && stayedOpen;
                                     QCoreApplication::postEvent(&dialog, new QCloseEvent);
                                     QCoreApplication::postEvent(
                                         &dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                                 };
                                 steps.beforeWrite = close;
                                 steps.beforeRead = [&](ISiltaLsHost::ReadWhy) { close(); };
                                 prompt.messages.clear();
                                 prompt.answers = {PromptAnswer::kYes};
                                 QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                                 QCoreApplication::processEvents();
                                 steps = {};
                                 EXPECT_TRUE(dialog.isVisible()) << "closed while busy";
                                 EXPECT_FALSE(model.changed());
                                 ASSERT_EQ(prompt.messages.size(), 1u)
                                     << prompt.messages.back().text.toStdString() << RunnerMessages();
                                 EXPECT_TRUE(dialog.close());
                             }),
                  1)
            << RunnerMessages() << ring.Stderr();
        EXPECT_EQ(closes, 3) << "the read before, the write and the read back";
        EXPECT_TRUE(stayedOpen);
    }
}

TEST_F(LsWriteLifeOnRing, AKw8meWrittenWithNoIdShowsTheDeviceAfterTheWrite) {
    std::optional<CSiltaLocalSettings> afterFirst;
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.kind(), LsEditorKind::kKW8ME);
                             auto* ids = dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(kLsIdList));
                             ASSERT_NE(ids, nullptr);
                             ASSERT_GE(ids->findData(255), 0) << "\"No ID\" offered in device mode";
                             PickListData(dialog, kLsIdList, 255);
                             prompt.messages.clear();
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             // The question, and at most the note of what the device does not
                             // hold as written; never an opening's repair line.
                             ASSERT_GE(prompt.messages.size(), 1u) << RunnerMessages();
                             for (size_t i = 1; i < prompt.messages.size(); ++i)
                                 EXPECT_TRUE(prompt.messages[i].text.startsWith(QStringLiteral("The local settings of")))
                                     << prompt.messages[i].text.toStdString();
                             EXPECT_FALSE(model.changed());
                             EXPECT_EQ(ids->currentData().toInt(), 255) << "what the device holds";
                             afterFirst = ReadBack();
                             ASSERT_TRUE(afterFirst) << RunnerMessages();
                             EXPECT_EQ(afterFirst->id, CSiltaLocalSettings::kNoId);
                             // Untouched, a second Write leaves the device as it is.
                             prompt.messages.clear();
                             prompt.answers = {PromptAnswer::kYes};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             EXPECT_EQ(prompt.messages.size(), 1u)
                                 << prompt.messages.back().text.toStdString() << RunnerMessages();
                             EXPECT_FALSE(model.changed());
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    ASSERT_TRUE(afterFirst);
    std::optional<CSiltaLocalSettings> afterSecond = ReadBack();
    ASSERT_TRUE(afterSecond) << RunnerMessages();
    EXPECT_EQ(Bytes(*afterSecond), Bytes(*afterFirst));
}

}  // namespace
}  // namespace silta::test
