#include "client/widgets/page_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace silta {

QKeyCombination AcceleratorKey(const QKeyEvent& event) {
    Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    Qt::Key key = Qt::Key(event.key());
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        modifiers |= Qt::ShiftModifier;
    }
    return QKeyCombination(modifiers, key);
}

uint16_t TranslateAccelerator(std::span<const CSiltaAccelerator> table, QKeyCombination key) {
    const QKeySequence pressed(key);
    for (const CSiltaAccelerator& accelerator : table) {
        const QKeySequence wanted = QKeySequence::fromString(
            QString::fromLatin1(accelerator.keys.data(), qsizetype(accelerator.keys.size())), QKeySequence::PortableText);
        if (pressed == wanted) return accelerator.command;
    }
    return 0;
}

CSiltaPageKeys::CSiltaPageKeys(QWidget* page, Handler handler)
    : QObject(page), page_(page), handler_(std::move(handler)) {
    // An application filter sees a key before the focused widget does, and before the
    // filters installed earlier, the MDI area's among them.
    qApp->installEventFilter(this);
}

CSiltaPageKeys::~CSiltaPageKeys() { qApp->removeEventFilter(this); }

bool CSiltaPageKeys::WithinPage(QObject* watched) const {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    return widget == page_ || page_->isAncestorOf(widget);
}

bool CSiltaPageKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    if (!WithinPage(watched)) return false;
    const uint16_t command = TranslateAccelerator(kAcceleratorTable130, AcceleratorKey(static_cast<QKeyEvent&>(*event)));
    if (command == 0) return false;
    event->accept();
    // Taking the override keeps the key from the focused control and from shortcuts; the
    // press that follows carries the command.
    if (type == QEvent::KeyPress && handler_) handler_(command);
    return true;
}

}  // namespace silta
