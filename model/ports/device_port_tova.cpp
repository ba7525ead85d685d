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
    int local = 0;
    const auto* port = PortOf(ch, local);
    if (!port) return ch;
    const auto* code = port->GetModuleCode();
    if (code && (code->kind == 1 || code->kind == 2) && code->layout == 3) return ch ^ 8;
    return ch;
}

const CSiltaDevicePort* CSiltaDevicePortTova::PortOf(int ch, int& local) const {
    if (ch < 0 || static_cast<uint32_t>(ch) >= GetChannelCount(kAllChannelsKind)) return nullptr;
    local = ch % kTovaPortChannels;
    return &ports_[static_cast<size_t>(ch / kTovaPortChannels)];
}

CSiltaDevicePort* CSiltaDevicePortTova::PortOf(int ch, int& local) {
    return const_cast<CSiltaDevicePort*>(static_cast<const CSiltaDevicePortTova*>(this)->PortOf(ch, local));
}

const CSiltaChannelRecord* CSiltaDevicePortTova::PlainRecord(int ch) const {
    int local = 0;
    const auto* port = PortOf(ch, local);
    return port ? port->PlainRecord(local) : nullptr;
}

uint32_t CSiltaDevicePortTova::GetChannelCount(int) const {
    if (!owner_) return 0;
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
    int local = 0;
    const auto* port = PortOf(ch, local);
    if (!port) return neutral::kIndexInGroup;
    const int own = port->GetIndexInGroup(local);
    if (own < 0) return neutral::kIndexInGroup;
    const bool in = port->IsInput(local);
    int before = 0;
    for (int q = 0; q < ch / kTovaPortChannels; ++q) {
        const auto& p = ports_[static_cast<size_t>(q)];
        before += static_cast<int>(in ? p.GetInputCount(kAllChannelsKind) : p.GetOutputCount(kAllChannelsKind));
    }
    return before + own;
}

// Everything else goes to the port that holds the channel.

int8_t CSiltaDevicePortTova::GetGain(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetGain(k) : neutral::kGain;
}

void CSiltaDevicePortTova::GetSource(int ch, CSiltaChannelSource& out) const {
    int k = 0;
    if (const auto* p = PortOf(ch, k)) p->GetSource(k, out);
}

int8_t CSiltaDevicePortTova::GetLevel(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetLevel(k) : neutral::kLevel;
}

uint8_t CSiltaDevicePortTova::GetPhantom(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetPhantom(k) : neutral::kByte;
}

uint8_t CSiltaDevicePortTova::GetPad(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetPad(k) : neutral::kByte;
}

uint8_t CSiltaDevicePortTova::GetFlags(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetFlags(k) : neutral::kByte;
}

uint8_t CSiltaDevicePortTova::GetPartnerFlags(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetPartnerFlags(k) : neutral::kByte;
}

void CSiltaDevicePortTova::SetGain(int ch, int8_t value) {
    int k = 0;
    if (auto* p = PortOf(ch, k)) p->SetGain(k, value);
}

void CSiltaDevicePortTova::SetName(int ch, std::u16string_view text) {
    int k = 0;
    if (auto* p = PortOf(ch, k)) p->SetName(k, text);
}

void CSiltaDevicePortTova::SetPhantom(int ch, uint8_t value) {
    int k = 0;
    if (auto* p = PortOf(ch, k)) p->SetPhantom(k, value);
}

void CSiltaDevicePortTova::SetPad(int ch, uint8_t value) {
    int k = 0;
    if (auto* p = PortOf(ch, k)) p->SetPad(k, value);
}

void CSiltaDevicePortTova::SetSource(int ch, const CSiltaChannelSource& source) {
    int k = 0;
    if (auto* p = PortOf(ch, k)) p->SetSource(k, source);
}

void CSiltaDevicePortTova::SetFlags(int ch, uint8_t bits) {
    int k = 0;
    if (auto* p = PortOf(ch, k)) p->SetFlags(k, bits);
}

void CSiltaDevicePortTova::ClearFlags(int ch, uint8_t bits) {
    int k = 0;
    if (auto* p = PortOf(ch, k)) p->ClearFlags(k, bits);
}

void CSiltaDevicePortTova::AddLevelSample(int ch, int8_t reading) {
    int k = 0;
    if (auto* p = PortOf(ch, k)) p->AddLevelSample(k, reading);
}

bool CSiltaDevicePortTova::IsInput(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p && p->IsInput(k);
}

bool CSiltaDevicePortTova::HasGain(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p && p->HasGain(k);
}

void CSiltaDevicePortTova::SetExtra(int ch, uint8_t value) {
    int k = 0;
    if (auto* p = PortOf(ch, k)) p->SetExtra(k, value);
}

uint8_t CSiltaDevicePortTova::GetGainStep(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetGainStep(k) : neutral::kGainStep;
}

uint8_t CSiltaDevicePortTova::GetExtra(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetExtra(k) : neutral::kByte;
}

int8_t CSiltaDevicePortTova::GetGainMin(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetGainMin(k) : neutral::kGainLimit;
}

int8_t CSiltaDevicePortTova::GetGainMax(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetGainMax(k) : neutral::kGainLimit;
}

std::u16string CSiltaDevicePortTova::GetName(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetName(k) : std::u16string();
}

void CSiltaDevicePortTova::ResetLevel(int ch, bool resetPeak) {
    int k = 0;
    if (auto* p = PortOf(ch, k)) p->ResetLevel(k, resetPeak);
}

int CSiltaDevicePortTova::GetConnectorKind(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetConnectorKind(k) : neutral::kConnectorKind;
}

uint8_t CSiltaDevicePortTova::GetOverCount(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetOverCount(k) : neutral::kByte;
}

void CSiltaDevicePortTova::SetOverFlag(int ch, uint8_t value) {
    int k = 0;
    if (auto* p = PortOf(ch, k)) p->SetOverFlag(k, value);
}

int8_t CSiltaDevicePortTova::GetPeak(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetPeak(k) : neutral::kPeak;
}

uint8_t CSiltaDevicePortTova::GetOverWarning(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetOverWarning(k) : neutral::kByte;
}

uint8_t CSiltaDevicePortTova::GetOverFlag(int ch) const {
    int k = 0;
    const auto* p = PortOf(ch, k);
    return p ? p->GetOverFlag(k) : neutral::kByte;
}

void CSiltaDevicePortTova::SetLevelWindow(int ch, int n) {
    int k = 0;
    if (auto* p = PortOf(ch, k)) p->SetLevelWindow(k, n);
}

void CSiltaDevicePortTova::SetPeak(int ch, int8_t value) {
    int k = 0;
    if (auto* p = PortOf(ch, k)) p->SetPeak(k, value);
}

}  // namespace silta
