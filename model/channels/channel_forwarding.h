#pragma once
// The per-channel operations of a channel space whose channels live in other sets (a
// device's owned set, the card ports of a port group, a routed model's ports and
// streams), written once over one locate step.
//
// Derived supplies `Locate(ch) const`, which answers with a place: `set` (null for a
// channel that lives nowhere, which then gets the neutral values) and `local`, ch's
// index in that set; a place may also say whether the set answers for the analog
// values (`analog`: gain, phantom, PAD, partner flags) and for the gain limits
// (`gainLimits`), where CSiltaChannelPlace answers yes to both at compile time. Every
// located set is a member of the object, so a setter may write through it. Derived is
// a template argument rather than a virtual call so that each class's locate step
// inlines into the accessors; each class instantiates its own copy once (extern
// template in its header). The counts, the mappings and GetAllFlags stay with Derived,
// as does anything else that is not the located set's answer.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/channels/channel_set_interface.h"

namespace silta {

// Where a channel lives in a space that takes every value from the set that holds it.
template <class Set>
struct CSiltaChannelPlace {
    const Set* set = nullptr;  // null: the channel exists nowhere
    int local = -1;
    static constexpr bool analog = true;
    static constexpr bool gainLimits = true;
};

template <class Derived, class Base>
class CSiltaForwardedChannels : public Base {
public:
    using Base::Base;
    using Base::SetName;

    int8_t GetGain(int ch) const override {
        return Analog(ch, neutral::kGain, [](auto& s, int k) { return s.GetGain(k); });
    }
    // A channel that lives nowhere, or past its set's channels, has no source: the
    // caller's record never passes for one.
    void GetSource(int ch, CSiltaChannelSource& out) const override {
        out = CSiltaChannelSource{};
        if (const auto p = At(ch); p.set) p.set->GetSource(p.local, out);
    }
    int8_t GetLevel(int ch) const override {
        return Get(ch, neutral::kLevel, [](auto& s, int k) { return s.GetLevel(k); });
    }
    uint8_t GetPhantom(int ch) const override {
        return Analog(ch, neutral::kByte, [](auto& s, int k) { return s.GetPhantom(k); });
    }
    uint8_t GetPad(int ch) const override {
        return Analog(ch, neutral::kByte, [](auto& s, int k) { return s.GetPad(k); });
    }
    uint8_t GetFlags(int ch) const override {
        return Get(ch, neutral::kByte, [](auto& s, int k) { return s.GetFlags(k); });
    }
    uint8_t GetPartnerFlags(int ch) const override {
        return Analog(ch, neutral::kByte, [](auto& s, int k) { return s.GetPartnerFlags(k); });
    }
    bool IsInput(int ch) const override {
        return Get(ch, false, [](auto& s, int k) { return s.IsInput(k); });
    }
    bool HasGain(int ch) const override {
        return Analog(ch, false, [](auto& s, int k) { return s.HasGain(k); });
    }
    uint8_t GetGainStep(int ch) const override {
        return Limit(ch, neutral::kGainStep, [](auto& s, int k) { return s.GetGainStep(k); });
    }
    uint8_t GetExtra(int ch) const override {
        return Get(ch, neutral::kByte, [](auto& s, int k) { return s.GetExtra(k); });
    }
    int8_t GetGainMin(int ch) const override {
        return Limit(ch, neutral::kGainLimit, [](auto& s, int k) { return s.GetGainMin(k); });
    }
    int8_t GetGainMax(int ch) const override {
        return Limit(ch, neutral::kGainLimit, [](auto& s, int k) { return s.GetGainMax(k); });
    }
    int GetIndexInGroup(int ch) const override {
        return Get(ch, neutral::kIndexInGroup, [](auto& s, int k) { return s.GetIndexInGroup(k); });
    }
    std::u16string GetName(int ch) const override {
        return Get(ch, std::u16string(), [](auto& s, int k) { return s.GetName(k); });
    }
    int GetConnectorKind(int ch) const override {
        return Get(ch, neutral::kConnectorKind, [](auto& s, int k) { return s.GetConnectorKind(k); });
    }
    uint8_t GetOverCount(int ch) const override {
        return Get(ch, neutral::kByte, [](auto& s, int k) { return s.GetOverCount(k); });
    }
    int8_t GetPeak(int ch) const override {
        return Get(ch, neutral::kPeak, [](auto& s, int k) { return s.GetPeak(k); });
    }
    uint8_t GetOverWarning(int ch) const override {
        return Get(ch, neutral::kByte, [](auto& s, int k) { return s.GetOverWarning(k); });
    }
    uint8_t GetOverFlag(int ch) const override {
        return Get(ch, neutral::kByte, [](auto& s, int k) { return s.GetOverFlag(k); });
    }

