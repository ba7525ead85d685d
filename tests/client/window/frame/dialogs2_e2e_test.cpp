// The second set of dialogs against the real server on a simulated ring: set multiple
// online (a name typed with units a save drops) reaches the ring and a second client, a
// device's health read from the ring fills the health dialog, and autocalibration settles a
// steady signal at its headroom; File > Exit with the autocalibration window open asks to
// save what it changed.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "client/core/app/app_command_ids.h"
#include "client/core/document/document_commands_ids.h"
#include "client/core/document/document_host.h"
#include "client/dialogs/autocalibrate_dialog.h"
#include "client/dialogs/health_dialog.h"
#include "client/dialogs/set_multiple_dialog.h"
#include "client/widgets/list_control.h"
#include "client/window/frame/document_window.h"
#include "tests/client/window/client_on_ring.h"

namespace silta::test {
namespace {

// Zero-based position on the ring, used for the simulated ring and the client's network alike. The
// user sees it one higher, so 1 is "ID 2".
constexpr uint8_t kRingMics = 1;  // a Z4R with 16 microphone inputs
constexpr int kDialogsWaitMs = 10000;

// The microphone device's first link: a 1G/2G singlemode transceiver at -6.0 dBm out and
// -12.0 dBm in (powers in 0.1 uW), linked to ID 3.
constexpr const char* kHealthRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 18 auto 0010 00DD A01-0006 health=03-09D0-0277-02-"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000\n"
    "2 31 auto 0011 00DD A01-0007\n";

class DialogsOnRing : public ClientOnRing {
protected:
    DialogsOnRing() : ClientOnRing(kHealthRing) {}
};

TEST_F(DialogsOnRing, SetMultipleOnlineReachesTheRingAndTheOtherClient) {
    Client other(ring.Port());
    ASSERT_NO_FATAL_FAILURE(StartOnlineWith(other));
    CSiltaDocumentWindow& window = *app->ActiveDocumentWindow();
    // The dialog is to work on the selected device, so the tree selection must have reached the
    // document first. Running the pending events and checking selectedDevice makes sure of that.
    window.Frame()->Tree().setCurrentItem(window.Frame()->Tree().FindDeviceItem(kRingMics));
    QCoreApplication::processEvents();
    ASSERT_EQ(window.Document().selectedDevice, kRingMics);
    // A copy, not a reference, so it keeps the gains from before the command for the comparison
    // below.
    const sim::SimDevice before = ring.Ring().Device(kRingMics);

    // Set before the command runs, because the dialog opens and is answered inside OnCommand.
    answerDialog = [](QDialog& dialog) {
        auto* multiple = qobject_cast<CSiltaSetMultipleDlg*>(&dialog);
        EXPECT_NE(multiple, nullptr) << dialog.metaObject()->className();
        if (!multiple) return int(QDialog::Rejected);
        // Inputs are counted from 1 here, while the checks below count from 0: "1-8" is m = 0 to
        // 7.
        multiple->Inputs().range->setText(QStringLiteral("1-8"));
        multiple->Inputs().setName->setChecked(true);
        // Typed with units a save drops (U+FEFF, NUL): the ring and the other console get "Mic".
        multiple->Inputs().name->setText(QChar(0xFEFF) + QStringLiteral("M") + QChar(0) + QStringLiteral("ic") +
                                         QChar(0xFEFF));
        // Appending puts the input's number after the name, so the eight inputs become "Mic 1" to
        // "Mic 8".
        multiple->Inputs().append->setChecked(true);
        // setChecked also works on a disabled box, so without this check the test could tick
        // something the operator cannot.
        EXPECT_TRUE(multiple->Inputs().setGain->isEnabled());
        multiple->Inputs().setGain->setChecked(true);
        // The item is looked up by its value, not its position. A missing item gives -1, which
        // only an EXPECT can report here: ASSERT needs a function returning void, and this lambda
        // returns int.
        const int gain30 = multiple->Inputs().gain->findData(30);
        EXPECT_GE(gain30, 0) << "no 30 dB item";
        multiple->Inputs().gain->setCurrentIndex(gain30);
        multiple->accept();
        return multiple->result();
    };
    EXPECT_TRUE(app->OnCommand(kCmdSetMultiple));
    EXPECT_TRUE(window.IsModified());

    // Run against the second client's copy of the network. A device not there yet counts as "not
    // yet" rather than a failure. The digit is built as '1' + m, which holds for single digits
    // only.
    const auto namesAndGains = [](CSiltaNetwork& n) {
        const CSiltaDevice* d = n.GetDevice(kRingMics);
        if (!d) return false;
        for (int m = 0; m < 8; ++m) {
            const int ch = d->InputToChannel(m);
            if (d->GetName(ch) != u"Mic " + std::u16string(1, char16_t(u'1' + m)) || d->GetGain(ch) != 30) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(other.WaitUntil(namesAndGains)) << ring.Stderr();
    // The other client's copy does not show what the device itself received, so the simulated
    // device is polled separately, up to the deadline.
    bool ringTookThem = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDialogsWaitMs);
    while (!ringTookThem && std::chrono::steady_clock::now() < end) {
        const sim::SimDevice now = ring.Ring().Device(kRingMics);
        int changed = 0;
        for (uint16_t ch = 0; ch < 8; ++ch) {
            // The map need not hold every channel, and at() would throw for a missing one, so an
            // absent channel counts as the default on both sides. Only a difference is tested
            // here; the value 30 was checked on the other client.
            const auto was = before.analog.count(ch) ? before.analog.at(ch) : sim::SimDevice::kDefaultAnalog;
            const auto is = now.analog.count(ch) ? now.analog.at(ch) : sim::SimDevice::kDefaultAnalog;
            changed += is != was ? 1 : 0;
        }
        ringTookThem = changed == 8;
        if (!ringTookThem) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(ringTookThem) << "the simulated device did not get all eight gains";
}

TEST_F(DialogsOnRing, HealthReadFromTheRingFillsTheDialog) {
    ASSERT_NO_FATAL_FAILURE(StartOnline());
    std::vector<QStringList> rows;
    QString title;
    // The texts are copied out while the dialog exists and compared after the call has returned.
    answerDialog = [&](QDialog& dialog) {
        auto* health = qobject_cast<CSiltaHealthDlg*>(&dialog);
        EXPECT_NE(health, nullptr) << dialog.metaObject()->className();
        if (!health) return int(QDialog::Rejected);
        title = dialog.windowTitle();
        for (int r = 0; r < health->List().RowCount(); ++r) {
            rows.push_back({health->List().RowText(r, 1), health->List().RowText(r, 2), health->List().RowText(r, 3)});
        }
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(app->ViewDialogs().showDeviceHealth);
    app->ViewDialogs().showDeviceHealth(kRingMics);
    EXPECT_EQ(title, QStringLiteral("Health of ID 2"));
    // Stops the test on a wrong count, since the lines below index into rows.
    ASSERT_EQ(rows.size(), 17u) << ring.Stderr();
    EXPECT_EQ(rows[0], (QStringList{"Link 1 transceiver type", "1G/2G singlemode", "Ok"}));
    // 0x09D0 is 2512 tenths of a microwatt, or 0.2512 mW, which is -6.0 dBm. Likewise 0x0277 is
    // 631, or 0.0631 mW, which is -12.0 dBm.
    EXPECT_EQ(rows[1], (QStringList{"Link 1 TX power", "-6.0 dBm", "Ok"}));
    EXPECT_EQ(rows[2], (QStringList{"Link 1 RX power", "-12.0 dBm", "Ok"}));
    EXPECT_EQ(rows[3], (QStringList{"Link 1 partner", "ID 3", "Linked"}));
}

// The microphone device's inputs 1-4 carry a steady -30 dBFS signal.
constexpr const char* kSignalRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 18 auto 0010 00DD A01-0006 source@0=E2-E2-E2-E2\n"
    "2 31 auto 0011 00DD A01-0007\n";

class AutocalibrationOnRing : public ClientOnRing {
protected:
    AutocalibrationOnRing() : ClientOnRing(kSignalRing) {}
};

TEST_F(AutocalibrationOnRing, InputsSettleAtTheHeadroomAndStopClearsTheMarks) {
    ASSERT_NO_FATAL_FAILURE(StartOnline());
    CSiltaDocumentWindow& window = *app->ActiveDocumentWindow();
    CSiltaNetwork& network = window.Document().network;
    // This window does not block: the command returns with it open, and it is then found as a
    // child of the main frame.
    ASSERT_TRUE(app->OnCommand(kCmdAutocalibrate));
    auto* dialog = app->MainFrame()->findChild<CSiltaAutocalibrateDlg*>();
    ASSERT_NE(dialog, nullptr);
    dialog->RangeEdit(kRingMics).setText(QString());
    // Typed key by key, because setText does not send the textEdited signal that real typing does.
    QTest::keyClicks(&dialog->RangeEdit(kRingMics), QStringLiteral("1-4"));
    dialog->HeadroomList().setCurrentIndex(dialog->HeadroomList().findData(10));
    dialog->PeriodList().setCurrentIndex(dialog->PeriodList().findData(1));
    prompt.answers.push_back(PromptAnswer::kYes);  // "Reset calibrator?" unless it is the first Start
    // click() does nothing on a disabled button, so this tells a refused range or setting from a
    // Start that failed.
    ASSERT_TRUE(dialog->StartButton().isEnabled());
    dialog->StartButton().click();
    ASSERT_TRUE(dialog->IsRunning()) << (prompt.messages.empty() ? "" : prompt.messages.back().text.toStdString());

    // The lock lasts for one call only, leaving the network free for updates while qWaitFor runs
    // events between polls.
    const auto levelsNear = [&network](int low, int high) {
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* d = network.GetDevice(kRingMics);
        if (!d) return false;
        for (int m = 0; m < 4; ++m) {
            const int level = d->GetLevel(d->InputToChannel(m));
            if (level < low || level > high) return false;
        }
        return true;
    };
    // 10 dB steps from 0 dB: two cycles bring -30 dBFS to -10.
    EXPECT_TRUE(QTest::qWaitFor([&] { return levelsNear(-12, -8); }, 15000)) << ring.Stderr();
    // Reads the leading digit of the status as the cycle count. Text that does not start with a
    // digit gives 0 and fails.
    EXPECT_GE(dialog->StatusText().text().left(1).toInt(), 2) << dialog->StatusText().text().toStdString();
    {
        // The block releases the lock before the button is clicked again, so the stop does not run
        // with the network held by the test.
        CSiltaNetworkLock lock(network);
        const CSiltaDevice& d = *network.GetDevice(kRingMics);
        EXPECT_EQ(d.GetExtra(d.InputToChannel(0)), 1);
        EXPECT_EQ(d.GetExtra(d.InputToChannel(4)), 0);  // not selected
    }

    // The same button stops a running calibration.
    dialog->StartButton().click();
    EXPECT_FALSE(dialog->IsRunning());
    CSiltaNetworkLock lock(network);
    const CSiltaDevice& d = *network.GetDevice(kRingMics);
    // Goes over all inputs, not just the four selected, so a mark left anywhere is found.
    for (int m = 0; m < int(d.GetInputCount(kAllChannelsKind)); ++m) EXPECT_EQ(d.GetExtra(d.InputToChannel(m)), 0) << m;
}

// The window's changes are in the save question of File > Exit: Cancel leaves it open
// and running with its document marked, and Yes saves the ranges of its Start.
TEST_F(AutocalibrationOnRing, ExitWithTheWindowOpenAsksToSaveItsChanges) {
    ASSERT_NO_FATAL_FAILURE(StartOnline());
    // Saving first gives an unmodified document, so the later save question can only come from
    // what happens after this point.
    ASSERT_TRUE(app->OnCommand(kCmdFileSave));
    ASSERT_FALSE(app->ActiveDocumentWindow()->IsModified());
    ASSERT_TRUE(app->OnCommand(kCmdAutocalibrate));
    auto* dialog = app->MainFrame()->findChild<CSiltaAutocalibrateDlg*>();
    ASSERT_NE(dialog, nullptr);
    dialog->RangeEdit(kRingMics).clear();
    QTest::keyClicks(&dialog->RangeEdit(kRingMics), QStringLiteral("1-4"));
    prompt.answers = {PromptAnswer::kYes};  // "Reset calibrator?" unless it is the first Start
    dialog->StartButton().click();
    ASSERT_TRUE(dialog->IsRunning());
    prompt.messages.clear();
    // Turns null when the window is destroyed, which the raw pointer cannot show.
    const QPointer<CSiltaAutocalibrateDlg> kept(dialog);
    // Replaces the whole list, so a Yes left over because the reset question was not asked cannot
    // answer the save question.
    prompt.answers = {PromptAnswer::kCancel};
    EXPECT_TRUE(app->OnCommand(kCmdAppExit));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Save changes to ring.tqs?"));
    ASSERT_EQ(app->Documents().size(), 1u);
    EXPECT_TRUE(app->ActiveDocumentWindow()->IsModified());
    // An object given to deleteLater lives until this event is delivered. Forcing it here exposes
    // a window that the cancelled exit had already scheduled for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(kept.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->IsRunning());

    prompt.messages.clear();
    prompt.answers = {PromptAnswer::kYes};
    EXPECT_TRUE(app->OnCommand(kCmdAppExit));
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Save changes to ring.tqs?"));
    EXPECT_TRUE(app->Documents().empty());

    // Reads the script back from disk into a separate document, so the check covers the saved file
    // and not the client's memory. The host is declared first so that it outlives the document.
    CSiltaNullDocumentHost host;
    CSiltaDocTqs reopened(host);
    ASSERT_TRUE(reopened.OnOpenDocument(script));
    EXPECT_EQ(reopened.autocalibrateSetup.ranges[kRingMics], u"1-4");
}

}  // namespace
}  // namespace silta::test
