#pragma once
// The work of the autocalibration dialog without its window: the 24 range rows, the
// network checks, the calibration cycle and the marks. Every call takes the network lock
// itself and returns what the caller shows afterwards, so no message is shown under it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/users/privileges.h"
#include "script/framework/autocalibrate_setup.h"

namespace silta {

class CSiltaNetwork;

inline constexpr int kAutocalibrateRowCount = 24;

struct AutocalibrateRow {
    std::u16string text;
    std::vector<uint8_t> selected;  // one flag per input of the device
    int32_t inputCount = 0;
    bool enabled = false;  // present, connected and permitted
    bool valid = true;     // the text parsed or is empty
    bool empty = true;     // the text is empty or did not parse
};

// The three network checks, in the order they run; each runs over every row first.
enum class AutocalibrateCheck : uint8_t { Ok, NetworkChanged, Disconnected, Reconfigured };
std::u16string_view AutocalibrateCheckMessage(AutocalibrateCheck check);

// The four option values the dialog's lists give.
struct AutocalibrateOptions {
    uint32_t headroom = 10;
    int32_t threshold = -30;
    uint32_t period = 10;
    uint32_t decrease = 1;
};

// The list ranges: headroom 0..60 dB, threshold -40..-10 dBFS, period 1..60 s,
// decrease 1..10 dB.
struct AutocalibrateListRange {
    int low;
    int high;
    int fallback;  // the setup's default
};
inline constexpr AutocalibrateListRange kHeadroomList{0, 60, 10};
inline constexpr AutocalibrateListRange kThresholdList{-40, -10, -30};
inline constexpr AutocalibrateListRange kPeriodList{1, 60, 10};
inline constexpr AutocalibrateListRange kDecreaseList{1, 10, 1};
// A list's value: its selection, else the setup's value when the list holds it, else the
// default.
int AutocalibrateListValue(std::optional<int> selected, int setupValue, const AutocalibrateListRange& list);

// One channel's step: the new gain, or none when the change a is 0 (the channel is left
// alone). A 10 dB step that turns a into 0 still gives the gain, which is then rewritten.
std::optional<int8_t> AutocalibratedGain(int8_t gain, int8_t peak, uint32_t headroom, uint32_t decrease,
                                         uint8_t gainStep, int8_t gainMin, int8_t gainMax);

// "%d cycles completed", singular for one.
std::u16string CyclesCompletedText(int cycles);

// The first Start in the process neither asks nor resets the peaks.
bool TakeFirstAutocalibrateStart();
void RearmFirstAutocalibrateStart();  // for tests

class CSiltaAutocalibrator {
public:
    CSiltaAutocalibrator(CSiltaNetwork& network, CSiltaAutocalibrateSetup& setup, CSiltaPrivileges user);
    ~CSiltaAutocalibrator();  // a run still going is stopped: marks and flag cleared
    CSiltaAutocalibrator(const CSiltaAutocalibrator&) = delete;
    CSiltaAutocalibrator& operator=(const CSiltaAutocalibrator&) = delete;

    const std::array<AutocalibrateRow, kAutocalibrateRowCount>& Rows() const { return rows_; }
    // Takes the setup's range texts into the rows.
    void LoadSetupTexts();
    // Which rows may run, with their devices' input counts.
    void EnableRows();
    // Sets a row's text and evaluates it.
    void SetRowText(int slot, std::u16string text);
    void EvaluateRows();
    // Every enabled row is valid and at least one is not empty.
    bool CanStart() const;
    // Flag n: row n takes part (enabled and not empty).
    std::array<uint8_t, kAutocalibrateRowCount> InfoFlags() const;

    // Writes the texts and options into the setup, checks the network, then sets the
    // marks, the recording threshold, resets the peaks when asked and starts peak
    // tracking. A failed check changes nothing but the setup.
    AutocalibrateCheck Start(const AutocalibrateOptions& options, bool resetPeaks);
    // One cycle; a failed check clears the marks and ends the run.
    AutocalibrateCheck RunCycle(uint32_t headroom, uint32_t decrease);
    // Clears the marks of every input with gain of the taking-part rows, and peak
    // tracking; nothing when not running.
    void Stop();
    bool IsRunning() const { return running_; }
    int Cycles() const { return cycles_; }

private:
    AutocalibrateCheck CheckLocked() const;
    void ClearMarksLocked();
    // Every selected input with gain of the taking-part rows; the caller holds the lock
    // and has run the checks.
    template <typename Visit>
    void ForEachCalibratedChannel(Visit&& visit);
    bool TakesPart(int slot) const { return rows_[size_t(slot)].enabled && !rows_[size_t(slot)].empty; }

    CSiltaNetwork& network_;
    CSiltaAutocalibrateSetup& setup_;
    CSiltaPrivileges user_;
    std::array<AutocalibrateRow, kAutocalibrateRowCount> rows_;
    bool running_ = false;
    int cycles_ = 0;
};

}  // namespace silta
