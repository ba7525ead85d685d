/*
 * Holds 80 video channel records in one array and moves them to and from the tagged wire form.
 * Single-channel calls go through At, which turns an index outside 0..79 into null, so getters
 * fall back on absent defaults, -1 or false and setters return false. Counting and searching scan
 * the array on each call with nothing cached, so a changed kind shows at once in the used span and
 * in the input and output numbering. WriteRange and Read mirror each other and must keep the same
 * field order.
 */
#include "model/device/video_channel_set.h"

#include <bit>

#include "model/channels/change_marks.h"

namespace silta {

namespace {
const CSiltaVideoChannelRecord kAbsent{};

// Kinds are stored unchecked, so one outside the four constants, say 7, counts as in use but as
// neither input nor output.
bool IsOutputKind(uint8_t kind) { return kind == kVideoKindOutput || kind == kVideoKindOutput2; }
}  // namespace

const CSiltaVideoChannelRecord* CSiltaVideoChannelSet::At(int ch) const {
    return ch >= 0 && ch < kChannelCount ? &videoChannels_[size_t(ch)] : nullptr;
}

CSiltaVideoChannelRecord* CSiltaVideoChannelSet::At(int ch) {
    return ch >= 0 && ch < kChannelCount ? &videoChannels_[size_t(ch)] : nullptr;
}

int CSiltaVideoChannelSet::GetFirstUsed() const {
    for (int ch = 0; ch < kChannelCount; ++ch) {
        if (videoChannels_[size_t(ch)].kind != kVideoKindAbsent) return ch;
    }
    return -1;
}

int CSiltaVideoChannelSet::GetUsedEnd() const {
    for (int ch = kChannelCount; ch > 0; --ch) {
        if (videoChannels_[size_t(ch - 1)].kind != kVideoKindAbsent) return ch;
    }
    return 0;
}

// Gaps inside the span count too: channels 3 and 7 in use give 8 - 3 = 5. An empty set gives 0 -
// (-1) = 1, the count WriteUsed sends with first -1.
int CSiltaVideoChannelSet::GetUsedCount() const { return GetUsedEnd() - GetFirstUsed(); }

int CSiltaVideoChannelSet::GetInputCount() const {
    int n = 0;
    for (const auto& rec : videoChannels_) n += rec.kind == kVideoKindInput;
    return n;
}

int CSiltaVideoChannelSet::GetOutputCount() const {
    int n = 0;
    for (const auto& rec : videoChannels_) n += IsOutputKind(rec.kind);
    return n;
}

int CSiltaVideoChannelSet::FindInput(int n) const {
    if (n < 0) return -1;
    for (int ch = 0; ch < kChannelCount; ++ch) {
        // n drops only on an input, since && skips the decrement for other kinds. With inputs at
        // 0, 3 and 5 and n = 1, channel 0 lowers n to 0 and channel 3 is returned.
        if (videoChannels_[size_t(ch)].kind == kVideoKindInput && n-- == 0) return ch;
    }
    return -1;
}

int CSiltaVideoChannelSet::FindOutput(int n) const {
    if (n < 0) return -1;
    for (int ch = 0; ch < kChannelCount; ++ch) {
        if (IsOutputKind(videoChannels_[size_t(ch)].kind) && n-- == 0) return ch;
    }
    return -1;
}

bool CSiltaVideoChannelSet::GetRecord(int ch, CSiltaVideoChannelRecord& out) const {
    const auto* rec = At(ch);
    if (!rec) return false;
    out = *rec;
    return true;
}

std::u16string CSiltaVideoChannelSet::GetName(int ch) const {
    const auto* rec = At(ch);
    return rec ? rec->name : std::u16string();
}

float CSiltaVideoChannelSet::GetLevel(int ch) const { return (At(ch) ? At(ch) : &kAbsent)->level; }
uint16_t CSiltaVideoChannelSet::GetStatusValue(int ch) const { return (At(ch) ? At(ch) : &kAbsent)->statusValue; }
uint8_t CSiltaVideoChannelSet::GetKind(int ch) const { return (At(ch) ? At(ch) : &kAbsent)->kind; }
uint8_t CSiltaVideoChannelSet::GetStatusCode(int ch) const { return (At(ch) ? At(ch) : &kAbsent)->statusCode; }
uint8_t CSiltaVideoChannelSet::GetStatusFlag(int ch) const { return (At(ch) ? At(ch) : &kAbsent)->statusFlag; }
int32_t CSiltaVideoChannelSet::GetSource(int ch) const { return (At(ch) ? At(ch) : &kAbsent)->source; }
int32_t CSiltaVideoChannelSet::GetFlags(int ch) const { return (At(ch) ? At(ch) : &kAbsent)->flags; }

int CSiltaVideoChannelSet::GetIndexInKind(int ch) const {
    const auto* rec = At(ch);
    if (!rec) return -1;
    int n = 0;
    // Compares exact kinds, so outputs of kind 1 and kind 2 are numbered apart, unlike in
    // FindOutput. With kinds 1, 2, 1 on channels 0 to 2, channel 2 gets index 1 here but is the
    // output that FindOutput(2) finds.
    for (int lower = 0; lower < ch; ++lower) n += videoChannels_[size_t(lower)].kind == rec->kind;
    return n;
}

int32_t CSiltaVideoChannelSet::GetAllFlags() const {
    int32_t all = 0;
    for (const auto& rec : videoChannels_) all |= rec.flags;
    return all;
}

bool CSiltaVideoChannelSet::IsInput(int ch) const {
    const auto* rec = At(ch);
    return rec && rec->kind == kVideoKindInput;
}

bool CSiltaVideoChannelSet::SetRecord(int ch, const CSiltaVideoChannelRecord& in) {
    auto* rec = At(ch);
    if (!rec) return false;
    *rec = in;
    return true;
}

bool CSiltaVideoChannelSet::SetStatus(int ch, const CSiltaVideoChannelRecord& in) {
    auto* rec = At(ch);
    if (!rec) return false;
    rec->level = in.level;
    rec->statusValue = in.statusValue;
    // Taking over the kind can move the ends of the used span, and so what WriteUsed sends.
    rec->kind = in.kind;
    rec->statusCode = in.statusCode;
    rec->statusFlag = in.statusFlag;
    return true;
}

// The generated setters leave the change flags alone and do not call CountChangeMark; a caller
// that wants a change noted must also call SetFlags.
#define SILTA_VIDEO_SETTER(Name, Type, field) \
    bool CSiltaVideoChannelSet::Name(int ch, Type value) { \
        auto* rec = At(ch);                                 \
        if (!rec) return false;                             \
        rec->field = value;                                 \
        return true;                                        \
    }
SILTA_VIDEO_SETTER(SetLevel, float, level)
SILTA_VIDEO_SETTER(SetStatusValue, uint16_t, statusValue)
SILTA_VIDEO_SETTER(SetKind, uint8_t, kind)
SILTA_VIDEO_SETTER(SetStatusCode, uint8_t, statusCode)
SILTA_VIDEO_SETTER(SetStatusFlag, uint8_t, statusFlag)
SILTA_VIDEO_SETTER(SetSource, int32_t, source)
SILTA_VIDEO_SETTER(SetName, std::u16string_view, name)
#undef SILTA_VIDEO_SETTER

bool CSiltaVideoChannelSet::SetFlags(int ch, int32_t bits) {
    auto* rec = At(ch);
    if (!rec) return false;
    rec->flags |= bits;
    // Runs even when the bits were already set; ClearFlags has no such call.
    CountChangeMark();
    return true;
}

bool CSiltaVideoChannelSet::ClearFlags(int ch, int32_t bits) {
    auto* rec = At(ch);
    if (!rec) return false;
    rec->flags &= ~bits;
    return true;
}

void CSiltaVideoChannelSet::Reset() {
    for (auto& rec : videoChannels_) {
        rec.kind = kVideoKindAbsent;
        rec.name.clear();
    }
}

bool CSiltaVideoChannelSet::WriteRange(CSiltaDataBuffer& b, int32_t first, int32_t count) const {
    if (!b.WriteByte(kVideoSetTag) || !b.WriteDword(uint32_t(first)) || !b.WriteDword(uint32_t(count))) {
        return false;
    }
    // The header is complete by now. A negative first announces no records, and going on would
    // index the array below 0.
    if (first < 0) return true;
    // Bounds are not tested here: Write clamps its count and WriteUsed takes its span from the
    // scans, which keeps first + count within 80.
    for (int32_t ch = first; ch < first + count; ++ch) {
        const auto& rec = videoChannels_[size_t(ch)];
        if (!b.WriteDword(std::bit_cast<uint32_t>(rec.level)) || !b.WriteDword(uint32_t(rec.source)) ||
            !b.WriteWord(rec.statusValue) || !b.WriteByte(rec.kind) || !b.WriteByte(rec.statusCode) ||
            !b.WriteByte(rec.statusFlag) || !b.WriteString(rec.name)) {
            return false;
        }
    }
    return true;
}

bool CSiltaVideoChannelSet::Write(CSiltaDataBuffer& b, int count) const {
    if (count < 0) count = 0;
    if (count > kChannelCount) count = kChannelCount;
    return WriteRange(b, 0, count);
}

bool CSiltaVideoChannelSet::WriteUsed(CSiltaDataBuffer& b) const {
    const int first = GetFirstUsed();
    if (first < 0) return WriteRange(b, -1, 1);
    return WriteRange(b, first, GetUsedEnd() - first);
}

bool CSiltaVideoChannelSet::Read(CSiltaDataBuffer& b) {
    uint8_t tag = 0;
    int32_t first = 0;
    int32_t count = 0;
    if (!b.ReadByte(tag) || tag != kVideoSetTag || !b.ReadDword(first) || !b.ReadDword(count)) return false;
    // Records land at index `first` on: anything below -1 or past the last channel would
    // be written outside the set.
    if (count < 0) return false;
    // The sum is taken in 64 bits because both values come from the buffer and could overflow an
    // int32_t. A first of 70 passes with count 10 and fails with 11.
    if (first != -1 && (first < 0 || int64_t(first) + int64_t(count) > kChannelCount)) return false;
    // Comes after the header checks so that a refused header leaves the set as it was. Channels
    // outside the announced range then read as absent, while their level, source, status and flags
    // stay.
    Reset();
    if (first < 0) return true;
    for (int32_t ch = first; ch < first + count; ++ch) {
        auto& rec = videoChannels_[size_t(ch)];
        uint32_t level = 0;
        uint32_t source = 0;
        if (!b.ReadDword(level) || !b.ReadDword(source) || !b.ReadWord(rec.statusValue) ||
            !b.ReadByte(rec.kind) || !b.ReadByte(rec.statusCode) || !b.ReadByte(rec.statusFlag) ||
            !b.ReadString(rec.name)) {
            // Records read before the failure stay in the set, so after false its content is
            // partial.
            return false;
        }
        rec.level = std::bit_cast<float>(level);
        rec.source = int32_t(source);
    }
    return true;
}

}  // namespace silta
