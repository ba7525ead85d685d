/*
 * Checks the Qt side of the request runner's user interface: message boxes, the log-in forms, the
 * choice dialogs and the progress dialog shown while work runs. Most tests share a fixture that
 * puts a scripted prompt and a hand-driven clock behind one CSiltaRunnerUiQt, so no person or real
 * delay is needed. Log-in dialogs are answered by a function plugged in through SetDialogRunner,
 * which types and clicks in place of a user. The last two tests put a real runner and a scripted
 * peer on top, so a refusal travels from the reply through the form to the next request.
 */
#include "client/window/frame/runner_ui_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <thread>

#include "client/core/connection/commands_server.h"
#include "client/core/runner/runner.h"
#include "client/widgets/prompt_qt.h"
#include "client/dialogs/login_dialog.h"
#include "tests/client/core/runner/runner_fixture.h"
#include "tests/client/dialogs/communication_dialog_test_clock.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta {
namespace {

using test::FakeStatusBar;
using test::ManualDisplayClock;

// Types into an open log-in dialog and closes it with OK, or Cancel when `fields` is none.
CSiltaRunnerUiQt::DialogRunner AnswerLogIn(std::optional<CSiltaLoginFields> fields, std::vector<QString>* shownAs) {
    // The fields are captured by copy, but `shownAs` stays a pointer, so the caller's vector must
    // outlive the dialog runner. Showing the dialog with open() returns at once, where exec()
    // would block before anything could be typed. The click on a button then sets the result that
    // is returned.
    return [fields, shownAs](QDialog& dialog) {
        dialog.open();
        auto* user = dialog.findChild<QLineEdit*>(QStringLiteral("userName"));
        auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("password"));
        // The name is read before it is overwritten, so the record shows what the form was
        // prefilled with, such as "denied al". A null `shownAs` records nothing.
        if (shownAs) {
            const bool denied = qobject_cast<CSiltaLoginDeniedDlg*>(&dialog) != nullptr;
            shownAs->push_back((denied ? QStringLiteral("denied ") : QStringLiteral("login ")) + user->text());
        }
        if (!fields) {
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
            return dialog.result();
        }
        // Key clicks add to the text already there, so the prefilled name and password have to be
        // cleared first.
        user->clear();
        QTest::keyClicks(user, QString::fromStdU16String(fields->userName));
        password->clear();
        QTest::keyClicks(password, QString::fromStdU16String(fields->password));
        auto* remember = dialog.findChild<QCheckBox*>(QStringLiteral("rememberPassword"));
        // A click toggles the box, so it is made only when the present state differs from the
        // wanted one.
        if (remember->isChecked() != fields->rememberPassword) QTest::mouseClick(remember, Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
        return dialog.result();
    };
}

class RunnerUiQt : public ::testing::Test {
protected:
    // The order of these members matters: `ui` is given the prompt, the window and the clock, so
    // it is built after them and destroyed before them.
    test::CSiltaScriptedPrompt prompt;
    ManualDisplayClock clock;
    QWidget window;
    CSiltaRunnerUiQt ui{prompt, &window, &clock};
};

// Style 36 comes three times because there the prompt's answer decides the result, not the style.
// A Retry, for which the runner gets no answer of its own here, comes back as Cancel.
TEST_F(RunnerUiQt, MessageBoxesGoToThePromptWithTheirTextAndStyle) {
    struct Case {
        uint32_t style;
        PromptAnswer prompted;
        RunnerAnswer answer;
    };
    for (const Case c : {Case{0, PromptAnswer::kOk, RunnerAnswer::kOk}, Case{16, PromptAnswer::kOk, RunnerAnswer::kOk},
                         Case{48, PromptAnswer::kOk, RunnerAnswer::kOk}, Case{64, PromptAnswer::kOk, RunnerAnswer::kOk},
                         Case{36, PromptAnswer::kYes, RunnerAnswer::kYes}, Case{36, PromptAnswer::kNo, RunnerAnswer::kNo},
                         Case{36, PromptAnswer::kCancel, RunnerAnswer::kCancel},
                         Case{5, PromptAnswer::kRetry, RunnerAnswer::kCancel}}) {
        SCOPED_TRACE(c.style);
        // The fixture's prompt lives through all the cases, so its record is emptied for the count
        // of one message to hold in each.
        prompt.messages.clear();
        prompt.answers = {c.prompted};
        EXPECT_EQ(ui.ShowMessage(u"Proceed anyway?\n\u00c4 ID 3", c.style), c.answer);
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Proceed anyway?\n\u00c4 ID 3"));
        EXPECT_EQ(prompt.messages[0].style, c.style);
    }
}

// Uses the real prompt instead of the scripted one, so an actual QMessageBox is built from the
// style: 36, for instance, must give the question icon with Yes and No.
TEST(RunnerUiQtMessageBox, EachStyleShowsItsIconAndButtons) {
    struct Case {
        uint32_t style;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton clicked;
        RunnerAnswer answer;
    };
    const Case cases[] = {
        {0, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, RunnerAnswer::kOk},
        {16, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, RunnerAnswer::kOk},
        {48, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, RunnerAnswer::kOk},
        {64, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, RunnerAnswer::kOk},
        {36, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, RunnerAnswer::kYes},
        {36, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, RunnerAnswer::kNo},
    };
    CSiltaQtPrompt prompt;
    CSiltaRunnerUiQt ui(prompt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // ShowMessage blocks until the box is closed, so the answer is queued before the call.
        // `seen` proves that the checks in the callback ran at all.
        bool seen = false;
        // The box is modal: it is answered from the event loop it runs.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen = true;
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->standardButtons(), c.buttons);
            EXPECT_EQ(box->text(), QStringLiteral("Cannot export configuration"));
            box->button(c.clicked)->click();
        });
        EXPECT_EQ(ui.ShowMessage(u"Cannot export configuration", c.style), c.answer);
        EXPECT_TRUE(seen);
    }
}

