/*
 * Hosts one panel control, made from the class ID in its interface table, and passes calls to it
 * through the dispatch driver. If no control comes out of the constructor, a label takes its
 * place, worded from the failure recorded for that class ID at registration or else from the
 * loader's error. The Call helpers turn a missing driver or a refused invocation into a plain
 * return value, so derived windows need no checks of their own.
 */
#include "client/widgets/control_window.h"

#include "controls/host/control_loader.h"
#include "controls/host/dispatch_driver.h"
#include "controls/host/dispatch_interface.h"
#include "controls/host/plugin_dirs.h"

#include <QLabel>
#include <QResizeEvent>

#include <map>
#include <optional>

namespace silta {
namespace {

// Wide enough for the folder's path on few lines, narrow enough for the smallest page.
constexpr int kMessageWidth = 440;

// The map is built on first use, so a failure can be recorded before any window exists.
std::map<QString, QString>& RegistrationFailures() {
    static std::map<QString, QString> failures;
    return failures;
}

QString MissingControlText(const QString& panel, const QString& reason, const char* moduleFile) {
    const std::vector<std::filesystem::path> dirs = controls::BuiltInPluginDirs();
    const QString folder = dirs.empty() ? QString() : QString::fromStdString(dirs.front().string());
    // The four-argument arg() fills all places in one pass, so a percent sign and digit inside the
    // reason or the path is not taken for another place.
    return QStringLiteral("The %1 cannot be shown: %2.\n\n"
                          "SiltaClient registers its panel modules when it starts. Check that %3 is installed "
                          "in %4 (install Siltavox again if it is missing), then start SiltaClient again.")
        .arg(panel, reason, QLatin1String(moduleFile), folder);
}

// The module is installed, but could not be registered: that is what to mend.
QString UnregisteredControlText(const QString& panel, const QString& failure, const char* moduleFile) {
    return QStringLiteral("The %1 cannot be shown: SiltaClient could not register %2 when it started: %3.\n\n"
                          "Let this user write one of these settings folders, then start SiltaClient again.")
        .arg(panel, QLatin1String(moduleFile), failure);
}

}  // namespace

void SetControlRegistrationFailure(const QString& classId, const QString& reason) {
    if (reason.isEmpty()) RegistrationFailures().erase(classId);
    else RegistrationFailures()[classId] = reason;
}

CSiltaControlWindow::CSiltaControlWindow(const controls::DispatchInterfaceTable& table, const QString& panel,
                                         QWidget* parent, const controls::ControlLoader* loader)
    : QWidget(parent) {
    const QString id = QString::fromLatin1(table.classId);
    // The default loader is a temporary that is gone after this statement; only the driver is
    // kept.
    driver_ = loader != nullptr ? loader->Create(id, this, &error_) : controls::ControlLoader().Create(id, this, &error_);
    if (QWidget* control = Control()) {
        control->move(0, 0);
        control->resize(size());
        return;
    }
    // A recorded registration failure goes before the loader's error, since it names the earlier
    // cause.
    const auto failure = RegistrationFailures().find(id);
    message_ = new QLabel(failure != RegistrationFailures().end()
                              ? UnregisteredControlText(panel, failure->second, table.moduleFile)
                              : MissingControlText(panel, error_, table.moduleFile),
                          this);
    message_->setObjectName(QStringLiteral("missingControl"));
    message_->setWordWrap(true);
    // Lets the user copy the folder path out of the message.
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->setFrameStyle(QFrame::Box | QFrame::Plain);
    message_->setMargin(8);
    message_->resize(MissingControlSize());
}

QSize CSiltaControlWindow::MissingControlSize() const {
    if (message_ == nullptr) return {0, 0};
    // The height follows from the word wrap at the fixed width, so a longer reason makes the
    // message taller, never wider.
    return {kMessageWidth, message_->heightForWidth(kMessageWidth)};
}

// Defined here, where the driver's type is complete; the header only declares it, and the
// unique_ptr needs the full type to delete it.
CSiltaControlWindow::~CSiltaControlWindow() = default;

QWidget* CSiltaControlWindow::Control() const { return driver_ ? driver_->Control() : nullptr; }

void CSiltaControlWindow::resizeEvent(QResizeEvent* event) {
    if (QWidget* control = Control()) control->resize(event->size());
    QWidget::resizeEvent(event);
}

bool CSiltaControlWindow::CallBool(int dispId, const QVariantList& args) const {
    if (!driver_) return false;
    const std::optional<QVariant> result = driver_->Invoke(dispId, args);
    // A refused call and a control that answers false look the same to the caller.
    return result && result->toBool();
}

int32_t CSiltaControlWindow::CallLong(int dispId, const QVariantList& args, int32_t refused) const {
    if (!driver_) return refused;
    const std::optional<QVariant> result = driver_->Invoke(dispId, args);
    // Only a missing or invalid result gives the refusal value; a valid result that is no number
    // becomes 0 through toInt().
    return result && result->isValid() ? result->toInt() : refused;
}

void CSiltaControlWindow::CallVoid(int dispId, const QVariantList& args) const {
    if (driver_) static_cast<void>(driver_->Invoke(dispId, args));
}

}  // namespace silta
