/*
 * Presents the card ports as one run of channels, 16 per port, and finds the port behind a group
 * channel. AttachOwner comes first: BindPort takes a port's module code from the owner, and
 * without an owner the group has no channels. The group's length is worked out from the owner's
 * codes at each call, while input and output numbering uses the counts the ports hold.
 */
#include "model/ports/device_port_tova.h"

namespace silta {
namespace {
constexpr int kTovaPortChannels = CSiltaDevicePort::kChannels;

bool IsEquipped(const CSiltaModuleCode* code) {
    return code && code->kind != CSiltaModuleCode::kNoCard && code->layout != CSiltaModuleCode::kNoCard;
}
}  // namespace

void CSiltaDevicePortTova::AttachOwner(const ISiltaPortOwner* owner) {
    owner_ = owner;
    for (int i = 0; i < kPortCount; ++i) {
        ports_[static_cast<size_t>(i)].SetOwner(owner);
        ports_[static_cast<size_t>(i)].SetChannelOffset(kTovaPortChannels * i);
    }
}

bool CSiltaDevicePortTova::AllocatePorts() {
    bool ok = true;
    // Allocate stands left of && so that the remaining ports still get their records after one has
    // failed; the other order would skip them.
    for (auto& port : ports_) ok = port.Allocate(kTovaPortChannels) && ok;
    return ok;
}

void CSiltaDevicePortTova::BindPort(int i) {
    if (i < 0 || i >= kPortCount) return;
    auto& port = ports_[static_cast<size_t>(i)];
    port.AttachModuleCode(owner_ ? owner_->GetPortOwnerModuleCode(i) : nullptr);
    port.ApplyModuleCode();
}

int CSiltaDevicePortTova::RemapTovaChannel(int ch) const {
    const auto* port = Locate(ch).set;
    if (!port) return ch;
    const auto* code = port->GetModuleCode();
    // Bit 3 selects the half within a port's 16 channels, so the flip never leaves the port:
    // channel 18 (port 1, index 2) becomes 26 (port 1, index 10), and 26 goes back to 18.
    if (code && (code->kind == 1 || code->kind == 2) && code->layout == 3) return ch ^ 8;
    return ch;
}

CSiltaChannelPlace<CSiltaDevicePort> CSiltaDevicePortTova::Locate(int ch) const {
    if (ch < 0 || static_cast<uint32_t>(ch) >= GetChannelCount(kAllChannelsKind)) return {};
    return {&ports_[static_cast<size_t>(ch / kTovaPortChannels)], ch % kTovaPortChannels};
}

const CSiltaChannelRecord* CSiltaDevicePortTova::PlainRecord(int ch) const {
    const auto p = Locate(ch);
    return p.set ? p.set->PlainRecord(p.local) : nullptr;
}

uint32_t CSiltaDevicePortTova::GetChannelCount(int) const {
    if (!owner_) return 0;
    // Searching from the top lets empty slots below the highest card keep their 16 channels: cards
    // in ports 0 and 2 alone give 48.
    for (int i = kPortCount - 1; i >= 0; --i)
        if (IsEquipped(owner_->GetPortOwnerModuleCode(i))) return static_cast<uint32_t>(kTovaPortChannels * (i + 1));
    return 0;
}

uint32_t CSiltaDevicePortTova::GetInputCount(int) const {
    uint32_t n = 0;
    for (const auto& port : ports_) n += port.GetInputCount(kAllChannelsKind);
    return n;
}

uint32_t CSiltaDevicePortTova::GetOutputCount(int) const {
    uint32_t n = 0;
    for (const auto& port : ports_) n += port.GetOutputCount(kAllChannelsKind);
    return n;
}

uint32_t CSiltaDevicePortTova::GetAllFlags() const {
    uint32_t all = 0;
    for (const auto& port : ports_) all |= port.GetAllFlags();
    return all;
}

int CSiltaDevicePortTova::MapAcrossPorts(int n, bool inputs) const {
    if (n < 0) return kInvalidChannel;
    uint32_t before = 0;
    for (int b = 0; b < kPortCount; ++b) {
        const auto& port = ports_[static_cast<size_t>(b)];
        const uint32_t count = inputs ? port.GetInputCount(kAllChannelsKind) : port.GetOutputCount(kAllChannelsKind);
        // The ports passed so far hold at most n entries, so the unsigned subtraction cannot wrap.
        // With 8 inputs in port 0 and 16 in port 1, input 10 skips port 0 and becomes local input
        // 2 of port 1.
        if (static_cast<uint32_t>(n) - before < count) {
            const int local = static_cast<int>(static_cast<uint32_t>(n) - before);
            const int c = inputs ? port.InputToChannel(local) : port.OutputToChannel(local);
            // A port that cannot place the index must not hand out its neighbour's
            // channel 0.
            if (c < 0 || c >= kTovaPortChannels) return kInvalidChannel;
            const int ch = kTovaPortChannels * b + c;
            return static_cast<uint32_t>(ch) < GetChannelCount(kAllChannelsKind) ? ch : kInvalidChannel;
        }
        before += count;
    }
    return kInvalidChannel;
}

int CSiltaDevicePortTova::InputToChannel(int n) const { return MapAcrossPorts(n, true); }
int CSiltaDevicePortTova::OutputToChannel(int n) const { return MapAcrossPorts(n, false); }

int CSiltaDevicePortTova::GetIndexInGroup(int ch) const {
    const auto [port, local] = Locate(ch);
    if (!port) return neutral::kIndexInGroup;
    const int own = port->GetIndexInGroup(local);
    if (own < 0) return neutral::kIndexInGroup;
    const bool in = port->IsInput(local);
    int before = 0;
    // Only ports ahead of this one add to the index, in the channel's own direction: with 8 inputs
    // in port 0, local input 2 of port 1 gets index 10.
    for (int q = 0; q < ch / kTovaPortChannels; ++q) {
        const auto& p = ports_[static_cast<size_t>(q)];
        before += static_cast<int>(in ? p.GetInputCount(kAllChannelsKind) : p.GetOutputCount(kAllChannelsKind));
    }
    return before + own;
}

template class CSiltaForwardedChannels<CSiltaDevicePortTova, ISiltaChannelSet>;

}  // namespace silta
