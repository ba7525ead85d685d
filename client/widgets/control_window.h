#pragma once
// The window a page holds for one panel control: it makes the control by class ID, lays
// it over its whole area and talks to it only by dispatch id. Without the control's
// module the window stays an empty placeholder: every call is refused (false, the given
// refusal value, or nothing) and no event fires.

#include <QString>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace silta::controls {
class ControlLoader;
class DispatchDriver;
}  // namespace silta::controls

namespace silta {

class CSiltaControlWindow : public QWidget {
    Q_OBJECT
public:
    ~CSiltaControlWindow() override;

    // The control window; null when it could not be made (the reason in CreationError()).
    QWidget* Control() const;
    bool HasControl() const { return Control() != nullptr; }
    const QString& CreationError() const { return error_; }

protected:
    // `loader` null: the machine's registered controls.
    CSiltaControlWindow(const char* classId, QWidget* parent, const controls::ControlLoader* loader);

    void resizeEvent(QResizeEvent* event) override;

    bool CallBool(int dispId, const QVariantList& args) const;
    int32_t CallLong(int dispId, const QVariantList& args, int32_t refused) const;
    void CallVoid(int dispId, const QVariantList& args) const;
    // Null without a control.
    controls::DispatchDriver* Driver() const { return driver_.get(); }
    void SetCreationError(const QString& error) { error_ = error; }

private:
    std::unique_ptr<controls::DispatchDriver> driver_;
    QString error_;
};

}  // namespace silta
