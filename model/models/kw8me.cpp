/*
 * Numbers all channels of a MADI device in one row and answers counts, directions and routes from
 * it. The public stream table decides how long each stream is; Layout() compares it with the copy
 * in layout_ and has RefreshLayout rebuild the sums and lookups when the bytes differ. The
 * conversions between device channel, device input or output, and place within a MADI port then
 * need only an addition and an array read, and answer -1 where no such place exists. The script
 * writers walk the ports and name each channel through these conversions.
 */
#include "model/models/kw8me.h"

#include <algorithm>

#include "model/models/kw57_script_lines.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {
constexpr int kIn = 0;   // parity of the IN streams
constexpr int kOut = 1;  // parity of the OUT streams
constexpr int kScriptStreams = 4;  // the MADI stream lines: MADI 1 IN to MADI 2 OUT
}  // namespace

CSiltaDeviceKW8ME::CSiltaDeviceKW8ME(DeviceTypeCode type) : CSiltaDeviceRouted(type) {
    const int n = std::clamp(silta::GetMadiStreamCount(type), 0, kStreamCount);
    bool ok = true;
    // The allocation stands left of && so that it runs for each stream even after an earlier one
    // failed; one failure still leaves valid at 0.
    for (int s = 0; s < n; ++s) ok = AllocateStreamPort(madi_[size_t(s)], kStreamChannels) && ok;
    valid = ok ? 1 : 0;
}

// ---- Stream arithmetic.

const CSiltaDeviceKW8ME::StreamLayout& CSiltaDeviceKW8ME::RefreshLayout() const {
    // Rebuilds layout_ in place. start[0] and both below[parity][0] keep the zero they were
    // initialised with. Lookup bytes past the new totals keep old values, so PortOf and StreamOf
    // must test their argument against the totals before reading.
    StreamLayout& l = layout_;
    l.table = madiStreams;
    l.valid = true;
    for (int s = 0; s < kStreamCount; ++s) {
        // Never above the records the constructor gave the stream, which bound the tables.
        const uint32_t c = std::min(StreamChannelCount(madiStreams.entries[size_t(s)], madi_[size_t(s)]),
                                    kStreamChannels);
        l.count[size_t(s)] = c;
        // Counts of 64, 64, 56 and 0 give starts of 0, 64, 128, 184 and 184, so an empty stream
        // takes no channel numbers.
        l.start[size_t(s) + 1] = l.start[size_t(s)] + c;
        std::fill_n(l.streamOf.begin() + l.start[size_t(s)], c, uint8_t(s));
    }
    for (int parity : {kIn, kOut}) {
        auto& below = l.below[size_t(parity)];
        for (int k = 0; k < kMadiPortCount; ++k) {
            const uint32_t c = l.count[size_t(2 * k + parity)];
            // The same running sum over one direction: IN counts of 64 and 56 give 0, 64 and 120,
            // so input 70 belongs to port 1.
            below[size_t(k) + 1] = below[size_t(k)] + c;
            std::fill_n(l.portOf[size_t(parity)].begin() + below[size_t(k)], c, uint8_t(k));
        }
    }
    return l;
}

uint32_t CSiltaDeviceKW8ME::DirectionCountBelow(int k, int parity) const {
    // k may equal kMadiPortCount, which yields the total of the direction.
    return Layout().below[size_t(parity)][size_t(std::clamp(k, 0, kMadiPortCount))];
}

int CSiltaDeviceKW8ME::MadiPortOf(int n, int parity) const { return Layout().PortOf(n, parity); }

int CSiltaDeviceKW8ME::StreamOfChannel(int ch, int& index) const { return Layout().StreamOf(ch, index); }

// ---- Device table: MADI streams.

bool CSiltaDeviceKW8ME::IsInputStream(int k) const { return k >= 0 && k < GetMadiStreamCount() / 2; }
int CSiltaDeviceKW8ME::GetMadiStreamCount() const { return silta::GetMadiStreamCount(typeCode); }

