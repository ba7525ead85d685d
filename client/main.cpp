// SiltaClient: the console of the Siltavox network.
//   SiltaClient [FILE]   opens FILE (.tqs or .tqc) instead of the last document; a macro
//                        file (.tqm) loads into the last document

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

#include "client/window/frame/app_dialogs.h"
#include "client/window/frame/application.h"
#include "client/widgets/program_icon.h"
#include "silta_version.h"

namespace {

// Top-level windows are placed by the client (floating meters, dialogs): X11 where an X
// display is present, whatever the desktop session prefers.
void PreferXcb() {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") != nullptr)
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// Ctrl+C and SIGTERM end the client without questions: online mode is left and the
// options saved, a modified document is not. The handler only writes to a socket that
// the event loop watches.
int g_signalSocket[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    (void)!::write(g_signalSocket[0], &byte, 1);
}

// The notifier calls `client`: it must go before the client does.
std::unique_ptr<QSocketNotifier> QuitOnSignals(silta::CSiltaApp& client) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalSocket) != 0) return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(g_signalSocket[1], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [&client] {
        char byte = 0;
        (void)!::read(g_signalSocket[1], &byte, 1);
        // Not QApplication::quit: that closes the windows first, and the main window
        // would ask whether to save.
        client.QuitOnSignal();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    return notifier;
}

}  // namespace

int main(int argc, char* argv[]) {
    // A write past a file-size limit fails (EFBIG) and takes the failed-save path, which
    // says so and keeps the document, instead of ending the client.
    ::signal(SIGXFSZ, SIG_IGN);
    PreferXcb();
    QApplication application(argc, argv);
    // The name message boxes take as their caption. No display name: X11 would append it
    // to every window title.
    QApplication::setApplicationName(QStringLiteral("Client"));
    QApplication::setOrganizationName(QStringLiteral("Siltavox"));
    QApplication::setApplicationVersion(QStringLiteral(SILTA_VERSION_TEXT));
    QGuiApplication::setDesktopFileName(QStringLiteral("siltavox-client"));
    QApplication::setWindowIcon(silta::ProgramIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The console of the Siltavox network."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A .tqs or .tqc file to open instead of the last document, or a "
                                                ".tqm macro file to load into the last document."));
    parser.process(application);

    int code = 1;
    {
        silta::CSiltaApp client;
        silta::PlugInDialogs(client);
        const std::unique_ptr<QSocketNotifier> notifier = QuitOnSignals(client);
        if (client.InitInstance(parser.positionalArguments())) code = client.Quitting() ? 0 : QApplication::exec();
        client.ExitInstance();
    }
    return code;
}
