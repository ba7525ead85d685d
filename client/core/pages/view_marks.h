#pragma once
// Which of a document's views a change leaves stale, by the hint that reports it. One
// rule for every sender: a macro's set-up lines, a dialog's edit and the server's echo of
// the same change reach the same views. The labels one channel's name shows in are
// ChannelNameRefreshes (page_sets.h).

#include <cstdint>
#include <initializer_list>

namespace silta {

enum class ViewMark : uint8_t {
    kTree,             // the tree's items: root and device labels, sub-entries
    kInfoPane,         // the selected device's ID, name and colours
    kPageSet,          // the pages for the selection: tabs, rows and every label on them
    kChannelLabels,    // the labels that show one channel's name, on any device's pages
    kFloaters,         // every floater: closed when its channel went, else name, lever, switches
    kFloaterSettings,  // every floater's name, gain, PAD and phantom
    kFloaterNames,     // every floater's name
};

class CSiltaViewMarks {
public:
    constexpr CSiltaViewMarks() = default;
    constexpr CSiltaViewMarks(std::initializer_list<ViewMark> marks) {
        for (ViewMark m : marks) bits_ |= uint32_t{1} << uint32_t(m);
    }
    constexpr bool Has(ViewMark m) const { return (bits_ & (uint32_t{1} << uint32_t(m))) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    friend constexpr bool operator==(CSiltaViewMarks, CSiltaViewMarks) = default;

private:
    uint32_t bits_ = 0;
};

// The views a change of the document marks: network structure (hint 4: the configuration,
// receive and online commands, a name edited in the tree, the server's structure change),
// page contents (5: multiple channels, reset), one channel's name (18) and whatever a
// macro ran (19). Other hints change no document content: none.
CSiltaViewMarks ViewMarksOf(uint32_t hint);

}  // namespace silta
