// The rows of the conflict dialogs from grouped scan records, the generated audio input
// map with its UB5 cut-back, and the multi-emulation table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/runner/runner_candidates.h"
#include "model/settings/system_setup_preset.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using test::Narrow;

constexpr DeviceTypeCode kKw57 = 5;
constexpr DeviceTypeCode kUb5 = 15;

// Every scan starts from the initialised state, so a test sets only the fields it is about.
CSiltaNetworkScanState Scan() {
    CSiltaNetworkScanState s;
    InitNetworkScanState(s);
    return s;
}

// A present record with its report scratch as the grouping left it.
struct Rec {
    int slot;
    int32_t group;
    uint8_t consistent;
    uint8_t audioChannels = 32;  // tells the system setups apart
};

// The flag `maps` picks which scratch pair is filled, input map or system setup; the other keeps
// its initial value. The first map entry is made from the group, 1 for group 0 and 2 for group 1,
// so a row's map can be told from another's.
CSiltaNetworkScanState Grouped(const std::vector<Rec>& recs, bool maps) {
    CSiltaNetworkScanState s = Scan();
    for (const Rec& r : recs) {
        CSiltaDeviceScanRecord& d = s.records[size_t(r.slot)];
        d.present = 1;
        d.typeCode = kKw57;
        d.globalSetup.system.audioChannels = r.audioChannels;
        d.globalSetup.inputMap.entries[0] = uint8_t(r.group + 1);
        (maps ? d.report.inputMapGroup : d.report.systemSetupGroup) = r.group;
        (maps ? d.report.inputMapConsistent : d.report.systemSetupConsistent) = r.consistent;
    }
    return s;
}

// The auto parameter makes this a template, so the same helper reads the system setup rows and the
// input map rows.
std::vector<std::u16string> Texts(const auto& rows) {
    std::vector<std::u16string> out;
    for (const auto& r : rows) out.push_back(r.text);
    return out;
}

// A group's head is its record in the lowest slot. A consistent head opens a row, and later
// consistent members are appended to its text; slots 0 and 4 give "ID 1 - KW57, ID 5 - KW57". An
// inconsistent head loses the row even for a consistent member, as slot 2 shows in the third case.
// The generator appears only when no device row is left.
TEST(SystemSetupCandidates, OneRowPerGroupWithAConsistentHead) {
    const struct {
        const char* name;
        std::vector<Rec> recs;
        std::vector<std::u16string> texts;
    } cases[] = {
        {"two groups, a consistent member joins", {{0, 0, 1}, {2, 1, 1, 40}, {4, 0, 1}},
         {u"ID 1 - KW57, ID 5 - KW57", u"ID 3 - KW57"}},
        {"an inconsistent member is left out", {{0, 0, 1}, {1, 0, 0}}, {u"ID 1 - KW57"}},
        {"an inconsistent head offers no row, nor do its members", {{0, 0, 0}, {1, 1, 1, 40}, {2, 0, 1}},
         {u"ID 2 - KW57"}},
        {"nothing consistent: the generator", {{3, 0, 0}, {7, 1, 0, 40}}, {u"Software generator"}},
        {"no present record: the generator", {}, {u"Software generator"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = BuildSystemSetupCandidates(Grouped(c.recs, false));
        EXPECT_EQ(Texts(rows), c.texts);
    }
    const auto rows = BuildSystemSetupCandidates(Grouped({{0, 0, 1}, {2, 1, 1, 40}}, false));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].setup.audioChannels, 40) << "the row carries its group's setup";
}

TEST(SystemSetupCandidates, TheGeneratorOffersTheDefaultSetup) {
    // Reset first, so that the expected setup rests on the defaults and not on a preset left by
    // another test.
    ResetSystemSetupPresetForTesting();
    const auto rows = BuildSystemSetupCandidates(Scan());
    ASSERT_EQ(rows.size(), 1u);
    CSiltaSystemSetup defaults;
    InitSystemSetup(defaults);
    EXPECT_EQ(rows[0].setup, defaults);
}

