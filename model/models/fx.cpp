/*
 * Extends the KW57 device with the MADI CAT 2 channels behind its 128 port channels. Calls for a
 * channel below 128 mostly go to the base class; the rest pass through CatStreamOf, which splits
 * the space above into IN channels followed directly by OUT channels. Both counts are worked out
 * from the stream table on every call, so channel numbers, input and output numbers and script
 * lines follow a changed assignment without any update step. A channel number kept across such a
 * change may therefore mean another channel.
 */
#include "model/models/fx.h"

#include "model/models/kw57_script_lines.h"

namespace silta {
namespace {
// These two index both madiCatStreams.entries and catPorts_, so the table entry and the records of
// a stream share one position.
constexpr int kCatInStream = 2;
constexpr int kCatOutStream = 3;
constexpr int kFxPortCount = 8;
constexpr int kFirstDisabledPort = 4;
}  // namespace

CSiltaDeviceFX::CSiltaDeviceFX(DeviceTypeCode type) : CSiltaDeviceKW57(type, kFxPortCount) {
    termination = 1;
    // Ports 5 to 8 start without a card.
    for (int p = kFirstDisabledPort; p < kFxPortCount; ++p) {
        modules[size_t(p)] = {CSiltaModuleCode::kNoCard, 2};
        // Follows the change of the module code, so that the port is rebuilt for the empty slot
        // and not for the card set before.
        RebuildPort(p);
    }
    bool ok = AllocateStreamPort(catPorts_[kCatInStream], kCatChannels);
    // The call stands left of && so that the second port is allocated even when the first one
    // failed. Entries 0 and 1 of catPorts_ get no records here.
    ok = AllocateStreamPort(catPorts_[kCatOutStream], kCatChannels) && ok;
    // Only ever lowers valid, so a failure already noted by the base constructor is kept.
    // CreateDevice drops a device with 0 here.
    if (!ok) valid = 0;
    // Links 1 and 2 (transceiver, TX, RX, partner), the main board voltages, both power
    // supplies and the main board temperature.
    healthItems = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1},
                   {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 0}, {8, 1}, {9, 2}};
}

uint32_t CSiltaDeviceFX::CatInCount() const {
    return StreamChannelCount(madiCatStreams.entries[kCatInStream], catPorts_[kCatInStream]);
}

uint32_t CSiltaDeviceFX::CatOutCount() const {
    return StreamChannelCount(madiCatStreams.entries[kCatOutStream], catPorts_[kCatOutStream]);
}

// With 56 IN and 64 OUT channels, 128 to 183 are IN 0 to 55 and 184 to 247 are OUT 0 to 63; 248
// gives -1. With no IN channels, OUT starts at 128 instead. index is written only when a stream is
// found.
int CSiltaDeviceFX::CatStreamOf(int ch, int& index) const {
    if (ch < 0 || uint32_t(ch) < kPortSpace) return -1;
    const uint32_t m = uint32_t(ch) - kPortSpace;
    const uint32_t in = CatInCount();
    if (m < in) {
        index = int(m);
        return kCatInStream;
    }
    // m is at least in at this point, so the unsigned subtraction cannot wrap.
    if (m - in < CatOutCount()) {
        index = int(m - in);
        return kCatOutStream;
    }
    return -1;
}

CSiltaChannelRoute CSiltaDeviceFX::Route(int ch) const {
    if (ch >= 0 && uint32_t(ch) < kPortSpace) return CSiltaDeviceKW57::Route(ch);
    int index = 0;
    const int s = CatStreamOf(ch, index);
    // A channel past both streams, or a negative one, gets a default route without a port.
    if (s < 0) return {};
    // MADI CAT channels carry names, sources, flags and meters, but no gain.
    return {&catPorts_[size_t(s)], index, false, false};
}

// ---- Channel set.

uint32_t CSiltaDeviceFX::GetChannelCount(int kind) const {
    switch (kind) {
    case 0: return kPortSpace;
    case 22: return CatInCount() + CatOutCount();
    case kAllChannelsKind: return kPortSpace + CatInCount() + CatOutCount();
    default: return 0;
    }
}

uint32_t CSiltaDeviceFX::GetInputCount(int kind) const {
    switch (kind) {
    case 0: return PortInputs();
    case kAllChannelsKind: return PortInputs() + CatInCount();
    default: return 0;
    }
}

