/*
 * Says from a fixed list whether a network write carries a field; kNone counts as carried, and a
 * field not listed is refused.
 */
#include "client/localsettings/logic/network_lock_fields.h"

namespace silta {

bool NetworkWritesField(LsField field) {
    switch (field) {
    case LsField::kNone:
    case LsField::kLocalEthernet:
    case LsField::kRs485:
    case LsField::kVideo:
    case LsField::kClockSource:
    case LsField::kMasterPriority:
    case LsField::kTermination:
    case LsField::kClockOutput:
    case LsField::kSrcMask: return true;
    default: return false;
    }
}

}  // namespace silta
