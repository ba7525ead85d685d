/*
 * Sorts the present scan records into groups of equal system setups or equal audio input maps, and
 * marks whether each record's own setup or map adds up. Both grouping functions run Partition for
 * the group numbers, then a check per record, and leave the results in record.report. The input
 * map check also reads channel counts derived from the type, ports and streams of the records, so
 * those counts have to be filled before it runs.
 */
#include "client/core/connection/status_report_groups.h"

#include <functional>
#include <vector>

#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

using Record = CSiltaDeviceScanRecord;

// Numbers the present records' groups in order of first appearance: a record joins the
// group of the first earlier head it equals, or heads a new group.
void Partition(CSiltaNetworkScanState& state, int32_t CSiltaScanReportScratch::*group,
               const std::function<bool(const Record&, const Record&)>& equal) {
    // Records with the setups A, B, A, C get the numbers 0, 1, 0, 2. Comparing with the heads
    // alone is enough as long as equal is transitive. The pointers stay valid because
    // state.records is not resized here.
    std::vector<const Record*> heads;
    for (Record& record : state.records) {
        // An absent record keeps whatever group number it had, so readers must test present first.
        if (!record.present) continue;
        int32_t found = -1;
        for (size_t g = 0; g < heads.size() && found < 0; ++g) {
            if (equal(*heads[g], record)) found = int32_t(g);
        }
        if (found < 0) {
            found = int32_t(heads.size());
            heads.push_back(&record);
        }
        record.report.*group = found;
    }
}

// freeChannels is left out of the comparison, so two records that differ only there share a group
// even if just one of them is consistent.
bool SameSystemSetup(const Record& a, const Record& b) {
    const CSiltaSystemSetup& x = a.globalSetup.system;
    const CSiltaSystemSetup& y = b.globalSetup.system;
    return x.systemEthernet == y.systemEthernet && x.fibreSpeed == y.fibreSpeed && x.sampleRate == y.sampleRate &&
           x.digicoControl == y.digicoControl && x.audioChannels == y.audioChannels &&
           x.videoChannels == y.videoChannels && x.serialChannels == y.serialChannels;
}

bool SystemSetupConsistent(const CSiltaSystemSetup& s) {
    // With Ethernet on and digicoControl off, 16 + 48 channels make 64. With both on, 14 + 1 are
    // taken and 49 channels are needed to reach 64.
    const int ethernet = s.systemEthernet ? (s.digicoControl ? 14 : 16) : 0;
    const int channels = uint8_t(s.audioChannels + s.videoChannels + s.serialChannels + s.freeChannels);
    const int total = ethernet + channels + (s.digicoControl ? 1 : 0);
    return total == (s.fibreSpeed == 1 ? 128 : 64);
}

uint16_t BlockFactor(uint8_t sampleRate) {
    if (sampleRate == 2 || sampleRate == 3) return 4;
    if (sampleRate == 4 || sampleRate == 5) return 2;
    return 8;
}

// Entry k is measured against the input count of record k, so the counts of all records must be
// computed first. With factor 8 a device with 48 inputs needs an entry of 6, as 5 would give only
// 40.
bool InputMapConsistent(const Record& record, const CSiltaNetworkScanState& state) {
    const CSiltaAudioInputMap& map = record.globalSetup.inputMap;
    const uint16_t factor = BlockFactor(record.globalSetup.system.sampleRate);
    uint8_t sum = 0;
    for (int k = 0; k < CSiltaAudioInputMap::kEntryCount; ++k) {
        if (uint16_t(map.entries[k] * factor) < state.records[k].report.inputChannelCount) return false;
        sum = uint8_t(sum + map.entries[k]);
    }
    return sum <= record.globalSetup.system.audioChannels;
}

bool InRange(DeviceTypeCode t, int low, int high) { return t >= low && t <= high; }

