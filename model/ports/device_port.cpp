#include "model/ports/device_port.h"

#include <algorithm>

#include "model/traits/device_type_traits.h"
#include "platform/post_target.h"
#include "platform/process_kind.h"

namespace silta {
namespace {

bool IsEmptySlot(const CSiltaModuleCode& code) {
    return code.kind == CSiltaModuleCode::kNoCard || code.layout == CSiltaModuleCode::kNoCard;
}

// Card kinds that always put their inputs first, whatever the layout.
bool IsInputsFirstKind(uint8_t kind) { return kind == 14 || kind == 15 || kind == 18; }
constexpr uint8_t kOutputsFirstKind = 16;
bool IsZ4rKind(uint8_t kind) { return (kind >= 3 && kind <= 13) || kind == 17; }

// Models whose port group follows channels of their own; partner indexes sent to the
// main window count those first.
bool HasChannelsAheadOfPorts(DeviceTypeCode type) { return IsMadiFxType(type); }

int8_t AddSaturated(int8_t value, int delta) {
    return static_cast<int8_t>(std::clamp(value + delta, -128, 127));
}

}  // namespace

CSiltaPortCounts GetPortLayoutCounts(uint8_t layout) {
    switch (layout) {
    case 0: return {16, 0};
    case 1: return {0, 16};
    case 2: case 3: return {8, 8};
    case 4: case 5: return {8, 0};
    case 6: case 7: return {0, 8};
    case 8: return {4, 4};
    default: return {0, 0};
    }
}

void CSiltaDevicePort::ApplyModuleCode() {
    if (!code_ || IsEmptySlot(*code_)) {
        SetCounts(0, 0);
        return;
    }
    const auto counts = GetPortLayoutCounts(code_->layout);
    const uint8_t k = code_->kind;
    const uint8_t l = code_->layout;
    if ((k == 4 || k == 5) && (l == 0 || (l >= 2 && l <= 5)))
        SetLayout(counts.inputs, counts.outputs);
    else
        SetCounts(counts.inputs, counts.outputs);
}

int CSiltaDevicePort::InputBase() const {
    if (!code_) return -1;
    const uint8_t k = code_->kind;
    if (IsInputsFirstKind(k)) return 0;
    if (k == kOutputsFirstKind) return static_cast<int>(Outputs());
    switch (code_->layout) {
    case 0: case 2: case 4: return 0;
    case 3: return IsZ4rKind(k) ? 0 : static_cast<int>(Outputs());
    case 5: return 8;
    default: return -1;
    }
}

int CSiltaDevicePort::OutputBase() const {
    if (!code_) return -1;
    const uint8_t k = code_->kind;
    if (IsInputsFirstKind(k)) return static_cast<int>(Inputs());
    if (k == kOutputsFirstKind) return 0;
    switch (code_->layout) {
    case 2: return static_cast<int>(Inputs());
    case 1: case 3: case 7: return IsZ4rKind(k) ? static_cast<int>(Inputs()) : 0;
    case 6: return 8;
    default: return -1;
    }
}

// An input is a channel inside the range its layout gives the inputs, so that every
// input has an index: a layout that leaves part of the card unused (an 8-output card
// laid out "outputs first") claims no inputs there.
bool CSiltaDevicePort::IsInput(int ch) const {
    if (!Record(ch) || ch >= kChannels) return false;
    const int base = InputBase();
    return base >= 0 && ch >= base && static_cast<uint32_t>(ch - base) < Inputs();
}

int CSiltaDevicePort::InputToChannel(int n) const {
    const int base = InputBase();
    if (base < 0 || n < 0 || static_cast<uint32_t>(n) >= Inputs()) return kInvalidChannel;
    const int ch = base + n;
    return Record(ch) && ch < kChannels ? ch : kInvalidChannel;
}

int CSiltaDevicePort::OutputToChannel(int n) const {
    const int base = OutputBase();
    if (base < 0 || n < 0 || static_cast<uint32_t>(n) >= Outputs()) return kInvalidChannel;
    const int ch = base + n;
    return Record(ch) && ch < kChannels ? ch : kInvalidChannel;
}

// The inverse of the two mappings above: the plain set's "ch, or ch - inputs" would
// misnumber the layouts that put only inputs or only outputs on the upper half.
int CSiltaDevicePort::GetIndexInGroup(int ch) const {
    if (IsInput(ch)) return ch - InputBase();
    if (!Record(ch) || ch >= kChannels) return neutral::kIndexInGroup;
    const int base = OutputBase();
    if (base >= 0 && ch >= base && static_cast<uint32_t>(ch - base) < Outputs()) return ch - base;
    return neutral::kIndexInGroup;
}

uint8_t CSiltaDevicePort::GetGainStep(int ch) const {
    if (!Record(ch) || !code_) return neutral::kGainStep;
    switch (code_->kind) {
    case 1: return 10;
    case 2: return 1;
    default: return 0;
    }
}

bool CSiltaDevicePort::HasGain(int ch) const { return Record(ch) && GetConnectorKind(ch) != 0; }

int CSiltaDevicePort::GetConnectorKind(int ch) const {
    if (!Record(ch) || ch >= kChannels || !code_) return neutral::kConnectorKind;
    const bool in = IsInput(ch);
    const bool low = ch < 8;
    const uint8_t l = code_->layout;
    switch (code_->kind) {
    case 1: return in ? 1 : 2;
    case 2: return in ? 3 : 2;
    case 4: return l != 0 ? (in ? 5 : 0) : (low ? 0 : 5);
    case 5: return l != 0 ? (in ? 6 : 0) : (low ? 0 : 6);
    case 6: return l == 1 ? (low ? 0 : 7) : (in ? 0 : 7);
    case 7: case 8: return 5;
    case 9: return low ? 5 : 6;
    case 10: return in ? 5 : 7;
    case 11: return 6;
    case 12: return in ? 6 : 7;
    case 13: return 7;
    case 14: return low ? 5 : 0;
    case 15: return low ? 6 : 0;
    case 16: return low ? 7 : 0;
    case 0: case 3: case 17: case 18: return 0;
    default: return neutral::kConnectorKind;
    }
}

bool CSiltaDevicePort::IsDualMic() const { return code_ && code_->kind == kDualMicKind; }

int CSiltaDevicePort::PartnerOf(int ch) const {
    if (!IsDualMic() || !Record(ch) || ch >= kChannels) return -1;
    const int p = ch < 8 ? ch + 8 : ch - 8;
    return Record(p) ? p : -1;
}

const CSiltaChannelRecord* CSiltaDevicePort::PlainRecord(int ch) const {
    return IsDualMic() ? nullptr : CSiltaChannelSet::PlainRecord(ch);
}

uint8_t CSiltaDevicePort::GetPartnerFlags(int ch) const {
    const int p = PartnerOf(ch);
    return p >= 0 ? GetFlags(p) : neutral::kByte;
}

void CSiltaDevicePort::SetPhantom(int ch, uint8_t value) {
    auto* r = Record(ch);
    if (!r) return;
    r->phantom = value;
    const int p = PartnerOf(ch);
    if (p < 0) return;
    auto* partner = Record(p);
    if (partner->phantom == value) return;
    partner->phantom = value;
    NotifyPartnerChanged(p);
}

void CSiltaDevicePort::SetPad(int ch, uint8_t value) {
    auto* r = Record(ch);
    if (!r) return;
    r->pad = value;
    const int p = PartnerOf(ch);
    if (p < 0) return;
    auto* partner = Record(p);
    if (partner->pad == value) return;
    partner->pad = value;
    // Saturated: a gain near the byte's end would otherwise wrap to the other end.
    partner->gain = AddSaturated(partner->gain, value ? -kPadGainStep : kPadGainStep);
    NotifyPartnerChanged(p);
}

// Posted, never sent: the caller may hold the network lock that the window thread
// waits for.
void CSiltaDevicePort::NotifyPartnerChanged(int partner) const {
    if (!owner_ || owner_->IsApplyingUpdate() || IsServerProcess()) return;
    const intptr_t base = HasChannelsAheadOfPorts(owner_->GetPortOwnerTypeCode()) ? owner_->GetPortOwnerChannelCount() : 0;
    PostToMain(PostMessageId::ChannelSettingsChanged, owner_->GetPortOwnerId(), base + offset_ + partner);
}

}  // namespace silta
