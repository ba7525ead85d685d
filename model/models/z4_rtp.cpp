/*
 * Joins three 16-channel card ports into one device of 48 channels and writes that device's
 * script. Each port is laid out from its own entry of the settings' module codes, so the entry has
 * to be stored before the port applies it. Channel numbers split by 16 into a port and a local
 * channel, while inputs and outputs are numbered on from port to port by adding the counts of the
 * ports before. Those counts come from the current layouts, so a new module code can shift the
 * numbers of later ports.
 */
#include "model/models/z4_rtp.h"

#include "model/text/script_format.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

constexpr int kPortChannels = CSiltaDevicePort::kChannels;

bool IsPortChannel(int local) { return local >= 0 && local < kPortChannels; }

// Z4 and Z4P cards laid out "8/8 Reverse" carry their halves the other way round.
bool SwapsHalves(const CSiltaModuleCode& code) { return (code.kind == 1 || code.kind == 2) && code.layout == 3; }

}  // namespace

CSiltaDeviceZ4RTP::CSiltaDeviceZ4RTP(DeviceTypeCode type, CSiltaModuleCode code) : CSiltaDeviceRouted(type) {
    // Allocation stops at the first port that fails, yet the second loop still sets up all three;
    // the failure shows in valid, which turns the channel, input and output counts to 0.
    bool ok = true;
    for (auto& port : ports_) {
        if (!port.Allocate(kPortChannels)) {
            ok = false;
            break;
        }
    }
    modules[0] = code;
    for (int i = 0; i < kPorts; ++i) {
        auto& port = ports_[size_t(i)];
        port.SetOwner(this);
        port.SetChannelOffset(kPortChannels * i);
        port.AttachModuleCode(&modules[size_t(i)]);
        port.ApplyModuleCode();
    }
    valid = ok ? 1 : 0;
}

CSiltaDeviceZ4RTP::~CSiltaDeviceZ4RTP() = default;

void CSiltaDeviceZ4RTP::SetPortModule(int i, CSiltaModuleCode code) {
    // The base stores the code first, because the port lays itself out from the stored entry, not
    // from an argument.
    CSiltaDevice::SetPortModule(i, code);
    if (IsPort(i)) ports_[size_t(i)].ApplyModuleCode();
}

int CSiltaDeviceZ4RTP::RemapChannel(int ch) const {
    if (ch < 0 || ch >= kChannels) return ch;
    const int p = ch / kPortChannels;
    const int k = ch % kPortChannels;
    if (!SwapsHalves(modules[size_t(p)])) return ch;
    // Channel 18 is port 1, local 2, and becomes 26; 26 goes back to 18, so applying the swap
    // twice restores the channel.
    return kPortChannels * p + (k < 8 ? k + 8 : k - 8);
}

int CSiltaDeviceZ4RTP::GetPortCount() const { return kPorts; }

// Passing kPorts gives the total for the device; port 0 gives 0.
int CSiltaDeviceZ4RTP::InputsBefore(int port) const {
    int sum = 0;
    for (int p = 0; p < port && p < kPorts; ++p) sum += int(ports_[size_t(p)].GetInputCount(kAllChannelsKind));
    return sum;
}

int CSiltaDeviceZ4RTP::OutputsBefore(int port) const {
    int sum = 0;
    for (int p = 0; p < port && p < kPorts; ++p) sum += int(ports_[size_t(p)].GetOutputCount(kAllChannelsKind));
    return sum;
}

int CSiltaDeviceZ4RTP::GetPortInputCount(int port) const {
    return IsPort(port) ? int(ports_[size_t(port)].GetInputCount(kAllChannelsKind)) : 0;
}

int CSiltaDeviceZ4RTP::GetPortOutputCount(int port) const {
    return IsPort(port) ? int(ports_[size_t(port)].GetOutputCount(kAllChannelsKind)) : 0;
}

// A port that cannot place n answers -1 rather than a channel of the next port.
int CSiltaDeviceZ4RTP::PortInputToChannel(int n, int port) const {
    if (!IsPort(port)) return -1;
    const int local = ports_[size_t(port)].InputToChannel(n);
    return IsPortChannel(local) ? kPortChannels * port + local : -1;
}

int CSiltaDeviceZ4RTP::PortOutputToChannel(int n, int port) const {
    if (!IsPort(port)) return -1;
    const int local = ports_[size_t(port)].OutputToChannel(n);
    return IsPortChannel(local) ? kPortChannels * port + local : -1;
}

