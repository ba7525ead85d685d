/*
 * Keeps channel records in one array and the input and output counts beside it. Reads and writes
 * of a channel's record go through Record(), which yields null outside the visible range; getters
 * then fall back to the neutral values and setters change no record. Channels below the input
 * count are inputs and the next ones outputs, and that split decides gain limits and group
 * indexes. Meter readings take one of two paths, raw in a server process and averaged elsewhere.
 */
#include "model/channels/channel_set.h"

#include <algorithm>
#include <climits>
#include <new>

#include "model/channels/change_marks.h"
#include "platform/process_kind.h"

namespace silta {

// Drops the old records before making new ones, so both arrays need not fit in memory together.
// Pointers obtained from Record() earlier must not be used after this call, even when it fails.
// The counts and the visible limit keep their values, so they may not fit the new n until the
// caller sets them.
bool CSiltaChannelSet::Allocate(uint32_t n) {
    records_.clear();
    // clear() alone would keep the old capacity allocated.
    records_.shrink_to_fit();
    if (n > kMaxChannels) return false;
    try {
        records_.resize(n);
    } catch (const std::bad_alloc&) {
        records_.clear();
        records_.shrink_to_fit();
        return false;
    }
    return true;
}

// Inputs are matched from the end of the block. Going from 8 inputs to 6 copies records 2 to 7
// onto 0 to 5 and leaves records 6 and 7 unwritten.
void CSiltaChannelSet::SetLayout(uint32_t inputs, uint32_t outputs) {
    // Counts beyond the records move only the records that exist.
    const size_t size = records_.size();
    const size_t oldIn = std::min<size_t>(inputs_, size);
    const size_t newIn = std::min<size_t>(inputs, size);
    const auto base = records_.begin();
    if (newIn < oldIn) {
        // Destination below the source: a forward copy reads each record before it
        // is overwritten.
        std::copy(base + static_cast<std::ptrdiff_t>(oldIn - newIn), base + static_cast<std::ptrdiff_t>(oldIn), base);
    } else if (newIn > oldIn && oldIn != 0) {
        // The destination overlaps the source from above, so the copy runs from the last record
        // down. Going from 2 inputs to 4 puts records 0 and 1 into 2 and 3, while 0 and 1 also
        // keep their old contents.
        std::copy_backward(base, base + static_cast<std::ptrdiff_t>(oldIn), base + static_cast<std::ptrdiff_t>(newIn));
    }
    // Must come after the move, which takes the old input count from inputs_.
    SetCounts(inputs, outputs);
}

void CSiltaChannelSet::SetCounts(uint32_t inputs, uint32_t outputs) {
    inputs_ = inputs;
    outputs_ = outputs;
}

// Checks against VisibleCount(), not the array size, so a record beyond the visible limit is
// treated as absent although it still holds its values. The result points into records_ and must
// not be kept across Allocate().
CSiltaChannelRecord* CSiltaChannelSet::Record(int ch) {
    return ch >= 0 && static_cast<uint32_t>(ch) < VisibleCount() ? &records_[static_cast<size_t>(ch)] : nullptr;
}

const CSiltaChannelRecord* CSiltaChannelSet::Record(int ch) const {
    return ch >= 0 && static_cast<uint32_t>(ch) < VisibleCount() ? &records_[static_cast<size_t>(ch)] : nullptr;
}

uint32_t CSiltaChannelSet::GetChannelCount(int) const { return VisibleCount(); }

int8_t CSiltaChannelSet::GetGain(int ch) const {
    const auto* r = Record(ch);
    return r ? r->gain : neutral::kGain;
}

void CSiltaChannelSet::GetSource(int ch, CSiltaChannelSource& out) const {
    if (const auto* r = Record(ch)) out = r->source;
}

int8_t CSiltaChannelSet::GetLevel(int ch) const {
    const auto* r = Record(ch);
    return r ? r->level : neutral::kLevel;
}

uint8_t CSiltaChannelSet::GetPhantom(int ch) const {
    const auto* r = Record(ch);
    return r ? r->phantom : neutral::kByte;
}

uint8_t CSiltaChannelSet::GetPad(int ch) const {
    const auto* r = Record(ch);
    return r ? r->pad : neutral::kByte;
}

uint8_t CSiltaChannelSet::GetFlags(int ch) const {
    const auto* r = Record(ch);
    return r ? r->flags : neutral::kByte;
}

// Walks visible records only, so flags on a record beyond the limit stay out of the result until
// the limit grows. Flags 0x01 and 0x04 on two channels give 0x05; an empty set gives 0.
uint32_t CSiltaChannelSet::GetAllFlags() const {
    uint32_t all = 0;
    const uint32_t n = VisibleCount();
    for (uint32_t i = 0; i < n; ++i) all |= records_[i].flags;
    return all;
}

uint32_t CSiltaChannelSet::GetInputCount(int) const { return inputs_; }
uint32_t CSiltaChannelSet::GetOutputCount(int) const { return outputs_; }

int CSiltaChannelSet::InputToChannel(int n) const { return n; }
int CSiltaChannelSet::OutputToChannel(int n) const {
    // Held at INT_MAX rather than wrapping for an n far out of range.
    return static_cast<int>(std::min<int64_t>(int64_t{n} + inputs_, INT_MAX));
}

void CSiltaChannelSet::SetGain(int ch, int8_t value) {
    if (auto* r = Record(ch)) r->gain = value;
}

void CSiltaChannelSet::SetName(int ch, std::u16string_view text) {
    if (auto* r = Record(ch)) r->name.assign(text);
}

void CSiltaChannelSet::SetPhantom(int ch, uint8_t value) {
    if (auto* r = Record(ch)) r->phantom = value;
}

void CSiltaChannelSet::SetPad(int ch, uint8_t value) {
    if (auto* r = Record(ch)) r->pad = value;
}

void CSiltaChannelSet::SetSource(int ch, const CSiltaChannelSource& source) {
    if (auto* r = Record(ch)) r->source = source;
}

// CountChangeMark() runs on each call, also when the bits were already set or ch has no record.
// ClearFlags() does not call it.
void CSiltaChannelSet::SetFlags(int ch, uint8_t bits) {
    if (auto* r = Record(ch)) r->flags |= bits;
    CountChangeMark();
}

void CSiltaChannelSet::ClearFlags(int ch, uint8_t bits) {
    if (auto* r = Record(ch)) r->flags &= static_cast<uint8_t>(~bits);
}

// The process kind is asked on each reading, and ResetLevel() makes the same choice, so a channel
// is filled and reset by the same method pair.
void CSiltaChannelSet::AddLevelSample(int ch, int8_t reading) {
    auto* r = Record(ch);
    if (!r) return;
    if (IsServerProcess())
        r->StoreRawLevel(reading);
    else
        r->AddLevelSampleAveraged(reading);
}

bool CSiltaChannelSet::IsInput(int ch) const {
    return Record(ch) && static_cast<uint32_t>(ch) < inputs_;
}

bool CSiltaChannelSet::HasGain(int ch) const { return Record(ch) != nullptr; }

void CSiltaChannelSet::SetExtra(int ch, uint8_t value) {
    if (auto* r = Record(ch)) r->gainLock = value;
}

// The step is the same for inputs and outputs; only a channel without a record gets the neutral
// one.
uint8_t CSiltaChannelSet::GetGainStep(int ch) const { return Record(ch) ? 10 : neutral::kGainStep; }

uint8_t CSiltaChannelSet::GetExtra(int ch) const {
    const auto* r = Record(ch);
    return r ? r->gainLock : neutral::kByte;
}

// Together with GetGainMax() this gives 0 to 50 for inputs and -10 to 0 for any other visible
// channel, including one past the outputs. Without a record both limits are equal, which callers
// can take as no range.
int8_t CSiltaChannelSet::GetGainMin(int ch) const {
    if (!Record(ch)) return neutral::kGainLimit;
    return IsInput(ch) ? 0 : -10;
}

int8_t CSiltaChannelSet::GetGainMax(int ch) const {
    if (!Record(ch)) return neutral::kGainLimit;
    return IsInput(ch) ? 50 : 0;
}

// With 8 inputs and 4 outputs, channel 9 gives 1 and channel 12 gives -1. The subtraction cannot
// wrap, because channels below inputs_ have already returned.
int CSiltaChannelSet::GetIndexInGroup(int ch) const {
    if (!Record(ch)) return neutral::kIndexInGroup;
    const auto c = static_cast<uint32_t>(ch);
    if (c < inputs_) return ch;
    // A record past the outputs is neither input nor output.
    return c - inputs_ < outputs_ ? static_cast<int>(c - inputs_) : neutral::kIndexInGroup;
}

std::u16string CSiltaChannelSet::GetName(int ch) const {
    const auto* r = Record(ch);
    return r ? r->name : std::u16string();
}

void CSiltaChannelSet::ResetLevel(int ch, bool resetPeak) {
    auto* r = Record(ch);
    if (!r) return;
    if (IsServerProcess())
        r->ResetLevelRaw();
    else
        r->ResetLevelAveraged(resetPeak);
}

int CSiltaChannelSet::GetConnectorKind(int) const { return neutral::kConnectorKind; }

uint8_t CSiltaChannelSet::GetOverCount(int ch) const {
    const auto* r = Record(ch);
    return r ? r->overCount : neutral::kByte;
}

void CSiltaChannelSet::SetOverFlag(int ch, uint8_t value) {
    if (auto* r = Record(ch)) r->overFlag = value;
}

int8_t CSiltaChannelSet::GetPeak(int ch) const {
    const auto* r = Record(ch);
    return r ? r->peak : neutral::kPeak;
}

uint8_t CSiltaChannelSet::GetOverWarning(int ch) const {
    const auto* r = Record(ch);
    return r ? r->overWarning : neutral::kByte;
}

uint8_t CSiltaChannelSet::GetOverFlag(int ch) const {
    const auto* r = Record(ch);
    return r ? r->overFlag : neutral::kByte;
}

// Changes only the ring of samples; the stored level is not recomputed here.
void CSiltaChannelSet::SetLevelWindow(int ch, int n) {
    if (auto* r = Record(ch)) r->ring.Resize(n);
}

void CSiltaChannelSet::SetPeak(int ch, int8_t value) {
    if (auto* r = Record(ch)) r->peak = value;
}

}  // namespace silta
