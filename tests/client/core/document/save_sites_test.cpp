// Every place the client saves a file goes through the one save: the table below has a
// row for each source file that calls it (the sources are read to check that none is
// missing and that nothing writes a file another way), and each row is run against a
// link, a link to nothing, a read-only folder and a full disk. The settings store row
// stands for every setting the client keeps (options, window layout, recent files,
// control registrations): they are all its key files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/core/document/csv_export.h"
#include "client/core/document/document_tqs.h"
#include "client/core/document/legacy_document.h"
#include "client/core/document/legacy_save.h"
#include "client/core/session/log_window_file.h"
#include "platform/settings_store.h"
#include "tests/client/core/document/macro_test_host.h"
#include "tests/support/save_faults.h"
#include "tests/support/shared_save_sites.h"
#include "tests/support/source_scan.h"

namespace silta::test {
namespace {

namespace fs = std::filesystem;

// A save dialog that keeps the name it proposes.
class SaveSiteLegacyHost : public ISiltaLegacyDocumentHost {
public:
    bool PromptScriptFileName(ScriptSaveTitle, std::u16string&) override { return true; }
};

class SaveSiteScriptHost : public ISiltaLegacySaveHost {
public:
    bool PromptScriptFileName(ScriptSaveTitle, std::u16string&) override { return true; }
    std::u16string WriteConfigurationScript() override { return u"\uFEFF/* saved */"; }
    void SetPathName(std::u16string_view) override {}
};

std::vector<SaveSite> ClientSaveSites() {
    std::vector<SaveSite> sites = SharedSaveSites();
    sites.insert(sites.end(), {
        {"client/core/document/document_script_io.cpp", "a configuration document",
         [](const fs::path& dir) { return dir / "show.tqs"; },
         [](const fs::path& dir) {
             RecordingDocumentHost host;
             CSiltaDocTqs doc(host);
             return doc.OnSaveDocument(dir / "show.tqs");
         }},
        {"client/core/document/document_macros_file.cpp", "a macro file",
         [](const fs::path& dir) { return dir / "show.tqm"; },
         [](const fs::path& dir) {
             MacroDocumentHost host;
             CSiltaDocTqs doc(host);
             return doc.SaveMacroFile(dir / "show.tqm");
         }},
        {"client/core/document/legacy_save.cpp", "a legacy document saved as a script",
         [](const fs::path& dir) { return dir / "old.tqs"; },
         [](const fs::path& dir) {
             SaveSiteScriptHost host;
             return DoSaveLegacyDocument(host, (dir / "old.tqc").u16string(), (dir / "old.tqs").u16string(), false);
         }},
        {"client/core/document/legacy_document.cpp", "a legacy document's Save As",
         [](const fs::path& dir) { return dir / "copy.tqs"; },
         [](const fs::path& dir) {
             RecordingDocumentHost host;
             SaveSiteLegacyHost legacy;
             CSiltaDocTqc doc(host, legacy);
             return doc.DoSave((dir / "copy.tqs").u16string(), false);
         }},
        {"client/core/document/csv_export.cpp", "a CSV export",
         [](const fs::path& dir) { return dir / "show.csv"; },
         [](const fs::path& dir) {
             CSiltaNetwork network;
             return CSiltaCSVExporter(u"Show.tqs").Export(dir / "show.csv", network, 0);
         }},
        {"client/core/session/log_window_file.cpp", "the saved log",
         [](const fs::path& dir) { return dir / "log.txt"; },
         [](const fs::path& dir) {
             const std::vector<CSiltaLogEntry> rows = {{u"Online.", u"Info", u"Dec 14, 09:05:07"}};
             return SaveLogFile(dir / "log.txt", rows);
         }},
        {"platform/settings_store.cpp", "the client's settings",
         [](const fs::path& dir) { return dir / "Software" / "Siltavox" / "Client.ini"; },
         [](const fs::path& dir) {
             SettingsStore store(dir);
             return store.WriteDword("Software\\Siltavox\\Client", "OnlineMode", 1);
         }},
    });
    return sites;
}

TEST(ClientSaveSites, TheTableHasEveryPlaceThatSavesAndNothingWritesAnotherWay) {
    const auto root = SourceRoot();
    ASSERT_TRUE(root) << "the build folder names no source tree";
    ExpectTheTableHasEveryPlaceThatSaves(*root, {"platform", "model", "script", "client", "controls"},
                                         ClientSaveSites());
}

TEST(ClientSaveSites, EverySaveWritesThroughLinksAndKeepsTheOldFileOnAFault) {
    ExpectEverySaveWritesThroughLinksAndKeepsTheOldFile(ClientSaveSites());
}

}  // namespace
}  // namespace silta::test
