/*
 * Maps a device and the tree entry it was opened from to a numbered set of tabs, and translates
 * between tabs, page codes, page kinds and port selections. ChoosePageSet picks the set from
 * counts gathered by ReadPageDeviceQueries. In sets 3, 4, 6 and 7 a flag word says which catalogue
 * entries are shown, so an entry's code stays fixed while its tab position depends on the flags.
 * The saved-state functions use that code to find a page again, and CSiltaPendingRefreshes holds
 * back updates until the page concerned takes them.
 */
#include "client/core/pages/page_sets.h"

#include <algorithm>
#include <bit>

#include "client/core/document/document_tqs.h"
#include "model/device/device.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

struct CatalogueEntry {
    std::u16string text;
    PageKind kind;
};
using Catalogue = std::vector<CatalogueEntry>;

// These first codes and the block size restate the entry order in MakeCatalogue; inserting or
// moving an entry there means changing them together with the bit numbers in PageFlags and the
// ranges in ViewSelectionsFor.
constexpr int kFirstPortCode = 2;       // sets 3 and 4: codes below are Status and Video
constexpr int kFirstPortCodeVideo = 4;  // sets 6 and 7: Status and the three video pages
constexpr int kMadiBlock = 6;           // MADI 1-4, MADI CAT 1-2 per direction

// Appends one decimal digit, so n must lie between 0 and 9.
std::u16string Numbered(std::u16string_view head, int n) {
    return std::u16string(head) + char16_t(u'0' + n);
}

void AddStatusAndVideo(Catalogue& c) {
    c.push_back({u"Status", PageKind::kStatus});
    c.push_back({u"Video", PageKind::kVideoStatus});
}

void AddVideoPages(Catalogue& c) {
    c.push_back({u"Video inputs", PageKind::kVideoInputs});
    c.push_back({u"Video outputs", PageKind::kVideoOutputs});
    c.push_back({u"Video matrix", PageKind::kVideoMatrix});
}

// Inputs, Outputs, Matrix, each over the four MADI ports and the two MADI CAT ports.
void AddMadiBlocks(Catalogue& c) {
    const std::pair<std::u16string_view, PageKind> heads[] = {
        {u"Inputs", PageKind::kInputs}, {u"Outputs", PageKind::kOutputs}, {u"Matrix", PageKind::kMatrix}};
    for (const auto& [head, kind] : heads) {
        for (int n = 1; n <= CSiltaPageDeviceQueries::kMadiPorts; ++n)
            c.push_back({Numbered(std::u16string(head) + u" MADI ", n), kind});
        for (int n = 1; n <= CSiltaPageDeviceQueries::kCatPorts; ++n)
            c.push_back({Numbered(std::u16string(head) + u" MADI CAT ", n), kind});
    }
}

