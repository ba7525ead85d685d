#include "client/window/frame/control_modules.h"

#include <filesystem>

#include "controls/host/control_loader.h"
#include "controls/host/dispatch_interface.h"

namespace silta {

QStringList EnsureControlModulesRegistered() {
    const controls::ControlLoader loader;
    QStringList failures;
    for (const controls::DispatchInterfaceTable* table :
         {&controls::PatchPanelInterface(), &controls::GainPanelInterface()}) {
        if (loader.Identity(QLatin1String(table->classId))) continue;
        QString error = QStringLiteral("not found in the plugin folders");
        for (const std::filesystem::path& dir : loader.PluginDirs()) {
            const std::filesystem::path file = dir / table->moduleFile;
            if (!std::filesystem::exists(file)) continue;
            if (loader.RegisterModule(file, &error)) {
                error.clear();
                break;
            }
        }
        if (!error.isEmpty()) failures << QLatin1String(table->moduleFile) + QStringLiteral(": ") + error;
    }
    return failures;
}

}  // namespace silta
