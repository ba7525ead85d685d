#pragma once
// Which rows and groups of the generic editor a model shows. One template serves the TN6,
// KW57 and Z4 families and the KW1NE; each model hides what it lacks and the form's layouts
// close the gaps. Types without a model of their own keep the whole template.

#include <cstdint>

#include "model/traits/device_type_code.h"

namespace silta {

struct CGenericLayout {
    bool masterPriority = true;   // the "Master priority" box
    bool clockRow = true;         // clock source label and list
    bool termination = true;      // the "75 Ohm termination" box
    bool ethernetGroup = true;    // "Ethernet setup": Local Ethernet and its note
    bool ethernetSystemBox = true;  // the group's own System Ethernet box (edits nothing)
    bool rs485Group = true;
    bool rs485Rows34 = true;      // RS485 rows "Port 3" and "Port 4"
    bool videoGroup = true;       // "Video/Ethernet transport setup"
    bool videoIn = true;
    bool videoOut = true;
    bool systemEthernet = true;   // the System Ethernet box that edits the system setup
    // The KW1NE shows that box in the Ethernet setup group instead of the video group.
    bool systemEthernetInEthernetGroup = false;
    bool portGroup = true;        // "Port setup" with the inputs information line
    bool portRowsCD = true;
    bool inputsInfo = true;

    friend bool operator==(const CGenericLayout&, const CGenericLayout&) = default;
};

// `offline`: the software twin, which also hides the master priority box of the TN6 models
// and the KW57.
CGenericLayout GenericLayoutFor(DeviceTypeCode type, bool offline);

// Model groups the generic editor's rules single out.
bool IsGenericTn6Type(DeviceTypeCode type);       // 0-4
bool IsGenericTn6AType(DeviceTypeCode type);      // 0-2: video In only
bool IsGenericZ4BaseType(DeviceTypeCode type);    // 10-14
inline constexpr DeviceTypeCode kGenericKw57Type = 5;
inline constexpr DeviceTypeCode kGenericKw57eType = 6;
inline constexpr DeviceTypeCode kGenericGhg75eType = 7;

}  // namespace silta
