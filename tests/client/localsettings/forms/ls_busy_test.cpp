// While an editor reads the device before and after a Write, it shows that it waits and
// takes no input: a click that comes meanwhile goes nowhere.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/forms/ls_busy.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/logic/family_registry.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {
namespace {

// A click on `button` as the window system would queue it.
void LsBusyPostClick(QPushButton& button) {
    // The event needs the point in the button's own coordinates and again in global ones, hence
    // the mapping below.
    const QPointF at = QRectF(button.rect()).center();
    // Press and release are queued in that order, and Qt owns and deletes posted events, so they
    // must come from new. The release carries no pressed buttons, because the left one is already
    // up by then.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(&button, new QMouseEvent(type, at, button.mapToGlobal(at), Qt::LeftButton,
                                                             type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                             Qt::NoModifier));
}

TEST(LsBusy, ClicksWhileTheEditorReadsTheDeviceGoNowhere) {
    using ReadWhy = ISiltaLsHost::ReadWhy;
    // This is the device as the fake server knows it. The write service replaces it and the read
    // service answers from it.
    CSiltaLocalSettings device(DeviceTypeCode(5));
    device.id = 0;
    device.rs485.ports[0].channel = 255;
    CSiltaScriptedPrompt prompt;
    std::vector<CSiltaLocalSettings> written;
    std::vector<ReadWhy> reads;
    // The services are built before the dialog exists, so the read callback reaches it through
    // this pointer. It must be set before the click on Write.
    CSiltaLocalSettingsBaseDlg* shown = nullptr;
    CSiltaLsQtHost::Services services{&prompt, [] { return true; }, {},
                                      [&](const CSiltaLocalSettings& w, LsMode, const CSiltaConnectionPoint*) {
                                          written.push_back(w);
                                          // Keeping the written record makes the read after the
                                          // write return what was just sent.
                                          device = w;
                                          return true;
                                      },
                                      [&](const CSiltaLocalSettings&, LsMode, ReadWhy why, LocalSettingsReply& reply) {
                                          // The checks below run in the middle of a read, the one
                                          // moment when the waiting state can be seen. They
                                          // therefore cover both the read before and the read
                                          // after the write.
                                          reads.push_back(why);
                                          EXPECT_FALSE(shown->isEnabled());
                                          EXPECT_FALSE(shown->WriteButton().isEnabled());
                                          const QCursor* cursor = QApplication::overrideCursor();
                                          EXPECT_TRUE(cursor && cursor->shape() == Qt::WaitCursor);
                                          auto* text = shown->findChild<QLabel*>(QString::fromLatin1(kLsBusyTextName));
                                          EXPECT_TRUE(text && text->isVisible());
                                          if (text) {
                                              EXPECT_EQ(text->text(), QStringLiteral("Reading the device..."));
                                          }
                                          // A second Write and a Close, clicked while the server has not answered.
                                          LsBusyPostClick(shown->WriteButton());
                                          LsBusyPostClick(shown->CloseButton());
                                          // The reply is filled before kRead is returned, so the
                                          // editor receives the device's current record.
                                          reply.settings = device;
                                          return ISiltaLsHost::ReadAgain::kRead;
                                      }};
    CSiltaLsQtHost host(services, nullptr);
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(OnlineEditorKind(device.typeCode, LsMode::kNetwork));
    std::unique_ptr<CSiltaLsForm> form = MakeEditorForm(*model);
    model->Open(host, {device, LsMode::kNetwork, nullptr, std::nullopt});
    CSiltaLocalSettingsBaseDlg dialog(*model, std::move(form));
    shown = &dialog;
    host.SetParent(&dialog);
    dialog.show();
    // One answer is queued, for the one question expected. A second Write that got through would
    // ask again and show up in the message count.
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
    // Delivers clicks that may still be queued once Write has returned. Without this the checks
    // below could pass merely because the clicks had not arrived yet.
    QCoreApplication::processEvents();
    // Exactly one read on either side of the write: a second Write would have added more entries.
    EXPECT_EQ(reads, (std::vector<ReadWhy>{ReadWhy::kBeforeWrite, ReadWhy::kAfterWrite}));
    EXPECT_EQ(written.size(), 1u) << "the second Write went nowhere";
    EXPECT_TRUE(dialog.isVisible()) << "the Close went nowhere";
    ASSERT_EQ(prompt.messages.size(), 1u) << prompt.messages.back().text.toStdString();
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Overwrite existing settings?"));
    // Answered: the editor takes input again, with its own cursor.
    EXPECT_TRUE(dialog.isEnabled());
    // Qt returns null here when no override cursor is left, so the wait cursor was removed as
    // often as it was set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(dialog.findChild<QLabel*>(QString::fromLatin1(kLsBusyTextName))->isVisible());
}

}  // namespace
}  // namespace silta::test
