// Building a maximal client/server message from scalar and string writes, against
// appending the same bytes to a plain vector.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "model/wire/buffer.h"

namespace {

constexpr uint32_t kFrameBytes = 1'649'760;
// One unit: byte + word + dword + a 10-unit string (24 bytes) = 31 bytes.
const std::u16string kName = u"Channel 01";

void BuildFrame(benchmark::State& state) {
    const uint32_t target = uint32_t(state.range(0));
    for (auto _ : state) {
        silta::CSiltaBufferCommand b(2);
        bool ok = true;
        while (ok && b.Length() < target)
            ok = b.WriteByte(1) && b.WriteWord(2) && b.WriteDword(3) && b.WriteString(kName);
        b.SetFrameLength();
        benchmark::DoNotOptimize(b.Data());
        if (!ok) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * target);
}

void AppendVector(benchmark::State& state) {
    const size_t target = size_t(state.range(0));
    for (auto _ : state) {
        std::vector<uint8_t> v(5, 0);
        while (v.size() < target) {
            v.push_back(1);
            v.push_back(2);
            v.push_back(0);
            for (uint8_t x : {3, 0, 0, 0}) v.push_back(x);
            v.push_back(uint8_t(kName.size() + 1));
            v.push_back(0);
            for (char16_t u : kName) {
                v.push_back(uint8_t(u));
                v.push_back(uint8_t(u >> 8));
            }
            v.push_back(0);
            v.push_back(0);
        }
        benchmark::DoNotOptimize(v.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(target));
}

// Page faults on fresh memory cost more on this kind of machine than the copying under
// test; keep freed blocks in the heap so both sides measure their own work.
const bool kHeapKept = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return true;
}();

}  // namespace

BENCHMARK(BuildFrame)->Arg(kFrameBytes / 2)->Arg(kFrameBytes)->Arg(kFrameBytes * 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(AppendVector)->Arg(kFrameBytes / 2)->Arg(kFrameBytes)->Arg(kFrameBytes * 2)->Unit(benchmark::kMicrosecond);