// An entry's position is its page code in the flag-built sets and its tab in the others, which
// makes the order part of the contract. In set 4 the codes run 0 Status, 1 Video, 2-7 inputs, 8-13
// outputs and 14-19 matrix.
Catalogue MakeCatalogue(int set) {
    Catalogue c;
    switch (set) {
    case 0:
        c = {{u"Inputs", PageKind::kInputs}, {u"Outputs", PageKind::kOutputs}, {u"Matrix", PageKind::kMatrix}};
        break;
    case 1:
        c = {{u"Inputs", PageKind::kInputs}, {u"Outputs", PageKind::kOutputs}};
        break;
    case 2:
        // Ports vary fastest, so tab % 2 is the port and tab / 2 the direction or matrix;
        // ViewSelectionsFor, PortChanges and GoToChannelTab rely on it.
        for (const auto& [head, kind] : {std::pair{u"Inputs MADI ", PageKind::kInputs},
                                         std::pair{u"Outputs MADI ", PageKind::kOutputs},
                                         std::pair{u"Matrix MADI ", PageKind::kMatrix}})
            for (int n = 1; n <= 2; ++n) c.push_back({Numbered(head, n), kind});
        break;
    case 3:
        AddStatusAndVideo(c);
        for (const auto& [head, kind] : {std::pair{u"Inputs", PageKind::kInputs},
                                         std::pair{u"Outputs", PageKind::kOutputs},
                                         std::pair{u"Matrix", PageKind::kMatrix}}) {
            c.push_back({head, kind});
            for (int n = 1; n <= 2; ++n) c.push_back({Numbered(std::u16string(head) + u" MADI CAT ", n), kind});
        }
        break;
    case 4:
        AddStatusAndVideo(c);
        AddMadiBlocks(c);
        break;
    case 5:
        AddVideoPages(c);
        break;
    case 6:
        c.push_back({u"Status", PageKind::kStatus});
        AddVideoPages(c);
        for (const auto& [head, kind] : {std::pair{u"Inputs", PageKind::kInputs},
                                         std::pair{u"Outputs", PageKind::kOutputs},
                                         std::pair{u"Matrix", PageKind::kMatrix}}) {
            // Here the plain page comes first and its CAT page second, so even codes from 4 on are
            // plain pages and odd ones are CAT 2.
            c.push_back({head, kind});
            c.push_back({std::u16string(head) + u" MADI CAT 2", kind});
        }
        break;
    case 7:
        c.push_back({u"Status", PageKind::kStatus});
        AddVideoPages(c);
        AddMadiBlocks(c);
        break;
    case 8:
        c.push_back({u"Status", PageKind::kStatus});
        break;
    default:
        break;
    }
    return c;
}

const Catalogue& CatalogueOf(int set) {
    // Built once, on the first call, and constant afterwards, so the returned references stay
    // valid.
    static const std::array<Catalogue, 9> catalogues = [] {
        std::array<Catalogue, 9> all;
        for (int s = 0; s < 9; ++s) all[size_t(s)] = MakeCatalogue(s);
        return all;
    }();
    static const Catalogue none;
    // An unknown set yields an empty catalogue, which gives callers no tabs and no page kind
    // instead of an index out of range.
    return set >= 0 && set < 9 ? catalogues[size_t(set)] : none;
}

bool TypeInRange(DeviceTypeCode t, int low, int high) { return t >= low && t <= high; }

// Gives the set before the tree entry is considered; ChoosePageSet may still replace it. Types not
// listed, such as 0 or 25, fall through to set 0.
int BaseSetOfType(DeviceTypeCode t) {
    if (TypeInRange(t, 10, 14) || TypeInRange(t, 18, 24) || TypeInRange(t, 26, 31)) return 1;
    if (t == 9 || t == 17) return 2;
    if (TypeInRange(t, 32, 46) || TypeInRange(t, 63, 65) || t == 68 || t == 70 || TypeInRange(t, 73, 88) ||
        TypeInRange(t, 104, 109) || TypeInRange(t, 114, 117))
        return 3;
    if (t == 61 || t == 62 || t == 71 || t == 72 || t == 103 || t == 118) return 4;
    if (t == 69 || TypeInRange(t, 110, 112)) return 6;
    if (t == 113) return 7;
    if (t == 119) return 8;
    return 0;
}

bool HasVideoStatusPage(DeviceTypeCode t) { return t == 68 || t == 69 || TypeInRange(t, 103, 105) || TypeInRange(t, 110, 113); }
bool PageSetHasVideoEntry(DeviceTypeCode t) { return HasVideoOutputMap(t); }

// n must be from 0 to 31, as a wider shift is undefined; the catalogues go up to code 21.
uint32_t Bit(int n) { return uint32_t{1} << n; }

