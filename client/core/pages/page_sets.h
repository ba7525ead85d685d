#pragma once
// The page view's rules, Qt-free: which set of pages a device offers for the tree's
// selection, the tabs of each set, which page and which port a tab shows, tab navigation,
// the tab that shows a channel, and when a tab change moves to another port.
//
// Page sets: -1 no pages; 0 Inputs/Outputs/Matrix; 1 Inputs/Outputs; 2 the two MADI ports
// of types 9 and 17; 5 the video pages; 8 Status alone. Sets 3, 4, 6 and 7 are built from
// page flags (bit n = page code n): each tab carries its page code.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/traits/device_type_code.h"

namespace silta {

class CSiltaDevice;
class CSiltaDocTqs;

// The eight pages of the view, in the order the view creates them.
enum class PageKind : uint8_t {
    kStatus,
    kInputs,
    kOutputs,
    kMatrix,
    kVideoStatus,
    kVideoInputs,
    kVideoOutputs,
    kVideoMatrix,
};
inline constexpr int kPageKindCount = 8;

inline constexpr int kNoPageSet = -1;
inline constexpr int kNoTab = -1;
inline constexpr int kNoPageCode = -1;

// Sets 3, 4, 6 and 7 hold the pages their flags name; their tabs carry page codes.
bool IsFlagBuiltSet(int set);

// The sub-entry of the device tree that is selected, as the document's selection holds it.
struct CSiltaTreeEntry {
    int32_t portGroup = -1;
    int32_t madiPort = -1;
    int32_t madiCatPort = -1;
    bool video = false;
    bool status = false;
};
CSiltaTreeEntry TreeEntryOf(const CSiltaDocTqs& document);

// What the page sets read of a device: its type and the channel counts of its MADI
// ports, MADI CAT ports and own ports. Read under the network lock, then used without it.
struct CSiltaPageDeviceQueries {
    static constexpr int kMadiPorts = 4;
    static constexpr int kCatPorts = 2;
    DeviceTypeCode type = 0;
    std::array<int, kMadiPorts> madiInputs{};
    std::array<int, kMadiPorts> madiOutputs{};
    std::array<int, kCatPorts> catInputs{};
    std::array<int, kCatPorts> catOutputs{};
    int portInputs = 0;   // inputs of the device's own ports
    int portOutputs = 0;
};
// The caller holds the network lock.
CSiltaPageDeviceQueries ReadPageDeviceQueries(const CSiltaDevice& device);

struct CSiltaPageSetChoice {
    int set = kNoPageSet;
    uint32_t flags = 0;  // flag-built sets only, else 0

    friend bool operator==(const CSiltaPageSetChoice&, const CSiltaPageSetChoice&) = default;
};
// `device` none: no device selected.
CSiltaPageSetChoice ChoosePageSet(const CSiltaPageDeviceQueries* device, const CSiltaTreeEntry& entry);

struct CSiltaPageTab {
    std::u16string text;
    int code = kNoPageCode;  // the page code in the flag-built sets, else -1

    friend bool operator==(const CSiltaPageTab&, const CSiltaPageTab&) = default;
};
std::vector<CSiltaPageTab> PageSetTabs(int set, uint32_t flags);

// The page a tab shows: by tab in the plain sets, by page code in the flag-built ones.
// None for a tab or code the set does not have.
std::optional<PageKind> PageKindOf(int set, int tab, int code);

// The view's own selections that a tab (set 2) or page code (flag-built sets) names;
// an empty member is left as it is.
struct CSiltaViewSelections {
    std::optional<int32_t> madiPort;
    std::optional<int32_t> madiCatPort;
    std::optional<int32_t> videoPage;