// ---- The generated map.

struct Need {
    // Here `required` is the channel count the device needs, and `inputs` is the floor below which
    // a UB5 is not cut.
    int slot;
    DeviceTypeCode type;
    uint32_t required;
    uint32_t inputs = 0;
};

// Sample rate and channel room are written only to the attached device's record, since the
// generated map has to fit that device.
CSiltaNetworkScanState Needs(const std::vector<Need>& needs, uint8_t attached, uint8_t sampleRate,
                             uint8_t audioChannels) {
    CSiltaNetworkScanState s = Scan();
    s.pcDeviceId = attached;
    for (const Need& n : needs) {
        CSiltaDeviceScanRecord& d = s.records[size_t(n.slot)];
        d.present = 1;
        d.typeCode = n.type;
        d.report.requiredChannelCount = n.required;
        d.report.inputChannelCount = n.inputs;
    }
    // An id of 255 stands for no cabled device and has no record, so it must not be used as an
    // index.
    if (attached < CSiltaNetworkScanState::kIdCount) {
        s.records[attached].globalSetup.system.sampleRate = sampleRate;
        s.records[attached].globalSetup.system.audioChannels = audioChannels;
    }
    return s;
}

// Needs are rounded up to blocks and the sum is compared with audioChannels: 8 channels a block in
// the 48 kHz cases, 4 at 96 kHz. So 252 and 4 channels take 32 + 1 = 33 blocks and miss a room of
// 32, though 256 channels would just fill it. UB5 devices give way from the highest slot down:
// needs of 8 + 8 + 8 in a room of 16 empty slot 9 and leave slot 4 whole. With 48 inputs of its
// own a UB5 stops at 6 blocks, and 8 + 6 = 14 still misses 12.
TEST(GeneratedInputMap, FitsTheAttachedDevicesChannels) {
    const struct {
        const char* name;
        std::vector<Need> needs;
        uint8_t attached, sampleRate, audioChannels;
        bool fits;
        std::vector<std::pair<int, uint8_t>> entries;  // slot, blocks
    } cases[] = {
        {"two devices at 48 kHz", {{0, kKw57, 64}, {3, kKw57, 48}}, 0, 1, 32, true, {{0, 8}, {3, 6}}},
        {"blocks of 4 at 96 kHz", {{0, kKw57, 64}, {1, kKw57, 64}}, 1, 3, 32, true, {{0, 16}, {1, 16}}},
        {"too many channels", {{0, kKw57, 128}, {1, kKw57, 136}}, 0, 1, 32, false, {{0, 16}, {1, 17}}},
        {"a part block takes a whole block", {{0, kKw57, 4}}, 0, 1, 32, true, {{0, 1}}},
        {"a part block counts whole against the room", {{0, kKw57, 252}, {1, kKw57, 4}}, 0, 1, 32, false,
         {{0, 32}, {1, 1}}},
        {"UB5 cut back 8 at a time until it fits", {{0, kKw57, 128}, {5, kUb5, 128}}, 0, 1, 24, true,
         {{0, 16}, {5, 8}}},
        {"UB5 cut back from ID 24 down", {{0, kKw57, 64}, {4, kUb5, 64}, {9, kUb5, 64}}, 0, 1, 16, true,
         {{4, 8}, {9, 0}}},
        {"UB5 not below its own inputs", {{0, kKw57, 64}, {5, kUb5, 64, 48}}, 0, 1, 12, false, {{5, 6}}},
        {"UB5 cut to nothing is not enough", {{0, kKw57, 128}, {5, kUb5, 32}}, 0, 1, 8, false, {{5, 0}}},
        {"UB5 at 192 kHz cuts below 8", {{0, kUb5, 6}}, 0, 5, 0, true, {{0, 0}}},
        {"no cabled device known", {{0, kKw57, 8}}, 255, 1, 32, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSiltaAudioInputMap map;
        // The filler 99 is no expected block count, so an entry that was not written shows up.
        // Entries are checked for maps that do not fit too, as those are filled all the same.
        map.entries.fill(99);
        EXPECT_EQ(GenerateAudioInputMap(Needs(c.needs, c.attached, c.sampleRate, c.audioChannels), map), c.fits);
        for (auto [slot, blocks] : c.entries) EXPECT_EQ(map.entries[size_t(slot)], blocks) << "ID " << slot + 1;
    }
}

TEST(AudioInputMapCandidates, RowsPerGroupAndTheGeneratorWhenItFitsAndDiffers) {
    // Two groups: IDs 1 and 3 share a map, ID 2 has its own.
    CSiltaNetworkScanState s = Grouped({{0, 0, 0}, {1, 1, 1}, {2, 0, 0}}, true);
    s.pcDeviceId = 0;
    // Each device needs 16 channels, so the generated map gives each of them 2 blocks. That
    // differs from both groups' maps, and the generator gets a row of its own.
    for (int slot : {0, 1, 2}) s.records[size_t(slot)].report.requiredChannelCount = 16;

    auto rows = BuildAudioInputMapCandidates(s);
    EXPECT_EQ(Texts(rows), (std::vector<std::u16string>{u"ID 1 - KW57, ID 3 - KW57", u"ID 2 - KW57",
                                                        u"Software generator"}));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].consistent, 0);
    EXPECT_EQ(rows[1].consistent, 1);
    EXPECT_EQ(rows[2].consistent, 1);
    EXPECT_EQ(rows[2].map.entries[1], 2);

    // The generator's map equals ID 2's: no second row for it.
    s.records[1].globalSetup.inputMap = rows[2].map;
    EXPECT_EQ(BuildAudioInputMapCandidates(s).size(), 2u);

    // No room for a generated map: only the devices' maps.
    s.records[0].globalSetup.system.audioChannels = 1;
    EXPECT_EQ(Texts(BuildAudioInputMapCandidates(s)),
              (std::vector<std::u16string>{u"ID 1 - KW57, ID 3 - KW57", u"ID 2 - KW57"}));

    // Nothing present and nothing generated: nothing to offer.
    CSiltaNetworkScanState none = Scan();
    none.pcDeviceId = 255;
    EXPECT_TRUE(BuildAudioInputMapCandidates(none).empty());
}

