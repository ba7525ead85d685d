#pragma once
// The whole client offscreen against the real SiltaServer -debug on a simulated ring: its
// own start-up reopens the ring's configuration script (the last document of the recent
// list), and the real log-in and mode dialogs are driven with QTest.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "client/window/frame/child_frame.h"
#include "client/dialogs/login_dialog.h"
#include "client/window/frame/main_frame.h"
#include "client/dialogs/modes_dialog.h"
#include "client/window/pages/page_view.h"
#include "client/window/tree/tree_view.h"
#include "tests/client/core/session/e2e_client.h"
#include "tests/client/window/app_fixture.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/server_process.h"
#include "tests/support/sim_rings.h"
#include "tests/support_ring/ring_script.h"
#include "tests/support_gui/clicks.h"
#include "tests/support_gui/qt_text.h"

namespace silta::test {


// Types `text` over the edit's contents as a person would.
inline void Retype(QDialog& dialog, const char* name, const QString& text) {
    auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

inline void Click(QDialog& dialog, const char* name) {
    auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Whether a file under `root` (or `root` itself) holds `text`.
inline bool HasFile(const std::filesystem::path& root, const std::string& text) {
    if (!std::filesystem::exists(root)) return false;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_regular_file(root)) files.push_back(root);
    else
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.is_regular_file()) files.push_back(entry.path());
    for (const std::filesystem::path& file : files) {
        const auto& entry = file;
        std::ifstream in(entry, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (content.find(text) != std::string::npos) return true;
    }
    return false;
}

class ClientOnRing : public AppFixture {
protected:
    // `ringText` in the simulator's ring-file form; the server reaches it over `line`.
    explicit ClientOnRing(const char* ringText = kThreeDeviceRing, SimulatedLine line = SimulatedLine::kSerial)
        : ringText_(ringText), ring{ringText, {}, {}, line} {}

    void SetUp() override {
        ASSERT_NE(ring.Port(), 0);
        sim::SimRingDescription description;
        std::string error;
        ASSERT_TRUE(sim::ParseRing(ringText_, description, error)) << error;
        ASSERT_TRUE(WriteRingScript(std::move(description), script, error)) << error;
        UserString("Recent File List", "File1", script);
        MachineDword("CheckOnlineModeAtStartup", 1);
        MachineDword("SocketPort", ring.Port());
        SettingsStore machine = Machine();
        ASSERT_TRUE(machine.WriteString(kClientKey, "Server", u"127.0.0.1"));
        ASSERT_TRUE(machine.WriteString(kClientKey, "UserName", u"Administrator"));
    }

    // The modes dialog: `password` typed when given, online chosen, OK. The denied
    // log-in: the right password, OK.
    void AnswerDialogs(std::optional<QString> password) {
        answerDialog = [password](QDialog& dialog) {
            if (qobject_cast<CSiltaModesDlg*>(&dialog)) {
                dialog.show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
                if (password) Retype(dialog, "password", *password);
                ClickRadio(dialog.findChild<QRadioButton*>(QStringLiteral("online")));
                Click(dialog, "ok");
                return dialog.result();
            }
            if (qobject_cast<CSiltaLoginDeniedDlg*>(&dialog)) {
                dialog.show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
                Retype(dialog, "password", Q(kAdminPassword));
                Click(dialog, "ok");
                return dialog.result();
            }
            return dialog.exec();
        };
    }

    // The tree lists the ring's three devices; the devices with links show their count.
    void ExpectRingInTree() {
        CSiltaChildFrame& frame = *app->ActiveDocumentWindow()->Frame();
        QTreeWidget& tree = frame.Tree();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return tree.topLevelItemCount() == 1 && tree.topLevelItem(0)->childCount() == 3 &&
                   tree.topLevelItem(0)->child(0)->text(0).contains(QStringLiteral(" link"));
        }, 10000)) << ring.Stderr();
        const QString first = tree.topLevelItem(0)->child(0)->text(0);
        EXPECT_TRUE(first.startsWith(QStringLiteral("ID 1 - "))) << first.toStdString();
        EXPECT_TRUE(first.endsWith(QStringLiteral(" (2 links)")) || first.endsWith(QStringLiteral(" (1 link)")))
            << first.toStdString();
        tree.setCurrentItem(tree.topLevelItem(0)->child(0));
        EXPECT_EQ(frame.PageView().TabTexts(), (std::vector<std::u16string>{u"Inputs", u"Outputs", u"Matrix"}));
    }

    // Closing the main window leaves online mode; shutdown saves the options, and the
    // password is in none of the settings files.
    void CloseAndExpectSaved() {
        prompt.answers = {PromptAnswer::kNo, PromptAnswer::kNo};
        EXPECT_TRUE(app->MainFrame()->close());
        EXPECT_FALSE(app->IsOnline());
        EXPECT_TRUE(app->Documents().empty());
        app->ExitInstance();
        EXPECT_EQ(Machine().ReadDword(kClientKey, "OnlineMode"), 1u);
        EXPECT_FALSE(HasFile(User().Root(), "admin-pw"));
        EXPECT_FALSE(HasFile(Machine().Root() / "Software/Siltavox/Client.ini", "admin-pw"));
    }

    // The client started in workstation mode with the installation's default
    // Administrator password, online chosen: it sends its network, then goes online.
    void StartInWorkstationMode() {
        MachineDword("WorkstationMode", 1);
        WriteServerSettings(Machine().Root());  // the default Administrator password
        {
            SettingsStore machine = Machine();
            ASSERT_TRUE(machine.WriteDword("Software\\Siltavox\\Server", "SocketPort", ring.Port()));
        }
        AnswerDialogs(std::nullopt);
        CSiltaApp& client = MakeApp();
        ASSERT_TRUE(client.InitInstance({}));
    }

    // The client started with the server's network already online (put there by an
    // administrator): the log-in with the password, online chosen.
    void StartOnline() {
        MachineDword("WorkstationMode", 0);
        PutServerOnline();
        AnswerDialogs(Q(kAdminPassword));
        CSiltaApp& client = MakeApp();
        ASSERT_TRUE(client.InitInstance({}));
        ASSERT_TRUE(client.IsOnline()) << ring.Stderr();
    }

    // A second client online beside this one.
    void GoOnlineAsAdministrator(Client& other) {
        other.options.WorkstationMode = 0;
        other.options.CredentialsKnown = false;
        other.ui.logins.push_back(CSiltaLoginFields{u"Administrator", kAdminPassword, false});
        other.GoOnline();
        ASSERT_TRUE(other.session.IsRunning()) << ring.Stderr();
    }

    // An administrator puts the server's network online, as before the client starts.
    void PutServerOnline() {
        Client admin(ring.Port());
        admin.options.WorkstationMode = 0;
        admin.ui.logins.push_back(CSiltaLoginFields{u"Administrator", kAdminPassword, false});
        SetProcessRequestRunner(&admin.runner());
        admin.commands.OnServerOnline();
        SetProcessRequestRunner(nullptr);
    }

    // The server online, this client started online, and `other` online as Administrator.
    void StartOnlineWith(Client& other) {
        ASSERT_NO_FATAL_FAILURE(StartOnline());
        ASSERT_NO_FATAL_FAILURE(GoOnlineAsAdministrator(other));
    }

    // Selects `item` in the tree and the tab named `tab`; the page of `kind` once shown.
    QWidget* ShowTab(QTreeWidgetItem* item, PageKind kind, std::u16string_view tab) {
        if (item == nullptr) return nullptr;
        CSiltaChildFrame& frame = *app->ActiveDocumentWindow()->Frame();
        frame.Tree().setCurrentItem(item);
        const std::vector<std::u16string> tabs = frame.PageView().TabTexts();
        const auto at = std::find(tabs.begin(), tabs.end(), tab);
        if (at == tabs.end()) return nullptr;
        frame.PageView().TabBar().setCurrentIndex(int(at - tabs.begin()));
        QCoreApplication::processEvents();
        if (frame.PageView().ShownPage() != kind) return nullptr;
        return frame.PageView().PageWidget(kind);
    }

    const char* ringText_;
    SimulatedServer ring;
    const std::filesystem::path script = File("ring.tqs");
};

}  // namespace silta::test
