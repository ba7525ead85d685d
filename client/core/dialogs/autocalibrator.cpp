/*
 * Runs the gain calibration behind the dialog, from the range texts of the rows to the gains
 * written into the devices. EnableRows fixes which rows may run and how many inputs they have,
 * EvaluateRows turns the texts into selections, and Start then marks the chosen channels and
 * switches peak tracking on. Each RunCycle checks the network again and moves the gains by the
 * recorded peaks, until Stop or a failed check ends the run. Row selections are indexed by input,
 * so they hold only while a device's input count stays the same.
 */
#include "client/core/dialogs/autocalibrator.h"

#include <algorithm>
#include <atomic>

#include "client/core/dialogs/channel_ranges.h"
#include "client/core/document/client_network.h"
#include "model/channels/level_settings.h"
#include "model/device/device.h"
#include "model/network/network.h"

namespace silta {
namespace {

// Shared by the whole process and not tied to one calibrator, so a second dialog no longer counts
// as the first start.
std::atomic<bool> g_firstAutocalibrateStart{true};

constexpr int kMaxGainChange = 10;

// The channel of input m, when it has a gain control.
std::optional<int> CalibratedChannel(const CSiltaDevice& device, int m) {
    // Inputs and channels are numbered differently, so the gain is looked up by the mapped channel
    // and not by m.
    const int ch = device.InputToChannel(m);
    if (!device.HasGain(ch)) return std::nullopt;
    return ch;
}

}  // namespace

std::u16string_view AutocalibrateCheckMessage(AutocalibrateCheck check) {
    switch (check) {
    case AutocalibrateCheck::NetworkChanged: return u"The network was changed. Cannot calibrate.";
    case AutocalibrateCheck::Disconnected: return u"Disconnected device found. Cannot calibrate.";
    case AutocalibrateCheck::Reconfigured: return u"Network is reconfigured. Cannot calibrate.";
    case AutocalibrateCheck::Ok: break;
    }
    return {};
}

int AutocalibrateListValue(std::optional<int> selected, int setupValue, const AutocalibrateListRange& list) {
    // A selection is returned without a range check. A setup value must lie within the list, ends
    // included: a headroom of 75 is outside 0 to 60 and gives the fallback 10.
    if (selected) return *selected;
    if (setupValue >= list.low && setupValue <= list.high) return setupValue;
    return list.fallback;
}

std::optional<int8_t> AutocalibratedGain(int8_t gain, int8_t peak, uint32_t headroom, uint32_t decrease,
                                         uint8_t gainStep, int8_t gainMin, int8_t gainMax) {
    // Widened to a signed type because gain and peak can be negative; in uint32_t a sum below zero
    // would wrap to a huge value.
    const long long h = headroom;
    // The value a is how far the gain goes down, negative meaning up. Gain 30, peak -25 and
    // headroom 10 give 15, which is limited to 10, so the new gain is 20. From a peak of 1 upwards
    // the gain plays no part: headroom 10 and decrease 1 give 11, again limited to 10.
    long long a = peak >= 1 ? h + decrease : gain + peak + h;
    if (a == 0) return std::nullopt;
    a = std::clamp<long long>(a, -kMaxGainChange, kMaxGainChange);
    // With a 10 dB step any reduction becomes a full step, while an increase needs the full 10: a
    // = 3 becomes 10, but a = -7 becomes 0.
    if (gainStep == 10) {
        if (a > 0) {
            a = kMaxGainChange;
        } else if (a != -kMaxGainChange) {
            a = 0;
        }
    }
    long long next = gain - a;
    // The maximum is applied last and wins if the two limits ever cross. After both, the value
    // fits int8_t.
    next = std::max<long long>(next, gainMin);
    next = std::min<long long>(next, gainMax);
    return int8_t(next);
}

std::u16string CyclesCompletedText(int cycles) {
    const std::string n = std::to_string(cycles);
    // Decimal digits and the minus sign are plain ASCII, so copying char by char gives correct
    // UTF-16.
    std::u16string text(n.begin(), n.end());
    return text + (cycles == 1 ? u" cycle completed" : u" cycles completed");
}

// The exchange reads and clears in one step, so of several callers just one gets true.
bool TakeFirstAutocalibrateStart() { return g_firstAutocalibrateStart.exchange(false); }
void RearmFirstAutocalibrateStart() { g_firstAutocalibrateStart.store(true); }

CSiltaAutocalibrator::CSiltaAutocalibrator(CSiltaNetwork& network, CSiltaAutocalibrateSetup& setup,
                                           CSiltaPrivileges user)
    : network_(network), setup_(setup), user_(user) {}

CSiltaAutocalibrator::~CSiltaAutocalibrator() { Stop(); }

void CSiltaAutocalibrator::LoadSetupTexts() {
    // Only the texts are copied; valid, empty and selected stay as they were until EvaluateRows
    // runs.
    for (int slot = 0; slot < kAutocalibrateRowCount; ++slot) rows_[size_t(slot)].text = setup_.ranges[size_t(slot)];
}

void CSiltaAutocalibrator::EnableRows() {
    CSiltaNetworkLock lock(network_);
    for (int slot = 0; slot < kAutocalibrateRowCount; ++slot) {
        AutocalibrateRow& row = rows_[size_t(slot)];
        const CSiltaDevice* device = network_.GetDevice(slot);
        row.enabled = device != nullptr && device->onlineFlag != 0 &&
                      CSiltaPrivileges::HasRights(uint32_t(slot), user_, kRightGain);
        if (!row.enabled) continue;
        // The count and the size of selected are set together, because the selection is later read
        // for every input below inputCount. Call this before EvaluateRows, which parses against
        // the count. A row that is not enabled keeps its old values.
        row.inputCount = int32_t(device->GetInputCount(kAllChannelsKind));
        row.selected.resize(size_t(row.inputCount));
    }
}

void CSiltaAutocalibrator::SetRowText(int slot, std::u16string text) {
    if (slot < 0 || slot >= kAutocalibrateRowCount) return;
    rows_[size_t(slot)].text = std::move(text);
    EvaluateRows();
}

void CSiltaAutocalibrator::EvaluateRows() {
    for (AutocalibrateRow& row : rows_) {
        // Code 0 is a text that did not parse and code 2 one that selects something; any other
        // code is valid but empty.
        const int code =
            AutocalibrateRangeCode(ParseChannelRanges(row.text, &row.selected, uint32_t(std::max(0, row.inputCount))));
        row.valid = code != 0;
        row.empty = code != 2;
    }
}

bool CSiltaAutocalibrator::CanStart() const {
    bool any = false;
    for (const AutocalibrateRow& row : rows_) {
        // A bad text in a disabled row does not block the start.
        if (!row.enabled) continue;
        if (!row.valid) return false;
        any = any || !row.empty;
    }
    return any;
}

std::array<uint8_t, kAutocalibrateRowCount> CSiltaAutocalibrator::InfoFlags() const {
    std::array<uint8_t, kAutocalibrateRowCount> flags{};
    for (int slot = 0; slot < kAutocalibrateRowCount; ++slot) flags[size_t(slot)] = TakesPart(slot) ? 1 : 0;
    return flags;
}

AutocalibrateCheck CSiltaAutocalibrator::CheckLocked() const {
    // Each check over every row before the next, so the message names the worst first.
    for (int slot = 0; slot < kAutocalibrateRowCount; ++slot) {
        if (TakesPart(slot) && network_.GetDevice(slot) == nullptr) return AutocalibrateCheck::NetworkChanged;
    }
    for (int slot = 0; slot < kAutocalibrateRowCount; ++slot) {
        // The first loop has shown that every row taking part has a device, so the pointer is used
        // without a test here and below. The caller's lock keeps that true.
        if (TakesPart(slot) && network_.GetDevice(slot)->onlineFlag == 0) return AutocalibrateCheck::Disconnected;
    }
    for (int slot = 0; slot < kAutocalibrateRowCount; ++slot) {
        if (TakesPart(slot) &&
            int32_t(network_.GetDevice(slot)->GetInputCount(kAllChannelsKind)) != rows_[size_t(slot)].inputCount) {
            return AutocalibrateCheck::Reconfigured;
        }
    }
    return AutocalibrateCheck::Ok;
}

AutocalibrateCheck CSiltaAutocalibrator::Start(const AutocalibrateOptions& options, bool resetPeaks) {
    // Stored before the check, so the texts and options are kept even when the start is refused.
    for (int slot = 0; slot < kAutocalibrateRowCount; ++slot) setup_.ranges[size_t(slot)] = rows_[size_t(slot)].text;
    setup_.headroom = options.headroom;
    setup_.ignorePeaksThreshold = options.threshold;
    setup_.updatePeriod = options.period;
    setup_.gainDecrease = options.decrease;

    CSiltaNetworkLock lock(network_);
    if (const AutocalibrateCheck check = CheckLocked(); check != AutocalibrateCheck::Ok) return check;
    ForEachCalibratedChannel([](CSiltaDevice& device, int ch) { device.SetExtra(ch, 1); });
    // The option is a 32-bit value, so it is limited to the int8_t range before the cast.
    SetPeakThreshold(int8_t(std::clamp(options.threshold, -128, 127)));
    if (resetPeaks) ResetCalibration(network_);
    // Tracking is switched on last, when the marks, the threshold and any reset are already in
    // place.
    SetPeakTracking(true);
    running_ = true;
    cycles_ = 0;
    return AutocalibrateCheck::Ok;
}

AutocalibrateCheck CSiltaAutocalibrator::RunCycle(uint32_t headroom, uint32_t decrease) {
    if (!running_) return AutocalibrateCheck::Ok;
    CSiltaNetworkLock lock(network_);
    if (const AutocalibrateCheck check = CheckLocked(); check != AutocalibrateCheck::Ok) {
        // This also sets the cycle count back to 0, so a caller that wants to show the count must
        // read it before the cycle.
        ClearMarksLocked();
        return check;
    }
    ForEachCalibratedChannel([&](CSiltaDevice& device, int ch) {
        const std::optional<int8_t> gain =
            AutocalibratedGain(device.GetGain(ch), device.GetPeak(ch), headroom, decrease, device.GetGainStep(ch),
                               device.GetGainMin(ch), device.GetGainMax(ch));
        // Leaves only this channel alone; the visit goes on with the next one.
        if (!gain) return;
        device.SetGain(ch, *gain);
        device.SetFlags(ch, kChannelFlagGainPad);
    });
    // Counts the pass even when no gain was changed.
    ++cycles_;
    return AutocalibrateCheck::Ok;
}

template <typename Visit>
void CSiltaAutocalibrator::ForEachCalibratedChannel(Visit&& visit) {
    for (int slot = 0; slot < kAutocalibrateRowCount; ++slot) {
        if (!TakesPart(slot)) continue;
        const AutocalibrateRow& row = rows_[size_t(slot)];
        // Dereferenced without a test, so CheckLocked must have returned Ok under the same lock.
        // That check also ensures that m stays within the device's present inputs.
        CSiltaDevice& device = *network_.GetDevice(slot);
        for (int m = 0; m < row.inputCount; ++m) {
            if (!row.selected[size_t(m)]) continue;
            if (const std::optional<int> ch = CalibratedChannel(device, m)) visit(device, *ch);
        }
    }
}

void CSiltaAutocalibrator::Stop() {
    // Makes repeated calls harmless, such as a Stop followed by the destructor, and avoids taking
    // the lock when no run is going.
    if (!running_) return;
    CSiltaNetworkLock lock(network_);
    ClearMarksLocked();
}

void CSiltaAutocalibrator::ClearMarksLocked() {
    for (int slot = 0; slot < kAutocalibrateRowCount; ++slot) {
        if (!TakesPart(slot)) continue;
        CSiltaDevice* device = network_.GetDevice(slot);
        // RunCycle also comes here after a failed check, when a device may be gone. For the same
        // reason the input count is read afresh below and not taken from the row.
        if (!device) continue;
        // Every input with gain, not only the selected ones: the selection may have changed.
        const int inputs = int(device->GetInputCount(kAllChannelsKind));
        for (int m = 0; m < inputs; ++m) {
            if (const std::optional<int> ch = CalibratedChannel(*device, m)) device->SetExtra(*ch, 0);
        }
    }
    SetPeakTracking(false);
    running_ = false;
    cycles_ = 0;
}

}  // namespace silta
