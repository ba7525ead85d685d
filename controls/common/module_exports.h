#pragma once
// What every control module exports beside its plugin: the self-registration entries
// DllRegisterServer and DllUnregisterServer, which write or remove the module's entries in
// the machine settings ($SILTAVOX_SYSTEM_DIR) and return kRegisterOk,
// kRegisterTypeLibFailed or kRegisterClassFailed. A module's plugin source expands
// SILTA_CONTROL_MODULE_EXPORTS() once.

#include "controls/common/control_identity.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace silta::controls {

// The module file that holds `anchor` (an address of code inside it).
std::optional<std::filesystem::path> ModuleFileAt(const void* anchor);
// That module's identity, from its own plugin metadata.
std::optional<ControlIdentity> ModuleIdentityAt(const void* anchor);
// The caption of the module's property page; empty when the metadata cannot be read.
QString PropertyPageCaption(const void* anchor);
// The body of both exports. A module that cannot read its own type information fails
// as a type-library registration does.
uint32_t SelfRegister(const void* anchor, bool add);

}  // namespace silta::controls

// The anchor has internal linkage, so it always resolves to this module's own code,
// whichever other modules the process holds.
#define SILTA_CONTROL_MODULE_EXPORTS()                                                      \
    namespace {                                                                              \
    [[maybe_unused]] void SiltaModuleAnchor() {}                                             \
    [[maybe_unused]] const void* SiltaModuleAddress() {                                      \
        return reinterpret_cast<const void*>(&SiltaModuleAnchor);                            \
    }                                                                                        \
    }                                                                                        \
    extern "C" Q_DECL_EXPORT uint32_t DllRegisterServer() {                                  \
        return ::silta::controls::SelfRegister(SiltaModuleAddress(), true);                  \
    }                                                                                        \
    extern "C" Q_DECL_EXPORT uint32_t DllUnregisterServer() {                                \
        return ::silta::controls::SelfRegister(SiltaModuleAddress(), false);                 \
    }
