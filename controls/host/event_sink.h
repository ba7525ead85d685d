#pragma once
// Receives a control's event signals through direct connections and hands each one's raw
// arguments to the handlers registered for it. It needs no generated meta-object: the
// connections target method indexes past QObject's own, which qt_metacall takes here.

#include <QMetaMethod>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace silta::controls {

class EventSink : public QObject {
public:
    // `args[0]` is the return slot, `args[1..]` point at the signal's arguments.
    using Handler = std::function<void(void** args)>;

    explicit EventSink(int slotCount);

    // Connects `signal` of `sender` to slot `slot` (0 to slotCount - 1), synchronously.
    [[nodiscard]] bool Connect(QObject* sender, const QMetaMethod& signal, int slot);
    void AddHandler(int slot, Handler handler);
    // Deletes now, or after the event being delivered when called from a handler.
    void Dispose();
    // True while a handler runs.
    bool Delivering() const { return depth_ > 0; }

    int qt_metacall(QMetaObject::Call call, int id, void** args) override;

private:
    std::vector<std::vector<std::shared_ptr<Handler>>> handlers_;
    int depth_ = 0;
    bool disposed_ = false;
};

}  // namespace silta::controls
