#pragma once
// A control's meta-object checked against its interface table: every dispatch id tagged
// "DISPID <id>" with the table's method name, that method public and of the table's
// result and parameter types; every event tagged "EVENTID <id>" with a signal of the
// table's name and types; no tag the table does not know.

#include "controls/host/dispatch_interface.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QStringList>

#include <optional>
#include <vector>

namespace silta::controls {

struct DispatchBinding {
    const DispatchInterfaceTable* table = nullptr;
    std::vector<QMetaMethod> methods;  // index = dispatch id - 1
    std::vector<QMetaMethod> events;   // index = event id - 1
};

struct BindResult {
    std::optional<DispatchBinding> binding;  // none when `problems` is not empty
    QStringList problems;
};

BindResult BindDispatch(const QMetaObject& meta, const DispatchInterfaceTable& table);

// Parameter names that differ from the table. Calls do not depend on them, so they do
// not stop a binding; tests and the host tool report them.
QStringList ParameterNameMismatches(const DispatchBinding& binding);

}  // namespace silta::controls