// The MADI and MADI CAT pages of sets 4 and 7, from code `first` on.
uint32_t MadiFlags(const CSiltaPageDeviceQueries& d, int first) {
    uint32_t f = 0;
    // The three blocks have equal length, so one port sits at the same offset in each. With first
    // = 2, outputs on MADI port 1 set bit 9 (2 + 6 + 1) and bit 15 (2 + 12 + 1).
    const int in = first, out = first + kMadiBlock, matrix = first + 2 * kMadiBlock;
    for (int n = 0; n < CSiltaPageDeviceQueries::kMadiPorts; ++n) {
        if (d.madiInputs[size_t(n)] > 0) f |= Bit(in + n);
        // A matrix page has the outputs as its rows, so it appears with the outputs page and does
        // not depend on inputs.
        if (d.madiOutputs[size_t(n)] > 0) f |= Bit(out + n) | Bit(matrix + n);
    }
    for (int c = 0; c < CSiltaPageDeviceQueries::kCatPorts; ++c) {
        // The CAT ports follow the four MADI ports inside a block, so CAT port 0 is offset 4.
        const int at = CSiltaPageDeviceQueries::kMadiPorts + c;
        if (d.catInputs[size_t(c)] > 0) f |= Bit(in + at);
        if (d.catOutputs[size_t(c)] > 0) f |= Bit(out + at) | Bit(matrix + at);
    }
    return f;
}

uint32_t PageFlags(int set, const CSiltaPageDeviceQueries& d) {
    // Sets 3 and 4 make the Video page depend on the type; sets 6 and 7 show their three video
    // pages unconditionally.
    const uint32_t video = HasVideoStatusPage(d.type) ? Bit(1) : 0;
    uint32_t f = 0;
    switch (set) {
    case 3:
        // The plain input, output and matrix pages show regardless of the counts. With no video
        // page and no CAT channels the flags are bits 0, 2, 5 and 8, or 0x125.
        f = Bit(0) | video | Bit(2) | Bit(5) | Bit(8);
        for (int c = 0; c < CSiltaPageDeviceQueries::kCatPorts; ++c) {
            if (d.catInputs[size_t(c)] > 0) f |= Bit(3 + c);
            if (d.catOutputs[size_t(c)] > 0) f |= Bit(6 + c) | Bit(9 + c);
        }
        break;
    case 4:
        f = Bit(0) | video | MadiFlags(d, kFirstPortCode);
        break;
    case 6:
        f = Bit(0) | Bit(1) | Bit(2) | Bit(3);
        if (d.portInputs > 0) f |= Bit(4);
        // Index 1 is the second CAT port, the one this set has pages for.
        if (d.catInputs[1] > 0) f |= Bit(5);
        if (d.portOutputs > 0) f |= Bit(6) | Bit(8);
        if (d.catOutputs[1] > 0) f |= Bit(7) | Bit(9);
        break;
    case 7:
        f = Bit(0) | Bit(1) | Bit(2) | Bit(3) | MadiFlags(d, kFirstPortCodeVideo);
        break;
    default:
        break;
    }
    return f;
}

int FirstPortCode(int set) { return set == 6 || set == 7 ? kFirstPortCodeVideo : kFirstPortCode; }

// The port a page code of a flag-built set stands for, as a residue.
int PortResidue(int set, int code) {
    // Residues are meant for comparison within one set and are not port numbers. In set 3 the CAT
    // 1 pages are codes 3, 6 and 9, all with residue 0, while the plain pages 2, 5 and 8 have
    // residue 2.
    switch (set) {
    case 3: return code % 3;
    case 4:
    case 7: return code % kMadiBlock;
    case 6: return code % 2;
    default: return 0;
    }
}

// k 0-3 MADI port k, 4 and 5 MADI CAT port 0 and 1.
CSiltaViewSelections MadiBlockSelections(int k) {
    // One of the two ports is set to -1 whenever the other is chosen, so a MADI and a CAT
    // selection cannot both remain in force.
    if (k < CSiltaPageDeviceQueries::kMadiPorts) return {k, -1, std::nullopt};
    return {-1, k - CSiltaPageDeviceQueries::kMadiPorts, std::nullopt};
}

}  // namespace

