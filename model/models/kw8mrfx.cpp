/*
 * Extends the MADI channel row of the base class with a card port group and a MADI CAT stream
 * pair. A device channel is placed by elimination, first against M, then against T, then by
 * CatStreamOf, and each block works with numbers counted from its own start. Inputs and outputs
 * have their own numberings in the same block order, and the group methods convert between them.
 * Block sizes come from Counts(), which recounts when the module codes or the MADI CAT table
 * differ from its copies or SetPortModule has dropped them. The script writers rest on these
 * conversions.
 */
#include "model/models/kw8mrfx.h"

#include "model/models/kw57_script_lines.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {
constexpr int kFxCatInStream = 2;
constexpr int kFxCatOutStream = 3;
constexpr int kFxScriptStreams = 4;  // MADI and MADI CAT stream lines 0 to 3
}  // namespace

// Starts from the base class's result in valid, so a failed MADI allocation still counts. Of the
// four catPorts_ only 2 and 3 receive records, and each allocation runs before ok is tested.
CSiltaDeviceKW8MRFX::CSiltaDeviceKW8MRFX(DeviceTypeCode type) : CSiltaDeviceKW8ME(type) {
    bool ok = valid != 0;
    ok = AllocateStreamPort(catPorts_[kFxCatInStream], kCatChannels) && ok;
    ok = AllocateStreamPort(catPorts_[kFxCatOutStream], kCatChannels) && ok;
    ok = tova_.AllocatePorts() && ok;
    valid = ok ? 1 : 0;
    termination = 1;
    tova_.AttachOwner(this);
    for (int p = 0; p < CSiltaDevicePortTova::kPortCount; ++p) tova_.BindPort(p);
    // Links 1 and 2 (transceiver, TX, RX, partner), the main board voltages, both power
    // supplies and the main board temperature.
    healthItems = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1},  {1, 1},  {2, 1}, {3, 1},
                   {4, -1}, {5, -1}, {6, -1}, {7, -1}, {8, 0}, {8, 1}, {9, -1}};
}

void CSiltaDeviceKW8MRFX::SetPortModule(int i, CSiltaModuleCode code) {
    // BindPort receives only the port number, so the code is stored first.
    CSiltaLocalSettings::SetPortModule(i, code);
    // Index 7 has a module code but no port in the group, so nothing is laid out for it; Counts()
    // still notices the new code by comparison.
    if (i < 0 || i >= CSiltaDevicePortTova::kPortCount) return;
    tova_.AttachOwner(this);
    tova_.BindPort(i);
    // The stored codes may already match if this one was written straight into the public records
    // earlier. The comparison in Counts() would then miss the new port layout, so the counts are
    // dropped here.
    counts_.valid = false;
}

// ---- Counts.

const CSiltaDeviceKW8MRFX::GroupCounts& CSiltaDeviceKW8MRFX::RefreshCounts() const {
    GroupCounts c;
    c.modules = modules;
    c.catStreams = madiCatStreams;
    c.valid = true;
    c.tovaChannels = tova_.GetChannelCount(kAllChannelsKind);
    c.tovaInputs = tova_.GetInputCount(kAllChannelsKind);
    c.tovaOutputs = tova_.GetOutputCount(kAllChannelsKind);
    c.catIn = StreamChannelCount(madiCatStreams.entries[kFxCatInStream], catPorts_[kFxCatInStream]);
    c.catOut = StreamChannelCount(madiCatStreams.entries[kFxCatOutStream], catPorts_[kFxCatOutStream]);
    counts_ = c;
    return counts_;
}

uint32_t CSiltaDeviceKW8MRFX::TovaChannels() const { return Counts().tovaChannels; }
uint32_t CSiltaDeviceKW8MRFX::TovaInputs() const { return Counts().tovaInputs; }
uint32_t CSiltaDeviceKW8MRFX::TovaOutputs() const { return Counts().tovaOutputs; }
uint32_t CSiltaDeviceKW8MRFX::CatInCount() const { return Counts().catIn; }
uint32_t CSiltaDeviceKW8MRFX::CatOutCount() const { return Counts().catOut; }

