/*
 * Decides whether a configured device and a scanned record, or two configured devices, describe
 * the same setup, and turns the outcome into a reason to refuse a write. Both sources are first
 * reduced to one view, so a single comparison serves them all. CompareWithRing settles presence
 * and type before it looks at the setup, and RefusesWrite then applies the forced exception to its
 * result.
 */
#include "model/scan/ring_comparison.h"

#include <algorithm>

#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

constexpr uint8_t kRingUndefinedPair = 0xFE;
constexpr uint8_t kRingDisabledStream = 0xFF;

bool RingPairUndefined(const CSiltaModuleCode& pair) {
    return pair.kind == kRingUndefinedPair || pair.layout == kRingUndefinedPair;
}

bool RingPairsAgree(const CSiltaModuleCode& a, const CSiltaModuleCode& b) {
    // Undefined pairs agree even when their bytes differ: {0xFE, 3} matches {1, 0xFE}. An
    // undefined pair never matches a defined one.
    return a == b || (RingPairUndefined(a) && RingPairUndefined(b));
}

bool RingStreamsAgree(const CSiltaStreamEntry& a, const CSiltaStreamEntry& b) {
    return (a.standard == kRingDisabledStream && b.standard == kRingDisabledStream) || a == b;
}

// The parts of a device's setup that decide whether two descriptions name one device.
struct RingSetupView {
    DeviceTypeCode type;
    // The pointers borrow from the device or record, so a view must not outlive its source.
    const CSiltaModuleCode* ports;
    const CSiltaStreamTable* madi;
    const CSiltaStreamTable* madiCat;
    const CSiltaConsoleCard* card;
};

RingSetupView RingViewOf(const CSiltaDevice& d) {
    return {d.typeCode, d.modules.data(), &d.madiStreams, &d.madiCatStreams, &d.consoleCard};
}

RingSetupView RingViewOf(const CSiltaDeviceScanRecord& r) {
    return {r.typeCode, r.ports.data(), &r.madiStreams, &r.madiCatStreams, &r.consoleCard};
}

bool RingSetupsMatch(const RingSetupView& a, const RingSetupView& b, int portCount, bool typesOnly) {
    if (a.type != b.type) return false;
    if (typesOnly) return true;
    // The clamp keeps the index inside a record's 16 ports; a count of zero or less compares no
    // ports.
    const int ports = std::clamp(portCount, 0, CSiltaDeviceScanRecord::kPortCount);
    for (int i = 0; i < ports; ++i)
        if (!RingPairsAgree(a.ports[i], b.ports[i])) return false;
    // The types are equal by this point, so the stream counts of `a` hold for `b` too.
    const int madi = std::clamp(GetMadiStreamCount(a.type), 0, CSiltaStreamTable::kEntryCount);
    for (int i = 0; i < madi; ++i)
        if (!RingStreamsAgree(a.madi->entries[size_t(i)], b.madi->entries[size_t(i)])) return false;
    const int cat = std::clamp(GetMadiCatStreamCount(a.type), 0, CSiltaStreamTable::kEntryCount);
    for (int i = 0; i < cat; ++i)
        if (!RingStreamsAgree(a.madiCat->entries[size_t(i)], b.madiCat->entries[size_t(i)])) return false;
    if (HasConsoleCard(a.type) && !(*a.card == *b.card)) return false;
    return true;
}

}  // namespace

bool DeviceMatchesRecord(const CSiltaDevice& device, const CSiltaDeviceScanRecord& record, bool typesOnly) {
    // The port count comes from the device; the record's ports beyond it are not compared.
    return RingSetupsMatch(RingViewOf(device), RingViewOf(record), device.GetPortCount(), typesOnly);
}

bool DevicesMatch(const CSiltaDevice& a, const CSiltaDevice& b) {
    return RingSetupsMatch(RingViewOf(a), RingViewOf(b), a.GetPortCount(), false);
}

RingDifference CompareWithRing(const CSiltaDevice* sent, const CSiltaDeviceScanRecord& found, bool typesOnly) {
    const bool present = found.present != 0;
    if (!sent) return present ? RingDifference::kNotSent : RingDifference::kNone;
    if (!present) return RingDifference::kAbsent;
    // Testing the type first means a later mismatch can only be the setup, so kSetup never comes
    // out of a types-only check.
    if (sent->typeCode != found.typeCode) return RingDifference::kType;
    return DeviceMatchesRecord(*sent, found, typesOnly) ? RingDifference::kNone : RingDifference::kSetup;
}

bool RefusesWrite(RingDifference difference, const RingCheck& check) {
    if (difference == RingDifference::kNone) return false;
    // Forcing lifts kNotSent alone; kAbsent, kType and kSetup still refuse.
    return !(check.forced && difference == RingDifference::kNotSent);
}

}  // namespace silta
