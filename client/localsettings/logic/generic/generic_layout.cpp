/*
 * Works out which parts of the shared form a device type shows. It starts from a layout with
 * nearly everything on and clears flags in one if/else chain, so a type takes at most one branch.
 * The result depends only on the type and the offline flag; the generic model's ApplyLayout turns
 * it into control visibility.
 */
#include "client/localsettings/logic/generic/generic_layout.h"

namespace silta {

bool IsGenericTn6Type(DeviceTypeCode type) { return type <= 4; }
bool IsGenericTn6AType(DeviceTypeCode type) { return type <= 2; }
bool IsGenericZ4BaseType(DeviceTypeCode type) { return type >= 10 && type <= 14; }

CGenericLayout GenericLayoutFor(DeviceTypeCode type, bool offline) {
    CGenericLayout l;
    // The Ethernet setup group's own System Ethernet box edits nothing: every model hides it.
    if (type <= 8 || IsGenericZ4BaseType(type)) l.ethernetSystemBox = false;
    if (IsGenericTn6Type(type)) {
        l.clockRow = false;
        l.termination = false;
        l.ethernetGroup = false;
        l.rs485Rows34 = false;
        // Types 0 to 2 keep video In, while 3 and 4 keep video Out.
        if (IsGenericTn6AType(type)) {
            l.videoOut = false;
        } else {
            l.videoIn = false;
        }
        l.portGroup = false;
        l.portRowsCD = false;
        l.inputsInfo = false;
        if (offline) l.masterPriority = false;
    } else if (type == kGenericKw57Type) {
        l.clockRow = false;
        l.termination = false;
        l.ethernetGroup = false;
        if (offline) l.masterPriority = false;
    } else if (type == kGenericKw57eType || type == kGenericGhg75eType) {
        l.ethernetGroup = false;
    } else if (type == kKw1neType) {
        l.videoGroup = false;
        l.videoIn = false;
        l.videoOut = false;
        // Hiding the video group would take the System Ethernet box with it; this flag keeps it
        // visible in ApplyLayout.
        l.systemEthernetInEthernetGroup = true;
        l.portGroup = false;
        l.portRowsCD = false;
        l.inputsInfo = false;
    } else if (IsGenericZ4BaseType(type)) {
        l.masterPriority = false;
        l.termination = false;
        l.ethernetGroup = false;
        l.systemEthernet = false;
        l.rs485Group = false;
        l.rs485Rows34 = false;
        l.videoGroup = false;
        l.videoIn = false;
        l.videoOut = false;
        // Only rows C and D go: portGroup stays on, so A and B remain, the two rows
        // WrittenPortRows stores for these types.
        l.portRowsCD = false;
        l.inputsInfo = false;
    }
    return l;
}

}  // namespace silta
