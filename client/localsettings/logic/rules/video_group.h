#pragma once
// The video transport pair ("In" = video A, "Out" = video B): "Channel 1" to "Channel 3"
// (0-2) filtered by DiGiCo control, System Ethernet and the video budget (byte 17), and
// "Disabled" (255). The System Ethernet step re-splits the ring and rebuilds both lists.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/localsettings/logic/ls_control_ids.h"
#include "client/localsettings/logic/ls_controls.h"
#include "model/settings/local_settings.h"

namespace silta {

bool VideoOffered(const CSiltaSystemSetup& system, uint8_t channel);
// Normalize for an editor without video lists: the video channels, which it neither shows nor
// sets, are written as read.
void NormalizeKeepingVideo(CSiltaLocalSettings& s);

class CLsVideoGroup {
public:
    CLsVideoGroup(int inId = kLsIdVideoIn, int outId = kLsIdVideoOut)
        : in(inId, LsField::kVideo), out(outId, LsField::kVideo) {}
    std::vector<CLsControl*> Controls() { return {&in, &out}; }

    // Online: both lists hold the offered items; each keeps its selection when still offered,
    // else "Disabled" (`keepSelection` false: selected from A and B, none when not offered).
    void Fill(const CSiltaSystemSetup& system, uint8_t videoA, uint8_t videoB);
    void Rebuild(const CSiltaSystemSetup& system);
    // Online, after Fill: the stored channels of the lists enabled; a channel the lists do not
    // offer shows "Disabled" and is named in the returned repair line (none when all are shown);
    // `repair` false: it shows none and writes what was read.
    std::optional<std::u16string> SelectStored(const CSiltaSystemSetup& system, uint8_t videoA, uint8_t videoB,
                                               bool repair);
    // The System Ethernet step: byte 0 from the box's byte, the split, Normalize (the video
    // bytes kept: the lists hold them), the lists rebuilt.
    void SystemEthernetStep(CSiltaLocalSettings& s, uint8_t byte);
    // The step as an editor opens: the lists show the channels as read where the new split
    // leaves them; the returned repair line names those it does not (SelectStored). A box on
    // that the split has no room for keeps the ring's split as read: the lists follow the box.
    // `repair` and `repairRs485` false: a video channel, or an RS485 channel, the split does not
    // leave is shown as read (none selected) and written so.
    std::optional<std::u16string> OpeningSystemEthernetStep(CSiltaLocalSettings& s, bool on, bool repair,
                                                            bool repairRs485);
    // A list without a selection gives the value it was filled or pasted with.
    void Gather(CSiltaLocalSettings& s) const;
    void Paste(const CSiltaLocalSettings& source);
    // Paste into the lists enabled; a channel they do not offer shows "Disabled" and is named in
    // the returned line, as opening names it (SelectStored).
    [[nodiscard]] std::optional<std::u16string> PasteShown(const CSiltaSystemSetup& system,
                                                           const CSiltaLocalSettings& source);

    // Offline: every item listed, the ones not allowed marked, the tips set.
    void FillOffline(const CSiltaSystemSetup& system, uint8_t videoA, uint8_t videoB);
    void RefreshTips(const CSiltaSystemSetup& system);
    // The refusal at OK: "Out" first, then "In" (`inFirst` for the editors that check A first).
    std::optional<std::u16string> OfflineRefusal(const CSiltaSystemSetup& system, bool inFirst = false) const;

    CLsList in;
    CLsList out;

private:
    // What Fill or Paste was given: a list that shows none of it gathers it as it came.
    uint8_t heldA_ = 255;
    uint8_t heldB_ = 255;
    // The list showed none of the value held as it was filled, stored or pasted: a split shows
    // that value where it offers it and none elsewhere (Rebuild).
    bool noneA_ = false;
    bool noneB_ = false;

    void NoteShownNone();
};

}  // namespace silta
