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
    for (int s = 0; s < n; ++s) ok = AllocateStreamPort(madi_[size_t(s)], kStreamChannels) && ok;
    valid = ok ? 1 : 0;
}

// ---- Stream arithmetic.

uint32_t CSiltaDeviceKW8ME::StreamCount(int s) const {
    if (s < 0 || s >= kStreamCount) return 0;
    return StreamChannelCount(madiStreams.entries[size_t(s)], madi_[size_t(s)]);
}

uint32_t CSiltaDeviceKW8ME::MadiChannelCount() const {
    uint32_t n = 0;
    for (int s = 0; s < kStreamCount; ++s) n += StreamCount(s);
    return n;
}

uint32_t CSiltaDeviceKW8ME::DirectionCountBelow(int k, int parity) const {
    uint32_t n = 0;
    for (int j = 0; j < std::min(k, kMadiPortCount); ++j) n += StreamCount(2 * j + parity);
    return n;
}

uint32_t CSiltaDeviceKW8ME::MadiInputs() const { return DirectionCountBelow(kMadiPortCount, kIn); }
uint32_t CSiltaDeviceKW8ME::MadiOutputs() const { return DirectionCountBelow(kMadiPortCount, kOut); }

int CSiltaDeviceKW8ME::MadiSpaceToChannel(int n, int parity) const {
    if (n < 0) return -1;
    uint32_t before = 0;  // this direction's channels in earlier streams
    uint32_t start = 0;   // first channel of stream s
    for (int s = 0; s < kStreamCount; ++s) {
        const uint32_t c = StreamCount(s);
        if (s % 2 == parity) {
            if (uint32_t(n) - before < c) return int(start + (uint32_t(n) - before));
            before += c;
        }
        start += c;
    }
    return -1;
}

int CSiltaDeviceKW8ME::MadiSpaceInputToChannel(int n) const { return MadiSpaceToChannel(n, kIn); }
int CSiltaDeviceKW8ME::MadiSpaceOutputToChannel(int n) const { return MadiSpaceToChannel(n, kOut); }

int CSiltaDeviceKW8ME::MadiPortOf(int n, int parity) const {
    if (n < 0) return -1;
    uint32_t before = 0;
    for (int k = 0; k < kMadiPortCount; ++k) {
        const uint32_t c = StreamCount(2 * k + parity);
        if (uint32_t(n) - before < c) return k;
        before += c;
    }
    return -1;
}

int CSiltaDeviceKW8ME::StreamOfChannel(int ch, int& index) const {
    if (ch < 0) return -1;
    uint32_t start = 0;
    for (int s = 0; s < kStreamCount; ++s) {
        const uint32_t c = StreamCount(s);
        if (uint32_t(ch) - start < c) {
            index = int(uint32_t(ch) - start);
            return s;
        }
        start += c;
    }
    return -1;
}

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
    if (n < 0 || n >= GetMadiInputCount(k)) return -1;
    uint32_t start = 0;
    for (int s = 0; s < 2 * k; ++s) start += StreamCount(s);
    return int(start) + n;
}

int CSiltaDeviceKW8ME::MadiOutputToChannel(int n, int k) const {
    if (n < 0 || n >= GetMadiOutputCount(k)) return -1;
    uint32_t start = 0;
    for (int s = 0; s <= 2 * k; ++s) start += StreamCount(s);
    return int(start) + n;
}

int CSiltaDeviceKW8ME::InputToMadiInput(int in, int k) const {
    if (k < 0 || k >= kMadiPortCount) return -1;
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

int CSiltaDeviceKW8ME::MadiStreamOfInput(int in) const { return MadiPortOf(in, kIn); }
int CSiltaDeviceKW8ME::MadiStreamOfOutput(int out) const { return MadiPortOf(out, kOut); }

// ---- Channel set.

CSiltaChannelRoute CSiltaDeviceKW8ME::Route(int ch) const {
    int index = 0;
    const int s = StreamOfChannel(ch, index);
    if (s < 0) return {};
    return {&madi_[size_t(s)], index, false, false};
}

uint32_t CSiltaDeviceKW8ME::GetChannelCount(int kind) const {
    if (kind == 0 || kind == kAllChannelsKind) return MadiChannelCount();
    if (kind >= 5 && kind <= 12) {
        const int k = kind - 5;
        return StreamCount(2 * k) + StreamCount(2 * k + 1);
    }
    return 0;
}

uint32_t CSiltaDeviceKW8ME::GetInputCount(int) const { return MadiInputs(); }
uint32_t CSiltaDeviceKW8ME::GetOutputCount(int) const { return MadiOutputs(); }
int CSiltaDeviceKW8ME::InputToChannel(int n) const { return MadiSpaceInputToChannel(n); }
int CSiltaDeviceKW8ME::OutputToChannel(int n) const { return MadiSpaceOutputToChannel(n); }

bool CSiltaDeviceKW8ME::IsInput(int ch) const {
    int index = 0;
    const int s = StreamOfChannel(ch, index);
    return s >= 0 && s % 2 == kIn;
}

int CSiltaDeviceKW8ME::GetIndexInGroup(int ch) const {
    int index = 0;
    const int s = StreamOfChannel(ch, index);
    if (s < 0) return neutral::kIndexInGroup;
    uint32_t before = 0;
    for (int t = s % 2; t < s; t += 2) before += StreamCount(t);
    return int(before) + index;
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
