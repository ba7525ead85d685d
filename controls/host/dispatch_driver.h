#pragma once
// How a container talks to a panel control: by dispatch id, with arguments converted to
// the method's types, and by event id, with handlers called synchronously on the GUI
// thread while the control fires. The container never sees the control's class.

#include "controls/host/dispatch_binding.h"
#include "controls/host/event_sink.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace silta::controls {

class DispatchDriver {
public:
    // Binds `control` to `table`; none (with the reasons in `problems`) when the control
    // does not match. The driver deletes the control at its end unless the control has a
    // parent by then (later, when the end comes from one of the control's own events).
    static std::unique_ptr<DispatchDriver> Bind(QWidget* control, const DispatchInterfaceTable& table,
                                                QStringList* problems = nullptr);
    ~DispatchDriver();
    DispatchDriver(const DispatchDriver&) = delete;
    DispatchDriver& operator=(const DispatchDriver&) = delete;

    // Null once the control has been destroyed.
    QWidget* Control() const { return control_; }
    const DispatchInterfaceTable& Interface() const { return *binding_.table; }
    const DispatchBinding& Binding() const { return binding_; }

    // Calls method `dispId`. Arguments convert to its parameter types: numbers within the
    // type's range, bool or any number for BOOL (non-zero is TRUE), QString or an invalid
    // QVariant (the null text) for strings. The result is the method's value (an invalid
    // QVariant for a method without one); none when the id is unknown, an argument does
    // not fit, the control is gone, or the call comes from another thread.
    std::optional<QVariant> Invoke(int dispId, const QVariantList& args = {});
    std::optional<QVariant> Invoke(std::string_view method, const QVariantList& args = {});

    // Typed forms: R is the method's result type (a method without one yields an
    // invalid QVariant, so use Invoke for it).
    template <typename R, typename... A>
    std::optional<R> Call(int dispId, const A&... args) {
        const auto result = Invoke(dispId, QVariantList{QVariant::fromValue(args)...});
        if (!result || result->metaType() != QMetaType::fromType<R>()) return std::nullopt;
        return result->template value<R>();
    }

    // Calls `handler` with the event's arguments each time event `eventId` fires.
    [[nodiscard]] bool ConnectEvent(int eventId, std::function<void(const QVariantList&)> handler);
    [[nodiscard]] bool ConnectEvent(std::string_view event,
                                    std::function<void(const QVariantList&)> handler);
    // The same with the event's own types; false unless A... are exactly those types.
    template <typename... A>
    [[nodiscard]] bool ConnectEvent(int eventId, std::function<void(A...)> handler) {
        if (!HasEventTypes(eventId, {QMetaType::fromType<std::decay_t<A>>()...})) return false;
        return AddRawHandler(eventId, [handler = std::move(handler)](void** args) {
            CallWithArgs(handler, args, std::index_sequence_for<A...>{});
        });
    }

private:
    DispatchDriver(QWidget* control, DispatchBinding binding);

    template <typename... A, size_t... I>
    static void CallWithArgs(const std::function<void(A...)>& handler, void** args,
                             std::index_sequence<I...>) {
        handler(*static_cast<std::decay_t<A>*>(args[I + 1])...);
    }

    bool HasEventTypes(int eventId, std::initializer_list<QMetaType> types) const;
    bool AddRawHandler(int eventId, EventSink::Handler handler);

    struct SinkDisposer {
        void operator()(EventSink* sink) const { sink->Dispose(); }
    };

    QPointer<QWidget> control_;
    DispatchBinding binding_;
    std::unique_ptr<EventSink, SinkDisposer> sink_;
};

}  // namespace silta::controls