uint32_t CSiltaDeviceFX::GetOutputCount(int kind) const {
    switch (kind) {
    case 0: return PortOutputs();
    case kAllChannelsKind: return PortOutputs() + CatOutCount();
    default: return 0;
    }
}

// Inputs are numbered without gaps, ports first. With 40 port inputs and 56 IN channels, input 40
// is channel 128, input 95 is channel 183 and 96 gives -1.
int CSiltaDeviceFX::InputToChannel(int n) const {
    if (n < 0 || uint32_t(n) >= GetInputCount(kAllChannelsKind)) return -1;
    const uint32_t ports = PortInputs();
    if (uint32_t(n) < ports) return PortSpaceInputToChannel(n);
    return int(kPortSpace + (uint32_t(n) - ports));
}

int CSiltaDeviceFX::OutputToChannel(int n) const {
    if (n < 0 || uint32_t(n) >= GetOutputCount(kAllChannelsKind)) return -1;
    const uint32_t ports = PortOutputs();
    if (uint32_t(n) < ports) return PortSpaceOutputToChannel(n);
    // OUT channels start behind the IN channels, so CatInCount belongs in the sum even though an
    // output is looked up.
    return int(kPortSpace + CatInCount() + (uint32_t(n) - ports));
}

bool CSiltaDeviceFX::IsInput(int ch) const {
    if (ch >= 0 && uint32_t(ch) < kPortSpace) return CSiltaDeviceKW57::IsInput(ch);
    int index = 0;
    return CatStreamOf(ch, index) == kCatInStream;
}

// Undoes InputToChannel and OutputToChannel for the MADI CAT channels: with 40 port inputs,
// channel 130 is IN index 2 and gives 42, and input 42 leads back to channel 130.
int CSiltaDeviceFX::GetIndexInGroup(int ch) const {
    if (ch >= 0 && uint32_t(ch) < kPortSpace) return CSiltaDeviceKW57::GetIndexInGroup(ch);
    int index = 0;
    switch (CatStreamOf(ch, index)) {
    case kCatInStream: return int(PortInputs()) + index;
    case kCatOutStream: return int(PortOutputs()) + index;
    default: return neutral::kIndexInGroup;
    }
}

int CSiltaDeviceFX::GetConnectorKind(int ch) const {
    if (ch >= 0 && uint32_t(ch) < kPortSpace) return CSiltaDeviceKW57::GetConnectorKind(ch);
    int index = 0;
    return CatStreamOf(ch, index) >= 0 ? 0 : neutral::kConnectorKind;
}

uint32_t CSiltaDeviceFX::GetAllFlags() const {
    uint32_t all = CSiltaDeviceKW57::GetAllFlags();
    // Only the channels the streams carry now; records past them keep old bits.
    const uint32_t cat = CatInCount() + CatOutCount();
    for (uint32_t m = 0; m < cat; ++m) all |= GetFlags(int(kPortSpace + m));
    return all;
}

// ---- Group 1: MADI CAT 2.

int CSiltaDeviceFX::GetGroupInputCount(int g) const { return g == kCatGroup ? int(CatInCount()) : 0; }
int CSiltaDeviceFX::GetGroupOutputCount(int g) const { return g == kCatGroup ? int(CatOutCount()) : 0; }

int CSiltaDeviceFX::GroupInputToChannel(int n, int g) const {
    if (g != kCatGroup || n < 0 || uint32_t(n) >= CatInCount()) return -1;
    return int(kPortSpace) + n;
}

int CSiltaDeviceFX::GroupOutputToChannel(int n, int g) const {
    if (g != kCatGroup || n < 0 || uint32_t(n) >= CatOutCount()) return -1;
    return int(kPortSpace + CatInCount()) + n;
}

int CSiltaDeviceFX::InputToGroupInput(int in, int g) const {
    const uint32_t ports = PortInputs();
    // The test against ports must precede the subtraction, which would wrap for a smaller input.
    // With 40 port inputs, input 45 is group input 5 and input 39 gives -1.
    if (g != kCatGroup || in < 0 || uint32_t(in) < ports || uint32_t(in) - ports >= CatInCount()) return -1;
    return int(uint32_t(in) - ports);
}

