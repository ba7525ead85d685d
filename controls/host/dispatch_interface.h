#pragma once
// What a container expects of a panel control: the methods of its dispatch interface by
// dispatch id and the events of its event interface by event id, each with its types and
// parameter names. A control is used only when it matches its table (see DispatchBinding).

#include <QMetaType>
#include <QStringView>

#include <string_view>
#include <vector>

namespace silta::controls {

// long -> qint32, short -> qint16, BOOL -> bool, BSTR -> QString.
enum class DispatchType { Void, Bool, Short, Long, String };

QMetaType MetaTypeOf(DispatchType type);

struct DispatchParam {
    DispatchType type;
    const char* name;
};

struct DispatchMethodEntry {
    int id;
    const char* name;
    DispatchType result;
    std::vector<DispatchParam> params;
};

struct DispatchEventEntry {
    int id;
    const char* name;
    std::vector<DispatchParam> params;
};

struct DispatchInterfaceTable {
    const char* classId;
    const char* progId;
    const char* moduleFile;  // the module's file name in the plugin folders
    const char* dispatchName;
    const char* dispatchIid;
    const char* eventsName;
    const char* eventsIid;
    std::vector<DispatchMethodEntry> methods;  // in dispatch-id order, ids from 1
    std::vector<DispatchEventEntry> events;    // in event-id order, ids from 1

    const DispatchMethodEntry* Method(int id) const;
    const DispatchEventEntry* Event(int id) const;
    // 0 when there is no such name.
    int MethodId(std::string_view name) const;
    int EventId(std::string_view name) const;
};

// `_DSiltaPatchPanel` and `_DSiltaPatchPanelEvents`.
const DispatchInterfaceTable& PatchPanelInterface();
// `_DSiltaGainPanel` and `_DSiltaGainPanelEvents`.
const DispatchInterfaceTable& GainPanelInterface();
// The table of the control class `classId` (canonical form); null when none is known.
const DispatchInterfaceTable* InterfaceOfClass(QStringView classId);

}  // namespace silta::controls
