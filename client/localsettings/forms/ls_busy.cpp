#include "client/localsettings/forms/ls_busy.h"

#include <QApplication>
#include <QLabel>

namespace silta {
namespace {

QLabel* LsBusyText(QWidget& editor) { return editor.findChild<QLabel*>(QString::fromLatin1(kLsBusyTextName)); }

}  // namespace

CSiltaLsBusy::CSiltaLsBusy(QWidget* editor, const QString& text) : editor_(editor) {
    if (!editor_) return;
    wasEnabled_ = editor_->isEnabled();
    editor_->setEnabled(false);
    if (QLabel* label = LsBusyText(*editor_)) {
        label->setText(text);
        label->show();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The request blocks this thread: paint now, or the editor looks as before until it answers.
    editor_->repaint();
}

CSiltaLsBusy::~CSiltaLsBusy() {
    if (!editor_) return;
    // Clicks and keys that came while the editor waited reach it disabled, and go nowhere.
    QCoreApplication::processEvents();
    if (editor_) {
        if (QLabel* label = LsBusyText(*editor_)) label->hide();
        editor_->setEnabled(wasEnabled_);
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace silta
