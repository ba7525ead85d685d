#pragma once
// A MADI stream row: the standard list ("AES10-1991 (56/28 channels)" 0, "AES10-2003
// (64/32 channels)" 1, "Disabled" 255) and the channel-count list, "8" to "56" under
// AES10-1991 and "8" to "64" otherwise. Switching to AES10-1991 turns 64 into 56.

#include <vector>

#include "client/localsettings/logic/ls_controls.h"
#include "model/settings/device_setup_records.h"

namespace silta {

class CLsMadiRow {
public:
    CLsMadiRow(int standardId, int channelsId, LsField field = LsField::kMadiStreams)
        : standard(standardId, field), channels(channelsId, field) {}
    std::vector<CLsControl*> Controls() { return {&standard, &channels}; }

    // Both lists from `entry` (no selection for a value not listed); the count list enabled
    // unless the standard is "Disabled".
    void Fill(const CSiltaStreamEntry& entry);
    // After a change of the standard: the count list refilled when its size does not fit,
    // keeping the count (64 -> 56 under AES10-1991), enabled unless "Disabled" (which only
    // disables the list when `rebuildWhenDisabled` is false).
    void OnStandardChanged(bool rebuildWhenDisabled = true);
    // A standard or count the lists cannot show stays as it was filled or pasted.
    void Gather(CSiltaStreamEntry& entry) const;
    void Paste(const CSiltaStreamEntry& source);
    // The selected channel count while the standard is not "Disabled", else 0.
    int SelectedChannels() const;

    CLsList standard;
    CLsList channels;

private:
    // What Fill or Paste was given: a list that shows none of it gathers it as it came.
    CSiltaStreamEntry held_{255, 255};
};

}  // namespace silta
