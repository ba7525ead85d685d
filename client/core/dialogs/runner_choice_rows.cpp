/*
 * Turns what the request runner found into text rows and list items, and the user's picks back
 * into values. Found devices are sorted through an index list, so each row still points to its
 * entry in the runner's list. For channel allocation, GetAllocationItems builds the list first,
 * GetAllocationSelection finds the starting item for each channel in that same list, and after the
 * choice HasDuplicateAllocation and PackAllocationAnswer work on the chosen slots. Slot 255 means
 * no device throughout the allocation part.
 */
#include "client/core/dialogs/runner_choice_rows.h"

#include <algorithm>

#include "client/core/runner/runner_mode.h"
#include "model/settings/connection_point.h"
#include "model/text/script_format.h"
#include "model/traits/console_emulation.h"
#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

std::u16string ChoiceText(std::u16string_view format, std::initializer_list<FormatArg> args) {
    std::u16string out;
    AppendFormat(out, format, args);
    return out;
}

std::u16string ChoiceNumber(size_t n) { return ChoiceText(u"%u", {Arg(n)}); }

}  // namespace

std::u16string_view GetFoundDeviceStatusName(uint8_t status) {
    switch (status) {
    case 0: return u"Ok";
    case 1: return u"Not responding";
    case 2: return u"Not available";
    case 3: return u"Not reachable";
    default: return u"Undefined";
    }
}

std::vector<CSiltaFoundDeviceRow> GetFoundDeviceRows(const std::vector<CSiltaFoundDevice>& devices) {
    // Indices are sorted instead of the devices, so the caller's list keeps its order and
    // row.index can lead back to it.
    std::vector<size_t> order(devices.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The stable sort keeps devices with the same slot byte in the order they were found, for
    // instance two devices that both report slot 0.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const bool nodeA = IsRingNodeType(devices[a].typeCode), nodeB = IsRingNodeType(devices[b].typeCode);
        // The ring node test outranks the slot: a ring node in slot 9 comes before another device
        // in slot 0.
        if (nodeA != nodeB) return nodeA;
        return devices[a].slot < devices[b].slot;
    });
    std::vector<CSiltaFoundDeviceRow> rows;
    rows.reserve(order.size());
    for (size_t index : order) {
        const CSiltaFoundDevice& d = devices[index];
        CSiltaFoundDeviceRow row;
        row.index = index;
        // The row is not yet in the list, so its size plus one gives numbers from 1.
        row.number = ChoiceNumber(rows.size() + 1);
        // Only "Ok" and "Not reachable" devices show their identity. The slot is zero-based, so
        // slot 0 reads "1".
        if (d.status == 0 || d.status == 3) {
            row.id = ChoiceNumber(size_t(d.slot) + 1);
            row.type = std::u16string(GetDeviceTypeName(d.typeCode));
            row.serial = FormatConnectionPoint(d.connectionPoint);
        } else {
            row.id = row.type = row.serial = u"Unknown";
        }
        row.status = std::u16string(GetFoundDeviceStatusName(d.status));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<CSiltaRefusal> GetFoundDeviceRefusal(int runnerMode, const CSiltaFoundDevice& device) {
    // Status is tested first, so a "Not reachable" device is refused although its row shows its
    // type and serial. The device type matters only in the emulation read mode.
    if (device.status != 0) return CSiltaRefusal{u"Device is not available", 48};
    if (runnerMode == kRunnerEmulationRead && !HasEmulationModeSettings(device.typeCode)) {
        return CSiltaRefusal{std::u16string(GetDeviceTypeName(device.typeCode)) +
                                 u" device does not support any emulation mode",
                             64};
    }
    return std::nullopt;
}

// Without a document the box is disabled and clear. With one it is enabled and starts ticked,
// except for a settings read, where the user has to tick it.
CSiltaRememberBoxState GetRememberBoxState(bool hasDocument, int runnerMode) {
    if (!hasDocument) return {false, false};
    return {true, runnerMode != kRunnerSettingsRead};
}

std::vector<CSiltaConflictRow> GetSystemSetupRows(const std::vector<CSiltaSystemSetupCandidate>& candidates) {
    std::vector<CSiltaConflictRow> rows;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const CSiltaSystemSetup& s = candidates[i].setup;
        const std::u16string_view speed = s.fibreSpeed == 0 ? u"1 Gb" : s.fibreSpeed == 1 ? u"2 Gb" : u"Undefined";
        // The name lookup is used only for rates 0 to 5; a higher number reads "Undefined".
        const std::u16string_view rate = s.sampleRate <= 5 ? GetSampleRateName(s.sampleRate) : u"Undefined";
        // Rates above 5 count as single rate, as the inputs column always did.
        const unsigned inputs = unsigned(s.audioChannels) * GetAudioInputBlockChannels(s.sampleRate);
        rows.push_back({ChoiceNumber(i + 1), candidates[i].text, std::u16string(speed), std::u16string(rate),
                        ChoiceText(u"%u", {Arg(inputs)}), s.systemEthernet ? u"On" : u"Off",
                        s.digicoControl ? u"On" : u"Off"});
    }
    return rows;
}

