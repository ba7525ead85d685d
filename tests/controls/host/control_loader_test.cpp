// Creating controls by class ID or ProgID: only registered classes (the machine's, then
// the user's), only from the plugin folder, only the class the module itself declares.

#include "controls/common/module_registration.h"
#include "host_fixture.h"

#include <sys/stat.h>

#include <QWidget>

namespace silta::controls::test {
namespace {

using ControlLoading = HostTest;

// Drives ControlLoader from settings entry to live control. Each test writes class entries under a
// settings root of its own, through a module's registration or by hand with SettingsStore, and
// then asks Create for a driver by class id or ProgID. Loader() builds a new loader over root_ on
// each call, so it works from the entries as they stand at that moment. A refused creation gives a
// null driver, and several tests also check the error text to tell which step refused.
TEST_F(ControlLoading, CreatesEachControlByClassIdOrProgId) {
    ASSERT_EQ(Register("SiltaPatchPanel"), kRegisterOk);
    ASSERT_EQ(Register("SiltaGainPanel"), kRegisterOk);
    struct Case {
        const char* name;
        const char* dispatch;
    };
    // The third name is kPatchClassId with its hex letters in lower case, so class ids have to
    // match whatever their case. Both modules are registered at once, and the dispatch name shows
    // which of the two classes was really made.
    const Case cases[] = {
        {kPatchClassId, "_DSiltaPatchPanel"},
        {kPatchProgId, "_DSiltaPatchPanel"},
        {"{6e3b91d4-8a27-4c5f-b3d0-2c9e47a815f6}", "_DSiltaPatchPanel"},
        {kGainClassId, "_DSiltaGainPanel"},
        {kGainProgId, "_DSiltaGainPanel"},
    };
    // Declared outside the loop so that it outlives each driver. A driver leaves a control that
    // has a parent alone, so the five controls stay children of this widget until the test ends.
    QWidget parent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        auto driver = Loader().Create(QString::fromLatin1(c.name), &parent, &error);
        ASSERT_NE(driver, nullptr) << error.toStdString();
        EXPECT_STREQ(driver->Interface().dispatchName, c.dispatch);
        EXPECT_EQ(driver->Control()->parentWidget(), &parent);
    }
}

TEST_F(ControlLoading, RefusesUnknownNames) {
    ASSERT_EQ(Register("SiltaPatchPanel"), kRegisterOk);
    // Near misses: the ProgID ends in 2 where the registered one ends in 1, and the first class id
    // ends in F7 instead of F6. The last id is registered by this very module, but as its property
    // page, so having a class entry is not enough to be created as a control.
    for (const char* name : {"", "SILTAPATCHPANEL.SiltaPatchPanelCtrl.2", "CLSID",
                             "{6E3B91D4-8A27-4C5F-B3D0-2C9E47A815F7}", "..\\..\\x.y",
                             "{3E9A51C7-B86D-4F02-9A34-0C7D2B6E85F1}"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Loader().Create(QString::fromLatin1(name), nullptr), nullptr);
    }
}

// The class entry names a file; only a file that really lies in the plugin folder loads.
TEST_F(ControlLoading, RefusesModulesOutsideThePluginFolder) {
    ASSERT_EQ(Register("SiltaPatchPanel"), kRegisterOk);
    const auto real = std::filesystem::canonical(ModuleFile("SiltaPatchPanel"));
    const auto outside = Temp() / "elsewhere";
    std::filesystem::create_directories(outside);
    const auto copy = outside / real.filename();
    std::filesystem::copy_file(real, copy);
    const auto trusted = Temp() / "trusted";
    std::filesystem::create_directories(trusted);
    // The link itself lies in the allowed folder while its target lies in elsewhere, so a check of
    // the entry's spelling alone would accept it.
    std::filesystem::create_symlink(copy, trusted / real.filename());
    const auto shared = Temp() / "shared";
    std::filesystem::create_directories(shared);
    std::filesystem::permissions(shared, std::filesystem::perms::all);

    struct Case {
        const char* name;
        std::filesystem::path entry;
        std::filesystem::path pluginDir;
    };
    // Each case pairs an entry with the one folder its loader may load from. The copies have the
    // genuine module's contents, so their place or their folder's permissions must be the ground
    // for refusal. The climbing path starts with the plugin folder's own name, so comparing
    // prefixes would let it through.
    const std::vector<Case> cases{
        {"copy in another folder", copy, BuildPluginDir()},
        {"link in the plugin folder to a file outside", trusted / real.filename(), trusted},
        {"climbs out through ..",
         BuildPluginDir() / std::filesystem::relative(copy, std::filesystem::canonical(BuildPluginDir())),
         BuildPluginDir()},
        {"relative path", real.filename(), BuildPluginDir()},
        {"no such file", BuildPluginDir() / "libMissing.so", BuildPluginDir()},
        {"folder writable by everyone", shared / real.filename(), shared},
    };
    // Must run before the loop: without the file, the last case would be refused as missing and
    // would say nothing about the folder's permissions.
    std::filesystem::copy_file(real, shared / real.filename());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass overwrites the same value, the patch class's module path, so the entry under
        // test replaces the one from registration or from the pass before.
        SettingsStore store(root_);
        ASSERT_TRUE(store.WriteString(ServerKey(QString::fromLatin1(kPatchClassId)), "",
                                      QString::fromStdString(c.entry.string()).toStdU16String()));
        const ControlLoader loader(SettingsStore(root_), {c.pluginDir});
        QString error;
        EXPECT_EQ(loader.Create(QString::fromLatin1(kPatchClassId), nullptr, &error), nullptr);
        EXPECT_FALSE(error.isEmpty());
        // RunRegistration gets the path directly and not through the class entry, so it has to
        // refuse the same places by itself.
        EXPECT_FALSE(loader.RunRegistration(c.entry, true));
    }
    // The same entry spelled through a link inside the folder itself is the same file.
    SettingsStore store(root_);
    // The added "." step changes the spelling but not the file. Its acceptance also shows that the
    // refusals above do not come from the entry being written by hand.
    ASSERT_TRUE(store.WriteString(
        ServerKey(QString::fromLatin1(kPatchClassId)), "",
        QString::fromStdString((BuildPluginDir() / "." / real.filename()).string()).toStdU16String()));
    EXPECT_NE(Loader().Create(QString::fromLatin1(kPatchClassId), nullptr), nullptr);
}