int CSiltaDeviceFX::OutputToGroupOutput(int out, int g) const {
    const uint32_t ports = PortOutputs();
    if (g != kCatGroup || out < 0 || uint32_t(out) < ports || uint32_t(out) - ports >= CatOutCount()) return -1;
    return int(uint32_t(out) - ports);
}

int CSiltaDeviceFX::GroupInputToInput(int n, int g) const {
    if (g != kCatGroup || n < 0 || uint32_t(n) >= CatInCount()) return -1;
    return int(PortInputs()) + n;
}

int CSiltaDeviceFX::GroupOutputToOutput(int n, int g) const {
    if (g != kCatGroup || n < 0 || uint32_t(n) >= CatOutCount()) return -1;
    return int(PortOutputs()) + n;
}

// Port inputs belong to no group here and get -1.
int CSiltaDeviceFX::GroupOfInput(int in) const { return InputToGroupInput(in, kCatGroup) >= 0 ? kCatGroup : -1; }
int CSiltaDeviceFX::GroupOfOutput(int out) const { return OutputToGroupOutput(out, kCatGroup) >= 0 ? kCatGroup : -1; }

bool CSiltaDeviceFX::IsValidGroup(int g) const { return g == 0 || g == kCatGroup; }
int CSiltaDeviceFX::GetMadiCatStreamCount() const { return kCatPortCount; }

// ---- Script.

void CSiltaDeviceFX::WriteDeviceScript(std::u16string& out) const {
    // Names CSiltaDevice directly, so the script starts from the common lines and bypasses any
    // CSiltaDeviceKW57 version.
    CSiltaDevice::WriteDeviceScript(out);
    AppendClockSourceLine(out, Settings(), false);
    AppendRs485InputLine(out, Settings());
    AppendRs485PortLines(out, Settings());
    AppendEthernetLine(out, Settings());
    // The arguments are the first stream and the number of streams, here 2 and 3.
    AppendMadiCatStreamLines(out, Settings(), kCatInStream, 2);
}

void CSiltaDeviceFX::WriteInputChannelsScript(std::u16string& out) const {
    const uint32_t ports = PortInputs();
    for (uint32_t i = 0; i < ports; ++i) {
        // Lookups count from 0 while the script counts from 1, hence i here and i + 1 in the
        // lines.
        const int ch = InputToChannel(int(i));
        AppendChannelNameLine(out, *this, ch, ChannelPlace(u"", true, i + 1));
        AppendInputAnalogLine(out, *this, ch, i + 1);
    }
    const uint32_t cat = CatInCount();
    for (uint32_t n = 1; n <= cat; ++n) {
        // Numbering restarts at 1 for the group, and the place text tells these lines from the
        // port lines. No analog line follows, as these channels have no gain.
        const int ch = GroupInputToChannel(int(n - 1), kCatGroup);
        AppendChannelNameLine(out, *this, ch, ChannelPlace(u"MADI CAT 2", true, n));
    }
}

void CSiltaDeviceFX::WriteOutputChannelsScript(std::u16string& out) const {
    const uint32_t ports = PortOutputs();
    for (uint32_t i = 0; i < ports; ++i) {
        const int ch = OutputToChannel(int(i));
        const std::u16string place = ChannelPlace(u"", false, i + 1);
        AppendChannelNameLine(out, *this, ch, place);
        AppendOutputGainLine(out, *this, ch, i + 1);
        AppendOutputMapLine(out, *this, ch, place);
    }
    const uint32_t cat = CatOutCount();
    for (uint32_t n = 1; n <= cat; ++n) {
        const int ch = GroupOutputToChannel(int(n - 1), kCatGroup);
        const std::u16string place = ChannelPlace(u"MADI CAT 2", false, n);
        AppendChannelNameLine(out, *this, ch, place);
        // The source mapping is written for these outputs as for the port outputs, but the gain
        // line is left out.
        AppendOutputMapLine(out, *this, ch, place);
    }
}

void CSiltaDeviceKW57RFX::WriteDeviceScript(std::u16string& out) const {
    CSiltaDeviceFX::WriteDeviceScript(out);
    AppendVideoLine(out, Settings());
    AppendPortLines(out, Settings(), GetPortCount());
    // The channel lines come last, after the port lines that name the cards. The base version does
    // not write them, so a model deriving straight from CSiltaDeviceFX has to call both writers
    // itself.
    WriteInputChannelsScript(out);
    WriteOutputChannelsScript(out);
}

}  // namespace silta
