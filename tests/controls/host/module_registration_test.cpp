// Self-registration through the modules' exports: the entries written, registering twice,
// unregistering, and settings roots that cannot be written.

#include "controls/common/module_registration.h"
#include "host_fixture.h"

#include <unistd.h>

#include <fstream>

namespace silta::controls::test {
namespace {

using ModuleRegistration = HostTest;

// Runs each module's own registration through the fixture's Register and checks what it leaves
// under root_, either value by value with SettingsStore or as a whole with Snapshot. Passing false
// to Register runs the reverse step. Expected texts are turned into UTF-16 to compare with what
// ReadString returns. The failure tests spoil root_ beforehand; the type library is written before
// the classes, so the result code tells how far the module got.
std::u16string U(const char* text) { return QString::fromUtf8(text).toStdU16String(); }

// The expected path is canonical, so a module has to record its resolved location even when the
// build folder is reached through a link.
std::u16string PathOf(const std::string& module) {
    return QString::fromStdString(std::filesystem::canonical(ModuleFile(module)).string())
        .toStdU16String();
}

// One value to read back. The module's path depends on the build tree and cannot be a constant, so
// a null value leaves it to PathOf at the time of the check.
struct ExpectedEntry {
    const char* key;
    const char* name;
    const char* value;  // null: the module's own path
};

// What must be absent counts as well: the property page classes get a module path but no
// ThreadingModel, unlike the patch control's class, where it is "Apartment".
struct ModuleCase {
    const char* module;
    std::vector<ExpectedEntry> entries;
    std::vector<const char*> absentValues;  // key|name pairs that must not exist
};

const std::vector<ModuleCase>& Modules() {
    // Built on the first call and then shared by reference. The lists are a selection, and an
    // entry written by a module but not listed here does not fail the test.
    static const std::vector<ModuleCase> cases{
        {"SiltaPatchPanel",
         {
             {"Software\\Classes\\TypeLib\\{4A7C2E90-3B15-4D6A-9E21-7F0C85D3B6A1}\\1.0", "",
              "SiltaPatchPanel ActiveX Control module"},
             {"Software\\Classes\\TypeLib\\{4A7C2E90-3B15-4D6A-9E21-7F0C85D3B6A1}\\1.0\\409\\linux",
              "", nullptr},
             {"Software\\Classes\\Interface\\{C2D58A17-6F43-4E9B-8A5C-D13B07E962F4}", "",
              "_DSiltaPatchPanel"},
             {"Software\\Classes\\Interface\\{8F1A6C3B-27D9-4B80-96E4-5A0D2C7B19E3}\\TypeLib", "",
              "{4A7C2E90-3B15-4D6A-9E21-7F0C85D3B6A1}"},
             {"Software\\Classes\\CLSID\\{6E3B91D4-8A27-4C5F-B3D0-2C9E47A815F6}", "",
              "Siltavox Patch Panel Control"},
             {"Software\\Classes\\CLSID\\{6E3B91D4-8A27-4C5F-B3D0-2C9E47A815F6}\\InprocServer32",
              "", nullptr},
             {"Software\\Classes\\CLSID\\{6E3B91D4-8A27-4C5F-B3D0-2C9E47A815F6}\\InprocServer32",
              "ThreadingModel", "Apartment"},
             {"Software\\Classes\\CLSID\\{6E3B91D4-8A27-4C5F-B3D0-2C9E47A815F6}\\ProgID", "",
              "SILTAPATCHPANEL.SiltaPatchPanelCtrl.1"},
             {"Software\\Classes\\CLSID\\{6E3B91D4-8A27-4C5F-B3D0-2C9E47A815F6}\\MiscStatus\\1",
              "", "131473"},
             {"Software\\Classes\\CLSID\\{6E3B91D4-8A27-4C5F-B3D0-2C9E47A815F6}\\TypeLib", "",
              "{4A7C2E90-3B15-4D6A-9E21-7F0C85D3B6A1}"},
             {"Software\\Classes\\SILTAPATCHPANEL.SiltaPatchPanelCtrl.1\\CLSID", "",
              "{6E3B91D4-8A27-4C5F-B3D0-2C9E47A815F6}"},
             {"Software\\Classes\\CLSID\\{3E9A51C7-B86D-4F02-9A34-0C7D2B6E85F1}", "",
              "Siltavox Patch Panel Property Page"},
             {"Software\\Classes\\CLSID\\{3E9A51C7-B86D-4F02-9A34-0C7D2B6E85F1}\\InprocServer32",
              "", nullptr},
         },
         {"Software\\Classes\\CLSID\\{3E9A51C7-B86D-4F02-9A34-0C7D2B6E85F1}\\InprocServer32|"
          "ThreadingModel"}},
        {"SiltaGainPanel",
         {
             {"Software\\Classes\\TypeLib\\{D9E04B72-1C58-4F3A-A6B7-3E8F91C20D45}\\1.0", "",
              "SiltaGainPanel ActiveX Control module"},
             {"Software\\Classes\\Interface\\{7C3D15A9-E4B2-4D68-B9F0-16A8C53E27D4}", "",
              "_DSiltaGainPanel"},
             {"Software\\Classes\\Interface\\{A04E7F26-5B3C-4E19-8D72-C6F1B94A083E}", "",
              "_DSiltaGainPanelEvents"},
             {"Software\\Classes\\CLSID\\{2B6F83E1-9D04-4A7C-8C15-F7A39E6D0B28}", "",
              "Siltavox Gain Panel Control"},
             {"Software\\Classes\\CLSID\\{2B6F83E1-9D04-4A7C-8C15-F7A39E6D0B28}\\InprocServer32",
              "", nullptr},
             {"Software\\Classes\\SILTAGAINPANEL.SiltaGainPanelCtrl.1\\CLSID", "",
              "{2B6F83E1-9D04-4A7C-8C15-F7A39E6D0B28}"},
             {"Software\\Classes\\CLSID\\{9B2C47E0-5D18-4A63-8F9E-E41D06A3C72B}", "",
              "Siltavox Gain Panel Property Page"},
         },
         {"Software\\Classes\\CLSID\\{9B2C47E0-5D18-4A63-8F9E-E41D06A3C72B}\\InprocServer32|"
          "ThreadingModel"}},
    };
    return cases;
}

TEST_F(ModuleRegistration, WritesTypeLibraryClassAndProgIdEntries) {
    for (const ModuleCase& c : Modules()) {
        SCOPED_TRACE(c.module);
        // The root is not cleared between the modules, so the second one registers beside the
        // entries of the first.
        EXPECT_EQ(Register(c.module), kRegisterOk);
        const SettingsStore store(root_);
        for (const ExpectedEntry& e : c.entries) {
            SCOPED_TRACE(e.key);
            // A missing value fails this comparison too, so there is no need to check first that
            // the entry exists.
            EXPECT_EQ(store.ReadString(e.key, e.name), e.value ? U(e.value) : PathOf(c.module));
        }
        for (const char* pair : c.absentValues) {
            const std::string text(pair);
            // The bar works as a separator because the keys hold backslashes, braces and dots but
            // no bar.
            const size_t bar = text.find('|');
            EXPECT_FALSE(store.ReadString(text.substr(0, bar), text.substr(bar + 1))) << text;
        }
    }
}

TEST_F(ModuleRegistration, RegisteringTwiceLeavesOneSetOfEntries) {
    for (const ModuleCase& c : Modules()) {
        SCOPED_TRACE(c.module);
        ASSERT_EQ(Register(c.module), kRegisterOk);
        const auto once = Snapshot(root_);
        ASSERT_EQ(Register(c.module), kRegisterOk);
        // Comparing paths and contents of all files catches a doubled entry as well as a changed
        // one. In the second pass the snapshots include the first module's entries, which must
        // stay as they were.
        EXPECT_EQ(Snapshot(root_), once);
    }
}

TEST_F(ModuleRegistration, UnregisteringRemovesEveryEntryAndCreationFails) {
    for (const char* classId : {kPatchClassId, kGainClassId}) {
        // Wrapped in std::string so that the text is compared and not the two pointers.
        const std::string module =
            std::string(classId) == kPatchClassId ? "SiltaPatchPanel" : "SiltaGainPanel";
        SCOPED_TRACE(module);
        ASSERT_EQ(Register(module), kRegisterOk);
        // Creation has to work first, or its failure after unregistering would prove nothing.
        ASSERT_NE(Loader().Create(QString::fromLatin1(classId), nullptr), nullptr);

        EXPECT_EQ(Register(module, false), kRegisterOk);
        // Snapshot lists regular files, so folders left empty do not count. The whole root can be
        // expected empty because the pass before has removed its own module's entries.
        EXPECT_TRUE(Snapshot(root_).empty());
        QString error;
        EXPECT_EQ(Loader().Create(QString::fromLatin1(classId), nullptr, &error), nullptr);
        EXPECT_TRUE(error.contains(QStringLiteral("not registered"))) << error.toStdString();
        // Nothing left to remove is no failure.
        EXPECT_EQ(Register(module, false), kRegisterOk);
    }
}

TEST_F(ModuleRegistration, UnregisteringOneModuleKeepsTheOther) {
    ASSERT_EQ(Register("SiltaPatchPanel"), kRegisterOk);
    ASSERT_EQ(Register("SiltaGainPanel"), kRegisterOk);
    ASSERT_EQ(Register("SiltaPatchPanel", false), kRegisterOk);
    EXPECT_EQ(Loader().Create(QString::fromLatin1(kPatchClassId), nullptr), nullptr);
    // Asked for by ProgID, so the gain panel's ProgID entry, its class entry and its module path
    // must all have survived.
    EXPECT_NE(Loader().Create(QString::fromLatin1(kGainProgId), nullptr), nullptr);
}

// A root the module cannot write: the type library fails first and no class appears.
TEST_F(ModuleRegistration, UnwritableRootFailsAtTheTypeLibrary) {
    struct Case {
        const char* name;
        // Puts the root into the state under test. A false result means that this state cannot be
        // produced for the current user, and the case is skipped.
        std::function<bool(const std::filesystem::path&)> spoil;
    };
    const std::vector<Case> cases{
        {"read-only folder",
         [](const std::filesystem::path& root) {
             if (::geteuid() == 0) return false;  // root writes anyway
             // Read and execute still let the folder be listed and entered, but nothing can be
             // created in it.
             std::filesystem::permissions(root, std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec);
             return true;
         }},
        {"root is a file",
         [](const std::filesystem::path& root) {
             // The folder must go first, as a file cannot be opened for writing where a folder
             // stands. The temporary stream closes at the end of the next statement, so the file
             // is complete before the module runs.
             std::filesystem::remove_all(root);
             std::ofstream(root) << "not a folder\n";
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, whatever the one before has left, including a
        // skipped case that cleaned up nothing.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        if (!c.spoil(root_)) continue;
        EXPECT_EQ(Register("SiltaPatchPanel"), kRegisterTypeLibFailed);
        // The result code alone would not show a leftover, so the class is also looked up in the
        // settings and must not be there.
        EXPECT_FALSE(RegisteredServer(SettingsStore(root_), QString::fromLatin1(kPatchClassId)));
        // Write permission comes back before the removal, which could not clear anything inside a
        // read-only folder.
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(root_);
    }
}

// The classes cannot be written but the type library can: the class result, and none of
// the class entries written before the failure stays behind.
TEST_F(ModuleRegistration, ClassFailureLeavesNoPartialClass) {
    const auto classes = root_ / "Software" / "Classes";
    std::filesystem::create_directories(classes);
    // Keys are kept as folders, so a file named CLSID stops every key below it while TypeLib can
    // still be created beside it. Unlike missing permissions, this also holds when the tests run
    // as root.
    std::ofstream(classes / "CLSID") << "blocks the class folder\n";

    EXPECT_EQ(Register("SiltaPatchPanel"), kRegisterClassFailed);
    const SettingsStore store(root_);
    // The type library stays registered after the class failure. Its presence also proves that the
    // module got past that first step.
    EXPECT_TRUE(store.ReadString(
        "Software\\Classes\\TypeLib\\{4A7C2E90-3B15-4D6A-9E21-7F0C85D3B6A1}\\1.0", ""));
    // The ProgID key lies beside CLSID and not under it, so the blocking file does not keep it
    // from being written. It must be missing all the same, or the name would lead to a class that
    // does not exist.
    EXPECT_FALSE(store.ReadString(
        "Software\\Classes\\SILTAPATCHPANEL.SiltaPatchPanelCtrl.1\\CLSID", ""));
    // The same check through the lookup from ProgID to class, which must come back empty.
    EXPECT_FALSE(RegisteredClassOfProgId(store, QString::fromLatin1(kPatchProgId)));
}

}  // namespace
}  // namespace silta::controls::test
