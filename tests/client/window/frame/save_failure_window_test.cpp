// A failed save says which file and why, and the client and its document stay: every save
// the window makes from a command (document Save and Save As, File > Export, the log's Save,
// the options' OK) against a read-only folder, a file-size limit, a folder where the file
// goes and a link into a folder that does not exist.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "client/core/app/app_command_ids.h"
#include "client/core/session/log_message.h"
#include "client/widgets/list_control.h"
#include "client/window/frame/application.h"
#include "client/window/frame/main_frame.h"
#include "client/window/log/log_window.h"
#include "platform/atomic_file.h"
#include "tests/client/window/app_fixture.h"
#include "tests/support/save_fault_scopes.h"

namespace silta::test {
namespace {

namespace fs = std::filesystem;

// Each entry of a route table is run against every save fault, and the one message the client then
// shows is compared whole with the expected text. A route names its target file first, the test
// sets the fault up on that file, and only then does the route run its command. One client serves
// all faults of a route, so its document has to outlive each failed save. The next route gets a
// fresh client and script.
class SaveFailureWindow : public AppFixture {
protected:
    // The text is the route's sentence, a blank line, the shown path, a colon, the system's reason
    // and a full stop. With EACCES on Linux it ends in ": Permission denied."
    static QString Said(std::u16string_view what, const fs::path& file, int error) {
        return QString::fromStdU16String(std::u16string(what)) + QStringLiteral("\n\n") +
               QString::fromStdString(ShownSavePath(file) + ": " + std::strerror(error) + ".");
    }
};

struct WindowSaveRoute {
    const char* name;
    // Compared character for character as the first paragraph of the message, so rewording it in
    // the client means changing it here too.
    const char16_t* what;
    // The file the route saves, once the client runs.
    std::function<fs::path(SaveFailureWindow&)> file;
    // Runs the command that saves it.
    std::function<void(SaveFailureWindow&, CSiltaApp&, const fs::path&)> save;
};

// The table's lambdas are not members of the fixture, so they reach its protected helpers through
// these public forwarders. Their static_casts hold because the test that runs the table uses this
// class as its fixture.
class SaveFailureWindowRoutes : public SaveFailureWindow {
public:
    fs::path FileOf(std::string_view name) const { return File(name); }
    fs::path UserOptionsFile() const { return User().Root() / "Software/Siltavox/Client.ini"; }
    CSiltaScriptedPrompt& Prompt() { return prompt; }
    // Ends a dialog with Accepted without running its event loop. The handler stays installed
    // until the test clears it.
    void AcceptDialogs() {
        answerDialog = [](QDialog& dialog) {
            dialog.accept();
            return dialog.result();
        };
    }
};

const std::vector<WindowSaveRoute>& WindowRoutes() {
    static const std::vector<WindowSaveRoute> routes = {
        {"document Save", u"Failed to save document.",
         [](SaveFailureWindow& t) { return static_cast<SaveFailureWindowRoutes&>(t).FileOf("show.tqs"); },
         [](SaveFailureWindow&, CSiltaApp& client, const fs::path&) { EXPECT_TRUE(client.OnCommand(kCmdFileSave)); }},
        {"document Save As", u"Failed to save document.",
         [](SaveFailureWindow& t) { return static_cast<SaveFailureWindowRoutes&>(t).FileOf("copy.tqs"); },
         [](SaveFailureWindow& t, CSiltaApp& client, const fs::path& file) {
             // Queued before the command runs, because the command takes its file name from the
             // scripted prompt.
             static_cast<SaveFailureWindowRoutes&>(t).Prompt().saveFileNames = {QString::fromStdString(file.string())};
             EXPECT_TRUE(client.OnCommand(kCmdFileSaveAs));
         }},
        {"File > Export", u"Cannot export configuration",
         [](SaveFailureWindow& t) { return static_cast<SaveFailureWindowRoutes&>(t).FileOf("show.csv"); },
         [](SaveFailureWindow& t, CSiltaApp& client, const fs::path& file) {
             static_cast<SaveFailureWindowRoutes&>(t).Prompt().saveFileNames = {QString::fromStdString(file.string())};
             EXPECT_TRUE(client.OnCommand(kCmdExport));
         }},
        {"the log's Save", u"Cannot open file",
         [](SaveFailureWindow& t) { return static_cast<SaveFailureWindowRoutes&>(t).FileOf("log.txt"); },
         [](SaveFailureWindow& t, CSiltaApp& client, const fs::path& file) {
             CSiltaLogDlg& log = client.MainFrame()->LogWindow();
             log.Receive({u"Online.", std::u16string(kLogInfo)});
             QCoreApplication::processEvents();
             // A failed ASSERT leaves only this lambda. The test goes on and then stops at its
             // message count, as nothing was saved.
             ASSERT_GT(log.List().RowCount(), 0);
             static_cast<SaveFailureWindowRoutes&>(t).Prompt().saveFileNames = {QString::fromStdString(file.string())};
             log.OnSave();
         }},
        {"the options' OK",
         u"The options could not be stored: they apply until the client ends, and the next start uses the options "
         u"stored before.",
         [](SaveFailureWindow& t) {
             auto& routes = static_cast<SaveFailureWindowRoutes&>(t);
             // Every user value is written again.
             fs::remove(routes.UserOptionsFile());
             return routes.UserOptionsFile();
         },
         [](SaveFailureWindow& t, CSiltaApp& client, const fs::path&) {
             static_cast<SaveFailureWindowRoutes&>(t).AcceptDialogs();
             EXPECT_TRUE(client.OnCommand(kCmdOptions));
         }},
    };
    return routes;
}

TEST_F(SaveFailureWindowRoutes, EveryRouteSaysTheFileAndWhyAndTheDocumentStays) {
    for (const WindowSaveRoute& route : WindowRoutes()) {
        app.reset();
        const fs::path script = WriteScript("show.tqs");
        CSiltaApp& client = MakeApp();
        ASSERT_TRUE(client.InitInstance({QString::fromStdString(script.string())}));
        for (const SaveFaultHere fault : kAllSaveFaultsHere) {
            SCOPED_TRACE(std::string(route.name) + " with " + std::string(SaveFaultHereName(fault)));
            const fs::path file = route.file(*this);
            // Done before the fault exists, since the fault is placed at a path inside this
            // folder.
            fs::create_directories(file.parent_path());
            prompt.messages.clear();
            {
                // The inner braces end the fault before the checks, so the clean-up and the
                // repeated save below run without it.
                const ScopedSaveFaultHere scope(fault, file);
                ASSERT_TRUE(scope.Ok()) << "the fault could not be set up";
                route.save(*this, client, file);
            }
            // Otherwise the options route's accepting handler would answer dialogs of later
            // rounds.
            answerDialog = nullptr;
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_EQ(prompt.messages[0].text, Said(route.what, file, SaveFaultHereErrno(fault)));
            ASSERT_NE(client.ActiveDocumentWindow(), nullptr);
            std::error_code ec;
            // Whatever the fault left at the path goes, a folder included; the error code keeps a
            // failed removal from throwing.
            fs::remove_all(file, ec);
            if (file == script) {
                // For document Save the target is the open document's own file, just removed
                // above. Writing it again gives the next fault an existing file to start from.
                ASSERT_TRUE(client.ActiveDocumentWindow()->Document().OnSaveDocument(script));
            }
        }
    }
}

}  // namespace
}  // namespace silta::test
