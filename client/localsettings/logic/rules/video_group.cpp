#include "client/localsettings/logic/rules/video_group.h"

#include <string>

#include "model/text/script_format.h"

namespace silta {
namespace {

void VideoFill(CLsList& list, const CSiltaSystemSetup* system) {
    list.Clear();
    static constexpr const char16_t* kNames[] = {u"Channel 1", u"Channel 2", u"Channel 3"};
    for (uint8_t v = 0; v < 3; ++v)
        if (!system || VideoOffered(*system, v)) list.Add(kNames[v], v);
    list.Add(u"Disabled", 255);
}

// A list that shows none of the value it holds (`showsHeld`) shows that value where the split
// offers it and none where it does not, so that a click and back gives back what it held.
// Any other list keeps its selection through the split.
void VideoKeep(CLsList& list, const CSiltaSystemSetup& system, uint8_t held, bool showsHeld) {
    if (showsHeld && (!list.HasSelection() || list.SelectedData() == held)) {
        VideoFill(list, &system);
        if (!list.SelectByData(held)) list.selected = -1;
        return;
    }
    RefillThroughSplit(list, [&] { VideoFill(list, &system); });
}

std::u16string VideoTip(const CSiltaSystemSetup& system, const CLsList& list) {
    const uint8_t d = list.SelectedData();
    if (VideoOffered(system, d)) return {};
    return system.systemEthernet && (d == 1 || d == 2)
               ? u"For enabled System Ethernet video channels 2 and 3 are not available."
               : u"Video channel is not available.";
}

std::optional<std::u16string> VideoRefusal(const CSiltaSystemSetup& system, uint8_t d) {
    if (VideoOffered(system, d)) return std::nullopt;
    if (system.systemEthernet && (d == 1 || d == 2))
        return u"Video channels 2 and 3 are disabled if System Ethernet is on.";
    return u"Selected video channel is not available.";
}

}  // namespace

bool VideoOffered(const CSiltaSystemSetup& system, uint8_t channel) {
    if (channel == 255) return true;
    if (channel > 2 || system.digicoControl) return false;
    if (system.systemEthernet) return channel == 0 && system.videoChannels > 7;
    return system.videoChannels >= (3 - channel) * 8;
}

void CLsVideoGroup::Fill(const CSiltaSystemSetup& system, uint8_t videoA, uint8_t videoB) {
    heldA_ = videoA;
    heldB_ = videoB;
    VideoFill(in, &system);
    VideoFill(out, &system);
    in.SelectByData(videoA);
    out.SelectByData(videoB);
    NoteShownNone();
}

void CLsVideoGroup::Rebuild(const CSiltaSystemSetup& system) {
    VideoKeep(in, system, heldA_, noneA_);
    VideoKeep(out, system, heldB_, noneB_);
}

void CLsVideoGroup::NoteShownNone() {
    noneA_ = !in.HasSelection();
    noneB_ = !out.HasSelection();
}

std::optional<std::u16string> CLsVideoGroup::SelectStored(const CSiltaSystemSetup& system, uint8_t videoA,
                                                          uint8_t videoB, bool repair) {
    std::u16string named;
    std::u16string reasons;
    const struct {
        CLsList& list;
        uint8_t stored;
        const char16_t* name;
    } rows[] = {{in, videoA, u"In"}, {out, videoB, u"Out"}};
    if (!repair) {
        heldA_ = videoA;
        heldB_ = videoB;
    }
    for (const auto& row : rows) {
        if (row.list.SelectByData(row.stored) || !row.list.enabled) continue;
        if (repair)
            row.list.SelectByData(255);
        else
            row.list.selected = -1;
        if (!named.empty()) named += u", ";
        named += std::u16string(row.name) + u": " +
                 (row.stored < 3 ? u"Channel " + Utf16FromAscii(std::to_string(row.stored + 1))
                                 : u"value " + Utf16FromAscii(std::to_string(row.stored)));
        // Each value with its own cause: a byte that names no channel is not blamed on the ring,
        // and console control, which leaves no video channel, is named before System Ethernet.
        const std::u16string reason = row.stored >= 3 ? u"Values other than channels 1 to 3 are undefined."
                                      : system.digicoControl
                                          ? u"Video channels are disabled if DiGiCo control is on."
                                          : VideoRefusal(system, row.stored).value_or(u"");
        if (reasons.find(reason) == std::u16string::npos) reasons += reason + u" ";
    }
    NoteShownNone();
    if (named.empty()) return std::nullopt;
    return u"Unavailable video channel found (" + named + u"). " + reasons + u"Using \"Disabled\".";
}

void CLsVideoGroup::SystemEthernetStep(CSiltaLocalSettings& s, uint8_t byte) {
    s.globalSetup.system.systemEthernet = byte;
    AllocateSystemSetupChannels(s.globalSetup.system);
    // The lists hold the video channels; an editor that gathers none (KW1NE) writes them as read.
    NormalizeKeepingVideo(s);
    Rebuild(s.globalSetup.system);
}

std::optional<std::u16string> CLsVideoGroup::OpeningSystemEthernetStep(CSiltaLocalSettings& s, bool on, bool repair,
                                                                       bool repairRs485) {
    const uint8_t videoA = s.videoA;
    const uint8_t videoB = s.videoB;
    CSiltaSystemSetup split = s.globalSetup.system;
    split.systemEthernet = on ? 1 : 0;
    AllocateSystemSetupChannels(split);
    // A split that would switch the box off is not made: the box is locked on (a running
    // ring's device; a device-mode editor has switched it off before), and the lists follow it
    // with the ring's split as read.
    if (bool(split.systemEthernet) == on) {
        s.globalSetup.system = split;
        const CSiltaLocalSettings read = s;
        s.Normalize();
        if (!repair) {
            s.videoA = read.videoA;
            s.videoB = read.videoB;
        }
        if (!repairRs485) s.rs485 = read.rs485;
    }
    Rebuild(s.globalSetup.system);
    return SelectStored(s.globalSetup.system, videoA, videoB, repair);
}

void CLsVideoGroup::Gather(CSiltaLocalSettings& s) const {
    s.videoA = in.Gathered(heldA_);
    s.videoB = out.Gathered(heldB_);
}

void CLsVideoGroup::Paste(const CSiltaLocalSettings& source) {
    heldA_ = source.videoA;
    heldB_ = source.videoB;
    in.SelectByData(source.videoA);
    out.SelectByData(source.videoB);
    NoteShownNone();
}

std::optional<std::u16string> CLsVideoGroup::PasteShown(const CSiltaSystemSetup& system,
                                                        const CSiltaLocalSettings& source) {
    // A list nobody may change keeps what it gathers now.
    const uint8_t a = in.enabled ? source.videoA : in.Gathered(heldA_);
    const uint8_t b = out.enabled ? source.videoB : out.Gathered(heldB_);
    if (in.enabled) heldA_ = a;
    if (out.enabled) heldB_ = b;
    return SelectStored(system, a, b, true);
}

void CLsVideoGroup::FillOffline(const CSiltaSystemSetup& system, uint8_t videoA, uint8_t videoB) {
    heldA_ = videoA;
    heldB_ = videoB;
    VideoFill(in, nullptr);
    VideoFill(out, nullptr);
    for (CLsList* list : {&in, &out})
        for (CLsItem& item : list->items) item.marked = !VideoOffered(system, item.data);
    in.SelectByData(videoA);
    out.SelectByData(videoB);
    RefreshTips(system);
}

void CLsVideoGroup::RefreshTips(const CSiltaSystemSetup& system) {
    in.tip = VideoTip(system, in);
    out.tip = VideoTip(system, out);
}

std::optional<std::u16string> CLsVideoGroup::OfflineRefusal(const CSiltaSystemSetup& system, bool inFirst) const {
    const CLsList& first = inFirst ? in : out;
    const CLsList& second = inFirst ? out : in;
    if (auto r = VideoRefusal(system, first.SelectedData())) return r;
    return VideoRefusal(system, second.SelectedData());
}

void NormalizeKeepingVideo(CSiltaLocalSettings& s) {
    const uint8_t videoA = s.videoA;
    const uint8_t videoB = s.videoB;
    s.Normalize();
    s.videoA = videoA;
    s.videoB = videoB;
}

}  // namespace silta
