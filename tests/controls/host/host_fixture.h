#pragma once
// Shared by the host's tests: a private machine-settings root for each test, the built
// modules, and a snapshot of the settings files.

#include "controls/host/control_loader.h"
#include "controls/host/plugin_dirs.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace silta::controls::test {

inline constexpr char kPatchClassId[] = "{6E3B91D4-8A27-4C5F-B3D0-2C9E47A815F6}";
inline constexpr char kGainClassId[] = "{2B6F83E1-9D04-4A7C-8C15-F7A39E6D0B28}";
inline constexpr char kPatchProgId[] = "SILTAPATCHPANEL.SiltaPatchPanelCtrl.1";
inline constexpr char kGainProgId[] = "SILTAGAINPANEL.SiltaGainPanelCtrl.1";

// The build tree's plugin folder: the last built-in one.
inline std::filesystem::path BuildPluginDir() { return BuiltInPluginDirs().back(); }

inline std::filesystem::path ModuleFile(const std::string& name) {
    return BuildPluginDir() / ("lib" + name + ".so");
}

// Every file under `root` with its contents.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::ifstream in(it->path());
        std::stringstream text;
        text << in.rdbuf();
        files[std::filesystem::relative(it->path(), root).string()] = text.str();
    }
    return files;
}

// Points the machine settings at a fresh folder for the test's length.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = std::filesystem::path(dir_.path().toStdString()) / "system";
        std::filesystem::create_directories(root_);
        if (const char* old = std::getenv("SILTAVOX_SYSTEM_DIR")) saved_ = old;
        ::setenv("SILTAVOX_SYSTEM_DIR", root_.c_str(), 1);
    }
    void TearDown() override {
        if (saved_)
            ::setenv("SILTAVOX_SYSTEM_DIR", saved_->c_str(), 1);
        else
            ::unsetenv("SILTAVOX_SYSTEM_DIR");
        std::error_code ec;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }

    // A loader that trusts the build's plugin folder and reads this test's settings.
    ControlLoader Loader() const { return ControlLoader(SettingsStore(root_), {BuildPluginDir()}); }

    std::optional<uint32_t> Register(const std::string& module, bool add = true) const {
        QString error;
        auto result = Loader().RunRegistration(ModuleFile(module), add, &error);
        EXPECT_TRUE(result) << error.toStdString();
        return result;
    }

    std::filesystem::path Temp() const { return dir_.path().toStdString(); }

    QTemporaryDir dir_;
    std::filesystem::path root_;
    std::optional<std::string> saved_;
};

// Both modules registered and one control of each made, without parent.
class RegisteredControlsTest : public HostTest {
public:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_EQ(Register("SiltaPatchPanel"), 0u);
        ASSERT_EQ(Register("SiltaGainPanel"), 0u);
        patch_ = Loader().Create(QString::fromLatin1(kPatchClassId), nullptr);
        gain_ = Loader().Create(QString::fromLatin1(kGainProgId), nullptr);
        ASSERT_NE(patch_, nullptr);
        ASSERT_NE(gain_, nullptr);
    }
    std::unique_ptr<DispatchDriver> patch_;
    std::unique_ptr<DispatchDriver> gain_;
};

}  // namespace silta::controls::test
