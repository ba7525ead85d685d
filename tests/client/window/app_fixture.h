#pragma once
// A whole client application for window tests: its own settings folders (machine and
// user scope), a scripted prompt, a fake keyring, a display clock that never waits, and
// a dialog runner that records each dialog and answers as the test says.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/document/document_tqs.h"
#include "client/window/frame/app_dialogs.h"
#include "client/window/frame/application.h"
#include "client/dialogs/communication_dialog.h"
#include "platform/settings_store.h"
#include "tests/client/core/options/secret_store_fake.h"
#include "tests/client/dialogs/communication_dialog_test_clock.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {

class AppFixture : public ::testing::Test {
protected:
    AppFixture()
        : root_(std::filesystem::path(::testing::TempDir()) /
                ("app_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "etc");
        std::filesystem::create_directories(root_ / "config");
        std::filesystem::create_directories(root_ / "files");
        ::setenv("SILTAVOX_SYSTEM_DIR", (root_ / "etc").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        clock.advanceOnCall = true;
        // Nothing asks at start-up unless a test says so.
        MachineDword("CheckOnlineModeAtStartup", 0);
    }
    ~AppFixture() override {
        CloseApp();
        std::filesystem::remove_all(root_);
    }

    // Ends the client; one that quit leaves the process's event loops working again.
    void CloseApp() {
        const bool quit = app && app->Quitting();
        app.reset();
        if (quit) ClearQuit();
    }

    static constexpr std::string_view kClientKey = "Software\\Siltavox\\Client";

    SettingsStore Machine() const { return SettingsStore(root_ / "etc"); }
    SettingsStore User() const { return SettingsStore(root_ / "config" / "siltavox"); }
    void MachineDword(std::string_view name, uint32_t value) {
        SettingsStore machine = Machine();
        ASSERT_TRUE(machine.WriteDword(kClientKey, name, value));
    }
    void UserString(std::string_view section, std::string_view name, const std::filesystem::path& value) {
        SettingsStore user = User();
        std::string key(kClientKey);
        key.append(1, '\\').append(section);
        ASSERT_TRUE(user.WriteString(key, name, value.u16string()));
    }
    std::filesystem::path File(std::string_view name) const { return root_ / "files" / name; }

    // A configuration script with one device, written by the client's own writer.
    std::filesystem::path WriteScript(std::string_view name, uint8_t type = 5) {
        CSiltaNullDocumentHost host;
        CSiltaDocTqs document(host);
        {
            CSiltaNetworkLock lock(document.network);
            EXPECT_TRUE(document.network.SetDevice(type, 0));
        }
        const std::filesystem::path path = File(name);
        EXPECT_TRUE(document.OnSaveDocument(path));
        return path;
    }

    CSiltaApp& MakeApp() {
        CloseApp();
        CSiltaAppEnvironment environment;
        environment.prompt = &prompt;
        environment.secrets = secrets;
        environment.clock = &clock;
        environment.runDialog = [this](QDialog& dialog) {
            dialogs.push_back(dialog.metaObject()->className());
            if (answerDialog) return answerDialog(dialog);
            // The Connecting dialog ends itself when its work is done.
            if (qobject_cast<CSiltaCommunicationDlg*>(&dialog)) return dialog.exec();
            return int(QDialog::Rejected);
        };
        app = std::make_unique<CSiltaApp>(std::move(environment));
        PlugInDialogs(*app);
        return *app;
    }

    CSiltaScriptedPrompt prompt;
    std::shared_ptr<FakeSecretStore> secrets = std::make_shared<FakeSecretStore>();
    ManualDisplayClock clock;
    std::vector<std::string> dialogs;
    std::function<int(QDialog&)> answerDialog;
    std::unique_ptr<CSiltaApp> app;

private:
    // The client's quit ends every event loop of the thread, and new ones end at once,
    // until QApplication::exec runs: the program exits there, but the tests after this
    // one share the process and need working loops (dialogs, waits). A run of exec
    // clears that state.
    static void ClearQuit() {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        (void)QCoreApplication::exec();
    }

    std::filesystem::path root_;
};

}  // namespace silta::test
