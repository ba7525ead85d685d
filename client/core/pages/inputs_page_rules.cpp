/*
 * Turns device type codes, channel groups and operator input into plain values that say what an
 * inputs page shows, enables, selects or focuses. The type questions all go through one range test
 * over inclusive code ranges, so a new device type means checking each table here. Most functions
 * keep nothing between calls; what must be remembered lives in the layout cache that the caller
 * passes in, the PAD cache and the focus memory. Rows come from the channel group view, which also
 * maps the routed sources back to rows when destination labels are collected.
 */
#include "client/core/pages/inputs_page_rules.h"

#include <algorithm>
#include <initializer_list>

#include "model/device/device.h"
#include "model/network/network.h"

namespace silta {

namespace {

// Both ends belong to the range, so {9, 9} stands for the single code 9.
struct CodeRange {
    int first;
    int last;
};

bool In(DeviceTypeCode type, std::initializer_list<CodeRange> ranges) {
    const int t = type;
    return std::any_of(ranges.begin(), ranges.end(), [t](CodeRange r) { return t >= r.first && t <= r.last; });
}

// These three sets and the pair 3-4 do not overlap, so the order in which the functions below test
// them does not change a result. Codes 8, 16, 66, 67 and 120-255 are in none of them.
bool IsNoGainType(DeviceTypeCode type) { return In(type, {{9, 9}, {15, 15}, {17, 17}, {65, 65}}); }
bool IsSatelliteRowType(DeviceTypeCode type) { return In(type, {{10, 14}, {18, 31}}); }
bool IsFullRowType(DeviceTypeCode type) { return In(type, {{0, 2}, {5, 7}, {32, 64}, {68, 119}}); }

// Folds ASCII letters only; an accented capital stays as it is and matches only itself.
char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

bool StartsWithFolded(std::u16string_view text, std::u16string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Fold(text[i]) != Fold(prefix[i])) return false;
    return true;
}

}  // namespace

int GetInputsLayoutVariant(DeviceTypeCode type) {
    if (In(type, {{3, 4}})) return 1;
    if (IsNoGainType(type)) return 2;
    if (IsSatelliteRowType(type)) return 3;
    // Also the answer for codes that no set covers, such as 16, although their rows get no
    // controls from GetInputsRowControls.
    return 0;
}

InputsRowControls GetInputsRowControls(DeviceTypeCode type) {
    if (IsFullRowType(type)) return {true, true, true};
    if (In(type, {{3, 4}})) return {true, true, false};
    if (IsNoGainType(type)) return {true, false, false};
    if (IsSatelliteRowType(type)) return {false, true, true};
    return {};
}

// Captions are a finer split than the row controls and must be kept in step by hand: type 7 has a
// destination control but no "Output" caption, and type 22 has a phantom control but no "Ph"
// caption.
InputsCaptions GetInputsCaptions(DeviceTypeCode type) {
    if (In(type, {{0, 2}, {5, 6}, {32, 64}, {68, 119}})) return {true, true, true};
    if (In(type, {{7, 7}, {10, 14}, {18, 21}, {26, 26}, {29, 29}})) return {false, true, true};
    if (In(type, {{3, 4}})) return {true, true, false};
    if (In(type, {{22, 25}, {27, 28}, {30, 31}})) return {false, true, false};
    if (IsNoGainType(type)) return {true, false, false};
    return {};
}

PanelVisibility GetInputsGainPanelVisibility(DeviceTypeCode type, int rowCount) {
    if (IsNoGainType(type)) return PanelVisibility::Hide;
    // Tested before the row count, so these types leave the panel alone even when the group has no
    // rows.
    if (In(type, {{16, 16}, {66, 67}, {120, 255}})) return PanelVisibility::Unchanged;
    return rowCount > 0 ? PanelVisibility::Show : PanelVisibility::Hide;
}

int GetInputsColumnCount(int rowCount) {
    constexpr int kRowsPerColumn = 16;
    // Rounds up to whole columns: 20 rows give 20 / 16 = 1 plus 1 for the remaining 4, while 32
    // rows give exactly 2. No rows give 0.
    return std::clamp(rowCount, 0, CSiltaChannelGroupView::kMaxRows) / kRowsPerColumn +
           (rowCount > 0 && rowCount % kRowsPerColumn != 0 ? 1 : 0);
}

