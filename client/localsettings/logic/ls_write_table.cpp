/*
 * Two bit sets indexed by field decide what a network write carries and what the person may edit;
 * in the other modes the sets are not consulted.
 */
#include "client/localsettings/logic/ls_write_table.h"

namespace silta {

CLsWriteTable CLsWriteTable::Common() {
    CLsWriteTable table;
    for (LsField f : {LsField::kLocalEthernet, LsField::kRs485, LsField::kVideo, LsField::kClockSource,
                      LsField::kMasterPriority, LsField::kTermination, LsField::kClockOutput, LsField::kSrcMask})
        table.Carry(f);
    return table;
}

CLsWriteTable& CLsWriteTable::Carry(LsField field, bool locked) {
    network_.set(size_t(field));
    // Carrying a field a second time replaces its lock, so the last call decides.
    locked_.set(size_t(field), locked);
    return *this;
}

bool CLsWriteTable::Carries(LsField field, LsMode mode) const {
    if (field == LsField::kNone || field == LsField::kEmulation) return false;
    return mode != LsMode::kNetwork || network_.test(size_t(field));
}

bool CLsWriteTable::Editable(LsField field, LsMode mode) const {
    // Outside network mode kEmulation is editable, although Carries refuses it in each mode.
    if (field == LsField::kNone || mode != LsMode::kNetwork) return true;
    return network_.test(size_t(field)) && !locked_.test(size_t(field));
}

}  // namespace silta
