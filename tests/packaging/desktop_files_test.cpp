// The client's menu entry and file types as the install rules put them in place: the
// entry starts the client on scripts and configuration documents, macro files are text
// that the desktop's text editor opens, and the desktop's own tools accept both files.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QFile>
#include <QXmlStreamReader>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/server_settings.h"

namespace silta::test {
namespace {

const std::string kEntryName = "siltavox-client.desktop";
const std::string kTypesName = "siltavox.xml";

struct FileType {
    std::string glob;
    std::string type;
    std::string comment;
    std::string parent;          // sub-class-of; empty for none
    bool opensInClient = false;  // the client's entry names it
};

const std::vector<FileType> kFileTypes = {
    {"*.tqs", "application/x-siltavox-script", "Siltavox Script", "text/plain", true},
    {"*.tqc", "application/x-siltavox-document", "Siltavox Document", "", true},
    {"*.tqm", "application/x-siltavox-macros", "Siltavox Macros", "text/plain", false},
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a shell command line; its output goes to `output`. The exit status.
int RunShell(const std::string& command, const fs::path& output) {
    const int status = std::system((command + " >'" + output.string() + "' 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::set<std::string> Split(const std::string& list) {
    std::set<std::string> items;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ';');)
        if (!item.empty()) items.insert(item);
    return items;
}

class DesktopFiles : public ::testing::Test {
protected:
    // Installed once for the suite; every case reads the same staging folder.
    static void SetUpTestSuite() {
        stage_ = new TempFolder;
        log_ = stage_->Path() / "install.log";
        installStatus_ = RunShell(std::string("DESTDIR='") + (stage_->Path() / "root").string() + "' '" +
                                 SILTA_CMAKE_COMMAND + "' --install '" + SILTA_BUILD_DIR +
                                 "' --component desktop",
                             log_);
    }
    static void TearDownTestSuite() {
        delete stage_;
        stage_ = nullptr;
    }

    void SetUp() override { ASSERT_EQ(installStatus_, 0) << ReadText(log_); }

    static fs::path DataDir() { return stage_->Path() / "root" / fs::path(SILTA_INSTALLED_DATA_DIR).relative_path(); }
    static fs::path Entry() { return DataDir() / "applications" / kEntryName; }
    static fs::path Types() { return DataDir() / "mime" / "packages" / kTypesName; }
    static fs::path Scratch(const char* name) { return stage_->Path() / name; }

    // The entry's keys; a key given twice is recorded as a failure.
    static std::map<std::string, std::string> EntryKeys() {
        std::map<std::string, std::string> keys;
        std::istringstream in(ReadText(Entry()));
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "[Desktop Entry]");
        while (std::getline(in, line)) {
            if (line.empty() || line.front() == '#') continue;
            const size_t eq = line.find('=');
            EXPECT_NE(eq, std::string::npos) << line;
            if (eq == std::string::npos) continue;
            EXPECT_TRUE(keys.emplace(line.substr(0, eq), line.substr(eq + 1)).second) << "twice: " << line;
        }
        return keys;
    }

    static inline TempFolder* stage_ = nullptr;
    static inline fs::path log_;
    static inline int installStatus_ = -1;
};

TEST_F(DesktopFiles, TheDesktopComponentInstallsTheEntryAndTheTypesOnly) {
    std::set<fs::path> installed;
    for (const auto& e : fs::recursive_directory_iterator(stage_->Path() / "root"))
        if (e.is_regular_file()) installed.insert(e.path());
    EXPECT_EQ(installed, (std::set<fs::path>{Entry(), Types()}));
}

// Macro files load only into an open document: the desktop offers its text editor for
// them, not the client.
TEST_F(DesktopFiles, TheEntryStartsTheClientOnScriptsAndConfigurationDocuments) {
    const auto keys = EntryKeys();
    EXPECT_EQ(keys.at("Type"), "Application");
    EXPECT_EQ(keys.at("Exec"), "SiltaClient %f");
    EXPECT_EQ(keys.at("Name"), "Siltavox Client");
    std::set<std::string> types;
    for (const FileType& t : kFileTypes)
        if (t.opensInClient) types.insert(t.type);
    EXPECT_EQ(Split(keys.at("MimeType")), types);
    EXPECT_TRUE(keys.at("MimeType").ends_with(';'));

    const fs::path report = Scratch("validate.txt");
    EXPECT_EQ(RunShell("desktop-file-validate '" + Entry().string() + "'", report), 0) << ReadText(report);
    EXPECT_EQ(ReadText(report), "") << "hints and warnings count too";
}

TEST_F(DesktopFiles, TheTypesFileNamesEachExtensionWithItsTypeCommentAndParent) {
    QFile file(QString::fromStdString(Types().string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::vector<FileType> found;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"mime-info") {
            EXPECT_EQ(xml.namespaceUri(), u"http://www.freedesktop.org/standards/shared-mime-info");
            continue;
        }
        ASSERT_EQ(xml.name(), u"mime-type");
        FileType type{.type = xml.attributes().value("type").toString().toStdString()};
        while (xml.readNextStartElement()) {
            if (xml.name() == u"glob") {
                EXPECT_TRUE(type.glob.empty()) << type.type << " has one extension";
                type.glob = xml.attributes().value("pattern").toString().toStdString();
                xml.skipCurrentElement();
            } else if (xml.name() == u"comment") {
                type.comment = xml.readElementText().toStdString();
            } else if (xml.name() == u"sub-class-of") {
                EXPECT_TRUE(type.parent.empty()) << type.type << " has one parent";
                type.parent = xml.attributes().value("type").toString().toStdString();
                xml.skipCurrentElement();
            } else {
                xml.skipCurrentElement();
            }
        }
        found.push_back(type);
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_EQ(found.size(), kFileTypes.size());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].glob, kFileTypes[i].glob);
        EXPECT_EQ(found[i].type, kFileTypes[i].type);
        EXPECT_EQ(found[i].comment, kFileTypes[i].comment);
        EXPECT_EQ(found[i].parent, kFileTypes[i].parent) << kFileTypes[i].type;
    }
}

// The desktop's own database builder reads the staged file, maps each extension and
// knows the text types as text.
TEST_F(DesktopFiles, TheMimeDatabaseMapsEachExtensionToItsType) {
    // A copy: the builder writes its files beside the package folder.
    const fs::path mime = Scratch("mime");
    fs::copy(DataDir() / "mime", mime, fs::copy_options::recursive);
    const fs::path report = Scratch("update-mime.txt");
    ASSERT_EQ(RunShell("update-mime-database '" + mime.string() + "'", report), 0) << ReadText(report);
    const std::string globs = ReadText(mime / "globs2");
    for (const FileType& t : kFileTypes)
        EXPECT_NE(globs.find(":" + t.type + ":" + t.glob + "\n"), std::string::npos) << t.glob << "\n" << globs;
    const std::string subclasses = ReadText(mime / "subclasses");
    for (const FileType& t : kFileTypes) {
        if (!t.parent.empty()) {
            EXPECT_NE(subclasses.find(t.type + " " + t.parent + "\n"), std::string::npos) << t.type << "\n" << subclasses;
        }
    }
}

}  // namespace
}  // namespace silta::test
