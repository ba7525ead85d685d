#pragma once
// The rules of the inputs page that need no widget: which columns, captions and gain
// panel a device type gets, when the rows must be laid out again, the PAD state each gain
// list was filled with, how a typed gain is matched, which row controls the rights
// enable, the focus memory and the keyboard's row moves, and the destination labels.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/pages/channel_group_view.h"
#include "client/core/pages/gain_lists.h"
#include "client/core/pages/page_rights.h"
#include "model/traits/device_type_code.h"

namespace silta {

class CSiltaDevice;
class CSiltaNetwork;

// ---- Per device type.

// 0 every column; 1 no phantom column (types 3, 4); 2 no gain and phantom columns
// (9, 15, 17, 65); 3 no destination column (10-14, 18-31).
int GetInputsLayoutVariant(DeviceTypeCode type);

// The controls of a row besides its number, name and level meter.
struct InputsRowControls {
    bool destination = false;
    bool gain = false;
    bool phantom = false;

    friend bool operator==(const InputsRowControls&, const InputsRowControls&) = default;
};
InputsRowControls GetInputsRowControls(DeviceTypeCode type);

// The column captions shown besides "Name" and "Level".
struct InputsCaptions {
    bool output = false;  // "Output"
    bool gain = false;    // "Gain"
    bool phantom = false; // "Ph"

    friend bool operator==(const InputsCaptions&, const InputsCaptions&) = default;
};
InputsCaptions GetInputsCaptions(DeviceTypeCode type);

enum class PanelVisibility { Show, Hide, Unchanged };
PanelVisibility GetInputsGainPanelVisibility(DeviceTypeCode type, int rowCount);

// Used columns of 16 rows each.
int GetInputsColumnCount(int rowCount);

// ---- Rebuild.

// What the rows were last laid out for.
struct InputsLayoutCache {
    static constexpr int kModuleSlots = 16;

    uint8_t typeCode = 255;
    int rowCount = 0;
    ChannelGroup group;
    uint8_t shownModuleKind = 255;  // of the shown port group
    std::array<int, kModuleSlots> moduleKinds = MakeEmptyKinds();

private:
    static constexpr std::array<int, kModuleSlots> MakeEmptyKinds() {
        std::array<int, kModuleSlots> kinds{};
        kinds.fill(-1);
        return kinds;
    }
};

// Whether the rows must be hidden and placed again for the device and group: its type,
// row count, group or a port group's module kind differs from the cache. Stores them.
// The outputs page keeps one as well, counting outputs.
bool UpdateInputsLayoutCache(InputsLayoutCache& cache, const CSiltaDevice& device, const ChannelGroup& group,
                             bool inputs = true);

// ---- The PAD state each kind-5 gain list was filled with, by channel index.

class CSiltaPadCache {
public:
    static constexpr int kChannels = 1280;

    CSiltaPadCache() { states_.fill(1); }
    // 1 (the state at start) for an index outside the cache.
    uint8_t Get(int channel) const;
    // False and nothing stored for an index outside the cache.
    [[nodiscard]] bool Set(int channel, uint8_t state);

private:
    std::array<uint8_t, kChannels> states_{};
};

// ---- Gain lists.

// The first item whose data is `value`; -1 none.
int SelectComboItemByData(const GainItems& items, int value);
// Which page's rule a typed gain follows: the inputs page appends a blank to a
// one-character text first, so "5" finds "5 dB", not "50 dB"; the outputs page searches
// the text as typed, so "1" on 50..0 finds "10 dB".
enum class TypedGainRule : uint8_t { Inputs, Outputs };
// The first item that begins with `text`, ignoring case, searched from item 1 on and item
// 0 last. -1 none, and for an empty text.
int FindTypedGainItem(std::u16string_view text, const GainItems& items, TypedGainRule rule);

struct TypedGainCommit {
    int selection = -1;  // the item to select: the found one, else the saved selection
    bool apply = false;  // a different item was found: apply its gain, save the selection

    friend bool operator==(const TypedGainCommit&, const TypedGainCommit&) = default;
};
TypedGainCommit CommitTypedGain(std::u16string_view text, const GainItems& items, int savedSelection,
                                TypedGainRule rule);

// Ctrl+Up (towards the list's first item) and Ctrl+Down: the new selection, -1 none.
int StepGainSelection(int selection, int count, bool towardsFirst);

// ---- Rights of one row.

struct InputsRowEnable {
    bool name = false;
    bool gainCombo = false;
    bool gainLever = false;        // bSetGainLeverEnabled
    bool gainLeverReadOnly = false;
    bool phantomSwitch = false;    // bSetPhantomEnabled
    bool padSwitch = false;        // bSetPADEnabled
    bool phantomBox = false;

    friend bool operator==(const InputsRowEnable&, const InputsRowEnable&) = default;
};
// `hasGain`, `extra` (1 read-only gain) and `connectorKind` of the row's channel.
InputsRowEnable GetInputsRowEnable(const CSiltaPageRights& rights, bool hasGain, uint8_t extra, int connectorKind);

// ---- Focus memory: the last focused row per device slot and group.

class CSiltaFocusMemory {
public:
    static constexpr int kSlots = 24;
    static constexpr int kEntries = 35;  // whole device, 16 port groups, 8 MADI, 2 MADI CAT, 8 cards

    // 0 the whole device, 1-16 port groups, 17-24 MADI ports, 25-26 MADI CAT ports,
    // 27-34 card ports, chosen in the order port group, card, MADI, MADI CAT; -1 for an
    // index beyond its range.
    static int EntryOf(const ChannelGroup& group);
    // 0 for a slot or group outside the memory.
    int Get(uint8_t slot, const ChannelGroup& group) const;
    void Set(uint8_t slot, const ChannelGroup& group, int row);

private:
    std::array<std::array<int, kEntries>, kSlots> rows_{};
};

// ---- Keyboard row moves.

enum class InputsRowMove { Next, Previous, First, Last };
// The row to focus; -1 when nothing moves (no rows, or no focused row for Next and
// Previous). Next wraps from the last row to the first, Previous the other way.
int MoveInputsFocus(InputsRowMove move, int focusedRow, int rowCount);

// ---- Destination labels: the outputs routed from the shown group's inputs.

struct InputDestination {
    int row;               // the input's row
    int output;            // output index at the routing device
    uint8_t deviceId;      // the routing device
    std::u16string name;   // the output's name

    friend bool operator==(const InputDestination&, const InputDestination&) = default;
};
// Every output of every device, in slot and output order, whose source is an input of
// `slot` that lies in the view's rows. The caller holds the network lock.
std::vector<InputDestination> CollectInputDestinations(const CSiltaNetwork& network, uint8_t slot,
                                                       const CSiltaChannelGroupView& view);

}  // namespace silta
