#include "client/dialogs/communication_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <future>
#include <thread>

#include "tests/client/dialogs/communication_dialog_test_clock.h"

namespace silta {
namespace {

using test::FakeStatusBar;
using test::ManualDisplayClock;
using ms = std::chrono::milliseconds;

// A work that holds its worker until the test lets it end.
class HeldWork {
public:
    std::function<bool()> Work(bool result) {
        return [this, result] {
            workerThread = std::this_thread::get_id();
            release_.get_future().wait();
            returned = true;
            return result;
        };
    }
    void Release() { release_.set_value(); }
    std::atomic<std::thread::id> workerThread{};
    std::atomic<bool> returned{false};

private:
    std::promise<void> release_;
};

class CommunicationDialog : public ::testing::Test {
protected:
    ManualDisplayClock clock;
    FakeStatusBar statusBar;
    CSiltaCommunicationDlg dialog{nullptr, &clock, &statusBar};

    // The worker's queued result has reached the dialog.
    bool WaitForDone() {
        return QTest::qWaitFor([&] { return clock.PendingCount() > 0 || !dialog.IsRunning(); }, 10000);
    }
};

TEST_F(CommunicationDialog, ShowsItsTextsAndTellsTheStatusBarWhileTheWorkRuns) {
    HeldWork held;
    ASSERT_TRUE(dialog.Open(held.Work(true)));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Connecting to Siltavox..."));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("text"))->text(), QStringLiteral("Looking for Siltavox"));
    EXPECT_EQ(statusBar.text, QStringLiteral("Connecting to Siltavox..."));

    held.Release();
    ASSERT_TRUE(WaitForDone());
    clock.Advance(CSiltaCommunicationDlg::kMinimumDisplay);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(statusBar.text, QStringLiteral("Ready")) << "the saved text comes back";
    EXPECT_NE(held.workerThread, std::this_thread::get_id()) << "the work runs on a worker";
}

TEST_F(CommunicationDialog, StaysUpForTheRestOfTheMinimumAfterAFastWork) {
    struct Case {
        ms workTime;
        ms expectedRest;  // none asked for: zero
    };
    for (const Case c : {Case{ms(0), ms(1200)}, Case{ms(100), ms(1100)}, Case{ms(1199), ms(1)},
                         Case{ms(1200), ms(0)}, Case{ms(5000), ms(0)}}) {
        SCOPED_TRACE(c.workTime.count());
        clock.delaysAsked.clear();
        HeldWork held;
        QSignalSpy finished(&dialog, &QDialog::finished);
        ASSERT_TRUE(dialog.Open(held.Work(true)));
        clock.Advance(c.workTime);
        held.Release();
        ASSERT_TRUE(WaitForDone());
        if (c.expectedRest == ms(0)) {
            EXPECT_TRUE(clock.delaysAsked.empty());
            EXPECT_EQ(finished.count(), 1);
            continue;
        }
        ASSERT_EQ(clock.delaysAsked, std::vector<ms>{c.expectedRest});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(finished.count(), 0);
        clock.Advance(c.expectedRest - ms(1));
        EXPECT_TRUE(dialog.isVisible()) << "one millisecond early";
        clock.Advance(ms(1));
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST_F(CommunicationDialog, EndsOnTheGuiThreadWithTheWorkersResult) {
    for (const bool result : {true, false}) {
        SCOPED_TRACE(result);
        HeldWork held;
        std::atomic<bool> endedOnGuiThread{false};
        QSignalSpy finished(&dialog, &QDialog::finished);
        const auto connection = QObject::connect(&dialog, &QDialog::finished, [&] {
            endedOnGuiThread = QThread::currentThread() == QApplication::instance()->thread();
        });
        ASSERT_TRUE(dialog.Open(held.Work(result)));
        clock.Advance(ms(2000));
        held.Release();
        // The result arrives as a queued call: nothing ends before the event loop runs.
        while (!held.returned) std::this_thread::yield();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 10000));
        EXPECT_EQ(finished.at(0).at(0).toInt(), result ? 1 : 0);
        EXPECT_TRUE(endedOnGuiThread);
        QObject::disconnect(connection);
    }
}

TEST_F(CommunicationDialog, EscapeAndTheCloseBoxDoNotEndItWhileTheWorkRuns) {
    HeldWork held;
    ASSERT_TRUE(dialog.Open(held.Work(true)));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Open([] { return true; })) << "one run at a time";

    held.Release();
    ASSERT_TRUE(WaitForDone());
    clock.Advance(CSiltaCommunicationDlg::kMinimumDisplay);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsRunning());
}

TEST_F(CommunicationDialog, ModalRunReturnsTheWorksResultAndRunsAgain) {
    clock.advanceOnCall = true;
    for (const bool result : {true, false, true}) {
        SCOPED_TRACE(result);
        clock.delaysAsked.clear();
        std::thread::id worker;
        const std::optional<bool> answer = dialog.Run([&] {
            worker = std::this_thread::get_id();
            return result;
        });
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, result);
        EXPECT_NE(worker, std::this_thread::get_id());
        EXPECT_EQ(clock.delaysAsked, std::vector<ms>{CSiltaCommunicationDlg::kMinimumDisplay});
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(statusBar.text, QStringLiteral("Ready"));
    }
}

TEST_F(CommunicationDialog, AWorkThatThrowsEndsTheRunWithFalse) {
    clock.advanceOnCall = true;
    const std::optional<bool> answer = dialog.Run([]() -> bool { throw std::runtime_error("lost"); });
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(*answer);
}

// The client's quit ends the modal loop from outside, while the run waits or before it
// starts: the run ends with false and the dialog, hidden, is no modal window any more (a
// window left on the application's modal list outlives the dialog and blocks or breaks
// every window shown after it).
TEST_F(CommunicationDialog, ARunTheQuitEndsLeavesNoModalWindowBehind) {
    clock.advanceOnCall = true;
    for (const bool beforeTheRun : {false, true}) {
        SCOPED_TRACE(beforeTheRun ? "quit before the run" : "quit during the run");
        // The work ends only after the quit: its result never reaches the loop.
        HeldWork held;
        const auto quit = [&held] {
            QCoreApplication::exit(0);
            held.Release();
        };
        if (beforeTheRun) quit();
        else QTimer::singleShot(0, qApp, quit);
        const std::optional<bool> answer = dialog.Run(held.Work(true));
        ASSERT_TRUE(answer.has_value());
        EXPECT_FALSE(*answer);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
        // The quit ends here: the loops of the later tests run.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        (void)QCoreApplication::exec();
    }
}

}  // namespace
}  // namespace silta