bool IsFlagBuiltSet(int set) { return set == 3 || set == 4 || set == 6 || set == 7; }

CSiltaTreeEntry TreeEntryOf(const CSiltaDocTqs& document) {
    return {document.portGroup, document.madiPort, document.madiCatPort, document.videoMatrixSelected != 0,
            document.deviceStatusSelected != 0};
}

// Copies the counts out of the device, so the choice of set works on plain values and needs no
// device afterwards.
CSiltaPageDeviceQueries ReadPageDeviceQueries(const CSiltaDevice& device) {
    CSiltaPageDeviceQueries q;
    q.type = device.typeCode;
    for (int n = 0; n < CSiltaPageDeviceQueries::kMadiPorts; ++n) {
        q.madiInputs[size_t(n)] = device.GetMadiInputCount(n);
        q.madiOutputs[size_t(n)] = device.GetMadiOutputCount(n);
    }
    for (int c = 0; c < CSiltaPageDeviceQueries::kCatPorts; ++c) {
        q.catInputs[size_t(c)] = device.GetGroupInputCount(c);
        q.catOutputs[size_t(c)] = device.GetGroupOutputCount(c);
    }
    q.portInputs = int(device.GetInputCount(0));
    q.portOutputs = int(device.GetOutputCount(0));
    return q;
}

// The tests are ordered by precedence: the device type first, then the status entry, the video
// entry and a port entry, and last the device's own full set. Flags are computed for that last
// case alone; the other results carry 0.
CSiltaPageSetChoice ChoosePageSet(const CSiltaPageDeviceQueries* device, const CSiltaTreeEntry& entry) {
    if (device == nullptr || device->type == 8) return {};
    const DeviceTypeCode t = device->type;
    const int base = BaseSetOfType(t);
    // An entry for one MADI port needs no port tabs, so it gets the plain three tabs of set 0.
    if (base == 2) return {entry.madiPort >= 0 ? 0 : 2, 0};
    if (t == 119) return {!entry.status && (entry.madiPort >= 0 || entry.madiCatPort >= 0) ? 0 : 8, 0};
    if (!IsFlagBuiltSet(base)) return {base, 0};
    if (entry.status) return {8, 0};
    if (entry.video && PageSetHasVideoEntry(t)) return {5, 0};
    // Sets 3 and 6 have a plain port group where sets 4 and 7 have MADI ports, so a different
    // field of the entry marks a port entry.
    const bool portEntry = (base == 3 || base == 6) ? entry.portGroup >= 0 : entry.madiPort >= 0;
    if (portEntry || entry.madiCatPort >= 0) return {0, 0};
    return {base, PageFlags(base, *device)};
}

std::vector<CSiltaPageTab> PageSetTabs(int set, uint32_t flags) {
    std::vector<CSiltaPageTab> tabs;
    const Catalogue& c = CatalogueOf(set);
    const bool flagBuilt = IsFlagBuiltSet(set);
    // Skipped entries leave no gap in the tabs. For set 3 with flags 0x125, tabs 0 to 3 carry
    // codes 0, 2, 5 and 8.
    for (size_t code = 0; code < c.size(); ++code) {
        if (!flagBuilt) tabs.push_back({c[code].text, kNoPageCode});
        else if ((flags & Bit(int(code))) != 0) tabs.push_back({c[code].text, int(code)});
    }
    return tabs;
}

std::optional<PageKind> PageKindOf(int set, int tab, int code) {
    const Catalogue& c = CatalogueOf(set);
    // The caller passes both numbers and the set decides which one indexes the catalogue; the
    // other is ignored.
    const int at = IsFlagBuiltSet(set) ? code : tab;
    if (at < 0 || size_t(at) >= c.size()) return std::nullopt;
    return c[size_t(at)].kind;
}