// LogIn both reads and writes its fields: they prefill the form, OK replaces them with what was
// typed, and Cancel must leave them as they were. With "al" passed in and "bo" typed, the result
// is "bo" after OK and still "al" after Cancel.
TEST_F(RunnerUiQt, LogInShowsTheFormAskedForAndTakesWhatWasTyped) {
    struct Case {
        bool denied;
        std::optional<CSiltaLoginFields> typed;
    };
    const CSiltaLoginFields set{u"al", u"pw", false};
    for (const Case& c : {Case{false, CSiltaLoginFields{u"bo", u"new", true}}, Case{true, CSiltaLoginFields{u"cy", u"x", false}},
                          Case{false, std::nullopt}, Case{true, std::nullopt}}) {
        SCOPED_TRACE(testing::Message() << c.denied << " " << c.typed.has_value());
        std::vector<QString> shownAs;
        ui.SetDialogRunner(AnswerLogIn(c.typed, &shownAs));
        // A fresh copy for each case, as LogIn may change it.
        CSiltaLoginFields fields = set;
        EXPECT_EQ(ui.LogIn(fields, c.denied), c.typed.has_value());
        EXPECT_EQ(shownAs, std::vector<QString>{(c.denied ? QStringLiteral("denied al") : QStringLiteral("login al"))});
        const CSiltaLoginFields expected = c.typed.value_or(set);
        EXPECT_EQ(fields.userName, expected.userName);
        EXPECT_EQ(fields.password, expected.password);
        EXPECT_EQ(fields.rememberPassword, expected.rememberPassword);
    }
}

// Gives fixed answers that differ from the zeros the test starts with, so a value that was not
// passed through shows up. The candidates are ignored, which lets the test pass empty lists.
class AnsweringChoices final : public ISiltaRunnerChoices {
public:
    bool ChooseDevice(int, const std::vector<CSiltaFoundDevice>&, CSiltaDeviceChoice& choice) override {
        choice = {2, true};
        return true;
    }
    bool ChooseSystemSetup(const std::vector<CSiltaSystemSetupCandidate>&, size_t& chosen) override {
        chosen = 1;
        return true;
    }
    bool ChooseAudioInputMap(const std::vector<CSiltaAudioInputMapCandidate>&, size_t& chosen) override {
        chosen = 3;
        return true;
    }
    bool ResolveMultiEmulation(const CSiltaMultiEmulationTable&, uint32_t& answer) override {
        answer = 0x0102;
        return true;
    }
    CSiltaAbsentDevicesAnswer AskAbsentDevices(std::u16string_view) override { return {true, true}; }
};