    friend bool operator==(const CSiltaViewSelections&, const CSiltaViewSelections&) = default;
};
CSiltaViewSelections ViewSelectionsFor(int set, int tabOrCode);
// The video page selection once a page is shown: 1 for the video status page of sets 3
// and 4 and the video inputs and outputs pages of sets 6 and 7, else 0.
int32_t VideoPageFor(int set, int code);
// Applies the selections that are given to the document.
void ApplyViewSelections(CSiltaDocTqs& document, const CSiltaViewSelections& selections);

// Ctrl+PageDown and Ctrl+PageUp: the next or previous tab, cyclically; 0 without tabs.
int NextTab(int tab, int tabCount);
int PreviousTab(int tab, int tabCount);

// Sets 0 and 2: the code itself; flag-built sets: the tab of the code (the flags set below
// it), -1 when the set does not hold the code; other sets -1.
int PageCodeToTab(int set, uint32_t flags, int code);

// The tab that shows an input (or output) channel in MADI stream `madiStream` (-1 none)
// or MADI CAT port `catPort` (-1 none, 0, 1); -1 when the set has no such tab.
int GoToChannelTab(int set, uint32_t flags, int madiStream, int catPort, bool input);

// Whether showing the new tab moves to another port, so the pages must be rebuilt for it.
// Updates `lastPortCode` (the code of the last port page shown; -1 none) as it goes.
bool PortChanges(int set, int previousTab, int newTab, int previousCode, int newCode, int& lastPortCode);

// ---- The refreshes that pages leave to be done when another page is next shown.
enum class PendingRefresh : uint8_t {
    kOutputsSources,
    kMatrixColumnLabels,
    kMatrixRowLabels,
    kInputsOutputLabels,
    kMatrixTargets,
    kVideoOutputsRouting,
    kVideoMatrixColumnLabels,
    kVideoMatrixRowLabels,
    kVideoInputsLabels,
    kVideoMatrixTargets,
};
inline constexpr int kPendingRefreshCount = 10;

class CSiltaPendingRefreshes {
public:
    void Set(PendingRefresh r) { flags_[size_t(r)] = true; }
    bool IsSet(PendingRefresh r) const { return flags_[size_t(r)]; }
    bool Any() const;
    void ClearAll() { flags_ = {}; }
    // The refreshes of `page` that are set, in the order they run, cleared.
    std::vector<PendingRefresh> Take(PageKind page);

private:
    std::array<bool, kPendingRefreshCount> flags_{};
};

// What a new name of an input (output) leaves stale on the pages: the labels that show it,
// on any device's pages, since routes cross devices. An input's name shows in the outputs
// page's source labels and the matrix columns (and the texts of rows its input feeds), an
// output's in the inputs page's destination labels and, for the matrix page's own device,
// its rows.
std::vector<PendingRefresh> ChannelNameRefreshes(bool input, bool matrixDevice);

// ---- What the view remembers per ring slot, so each device reopens where it was left.
struct CSiltaDevicePageState {
    int set = 0;
    int tab = 0;
    int code = 0;         // -1 for the plain sets
    uint32_t flags = 0;   // 0 for the plain sets
    int scrollX = 0;
    int scrollY = 0;

    friend bool operator==(const CSiltaDevicePageState&, const CSiltaDevicePageState&) = default;
};

struct CSiltaPageShown {
    int set = kNoPageSet;
    uint32_t flags = 0;
    int tab = kNoTab;
    int code = kNoPageCode;
};
CSiltaDevicePageState SavedDeviceState(const CSiltaPageShown& shown, int scrollX, int scrollY);

// Whether a record was saved for the same set (and, for the flag-built sets, the same flags).
bool StateMatches(const CSiltaDevicePageState& state, int set, uint32_t flags);
// The selections to apply before the pages are built: the record's tab or code when it
// matches the set; else tab 0 in set 2 and nothing in the others.
std::optional<CSiltaViewSelections> SavedPortSelection(const CSiltaDevicePageState& state, int set, uint32_t flags);
// The tab and code to show: the record's when it matches and the set holds them; else the
// first tab (code 0 in the flag-built sets, -1 in the others).
struct CSiltaTabAndCode {
    int tab = 0;
    int code = kNoPageCode;
    friend bool operator==(const CSiltaTabAndCode&, const CSiltaTabAndCode&) = default;
};
CSiltaTabAndCode RestoredTab(const CSiltaDevicePageState& state, int set, uint32_t flags);
// A saved scroll position limited to what the content allows now.
int ClampScroll(int saved, int contentSize, int clientSize);

// ---- The pages whose content decides the page area's size.
std::array<bool, kPageKindCount> PagesSizingSet(int set, uint32_t flags);

}  // namespace silta
