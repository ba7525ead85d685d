#pragma once
// Another client may write a device while its editor is open. A write therefore sends the
// person's own changes put onto what the device holds now, value by value (each RS485 port,
// each port pair, each MADI row, each Ethernet byte, each clock field): a value the person
// did not change goes out as the device holds it. Only a value changed both here and on the
// device since the editor read it is asked about. After the write the device is read back
// once, and a change that crossed the write is named.

#include <bitset>
#include <string>
#include <vector>

#include "client/localsettings/logic/ls_write_table.h"
#include "model/settings/local_settings.h"

namespace silta {

// What a write is measured against: the values the editor showed when it opened or last
// wrote (the person's changes are what differ from them) and the values the device held
// when the editor last read it.
struct CLsWriteBase {
    CSiltaLocalSettings shown;
    CSiltaLocalSettings device;

    explicit CLsWriteBase(const CSiltaLocalSettings& read) : shown(read), device(read) {}
};

// The values of a write in `mode` under `table`, with what the editor knows of them. In
// network mode (where nothing undefined is repaired) a value is the person's only through an
// enabled control: `enabled` holds the fields that have one.
struct CLsWriteValues {
    const CLsWriteBase& base;
    const CLsWriteTable& table;
    LsMode mode;
    std::bitset<kLsFieldCount> enabled;
};

struct CLsMerged {
    CSiltaLocalSettings record;             // what to write
    std::vector<std::u16string> conflicts;  // changed here and otherwise on the device meanwhile
};

// `ours` (the editor's gathered record) onto `found` (the device now).
CLsMerged MergeOntoDevice(const CLsWriteValues& values, const CSiltaLocalSettings& ours,
                          const CSiltaLocalSettings& found);

// After `written` went over `before`, the device holds `after`: the values that are neither
// what was written nor what the device held before, and the person's own changes (`ours`)
// that the device does not hold.
std::vector<std::u16string> ValuesCrossingWrite(const CLsWriteValues& values, const CSiltaLocalSettings& ours,
                                                const CSiltaLocalSettings& written,
                                                const CSiltaLocalSettings& before, const CSiltaLocalSettings& after);

}  // namespace silta