    // Gain, phantom and PAD are written only where the set answers for the analog values.
    void SetGain(int ch, int8_t value) override {
        Write(ch, true, [&](auto& s, int k) { s.SetGain(k, value); });
    }
    void SetPhantom(int ch, uint8_t value) override {
        Write(ch, true, [&](auto& s, int k) { s.SetPhantom(k, value); });
    }
    void SetPad(int ch, uint8_t value) override {
        Write(ch, true, [&](auto& s, int k) { s.SetPad(k, value); });
    }
    void SetName(int ch, std::u16string_view text) override {
        Write(ch, false, [&](auto& s, int k) { s.SetName(k, text); });
    }
    void SetSource(int ch, const CSiltaChannelSource& source) override {
        Write(ch, false, [&](auto& s, int k) { s.SetSource(k, source); });
    }
    void SetFlags(int ch, uint8_t bits) override {
        Write(ch, false, [&](auto& s, int k) { s.SetFlags(k, bits); });
    }
    void ClearFlags(int ch, uint8_t bits) override {
        Write(ch, false, [&](auto& s, int k) { s.ClearFlags(k, bits); });
    }
    void AddLevelSample(int ch, int8_t reading) override {
        Write(ch, false, [&](auto& s, int k) { s.AddLevelSample(k, reading); });
    }
    void SetExtra(int ch, uint8_t value) override {
        Write(ch, false, [&](auto& s, int k) { s.SetExtra(k, value); });
    }
    void ResetLevel(int ch, bool resetPeak) override {
        Write(ch, false, [&](auto& s, int k) { s.ResetLevel(k, resetPeak); });
    }
    void SetOverFlag(int ch, uint8_t value) override {
        Write(ch, false, [&](auto& s, int k) { s.SetOverFlag(k, value); });
    }
    void SetLevelWindow(int ch, int n) override {
        Write(ch, false, [&](auto& s, int k) { s.SetLevelWindow(k, n); });
    }
    void SetPeak(int ch, int8_t value) override {
        Write(ch, false, [&](auto& s, int k) { s.SetPeak(k, value); });
    }

private:
    auto At(int ch) const { return static_cast<const Derived*>(this)->Locate(ch); }

    template <class T, class F>
    T Get(int ch, T none, F read) const {
        const auto p = At(ch);
        return p.set ? T(read(*p.set, p.local)) : none;
    }
    template <class T, class F>
    T Analog(int ch, T none, F read) const {
        const auto p = At(ch);
        return p.set && p.analog ? T(read(*p.set, p.local)) : none;
    }
    template <class T, class F>
    T Limit(int ch, T none, F read) const {
        const auto p = At(ch);
        return p.set && p.gainLimits ? T(read(*p.set, p.local)) : none;
    }
    template <class F>
    void Write(int ch, bool analogOnly, F write) {
        const auto p = At(ch);
        if (!p.set || (analogOnly && !p.analog)) return;
        using Set = std::remove_const_t<std::remove_pointer_t<decltype(p.set)>>;
        write(*const_cast<Set*>(p.set), p.local);
    }
};

}  // namespace silta
