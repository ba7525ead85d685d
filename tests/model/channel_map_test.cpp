// A device keeps a map of its per-update sections for the layout it has. These tests
// hold every buildable type to the same bytes and state as a device that never built a
// map: after each way its layout can change, and when a network block is read into a
// network that already holds the type.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/factory/device_factory.h"
#include "model/network/network.h"
#include "tests/support/bytes.h"
#include "tests/support/device_helpers.h"

namespace silta {
namespace channel_map_test {

constexpr uint8_t kSlot = 3;

std::unique_ptr<CSiltaDevice> Make(DeviceTypeCode type, uint32_t seed) {
    std::unique_ptr<CSiltaDevice> device = CreateDevice(type);
    if (!device) return nullptr;
    device->SetDeviceId(kSlot);
    test::FillDeviceValues(*device, seed);
    return device;
}

// A short state form with analog values and a level for every metered channel.
std::vector<uint8_t> ShortForm(CSiltaDevice& device) {
    device.analogChanged = 1;
    device.healthRead = 1;
    CSiltaDataBuffer b;
    if (!device.WriteDeviceState(b, false)) return {};
    return test::BytesOf(b);
}

// Reads a short form (after the tag, ID and type its caller consumes).
bool ReadShortForm(CSiltaDevice& device, const std::vector<uint8_t>& bytes) {
    CSiltaDataBuffer b = test::BufferOf(bytes);
    uint8_t head[3];
    return b.ReadByteTriple(head) && device.ReadDevice(b) && b.Remaining() == 0;
}

// `server`'s short form, a level on every channel, read into `a` and `b` leaves them equal.
void ExpectEqualAfterReading(CSiltaDevice& server, CSiltaDevice& a, CSiltaDevice& b) {
    const int channels = int(server.GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < channels; ++ch) server.AddLevelSample(ch, int8_t(-(ch % 50)));
    const std::vector<uint8_t> update = ShortForm(server);
    ASSERT_TRUE(ReadShortForm(a, update));
    ASSERT_TRUE(ReadShortForm(b, update));
    EXPECT_TRUE(test::DevicesEqual(a, b, {.channelFlags = true, .levels = true}));
}

// Another layout for whatever ports, streams and console card the type has.
CSiltaLocalSettings OtherLayout(const CSiltaDevice& device) {
    CSiltaLocalSettings s = device.Settings();
    constexpr uint8_t kKinds[] = {1, 4, 5, 8, CSiltaModuleCode::kNoCard};
    for (size_t i = 0; i < CSiltaLocalSettings::kSettablePorts; ++i)
        s.modules[i] = {kKinds[(i + 1) % std::size(kKinds)], uint8_t(i % 4)};
    for (size_t i = 0; i < CSiltaStreamTable::kEntryCount; ++i) {
        s.madiStreams.entries[i] = {uint8_t(i % 3 == 1 ? CSiltaStreamEntry::kDisabled : 1), uint8_t(8 + 8 * (i % 8))};
        s.madiCatStreams.entries[i] = {1, uint8_t(i == 2 ? 0 : 24 + 4 * i)};
    }
    s.consoleCard = {1, 2};
    return s;
}

// `mapped` is set for the device that built its map before the change; a change may
// walk it in between, as an update would.
struct LayoutChange {
    const char* what;
    std::function<void(CSiltaDevice&, bool mapped)> apply;
};

const std::vector<LayoutChange>& LayoutChanges() {
    static const std::vector<LayoutChange> changes = {
        {"settings applied through the setters", [](CSiltaDevice& d, bool) { d.ApplyLocalSettings(OtherLayout(d)); }},
        {"one port module set", [](CSiltaDevice& d, bool) { d.SetPortModule(0, {8, 2}); }},
        {"a port emptied", [](CSiltaDevice& d, bool) { d.SetPortModule(1, {CSiltaModuleCode::kNoCard, 2}); }},
        {"MADI streams set",
         [](CSiltaDevice& d, bool) {
             d.SetMadiStream(0, {1, 24});
             d.SetMadiStream(1, {CSiltaStreamEntry::kDisabled, 64});
         }},
        {"MADI CAT streams set",
         [](CSiltaDevice& d, bool) {
             d.SetMadiCatStream(2, {1, 40});
             d.SetMadiCatStream(3, {1, 8});
         }},
        {"streams written straight into the record",
         [](CSiltaDevice& d, bool) {
             d.madiStreams.entries[0] = {1, 16};
             d.madiCatStreams.entries[2] = {1, 12};
         }},
        {"a port module written straight into the record", [](CSiltaDevice& d, bool) { d.modules[0] = {8, 2}; }},
        {"console card set", [](CSiltaDevice& d, bool) { d.SetConsoleCard({2, 1}); }},
        {"the record assigned", [](CSiltaDevice& d, bool) { d.Settings() = OtherLayout(d); }},
        {"a port module written into the record, an update, then the same module set",
         [](CSiltaDevice& d, bool mapped) {
             d.modules[0] = {8, 2};
             if (mapped) (void)ShortForm(d);
             d.SetPortModule(0, {8, 2});
         }},
    };
    return changes;
}

class ChannelMapLayoutTest : public ::testing::TestWithParam<DeviceTypeCode> {};

// A device that built its map, then changed its layout, writes and reads the short form
// as a device that was given the same change before it built one.
TEST_P(ChannelMapLayoutTest, AfterEveryLayoutChangeActsAsADeviceThatNeverMapped) {
    const DeviceTypeCode type = GetParam();
    for (const LayoutChange& change : LayoutChanges()) {
        SCOPED_TRACE(change.what);
        auto mapped = Make(type, 500u + type);
        auto fresh = Make(type, 500u + type);
        auto server = Make(type, 900u + type);
        ASSERT_TRUE(mapped && fresh && server);
        ASSERT_FALSE(ShortForm(*mapped).empty());  // builds the map for the old layout
        change.apply(*mapped, true);
        change.apply(*fresh, false);
        change.apply(*server, false);

        EXPECT_EQ(ShortForm(*mapped), ShortForm(*fresh));
        ExpectEqualAfterReading(*server, *mapped, *fresh);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, ChannelMapLayoutTest, ::testing::ValuesIn(test::BuildableDeviceTypes()),
                         [](const auto& info) { return "type" + std::to_string(info.param); });

// The block of a network of one device of `type`, every channel named; `reshape`, when
// given, changes the device after it was filled. `updateForm` gives the replacing update.
std::vector<uint8_t> NetworkBlockOf(DeviceTypeCode type, uint32_t seed,
                                    const std::function<void(CSiltaDevice&)>& reshape = {},
                                    bool updateForm = false) {
    CSiltaNetwork network;
    if (!network.SetDevice(type, kSlot)) return {};
    test::FillDeviceValues(*network.GetDevice(kSlot), seed);
    if (reshape) reshape(*network.GetDevice(kSlot));
    network.online = 1;
    network.structureChanged = 1;
    CSiltaDataBuffer b;
    if (!(updateForm ? network.WriteUpdateBlock(b) : network.WriteNetworkBlock(b))) return {};
    return test::BytesOf(b);
}

std::vector<uint8_t> Written(const CSiltaNetwork& network, bool updateForm) {
    CSiltaDataBuffer b;
    const bool ok = updateForm ? network.WriteUpdateBlock(b) : network.WriteNetworkBlock(b);
    return ok ? test::BytesOf(b) : std::vector<uint8_t>{};
}

class ReusedNetworkTest : public ::testing::TestWithParam<DeviceTypeCode> {};

// A block read into a network that already holds the type (other names and values,
// levels metered, edits pending) leaves what a read into a fresh network leaves.
TEST_P(ReusedNetworkTest, BlockReadIntoAHeldTypeEqualsAReadIntoAFreshNetwork) {
    const DeviceTypeCode type = GetParam();
    const std::vector<uint8_t> block = NetworkBlockOf(type, 40u + type);
    ASSERT_FALSE(block.empty());

    CSiltaNetwork reused;
    ASSERT_TRUE(reused.SetDevice(type, kSlot));
    {
        CSiltaDevice& held = *reused.GetDevice(kSlot);
        test::FillDeviceValues(held, 70u + type);
        const int channels = int(held.GetChannelCount(kAllChannelsKind));
        for (int ch = 0; ch < channels; ++ch) {
            held.AddLevelSample(ch, int8_t(ch % 3 == 0 ? 4 : -20));
            held.SetFlags(ch, kChannelFlagGainPad | kChannelFlagName);
        }
        ASSERT_FALSE(ShortForm(held).empty());  // a map for the held layout
    }
    CSiltaNetwork fresh;
    for (CSiltaNetwork* n : {&reused, &fresh}) {
        CSiltaNetworkLock lock(*n);
        CSiltaDataBuffer b = test::BufferOf(block);
        ASSERT_TRUE(n->ReadNetworkBlock(b));
        EXPECT_EQ(b.Remaining(), 0u);
    }
    ASSERT_NE(reused.GetDevice(kSlot), nullptr);
    ASSERT_NE(fresh.GetDevice(kSlot), nullptr);
    EXPECT_TRUE(test::DevicesEqual(*reused.GetDevice(kSlot), *fresh.GetDevice(kSlot),
                                   {.channelFlags = true, .levels = true}));
    EXPECT_EQ(Written(reused, false), Written(fresh, false));
    EXPECT_EQ(Written(reused, true), Written(fresh, true));
}

// Reads `block` (a replacing update with `updateForm`) into `network`; false when the
// read fails.
bool ReadBlock(CSiltaNetwork& network, const std::vector<uint8_t>& block, bool updateForm = false) {
    CSiltaNetworkLock lock(network);
    CSiltaDataBuffer b = test::BufferOf(block);
    return (updateForm ? network.ReadUpdate(b) : network.ReadNetworkBlock(b)) && b.Remaining() == 0;
}

// A network read into again and again (the devices each read replaces lend their storage
// to the next one, whatever their layout and name lengths were) still ends as a single
// read into a fresh network; a cut block in between leaves the last read's network.
TEST_P(ReusedNetworkTest, RepeatedBlockReadsEqualAReadIntoAFreshNetwork) {
    const DeviceTypeCode type = GetParam();
    for (const bool updateForm : {false, true}) {
        SCOPED_TRACE(updateForm ? "replacing update" : "network block");
        // Another layout with long names, and the default layout with one- and no-letter names.
        const std::vector<uint8_t> other = NetworkBlockOf(
            type, 90u + type,
            [](CSiltaDevice& d) {
                d.ApplyLocalSettings(OtherLayout(d));
                const int channels = int(d.GetChannelCount(kAllChannelsKind));
                for (int ch = 0; ch < channels; ++ch)
                    d.SetName(ch, std::u16string(40 + ch % 7, u'a' + char16_t(ch % 26)));
            },
            updateForm);
        const std::vector<uint8_t> plain = NetworkBlockOf(
            type, 20u + type,
            [](CSiltaDevice& d) {
                const int channels = int(d.GetChannelCount(kAllChannelsKind));
                for (int ch = 0; ch < channels; ++ch) d.SetName(ch, ch % 2 ? u"x" : u"");
            },
            updateForm);
        ASSERT_FALSE(other.empty());
        ASSERT_FALSE(plain.empty());
        // Cut in their last section, after every name was read.
        std::vector<uint8_t> cutPlain(plain.begin(), plain.end() - 3);
        std::vector<uint8_t> cutOther(other.begin(), other.end() - 3);

        auto expectAsFresh = [updateForm](const CSiltaNetwork& reused, const std::vector<uint8_t>& block,
                                          const char* step) {
            SCOPED_TRACE(step);
            CSiltaNetwork fresh;
            ASSERT_TRUE(ReadBlock(fresh, block, updateForm));
            ASSERT_NE(reused.GetDevice(kSlot), nullptr);
            EXPECT_TRUE(test::DevicesEqual(*reused.GetDevice(kSlot), *fresh.GetDevice(kSlot),
                                           {.channelFlags = true, .levels = true}));
            EXPECT_EQ(Written(reused, false), Written(fresh, false));
            EXPECT_EQ(Written(reused, true), Written(fresh, true));
        };
        CSiltaNetwork reused;
        for (const auto* block : {&other, &other, &plain, &other, &plain, &plain}) {
            ASSERT_TRUE(ReadBlock(reused, *block, updateForm));
            expectAsFresh(reused, *block, block == &other ? "other layout" : "plain layout");
            const std::vector<uint8_t> before = Written(reused, false);
            EXPECT_FALSE(ReadBlock(reused, cutPlain, updateForm));
            EXPECT_FALSE(ReadBlock(reused, cutOther, updateForm));
            EXPECT_EQ(Written(reused, false), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Types, ReusedNetworkTest, ::testing::ValuesIn(test::BuildableDeviceTypes()),
                         [](const auto& info) { return "type" + std::to_string(info.param); });

// ---- Changes of what a count reads besides the layout: the ring ID and the global setup.

constexpr uint8_t kOtherSlot = 9;

// Ring ID kSlot holds 2 input blocks at 48 kHz, kOtherSlot 5; a console card of four
// 16-channel slots leaves the UB5's inputs to the map.
CSiltaGlobalSetup StartSetup() {
    CSiltaGlobalSetup g;
    g.system.sampleRate = 1;
    g.inputMap.entries[kSlot] = 2;
    g.inputMap.entries[kOtherSlot] = 5;
    return g;
}

// `network` holds the device at `slot`; the device's own record is changed straight, as
// the scan reader and the writer do, or through the network, as scripts and edits do.
struct SetupChange {
    const char* what;
    std::function<void(CSiltaNetwork& network, CSiltaDevice& device)> apply;
};

const std::vector<SetupChange>& SetupChanges() {
    static const std::vector<SetupChange> changes = {
        {"input map entry from 2 to 4 blocks, applied by the network",
         [](CSiltaNetwork& n, CSiltaDevice& d) {
             n.globalSetup.inputMap.entries[d.id] = 4;
             n.ApplyAudioInputMap();
         }},
        {"sample rate from 48 to 96 kHz, applied by the network",
         [](CSiltaNetwork& n, CSiltaDevice&) {
             n.globalSetup.system.sampleRate = 3;
             n.ApplySystemSetup();
         }},
        {"input map entry emptied in the device's record",
         [](CSiltaNetwork&, CSiltaDevice& d) { d.globalSetup.inputMap.entries[d.id] = 0; }},
        {"sample rate to 192 kHz and more blocks in the device's record",
         [](CSiltaNetwork&, CSiltaDevice& d) {
             d.globalSetup.system.sampleRate = 5;
             d.globalSetup.inputMap.entries[d.id] = 24;
         }},
        {"the whole global setup copied in",
         [](CSiltaNetwork&, CSiltaDevice& d) {
             CSiltaGlobalSetup g = StartSetup();
             g.system.sampleRate = 0;
             g.inputMap.entries[d.id] = 7;
             CopyGlobalSetup(d.globalSetup, g);
         }},
        {"ring ID moved to one with more blocks", [](CSiltaNetwork&, CSiltaDevice& d) { d.SetDeviceId(kOtherSlot); }},
    };
    return changes;
}

// A device of `type` in `slot` of `network`, which holds `setup`, with the console card set.
CSiltaDevice* Place(CSiltaNetwork& network, DeviceTypeCode type, uint8_t slot, const CSiltaGlobalSetup& setup) {
    network.globalSetup = setup;
    if (!network.SetDevice(type, slot)) return nullptr;
    CSiltaDevice* device = network.GetDevice(slot);
    device->SetConsoleCard({2, 3});
    return device;
}

// The configuration form, the full state form and the short state form (analog values
// and health marked read), one after another.
std::vector<uint8_t> EveryForm(CSiltaDevice& device) {
    device.analogChanged = 1;
    device.healthRead = 1;
    CSiltaDataBuffer b;
    if (!device.WriteDevice(b) || !device.WriteDeviceState(b, true)) return {};
    std::vector<uint8_t> bytes = test::BytesOf(b);
    const std::vector<uint8_t> shortForm = ShortForm(device);
    if (shortForm.empty()) return {};
    bytes.insert(bytes.end(), shortForm.begin(), shortForm.end());
    return bytes;
}

class ChannelMapSetupTest : public ::testing::TestWithParam<DeviceTypeCode> {};

// A device that walked its forms, then had its ring ID or global setup changed, writes
// and reads every form as a device made fresh with the settings after the change.
TEST_P(ChannelMapSetupTest, AfterEverySetupChangeActsAsAFreshDevice) {
    const DeviceTypeCode type = GetParam();
    const uint32_t seed = 300u + type;
    for (const SetupChange& change : SetupChanges()) {
        SCOPED_TRACE(change.what);
        CSiltaNetwork network;
        CSiltaDevice* mapped = Place(network, type, kSlot, StartSetup());
        ASSERT_NE(mapped, nullptr);
        ASSERT_FALSE(EveryForm(*mapped).empty());  // builds the tables for the old counts
        change.apply(network, *mapped);
        test::FillDeviceValues(*mapped, seed);

        CSiltaNetwork freshNetwork;
        CSiltaDevice* fresh = Place(freshNetwork, type, mapped->id, mapped->globalSetup);
        ASSERT_NE(fresh, nullptr);
        test::FillDeviceValues(*fresh, seed);
        ASSERT_EQ(mapped->GetChannelCount(kAllChannelsKind), fresh->GetChannelCount(kAllChannelsKind));
        EXPECT_EQ(EveryForm(*mapped), EveryForm(*fresh));

        CSiltaNetwork serverNetwork;
        CSiltaDevice* server = Place(serverNetwork, type, mapped->id, mapped->globalSetup);
        ASSERT_NE(server, nullptr);
        test::FillDeviceValues(*server, seed + 1);
        ExpectEqualAfterReading(*server, *mapped, *fresh);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, ChannelMapSetupTest, ::testing::ValuesIn(test::BuildableDeviceTypes()),
                         [](const auto& info) { return "type" + std::to_string(info.param); });

}  // namespace channel_map_test
}  // namespace silta
