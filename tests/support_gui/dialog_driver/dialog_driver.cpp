// Preloaded into the real SiltaClient by process tests (LD_PRELOAD): answers the start-up
// mode dialog with Online and OK, and a message box with its default button, as a person
// would, and says on standard error when it did (with the message's text), when a
// document became modified and each title a document window shows. With
// SILTA_DRIVER_COMMAND=<id> it runs that menu command once, when the first document window
// shows. Test-only; nothing else loads it.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void Drive() {
    static bool chosen = false;
    static bool modified = false;
    static QString title;
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        std::fprintf(stderr, "dialog driver: message %s\n", qUtf8Printable(box->text()));
        QAbstractButton* answer = box->defaultButton();
        if (answer == nullptr && !box->buttons().isEmpty()) answer = box->buttons().front();
        if (answer != nullptr) answer->click();
        return;
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* sub = qobject_cast<QMdiSubWindow*>(widget);
        if (sub && sub->isVisible() && sub->windowTitle() != title) {
            title = sub->windowTitle();
            std::fprintf(stderr, "dialog driver: document %s\n", qUtf8Printable(title));
        }
    }
    static bool commanded = false;
    const char* command = std::getenv("SILTA_DRIVER_COMMAND");
    if (!commanded && command != nullptr && !title.isEmpty() && QApplication::activeModalWidget() == nullptr) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            for (QAction* action : widget->findChildren<QAction*>())
                if (!commanded && action->data().toUInt() == uint(std::atoi(command))) {
                    commanded = true;
                    std::fprintf(stderr, "dialog driver: command %s\n", command);
                    // From the event loop: the command may run a modal loop of its own.
                    QTimer::singleShot(0, action, &QAction::trigger);
                }
    }
    if (!chosen) {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            auto* online = modal->findChild<QRadioButton*>(QStringLiteral("online"));
            auto* ok = modal->findChild<QAbstractButton*>(QStringLiteral("ok"));
            if (online && ok) {
                chosen = true;
                online->click();
                std::fprintf(stderr, "dialog driver: online chosen\n");
                ok->click();
            }
        }
    }
    if (!modified) {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* sub = qobject_cast<QMdiSubWindow*>(widget);
            if (sub && sub->isWindowModified()) {
                modified = true;
                std::fprintf(stderr, "dialog driver: document modified\n");
                break;
            }
        }
    }
}

// Runs in QApplication's constructor, before its event dispatcher exists: the timer
// starts from the first event loop (it then fires inside modal loops too).
void StartDriver() {
    QCoreApplication* app = QCoreApplication::instance();
    QMetaObject::invokeMethod(
        app,
        [app] {
            auto* timer = new QTimer(app);
            QObject::connect(timer, &QTimer::timeout, timer, &Drive);
            timer->start(50);
        },
        Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)