std::vector<CSiltaConflictRow> GetInputMapRows(const std::vector<CSiltaAudioInputMapCandidate>& candidates) {
    std::vector<CSiltaConflictRow> rows;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // The map entries are worked out from a system setup and a map together, so each
        // candidate's map is paired with its own system, not with a shared one.
        const CSiltaGlobalSetup setup{candidates[i].system, candidates[i].map};
        std::u16string map = u"{";
        for (uint8_t id = 0; id < CSiltaAudioInputMap::kEntryCount; ++id) {
            if (id > 0) map += u", ";
            map += ChoiceText(u"%u", {Arg(GetAudioInputMapEntry(setup, id))});
        }
        map += u"}";
        rows.push_back({ChoiceNumber(i + 1), candidates[i].text, candidates[i].consistent ? u"Yes" : u"No", map});
    }
    return rows;
}

// For an empty list the 0 is not a valid index, so the caller has to check the size before using
// it.
size_t GetPreselectedInputMap(const std::vector<CSiltaAudioInputMapCandidate>& candidates) {
    for (size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i].consistent) return i;
    return 0;
}

std::vector<CSiltaAllocationItem> GetAllocationItems(const CSiltaMultiEmulationTable& table) {
    // "None" must stay first, because GetAllocationSelection falls back to index 0 when it finds
    // no owner.
    std::vector<CSiltaAllocationItem> items{{u"None", 255}};
    for (const CSiltaMultiEmulationEntry& e : table.entries) {
        // The channel group is zero-based and shown from 1, so group 0 reads "channel 1".
        items.push_back({ChoiceText(u"%s - %s - %s on channel %u",
                                   {Arg(GetDeviceIdName(e.slot)), Arg(GetDeviceTypeName(e.typeCode)),
                                    Arg(GetConsoleBrandName(e.brand)), Arg(unsigned(e.channelGroup) + 1)}),
                         e.slot});
    }
    return items;
}

std::array<int, CSiltaMultiEmulationTable::kChannelGroupCount> GetAllocationSelection(
    const CSiltaMultiEmulationTable& table, const std::vector<CSiltaAllocationItem>& items) {
    std::array<int, CSiltaMultiEmulationTable::kChannelGroupCount> selection{};
    for (size_t c = 0; c < selection.size(); ++c) {
        // An owner of 255 matches the "None" item itself; an owner with no item gets index 0 too.
        // If a slot has several items, the first is taken.
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&](const CSiltaAllocationItem& item) { return item.slot == table.owners[c]; });
        selection[c] = found == items.end() ? 0 : int(found - items.begin());
    }
    return selection;
}

uint32_t PackAllocationAnswer(const std::array<uint8_t, CSiltaMultiEmulationTable::kChannelGroupCount>& slots) {
    uint32_t answer = 0;
    // Slot 3 for channel 0 and slot 5 for channel 1 give 0x0503 in the low 16 bits. The cast comes
    // before the shift so that 255 in the top byte doesn't overflow a signed int. The 32-bit
    // answer has room for four channels at most.
    for (size_t c = 0; c < slots.size(); ++c) answer |= uint32_t(slots[c]) << (8 * c);
    return answer;
}

// Compares each pair once and leaves out 255, so several channels set to "None" are no duplicate,
// while two channels set to slot 2 are.
bool HasDuplicateAllocation(const std::array<uint8_t, CSiltaMultiEmulationTable::kChannelGroupCount>& slots) {
    for (size_t a = 0; a < slots.size(); ++a)
        for (size_t b = a + 1; b < slots.size(); ++b)
            if (slots[a] != 255 && slots[a] == slots[b]) return true;
    return false;
}

}  // namespace silta
