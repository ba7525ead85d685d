// silta-controls-host: a test host of the control modules. It registers and unregisters
// them through their exports, creates each control by class ID and by ProgID, calls every
// dispatch method against known results and writes pictures of both panels.
//
//   silta-controls-host register|unregister [MODULE...]   (default: both modules)
//   silta-controls-host calls [CLASS-ID|PROGID...]          (default: both, both ways)
//   silta-controls-host shots FOLDER
//   silta-controls-host all FOLDER                          (what CI runs)
//
// register, unregister, calls and shots work on the settings the client reads: the machine
// settings, or the user's where the machine's cannot be written (as the client's own
// start-up registers). all runs in temporary settings folders and never touches the real
// ones. Exit status 1 on any mismatch, refusal or blank picture.

#include "call_scripts.h"
#include "controls/common/module_registration.h"
#include "controls/host/control_loader.h"
#include "controls/host/plugin_dirs.h"
#include "panel_shots.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdlib>
#include <memory>

namespace silta::controls::tool {
namespace {

struct Panel {
    const char* module;
    const char* stem;
    const DispatchInterfaceTable& table;
};

const std::vector<Panel>& Panels() {
    static const std::vector<Panel> panels{
        {"SiltaPatchPanel", "patchpanel", PatchPanelInterface()},
        {"SiltaGainPanel", "gainpanel", GainPanelInterface()},
    };
    return panels;
}

// A module name means the module of that name in the build's plugin folder.
std::filesystem::path ModulePath(const QString& arg) {
    if (arg.contains(u'/')) return arg.toStdString();
    return BuiltInPluginDirs().back() / ("lib" + arg.toStdString() + ".so");
}

bool Registration(const ControlLoader& loader, QStringList modules, bool add, QTextStream& out) {
    if (modules.isEmpty())
        for (const Panel& panel : Panels()) modules << QLatin1String(panel.module);
    bool ok = true;
    for (const QString& module : modules) {
        QString error;
        if (add) {
            const auto scope = loader.RegisterModule(ModulePath(module), &error);
            out << "register " << module << ": "
                << (!scope                             ? error
                    : *scope == SettingsScope::Machine ? QStringLiteral("machine settings")
                                                       : QStringLiteral("user settings"))
                << '\n';
            ok = ok && scope;
        } else {
            const bool removed = loader.UnregisterModule(ModulePath(module), &error);
            out << "unregister " << module << ": " << (removed ? QStringLiteral("removed") : error) << '\n';
            ok = ok && removed;
        }
    }
    out.flush();
    return ok;
}

bool Calls(const ControlLoader& loader, QStringList names, QTextStream& out) {
    if (names.isEmpty())
        for (const Panel& panel : Panels())
            names << QLatin1String(panel.table.classId) << QLatin1String(panel.table.progId);
    bool ok = true;
    for (const QString& name : names) {
        QString error;
        const auto driver = loader.Create(name, nullptr, &error);
        out << name << ": ";
        if (!driver) {
            out << error << "  FAILED\n";
            ok = false;
            continue;
        }
        out << driver->Interface().dispatchName << '\n';
        for (const QString& note : ParameterNameMismatches(driver->Binding())) {
            out << "  " << note << "  MISMATCH\n";
            ok = false;
        }
        ok = RunCallScript(*driver, out) && ok;
        const auto pages = loader.CreatePropertyPages(name, driver->Control(), &error);
        const bool general = pages.size() == 1 && pages[0]->windowTitle() == QStringLiteral("General");
        out << "  property page: " << (pages.empty() ? error : pages[0]->windowTitle())
            << (general ? "" : "  MISMATCH") << '\n';
        ok = ok && general;
    }
    out.flush();
    return ok;
}

bool Shots(const ControlLoader& loader, const QString& folder, QTextStream& out) {
    bool ok = true;
    for (const Panel& panel : Panels()) {
        QString error;
        const auto driver = loader.Create(QLatin1String(panel.table.classId), nullptr, &error);
        if (!driver || !LoadDemo(*driver)) {
            out << panel.stem << ": " << (driver ? QStringLiteral("demo refused") : error)
                << "  FAILED\n";
            ok = false;
            continue;
        }
        out << panel.stem << ":\n";
        ok = WritePanelShots(*driver, QLatin1String(panel.stem), folder, out) && ok;
    }
    out.flush();
    return ok;
}

// After unregistering, no control may be created.
bool NoneCreatable(const ControlLoader& loader, QTextStream& out) {
    bool ok = true;
    for (const Panel& panel : Panels()) {
        for (const char* name : {panel.table.classId, panel.table.progId}) {
            const bool created = loader.Create(QLatin1String(name), nullptr) != nullptr;
            out << name << " after unregistering: " << (created ? "created  MISMATCH" : "refused")
                << '\n';
            ok = ok && !created;
        }
    }
    out.flush();
    return ok;
}

int Run(const QStringList& args, QTextStream& out) {
    const QString command = args.value(1);
    const QStringList rest = args.mid(2);
    const auto loader = [] { return ControlLoader(); };  // reads the settings root now
    if (command == QLatin1String("register") || command == QLatin1String("unregister"))
        return Registration(loader(), rest, command == QLatin1String("register"), out) ? 0 : 1;
    if (command == QLatin1String("calls")) return Calls(loader(), rest, out) ? 0 : 1;
    if (command == QLatin1String("shots") && rest.size() == 1)
        return Shots(loader(), rest[0], out) ? 0 : 1;
    if (command == QLatin1String("all") && rest.size() == 1) {
        bool ok = Registration(loader(), {}, true, out);
        ok = Registration(loader(), {}, true, out) && ok;  // twice: one set of entries
        ok = Calls(loader(), {}, out) && ok;
        ok = Shots(loader(), rest[0], out) && ok;
        ok = Registration(loader(), {}, false, out) && ok;
        ok = NoneCreatable(loader(), out) && ok;
        out << (ok ? "all passed\n" : "FAILED\n");
        return ok ? 0 : 1;
    }
    out << "usage: silta-controls-host register|unregister [MODULE...]\n"
           "       silta-controls-host calls [CLASS-ID|PROGID...]\n"
           "       silta-controls-host shots FOLDER\n"
           "       silta-controls-host all FOLDER\n";
    return 2;
}

}  // namespace
}  // namespace silta::controls::tool

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QTextStream out(stdout);
    QTemporaryDir settings;
    if (QApplication::arguments().value(1) == QLatin1String("all")) {
        if (!settings.isValid()) return 1;
        const QString machine = settings.filePath(QStringLiteral("machine"));
        setenv("SILTAVOX_SYSTEM_DIR", machine.toLocal8Bit().constData(), 1);
        setenv("XDG_CONFIG_HOME", settings.filePath(QStringLiteral("user")).toLocal8Bit().constData(), 1);
        out << "settings in " << settings.path() << '\n';
    }
    return silta::controls::tool::Run(QApplication::arguments(), out);
}
