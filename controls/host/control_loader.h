#pragma once
// Creates panel controls by class ID or ProgID. The class must be registered in the
// machine settings or, where those could not be written, in the user's (looked up after
// the machine's: the first registration whose module loads wins), and the module file
// its entry names must lie, once symbolic links
// are resolved, directly in one of the trusted plugin folders, be a regular file owned by
// root or this user and not writable by everyone (the folder likewise). The
// module's own metadata must name the same class, and the control must match its
// interface table. Modules stay loaded for the life of the process.

#include "controls/common/control_identity.h"
#include "controls/host/dispatch_driver.h"
#include "platform/settings_store.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QWidget;

namespace silta::controls {

class ControlLoader {
public:
    // The machine and user settings as the environment gives them now; the built-in folders.
    ControlLoader();
    // Only `machine`'s registrations.
    ControlLoader(SettingsStore machine, std::vector<std::filesystem::path> pluginDirs);
    ControlLoader(SettingsStore machine, SettingsStore user, std::vector<std::filesystem::path> pluginDirs);

    // A control of the class (a braced class ID or a ProgID), made with `parent`, behind
    // its driver; none with the reason in `error`.
    std::unique_ptr<DispatchDriver> Create(const QString& classOrProgId, QWidget* parent,
                                           QString* error = nullptr) const;
    // The module's property pages (one, titled "General"); empty on failure.
    std::vector<QWidget*> CreatePropertyPages(const QString& classOrProgId, QWidget* parent,
                                              QString* error = nullptr) const;
    // The identity in the module's metadata, without creating anything.
    std::optional<ControlIdentity> Identity(const QString& classOrProgId,
                                            QString* error = nullptr) const;

    // Calls DllRegisterServer (`add`) or DllUnregisterServer of the module file, which must
    // pass the same folder checks; none when it cannot be loaded or lacks the export.
    std::optional<uint32_t> RunRegistration(const std::filesystem::path& moduleFile, bool add,
                                            QString* error = nullptr) const;
    // Registers the module through its export, in the machine settings; where those cannot
    // be written, writes the same entries into the user's settings. The scope that holds
    // the registration; none with the reason.
    std::optional<SettingsScope> RegisterModule(const std::filesystem::path& moduleFile,
                                                QString* error = nullptr) const;
    // Removes the module's registration from the machine settings through its export and
    // from the user's; false with the reason when either still holds its class.
    [[nodiscard]] bool UnregisterModule(const std::filesystem::path& moduleFile, QString* error = nullptr) const;

    // The canonical path of `file` when it may be loaded; none with the reason otherwise.
    std::optional<std::filesystem::path> TrustedModule(const std::filesystem::path& file,
                                                       QString* error = nullptr) const;

    const std::vector<std::filesystem::path>& PluginDirs() const { return pluginDirs_; }

private:
    struct Module {
        QObject* instance = nullptr;
        ControlIdentity identity;
    };
    std::optional<Module> Load(const QString& classOrProgId, QString* error) const;
    // `registered`: whether `store` names a module for the class at all.
    std::optional<Module> LoadRegistered(const SettingsStore& store, const QString& classOrProgId,
                                         QString* error, bool* registered) const;
    // The identity in a trusted module file's metadata.
    std::optional<ControlIdentity> FileIdentity(const std::filesystem::path& moduleFile, QString* error) const;

    // The machine's settings first, then the user's.
    std::vector<SettingsStore> settings_;
    std::vector<std::filesystem::path> pluginDirs_;
};

}  // namespace silta::controls