// index is written only on a match. With M = 128, T = 32 and 56 IN channels, the IN stream starts
// at 160; channel 220 lies 60 past that and becomes index 4 of the OUT stream.
int CSiltaDeviceKW8MRFX::CatStreamOf(int ch, int& index) const {
    const uint32_t first = MadiChannelCount() + TovaChannels();
    if (ch < 0 || uint32_t(ch) < first) return -1;
    const uint32_t m = uint32_t(ch) - first;
    const uint32_t in = CatInCount();
    if (m < in) {
        index = int(m);
        return kFxCatInStream;
    }
    if (m - in < CatOutCount()) {
        index = int(m - in);
        return kFxCatOutStream;
    }
    return -1;
}

CSiltaChannelRoute CSiltaDeviceKW8MRFX::Route(int ch) const {
    if (ch < 0) return {};
    // Every channel below M has a MADI route, and none from M on.
    if (const CSiltaChannelRoute r = MadiRoute(ch); r.set) return r;
    // MadiRoute has taken the channels below M, so the unsigned subtractions from here on cannot
    // wrap.
    const uint32_t m = MadiChannelCount();
    // The card channels take gain, phantom and PAD, and their gain range, from the group.
    if (uint32_t(ch) - m < TovaChannels()) return {&tova_, int(uint32_t(ch) - m), true, true};
    int index = 0;
    const int s = CatStreamOf(ch, index);
    if (s < 0) return {};
    return {&catPorts_[size_t(s)], index, false, false};
}

// Kinds 21 and 22 mean other blocks than in the base class, and kinds 9 to 12 give 0. The total
// covers exactly the channels that Route can place.
uint32_t CSiltaDeviceKW8MRFX::GetChannelCount(int kind) const {
    switch (kind) {
    case 0: return MadiChannelCount();
    case 5: case 6: case 7: case 8: return StreamCount(2 * (kind - 5)) + StreamCount(2 * (kind - 5) + 1);
    case 21: return TovaChannels();
    case 22: return CatInCount() + CatOutCount();
    case kAllChannelsKind: return MadiChannelCount() + TovaChannels() + CatInCount() + CatOutCount();
    default: return 0;
    }
}

// The kind matters here, unlike in the base class: the device's whole input numbering needs
// kAllChannelsKind, while kind 0 stops at the MADI inputs.
uint32_t CSiltaDeviceKW8MRFX::GetInputCount(int kind) const {
    switch (kind) {
    case 0: return MadiInputs();
    case 5: case 6: case 7: case 8: return StreamCount(2 * (kind - 5));
    case 21: return TovaInputs();
    case 22: return CatInCount();
    case kAllChannelsKind: return MadiInputs() + TovaInputs() + CatInCount();
    default: return 0;
    }
}

uint32_t CSiltaDeviceKW8MRFX::GetOutputCount(int kind) const {
    switch (kind) {
    case 0: return MadiOutputs();
    case 5: case 6: case 7: case 8: return StreamCount(2 * (kind - 5) + 1);
    case 21: return TovaOutputs();
    case 22: return CatOutCount();
    case kAllChannelsKind: return MadiOutputs() + TovaOutputs() + CatOutCount();
    default: return 0;
    }
}

// ---- Groups.

int CSiltaDeviceKW8MRFX::GetGroupInputCount(int g) const {
    switch (g) {
    case kTovaGroup: return int(TovaInputs());
    case kCatGroup: return int(CatInCount());
    default: return 0;
    }
}

int CSiltaDeviceKW8MRFX::GetGroupOutputCount(int g) const {
    switch (g) {
    case kTovaGroup: return int(TovaOutputs());
    case kCatGroup: return int(CatOutCount());
    default: return 0;
    }
}

