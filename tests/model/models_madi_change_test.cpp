// The MADI ring models after a change of their MADI streams, MADI CAT streams or card
// ports made once the device is in use: whatever way the change arrives, reading an update
// then gives the same channels as on a device that saw only the changed configuration.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/device/device.h"
#include "model/factory/device_factory.h"
#include "model/settings/settings_wire.h"

namespace silta {
namespace {

// Puts two devices of one type through the same configuration change: one is questioned about its
// channels before each step, the other stays unasked until the end. MakeDevice builds both with
// full streams, a row of kChanges supplies the steps, and ReadLevels then feeds both an update
// from a server that went through the same change. Channels turns the answers into a labelled list
// and SameChannels names the first difference. The order matters: anything a device holds on to
// from earlier answers can show only if the questions come before the change.
constexpr uint8_t kMadiOff = CSiltaStreamEntry::kDisabled;

// The MADI models: KW8ME, KW9FE, KW8MR-FX, Rax55-PLQ/MADI, J3, J47.
const std::vector<DeviceTypeCode> kMadiTypes = {9, 17, 61, 103, 118, 119};
// Those with the port group and MADI CAT 2.
const std::vector<DeviceTypeCode> kGroupTypes = {61, 103, 119};

// Every MADI and MADI CAT stream on at 64 channels, the ports at their defaults.
std::unique_ptr<CSiltaDevice> MakeDevice(DeviceTypeCode type) {
    std::unique_ptr<CSiltaDevice> d = CreateDevice(type);
    // Handed on as null so that the callers' ASSERT reports a type the factory did not build.
    if (!d) return nullptr;
    CSiltaLocalSettings s = d->Settings();
    for (auto& e : s.madiStreams.entries) e = {1, 64};
    for (auto& e : s.madiCatStreams.entries) e = {1, 64};
    // The tables are edited on a copy and handed over in one call, not through the setters for
    // single streams.
    d->ApplyLocalSettings(s);
    return d;
}

// One answer with the question it belongs to. The label is compared along with the value, so equal
// numbers answering different questions do not match.
struct Entry {
    std::string what;
    int value;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// What the device says about its channels: counts, every mapping, and per channel its
// direction, place, connector, gain and level.
std::vector<Entry> Channels(const CSiltaDevice& d) {
    std::vector<Entry> out;
    auto add = [&](std::string what, int value) { out.push_back({std::move(what), value}); };
    // Counts go first, so that when two devices differ in size the mismatch is reported as a count
    // and not as one of the shifted entries that follow from it.
    for (int kind : {0, 5, 6, 7, 8, 9, 10, 11, 12, 21, 22, kAllChannelsKind}) {
        const std::string k = " of kind " + std::to_string(kind);
        add("channels" + k, int(d.GetChannelCount(kind)));
        add("inputs" + k, int(d.GetInputCount(kind)));
        add("outputs" + k, int(d.GetOutputCount(kind)));
    }
    const int inputs = int(d.GetInputCount(kAllChannelsKind));
    // Running from -1 up to and including the count takes in one index on either side, so the
    // answers for missing inputs are compared too. The output and channel loops do the same.
    for (int n = -1; n <= inputs; ++n) {
        const std::string at = " of input " + std::to_string(n);
        add("channel" + at, d.InputToChannel(n));
        add("MADI port" + at, d.MadiStreamOfInput(n));
        add("group" + at, d.GroupOfInput(n));
    }
    const int outputs = int(d.GetOutputCount(kAllChannelsKind));
    for (int n = -1; n <= outputs; ++n) {
        const std::string at = " of output " + std::to_string(n);
        add("channel" + at, d.OutputToChannel(n));
        add("MADI port" + at, d.MadiStreamOfOutput(n));
        add("group" + at, d.GroupOfOutput(n));
    }
    for (int k = 0; k < 8; ++k) {
        const std::string at = " of MADI port " + std::to_string(k);
        add("inputs" + at, d.GetMadiInputCount(k));
        add("outputs" + at, d.GetMadiOutputCount(k));
        // The label does not carry the slot; its place in the list does, which is why the entries
        // must be added in slot order.
        for (int n = 0; n < d.GetMadiInputCount(k); ++n) add("channel of input" + at, d.MadiInputToChannel(n, k));
        for (int n = 0; n < d.GetMadiOutputCount(k); ++n) add("channel of output" + at, d.MadiOutputToChannel(n, k));
    }
    for (int g : {0, 1}) {
        const std::string at = " of group " + std::to_string(g);
        add("inputs" + at, d.GetGroupInputCount(g));
        add("outputs" + at, d.GetGroupOutputCount(g));
        for (int n = 0; n < d.GetGroupInputCount(g); ++n) add("channel of input" + at, d.GroupInputToChannel(n, g));
        for (int n = 0; n < d.GetGroupOutputCount(g); ++n) add("channel of output" + at, d.GroupOutputToChannel(n, g));
    }
    const int count = int(d.GetChannelCount(kAllChannelsKind));
    for (int ch = -1; ch <= count; ++ch) {
        const std::string at = " of channel " + std::to_string(ch);
        add("input" + at, d.IsInput(ch) ? 1 : 0);
        add("index in group" + at, d.GetIndexInGroup(ch));
        add("connector" + at, d.GetConnectorKind(ch));
        add("remap" + at, d.RemapChannel(ch));
        add("gain" + at, d.GetGain(ch));
        add("level" + at, d.GetLevel(ch));
    }
    add("all flags", int(d.GetAllFlags()));
    return out;
}

::testing::AssertionResult SameChannels(const std::vector<Entry>& got, const std::vector<Entry>& want) {
    // Stops at the end of the shorter list. A list that is a mere prefix of the other has no
    // differing entry and is caught by the size check after the loop.
    for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
        if (got[i] == want[i]) continue;
        return ::testing::AssertionFailure() << got[i].what << " = " << got[i].value << ", expected " << want[i].what
                                             << " = " << want[i].value;
    }
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " entries, expected " << want.size();
    return ::testing::AssertionSuccess();
}

// A server's full-form update of a device of d's type whose first MADI streams are
// shorter, MADI CAT 2 IN off and card port 6 empty, read by d.
void ReadOtherConfiguration(CSiltaDevice& d) {
    std::unique_ptr<CSiltaDevice> server = MakeDevice(d.typeCode);
    ASSERT_TRUE(server);
    CSiltaLocalSettings s = server->Settings();
    // Stream 2 keeps its 64 channels, so the first four streams go from 4 x 64 = 256 to 8 + 0 + 64
    // + 40 = 112.
    s.madiStreams.entries[0] = {0, 8};
    s.madiStreams.entries[1] = {kMadiOff, 64};
    s.madiStreams.entries[3] = {1, 40};
    s.madiCatStreams.entries[2] = {kMadiOff, 64};
    s.modules[6] = {CSiltaModuleCode::kNoCard, 2};
    server->ApplyLocalSettings(s);
    CSiltaDataBuffer b;
    ASSERT_TRUE(server->WriteDeviceState(b, true));
    uint8_t head[3] = {};
    // Three bytes stand in front of the part ReadDevice takes. A failed ASSERT returns from this
    // function only, so the test records the failure and goes on in the caller.
    ASSERT_TRUE(b.ReadByte(head[0]) && b.ReadByte(head[1]) && b.ReadByte(head[2]));
    ASSERT_TRUE(d.ReadDevice(b));
}

using MadiStep = std::function<void(CSiltaDevice&)>;

// One or more steps; the device in use is asked about its channels before each.
struct Change {
    const char* what;
    // Refers to one of the two lists above without copying it, so whatever it is bound to must
    // outlive the table.
    const std::vector<DeviceTypeCode>& types;
    std::vector<MadiStep> steps;

