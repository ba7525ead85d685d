#pragma once
// The view-models of an editor's controls. The model owns them as members and registers
// each one; the form binds a widget to each by id and re-shows them after every user action.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace silta {

enum class LsMode : uint8_t { kDevice, kNetwork, kOffline };

// The settings field a control edits. A network write carries only some of them (the
// family's write table, ls_write_table.h); the controls of every other field are disabled in
// network mode. kNone: the control edits no field (texts, buttons) and is never locked.
// kRingSetup: the configuration's global setup (system bytes but System Ethernet and the
// rate, and the audio input map), which no control edits and only a device-mode write carries.
enum class LsField : uint8_t {
    kNone, kId, kParentId, kSampleRate, kSystemEthernet, kLocalEthernet, kClockSource,
    kMasterPriority, kTermination, kClockOutput, kSrcMask, kRs485, kVideo, kConsoleCard,
    kPortModules, kMadiStreams, kMadiCatStreams, kAuxPort, kEthernetSetup, kEmulation, kRingSetup
};
inline constexpr int kLsFieldCount = int(LsField::kRingSetup) + 1;

enum class LsControlKind : uint8_t { kList, kCheck, kText, kByteEdit, kButton };

struct CLsItem {
    std::u16string text;
    uint8_t data = 0;
    bool marked = false;  // offline: drawn in the conflict colour
};

struct CLsControl {
    explicit CLsControl(LsControlKind k, int controlId = 0, LsField f = LsField::kNone)
        : kind(k), id(controlId), field(f) {}
    virtual ~CLsControl() = default;
    CLsControl(const CLsControl&) = default;
    CLsControl& operator=(const CLsControl&) = default;

    LsControlKind kind;
    int id = 0;                 // the widget's objectName is "id<id>"
    LsField field = LsField::kNone;
    bool enabled = true;
    bool visible = true;
    bool marked = false;        // offline: the control's own text in the conflict colour
    std::u16string tip;         // offline: the "Incompatible settings" balloon text; empty none
};

// A drop-down list.
struct CLsList : CLsControl {
    explicit CLsList(int controlId = 0, LsField f = LsField::kNone) : CLsControl(LsControlKind::kList, controlId, f) {}
    std::vector<CLsItem> items;
    int selected = -1;          // -1: no selection
    bool editable = false;      // a list whose text the person may type
    bool pickMarksChanged = true;  // false: picking an item only changes how a value is shown
    std::u16string editText;
    // The value a System Ethernet click's channel split left out: the list shows "Disabled"
    // until the next split offers the value again, so that a click off and back on gives back
    // what was held. Any other selection (a pick, a fill, a paste) forgets it.
    std::optional<uint8_t> displaced;

    void Clear();
    void Add(std::u16string text, uint8_t data);
    // Selects the item with `data`; false and no selection when there is none.
    bool SelectByData(uint8_t data);
    // The selected item's data, `none` without a selection.
    uint8_t SelectedData(uint8_t none = 255) const;
    // What a write or OK stores for a list filled from `stored`: the selected item's data;
    // without a selection `stored` when the list does not offer it (a value the list cannot
    // show is kept as read), else 255.
    uint8_t Gathered(uint8_t stored) const;
    int IndexOfData(uint8_t data) const;  // -1 when absent
    bool HasSelection() const { return selected >= 0 && selected < int(items.size()); }
    // Marks the item with `data` (offline conflict colour); false when absent.
    bool MarkItem(uint8_t data, bool on = true);
    bool SelectedMarked() const { return HasSelection() && items[size_t(selected)].marked; }
};

// `refill` after the split: the list selects again what it showed (or what the split displaced
// while "Disabled" shows), else "Disabled" with that value displaced. A list that showed none
// shows none. True when it newly fell back.
template <class Refill>
bool RefillThroughSplit(CLsList& list, Refill refill) {
    const bool shown = list.HasSelection();
    const std::optional<uint8_t> displaced = list.displaced;
    const uint8_t kept = list.SelectedData() == 255 && displaced ? *displaced : list.SelectedData();
    refill();
    if (!shown || list.SelectByData(kept)) return false;
    list.SelectByData(255);
    if (kept == 255) return false;
    list.displaced = kept;
    return !displaced;
}

struct CLsCheck : CLsControl {
    explicit CLsCheck(int controlId = 0, LsField f = LsField::kNone) : CLsControl(LsControlKind::kCheck, controlId, f) {}
    bool checked = false;
    // Shows a settings byte: on for any value but 0. The box keeps the byte, so that a write
    // or OK stores it as it came, whatever value stands for on.
    void Show(uint8_t byte) {
        checked = byte != 0;
        byte_ = byte;
    }
    // The byte a write or OK stores: 0 when off; when on, the byte shown if it was on, else 1.
    // Only a click (or a rule that switches the box) makes it anything but the byte shown.
    uint8_t Byte() const { return checked ? (byte_ != 0 ? byte_ : uint8_t(1)) : uint8_t(0); }
    // Shows the byte a rule left after a click: off keeps the byte held, so that a click back
    // on stores it again, as for a box no rule follows.
    void Follow(uint8_t byte) {
        checked = byte != 0;
        if (byte != 0) byte_ = byte;
    }

private:
    uint8_t byte_ = 0;
};

// A read-only text: info, budget, type name.
struct CLsText : CLsControl {
    explicit CLsText(int controlId = 0) : CLsControl(LsControlKind::kText, controlId) {}
    std::u16string text;
};

// A byte edit box (an Ethernet byte): text as typed, 0-255 when valid.
struct CLsByteEdit : CLsControl {
    explicit CLsByteEdit(int controlId = 0, LsField f = LsField::kNone)
        : CLsControl(LsControlKind::kByteEdit, controlId, f) {}
    std::u16string text;
    bool readOnly = false;
};

struct CLsButton : CLsControl {
    explicit CLsButton(int controlId = 0, LsField f = LsField::kNone) : CLsControl(LsControlKind::kButton, controlId, f) {}
    std::u16string text;  // empty: the form's own caption
};

}  // namespace silta
