#pragma once
// While an editor waits for the server (a read before or after a Write, the write itself),
// the GUI thread is blocked: the editor shows a wait cursor and its busy text, its controls
// are disabled, and input that came meanwhile is dropped before they take input again.

#include <QPointer>
#include <QString>
#include <QWidget>

namespace silta {

// The object name of the editor dialog's busy text (a hidden label).
inline constexpr const char* kLsBusyTextName = "busyText";

class CSiltaLsBusy {
public:
    // `editor` none: nothing to show.
    CSiltaLsBusy(QWidget* editor, const QString& text);
    ~CSiltaLsBusy();
    CSiltaLsBusy(const CSiltaLsBusy&) = delete;
    CSiltaLsBusy& operator=(const CSiltaLsBusy&) = delete;

private:
    QPointer<QWidget> editor_;
    bool wasEnabled_ = false;
};

}  // namespace silta