// A class entry that names the other module: that module does not hold the class.
TEST_F(ControlLoading, RefusesAModuleOfAnotherClass) {
    ASSERT_EQ(Register("SiltaPatchPanel"), kRegisterOk);
    SettingsStore store(root_);
    // This module lies in the plugin folder, so its place gives no reason to refuse it. The text
    // checked below ties the refusal to the class comparison.
    const auto gain = std::filesystem::canonical(ModuleFile("SiltaGainPanel"));
    ASSERT_TRUE(store.WriteString(ServerKey(QString::fromLatin1(kPatchClassId)), "",
                                  QString::fromStdString(gain.string()).toStdU16String()));
    QString error;
    EXPECT_EQ(Loader().Create(QString::fromLatin1(kPatchClassId), nullptr, &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("does not hold"))) << error.toStdString();
}

// Machine settings that cannot be written (even by root: their folder's parent is a
// file): the module is registered for the user instead, and found there after the
// machine's; a stale machine entry does not hide it. Unregistering removes it again.
TEST_F(ControlLoading, UnwritableMachineSettingsRegisterForTheUser) {
    {
        std::ofstream blocker(Temp() / "blocker");
    }
    const auto machine = Temp() / "blocker" / "system";
    const auto user = Temp() / "user";
    ::setenv("SILTAVOX_SYSTEM_DIR", machine.c_str(), 1);
    // Both loaders share the unwritable machine root and the plugin folder, so differing results
    // below come from the user store alone.
    const ControlLoader both(SettingsStore(machine), SettingsStore(user), {BuildPluginDir()});
    const ControlLoader machineOnly(SettingsStore(machine), {BuildPluginDir()});

    QString error;
    EXPECT_EQ(both.RegisterModule(ModuleFile("SiltaGainPanel"), &error), SettingsScope::User) << error.toStdString();
    // With no user store there is nothing to fall back on: the result is empty and the error
    // carries the result code in hex.
    EXPECT_FALSE(machineOnly.RegisterModule(ModuleFile("SiltaPatchPanel"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("0x80040200"))) << error.toStdString();
    EXPECT_EQ(both.RegisterModule(ModuleFile("SiltaPatchPanel"), &error), SettingsScope::User) << error.toStdString();
    for (const char* name : {kGainClassId, kGainProgId, kPatchClassId, kPatchProgId}) {
        SCOPED_TRACE(name);
        EXPECT_NE(both.Create(QString::fromLatin1(name), nullptr, &error), nullptr) << error.toStdString();
        // Finding nothing here proves that the entries went to the user's store and not to the
        // machine's.
        EXPECT_EQ(machineOnly.Create(QString::fromLatin1(name), nullptr), nullptr);
    }

    // A machine entry whose module does not load: the user's registration still serves,
    // and where there is none the machine's reason is told.
    SettingsStore readable(root_);
    ASSERT_TRUE(readable.WriteString(ServerKey(QString::fromLatin1(kGainClassId)), "", u"/nowhere/libSiltaGainPanel.so"));
    // Here root_ serves as the machine store. It holds just the bad gain entry, while the user
    // store still has the good one from above.
    const ControlLoader staleMachine(SettingsStore(root_), SettingsStore(user), {BuildPluginDir()});
    EXPECT_NE(staleMachine.Create(QString::fromLatin1(kGainClassId), nullptr, &error), nullptr) << error.toStdString();

    EXPECT_TRUE(both.UnregisterModule(ModuleFile("SiltaGainPanel"), &error)) << error.toStdString();
    EXPECT_EQ(both.Create(QString::fromLatin1(kGainClassId), nullptr), nullptr);
    // This loader shares the user folder, so the unregistration took away its fallback too, and
    // the machine entry's failure is now what gets reported.
    EXPECT_EQ(staleMachine.Create(QString::fromLatin1(kGainClassId), nullptr, &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("/nowhere"))) << error.toStdString();
    EXPECT_NE(both.Create(QString::fromLatin1(kPatchClassId), nullptr), nullptr);
}

TEST_F(ControlLoading, PropertyPagesAreOneEmptyGeneralPage) {
    ASSERT_EQ(Register("SiltaPatchPanel"), kRegisterOk);
    ASSERT_EQ(Register("SiltaGainPanel"), kRegisterOk);
    for (const char* name : {kPatchClassId, kGainProgId}) {
        SCOPED_TRACE(name);
        QWidget parent;
        const auto pages = Loader().CreatePropertyPages(QString::fromLatin1(name), &parent);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0]->windowTitle(), QStringLiteral("General"));
        EXPECT_TRUE(pages[0]->children().isEmpty());
        EXPECT_EQ(pages[0]->parentWidget(), &parent);
        // A plain QWidget without a layout hints (-1, -1), which would fail this, so the page has
        // to supply a size of its own.
        EXPECT_GT(pages[0]->sizeHint().width(), pages[0]->sizeHint().height());
    }
}

}  // namespace
}  // namespace silta::controls::test
