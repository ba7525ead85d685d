#pragma once
// What the request runner's choice dialogs show and accept, without widgets: the rows of
// the found-device list and the conflict lists, the refusals of the device chooser, the
// state of its remember box, the channel-allocation lists and their answer.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/connection/status_report.h"
#include "client/core/runner/runner_ui.h"

namespace silta {

// ---- Found devices (status 15).

struct CSiltaFoundDeviceRow {
    size_t index = 0;  // into the runner's found-device list
    std::u16string number, id, type, serial, status;
};

// "Ok", "Not responding", "Not available", "Not reachable", else "Undefined".
std::u16string_view GetFoundDeviceStatusName(uint8_t status);
// Ring nodes first, then by the ID byte (also on rows that read "Unknown"); numbered in
// that order.
std::vector<CSiltaFoundDeviceRow> GetFoundDeviceRows(const std::vector<CSiltaFoundDevice>& devices);

// Why OK keeps the chooser open: the message and its style; none when the device may be
// chosen.
struct CSiltaRefusal {
    std::u16string text;
    uint32_t style = 0;
};
std::optional<CSiltaRefusal> GetFoundDeviceRefusal(int runnerMode, const CSiltaFoundDevice& device);

struct CSiltaRememberBoxState {
    bool enabled = false;
    bool checked = false;
    friend bool operator==(const CSiltaRememberBoxState&, const CSiltaRememberBoxState&) = default;
};
CSiltaRememberBoxState GetRememberBoxState(bool hasDocument, int runnerMode);

// ---- System setup and audio input map conflicts (status 4).

using CSiltaConflictRow = std::vector<std::u16string>;
// N, Origin, Fibre speed, Sample rate, Audio inputs, System Ethernet, DiGiCo control.
std::vector<CSiltaConflictRow> GetSystemSetupRows(const std::vector<CSiltaSystemSetupCandidate>& candidates);
// N, Origin, Consistency, Map.
std::vector<CSiltaConflictRow> GetInputMapRows(const std::vector<CSiltaAudioInputMapCandidate>& candidates);
// The first consistent candidate, else the first (0 also for an empty list).
size_t GetPreselectedInputMap(const std::vector<CSiltaAudioInputMapCandidate>& candidates);

// ---- Allocate channels (several special modes on one console channel).

struct CSiltaAllocationItem {
    std::u16string text;
    uint8_t slot = 255;  // 255: "None"
};
// "None", then one item per table entry, the same for every channel.
std::vector<CSiltaAllocationItem> GetAllocationItems(const CSiltaMultiEmulationTable& table);
// The item of each channel's first claimant, else "None" (index into the items).
std::array<int, CSiltaMultiEmulationTable::kChannelGroupCount> GetAllocationSelection(
    const CSiltaMultiEmulationTable& table, const std::vector<CSiltaAllocationItem>& items);
// The answer sent: byte i the slot given to channel i, 255 none.
uint32_t PackAllocationAnswer(const std::array<uint8_t, CSiltaMultiEmulationTable::kChannelGroupCount>& slots);
// True when one device was given two channels (OK then asks first).
bool HasDuplicateAllocation(const std::array<uint8_t, CSiltaMultiEmulationTable::kChannelGroupCount>& slots);

inline constexpr std::u16string_view kDuplicateAllocationText =
    u"Every mode can occupy only one channel, any extra channels will be void.";

}  // namespace silta