// c is a tab in set 2 and a page code in the flag-built sets. An empty member leaves that
// selection of the document alone, while -1 is a real value that deselects the port. Status pages
// and codes out of range change nothing.
CSiltaViewSelections ViewSelectionsFor(int set, int c) {
    switch (set) {
    case 2:
        if (c >= 0) return {c % 2, std::nullopt, std::nullopt};
        break;
    case 3:
        if (c == 1) return {std::nullopt, std::nullopt, 1};
        // Each group of three is plain, CAT 1, CAT 2: code 5 gives 3 % 3 - 1 = -1, no CAT port,
        // and code 6 gives 4 % 3 - 1 = 0, the first one.
        if (c >= 2 && c <= 10) return {std::nullopt, (c - 2) % 3 - 1, std::nullopt};
        break;
    case 4:
        if (c == 1) return {std::nullopt, std::nullopt, 1};
        if (c >= 2 && c <= 19) return MadiBlockSelections((c - 2) % kMadiBlock);
        break;
    case 6:
        if (c >= 1 && c <= 3) return {std::nullopt, std::nullopt, 1};
        if (c >= 4 && c <= 9) return {std::nullopt, c % 2 == 0 ? -1 : 1, std::nullopt};
        break;
    case 7:
        if (c >= 1 && c <= 3) return {std::nullopt, std::nullopt, 1};
        if (c >= 4 && c <= 21) return MadiBlockSelections((c - 4) % kMadiBlock);
        break;
    default:
        break;
    }
    return {};
}

int32_t VideoPageFor(int set, int code) {
    if ((set == 3 || set == 4) && code == 1) return 1;
    // Code 3, the video matrix, is left out and gets 0, although ViewSelectionsFor selects video
    // page 1 for it.
    if ((set == 6 || set == 7) && (code == 1 || code == 2)) return 1;
    return 0;
}

// Tests whether a member is present, not its value, so a port of 0 or -1 is passed on too.
void ApplyViewSelections(CSiltaDocTqs& document, const CSiltaViewSelections& s) {
    if (s.madiPort) document.SelectViewMadiPort(*s.madiPort);
    if (s.madiCatPort) document.SelectViewMadiCatPort(*s.madiCatPort);
    if (s.videoPage) document.SelectViewVideoPage(*s.videoPage);
}

int NextTab(int tab, int tabCount) {
    // With no current tab, cycling forward starts at the first one.
    if (tabCount <= 0 || tab < 0) return 0;
    return (tab + 1) % tabCount;
}

int PreviousTab(int tab, int tabCount) {
    if (tabCount <= 0) return 0;
    // Any position outside the tabs goes to the last one, just as stepping back from tab 0 does.
    return tab <= 0 || tab >= tabCount ? tabCount - 1 : tab - 1;
}

int PageCodeToTab(int set, uint32_t flags, int code) {
    // These sets show their catalogue whole, so code and tab are the same number; it is returned
    // without a range check.
    if (set == 0 || set == 2) return code;
    // The range test has to come before Bit(code), whose shift would be undefined for a negative
    // code or one of 32 and above.
    if (!IsFlagBuiltSet(set) || code < 0 || code >= 32 || (flags & Bit(code)) == 0) return kNoTab;
    // The tab is the number of shown pages with a lower code. With flags 0x125 and code 5, the
    // mask 0x1F leaves bits 0 and 2, so the tab is 2.
    return std::popcount(flags & (Bit(code) - 1));
}