int CSiltaDeviceKW8ME::GetMadiInputCount(int k) const {
    return k >= 0 && k < kMadiPortCount ? int(StreamCount(2 * k)) : 0;
}

int CSiltaDeviceKW8ME::GetMadiOutputCount(int k) const {
    return k >= 0 && k < kMadiPortCount ? int(StreamCount(2 * k + 1)) : 0;
}

int CSiltaDeviceKW8ME::MadiInputToChannel(int n, int k) const {
    // A k out of range has a count of 0, so this test rejects it too; the clamp below only keeps
    // the index inside start.
    if (n < 0 || n >= GetMadiInputCount(k)) return -1;
    return int(Layout().start[size_t(std::clamp(2 * k, 0, kStreamCount))]) + n;
}

int CSiltaDeviceKW8ME::MadiOutputToChannel(int n, int k) const {
    if (n < 0 || n >= GetMadiOutputCount(k)) return -1;
    return int(Layout().start[size_t(std::clamp(2 * k + 1, 0, kStreamCount))]) + n;
}

int CSiltaDeviceKW8ME::InputToMadiInput(int in, int k) const {
    if (k < 0 || k >= kMadiPortCount) return -1;
    // Signed 64-bit arithmetic lets an input that lies before port k come out negative instead of
    // wrapping. With 56 inputs on port 0, input 60 is number 4 on port 1 and is refused on port 0.
    const int64_t r = int64_t{in} - DirectionCountBelow(k, kIn);
    return r >= 0 && r < GetMadiInputCount(k) ? int(r) : -1;
}

int CSiltaDeviceKW8ME::OutputToMadiOutput(int out, int k) const {
    if (k < 0 || k >= kMadiPortCount) return -1;
    const int64_t r = int64_t{out} - DirectionCountBelow(k, kOut);
    return r >= 0 && r < GetMadiOutputCount(k) ? int(r) : -1;
}

int CSiltaDeviceKW8ME::MadiInputToInput(int n, int k) const {
    if (n < 0 || n >= GetMadiInputCount(k)) return -1;
    return int(DirectionCountBelow(k, kIn)) + n;
}

int CSiltaDeviceKW8ME::MadiOutputToOutput(int n, int k) const {
    if (n < 0 || n >= GetMadiOutputCount(k)) return -1;
    return int(DirectionCountBelow(k, kOut)) + n;
}

// Both answer the MADI port k, not the stream number 2k or 2k + 1.
int CSiltaDeviceKW8ME::MadiStreamOfInput(int in) const { return MadiPortOf(in, kIn); }
int CSiltaDeviceKW8ME::MadiStreamOfOutput(int out) const { return MadiPortOf(out, kOut); }

// ---- Channel set.

CSiltaChannelRoute CSiltaDeviceKW8ME::Route(int ch) const { return MadiRoute(ch); }

uint32_t CSiltaDeviceKW8ME::GetChannelCount(int kind) const {
    const auto cat = [this](int s) { return AssignedStreamCount(madiCatStreams.entries[size_t(s)]); };
    switch (kind) {
    case 0: return MadiChannelCount();
    case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12:
        return StreamCount(2 * (kind - 5)) + StreamCount(2 * (kind - 5) + 1);
    case 21: return cat(0) + cat(1);
    case 22: return cat(2) + cat(3);
    // A peer walks the MADI CAT streams' channels too: past the MADI channels they find
    // no stream and answer with the defaults.
    case kAllChannelsKind: return MadiChannelCount() + cat(0) + cat(1) + cat(2) + cat(3);
    default: return 0;
    }
}

// The MADI CAT channels are in neither direction's count, so the total for kAllChannelsKind can
// exceed inputs plus outputs.
uint32_t CSiltaDeviceKW8ME::GetInputCount(int) const { return MadiInputs(); }
uint32_t CSiltaDeviceKW8ME::GetOutputCount(int) const { return MadiOutputs(); }
int CSiltaDeviceKW8ME::InputToChannel(int n) const { return MadiSpaceInputToChannel(n); }
int CSiltaDeviceKW8ME::OutputToChannel(int n) const { return MadiSpaceOutputToChannel(n); }

