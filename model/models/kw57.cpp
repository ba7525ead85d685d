/*
 * Joins up to eight card ports of 16 channels into one device channel space. Each port is laid out
 * from its module code, and the layout settles how many inputs and outputs it adds. Per-channel
 * calls go through Route, which splits a device channel into a port and a local index. Input and
 * output numbers run through the ports in order, so a mapping first adds up the counts of the
 * ports before it. Changing one module code can therefore renumber the inputs and outputs of all
 * later ports.
 */
#include "model/models/kw57.h"

#include <algorithm>

#include "model/models/kw57_script_lines.h"

namespace silta {

CSiltaDeviceKW57::CSiltaDeviceKW57() : CSiltaDeviceKW57(5, 4) {}

CSiltaDeviceKW57::CSiltaDeviceKW57(DeviceTypeCode type, int portCount)
    : CSiltaDeviceRouted(type), portCount_(std::clamp(portCount, 0, kMaxPorts)) {
    bool ok = true;
    // Allocate stands to the left of && so that it still runs for the remaining ports after one
    // has failed.
    for (int p = 0; p < portCount_; ++p) ok = Port(p).Allocate(kPortChannels) && ok;
    // A failed allocation only clears the valid flag. The ports are still set up below, and a port
    // without its 16 records counts as having no inputs or outputs.
    valid = ok ? 1 : 0;
    for (int p = 0; p < portCount_; ++p) {
        CSiltaDevicePort& port = Port(p);
        // The code must be attached before ApplyModuleCode, which takes no argument and lays the
        // port out from the attached entry of modules.
        port.AttachModuleCode(&modules[size_t(p)]);
        port.SetOwner(this);
        port.SetChannelOffset(kPortChannels * p);
        port.ApplyModuleCode();
    }
}

void CSiltaDeviceKW57::RebuildPort(int i) {
    if (i >= 0 && i < portCount_) Port(i).ApplyModuleCode();
}

void CSiltaDeviceKW57::SetPortModule(int i, CSiltaModuleCode code) {
    // Store first, then rebuild: the port reads the stored code, so the other order would lay it
    // out from the old one.
    CSiltaLocalSettings::SetPortModule(i, code);
    RebuildPort(i);
}

// The mapping is its own inverse. With a reversed card in port 1, channel 19 (local 3) becomes 27
// (local 11), and 27 becomes 19. Channels outside the ports come back unchanged.
int CSiltaDeviceKW57::RemapChannel(int ch) const {
    if (ch < 0 || uint32_t(ch) >= PortChannelCount()) return ch;
    const CSiltaModuleCode& code = modules[size_t(ch / kPortChannels)];
    const bool reversedZ4 = (code.kind == 1 || code.kind == 2) && code.layout == 3;
    // Low four bits are the port channel: ^ 8 moves it to the other half of the port.
    return reversedZ4 ? ch ^ 8 : ch;
}

// ---- Port counts and walks.

uint32_t CSiltaDeviceKW57::PortIn(int p) const {
    if (p < 0 || p >= portCount_) return 0;
    const CSiltaDevicePort& port = Port(p);
    // A port whose records could not be allocated has no channels to count.
    return port.GetChannelCount(kAllChannelsKind) == kPortChannels ? port.GetInputCount(kAllChannelsKind) : 0;
}

uint32_t CSiltaDeviceKW57::PortOut(int p) const {
    if (p < 0 || p >= portCount_) return 0;
    const CSiltaDevicePort& port = Port(p);
    return port.GetChannelCount(kAllChannelsKind) == kPortChannels ? port.GetOutputCount(kAllChannelsKind) : 0;
}

uint32_t CSiltaDeviceKW57::PortInputs() const {
    uint32_t n = 0;
    for (int p = 0; p < portCount_; ++p) n += PortIn(p);
    return n;
}

uint32_t CSiltaDeviceKW57::PortOutputs() const {
    uint32_t n = 0;
    for (int p = 0; p < portCount_; ++p) n += PortOut(p);
    return n;
}

// Walks the ports while before holds the inputs (outputs) already passed. With 8 inputs in port 0
// and 16 in port 1, n = 10 is not below 8, so port 1 gets it as local input 2, and the local
// channel c found there becomes device channel 16 + c.
int CSiltaDeviceKW57::PortSpaceToChannel(int n, bool inputs) const {
    if (n < 0) return -1;
    uint32_t before = 0;
    for (int p = 0; p < portCount_; ++p) {
        const uint32_t count = inputs ? PortIn(p) : PortOut(p);
        // The unsigned subtraction cannot wrap: a port is passed only when at least its count
        // remains, so before never exceeds n.
        if (uint32_t(n) - before < count) {
            const int local = int(uint32_t(n) - before);
            const int c = inputs ? Port(p).InputToChannel(local) : Port(p).OutputToChannel(local);
            // A port that cannot place the index must not hand out its neighbour's channel.
            return c >= 0 && c < kPortChannels ? kPortChannels * p + c : -1;
        }
        before += count;
    }
    return -1;
}

int CSiltaDeviceKW57::PortSpaceInputToChannel(int n) const { return PortSpaceToChannel(n, true); }
int CSiltaDeviceKW57::PortSpaceOutputToChannel(int n) const { return PortSpaceToChannel(n, false); }

// ---- Device table: card ports.

int CSiltaDeviceKW57::GetPortCount() const { return portCount_; }
int CSiltaDeviceKW57::GetPortInputCount(int port) const { return int(PortIn(port)); }
int CSiltaDeviceKW57::GetPortOutputCount(int port) const { return int(PortOut(port)); }

// Here n counts within the given port alone, whereas InputToChannel takes a number that runs over
// all ports.
int CSiltaDeviceKW57::PortInputToChannel(int n, int port) const {
    if (port < 0 || port >= portCount_) return -1;
    const int c = Port(port).InputToChannel(n);
    return c >= 0 && c < kPortChannels ? kPortChannels * port + c : -1;
}

int CSiltaDeviceKW57::PortOutputToChannel(int n, int port) const {
    if (port < 0 || port >= portCount_) return -1;
    const int c = Port(port).OutputToChannel(n);
    return c >= 0 && c < kPortChannels ? kPortChannels * port + c : -1;
}

// Turns a port-local input number into a device-wide one: with 8 inputs in each of ports 0 and 1,
// input 3 of port 2 is device input 19. Neither n nor port is rejected; a port past the last adds
// the inputs of all used ports, and a negative one adds none.
int CSiltaDeviceKW57::PortInputToInput(int n, int port) const {
    int before = 0;
    for (int p = 0; p < std::min(port, portCount_); ++p) before += int(PortIn(p));
    return n + before;
}

// Undoes PortInputToInput for the same port. The result is negative when the input belongs to an
// earlier port, and it is not checked against this port's own count.
int CSiltaDeviceKW57::InputToPortInput(int in, int port) const {
    int before = 0;
    for (int p = 0; p < std::min(port, portCount_); ++p) before += int(PortIn(p));
    return in - before;
}

int CSiltaDeviceKW57::PortOutputToOutput(int n, int port) const {
    int before = 0;
    for (int p = 0; p < std::min(port, portCount_); ++p) before += int(PortOut(p));
    return n + before;
}

int CSiltaDeviceKW57::OutputToPortOutput(int out, int port) const {
    int before = 0;
    for (int p = 0; p < std::min(port, portCount_); ++p) before += int(PortOut(p));
    return out - before;
}

// ---- Channel set.

CSiltaChannelRoute CSiltaDeviceKW57::Route(int ch) const {
    // The range check must come before Port, which indexes the array unchecked. In range, channel
    // 37 gives port 2 and local channel 5.
    if (ch < 0 || uint32_t(ch) >= PortChannelCount()) return {};
    return {&Port(ch / kPortChannels), ch % kPortChannels, true, true};
}

uint32_t CSiltaDeviceKW57::GetChannelCount(int) const { return PortChannelCount(); }
uint32_t CSiltaDeviceKW57::GetInputCount(int) const { return PortInputs(); }
uint32_t CSiltaDeviceKW57::GetOutputCount(int) const { return PortOutputs(); }

uint32_t CSiltaDeviceKW57::GetAllFlags() const {
    uint32_t all = dirtyWord;
    for (int p = 0; p < portCount_; ++p) all |= Port(p).GetAllFlags();
    return all;
}

int CSiltaDeviceKW57::InputToChannel(int n) const {
    const int ch = PortSpaceInputToChannel(n);
    // A number that no port places becomes the first index past the channels, 64 with four ports.
    // Route gives no set for that index, so a later per-channel call finds nothing.
    return ch >= 0 ? ch : int(PortChannelCount());
}

int CSiltaDeviceKW57::OutputToChannel(int n) const {
    const int ch = PortSpaceOutputToChannel(n);
    return ch >= 0 ? ch : int(PortChannelCount());
}

bool CSiltaDeviceKW57::IsInput(int ch) const {
    const auto r = Route(ch);
    return r.set && r.set->IsInput(r.local);
}

int CSiltaDeviceKW57::GetIndexInGroup(int ch) const {
    const auto r = Route(ch);
    if (!r.set) return neutral::kIndexInGroup;
    const int own = r.set->GetIndexInGroup(r.local);
    // A channel that is neither input nor output (an empty slot, an unused half) has
    // no index; adding the ports before it would alias a real channel's index.
    if (own < 0) return neutral::kIndexInGroup;
    const bool input = r.set->IsInput(r.local);
    int before = 0;
    // Only ports before this one are counted, and in the channel's own direction. If port 0 has 8
    // inputs, an input with index 4 in port 1 gets device index 12.
    for (int p = 0; p < ch / kPortChannels; ++p) before += int(input ? PortIn(p) : PortOut(p));
    return before + own;
}

int CSiltaDeviceKW57::GetConnectorKind(int ch) const {
    const auto r = Route(ch);
    return r.set ? r.set->GetConnectorKind(r.local) : neutral::kConnectorKind;
}

// ---- Script.

void CSiltaDeviceKW57::WriteKW57Lines(std::u16string& out) const {
    AppendRs485InputLine(out, Settings());
    AppendRs485PortLines(out, Settings());
    AppendVideoLine(out, Settings());
    AppendPortLines(out, Settings(), GetPortCount());
    WriteInputChannelsScript(out);
    WriteOutputChannelsScript(out);
}

void CSiltaDeviceKW57::WriteDeviceScript(std::u16string& out) const {
    CSiltaDevice::WriteDeviceScript(out);
    WriteKW57Lines(out);
}

void CSiltaDeviceKW57E::WriteDeviceScript(std::u16string& out) const {
    CSiltaDevice::WriteDeviceScript(out);
    // The clock source belongs between the common and the shared lines, so this override calls
    // both parts itself instead of extending the base class version.
    AppendClockSourceLine(out, Settings(), true);
    WriteKW57Lines(out);
}

}  // namespace silta