// These four only shift by the counts of the earlier ports and check no range: with 16 inputs on
// port 0, input 2 of port 1 is device input 18.
int CSiltaDeviceZ4RTP::PortInputToInput(int n, int port) const { return n + InputsBefore(port); }
int CSiltaDeviceZ4RTP::InputToPortInput(int in, int port) const { return in - InputsBefore(port); }
int CSiltaDeviceZ4RTP::OutputToPortOutput(int out, int port) const { return out - OutputsBefore(port); }
int CSiltaDeviceZ4RTP::PortOutputToOutput(int n, int port) const { return n + OutputsBefore(port); }

// A device whose records could not all be made shows no channels.
uint32_t CSiltaDeviceZ4RTP::GetChannelCount(int) const { return valid ? kChannels : 0; }

uint32_t CSiltaDeviceZ4RTP::GetAllFlags() const {
    uint32_t flags = dirtyWord;
    for (const auto& port : ports_) flags |= port.GetAllFlags();
    return flags;
}

uint32_t CSiltaDeviceZ4RTP::GetInputCount(int) const { return valid ? uint32_t(InputsBefore(kPorts)) : 0; }
uint32_t CSiltaDeviceZ4RTP::GetOutputCount(int) const { return valid ? uint32_t(OutputsBefore(kPorts)) : 0; }

// With input counts 16, 0 and 8, n = 18 passes ports 0 and 1, then asks port 2 for its input 2 and
// adds 32 to the answer. An index past the last port gives 48, where the per-port lookups above
// give -1.
int CSiltaDeviceZ4RTP::WalkToChannel(int n, bool inputs) const {
    if (n < 0 || !valid) return kNoChannel;
    int sum = 0;
    for (int p = 0; p < kPorts; ++p) {
        const auto& port = ports_[size_t(p)];
        const int count = int(inputs ? port.GetInputCount(kAllChannelsKind) : port.GetOutputCount(kAllChannelsKind));
        if (n < sum + count) {
            // A layout that counts channels it cannot place must not reach the next port.
            const int local = inputs ? port.InputToChannel(n - sum) : port.OutputToChannel(n - sum);
            return IsPortChannel(local) ? kPortChannels * p + local : kNoChannel;
        }
        sum += count;
    }
    return kNoChannel;
}

int CSiltaDeviceZ4RTP::InputToChannel(int n) const { return WalkToChannel(n, true); }
int CSiltaDeviceZ4RTP::OutputToChannel(int n) const { return WalkToChannel(n, false); }

bool CSiltaDeviceZ4RTP::IsInput(int ch) const {
    const auto r = Route(ch);
    return r.set && r.set->IsInput(r.local);
}

int CSiltaDeviceZ4RTP::GetIndexInGroup(int ch) const {
    const auto r = Route(ch);
    if (!r.set) return neutral::kIndexInGroup;
    const int local = r.set->GetIndexInGroup(r.local);
    // A channel the layout leaves unused is neither input nor output.
    if (local < 0) return neutral::kIndexInGroup;
    const int port = ch / kPortChannels;
    // With 16 inputs on port 0, input 3 of port 1 becomes 19. Outputs add only earlier outputs, so
    // the two groups are numbered apart.
    return local + (r.set->IsInput(r.local) ? InputsBefore(port) : OutputsBefore(port));
}

int CSiltaDeviceZ4RTP::GetConnectorKind(int ch) const {
    const auto r = Route(ch);
    return r.set ? r.set->GetConnectorKind(r.local) : neutral::kConnectorKind;
}

CSiltaChannelRoute CSiltaDeviceZ4RTP::Route(int ch) const {
    // On a device that is not valid the count is 0, so no channel gets a route and the queries
    // above answer false or a neutral value.
    if (ch < 0 || ch >= int(GetChannelCount(kAllChannelsKind))) return {};
    return {&ports_[size_t(ch / kPortChannels)], ch % kPortChannels, true, true};
}

void CSiltaDeviceZ4RTP::WriteDeviceScript(std::u16string& out) const {
    CSiltaDevice::WriteDeviceScript(out);
    const std::u16string_view idName = GetDeviceIdName(id);
    AppendFormat(out, u"\r\n   SetDeviceClockSource(%s, Auto, %s);",
                 {Arg(idName), Arg(masterPriority ? u"Yes" : u"No")});
    for (int i = 0; i < kPorts; ++i) AppendDevicePortLine(out, id, unsigned(i) + 1, modules[size_t(i)]);
    WriteInputChannelsScript(out);
    WriteOutputChannelsScript(out);
}

}  // namespace silta