bool CountsCardPorts(DeviceTypeCode t) {
    return InRange(t, 5, 7) || InRange(t, 32, 46) || t == 63 || t == 64 || InRange(t, 68, 70) || InRange(t, 73, 88) ||
           InRange(t, 104, 112) || InRange(t, 114, 117);
}

// How many leading MADI stream entries carry inputs: 0 for types without MADI streams.
int CountedStreamEntries(DeviceTypeCode t) {
    if (t == 9 || t == 17 || t == 61 || t == 62 || t == 71 || t == 72) return 2;
    if (t == 103 || t == 113 || t == 118) return 4;
    return t == 119 ? 8 : 0;
}

// A module kind outside these cases adds no channels.
uint32_t CardPortChannels(uint8_t moduleKind) {
    if (moduleKind == 0) return 16;
    if (moduleKind >= 2 && moduleKind <= 5) return 8;
    if (moduleKind == 8) return 4;
    return 0;
}

uint32_t StreamChannels(const CSiltaStreamEntry* entries, int count) {
    uint32_t total = 0;
    for (int i = 0; i < count; ++i) {
        // A disabled entry adds nothing, whatever its channels field still holds.
        if (entries[i].standard != CSiltaStreamEntry::kDisabled) total += entries[i].channels;
    }
    return total;
}

void ComputeRecordCounts(Record& r) {
    const DeviceTypeCode t = r.typeCode;
    // A type that matches no branch below keeps both counts at 0.
    uint32_t inputs = 0;
    uint32_t required = 0;
    if (t <= 2) {
        inputs = required = 48;
    } else if (t == 3 || t == 4) {
        inputs = required = 16;
    } else if (CountsCardPorts(t)) {
        for (int p = 0; p < 4; ++p) inputs += CardPortChannels(r.ports[size_t(p)].kind);
        // The KW57R-FX family's two MADI CAT 2 entries.
        if (IsKw57RFxType(t)) inputs += StreamChannels(&r.madiCatStreams.entries[2], 2);
        required = inputs;
    } else if (const int entries = CountedStreamEntries(t); entries > 0) {
        inputs = required = StreamChannels(r.madiStreams.entries.data(), entries);
    } else if (t == kUb5Type) {
        // Only the required count is set for this type: number 2 means three cards, so 48 channels
        // in modes 0 and 2, or 24 in modes 1, 3 and 4. The input count stays 0, so any map entry
        // is enough for it in InputMapConsistent.
        const uint32_t cards = uint32_t(r.consoleCard.number) + 1;
        const uint8_t mode = r.consoleCard.kind;
        if (mode == 0 || mode == 2) {
            required = cards * 16;
        } else if (mode == 1 || mode == 3 || mode == 4) {
            required = cards * 8;
        }
    }
    r.report.inputChannelCount = inputs;
    r.report.requiredChannelCount = required;
}

}  // namespace

void GroupSystemSetups(CSiltaNetworkScanState& state) {
    Partition(state, &CSiltaScanReportScratch::systemSetupGroup, SameSystemSetup);
    for (Record& record : state.records) {
        if (record.present) record.report.systemSetupConsistent = SystemSetupConsistent(record.globalSetup.system);
    }
}

void GroupAudioInputMaps(CSiltaNetworkScanState& state) {
    Partition(state, &CSiltaScanReportScratch::inputMapGroup,
              [](const Record& a, const Record& b) { return a.globalSetup.inputMap == b.globalSetup.inputMap; });
    // Has to precede the loop, because checking one record's map reads the counts of all the
    // others.
    ComputeInputCounts(state);
    for (Record& record : state.records) {
        if (record.present) record.report.inputMapConsistent = InputMapConsistent(record, state);
    }
}

void ComputeInputCounts(CSiltaNetworkScanState& state) {
    // Absent records are counted too, since InputMapConsistent looks records up by index without
    // testing present.
    for (Record& record : state.records) ComputeRecordCounts(record);
}

}  // namespace silta
