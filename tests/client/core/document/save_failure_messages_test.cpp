// A failed save says which file and why, and the document stays: every save the document
// and its macro files make from a command (macro file Save, Save As and the save asked
// for on closing; a legacy document's Save As) against a read-only folder, a file-size
// limit, a folder where the file goes, a link into a folder that does not exist and a
// full disk.

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "client/core/document/legacy_document.h"
#include "platform/atomic_file.h"
#include "tests/client/core/document/macro_test_host.h"
#include "tests/support/save_fault_scopes.h"
#include "tests/support/text.h"

namespace silta::test {
namespace {

namespace fs = std::filesystem;

// The legacy document's Save As dialog keeps the name given.
class KeepNameLegacyHost : public ISiltaLegacyDocumentHost {
public:
    bool PromptScriptFileName(ScriptSaveTitle, std::u16string&) override { return true; }
};

std::u16string Expected(std::u16string_view what, const fs::path& file, int error) {
    const std::string detail = ShownSavePath(file) + ": " + std::strerror(error) + ".";
    return std::u16string(what) + u"\n\n" + fs::path(detail).u16string();
}

struct SaveRoute {
    const char* name;
    const char* file;        // below the folder
    std::u16string_view what;
    // Makes the save to `file` in the fixture's folder; the messages it showed.
    std::function<std::vector<std::u16string>(const fs::path& file, const std::function<void()>& fault)> run;
};

std::vector<std::u16string> MessagesOf(const RecordingDocumentHost& host) {
    std::vector<std::u16string> texts;
    for (const auto& m : host.messages) texts.push_back(m.text);
    return texts;
}

// A document with a macro file loaded from `file`'s folder, one macro and the buttons moved.
std::vector<std::u16string> WithMacroFile(const fs::path& file, const std::function<void(MacroDocumentFixture&)>& save) {
    MacroDocumentFixture f;
    const fs::path loaded = file.parent_path() / "show.tqm";
    EXPECT_TRUE(WriteScriptTextFile(loaded, MacroFileText(u"", u"\r\nMacro(\"Fade\", 3, False)\r\n{\r\n}\r\n")));
    EXPECT_TRUE(f.doc.LoadMacroFile(loaded, false));
    f.Macros().buttonsChanged = true;
    save(f);
    EXPECT_EQ(f.doc.macroFileOpen, 1u) << "the macro file stays open";
    return MessagesOf(f.host);
}

const std::vector<SaveRoute>& Routes() {
    static const std::vector<SaveRoute> routes = {
        {"macro file Save", "show.tqm", u"Failed to save macor file.",
         [](const fs::path& file, const std::function<void()>& fault) {
             return WithMacroFile(file, [&](MacroDocumentFixture& f) {
                 fault();
                 f.doc.OnSaveMacroFile();
             });
         }},
        {"macro file Save As", "other.tqm", u"Failed to save macro file.",
         [](const fs::path& file, const std::function<void()>& fault) {
             return WithMacroFile(file, [&](MacroDocumentFixture& f) {
                 f.Macros().saveChoice = file;
                 fault();
                 f.doc.OnSaveMacroFileAs();
             });
         }},
        {"macro file closing, saved", "show.tqm", u"Failed to save macro file.",
         [](const fs::path& file, const std::function<void()>& fault) {
             return WithMacroFile(file, [&](MacroDocumentFixture& f) {
                 f.host.answers.push_back(DocumentAnswer::kYes);
                 fault();
                 f.doc.OnCloseMacroFile();
             });
         }},
        {"legacy document Save As", "copy.tqs", u"Failed to save document.",
         [](const fs::path& file, const std::function<void()>& fault) {
             RecordingDocumentHost host;
             KeepNameLegacyHost legacy;
             CSiltaDocTqc doc(host, legacy);
             fault();
             EXPECT_FALSE(doc.DoSave(file.u16string(), true));
             return MessagesOf(host);
         }},
    };
    return routes;
}

TEST(SaveFailureMessages, EveryRouteSaysTheFileAndWhyForEveryFault) {
    for (const SaveRoute& route : Routes()) {
        for (const SaveFaultHere fault : kAllSaveFaultsHere) {
            SCOPED_TRACE(std::string(route.name) + " with " + std::string(SaveFaultHereName(fault)));
            const TempFolder dir;
            const fs::path file = dir.Path() / route.file;
            std::unique_ptr<ScopedSaveFaultHere> scope;
            const std::vector<std::u16string> shown = route.run(file, [&] {
                scope = std::make_unique<ScopedSaveFaultHere>(fault, file);
                ASSERT_TRUE(scope->Ok()) << "the fault could not be set up";
            });
            scope.reset();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(Narrow(shown[0]), Narrow(Expected(route.what, file, SaveFaultHereErrno(fault))));
        }
    }
}

// A disk with no room, for real: a small memory file system mounted on the folder in a
// child of its own (root only), filled before the save. The child sends the message back.
TEST(SaveFailureMessages, EveryRouteSaysTheDiskIsFull) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    for (const SaveRoute& route : Routes()) {
        SCOPED_TRACE(route.name);
        const TempFolder dir;
        const fs::path file = dir.Path() / route.file;
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            const std::string where = dir.Path().string();
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k") != 0)
                ::_exit(3);
            const std::vector<std::u16string> shown = route.run(file, [&] {
                std::ofstream fill(dir.Path() / "fill", std::ios::binary);
                const std::string block(4096, 'x');
                while (fill.write(block.data(), std::streamsize(block.size())) && fill.flush()) {
                }
            });
            const std::string text = shown.size() == 1 ? Narrow(shown[0]) : std::to_string(shown.size()) + " messages";
            (void)!::write(pipe[1], text.data(), text.size());
            ::_exit(0);
        }
        ::close(pipe[1]);
        std::string said;
        char buffer[512];
        for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
        ::close(pipe[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the full disk could not be set up";
        EXPECT_EQ(said, Narrow(Expected(route.what, file, ENOSPC)));
    }
}

}  // namespace
}  // namespace silta::test
