/*
 * Turns a class ID or ProgID into a live control, and adds or removes the registrations that make
 * this possible. Create, CreatePropertyPages and Identity all go through Load, which tries the
 * settings stores in order; for each, LoadRegistered finds the module path, has TrustedModule and
 * FileIdentity check it, and only then lets the plugin be loaded. The registration methods start
 * from a file path instead and pass the same path checks before RunRegistration calls into the
 * module. Failure is an empty or false result with a text in `error`; the loader itself keeps only
 * the stores and the plugin folders.
 */
#include "controls/host/control_loader.h"

#include "controls/common/control_factory.h"
#include "controls/common/module_registration.h"
#include "controls/common/property_page_factory.h"
#include "controls/host/plugin_dirs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QLibrary>
#include <QPluginLoader>
#include <QWidget>

#include <system_error>

namespace silta::controls {

namespace {

// Callers may pass no `error`. A later call overwrites an earlier text, so the last reason set is
// the one seen.
void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Owned by root or by us, and not writable by everyone.
bool SafeOwnerAndMode(const std::filesystem::path& path) {
    struct stat st {};
    // stat follows symbolic links, and a path that cannot be examined counts as failing. Of the
    // mode only the write bit for others is tested: 0755 passes, 0757 does not.
    if (::stat(path.c_str(), &st) != 0) return false;
    return (st.st_uid == 0 || st.st_uid == ::geteuid()) && (st.st_mode & S_IWOTH) == 0;
}

}  // namespace

// The machine store goes first in each constructor. Load's order and the fixed indexes 0 and 1 in
// RegisterModule rely on that.
ControlLoader::ControlLoader()
    : ControlLoader(SettingsStore(SettingsScope::Machine), SettingsStore(SettingsScope::User), BuiltInPluginDirs()) {}

ControlLoader::ControlLoader(SettingsStore machine, std::vector<std::filesystem::path> pluginDirs)
    : settings_{std::move(machine)}, pluginDirs_(std::move(pluginDirs)) {}

ControlLoader::ControlLoader(SettingsStore machine, SettingsStore user, std::vector<std::filesystem::path> pluginDirs)
    : settings_{std::move(machine), std::move(user)}, pluginDirs_(std::move(pluginDirs)) {}

std::optional<std::filesystem::path> ControlLoader::TrustedModule(
    const std::filesystem::path& file, QString* error) const {
    // A relative path would be resolved against the current directory and so could mean a
    // different file from one run to the next.
    if (!file.is_absolute()) {
        SetError(error, QStringLiteral("module path is not absolute: %1").arg(PathText(file)));
        return std::nullopt;
    }
    std::error_code ec;
    // Links are resolved before the folder test, so a link inside a plugin folder is judged by
    // where its target lies. The error_code overloads report a missing file without throwing.
    const auto canonical = std::filesystem::canonical(file, ec);
    if (ec || !std::filesystem::is_regular_file(canonical, ec)) {
        SetError(error, QStringLiteral("no module file at %1").arg(PathText(file)));
        return std::nullopt;
    }
    bool inside = false;
    for (const auto& dir : pluginDirs_) {
        const auto trusted = std::filesystem::canonical(dir, ec);
        // Comparing the parent admits direct children only: for folder /p, /p/a.so matches and
        // /p/sub/a.so does not. A plugin folder that does not exist sets `ec` and is passed over.
        if (!ec && canonical.parent_path() == trusted) inside = true;
    }
    if (!inside) {
        SetError(error, QStringLiteral("module %1 is outside the plugin folder")
                            .arg(PathText(canonical)));
        return std::nullopt;
    }
    // The folder is checked too, since whoever can write to it could replace the file.
    if (!SafeOwnerAndMode(canonical) || !SafeOwnerAndMode(canonical.parent_path())) {
        SetError(error, QStringLiteral("module %1 or its folder may be changed by others")
                            .arg(PathText(canonical)));
        return std::nullopt;
    }
    // Callers go on with the resolved path, so what they open is the path that was checked, not
    // the link.
    return canonical;
}

std::optional<ControlLoader::Module> ControlLoader::Load(const QString& classOrProgId,
                                                         QString* error) const {
    // The reason of the first scope that names a module is the one worth telling.
    std::optional<QString> reason;
    QString last;
    for (const SettingsStore& store : settings_) {
        bool registered = false;
        QString why;
        // A store that names the class but whose module fails to load does not end the search; the
        // next store still gets its turn.
        if (auto module = LoadRegistered(store, classOrProgId, &why, &registered)) return module;
        if (registered && !reason) reason = why;
        last = why;
    }
    // If the machine's entry points to a missing file and the user's settings lack the class, the
    // caller hears about the missing file. If no store knows the class, the last store's reason is
    // given.
    SetError(error, reason.value_or(last));
    return std::nullopt;
}

std::optional<ControlLoader::Module> ControlLoader::LoadRegistered(const SettingsStore& store,
                                                                   const QString& classOrProgId, QString* error,
                                                                   bool* registered) const {
    // Text that is not a class ID is looked up as a ProgID in this same store, so a ProgID from
    // one scope is never paired with a server from another.
    std::optional<QString> classId = CanonicalGuid(classOrProgId);
    if (!classId) classId = RegisteredClassOfProgId(store, classOrProgId);
    if (!classId) {
        SetError(error, QStringLiteral("%1 is not a registered class").arg(classOrProgId));
        return std::nullopt;
    }
    const auto server = RegisteredServer(store, *classId);
    if (!server) {
        SetError(error, QStringLiteral("class %1 is not registered").arg(*classId));
        return std::nullopt;
    }
    *registered = true;
    const auto file = TrustedModule(*server, error);
    if (!file) return std::nullopt;

    QPluginLoader loader(PathText(*file));
    // Qt reads plugin metadata without loading the library, so a file holding the wrong class is
    // turned away before any of its code runs.
    auto identity = FileIdentity(*file, error);
    if (!identity) return std::nullopt;
    if (identity->classId != *classId) {
        SetError(error, QStringLiteral("%1 does not hold class %2").arg(PathText(*file), *classId));
        return std::nullopt;
    }
    // This call loads the library. The root object belongs to Qt and must not be deleted; it
    // outlives the local loader, because destroying a QPluginLoader does not unload the plugin.
    QObject* instance = loader.instance();
    if (!instance) {
        SetError(error, loader.errorString());
        return std::nullopt;
    }
    return Module{instance, std::move(*identity)};
}

std::unique_ptr<DispatchDriver> ControlLoader::Create(const QString& classOrProgId, QWidget* parent,
                                                      QString* error) const {
    const auto module = Load(classOrProgId, error);
    if (!module) return nullptr;
    const DispatchInterfaceTable* table = InterfaceOfClass(module->identity.classId);
    // Both interface ids must match the table before a control is made; otherwise the driver would
    // be bound to methods and events of another interface.
    if (!table || module->identity.dispatch.id != QLatin1String(table->dispatchIid) ||
        module->identity.events.id != QLatin1String(table->eventsIid)) {
        SetError(error, QStringLiteral("class %1 has interfaces this program does not know")
                            .arg(module->identity.classId));
        return nullptr;
    }
    auto* factory = qobject_cast<ISiltaControlFactory*>(module->instance);
    // The cast gives null when the root object does not implement the factory, and that is
    // reported in the same way as a factory that returns null.
    QWidget* control = factory ? factory->CreateControl(parent) : nullptr;
    if (!control) {
        SetError(error, QStringLiteral("module of %1 made no control").arg(module->identity.classId));
        return nullptr;
    }
    QStringList problems;
    auto driver = DispatchDriver::Bind(control, *table, &problems);
    if (!driver) {
        // Without a driver the caller has no handle to the control, so it is destroyed here and
        // not left behind under `parent`.
        delete control;
        SetError(error, QStringLiteral("control %1 does not match its interface: %2")
                            .arg(module->identity.classId, problems.join(QStringLiteral("; "))));
        return nullptr;
    }
    return driver;
}

std::vector<QWidget*> ControlLoader::CreatePropertyPages(const QString& classOrProgId,
                                                         QWidget* parent, QString* error) const {
    const auto module = Load(classOrProgId, error);
    if (!module) return {};
    // Property pages are a separate interface of the same root object, so a module without one can
    // still serve Create.
    auto* factory = qobject_cast<ISiltaPropertyPageFactory*>(module->instance);
    QWidget* page = factory ? factory->CreatePropertyPage(parent) : nullptr;
    if (!page) {
        SetError(error, QStringLiteral("module of %1 has no property page")
                            .arg(module->identity.classId));
        return {};
    }
    return {page};
}

std::optional<ControlIdentity> ControlLoader::Identity(const QString& classOrProgId,
                                                       QString* error) const {
    // Going through Load means the library is loaded and its root object made, although only the
    // metadata is handed back.
    const auto module = Load(classOrProgId, error);
    if (!module) return std::nullopt;
    return module->identity;
}

std::optional<uint32_t> ControlLoader::RunRegistration(const std::filesystem::path& moduleFile,
                                                       bool add, QString* error) const {
    const auto file = TrustedModule(moduleFile, error);
    if (!file) return std::nullopt;
    QLibrary library(PathText(*file));
    using Entry = uint32_t (*)();
    // The symbol is looked up by its plain name and cast unchecked, so a module must export it
    // with C linkage and exactly this signature.
    const auto entry = reinterpret_cast<Entry>(
        library.resolve(add ? "DllRegisterServer" : "DllUnregisterServer"));
    if (!entry) {
        SetError(error, library.errorString());
        return std::nullopt;
    }
    // The module's own result code is passed on uninterpreted. An empty optional means the entry
    // was never called, which RegisterModule treats differently from a failing code.
    return entry();
}

std::optional<ControlIdentity> ControlLoader::FileIdentity(const std::filesystem::path& moduleFile,
                                                           QString* error) const {
    const QPluginLoader loader(PathText(moduleFile));
    // A file that is no Qt plugin yields empty metadata and is refused here as well.
    if (loader.metaData().value(QLatin1String("IID")).toString() != QLatin1String(ISiltaControlFactory_iid)) {
        SetError(error, QStringLiteral("%1 is not a control module").arg(PathText(moduleFile)));
        return std::nullopt;
    }
    auto identity = ParseControlIdentity(loader.metaData());
    if (!identity) SetError(error, QStringLiteral("%1 holds no class").arg(PathText(moduleFile)));
    return identity;
}

std::optional<SettingsScope> ControlLoader::RegisterModule(const std::filesystem::path& moduleFile,
                                                           QString* error) const {
    const std::optional<uint32_t> result = RunRegistration(moduleFile, true, error);
    // If the export could not be called at all, the user's settings are not tried; the fallback is
    // only for an export that ran and reported failure.
    if (!result) return std::nullopt;
    if (*result == kRegisterOk) return SettingsScope::Machine;
    // The module's export fails only where it cannot write the settings.
    const QString machineError = QStringLiteral("the machine's settings in %1 cannot be written (0x%2)")
                                     .arg(PathText(settings_[0].Root()))
                                     .arg(*result, 8, 16, QLatin1Char('0'));
    // The code is padded to eight hex digits, so 5 reads 0x00000005. This text stays in `error`
    // even when the user's settings then accept the entries, so callers must go by the returned
    // scope.
    SetError(error, machineError);
    if (settings_.size() < 2) return std::nullopt;
    // The export writes only the machine's settings: the same entries, for this user.
    const auto file = TrustedModule(moduleFile, error);
    const auto identity = file ? FileIdentity(*file, error) : std::nullopt;
    if (!identity) return std::nullopt;
    // The settings are const in this method, so RegisterControlModule is given a copy to work
    // with.
    SettingsStore user = settings_[1];
    const uint32_t userResult = RegisterControlModule(user, *identity, *file);
    if (userResult == kRegisterOk) return SettingsScope::User;
    SetError(error, machineError + QStringLiteral(", nor the user's settings in %1 (0x%2)")
                                       .arg(PathText(user.Root()))
                                       .arg(userResult, 8, 16, QLatin1Char('0')));
    return std::nullopt;
}

bool ControlLoader::UnregisterModule(const std::filesystem::path& moduleFile, QString* error) const {
    // The identity is read first because both the removal from the user's settings and the final
    // check need the class ID.
    const auto file = TrustedModule(moduleFile, error);
    const auto identity = file ? FileIdentity(*file, error) : std::nullopt;
    if (!identity) return false;
    // The results of both removals are ignored on purpose: the loop below looks in the stores
    // themselves. `error` may therefore hold a text although the method returns true.
    static_cast<void>(RunRegistration(*file, false, error));
    if (settings_.size() > 1) {
        SettingsStore user = settings_[1];
        static_cast<void>(UnregisterControlModule(user, *identity));
    }
    for (const SettingsStore& store : settings_) {
        // The first store that still names a server for the class makes the call fail, so a module
        // that was never registered counts as successfully removed.
        if (!RegisteredServer(store, identity->classId)) continue;
        SetError(error, QStringLiteral("class %1 is still registered in %2")
                            .arg(identity->classId, PathText(store.Root())));
        return false;
    }
    return true;
}

}  // namespace silta::controls