int CSiltaDeviceKW8MRFX::GroupInputToChannel(int n, int g) const {
    // An unknown group has a count of 0 and is turned away here, so whatever is not the port group
    // below must be MADI CAT 2.
    if (n < 0 || n >= GetGroupInputCount(g)) return -1;
    const uint32_t m = MadiChannelCount();
    const uint32_t t = TovaChannels();
    if (g == kTovaGroup) {
        const int c = tova_.InputToChannel(n);
        // The group's "cannot place" answer must not become a channel past it.
        return c >= 0 && uint32_t(c) < t ? int(m) + c : -1;
    }
    return int(m + t) + n;
}

int CSiltaDeviceKW8MRFX::GroupOutputToChannel(int n, int g) const {
    if (n < 0 || n >= GetGroupOutputCount(g)) return -1;
    const uint32_t m = MadiChannelCount();
    const uint32_t t = TovaChannels();
    if (g == kTovaGroup) {
        const int c = tova_.OutputToChannel(n);
        return c >= 0 && uint32_t(c) < t ? int(m) + c : -1;
    }
    // The OUT channels follow the IN channels: with M = 128, T = 32 and 64 IN channels, output 0
    // of MADI CAT 2 is channel 224.
    return int(m + t + CatInCount()) + n;
}

int CSiltaDeviceKW8MRFX::InputToGroupInput(int in, int g) const {
    if (in < 0 || uint32_t(in) >= GetInputCount(kAllChannelsKind)) return -1;
    // Takes off the blocks before group g. With 64 MADI and 16 port group inputs, input 85 is
    // number 5 in MADI CAT 2; for the port group it gives 21 and is refused. A MADI input comes
    // out negative and is refused as well.
    const int64_t r = int64_t{in} - MadiInputs() - (g == kCatGroup ? TovaInputs() : 0);
    return (g == kTovaGroup || g == kCatGroup) && r >= 0 && r < GetGroupInputCount(g) ? int(r) : -1;
}

int CSiltaDeviceKW8MRFX::OutputToGroupOutput(int out, int g) const {
    if (out < 0 || uint32_t(out) >= GetOutputCount(kAllChannelsKind)) return -1;
    const int64_t r = int64_t{out} - MadiOutputs() - (g == kCatGroup ? TovaOutputs() : 0);
    return (g == kTovaGroup || g == kCatGroup) && r >= 0 && r < GetGroupOutputCount(g) ? int(r) : -1;
}

int CSiltaDeviceKW8MRFX::GroupInputToInput(int n, int g) const {
    if (n < 0 || n >= GetGroupInputCount(g)) return -1;
    return int(MadiInputs() + (g == kCatGroup ? TovaInputs() : 0)) + n;
}

int CSiltaDeviceKW8MRFX::GroupOutputToOutput(int n, int g) const {
    if (n < 0 || n >= GetGroupOutputCount(g)) return -1;
    return int(MadiOutputs() + (g == kCatGroup ? TovaOutputs() : 0)) + n;
}

// The group ranges do not overlap, so the order of the tests does not matter; MADI inputs and
// numbers past the end give -1.
int CSiltaDeviceKW8MRFX::GroupOfInput(int in) const {
    if (InputToGroupInput(in, kTovaGroup) >= 0) return kTovaGroup;
    if (InputToGroupInput(in, kCatGroup) >= 0) return kCatGroup;
    return -1;
}

int CSiltaDeviceKW8MRFX::GroupOfOutput(int out) const {
    if (OutputToGroupOutput(out, kTovaGroup) >= 0) return kTovaGroup;
    if (OutputToGroupOutput(out, kCatGroup) >= 0) return kCatGroup;
    return -1;
}

bool CSiltaDeviceKW8MRFX::IsValidGroup(int g) const { return g == kTovaGroup || g == kCatGroup; }
int CSiltaDeviceKW8MRFX::GetMadiCatStreamCount() const { return kCatPortCount; }
int CSiltaDeviceKW8MRFX::GetPortCount() const { return CSiltaDevicePortTova::kPortCount; }

