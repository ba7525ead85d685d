/*
 * Checks a channel set through its interface and gathers what it finds into one gtest result. The
 * mapping check walks from input and output indexes to channels, then from channels back to
 * indexes, with both walks using the same counts. The out-of-range check reads getters at bad
 * indexes, then takes a snapshot of the set, calls setters at those indexes and compares a second
 * snapshot. The combined check runs the mapping part first and goes on to the setters only when it
 * passes.
 */
#include "tests/support/channel_invariants.h"

#include <algorithm>
#include <climits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/channels/channel_set.h"

namespace silta::test {
namespace {

// Collects failures and caps the report so one broken mapping does not flood the log.
class Failures {
public:
    template <typename... Args>
    void Add(const Args&... parts) {
        // Each failure is counted, but text is kept for the first 20 only, so 25 failures report
        // the number 25 with 20 lines and a closing "...".
        if (count_++ < kMaxReported) {
            (text_ << ... << parts);
            text_ << '\n';
        }
    }
    ::testing::AssertionResult Result() const {
        if (count_ == 0) return ::testing::AssertionSuccess();
        auto r = ::testing::AssertionFailure() << count_ << " invariant failure(s):\n" << text_.str();
        if (count_ > kMaxReported) r << "...\n";
        return r;
    }

private:
    static constexpr int kMaxReported = 20;
    int count_ = 0;
    std::ostringstream text_;
};

// Everything a getter shows of one channel.
struct ChannelView {
    int gain, level, phantom, pad, flags, partnerFlags, extra, overCount, peak, overWarning, overFlag;
    std::u16string name;
    CSiltaChannelSource source;
    bool operator==(const ChannelView&) const = default;
};

// The initialisers are matched to the fields by position, and the first eleven fields are ints, so
// two swapped getters would still compile. Keep this order in step with the struct and with
// neutralView.
ChannelView ViewChannel(const ISiltaChannelSet& set, int ch) {
    ChannelView v{set.GetGain(ch),     set.GetLevel(ch),     set.GetPhantom(ch),      set.GetPad(ch),
                  set.GetFlags(ch),    set.GetPartnerFlags(ch), set.GetExtra(ch),     set.GetOverCount(ch),
                  set.GetPeak(ch),     set.GetOverWarning(ch), set.GetOverFlag(ch), set.GetName(ch), {}};
    // v.source starts as a default record, so a GetSource that writes nothing still leaves a
    // defined value to compare.
    set.GetSource(ch, v.source);
    return v;
}

struct SetView {
    uint32_t count, inputs, outputs, allFlags;
    std::vector<ChannelView> channels;
    bool operator==(const SetView&) const = default;
};

SetView ViewSet(const ISiltaChannelSet& set, int kind) {
    SetView v{set.GetChannelCount(kind), set.GetInputCount(kind), set.GetOutputCount(kind), set.GetAllFlags(), {}};
    for (uint32_t ch = 0; ch < v.count; ++ch) v.channels.push_back(ViewChannel(set, static_cast<int>(ch)));
    return v;
}

// Works in 64 bits so that adding 1000 to a large count cannot wrap, and drops what does not fit
// an int. With a count of 64 the values past the end are 64, 65, 72 and 1064.
std::vector<int> OutOfRangeIndexes(uint32_t count) {
    const int64_t c = count;
    std::vector<int> out{-1, -8, -100, INT_MIN, INT_MAX};
    for (int64_t i : {c, c + 1, c + 8, c + 1000})
        if (i <= INT_MAX) out.push_back(static_cast<int>(i));
    return out;
}

// Walks one direction, from index to channel. `used` is carried over from the input call to the
// output call, so an output that lands on an input's channel is caught as well as two inputs that
// share one.
void CheckDirection(const ISiltaChannelSet& set, bool inputs, uint32_t count, uint32_t n,
                    const ChannelInvariantOptions& options, std::set<int>& used, Failures& f) {
    const char* what = inputs ? "input" : "output";
    for (uint32_t i = 0; i < n; ++i) {
        const int idx = static_cast<int>(i);
        const int ch = inputs ? set.InputToChannel(idx) : set.OutputToChannel(idx);
        if (ch < 0 || static_cast<uint32_t>(ch) >= count) {
            // An index that lands outside the space has no channel to check further, so the loop
            // moves on whether or not the options tolerate it.
            if (!options.allowUnplacedCounts) f.Add(what, " ", idx, " maps to ", ch, ", outside 0..", count, ")");
            continue;
        }
        if (!used.insert(ch).second) f.Add(what, " ", idx, " maps to channel ", ch, ", which another index already has");
        if (set.IsInput(ch) != inputs) f.Add(what, " ", idx, " maps to channel ", ch, " whose IsInput is ", set.IsInput(ch));
        if (set.GetIndexInGroup(ch) != idx)
            f.Add(what, " ", idx, " maps to channel ", ch, " whose GetIndexInGroup is ", set.GetIndexInGroup(ch));
    }
}

}  // namespace

::testing::AssertionResult CheckChannelMapping(const ISiltaChannelSet& set, const ChannelInvariantOptions& options) {
    Failures f;
    const uint32_t count = set.GetChannelCount(options.kind);
    const uint32_t inputs = set.GetInputCount(options.kind);
    const uint32_t outputs = set.GetOutputCount(options.kind);
    // The sum is taken in 64 bits, since two large uint32_t counts could wrap to a small number
    // and seem to fit.
    if (!options.allowUnplacedCounts && uint64_t{inputs} + outputs > count)
        f.Add(inputs, " inputs and ", outputs, " outputs do not fit ", count, " channels");

    std::set<int> used;
    CheckDirection(set, true, count, inputs, options, used, f);
    CheckDirection(set, false, count, outputs, options, used, f);

    // Channel to index and back.
    for (uint32_t c = 0; c < count; ++c) {
        const int ch = static_cast<int>(c);
        const int idx = set.GetIndexInGroup(ch);
        // A channel that is not an input may answer -1 and is then taken as belonging to neither
        // group; a different index has to lie below the output count and lead back to this
        // channel.
        if (set.IsInput(ch)) {
            if (idx < 0 || static_cast<uint32_t>(idx) >= inputs)
                f.Add("input channel ", ch, " has index ", idx, " outside 0..", inputs);
            else if (set.InputToChannel(idx) != ch)
                f.Add("input channel ", ch, " has index ", idx, " but InputToChannel gives ", set.InputToChannel(idx));
        } else if (idx != -1) {
            if (idx < 0 || static_cast<uint32_t>(idx) >= outputs)
                f.Add("output channel ", ch, " has index ", idx, " outside 0..", outputs);
            else if (set.OutputToChannel(idx) != ch)
                f.Add("output channel ", ch, " has index ", idx, " but OutputToChannel gives ", set.OutputToChannel(idx));
        }
    }

    // With 8 inputs, the valid indexes are 0 to 7 and the sentinel is asked for at index 8. An
    // unset option skips the check.
    if (options.inputSentinel && set.InputToChannel(static_cast<int>(inputs)) != *options.inputSentinel)
        f.Add("InputToChannel(", inputs, ") is ", set.InputToChannel(static_cast<int>(inputs)), ", expected ", *options.inputSentinel);
    if (options.outputSentinel && set.OutputToChannel(static_cast<int>(outputs)) != *options.outputSentinel)
        f.Add("OutputToChannel(", outputs, ") is ", set.OutputToChannel(static_cast<int>(outputs)), ", expected ",
              *options.outputSentinel);
    return f.Result();
}

::testing::AssertionResult CheckOutOfRangeNeutral(ISiltaChannelSet& set, const ChannelInvariantOptions& options) {
    Failures f;
    const uint32_t count = set.GetChannelCount(options.kind);
    const auto bad = OutOfRangeIndexes(count);

    const ChannelView neutralView{neutral::kGain, neutral::kLevel, neutral::kByte, neutral::kByte, neutral::kByte,
                                  neutral::kByte, neutral::kByte,  neutral::kByte, neutral::kPeak, neutral::kByte,
                                  neutral::kByte, u"",             {}};
    // A plain record set leaves the caller's record alone; everything built over sets (a
    // device, a port group) answers "no source", so no caller takes its own record for one.
    const CSiltaChannelSource marker{7, 1234};
    const bool plainSet = dynamic_cast<const CSiltaChannelSet*>(&set) != nullptr;
    const CSiltaChannelSource expected = plainSet ? marker : CSiltaChannelSource{};
    for (int ch : bad) {
        // The source is blanked here because its expected value depends on the kind of set; it is
        // tested on its own below.
        ChannelView v = ViewChannel(set, ch);
        v.source = {};
        if (!(v == neutralView)) f.Add("channel ", ch, ": a getter is not neutral");
        // Starting from a marker tells a GetSource that leaves the record alone from one that
        // writes an empty source.
        CSiltaChannelSource s = marker;
        set.GetSource(ch, s);
        if (!(s == expected)) f.Add("channel ", ch, ": GetSource gave ", int{s.device}, ", ", s.channel);
        if (set.IsInput(ch)) f.Add("channel ", ch, ": IsInput is true");
        if (set.HasGain(ch)) f.Add("channel ", ch, ": HasGain is true");
        if (set.GetGainStep(ch) != neutral::kGainStep) f.Add("channel ", ch, ": GetGainStep is ", int{set.GetGainStep(ch)});
        if (set.GetGainMin(ch) != neutral::kGainLimit) f.Add("channel ", ch, ": GetGainMin is ", int{set.GetGainMin(ch)});
        if (set.GetGainMax(ch) != neutral::kGainLimit) f.Add("channel ", ch, ": GetGainMax is ", int{set.GetGainMax(ch)});
        if (set.GetIndexInGroup(ch) != neutral::kIndexInGroup)
            f.Add("channel ", ch, ": GetIndexInGroup is ", set.GetIndexInGroup(ch));
        if (set.GetConnectorKind(ch) != neutral::kConnectorKind)
            f.Add("channel ", ch, ": GetConnectorKind is ", set.GetConnectorKind(ch));
    }

    // Taken after the getter checks and just before the setters, so that a difference points to
    // the calls between the two snapshots.
    const SetView before = ViewSet(set, options.kind);
    for (int ch : bad) {
        set.SetGain(ch, 33);
        set.SetName(ch, u"stray");
        set.SetPhantom(ch, 1);
        set.SetPad(ch, 0);
        set.SetPad(ch, 1);
        set.SetPhantom(ch, 0);
        set.SetSource(ch, marker);
        set.SetFlags(ch, 0xFF);
        set.ClearFlags(ch, 0xFF);
        set.AddLevelSample(ch, 5);
        set.SetExtra(ch, 1);
        set.ResetLevel(ch, true);
        set.SetOverFlag(ch, 1);
        set.SetLevelWindow(ch, 8);
        set.SetPeak(ch, 12);
    }
    const SetView after = ViewSet(set, options.kind);
    if (!(before == after)) {
        if (before.channels.size() != after.channels.size() || before.count != after.count ||
            before.inputs != after.inputs || before.outputs != after.outputs || before.allFlags != after.allFlags) {
            f.Add("a setter at an out-of-range index changed the counts or the flags of the set");
        }
        // The shorter length bounds the walk, so a changed channel count cannot index past either
        // snapshot.
        for (size_t i = 0; i < std::min(before.channels.size(), after.channels.size()); ++i)
            if (!(before.channels[i] == after.channels[i])) f.Add("a setter at an out-of-range index changed channel ", i);
    }
    return f.Result();
}

::testing::AssertionResult CheckChannelInvariants(ISiltaChannelSet& set, const ChannelInvariantOptions& options) {
    auto mapping = CheckChannelMapping(set, options);
    if (!mapping) return mapping;
    return CheckOutOfRangeNeutral(set, options);
}

}  // namespace silta::test
