/*
 * Compares a control's meta-object with an interface table and, when they agree, yields the
 * QMetaMethods to call and connect, indexed by id. BindDispatch first reads the class-info tags
 * through Tags and checks them with CheckTags, then looks up each table entry with FindMethod. The
 * steps append to one shared list of problems instead of stopping, so a single run can report many
 * disagreements, and a binding comes out only if that list stays empty. ParameterNameMismatches
 * works on a finished binding and cannot undo it.
 */
#include "controls/host/dispatch_binding.h"

#include <QMetaClassInfo>

#include <map>

namespace silta::controls {

namespace {

// Tag values by id for one prefix ("DISPID " or "EVENTID "); malformed or repeated tags
// become problems.
std::map<int, QByteArray> Tags(const QMetaObject& meta, QByteArrayView prefix,
                               QStringList& problems) {
    std::map<int, QByteArray> tags;
    // classInfoCount() covers the base classes too, so tags a control inherits count as its own
    // and can collide with them.
    for (int i = 0; i < meta.classInfoCount(); ++i) {
        const QMetaClassInfo info = meta.classInfo(i);
        const QByteArrayView name(info.name());
        if (!name.startsWith(prefix)) continue;
        bool ok = false;
        // The rest of the name must be a number from 1 up: "DISPID 12" gives 12, while "DISPID 0"
        // and "DISPID x" are malformed.
        const int id = name.sliced(prefix.size()).toInt(&ok);
        if (!ok || id < 1) {
            problems << QStringLiteral("malformed tag \"%1\"").arg(QLatin1String(info.name()));
            continue;
        }
        // emplace keeps the first value of a repeated id, and that one is what CheckTags compares
        // later.
        if (!tags.emplace(id, QByteArray(info.value())).second)
            problems << QStringLiteral("tag \"%1\" appears twice").arg(QLatin1String(info.name()));
    }
    return tags;
}

// Builds a signature for problem messages from Qt's own type names, such as
// "bSetGain(short,short)".
QString Describe(const char* name, const std::vector<DispatchParam>& params) {
    QStringList types;
    for (const DispatchParam& param : params)
        types << QLatin1String(MetaTypeOf(param.type).name());
    return QStringLiteral("%1(%2)").arg(QLatin1String(name), types.join(u','));
}

// Types must be identical, not merely convertible: an int where the table says Short is a
// mismatch, since the driver later passes pointers to values of exactly the table's types.
bool SameParameters(const QMetaMethod& method, const std::vector<DispatchParam>& params) {
    if (method.parameterCount() != static_cast<int>(params.size())) return false;
    for (int i = 0; i < method.parameterCount(); ++i)
        if (method.parameterMetaType(i) != MetaTypeOf(params[static_cast<size_t>(i)].type))
            return false;
    return true;
}

// The one public method or signal called `name` with exactly these types.
std::optional<QMetaMethod> FindMethod(const QMetaObject& meta, const char* name,
                                      QMetaMethod::MethodType kind, DispatchType result,
                                      const std::vector<DispatchParam>& params) {
    for (int i = 0; i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.name() != name || method.access() != QMetaMethod::Public) continue;
        // A plain invokable method and a slot serve equally well as dispatch methods, but an event
        // needs a real signal.
        const bool kindOk = kind == QMetaMethod::Signal
                                ? method.methodType() == QMetaMethod::Signal
                                : method.methodType() == QMetaMethod::Method ||
                                      method.methodType() == QMetaMethod::Slot;
        // An overload with other types does not end the search; the loop goes on to later methods.
        if (kindOk && method.returnMetaType() == MetaTypeOf(result) &&
            SameParameters(method, params))
            return method;
    }
    return std::nullopt;
}

template <typename Entry>
void CheckTags(const std::map<int, QByteArray>& tags, const std::vector<Entry>& entries,
               const char* prefix, QStringList& problems) {
    for (const Entry& entry : entries) {
        const auto tag = tags.find(entry.id);
        if (tag == tags.end())
            problems << QStringLiteral("%1%2 (%3) is not tagged")
                            .arg(QLatin1String(prefix)).arg(entry.id).arg(QLatin1String(entry.name));
        else if (tag->second != entry.name)
            problems << QStringLiteral("%1%2 is tagged \"%3\", expected \"%4\"")
                            .arg(QLatin1String(prefix)).arg(entry.id)
                            .arg(QString::fromLatin1(tag->second), QLatin1String(entry.name));
    }
    // Entry ids run from 1 without gaps and Tags drops ids below 1, so anything above the entry
    // count is unknown: with 24 methods, tag 25 is reported.
    for (const auto& [id, value] : tags)
        if (id > static_cast<int>(entries.size()))
            problems << QStringLiteral("%1%2 (%3) is not in the interface")
                            .arg(QLatin1String(prefix)).arg(id).arg(QString::fromLatin1(value));
}

}  // namespace

BindResult BindDispatch(const QMetaObject& meta, const DispatchInterfaceTable& table) {
    BindResult result;
    QStringList& problems = result.problems;
    CheckTags(Tags(meta, "DISPID ", problems), table.methods, "DISPID ", problems);
    CheckTags(Tags(meta, "EVENTID ", problems), table.events, "EVENTID ", problems);

    DispatchBinding binding;
    // Only the address is kept, so the table has to outlive the binding.
    binding.table = &table;
    for (const DispatchMethodEntry& entry : table.methods) {
        const auto method =
            FindMethod(meta, entry.name, QMetaMethod::Method, entry.result, entry.params);
        if (!method)
            problems << QStringLiteral("no public method %1 %2")
                            .arg(QLatin1String(MetaTypeOf(entry.result).name()),
                                 Describe(entry.name, entry.params));
        // An empty QMetaMethod holds the place of a missing one so that the index stays id - 1. It
        // never reaches a caller, as the problem just added withholds the binding.
        binding.methods.push_back(method.value_or(QMetaMethod()));
    }
    for (const DispatchEventEntry& entry : table.events) {
        const auto signal =
            FindMethod(meta, entry.name, QMetaMethod::Signal, DispatchType::Void, entry.params);
        if (!signal)
            problems << QStringLiteral("no signal %1").arg(Describe(entry.name, entry.params));
        binding.events.push_back(signal.value_or(QMetaMethod()));
    }
    if (problems.isEmpty()) result.binding = std::move(binding);
    return result;
}

QStringList ParameterNameMismatches(const DispatchBinding& binding) {
    QStringList mismatches;
    const auto check = [&](const QMetaMethod& method, const std::vector<DispatchParam>& params) {
        const QList<QByteArray> names = method.parameterNames();
        // Stops at the shorter list; positions in the messages count from 1.
        for (qsizetype i = 0; i < names.size() && i < static_cast<qsizetype>(params.size()); ++i)
            if (names[i] != params[static_cast<size_t>(i)].name)
                mismatches << QStringLiteral("%1: parameter %2 is \"%3\", expected \"%4\"")
                                  .arg(QLatin1String(method.name()))
                                  .arg(i + 1)
                                  .arg(QString::fromLatin1(names[i]),
                                       QLatin1String(params[static_cast<size_t>(i)].name));
    };
    for (size_t i = 0; i < binding.methods.size(); ++i)
        check(binding.methods[i], binding.table->methods[i].params);
    for (size_t i = 0; i < binding.events.size(); ++i)
        check(binding.events[i], binding.table->events[i].params);
    return mismatches;
}

}  // namespace silta::controls
