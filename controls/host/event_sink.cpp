/*
 * Routes signals to handler lists by slot number: Connect aims a signal at a made-up method index,
 * qt_metacall turns that index back into a slot and runs its handlers, and Dispose ends the sink
 * without pulling it from under a running delivery.
 */
#include "controls/host/event_sink.h"

namespace silta::controls {

EventSink::EventSink(int slotCount) : handlers_(static_cast<size_t>(std::max(slotCount, 0))) {}

bool EventSink::Connect(QObject* sender, const QMetaMethod& signal, int slot) {
    if (!sender || slot < 0 || slot >= static_cast<int>(handlers_.size()) ||
        signal.methodType() != QMetaMethod::Signal)
        return false;
    // Slot 2 becomes QObject's method count plus 2; QObject::qt_metacall subtracts that count
    // again, leaving 2.
    const int target = QObject::staticMetaObject.methodCount() + slot;
    return static_cast<bool>(QMetaObject::connect(sender, signal.methodIndex(), this, target,
                                                  Qt::DirectConnection));
}

void EventSink::AddHandler(int slot, Handler handler) {
    if (slot < 0 || slot >= static_cast<int>(handlers_.size()) || !handler) return;
    handlers_[static_cast<size_t>(slot)].push_back(std::make_shared<Handler>(std::move(handler)));
}

void EventSink::Dispose() {
    for (auto& handlers : handlers_) handlers.clear();
    if (depth_ > 0) {
        disposed_ = true;
        deleteLater();
    } else {
        delete this;
    }
}

int EventSink::qt_metacall(QMetaObject::Call call, int id, void** args) {
    id = QObject::qt_metacall(call, id, args);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod) return id;
    if (id >= static_cast<int>(handlers_.size())) return id - static_cast<int>(handlers_.size());
    // A handler may add handlers or dispose of the sink: run over a copy.
    const auto current = handlers_[static_cast<size_t>(id)];
    // A counter rather than a flag, since a handler can make the control fire again before it
    // returns.
    ++depth_;
    for (const auto& handler : current) {
        // Dispose ran in an earlier handler; the copy still holds the rest, which must not run.
        if (disposed_) break;
        try {
            (*handler)(args);
        } catch (...) {
            // The control fired from its own handler: nothing may unwind into it.
        }
    }
    --depth_;
    return -1;
}

}  // namespace silta::controls
