#pragma once
// The whole client offscreen against the real server on a simulated ring, its dialogs
// answered in the order they open: each dialog the application runs takes the next
// queued answer (the log-in prompt gets the Administrator's password, the Connecting
// dialog ends itself), so that a test drives the real dialogs through the application's
// commands.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>

#include <deque>
#include <functional>

#include "client/core/app/app_command_ids.h"
#include "client/window/log/log_window.h"
#include "client/widgets/list_control.h"
#include "tests/client/window/client_on_ring.h"

namespace silta::test {

class ServerDialogsOnRing : public ClientOnRing {
protected:
    using Answer = std::function<int(QDialog&)>;

    explicit ServerDialogsOnRing(const char* ringText = kThreeDeviceRing, SimulatedLine line = SimulatedLine::kSerial)
        : ClientOnRing(ringText, line) {}

    void SetUp() override {
        ClientOnRing::SetUp();
        MachineDword("CheckOnlineModeAtStartup", 0);
        MachineDword("WorkstationMode", 0);
        answerDialog = [this](QDialog& dialog) {
            if (qobject_cast<CSiltaCommunicationDlg*>(&dialog)) return dialog.exec();
            if (qobject_cast<CSiltaLoginDlg*>(&dialog) && !qobject_cast<CSiltaLoginDeniedDlg*>(&dialog)) {
                Show(dialog);
                Retype(dialog, "password", Q(kAdminPassword));
                Click(dialog, "ok");
                return dialog.result();
            }
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected " << dialog.metaObject()->className();
                return int(QDialog::Rejected);
            }
            const Answer answer = std::move(answers.front());
            answers.pop_front();
            Show(dialog);
            return answer(dialog);
        };
    }

    static void Show(QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // Runs a command of the application, which must be enabled; every queued answer is used.
    void RunCommand(uint32_t id) {
        const auto ui = app->OnUpdateCommand(id);
        ASSERT_TRUE(ui && ui->enabled) << id;
        dialogs.clear();
        EXPECT_TRUE(app->OnCommand(id));
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers left";
        answers.clear();
    }

    // The dialogs the last command opened, less the Connecting dialogs.
    std::vector<std::string> Asked() const {
        std::vector<std::string> out;
        for (const std::string& name : dialogs)
            if (name != "silta::CSiltaCommunicationDlg") out.push_back(name);
        return out;
    }

    // Every text of the client's log window.
    QStringList LogTexts() {
        CSiltaLogDlg& log = app->MainFrame()->LogWindow();
        (void)log.Flush();
        QStringList out;
        CSiltaListCtrl& list = log.List();
        for (int r = 0; r < list.RowCount(); ++r)
            for (int c = 0; c < list.columnCount(); ++c) out.push_back(list.topLevelItem(r)->text(c));
        return out;
    }

    std::deque<Answer> answers;
};

}  // namespace silta::test