// Channels outside the port group, negative ones included, come back unchanged. The group counts
// from its own start, hence M is taken off before the call and added after it.
int CSiltaDeviceKW8MRFX::RemapChannel(int ch) const {
    const uint32_t m = MadiChannelCount();
    if (ch < 0 || uint32_t(ch) < m || uint32_t(ch) - m >= TovaChannels()) return ch;
    return int(m) + tova_.RemapTovaChannel(int(uint32_t(ch) - m));
}

// ---- Channel set.

int CSiltaDeviceKW8MRFX::InputToChannel(int n) const {
    if (n < 0) return -1;
    // The MADI inputs come first, so they need no count of the rest.
    if (const int ch = MadiSpaceInputToChannel(n); ch >= 0) return ch;
    if (uint32_t(n) >= GetInputCount(kAllChannelsKind)) return -1;
    const uint32_t madi = MadiInputs();
    const uint32_t tova = TovaInputs();
    if (uint32_t(n) - madi < tova) return GroupInputToChannel(int(uint32_t(n) - madi), kTovaGroup);
    // MADI CAT inputs are contiguous, so the remainder is simply added. With M = 128, 64 MADI
    // inputs and 16 port group channels that are all inputs, input 85 gives 128 + 16 + 5 = 149.
    return int(MadiChannelCount() + TovaChannels() + (uint32_t(n) - madi - tova));
}

int CSiltaDeviceKW8MRFX::OutputToChannel(int n) const {
    if (n < 0) return -1;
    if (const int ch = MadiSpaceOutputToChannel(n); ch >= 0) return ch;
    if (uint32_t(n) >= GetOutputCount(kAllChannelsKind)) return -1;
    const uint32_t madi = MadiOutputs();
    const uint32_t tova = TovaOutputs();
    if (uint32_t(n) - madi < tova) return GroupOutputToChannel(int(uint32_t(n) - madi), kTovaGroup);
    // The MADI CAT IN channels lie before the OUT stream in the channel row, so they are skipped
    // although they are not outputs.
    return int(MadiChannelCount() + TovaChannels() + CatInCount() + (uint32_t(n) - madi - tova));
}

bool CSiltaDeviceKW8MRFX::IsInput(int ch) const {
    if (ch < 0) return false;
    const uint32_t m = MadiChannelCount();
    if (uint32_t(ch) < m) return CSiltaDeviceKW8ME::IsInput(ch);
    if (uint32_t(ch) - m < TovaChannels()) return tova_.IsInput(int(uint32_t(ch) - m));
    int index = 0;
    return CatStreamOf(ch, index) == kFxCatInStream;
}

int CSiltaDeviceKW8MRFX::GetIndexInGroup(int ch) const {
    if (ch < 0) return neutral::kIndexInGroup;
    const uint32_t m = MadiChannelCount();
    if (uint32_t(ch) < m) return CSiltaDeviceKW8ME::GetIndexInGroup(ch);
    if (uint32_t(ch) - m < TovaChannels()) {
        const int local = int(uint32_t(ch) - m);
        const int own = tova_.GetIndexInGroup(local);
        if (own < 0) return neutral::kIndexInGroup;
        // The group's own index knows nothing of the MADI streams, so the MADI count of the same
        // direction goes in front: own output 3 becomes 67 after 64 MADI outputs.
        return int(tova_.IsInput(local) ? MadiInputs() : MadiOutputs()) + own;
    }
    int index = 0;
    switch (CatStreamOf(ch, index)) {
    case kFxCatInStream: return int(MadiInputs() + TovaInputs()) + index;
    case kFxCatOutStream: return int(MadiOutputs() + TovaOutputs()) + index;
    default: return neutral::kIndexInGroup;
    }
}

