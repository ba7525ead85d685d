#pragma once
// Records a device may hold that an editor's opening repairs: undefined values, a master
// priority its clock source needs cleared, an input map without the device's ID.

#include <functional>
#include <vector>

#include "model/settings/local_settings.h"

namespace silta::test {

struct LsRepairRecord {
    const char* name;
    std::function<void(CSiltaLocalSettings&)> set;
};

inline const std::vector<LsRepairRecord>& LsRepairRecords() {
    static const std::vector<LsRepairRecord> records = {
        {"undefined values",
         [](CSiltaLocalSettings& r) {
             r.parentId = 0xEE;
             r.clockSource = 0xEE;
             r.globalSetup.system.sampleRate = 0xEE;
             r.consoleCard = {.kind = 0xEE, .number = 0xEE};
             r.auxPort = {.tovaInCount = 5, .tovaInStart = 3, .tovaOutCount = 40, .tovaOutStart = 99, .tovaOperation = 9};
             r.modules.fill({0xEE, 0xEE});
             r.rs485.ports[1] = {200, 0};
             r.videoA = 40;
         }},
        {"master priority off under a clock that needs it",
         [](CSiltaLocalSettings& r) {
             r.clockSource = 2;
             r.masterPriority = 0;
         }},
        {"the ring's audio map without this ID",
         [](CSiltaLocalSettings& r) {
             r.globalSetup.inputMap.entries.fill(0);
             r.globalSetup.system.sampleRate = 0xEE;
         }},
    };
    return records;
}

}  // namespace silta::test