// Finds the tab showing a given channel's port, or kNoTab if the set has no such page or the flags
// hide it. The flag-built sets work out a code first and leave the visibility test to
// PageCodeToTab.
int GoToChannelTab(int set, uint32_t flags, int madiStream, int catPort, bool input) {
    const int dir = input ? 0 : 1;
    const bool stream = madiStream >= 0 && madiStream < CSiltaPageDeviceQueries::kMadiPorts;
    int code = kNoPageCode;
    switch (set) {
    case 0:
    case 1:
        return dir;
    case 2:
        if (madiStream != 0 && madiStream != 1) return kNoTab;
        // The second stream's outputs are at 1 + 2 * 1 = 3, matching the order of set 2.
        return madiStream + 2 * dir;
    case 3:
        // A catPort other than 0 or 1 means the plain page. Adding 3 moves from the inputs to the
        // outputs page of the same port, for example from 4 to 7.
        code = (catPort == 0 ? 3 : catPort == 1 ? 4 : 2) + 3 * dir;
        break;
    case 4:
    case 7: {
        const int first = FirstPortCode(set) + kMadiBlock * dir;
        // A valid stream wins over catPort when both are given. In set 4, output stream 2 is code
        // 2 + 6 + 2 = 10.
        if (stream) code = first + madiStream;
        else if (catPort == 0 || catPort == 1) code = first + CSiltaPageDeviceQueries::kMadiPorts + catPort;
        break;
    }
    case 6:
        code = (catPort == 1 ? 5 : 4) + 2 * dir;
        break;
    default:
        return kNoTab;
    }
    return code < 0 ? kNoTab : PageCodeToTab(set, flags, code);
}

// Tells whether a tab change also changes the port shown. lastPortCode belongs to the caller and
// must persist between calls, because it carries the last port page across visits to status and
// video pages.
bool PortChanges(int set, int previousTab, int newTab, int previousCode, int newCode, int& lastPortCode) {
    if (set == 2) return previousTab < 0 || previousTab % 2 != newTab % 2;
    if (!IsFlagBuiltSet(set)) return false;
    const int first = FirstPortCode(set);
    // Recorded before the early return below, so leaving a port page for Status still remembers
    // it. In set 3, going 3, 0, 6 compares 6 with 3: both have residue 0, so the port has not
    // changed.
    if (previousCode >= first) lastPortCode = previousCode;
    if (newCode < first) return false;
    // A lastPortCode below the first port code means no port page has been left yet, which counts
    // as a change.
    return lastPortCode < first || PortResidue(set, newCode) != PortResidue(set, lastPortCode);
}

bool CSiltaPendingRefreshes::Any() const {
    return std::any_of(flags_.begin(), flags_.end(), [](bool f) { return f; });
}

// Hands over the refreshes due for the page now shown and clears them in the same pass, so a
// second call returns nothing until they are set again. Refreshes belonging to other pages stay
// pending.
std::vector<PendingRefresh> CSiltaPendingRefreshes::Take(PageKind page) {
    std::vector<PendingRefresh> order;
    switch (page) {
    case PageKind::kInputs: order = {PendingRefresh::kInputsOutputLabels}; break;
    case PageKind::kOutputs: order = {PendingRefresh::kOutputsSources}; break;
    case PageKind::kMatrix:
        // The caller receives them in this order, whatever order they were set in: labels before
        // targets.
        order = {PendingRefresh::kMatrixColumnLabels, PendingRefresh::kMatrixRowLabels, PendingRefresh::kMatrixTargets};
        break;
    case PageKind::kVideoInputs: order = {PendingRefresh::kVideoInputsLabels}; break;
    case PageKind::kVideoOutputs: order = {PendingRefresh::kVideoOutputsRouting}; break;
    case PageKind::kVideoMatrix:
        order = {PendingRefresh::kVideoMatrixColumnLabels, PendingRefresh::kVideoMatrixRowLabels,
                 PendingRefresh::kVideoMatrixTargets};
        break;
    default: break;
    }
    std::vector<PendingRefresh> taken;
    for (PendingRefresh r : order) {
        if (!IsSet(r)) continue;
        flags_[size_t(r)] = false;
        taken.push_back(r);
    }
    return taken;
}

