#pragma once
// While it lives, no widget takes a paint event: for walks that check what editors send and
// store, never what they show, and open thousands of them (drawing was a third of their CPU).
// Every other event (show, layout, activation, focus, clicks) goes as before.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace silta::test {

class NoWidgetPaint final : public QObject {
public:
    NoWidgetPaint() { QCoreApplication::instance()->installEventFilter(this); }
    ~NoWidgetPaint() override { QCoreApplication::instance()->removeEventFilter(this); }
    NoWidgetPaint(const NoWidgetPaint&) = delete;
    NoWidgetPaint& operator=(const NoWidgetPaint&) = delete;

    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Paint; }
};

}  // namespace silta::test
