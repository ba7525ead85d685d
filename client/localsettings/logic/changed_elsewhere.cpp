#include "client/localsettings/logic/changed_elsewhere.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "model/settings/device_value_coding.h"
#include "model/traits/video_sync_offset.h"

namespace silta {
namespace {

using Record = CSiltaLocalSettings;

// How the values of a kind are named: the name alone, numbered from 1, or as the MADI stream
// entries (2k the input of stream k, 2k + 1 its output).
enum class LsNaming : uint8_t { kAlone, kNumbered, kStream };

// One kind of value: `count` of them (the ports of a block, the bytes of an address), each
// compared and taken on its own.
struct CLsValueKind {
    LsField field;
    int count;
    const char16_t* name;
    LsNaming naming;
    bool (*same)(const Record& a, const Record& b, int i);
    void (*take)(Record& to, const Record& from, int i);
    // Value i of both records as the device holds them after a write in a mode (`same` when it
    // keeps every value as written).
    bool (*held)(const Record& a, const Record& b, int i, LsMode mode) = nullptr;

    bool Held(const Record& a, const Record& b, int i, LsMode mode) const {
        return held ? held(a, b, i, mode) : same(a, b, i);
    }

    std::u16string NameOf(int i) const {
        std::u16string text(name);
        const int number = naming == LsNaming::kStream ? i / 2 + 1 : i + 1;
        if (naming == LsNaming::kAlone) return text;
        for (char c : std::to_string(number)) text += char16_t(c);
        if (naming == LsNaming::kStream) text += i % 2 ? u" OUT" : u" IN";
        return text;
    }
};

// A kind whose values are plain members: `get` gives value i of a record.
template <auto get>
constexpr CLsValueKind Plain(LsField field, const char16_t* name, int count = 1, LsNaming naming = LsNaming::kAlone) {
    return {field, count, name, naming, [](const Record& a, const Record& b, int i) { return get(a, i) == get(b, i); },
            [](Record& to, const Record& from, int i) { get(to, i) = get(from, i); }};
}

// A plain kind the device keeps in a coding of its own: `kept` puts a value as the device
// holds it after a write.
template <auto get, auto kept>
constexpr CLsValueKind Kept(LsField field, const char16_t* name, int count, LsNaming naming) {
    CLsValueKind kind = Plain<get>(field, name, count, naming);
    kind.held = [](const Record& a, const Record& b, int i, LsMode mode) {
        return kept(a, i, mode, get(a, i)) == kept(b, i, mode, get(b, i));
    };
    return kind;
}

// A MADI row as its device holds it, at the record's rate.
CSiltaStreamEntry StreamAsKept(const Record& r, int, LsMode, const CSiltaStreamEntry& e) {
    return StreamEntryAsKept(r.globalSetup.system.sampleRate, e);
}

constexpr int kLsHj6PortPairs = 3;

// A port pair as its device holds it. The HJ6-TP's pairs share its ports block with its port
// setup, which a device-mode write sends after them.
CSiltaModuleCode ModuleAsKept(const Record& r, int i, LsMode mode, const CSiltaModuleCode& code) {
    if (HasHj6PortSetup(r.typeCode) && mode == LsMode::kDevice && i < kLsHj6PortPairs)
        return PortPairOf(Hj6PortBlock(r.auxPort), size_t(i));
    return ModuleCodeAsKept(code);
}

// The clock output phase as the device keeps it: ticks of the standard's sample clock within
// one frame, whatever unit the editor shows it in. A clock without video timing keeps none.
// The device counts a positive offset back from the frame's end, so it rounds half a tick
// down there, and a negative offset's size half up.
long long PhaseTicks(const CSiltaClockOutputSetup& c) {
    if (ConvertVideoSyncOffset(c.kind, 0.5, kSyncUnitFrames, kSyncUnitPixels) == 0) return 0;
    if (c.unit > kSyncUnitDegrees) return std::signbit(c.phase) ? -1 : 0;
    const double ticks = ConvertVideoSyncOffset(c.kind, c.phase, uint8_t(c.unit), kSyncUnitPixels);
    return ticks > 0 ? (long long)std::ceil(ticks - 0.5) : std::llround(ticks);
}

// The system setup without System Ethernet and the rate, which are values of their own.
CSiltaSystemSetup RingPart(const CSiltaSystemSetup& s) {
    CSiltaSystemSetup part = s;
    part.systemEthernet = 0;
    part.sampleRate = 0;
    return part;
}

constexpr int kLsSrcPorts = 8;

const CLsValueKind kLsValueKinds[] = {
    Plain<[](auto& r, int) -> auto& { return r.id; }>(LsField::kId, u"ID"),
    Plain<[](auto& r, int) -> auto& { return r.parentId; }>(LsField::kParentId, u"parent ID"),
    Plain<[](auto& r, int) -> auto& { return r.globalSetup.system.sampleRate; }>(LsField::kSampleRate, u"sample rate"),
    Plain<[](auto& r, int) -> auto& { return r.globalSetup.system.systemEthernet; }>(LsField::kSystemEthernet,
                                                                                     u"System Ethernet"),
    {LsField::kRingSetup, 1, u"ring setup", LsNaming::kAlone,
     [](const Record& a, const Record& b, int) { return RingPart(a.globalSetup.system) == RingPart(b.globalSetup.system); },
     [](Record& to, const Record& from, int) {
         CSiltaSystemSetup& s = to.globalSetup.system;
         const uint8_t systemEthernet = s.systemEthernet;
         const uint8_t rate = s.sampleRate;
         s = from.globalSetup.system;
         s.systemEthernet = systemEthernet;
         s.sampleRate = rate;
     }},
    Plain<[](auto& r, int) -> auto& { return r.globalSetup.inputMap; }>(LsField::kRingSetup, u"audio input map"),
    Plain<[](auto& r, int) -> auto& { return r.ethernet; }>(LsField::kLocalEthernet, u"Local Ethernet"),
    Plain<[](auto& r, int) -> auto& { return r.clockSource; }>(LsField::kClockSource, u"clock source"),
    Plain<[](auto& r, int) -> auto& { return r.masterPriority; }>(LsField::kMasterPriority, u"master priority"),
    Plain<[](auto& r, int) -> auto& { return r.termination; }>(LsField::kTermination, u"75 Ohm termination"),
    Plain<[](auto& r, int) -> auto& { return r.clockOutput.kind; }>(LsField::kClockOutput, u"clock output"),
    {LsField::kClockOutput, 1, u"clock output phase", LsNaming::kAlone,
     [](const Record& a, const Record& b, int) { return PhaseTicks(a.clockOutput) == PhaseTicks(b.clockOutput); },
     [](Record& to, const Record& from, int) {
         to.clockOutput.phase = from.clockOutput.phase;
         to.clockOutput.unit = from.clockOutput.unit;
     }},
    {LsField::kSrcMask, kLsSrcPorts, u"sample-rate converter of port ", LsNaming::kNumbered,
     [](const Record& a, const Record& b, int i) { return ((a.srcMask ^ b.srcMask) >> i & 1) == 0; },
     [](Record& to, const Record& from, int i) {
         const uint8_t bit = uint8_t(1u << i);
         to.srcMask = uint8_t((to.srcMask & ~bit) | (from.srcMask & bit));
     }},
    Plain<[](auto& r, int) -> auto& { return r.rs485.input; }>(LsField::kRs485, u"RS485 input"),
    Kept<[](auto& r, int i) -> auto& { return r.rs485.ports[size_t(i)]; },
         [](const Record&, int, LsMode, const CSiltaRs485Port& p) { return Rs485PortAsKept(p); }>(
        LsField::kRs485, u"RS485 port ", CSiltaRs485Setup::kPortCount, LsNaming::kNumbered),
    Plain<[](auto& r, int) -> auto& { return r.videoA; }>(LsField::kVideo, u"video In"),
    Plain<[](auto& r, int) -> auto& { return r.videoB; }>(LsField::kVideo, u"video Out"),
    Plain<[](auto& r, int) -> auto& { return r.consoleCard; }>(LsField::kConsoleCard, u"console card"),
    Kept<[](auto& r, int i) -> auto& { return r.modules[size_t(i)]; }, ModuleAsKept>(
        LsField::kPortModules, u"port ", CSiltaLocalSettings::kModuleCount, LsNaming::kNumbered),
    Kept<[](auto& r, int i) -> auto& { return r.madiStreams.entries[size_t(i)]; }, StreamAsKept>(
        LsField::kMadiStreams, u"MADI ", CSiltaStreamTable::kEntryCount, LsNaming::kStream),
    Kept<[](auto& r, int i) -> auto& { return r.madiCatStreams.entries[size_t(i)]; }, StreamAsKept>(
        LsField::kMadiCatStreams, u"MADI Cat ", CSiltaStreamTable::kEntryCount, LsNaming::kStream),
    Plain<[](auto& r, int) -> auto& { return r.auxPort; }>(LsField::kAuxPort, u"HJ6 port setup"),
    Plain<[](auto& r, int) -> auto& { return r.ethernetSetup.mode; }>(LsField::kEthernetSetup, u"Ethernet setup mode"),
    Plain<[](auto& r, int i) -> auto& { return r.ethernetSetup.address[size_t(i)]; }>(
        LsField::kEthernetSetup, u"IP address byte ", 4, LsNaming::kNumbered),
    Plain<[](auto& r, int i) -> auto& { return r.ethernetSetup.mask[size_t(i)]; }>(
        LsField::kEthernetSetup, u"subnet mask byte ", 4, LsNaming::kNumbered),
    Plain<[](auto& r, int i) -> auto& { return r.ethernetSetup.mac[size_t(i)]; }>(
        LsField::kEthernetSetup, u"MAC address byte ", 6, LsNaming::kNumbered),
};

// Calls `f(kind, i)` for every value a write of `values` carries.
template <class F>
void ForEachCarried(const CLsWriteValues& values, F&& f) {
    for (const CLsValueKind& kind : kLsValueKinds)
        if (values.table.Carries(kind.field, values.mode))
            for (int i = 0; i < kind.count; ++i) f(kind, i);
}

// The person changed value i: its field is theirs to change, and it differs from what the
// editor showed.
bool Mine(const CLsWriteValues& values, const CLsValueKind& kind, int i, const Record& ours) {
    if (!values.table.Editable(kind.field, values.mode)) return false;
    if (values.mode == LsMode::kNetwork && !values.enabled.test(size_t(kind.field))) return false;
    return !kind.same(ours, values.base.shown, i);
}

}  // namespace

CLsMerged MergeOntoDevice(const CLsWriteValues& values, const Record& ours, const Record& found) {
    CLsMerged merged{ours, {}};
    ForEachCarried(values, [&](const CLsValueKind& kind, int i) {
        if (!Mine(values, kind, i, ours)) {
            kind.take(merged.record, found, i);
            return;
        }
        if (!kind.same(found, values.base.device, i) && !kind.same(found, ours, i))
            merged.conflicts.push_back(kind.NameOf(i));
    });
    return merged;
}

std::vector<std::u16string> ValuesCrossingWrite(const CLsWriteValues& values, const Record& ours,
                                                const Record& written, const Record& before, const Record& after) {
    std::vector<std::u16string> names;
    ForEachCarried(values, [&](const CLsValueKind& kind, int i) {
        if (kind.Held(after, written, i, values.mode)) return;
        // The configuration's global setup is the editor's choice, not the person's: a device
        // that does not keep it reads back what it held.
        const bool persons = kind.field != LsField::kRingSetup && Mine(values, kind, i, ours);
        if (!kind.Held(after, before, i, values.mode) || persons) names.push_back(kind.NameOf(i));
    });
    return names;
}

}  // namespace silta