std::vector<PendingRefresh> ChannelNameRefreshes(bool input, bool matrixDevice) {
    // An input's name appears as a source on the outputs page and as a column of the matrix; an
    // output's name appears on the inputs page and, for matrix devices, as a row.
    if (input) return {PendingRefresh::kOutputsSources, PendingRefresh::kMatrixColumnLabels};
    if (matrixDevice) return {PendingRefresh::kInputsOutputLabels, PendingRefresh::kMatrixRowLabels};
    return {PendingRefresh::kInputsOutputLabels};
}

CSiltaDevicePageState SavedDeviceState(const CSiltaPageShown& shown, int scrollX, int scrollY) {
    const bool flagBuilt = IsFlagBuiltSet(shown.set);
    // Code and flags mean nothing in the other sets, so they are stored as fixed values there.
    return {shown.set, shown.tab, flagBuilt ? shown.code : kNoPageCode, flagBuilt ? shown.flags : 0, scrollX, scrollY};
}

bool StateMatches(const CSiltaDevicePageState& state, int set, uint32_t flags) {
    // Different flags mean different pages are shown, so a flag-built state saved under other
    // flags does not match.
    return state.set == set && (!IsFlagBuiltSet(set) || state.flags == flags);
}

std::optional<CSiltaViewSelections> SavedPortSelection(const CSiltaDevicePageState& state, int set, uint32_t flags) {
    if (set != 2 && !IsFlagBuiltSet(set)) return std::nullopt;
    if (StateMatches(state, set, flags)) return ViewSelectionsFor(set, set == 2 ? state.tab : state.code);
    // Set 2 has a port behind each of its tabs, so an unusable state falls back to tab 0 and
    // selects port 0. The flag-built sets fall back to Status, which selects no port.
    if (set == 2) return ViewSelectionsFor(2, 0);
    return std::nullopt;
}

CSiltaTabAndCode RestoredTab(const CSiltaDevicePageState& state, int set, uint32_t flags) {
    const bool flagBuilt = IsFlagBuiltSet(set);
    // Code 0 is Status, whose bit PageFlags sets for each flag-built set, so tab 0 and code 0
    // belong together.
    const CSiltaTabAndCode first{0, flagBuilt ? 0 : kNoPageCode};
    if (!StateMatches(state, set, flags)) return first;
    if (flagBuilt) {
        // The tab is derived from the code again; the saved tab number is not used for these sets.
        const int tab = PageCodeToTab(set, flags, state.code);
        return tab >= 0 ? CSiltaTabAndCode{tab, state.code} : first;
    }
    const int count = int(CatalogueOf(set).size());
    return state.tab >= 0 && state.tab < count ? CSiltaTabAndCode{state.tab, kNoPageCode} : first;
}

int ClampScroll(int saved, int contentSize, int clientSize) {
    // The inner max keeps the upper bound from going below 0, which std::clamp does not permit.
    // Content 300 in a client area of 500 gives 0; content 1000 in 400 limits a saved 900 to 600.
    return std::clamp(saved, 0, std::max(0, contentSize - clientSize));
}

std::array<bool, kPageKindCount> PagesSizingSet(int set, uint32_t flags) {
    std::array<bool, kPageKindCount> p{};
    if (set < 0) return p;
    // Returns a reference into p, which is what lets the assignments below be chained.
    auto at = [&p](PageKind k) -> bool& { return p[size_t(k)]; };
    // The status page sizes set 8 too, which shows nothing else.
    at(PageKind::kStatus) = IsFlagBuiltSet(set) || set == 8;
    at(PageKind::kInputs) = at(PageKind::kOutputs) = set != 5;
    at(PageKind::kMatrix) = set != 1 && set != 5;
    // The Video page takes part just when its flag is set, so a hidden page does not affect the
    // size.
    at(PageKind::kVideoStatus) = (set == 3 || set == 4) && (flags & Bit(1)) != 0;
    at(PageKind::kVideoInputs) = at(PageKind::kVideoOutputs) = at(PageKind::kVideoMatrix) =
        set == 5 || set == 6 || set == 7;
    return p;
}

}  // namespace silta
