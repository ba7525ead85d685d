#pragma once
// Registration of a control module in the machine settings, laid out as the registry's
// classes root: the type library and its interfaces, the control class with its ProgID,
// and the property page class. A host creates a control only while its class entry
// (`CLSID\{id}\InprocServer32`) exists, so that entry is written last and removed first.

#include "controls/common/control_identity.h"
#include "platform/settings_store.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace silta::controls {

inline constexpr uint32_t kRegisterOk = 0;
inline constexpr uint32_t kRegisterTypeLibFailed = 0x80040200;  // SELFREG_E_TYPELIB
inline constexpr uint32_t kRegisterClassFailed = 0x80040201;    // SELFREG_E_CLASS

// Settings keys; ids in canonical form (CanonicalGuid).
std::string ClassKey(const QString& classId);
std::string ServerKey(const QString& classId);
std::string ProgIdKey(const QString& progId);
std::string TypeLibKey(const QString& typeLibId, const QString& version);
std::string InterfaceKey(const QString& interfaceId);

// Type library first (kRegisterTypeLibFailed, classes untouched), then the classes
// (kRegisterClassFailed). Registering again rewrites the same entries.
[[nodiscard]] uint32_t RegisterControlModule(SettingsStore& store, const ControlIdentity& identity,
                                             const std::filesystem::path& moduleFile);
// Entries that are already gone count as removed.
[[nodiscard]] uint32_t UnregisterControlModule(SettingsStore& store,
                                               const ControlIdentity& identity);

// The module file a registered class names, as written; none when the class is not
// registered or `classId` is not a GUID.
std::optional<std::filesystem::path> RegisteredServer(const SettingsStore& store,
                                                      QStringView classId);
// The class a registered ProgID names; none when unknown or malformed.
std::optional<QString> RegisteredClassOfProgId(const SettingsStore& store, QStringView progId);

}  // namespace silta::controls