// Slot 3 has brand 0 and slot 4 has group 255, so neither is a claimant. Slots 1 and 6 both claim
// group 2 and both are listed, but the lower slot owns it.
TEST(MultiEmulationTable, ClaimantsAndFirstOwners) {
    CSiltaNetworkScanState s = Scan();
    const struct {
        int slot;
        uint8_t brand, group;
    } records[] = {{1, 1, 2}, {3, 0, 2}, {4, 5, 255}, {6, 3, 2}, {8, 6, 0}, {9, 1, 7}};
    for (const auto& r : records) {
        CSiltaDeviceScanRecord& d = s.records[size_t(r.slot)];
        d.present = 1;
        d.typeCode = kKw57;
        d.emulation.brand = r.brand;
        d.emulation.channelGroup = r.group;
    }
    // Would own group 1 if absent records counted; the expected owner there is 255, meaning none.
    s.records[10].emulation.brand = 1;  // not present
    s.records[10].emulation.channelGroup = 1;

    const CSiltaMultiEmulationTable t = BuildMultiEmulationTable(s);
    EXPECT_EQ(t.entries, (std::vector<CSiltaMultiEmulationEntry>{
                             {1, kKw57, 2, 1}, {6, kKw57, 2, 3}, {8, kKw57, 0, 6}, {9, kKw57, 7, 1}}));
    // Indexed by channel group 0 to 3. Slot 9 claims group 7 and is therefore listed without
    // owning anything.
    EXPECT_EQ(t.owners, (std::array<uint8_t, 4>{8, 255, 1, 255})) << "group 7 has no cell";
}

}  // namespace
}  // namespace silta
