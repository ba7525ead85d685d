#pragma once
// What the trigger threads match against: the 40 trigger entries and the MIDI channel as
// one immutable snapshot. The GUI thread stores a new one when triggers start and when a
// macro file loads or closes; a thread takes the snapshot that stands when a burst or a
// message arrives, so it never sees an entry half replaced.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "script/framework/trigger_setup.h"

namespace silta {

struct CSiltaTriggerTable {
    std::array<CSiltaTriggerEntry, 40> entries;  // macro 1 first
    uint32_t midiChannel = 0;                    // 0..15
};

class CSiltaTriggerTableCell {
public:
    void Store(const CSiltaTriggerSetup& setup) {
        auto table = std::make_shared<CSiltaTriggerTable>();
        table->entries = setup.entries;
        table->midiChannel = setup.midiChannel;
        const std::lock_guard lock(mutex_);
        table_ = std::move(table);
    }
    std::shared_ptr<const CSiltaTriggerTable> Load() const {
        const std::lock_guard lock(mutex_);
        return table_;
    }

private:
    // A leaf lock: nothing else is taken while it is held.
    mutable std::mutex mutex_;
    std::shared_ptr<const CSiltaTriggerTable> table_ = std::make_shared<CSiltaTriggerTable>();
};

}  // namespace silta
