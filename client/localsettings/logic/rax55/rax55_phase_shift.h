#pragma once
// The Rax55 clock output's phase shift: the text an operator types into the phase box, the
// five unit items the box lists, and the value a write stores.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/settings/device_setup_records.h"

namespace silta {

inline constexpr int kRax55PhaseUnitCount = 5;  // frame, line, pixel, percent, degree

struct CRax55PhaseInput {
    double value = 0;    // finite
    uint32_t unit = 1;   // the unit word typed, else the unit in force
};

// Reads a typed phase shift: spaces dropped, "," as ".", U+2212 as "-"; a number with at most
// one sign and one point, then nothing or a unit word (any case). No value when the number is
// missing, malformed or does not fit a double. Locale-independent.
std::optional<CRax55PhaseInput> ParsePhaseShift(std::u16string_view text, uint32_t currentUnit);

// The list text of a value in a unit 0-4 ("%.4f line", "%.4f°", ...).
std::u16string FormatPhaseShift(double value, uint32_t unit);

// The phase box of one editor: the value in each unit for the selected clock output, the unit
// in force and the pending text. The items show the offset reduced to one frame, so the offset
// and unit as read are what Store gives until the operator types a value, chooses another unit
// or another clock output: an untouched Write or OK keeps them. A unit above 4 (as a device may
// report it) selects no item.
class CRax55PhaseShift {
public:
    // The items from a stored offset and unit, without reading any text back; holds them.
    void Open(uint8_t standard, double offset, uint32_t unit);
    // Holds `clock`'s offset and unit again after an opening rule showed them otherwise.
    void Hold(const CSiltaClockOutputSetup& clock) { held_ = Held{clock.phase, clock.unit}; }
    // The operator typed: the text waits for the next Parse.
    void Edit(std::u16string text);
    // An item chosen from the list: only the unit changes.
    void Choose(int item);
    // Takes a pending text (nothing to do without one): a number rebuilds the items for the
    // standard, anything else shows the item in force again and keeps the text pending.
    // Returns true when the values were rebuilt.
    bool Parse(uint8_t standard);
    // The clock output changed: the values follow the new standard, from the pending text when
    // there is one, else from the full-precision value in force.
    void Convert(uint8_t standard);
    // Sets the box's text as if typed ("0 line" for a disabled output, a pasted value).
    void SetText(std::u16string text) { Edit(std::move(text)); }

    void Store(CSiltaClockOutputSetup& clock) const;

    const std::array<std::u16string, kRax55PhaseUnitCount>& items() const { return items_; }
    int selected() const { return unit_ < kRax55PhaseUnitCount ? int(unit_) : -1; }
    const std::u16string& text() const { return text_; }
    bool edited() const { return edited_; }
    uint32_t unit() const { return unit_; }
    double value(int unit) const { return values_[std::size_t(unit)]; }

private:
    void Rebuild(uint8_t standard, double value);
    void ShowSelected();

    struct Held {
        double offset;
        uint32_t unit;
    };

    std::array<double, kRax55PhaseUnitCount> values_{};
    std::array<std::u16string, kRax55PhaseUnitCount> items_;
    uint32_t unit_ = 1;
    std::optional<Held> held_;  // the offset and unit as read, until the operator changes them
    std::u16string text_;
    bool edited_ = false;
};

}  // namespace silta