bool UpdateInputsLayoutCache(InputsLayoutCache& cache, const CSiltaDevice& device, const ChannelGroup& group,
                             bool inputs) {
    bool kindChanged = false;
    // The whole device shows all its ports, so each module kind counts; a single port group
    // compares just its own module. Only the kinds of the case at hand are refreshed, and moving
    // between the two cases is still noticed because the group itself differs.
    if (group.portGroup == -1) {
        const int ports = std::clamp(device.GetPortCount(), 0, InputsLayoutCache::kModuleSlots);
        for (int p = 0; p < ports; ++p) {
            const int kind = device.modules[size_t(p)].kind;
            kindChanged = kindChanged || cache.moduleKinds[size_t(p)] != kind;
            // Stored for each port even after a difference was found. If ports 3 and 5 both
            // changed and the loop stopped at 3, the next call would report port 5 as a new
            // change.
            cache.moduleKinds[size_t(p)] = kind;
        }
    } else {
        const bool known = group.portGroup >= 0 && group.portGroup < InputsLayoutCache::kModuleSlots;
        // 255 is also the cache's starting value, so a group without a module slot does not count
        // as a kind change on a fresh cache.
        const uint8_t kind = known ? device.modules[size_t(group.portGroup)].kind : 255;
        kindChanged = cache.shownModuleKind != kind;
        cache.shownModuleKind = kind;
    }
    const int rows = CSiltaChannelGroupView(device, group, inputs).Count();
    // The comparison must come before the three stores below, which overwrite what it compares
    // with.
    const bool changed = kindChanged || cache.typeCode != device.typeCode || cache.rowCount != rows || !(cache.group == group);
    cache.typeCode = device.typeCode;
    cache.rowCount = rows;
    cache.group = group;
    return changed;
}

uint8_t CSiltaPadCache::Get(int channel) const {
    return channel >= 0 && channel < kChannels ? states_[size_t(channel)] : 1;
}

bool CSiltaPadCache::Set(int channel, uint8_t state) {
    if (channel < 0 || channel >= kChannels) return false;
    states_[size_t(channel)] = state;
    return true;
}

int SelectComboItemByData(const GainItems& items, int value) {
    const auto it = std::find_if(items.begin(), items.end(), [value](const GainItem& i) { return i.gain == value; });
    return it == items.end() ? -1 : int(it - items.begin());
}

int FindTypedGainItem(std::u16string_view text, const GainItems& items, TypedGainRule rule) {
    // An emptied field names no gain; it must not pick the second item.
    if (text.empty()) return -1;
    std::u16string prefix(text);
    if (rule == TypedGainRule::Inputs && prefix.size() == 1) prefix += u' ';
    const int n = int(items.size());
    for (int k = 1; k <= n; ++k) {
        // Visits 1, 2, ... n - 1 and then 0, since n % n is 0. A list of one item checks item 0 at
        // once, and an empty list never reaches the division.
        const int i = k % n;
        if (StartsWithFolded(items[size_t(i)].text, prefix)) return i;
    }
    return -1;
}

TypedGainCommit CommitTypedGain(std::u16string_view text, const GainItems& items, int savedSelection,
                                TypedGainRule rule) {
    const int found = FindTypedGainItem(text, items, rule);
    if (found < 0) return {savedSelection, false};
    // Typing the text of the item already saved finds it again but leaves apply false, so the same
    // gain is not applied twice.
    return {found, found != savedSelection};
}

// Stops at the ends instead of wrapping: with 5 items and selection 4, a step down gives -1, the
// same answer as for a selection outside the list.
int StepGainSelection(int selection, int count, bool towardsFirst) {
    if (selection < 0 || selection >= count) return -1;
    if (towardsFirst) return selection > 0 ? selection - 1 : -1;
    return selection + 1 < count ? selection + 1 : -1;
}

