/*
 * Turns a finished network scan into the choices offered when devices disagree. The two row
 * builders share WalkGroups, which relies on group numbers already present in the scan records and
 * merges devices with equal settings into one row. The input map rows can gain one more from
 * GenerateAudioInputMap, which works out a map from the channels the devices require. The
 * emulation table is built separately, from each device's claim on a channel group. Nothing here
 * changes the scan state, so the same state can be used again for another round of dialogs.
 */
#include "client/core/runner/runner_candidates.h"

#include <algorithm>
#include <string>

#include "model/text/script_format.h"
#include "model/traits/device_type_names.h"

namespace silta {

namespace {

constexpr DeviceTypeCode kUb5 = 15;
constexpr uint32_t kUb5CutChannels = 8;
constexpr char16_t kSoftwareGenerator[] = u"Software generator";

// Slots count from 0 and shown IDs from 1, so slot 2 reads "ID 3".
void AppendDevice(std::u16string& text, const char16_t* format, int slot, const CSiltaDeviceScanRecord& record) {
    AppendFormat(text, format, {Arg(slot + 1), Arg(GetDeviceTypeName(record.typeCode))});
}

// Present records in slot order, each with the group number `groupOf` gives it: the
// first record of a group (its number equals the groups seen so far) opens a row through
// `open` (-1 when it opens none); later ones extend their group's row through `join`.
template <class GroupOf, class Open, class Join>
void WalkGroups(const CSiltaNetworkScanState& state, GroupOf groupOf, Open open, Join join) {
    // -1 marks a group without a row, either not met yet or turned down by `open`.
    std::array<int, CSiltaNetworkScanState::kIdCount> rowOfGroup;
    rowOfGroup.fill(-1);
    int groupsSeen = 0;
    for (int slot = 0; slot < CSiltaNetworkScanState::kIdCount; ++slot) {
        const CSiltaDeviceScanRecord& record = state.records[size_t(slot)];
        if (!record.present) continue;
        const int32_t group = groupOf(record);
        // Relies on groups being numbered in the order they first appear. With groups 0, 1, 0 in
        // slots 0, 3 and 5, slot 0 opens a row, slot 3 opens another and slot 5 joins the first.
        // The group counts as seen even when `open` returns -1, so that the next number still
        // matches. A negative number, or one that skips ahead, is passed over.
        if (group == groupsSeen && group < CSiltaNetworkScanState::kIdCount) {
            rowOfGroup[size_t(group)] = open(slot, record);
            ++groupsSeen;
        } else if (group >= 0 && group < groupsSeen && rowOfGroup[size_t(group)] >= 0) {
            join(rowOfGroup[size_t(group)], slot, record);
        }
    }
}

}  // namespace

std::vector<CSiltaSystemSetupCandidate> BuildSystemSetupCandidates(const CSiltaNetworkScanState& state) {
    std::vector<CSiltaSystemSetupCandidate> rows;
    WalkGroups(
        state, [](const CSiltaDeviceScanRecord& r) { return r.report.systemSetupGroup; },
        [&](int slot, const CSiltaDeviceScanRecord& r) {
            if (!r.report.systemSetupConsistent) return -1;
            CSiltaSystemSetupCandidate row;
            AppendDevice(row.text, u"ID %d - %s", slot, r);
            row.setup = r.globalSetup.system;
            rows.push_back(std::move(row));
            // An index, because the vector may move its rows as it grows. It can differ from the
            // group number: if group 0 is turned down, group 1 gets row 0.
            return int(rows.size()) - 1;
        },
        [&](int row, int slot, const CSiltaDeviceScanRecord& r) {
            if (r.report.systemSetupConsistent) AppendDevice(rows[size_t(row)].text, u", ID %d - %s", slot, r);
        });
    // Guarantees at least one row, so the caller need not handle an empty list.
    if (rows.empty()) {
        CSiltaSystemSetupCandidate generated;
        generated.text = kSoftwareGenerator;
        InitSystemSetup(generated.setup);
        rows.push_back(std::move(generated));
    }
    return rows;
}

std::vector<CSiltaAudioInputMapCandidate> BuildAudioInputMapCandidates(const CSiltaNetworkScanState& state) {
    std::vector<CSiltaAudioInputMapCandidate> rows;
    WalkGroups(
        state, [](const CSiltaDeviceScanRecord& r) { return r.report.inputMapGroup; },
        [&](int slot, const CSiltaDeviceScanRecord& r) {
            CSiltaAudioInputMapCandidate row;
            AppendDevice(row.text, u"ID %d - %s", slot, r);
            // Unlike system setups, an inconsistent map still gets its row; the flag travels with
            // it.
            row.consistent = r.report.inputMapConsistent;
            row.map = r.globalSetup.inputMap;
            row.system = r.globalSetup.system;
            rows.push_back(std::move(row));
            return int(rows.size()) - 1;
        },
        [&](int row, int slot, const CSiltaDeviceScanRecord& r) {
            AppendDevice(rows[size_t(row)].text, u", ID %d - %s", slot, r);
        });
    CSiltaAudioInputMap generated;
    if (GenerateAudioInputMap(state, generated) &&
        std::none_of(rows.begin(), rows.end(), [&](const auto& row) { return row.map == generated; })) {
        // The index is in range here, because GenerateAudioInputMap returns false for an unknown
        // cabled device and the && then stops.
        rows.push_back({kSoftwareGenerator, 1, generated, state.records[state.pcDeviceId].globalSetup.system});
    }
    return rows;
}

// The result decides whether `map` may be used: it is also written when the channels do not fit,
// and left alone only when no cabled device is known.
bool GenerateAudioInputMap(const CSiltaNetworkScanState& state, CSiltaAudioInputMap& map) {
    if (state.pcDeviceId >= CSiltaNetworkScanState::kIdCount) return false;
    const CSiltaDeviceScanRecord& attached = state.records[state.pcDeviceId];
    CSiltaGlobalSetup generated;
    generated.system = attached.globalSetup.system;
    // Totals count whole blocks, as the map hands them out.
    uint32_t total = 0;
    bool anyUb5 = false;
    for (uint8_t slot = 0; slot < CSiltaNetworkScanState::kIdCount; ++slot) {
        const CSiltaDeviceScanRecord& record = state.records[slot];
        const uint32_t required = record.report.requiredChannelCount;
        SetAudioInputMapEntry(generated, slot, required);
        const uint32_t block = GetAudioInputBlockChannels(generated.system.sampleRate);
        // Rounds up to whole blocks: with blocks of 8, a need of 10 channels counts as 16 and a
        // need of 0 as 0.
        total += (required + block - 1) / block * block;
        anyUb5 = anyUb5 || (record.present && record.typeCode == kUb5);
    }
    // audioChannels is multiplied by the block size to compare like with like: 4 at a block size
    // of 8 gives room for 32.
    const uint32_t capacity = uint32_t(attached.globalSetup.system.audioChannels) *
                              GetAudioInputBlockChannels(attached.globalSetup.system.sampleRate);
    if (total > capacity && anyUb5) {
        for (int slot = CSiltaNetworkScanState::kIdCount - 1; slot >= 0 && total > capacity; --slot) {
            const CSiltaDeviceScanRecord& record = state.records[size_t(slot)];
            if (!record.present || record.typeCode != kUb5) continue;
            // Say total is 40, capacity 32, and this card holds 16 with an inputChannelCount of 8:
            // one cut of 8 leaves it 8, total becomes 32 and both loops stop. The entry is read
            // back from the map after each cut. It is above 0 whenever the body runs, so each cut
            // lowers the total.
            for (uint32_t entry = GetAudioInputMapEntry(generated, uint8_t(slot));
                 total > capacity && entry > record.report.inputChannelCount;
                 entry = GetAudioInputMapEntry(generated, uint8_t(slot))) {
                // Below 8 channels (at the highest rates) the last cut takes what is left.
                const uint32_t cut = std::min(entry, kUb5CutChannels);
                SetAudioInputMapEntry(generated, uint8_t(slot), entry - cut);
                total -= cut;
            }
        }
    }
    map = generated.inputMap;
    return total <= capacity;
}

CSiltaMultiEmulationTable BuildMultiEmulationTable(const CSiltaNetworkScanState& state) {
    CSiltaMultiEmulationTable table;
    for (int slot = 0; slot < CSiltaNetworkScanState::kIdCount; ++slot) {
        const CSiltaDeviceScanRecord& record = state.records[size_t(slot)];
        const CSiltaEmulationModeSetup& emulation = record.emulation;
        // Brand 0 or channel group 255 means the device claims nothing and gets no entry.
        if (!record.present || emulation.brand == 0 || emulation.channelGroup == 255) continue;
        table.entries.push_back({uint8_t(slot), record.typeCode, emulation.channelGroup, emulation.brand});
        // A group number beyond the console's groups has no owner cell.
        if (emulation.channelGroup < CSiltaMultiEmulationTable::kChannelGroupCount &&
            table.owners[emulation.channelGroup] == 255) {
            // Slots run upwards and a cell is filled only while it holds 255, so the lowest slot
            // wins: if slots 2 and 5 both claim group 1, both are listed as entries but slot 2 is
            // the owner.
            table.owners[emulation.channelGroup] = uint8_t(slot);
        }
    }
    return table;
}

}  // namespace silta
