/*
 * Shows one MADI stream entry as a standard list and a count list whose range depends on the
 * standard. After a change of standard, OnStandardChanged refills the counts only if the other
 * range is needed. Gather falls back on the held entry for a list that shows nothing.
 */
#include "client/localsettings/logic/rules/madi_row.h"

#include <string>
#include "model/text/script_format.h"

namespace silta {
namespace {

constexpr uint8_t kMadiAes1991 = 0;

void MadiFillCounts(CLsList& list, int highest) {
    list.Clear();
    // Steps of 8 give 7 items up to 56 and 8 items up to 64; OnStandardChanged tells the two lists
    // apart by these sizes.
    for (int n = 8; n <= highest; n += 8) {
        list.Add(Utf16FromAscii(std::to_string(n)), uint8_t(n));
    }
}

}  // namespace

void CLsMadiRow::Fill(const CSiltaStreamEntry& entry) {
    held_ = entry;
    standard.Clear();
    standard.Add(u"AES10-1991 (56/28 channels)", 0);
    standard.Add(u"AES10-2003 (64/32 channels)", 1);
    standard.Add(u"Disabled", 255);
    standard.SelectByData(entry.standard);
    MadiFillCounts(channels, entry.standard == kMadiAes1991 ? 56 : 64);
    channels.SelectByData(entry.channels);
    channels.enabled = entry.standard != 255;
}

void CLsMadiRow::OnStandardChanged(bool rebuildWhenDisabled) {
    if (!standard.HasSelection()) return;
    const uint8_t s = standard.SelectedData();
    if (s == 255 && !rebuildWhenDisabled) {
        channels.enabled = false;
        return;
    }
    // No count shown: the one held, where the new list offers it (AES10-1991's 64 under
    // AES10-2003). A held count no list offers (0, 255) stays unselected and goes out as held.
    const uint8_t kept = channels.HasSelection() ? channels.SelectedData() : held_.channels;
    if (s == kMadiAes1991) {
        if (channels.items.size() != 7) {
            MadiFillCounts(channels, 56);
            channels.SelectByData(kept == 64 ? 56 : kept);
        }
    } else if (channels.items.size() != 8) {
        // Also reached for "Disabled", which shares the long list with AES10-2003.
        MadiFillCounts(channels, 64);
        channels.SelectByData(kept);
    }
    channels.enabled = s != 255;
}

void CLsMadiRow::Gather(CSiltaStreamEntry& entry) const {
    entry.standard = standard.Gathered(held_.standard);
    entry.channels = channels.Gathered(held_.channels);
}

// The held entry is set first because OnStandardChanged reads it, and the count is selected last
// because only the refilled list may offer it: 64 pasted over AES10-1991 needs the AES10-2003
// list.
void CLsMadiRow::Paste(const CSiltaStreamEntry& source) {
    held_ = source;
    standard.SelectByData(source.standard);
    OnStandardChanged();
    channels.SelectByData(source.channels);
}

int CLsMadiRow::SelectedChannels() const {
    if (standard.SelectedData() == 255 || !channels.HasSelection()) return 0;
    return channels.SelectedData();
}

}  // namespace silta
