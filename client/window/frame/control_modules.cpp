/*
 * Registers the modules of the patch panel and gain panel classes that the loader cannot identify
 * yet, trying the plugin folders in order until one registration succeeds. An empty error text
 * stands for success; it starts as the not-found text for the case that no folder holds the file.
 */
#include "client/window/frame/control_modules.h"

#include <filesystem>

#include "client/widgets/control_window.h"
#include "controls/host/control_loader.h"
#include "controls/host/dispatch_interface.h"

namespace silta {

QStringList EnsureControlModulesRegistered() {
    const controls::ControlLoader loader;
    QStringList failures;
    for (const controls::DispatchInterfaceTable* table :
         {&controls::PatchPanelInterface(), &controls::GainPanelInterface()}) {
        const QString classId = QLatin1String(table->classId);
        // Drops the reason noted by an earlier call, so a class that has been registered since
        // does not keep a stale one.
        SetControlRegistrationFailure(classId, {});
        if (loader.Identity(classId)) continue;
        QString error = QStringLiteral("not found in the plugin folders");
        bool tried = false;
        for (const std::filesystem::path& dir : loader.PluginDirs()) {
            const std::filesystem::path file = dir / table->moduleFile;
            if (!std::filesystem::exists(file)) continue;
            tried = true;
            if (loader.RegisterModule(file, &error)) {
                error.clear();
                break;
            }
        }
        if (error.isEmpty()) continue;
        failures << QLatin1String(table->moduleFile) + QStringLiteral(": ") + error;
        // A module found but not registered: its page says why, not that it may be missing.
        if (tried) SetControlRegistrationFailure(classId, error);
    }
    return failures;
}

}  // namespace silta
