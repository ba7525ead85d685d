/*
 * Lets a loaded module find itself: from an address in its code to the file that holds it, and
 * from there to the identity in that file's plugin metadata. SelfRegister needs both the file and
 * the identity before it opens the machine settings, and returns the type library code when either
 * is missing.
 */
#include "controls/common/module_exports.h"

#include "controls/common/module_registration.h"
#include "platform/settings_store.h"

#include <dlfcn.h>

#include <QPluginLoader>
#include <QString>

#include <system_error>

namespace silta::controls {

std::optional<std::filesystem::path> ModuleFileAt(const void* anchor) {
    Dl_info info{};
    if (::dladdr(anchor, &info) == 0 || !info.dli_fname || !*info.dli_fname) return std::nullopt;
    std::error_code ec;
    // The linker may report a relative path or a link. canonical makes it absolute and resolves
    // links, so what gets registered does not depend on the working directory.
    auto path = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) return std::nullopt;
    return path;
}

std::optional<ControlIdentity> ModuleIdentityAt(const void* anchor) {
    const auto file = ModuleFileAt(anchor);
    if (!file) return std::nullopt;
    // Reads the metadata section only; the module is already loaded anyway.
    const QPluginLoader loader(QString::fromStdString(file->string()));
    return ParseControlIdentity(loader.metaData());
}

QString PropertyPageCaption(const void* anchor) {
    const auto identity = ModuleIdentityAt(anchor);
    return identity ? identity->propertyPage.caption : QString();
}

uint32_t SelfRegister(const void* anchor, bool add) try {
    const auto file = ModuleFileAt(anchor);
    const auto identity = ModuleIdentityAt(anchor);
    if (!file || !identity) return kRegisterTypeLibFailed;
    SettingsStore store(SettingsScope::Machine);
    return add ? RegisterControlModule(store, *identity, *file)
               : UnregisterControlModule(store, *identity);
} catch (...) {
    // Nothing may leave an exported entry: out of memory fails like a bad type library.
    return kRegisterTypeLibFailed;
}

}  // namespace silta::controls