bool CSiltaDeviceKW8ME::IsInput(int ch) const {
    int index = 0;
    const int s = StreamOfChannel(ch, index);
    // Past the MADI channels s is -1 and the answer is false, so false alone does not prove an
    // output.
    return s >= 0 && s % 2 == kIn;
}

int CSiltaDeviceKW8ME::GetIndexInGroup(int ch) const {
    int index = 0;
    const int s = StreamOfChannel(ch, index);
    if (s < 0) return neutral::kIndexInGroup;
    // Counts across the ports of one direction, the inverse of InputToChannel and OutputToChannel:
    // index 5 of stream 3 is output 69 when port 0 has 64 outputs.
    return int(DirectionCountBelow(s / 2, s % 2)) + index;
}

int CSiltaDeviceKW8ME::GetConnectorKind(int ch) const {
    return ch >= 0 && uint32_t(ch) < MadiChannelCount() ? 0 : neutral::kConnectorKind;
}

uint32_t CSiltaDeviceKW8ME::GetAllFlags() const {
    uint32_t all = dirtyWord;
    // Only the channels the streams carry now; records past them keep old bits.
    for (int s = 0; s < kStreamCount; ++s) {
        const int c = int(StreamCount(s));
        for (int i = 0; i < c; ++i) all |= madi_[size_t(s)].GetFlags(i);
    }
    return all;
}

// ---- Script.

void CSiltaDeviceKW8ME::WriteMadiInputLines(std::u16string& out) const {
    const int streams = GetMadiStreamCount();
    if (streams <= 1) return;
    for (int k = 0; k < streams / 2 && k < kMadiPortCount; ++k) {
        // k stays below 8, so the port number is a single digit.
        const std::u16string prefix = u"MADI " + std::u16string(1, char16_t(u'1' + k));
        const int inputs = GetMadiInputCount(k);
        for (int j = 0; j < inputs; ++j)
            AppendChannelNameLine(out, *this, MadiInputToChannel(j, k), ChannelPlace(prefix, true, uint32_t(j) + 1));
    }
}

void CSiltaDeviceKW8ME::WriteMadiOutputLines(std::u16string& out) const {
    const int streams = GetMadiStreamCount();
    for (int k = 0; k < streams / 2 && k < kMadiPortCount; ++k) {
        const std::u16string prefix = u"MADI " + std::u16string(1, char16_t(u'1' + k));
        const int outputs = GetMadiOutputCount(k);
        for (int j = 0; j < outputs; ++j) {
            const int ch = MadiOutputToChannel(j, k);
            const std::u16string place = ChannelPlace(prefix, false, uint32_t(j) + 1);
            AppendChannelNameLine(out, *this, ch, place);
            AppendOutputMapLine(out, *this, ch, place);
        }
    }
}

void CSiltaDeviceKW8ME::WriteInputChannelsScript(std::u16string& out) const { WriteMadiInputLines(out); }
void CSiltaDeviceKW8ME::WriteOutputChannelsScript(std::u16string& out) const { WriteMadiOutputLines(out); }

// The two channel writers are virtual, so a derived model that keeps this method still gets its
// own channel lines.
void CSiltaDeviceKW8ME::WriteDeviceScript(std::u16string& out) const {
    CSiltaDevice::WriteDeviceScript(out);
    AppendClockSourceLine(out, Settings(), true);
    AppendRs485InputLine(out, Settings());
    AppendRs485PortLines(out, Settings());
    AppendVideoLine(out, Settings());
    AppendMadiStreamLines(out, Settings(), 0, kScriptStreams);
    WriteInputChannelsScript(out);
    WriteOutputChannelsScript(out);
}

}  // namespace silta
