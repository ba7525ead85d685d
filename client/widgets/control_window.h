#pragma once
// The window a page holds for one panel control: it makes the control by class ID, lays
// it over its whole area and talks to it only by dispatch id. Without the control's
// module every call is refused (false, the given refusal value, or nothing), no event
// fires, and the window shows in the control's place why and what to do.

#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;

namespace silta::controls {
class ControlLoader;
class DispatchDriver;
struct DispatchInterfaceTable;
}  // namespace silta::controls

namespace silta {

// Why a control's module could not be registered when the client started, by class ID;
// an empty reason clears it. A window that cannot make that control shows the reason.
// GUI thread only.
void SetControlRegistrationFailure(const QString& classId, const QString& reason);

class CSiltaControlWindow : public QWidget {
    Q_OBJECT
public:
    ~CSiltaControlWindow() override;

    // The control window; null when it could not be made (the reason in CreationError()).
    QWidget* Control() const;
    bool HasControl() const { return Control() != nullptr; }
    const QString& CreationError() const { return error_; }
    // What the window shows without a control; null with one.
    QLabel* MissingControlMessage() const { return message_; }

protected:
    // `loader` null: the registered controls. `panel` names the control for the message.
    CSiltaControlWindow(const controls::DispatchInterfaceTable& table, const QString& panel, QWidget* parent,
                        const controls::ControlLoader* loader);

    void resizeEvent(QResizeEvent* event) override;

    bool CallBool(int dispId, const QVariantList& args) const;
    int32_t CallLong(int dispId, const QVariantList& args, int32_t refused) const;
    void CallVoid(int dispId, const QVariantList& args) const;
    // Null without a control.
    controls::DispatchDriver* Driver() const { return driver_.get(); }
    void SetCreationError(const QString& error) { error_ = error; }
    // The message's size without a control, which the page leaves room for; 0 x 0 with one.
    QSize MissingControlSize() const;

private:
    std::unique_ptr<controls::DispatchDriver> driver_;
    QString error_;
    QLabel* message_ = nullptr;
};

}  // namespace silta
