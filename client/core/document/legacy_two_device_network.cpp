/*
 * Fills slots 0 and 2 from a layout of 48 fixed records, each of which mixes settings of both
 * devices. ReadRecord takes a record in file order and ApplyRecord spreads it over the channels,
 * where the record's index selects the channel and also decides what its group word means. Version
 * 9 then overrides part of the result. Records are applied as they arrive, so a failed read leaves
 * the earlier ones in the network.
 */
#include "client/core/document/legacy_blocks.h"

#include <string>

namespace silta {
namespace {

constexpr uint8_t kFirstSlot = 0;   // a type 0 device
constexpr uint8_t kSecondSlot = 2;  // a type 3 device
constexpr int kRecordCount = 48;
constexpr int kGroup = 16;

// Output gains are stored 10 too high, so 10 means 0 and 0 means -10. The input gains in
// ApplyRecord are taken without this offset.
int8_t OutputGain(uint16_t word) { return int8_t(uint8_t(uint8_t(word) - 10)); }

// Channel of input or output n, none beyond the device's inputs or outputs (the model
// answers such an n with a channel of the other kind).
int Input(const CSiltaDevice& d, int n) {
    return n < int(d.GetInputCount(kAllChannelsKind)) ? d.InputToChannel(n) : -1;
}
int Output(const CSiltaDevice& d, int n) {
    return n < int(d.GetOutputCount(kAllChannelsKind)) ? d.OutputToChannel(n) : -1;
}

struct LegacyDeviceRecord {
    std::u16string firstInputName;
    uint16_t firstInputGain = 0;
    uint16_t secondOutputGain = 0;
    uint16_t firstInputPhantom = 0;
    uint16_t secondOutputSource = 0;
    // Meaning by record index: 0 to 15 an input gain of the second device, 16 to 31 a source
    // channel for an output of the first, 32 to 47 an output gain of the first.
    uint16_t groupWord = 0;
    // Present in all 48 records, but applied only from the first 16.
    std::u16string secondInputName;
};

bool ReadRecord(CSiltaLegacyArchive& ar, LegacyDeviceRecord& r) {
    // Three words, four integers and three strings have no use here, yet must be read to stay
    // aligned with the next record.
    uint16_t skipped = 0;
    std::u16string ignored;
    return ar.ReadName(r.firstInputName) && ar.ReadWord(r.firstInputGain) && ar.ReadWord(r.secondOutputGain) &&
           ar.ReadWord(r.firstInputPhantom) && ar.ReadWord(r.secondOutputSource) && ar.ReadWord(r.groupWord) &&
           ar.ReadWord(skipped) && ar.ReadWord(skipped) && ar.ReadWord(skipped) && ar.SkipInts(4) &&
           ar.ReadName(r.secondInputName) && ar.ReadString(ignored) && ar.ReadString(ignored) &&
           ar.ReadString(ignored);
}

void ApplyRecord(int i, const LegacyDeviceRecord& r, CSiltaDevice& first, CSiltaDevice& second) {
    const int firstInput = Input(first, i);
    first.SetName(firstInput, r.firstInputName);
    first.SetGain(firstInput, int8_t(uint8_t(r.firstInputGain)));
    first.SetPhantom(firstInput, uint8_t(r.firstInputPhantom));
    const int secondOutput = Output(second, i);
    second.SetGain(secondOutput, OutputGain(r.secondOutputGain));
    // The record holds only the channel; the source device is fixed as the one in the first slot.
    second.SetSource(secondOutput, CSiltaChannelSource{kFirstSlot, r.secondOutputSource});
    if (i < kGroup) {
        second.SetGain(Input(second, i), int8_t(uint8_t(r.groupWord)));
        // The same gain also goes to channels 48 to 63, addressed by channel number: record 5 sets
        // channel 53.
        second.SetGain(i + kRecordCount, int8_t(uint8_t(r.groupWord)));
        second.SetName(Input(second, i), r.secondInputName);
    } else if (i < 2 * kGroup) {
        // Record 20 routes output 4 of the first device to the channel of slot 2 that the word
        // names.
        first.SetSource(Output(first, i - kGroup), CSiltaChannelSource{kSecondSlot, r.groupWord});
    } else {
        first.SetGain(Output(first, i - 2 * kGroup), OutputGain(r.groupWord));
    }
}

}  // namespace

bool ReadLegacyTwoDeviceNetwork(CSiltaLegacyArchive& ar, int32_t version, CSiltaNetwork& network) {
    if (!network.SetDevice(0, kFirstSlot) || !network.SetDevice(3, kSecondSlot)) return false;
    CSiltaDevice& first = *network.GetDevice(kFirstSlot);
    CSiltaDevice& second = *network.GetDevice(kSecondSlot);
    for (int i = 0; i < kRecordCount; ++i) {
        LegacyDeviceRecord r;
        if (!ReadRecord(ar, r)) return false;
        ApplyRecord(i, r, first, second);
    }
    // Runs after the loop because it replaces values the records have set. The second device's
    // first 16 inputs lose their name and gain, and output j of the first device gets gain 0 and
    // channel j of slot 2 as source. Channels 48 to 63 keep their gains from the records.
    if (version == 9) {
        for (int j = 0; j < kGroup; ++j) {
            second.SetName(Input(second, j), u"");
            second.SetGain(Input(second, j), 0);
            first.SetGain(Output(first, j), 0);
            first.SetSource(Output(first, j), CSiltaChannelSource{kSecondSlot, uint16_t(j)});
        }
    }
    return true;
}

}  // namespace silta