    // Runs the steps back to back with no questions between them. The fresh device and the server
    // are changed this way; the device in use gets its steps from the loop in the test.
    void Apply(CSiltaDevice& d) const {
        for (const MadiStep& step : steps) step(d);
    }
};

const Change kChanges[] = {
    {"a MADI stream shortened by its setter", kMadiTypes, {[](CSiltaDevice& d) { d.SetMadiStream(2, {0, 16}); }}},
    {"a MADI stream turned off by its setter", kMadiTypes,
     {[](CSiltaDevice& d) { d.SetMadiStream(0, {kMadiOff, 64}); }}},
    {"a MADI stream written into the table", kMadiTypes,
     {[](CSiltaDevice& d) { d.madiStreams.entries[1] = {1, 8}; }}},
    {"a MADI stream given more channels than its records", kMadiTypes,
     {[](CSiltaDevice& d) { d.SetMadiStream(3, {0, 4}); }, [](CSiltaDevice& d) { d.SetMadiStream(3, {0, 200}); }}},
    {"the settings record copied over", kMadiTypes,
     {[](CSiltaDevice& d) {
         CSiltaLocalSettings s = d.Settings();
         s.madiStreams.entries[0] = {0, 1};
         s.madiStreams.entries[2] = {kMadiOff, 64};
         // Assigns through the reference that Settings() returns, so the tables change without a
         // setter or ApplyLocalSettings being called.
         d.Settings() = s;
     }}},
    {"the settings record read from the wire", kMadiTypes,
     {[](CSiltaDevice& d) {
         CSiltaLocalSettings s = d.Settings();
         s.madiStreams.entries[1] = {0, 24};
         s.madiCatStreams.entries[3] = {0, 12};
         CSiltaDataBuffer b;
         ASSERT_TRUE(WriteLocalSettings(b, s));
         // Reads into the device's own record, so here the wire reader changes the tables in
         // place, again without ApplyLocalSettings.
         ASSERT_TRUE(ReadLocalSettings(b, d.Settings()));
     }}},
    {"settings applied", kMadiTypes,
     {[](CSiltaDevice& d) {
         CSiltaLocalSettings s = d.Settings();
         // Turning this stream off also moves channels on the types without card ports, where
         // emptying port 5 alone would not.
         s.madiStreams.entries[3] = {kMadiOff, 64};
         s.madiCatStreams.entries[2] = {0, 32};
         s.modules[5] = {CSiltaModuleCode::kNoCard, 2};
         d.ApplyLocalSettings(s);
     }}},
    {"a full-form update with other streams and ports", kMadiTypes, {ReadOtherConfiguration}},
    {"a MADI CAT stream shortened by its setter", kGroupTypes,
     {[](CSiltaDevice& d) { d.SetMadiCatStream(2, {0, 20}); }}},
    {"a MADI CAT stream turned off in the table", kGroupTypes,
     {[](CSiltaDevice& d) { d.madiCatStreams.entries[2] = {kMadiOff, 64}; }}},
    {"the last card port emptied by its setter", kGroupTypes,
     {[](CSiltaDevice& d) { d.SetPortModule(6, {CSiltaModuleCode::kNoCard, 2}); }}},
    {"a card port laid out again by its setter", kGroupTypes, {[](CSiltaDevice& d) { d.SetPortModule(1, {8, 0}); }}},
    {"the last card port emptied in the table", kGroupTypes,
     {[](CSiltaDevice& d) { d.modules[6] = {CSiltaModuleCode::kNoCard, 2}; }}},
    {"a card port written into the table, then laid out by its setter", kGroupTypes,
     {[](CSiltaDevice& d) { d.modules[1] = {8, 0}; }, [](CSiltaDevice& d) { d.SetPortModule(1, {8, 0}); }}},
};

// A short-form update of levels and analog values from a server device built the same
// way, read by `d`.
void ReadLevels(CSiltaDevice& d, const Change& change) {
    std::unique_ptr<CSiltaDevice> server = MakeDevice(d.typeCode);
    ASSERT_TRUE(server);
    // The server needs the same change as the reader, so that both ends count the same channels.
    change.Apply(*server);
    // Set after the change, so that the two fields have these values whatever the steps left in
    // them.
    server->settingsReread = 0;
    server->analogChanged = 1;
    const int count = int(server->GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < count; ++ch) {
        // The remainders keep the values within int8_t and make neighbouring channels differ, so a
        // value read into the wrong channel shows. Channel 100 gets gain 100 % 40 = 20 and level
        // -(100 % 97) = -3. Channels that carry no gain are told apart by their level.
        server->SetGain(ch, int8_t(ch % 40));
        server->AddLevelSample(ch, int8_t(-(ch % 97)));
    }
    CSiltaDataBuffer b;
    ASSERT_TRUE(server->WriteDeviceState(b, false));
    uint8_t head[3] = {};
    ASSERT_TRUE(b.ReadByte(head[0]) && b.ReadByte(head[1]) && b.ReadByte(head[2]));
    ASSERT_TRUE(d.ReadDevice(b));
}

TEST(ModelsMadiChange, ChannelsAfterAChangeOnADeviceInUseAreThoseOfTheChangedConfiguration) {
    for (const Change& change : kChanges) {
        for (DeviceTypeCode type : change.types) {
            SCOPED_TRACE(std::string(change.what) + ", type " + std::to_string(type));
            std::unique_ptr<CSiltaDevice> used = MakeDevice(type);
            std::unique_ptr<CSiltaDevice> fresh = MakeDevice(type);
            ASSERT_TRUE(used && fresh);
            // In use: every count and mapping asked before each step of the change.
            const std::vector<Entry> before = Channels(*used);
            // The device is questioned again ahead of each step, so in a change of two steps the
            // second also meets a device that has just answered for the state in between.
            for (const MadiStep& step : change.steps) {
                (void)Channels(*used);
                step(*used);
            }
            change.Apply(*fresh);
            // Both devices read levels, since Channels compares them. Each call builds its own
            // server with the same values, so a difference comes from the device that reads.
            ReadLevels(*used, change);
            ReadLevels(*fresh, change);

            // This device is questioned through Channels for the first time here, after change and
            // update, which makes its answers the expected ones.
            const std::vector<Entry> after = Channels(*fresh);
            EXPECT_FALSE(SameChannels(before, after)) << "the change changes no channel";
            EXPECT_TRUE(SameChannels(Channels(*used), after));
        }
    }
}

}  // namespace
}  // namespace silta
