/*
 * Looks up table entries by id or name and tables by class id, and maps each DispatchType to the
 * Qt type used for matching and converting.
 */
#include "controls/host/dispatch_interface.h"

#include <QString>

namespace silta::controls {

QMetaType MetaTypeOf(DispatchType type) {
    switch (type) {
    case DispatchType::Void: return QMetaType::fromType<void>();
    case DispatchType::Bool: return QMetaType::fromType<bool>();
    case DispatchType::Short: return QMetaType::fromType<qint16>();
    case DispatchType::Long: return QMetaType::fromType<qint32>();
    case DispatchType::String: return QMetaType::fromType<QString>();
    }
    // An invalid type, for a value outside the enum.
    return {};
}

const DispatchMethodEntry* DispatchInterfaceTable::Method(int id) const {
    // Position stands in for the id, so entries must be in order without gaps. Id 0, which
    // MethodId gives for an unknown name, ends as null.
    if (id < 1 || id > static_cast<int>(methods.size())) return nullptr;
    return &methods[static_cast<size_t>(id - 1)];
}

const DispatchEventEntry* DispatchInterfaceTable::Event(int id) const {
    if (id < 1 || id > static_cast<int>(events.size())) return nullptr;
    return &events[static_cast<size_t>(id - 1)];
}

int DispatchInterfaceTable::MethodId(std::string_view name) const {
    for (const auto& method : methods)
        if (name == method.name) return method.id;
    return 0;
}

int DispatchInterfaceTable::EventId(std::string_view name) const {
    for (const auto& event : events)
        if (name == event.name) return event.id;
    return 0;
}

const DispatchInterfaceTable* InterfaceOfClass(QStringView classId) {
    // The comparison is exact, so letter case and braces count.
    for (const DispatchInterfaceTable* table : {&PatchPanelInterface(), &GainPanelInterface()})
        if (classId == QLatin1String(table->classId)) return table;
    return nullptr;
}

}  // namespace silta::controls
