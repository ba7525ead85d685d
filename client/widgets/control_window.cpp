#include "client/widgets/control_window.h"

#include "controls/host/control_loader.h"
#include "controls/host/dispatch_driver.h"

#include <QResizeEvent>

#include <optional>

namespace silta {

CSiltaControlWindow::CSiltaControlWindow(const char* classId, QWidget* parent,
                                         const controls::ControlLoader* loader)
    : QWidget(parent) {
    const QString id = QString::fromLatin1(classId);
    driver_ = loader != nullptr ? loader->Create(id, this, &error_) : controls::ControlLoader().Create(id, this, &error_);
    if (QWidget* control = Control()) {
        control->move(0, 0);
        control->resize(size());
    }
}

CSiltaControlWindow::~CSiltaControlWindow() = default;

QWidget* CSiltaControlWindow::Control() const { return driver_ ? driver_->Control() : nullptr; }

void CSiltaControlWindow::resizeEvent(QResizeEvent* event) {
    if (QWidget* control = Control()) control->resize(event->size());
    QWidget::resizeEvent(event);
}

bool CSiltaControlWindow::CallBool(int dispId, const QVariantList& args) const {
    if (!driver_) return false;
    const std::optional<QVariant> result = driver_->Invoke(dispId, args);
    return result && result->toBool();
}

int32_t CSiltaControlWindow::CallLong(int dispId, const QVariantList& args, int32_t refused) const {
    if (!driver_) return refused;
    const std::optional<QVariant> result = driver_->Invoke(dispId, args);
    return result && result->isValid() ? result->toInt() : refused;
}

void CSiltaControlWindow::CallVoid(int dispId, const QVariantList& args) const {
    if (driver_) static_cast<void>(driver_->Invoke(dispId, args));
}

}  // namespace silta