int CSiltaDeviceKW8MRFX::GetConnectorKind(int ch) const {
    if (ch < 0 || uint32_t(ch) >= GetChannelCount(kAllChannelsKind)) return neutral::kConnectorKind;
    const uint32_t m = MadiChannelCount();
    // MADI and MADI CAT channels share the value 0; only a port group channel is asked for its own
    // kind.
    if (uint32_t(ch) >= m && uint32_t(ch) - m < TovaChannels()) return tova_.GetConnectorKind(int(uint32_t(ch) - m));
    return 0;
}

uint32_t CSiltaDeviceKW8MRFX::GetAllFlags() const {
    uint32_t all = CSiltaDeviceKW8ME::GetAllFlags() | tova_.GetAllFlags();
    // Only the channels the MADI CAT 2 streams carry now.
    const int in = int(CatInCount());
    const int out = int(CatOutCount());
    for (int i = 0; i < in; ++i) all |= catPorts_[kFxCatInStream].GetFlags(i);
    for (int i = 0; i < out; ++i) all |= catPorts_[kFxCatOutStream].GetFlags(i);
    return all;
}

// ---- Script.

void CSiltaDeviceKW8MRFX::WriteInputChannelsScript(std::u16string& out) const {
    WriteMadiInputLines(out);
    // The port group is addressed as MADI CAT 1.
    for (int g : {kTovaGroup, kCatGroup}) {
        const std::u16string prefix = g == kTovaGroup ? u"MADI CAT 1" : u"MADI CAT 2";
        const int inputs = GetGroupInputCount(g);
        for (int j = 0; j < inputs; ++j)
            AppendChannelNameLine(out, *this, GroupInputToChannel(j, g), ChannelPlace(prefix, true, uint32_t(j) + 1));
    }
    // These lines follow after all the names and are numbered over the whole device, not within a
    // group: with 64 MADI inputs, the first port group input is number 65 here.
    const uint32_t inputs = GetInputCount(kAllChannelsKind);
    for (uint32_t i = 0; i < inputs; ++i) AppendInputAnalogLine(out, *this, InputToChannel(int(i)), i + 1);
}

void CSiltaDeviceKW8MRFX::WriteOutputChannelsScript(std::u16string& out) const {
    WriteMadiOutputLines(out);
    for (int g : {kTovaGroup, kCatGroup}) {
        const std::u16string prefix = g == kTovaGroup ? u"MADI CAT 1" : u"MADI CAT 2";
        const int outputs = GetGroupOutputCount(g);
        for (int j = 0; j < outputs; ++j) {
            const int ch = GroupOutputToChannel(j, g);
            const std::u16string place = ChannelPlace(prefix, false, uint32_t(j) + 1);
            AppendChannelNameLine(out, *this, ch, place);
            AppendOutputMapLine(out, *this, ch, place);
        }
    }
    // Gain lines use the device-wide output number as well, while the names and maps above count
    // from 1 in each group.
    const uint32_t outputs = GetOutputCount(kAllChannelsKind);
    for (uint32_t i = 0; i < outputs; ++i) AppendOutputGainLine(out, *this, OutputToChannel(int(i)), i + 1);
}

void CSiltaDeviceKW8MRFX::WriteDeviceScript(std::u16string& out) const {
    // Calls CSiltaDevice directly and not the KW8ME version: that one ends with the channel lines,
    // which would then come before the Ethernet, MADI CAT and port lines and be written twice.
    CSiltaDevice::WriteDeviceScript(out);
    AppendClockSourceLine(out, Settings(), false);
    AppendRs485InputLine(out, Settings());
    AppendRs485PortLines(out, Settings());
    AppendVideoLine(out, Settings());
    AppendEthernetLine(out, Settings());
    AppendMadiStreamLines(out, Settings(), 0, kFxScriptStreams);
    AppendMadiCatStreamLines(out, Settings(), 0, kFxScriptStreams);
    AppendPortLines(out, Settings(), GetPortSlotCount(typeCode));
    WriteInputChannelsScript(out);
    WriteOutputChannelsScript(out);
}

}  // namespace silta
