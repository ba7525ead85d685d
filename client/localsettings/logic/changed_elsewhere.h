#pragma once
// Another client may write a device while its editor is open. Before a write the editor
// reads the device again and compares, field by field, what it finds with what it expects
// the device to hold: a field someone else changed, which the editor would write back as it
// was, is named so the person can reload or overwrite.

#include <string>
#include <vector>

#include "client/localsettings/logic/ls_controls.h"
#include "model/settings/local_settings.h"

namespace silta {

// What an editor expects a device to hold: the record it started from (read at opening,
// then each record it wrote) and the record found before its last write, which a field the
// device does not keep still shows after that write.
struct CLsExpectedDevice {
    CSiltaLocalSettings startedFrom;
    CSiltaLocalSettings foundBeforeLastWrite;

    explicit CLsExpectedDevice(const CSiltaLocalSettings& read) : startedFrom(read), foundBeforeLastWrite(read) {}
    // After a successful write of `written` over `found`.
    void Wrote(const CSiltaLocalSettings& written, const CSiltaLocalSettings& found) {
        startedFrom = written;
        foundBeforeLastWrite = found;
    }
};

// The names of the fields a write in `mode` carries that the device (`found`) holds with a
// value the editor did not expect, while the record to write (`ours`) keeps them as the
// editor started from: the write would undo someone else's change. Empty when nobody else
// wrote, or when every such field was edited here too.
std::vector<std::u16string> FieldsChangedElsewhere(const CLsExpectedDevice& expected, const CSiltaLocalSettings& found,
                                                   const CSiltaLocalSettings& ours, LsMode mode);

}  // namespace silta
