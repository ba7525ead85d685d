#include "client/window/frame/control_modules.h"

#include <filesystem>

#include "controls/common/module_registration.h"
#include "controls/host/control_loader.h"
#include "controls/host/dispatch_interface.h"
#include "controls/host/plugin_dirs.h"

namespace silta {
namespace {

struct ModuleOfClass {
    const char* file;
    const controls::DispatchInterfaceTable& table;
};

}  // namespace

QStringList EnsureControlModulesRegistered() {
    const controls::ControlLoader loader;
    const ModuleOfClass modules[] = {{"libSiltaPatchPanel.so", controls::PatchPanelInterface()},
                                     {"libSiltaGainPanel.so", controls::GainPanelInterface()}};
    QStringList failures;
    for (const ModuleOfClass& module : modules) {
        if (loader.Identity(QLatin1String(module.table.classId))) continue;
        QString error = QStringLiteral("not found in the plugin folders");
        for (const std::filesystem::path& dir : loader.PluginDirs()) {
            const std::filesystem::path file = dir / module.file;
            if (!std::filesystem::exists(file)) continue;
            const std::optional<uint32_t> result = loader.RunRegistration(file, true, &error);
            if (result == controls::kRegisterOk) {
                error.clear();
                break;
            }
            if (result) error = QStringLiteral("registration failed (0x%1)").arg(*result, 8, 16, QLatin1Char('0'));
        }
        if (!error.isEmpty()) failures << QLatin1String(module.file) + QStringLiteral(": ") + error;
    }
    return failures;
}

}  // namespace silta