TEST_F(RunnerUiQt, ChoicesAnswerCancelUntilTheirDialogsArePluggedIn) {
    AnsweringChoices answering;
    // The element type is spelled out because it cannot be deduced from a null pointer next to an
    // object's address. Null comes first, to check the answers with nothing plugged in.
    for (ISiltaRunnerChoices* choices : std::initializer_list<ISiltaRunnerChoices*>{nullptr, &answering}) {
        const bool plugged = choices != nullptr;
        SCOPED_TRACE(plugged);
        ui.SetChoices(choices);
        CSiltaDeviceChoice device;
        size_t setup = 0, map = 0;
        uint32_t emulation = 0;
        EXPECT_EQ(ui.ChooseDevice(0, {}, device), plugged);
        EXPECT_EQ(ui.ChooseSystemSetup({}, setup), plugged);
        EXPECT_EQ(ui.ChooseAudioInputMap({}, map), plugged);
        EXPECT_EQ(ui.ResolveMultiEmulation({}, emulation), plugged);
        const CSiltaAbsentDevicesAnswer absent = ui.AskAbsentDevices(u"absent");
        EXPECT_EQ(absent.discard, plugged) << "Cancel is Keep";
        EXPECT_EQ(absent.remember, plugged);
        if (plugged) {
            EXPECT_EQ(device.index, 2u);
            EXPECT_EQ(setup, 1u);
            EXPECT_EQ(map, 3u);
            EXPECT_EQ(emulation, 0x0102u);
        }
    }
    // Cancelling for want of a dialog is silent: it must not turn into a message box.
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(RunnerUiQt, ProgressRunsTheWorkOnAWorkerBehindTheOneConnectingDialog) {
    FakeStatusBar statusBar;
    ui.SetStatusBar(&statusBar);
    // The manual clock moves on by itself when asked for a delay, so the dialog's minimum time
    // does not have to pass for real.
    clock.advanceOnCall = true;
    CSiltaCommunicationDlg& dialog = ui.CommunicationDialog();
    EXPECT_EQ(dialog.parentWidget(), &window);
    for (int run = 0; run < 2; ++run) {
        statusBar.shown.clear();
        std::thread::id worker;
        ASSERT_TRUE(ui.RunWithProgress([&] { worker = std::this_thread::get_id(); }));
        // A default thread id belongs to no thread, so this shows that the work ran before the
        // call returned; the next check shows that it ran off the calling thread.
        EXPECT_NE(worker, std::thread::id{});
        EXPECT_NE(worker, std::this_thread::get_id());
        EXPECT_EQ(statusBar.shown, (QStringList{QStringLiteral("Connecting to Siltavox..."), QStringLiteral("Ready")}));
        EXPECT_EQ(statusBar.text, QStringLiteral("Ready"));
        // The same address after both runs means the dialog is reused, not made anew.
        EXPECT_EQ(&ui.CommunicationDialog(), &dialog);
    }
    EXPECT_EQ(clock.delaysAsked.size(), 2u) << "each run stays up its minimum";
}

// Qt deletes a child widget with its parent, and QPointer turns null when that happens. The ui
// must notice this too, or it would hand out a dangling reference on the next request for the
// dialog.
TEST(RunnerUiQtOwner, TheConnectingDialogGoesWithItsParent) {
    test::CSiltaScriptedPrompt prompt;
    auto window = std::make_unique<QWidget>();
    CSiltaRunnerUiQt ui(prompt, window.get());
    QPointer<CSiltaCommunicationDlg> dialog = &ui.CommunicationDialog();
    window.reset();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_NE(&ui.CommunicationDialog(), nullptr) << "made again without a parent";
}

// The request runner on these dialogs: a refused password asks again in the
// "Access denied" form, and each attempt runs behind the Connecting dialog.
class RunnerOnQtUi : public RunnerUiQt {
protected:
    // The environment holds plain pointers to the options, server and ui, so these must outlive
    // the runner. It is declared last and therefore destroyed first, and `ui` belongs to the base
    // class, which goes later still.
    RunnerOnQtUi() {
        clock.advanceOnCall = true;
        server.SetAddress(u"127.0.0.1", peer.Port());
        options.name = u"al";
        options.password = u"pw";
        options.CredentialsKnown = true;
        CSiltaRunnerEnvironment env;
        env.options = &options;
        env.server = &server;
        env.ui = &ui;
        runner = std::make_unique<CSiltaRequestRunner>(env);
    }
    test::ScriptedPeer peer;
    CSiltaServer server;
    CSiltaOptions options;
    std::unique_ptr<CSiltaRequestRunner> runner;
};

// The first request goes out as "al" without a form, is refused by the first reply, and opens the
// denied form once. What is typed there, "bo" and "new", goes into the second request, which the
// second reply accepts.
TEST_F(RunnerOnQtUi, RefusedPasswordIsAskedForAgainAndSent) {
    std::vector<QString> shownAs;
    ui.SetDialogRunner(AnswerLogIn(CSiltaLoginFields{u"bo", u"new", false}, &shownAs));
    peer.Script({test::Reply(35, 1), test::Reply(35, 0)});

    CSiltaSCommandSetServerOffline::CIn in;
    EXPECT_TRUE(runner->Run(in, {}, 0));
    EXPECT_EQ(shownAs, std::vector<QString>{QStringLiteral("denied al")});
    ASSERT_TRUE(peer.WaitForAnswered(2));
    std::vector<CSiltaUser> sentAs;
    // A request that cannot be parsed becomes an empty user, so it fails the comparison below
    // instead of reading an empty optional.
    for (const auto& body : peer.Requests()) sentAs.push_back(test::ParseRequest(body).value_or(test::SentRequest{}).user);
    EXPECT_EQ(sentAs, (std::vector<CSiltaUser>{{u"al", u"pw"}, {u"bo", u"new"}}));
    EXPECT_EQ(clock.delaysAsked.size(), 2u) << "both attempts behind the Connecting dialog";
    EXPECT_TRUE(prompt.messages.empty());
}

// One reply is scripted because cancelling must end the run without another attempt. The stored
// password stays "pw", as nothing from a cancelled form may reach the options.
TEST_F(RunnerOnQtUi, ACancelledRefusalEndsWithoutAMessage) {
    ui.SetDialogRunner(AnswerLogIn(std::nullopt, nullptr));
    peer.Script({test::Reply(35, 1)});
    CSiltaSCommandSetServerOffline::CIn in;
    EXPECT_FALSE(runner->Run(in, {}, 0));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(options.password, u"pw");
}

}  // namespace
}  // namespace silta
