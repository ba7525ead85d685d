#include "model/models/kw57_routed_device.h"

#include <algorithm>

namespace silta {

uint32_t StreamChannelCount(const CSiltaStreamEntry& entry, const CSiltaDevicePortMADI& port) {
    if (entry.standard == CSiltaStreamEntry::kDisabled) return 0;
    return std::min<uint32_t>(entry.channels, port.GetChannelCount(kAllChannelsKind));
}

bool AllocateStreamPort(CSiltaDevicePortMADI& port, uint32_t records) {
    const bool ok = port.Allocate(records);
    port.SetStreamChannelCount(ok ? records : 0);
    return ok;
}

ISiltaChannelSet* CSiltaDeviceRouted::Writable(int ch, int& local, bool analogOnly) {
    const CSiltaChannelRoute r = Route(ch);
    if (!r.set || (analogOnly && !r.analog)) return nullptr;
    local = r.local;
    // Every routed set is a member of this (non-const) device.
    return const_cast<ISiltaChannelSet*>(r.set);
}

int8_t CSiltaDeviceRouted::GetGain(int ch) const {
    const auto r = Route(ch);
    return r.set && r.analog ? r.set->GetGain(r.local) : neutral::kGain;
}

void CSiltaDeviceRouted::GetSource(int ch, CSiltaChannelSource& out) const {
    const auto r = Route(ch);
    if (r.set) r.set->GetSource(r.local, out);
}

int8_t CSiltaDeviceRouted::GetLevel(int ch) const {
    const auto r = Route(ch);
    return r.set ? r.set->GetLevel(r.local) : neutral::kLevel;
}

uint8_t CSiltaDeviceRouted::GetPhantom(int ch) const {
    const auto r = Route(ch);
    return r.set && r.analog ? r.set->GetPhantom(r.local) : neutral::kByte;
}

uint8_t CSiltaDeviceRouted::GetPad(int ch) const {
    const auto r = Route(ch);
    return r.set && r.analog ? r.set->GetPad(r.local) : neutral::kByte;
}

uint8_t CSiltaDeviceRouted::GetFlags(int ch) const {
    const auto r = Route(ch);
    return r.set ? r.set->GetFlags(r.local) : neutral::kByte;
}

uint8_t CSiltaDeviceRouted::GetPartnerFlags(int ch) const {
    const auto r = Route(ch);
    return r.set && r.analog ? r.set->GetPartnerFlags(r.local) : neutral::kByte;
}

void CSiltaDeviceRouted::SetGain(int ch, int8_t value) {
    int k = 0;
    if (auto* s = Writable(ch, k, true)) s->SetGain(k, value);
}

void CSiltaDeviceRouted::SetName(int ch, std::u16string_view text) {
    int k = 0;
    if (auto* s = Writable(ch, k, false)) s->SetName(k, text);
}

void CSiltaDeviceRouted::SetPhantom(int ch, uint8_t value) {
    int k = 0;
    if (auto* s = Writable(ch, k, true)) s->SetPhantom(k, value);
}

void CSiltaDeviceRouted::SetPad(int ch, uint8_t value) {
    int k = 0;
    if (auto* s = Writable(ch, k, true)) s->SetPad(k, value);
}

void CSiltaDeviceRouted::SetSource(int ch, const CSiltaChannelSource& source) {
    int k = 0;
    if (auto* s = Writable(ch, k, false)) s->SetSource(k, source);
}

void CSiltaDeviceRouted::SetFlags(int ch, uint8_t bits) {
    int k = 0;
    if (auto* s = Writable(ch, k, false)) s->SetFlags(k, bits);
}

void CSiltaDeviceRouted::ClearFlags(int ch, uint8_t bits) {
    int k = 0;
    if (auto* s = Writable(ch, k, false)) s->ClearFlags(k, bits);
}

void CSiltaDeviceRouted::AddLevelSample(int ch, int8_t reading) {
    int k = 0;
    if (auto* s = Writable(ch, k, false)) s->AddLevelSample(k, reading);
}

bool CSiltaDeviceRouted::HasGain(int ch) const {
    const auto r = Route(ch);
    return r.set && r.analog && r.set->HasGain(r.local);
}

void CSiltaDeviceRouted::SetExtra(int ch, uint8_t value) {
    int k = 0;
    if (auto* s = Writable(ch, k, false)) s->SetExtra(k, value);
}

uint8_t CSiltaDeviceRouted::GetGainStep(int ch) const {
    const auto r = Route(ch);
    return r.set && r.gainLimits ? r.set->GetGainStep(r.local) : neutral::kGainStep;
}

uint8_t CSiltaDeviceRouted::GetExtra(int ch) const {
    const auto r = Route(ch);
    return r.set ? r.set->GetExtra(r.local) : neutral::kByte;
}

int8_t CSiltaDeviceRouted::GetGainMin(int ch) const {
    const auto r = Route(ch);
    return r.set && r.gainLimits ? r.set->GetGainMin(r.local) : neutral::kGainLimit;
}

int8_t CSiltaDeviceRouted::GetGainMax(int ch) const {
    const auto r = Route(ch);
    return r.set && r.gainLimits ? r.set->GetGainMax(r.local) : neutral::kGainLimit;
}

std::u16string CSiltaDeviceRouted::GetName(int ch) const {
    const auto r = Route(ch);
    return r.set ? r.set->GetName(r.local) : std::u16string();
}

void CSiltaDeviceRouted::ResetLevel(int ch, bool resetPeak) {
    int k = 0;
    if (auto* s = Writable(ch, k, false)) s->ResetLevel(k, resetPeak);
}

uint8_t CSiltaDeviceRouted::GetOverCount(int ch) const {
    const auto r = Route(ch);
    return r.set ? r.set->GetOverCount(r.local) : neutral::kByte;
}

void CSiltaDeviceRouted::SetOverFlag(int ch, uint8_t value) {
    int k = 0;
    if (auto* s = Writable(ch, k, false)) s->SetOverFlag(k, value);
}

int8_t CSiltaDeviceRouted::GetPeak(int ch) const {
    const auto r = Route(ch);
    return r.set ? r.set->GetPeak(r.local) : neutral::kPeak;
}

uint8_t CSiltaDeviceRouted::GetOverWarning(int ch) const {
    const auto r = Route(ch);
    return r.set ? r.set->GetOverWarning(r.local) : neutral::kByte;
}

uint8_t CSiltaDeviceRouted::GetOverFlag(int ch) const {
    const auto r = Route(ch);
    return r.set ? r.set->GetOverFlag(r.local) : neutral::kByte;
}

void CSiltaDeviceRouted::SetLevelWindow(int ch, int n) {
    int k = 0;
    if (auto* s = Writable(ch, k, false)) s->SetLevelWindow(k, n);
}

const CSiltaChannelRecord* CSiltaDeviceRouted::PlainRecord(int ch) const {
    const auto r = Route(ch);
    return r.set ? r.set->PlainRecord(r.local) : nullptr;
}

void CSiltaDeviceRouted::SetPeak(int ch, int8_t value) {
    int k = 0;
    if (auto* s = Writable(ch, k, false)) s->SetPeak(k, value);
}

}  // namespace silta