InputsRowEnable GetInputsRowEnable(const CSiltaPageRights& rights, bool hasGain, uint8_t extra, int connectorKind) {
    constexpr int kNoPhantomKind = 6;
    const bool readOnly = extra == 1;
    InputsRowEnable e;
    e.name = rights.names;
    e.gainCombo = rights.gain && hasGain && !readOnly;
    // The lever and the two switches follow the channel alone; the operator's rights enter through
    // the name, the gain combo and the phantom box.
    e.gainLever = hasGain;
    e.gainLeverReadOnly = readOnly;
    e.phantomSwitch = hasGain && connectorKind != kNoPhantomKind;
    e.padSwitch = hasGain && connectorKind == kConnectorKindPad;
    // Reads phantomSwitch, so it has to be set after it.
    e.phantomBox = rights.phantom && e.phantomSwitch;
    return e;
}

int CSiltaFocusMemory::EntryOf(const ChannelGroup& group) {
    // The first index that is not negative decides, even when it is too large: port group 16 gives
    // -1 and does not fall through to the card port. Card port 7 gives 27 + 7 = 34, the last
    // entry.
    const auto entry = [](int index, int count, int first) { return index < count ? first + index : -1; };
    if (group.portGroup >= 0) return entry(group.portGroup, 16, 1);
    if (group.cardPort >= 0) return entry(group.cardPort, 8, 27);
    if (group.madiPort >= 0) return entry(group.madiPort, 8, 17);
    if (group.madiCatPort >= 0) return entry(group.madiCatPort, 2, 25);
    return 0;
}

int CSiltaFocusMemory::Get(uint8_t slot, const ChannelGroup& group) const {
    const int e = EntryOf(group);
    // The sign of e is tested before the cast, because -1 as size_t would be a huge index.
    return slot < kSlots && e >= 0 ? rows_[slot][size_t(e)] : 0;
}

void CSiltaFocusMemory::Set(uint8_t slot, const ChannelGroup& group, int row) {
    const int e = EntryOf(group);
    if (slot < kSlots && e >= 0) rows_[slot][size_t(e)] = row;
}

int MoveInputsFocus(InputsRowMove move, int focusedRow, int rowCount) {
    if (rowCount <= 0) return -1;
    switch (move) {
    case InputsRowMove::First: return 0;
    case InputsRowMove::Last: return rowCount - 1;
    case InputsRowMove::Next:
        if (focusedRow < 0) return -1;
        // A focused row left over from a longer list also wraps: row 9 of 8 rows goes to row 0.
        return focusedRow + 1 < rowCount ? focusedRow + 1 : 0;
    case InputsRowMove::Previous:
        if (focusedRow < 0) return -1;
        // Row 0 and a row past the end both go to the last row, so with 8 rows either 0 or 9 gives
        // 7.
        return focusedRow > 0 && focusedRow <= rowCount ? focusedRow - 1 : rowCount - 1;
    }
    return -1;
}

std::vector<InputDestination> CollectInputDestinations(const CSiltaNetwork& network, uint8_t slot,
                                                       const CSiltaChannelGroupView& view) {
    std::vector<InputDestination> destinations;
    if (view.Count() == 0) return destinations;
    for (uint32_t n = 0; n < network.GetDeviceCount(); ++n) {
        const CSiltaDevice* device = network.GetDeviceAt(n);
        if (device == nullptr) continue;
        const int outputs = int(device->GetOutputCount(kAllChannelsKind));
        for (int j = 0; j < outputs; ++j) {
            const int channel = device->OutputToChannel(j);
            // A fresh source for each output, so that nothing from the previous output remains if
            // GetSource fills in nothing.
            CSiltaChannelSource source;
            device->GetSource(channel, source);
            if (source.device != slot || source.channel == CSiltaChannelSource::kNoChannel) continue;
            const int row = view.IndexToRow(source.channel);
            // An input that feeds several outputs gets one element for each, with the same row.
            // The result follows the outputs, so it is not sorted by row.
            if (row >= 0) destinations.push_back({row, j, device->id, device->GetName(channel)});
        }
    }
    return destinations;
}

}  // namespace silta
