/*
 * Lets a container call a control's methods and hear its events through a table. Bind checks the
 * control with BindDispatch, then connects every event signal to a sink slot, so later handlers
 * only need adding to the sink. Invoke turns each argument into the parameter's exact type and
 * calls the bound QMetaMethod directly; events travel the other way, from the signal through the
 * sink to wrappers that unpack the raw argument array. Ids start at 1 but vectors and slots at 0,
 * so lookups by id subtract one.
 */
#include "controls/host/dispatch_driver.h"

#include <QThread>

#include <limits>

namespace silta::controls {

namespace {

// The argument as the parameter's own type; none when it does not fit.
std::optional<QVariant> Convert(const QVariant& arg, DispatchType type) {
    const auto integer = [&](qint64 min, qint64 max) -> std::optional<qint64> {
        const int id = arg.metaType().id();
        if (id == QMetaType::Bool) return arg.toBool() ? 1 : 0;
        bool ok = false;
        // ok is false for an invalid QVariant as well, so a missing number is refused rather than
        // read as 0.
        const qint64 value = arg.toLongLong(&ok);
        // Only whole numbers: a text or a fraction is a caller's mistake.
        if (!ok || id == QMetaType::QString || id == QMetaType::QByteArray ||
            id == QMetaType::Double || id == QMetaType::Float || value < min || value > max)
            return std::nullopt;
        return value;
    };
    switch (type) {
    case DispatchType::Bool:
        // The full range lets any whole number through, so 2 and -1 both give true.
        if (const auto value = integer(std::numeric_limits<qint64>::min(),
                                       std::numeric_limits<qint64>::max()))
            return QVariant::fromValue(*value != 0);
        return std::nullopt;
    // 32767 passes and 32768 gives none; a value is not truncated to fit.
    case DispatchType::Short:
        if (const auto value = integer(std::numeric_limits<qint16>::min(),
                                       std::numeric_limits<qint16>::max()))
            return QVariant::fromValue(static_cast<qint16>(*value));
        return std::nullopt;
    case DispatchType::Long:
        if (const auto value = integer(std::numeric_limits<qint32>::min(),
                                       std::numeric_limits<qint32>::max()))
            return QVariant::fromValue(static_cast<qint32>(*value));
        return std::nullopt;
    case DispatchType::String:
        if (!arg.isValid()) return QVariant::fromValue(QString());
        if (arg.metaType() == QMetaType::fromType<QString>()) return arg;
        return std::nullopt;
    case DispatchType::Void:
        break;
    }
    return std::nullopt;
}

// Only points at the variant's type name and data, so the variant must stay alive and unchanged
// until the call is over.
QGenericArgument ArgumentOf(const QVariant& value) {
    return QGenericArgument(value.metaType().name(), value.constData());
}

}  // namespace

std::unique_ptr<DispatchDriver> DispatchDriver::Bind(QWidget* control,
                                                     const DispatchInterfaceTable& table,
                                                     QStringList* problems) {
    if (!control) {
        if (problems) *problems = QStringList{QStringLiteral("no control")};
        return nullptr;
    }
    BindResult result = BindDispatch(*control->metaObject(), table);
    if (problems) *problems = result.problems;
    if (!result.binding) return nullptr;
    std::unique_ptr<DispatchDriver> driver(new DispatchDriver(control, std::move(*result.binding)));
    // Event i has id i + 1 and takes sink slot i, the same offset AddRawHandler uses. All are
    // connected now, with or without a handler.
    for (size_t i = 0; i < driver->binding_.events.size(); ++i) {
        if (!driver->sink_->Connect(control, driver->binding_.events[i], static_cast<int>(i))) {
            if (problems) *problems << QStringLiteral("cannot connect event %1").arg(i + 1);
            return nullptr;
        }
    }
    return driver;
}

DispatchDriver::DispatchDriver(QWidget* control, DispatchBinding binding)
    : control_(control),
      binding_(std::move(binding)),
      sink_(new EventSink(static_cast<int>(binding_.events.size()))) {}

DispatchDriver::~DispatchDriver() {
    // From inside an event handler the control is still in its own mouse handler.
    const bool firing = sink_->Delivering();
    // Goes before the control, so nothing it emits while being destroyed reaches a handler.
    // Delivering() has to be read earlier, as the sink is out of reach afterwards.
    sink_.reset();
    // A control nobody else holds ends with its driver.
    if (!control_ || control_->parent()) return;
    // Deleting a control whose signal is still on the stack would return into a destroyed object;
    // deleteLater waits for the event loop.
    if (firing)
        control_->deleteLater();
    else
        delete control_.data();
}

std::optional<QVariant> DispatchDriver::Invoke(int dispId, const QVariantList& args) {
    const DispatchMethodEntry* entry = binding_.table->Method(dispId);
    if (!entry || !control_ || QThread::currentThread() != control_->thread() ||
        args.size() != static_cast<qsizetype>(entry->params.size()))
        return std::nullopt;
    // QMetaMethod::invoke takes at most ten arguments; the interfaces need six.
    constexpr size_t kMaxArgs = 10;
    if (entry->params.size() > kMaxArgs) return std::nullopt;
    // Filled in place and not moved afterwards, because generic points into these variants until
    // the call ends. Unused generic entries stay empty, which invoke takes as no argument.
    QVariant converted[kMaxArgs];
    QGenericArgument generic[kMaxArgs];
    for (size_t i = 0; i < entry->params.size(); ++i) {
        auto value = Convert(args[static_cast<qsizetype>(i)], entry->params[i].type);
        if (!value) return std::nullopt;
        converted[i] = std::move(*value);
        generic[i] = ArgumentOf(converted[i]);
    }
    const QMetaMethod& method = binding_.methods[static_cast<size_t>(dispId - 1)];
    QVariant result;
    QGenericReturnArgument returned;
    if (entry->result != DispatchType::Void) {
        // A default-constructed value of the result type gives the call somewhere to write. For
        // Void the variant stays invalid and is still returned as a success.
        result = QVariant(MetaTypeOf(entry->result));
        returned = QGenericReturnArgument(result.metaType().name(), result.data());
    }
    bool ok = false;
    try {
        ok = method.invoke(control_.data(), Qt::DirectConnection, returned, generic[0], generic[1],
                           generic[2], generic[3], generic[4], generic[5], generic[6], generic[7],
                           generic[8], generic[9]);
    } catch (...) {
        // Nothing may unwind out of a control into its container.
        ok = false;
    }
    if (!ok) return std::nullopt;
    return result;
}

// An unknown name becomes id 0, which no entry has, so it ends as none.
std::optional<QVariant> DispatchDriver::Invoke(std::string_view method, const QVariantList& args) {
    return Invoke(binding_.table->MethodId(method), args);
}

bool DispatchDriver::ConnectEvent(int eventId, std::function<void(const QVariantList&)> handler) {
    const DispatchEventEntry* entry = binding_.table->Event(eventId);
    if (!entry || !handler) return false;
    std::vector<QMetaType> types;
    for (const DispatchParam& param : entry->params) types.push_back(MetaTypeOf(param.type));
    // For vGainChanged, args[1] is shSlider and args[2] is shValue. QVariant copies each value, so
    // the handler may keep the list after the signal ends.
    return AddRawHandler(eventId, [types, handler = std::move(handler)](void** args) {
        QVariantList values;
        for (size_t i = 0; i < types.size(); ++i) values << QVariant(types[i], args[i + 1]);
        handler(values);
    });
}

bool DispatchDriver::ConnectEvent(std::string_view event,
                                  std::function<void(const QVariantList&)> handler) {
    return ConnectEvent(binding_.table->EventId(event), std::move(handler));
}

bool DispatchDriver::HasEventTypes(int eventId, std::initializer_list<QMetaType> types) const {
    const DispatchEventEntry* entry = binding_.table->Event(eventId);
    // Equal counts keep i within params below. The typed ConnectEvent casts raw pointers on the
    // strength of this check, so it has to be exact.
    if (!entry || entry->params.size() != types.size()) return false;
    size_t i = 0;
    for (const QMetaType& type : types)
        if (type != MetaTypeOf(entry->params[i++].type)) return false;
    return true;
}

bool DispatchDriver::AddRawHandler(int eventId, EventSink::Handler handler) {
    // The sink ignores a bad slot or an empty handler silently, so this check is what tells the
    // caller.
    if (!binding_.table->Event(eventId) || !handler) return false;
    sink_->AddHandler(eventId - 1, std::move(handler));
    return true;
}

}  // namespace silta::controls
