// Writing and reading the largest networks in both wire forms: the NetworkBlock
// (configuration form of every device) and the replacing NetworkUpdateBlock (full state
// form), at 6, 12 and 24 J47 devices with every channel named, so the scaling shows.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "bench/largest_network.h"
#include "model/network/network.h"

namespace {

std::unique_ptr<silta::CSiltaNetwork> BuildNetwork(int devices) {
    auto network = silta::bench::BuildLargestNetwork(devices, u"Stage box", u"ID%u Ch %04d");
    if (network) network->structureChanged = 1;
    return network;
}

enum class Form { Network, Update };

bool Write(const silta::CSiltaNetwork& n, Form form, silta::CSiltaDataBuffer& b) {
    return form == Form::Network ? n.WriteNetworkBlock(b) : n.WriteUpdateBlock(b);
}

template <Form form>
void WriteForm(benchmark::State& state) {
    const auto network = BuildNetwork(int(state.range(0)));
    if (!network) return state.SkipWithError("no J47 device");
    int64_t bytes = 0;
    for (auto _ : state) {
        silta::CSiltaDataBuffer b;
        if (!Write(*network, form, b)) return state.SkipWithError("write failed");
        bytes += b.Length();
        benchmark::DoNotOptimize(b.Data());
    }
    state.SetBytesProcessed(bytes);
    state.counters["channels"] = double(network->GetDevice(0)->GetChannelCount(silta::kAllChannelsKind));
}

template <Form form>
void ReadForm(benchmark::State& state) {
    const auto network = BuildNetwork(int(state.range(0)));
    if (!network) return state.SkipWithError("no J47 device");
    silta::CSiltaDataBuffer b;
    if (!Write(*network, form, b)) return state.SkipWithError("write failed");
    silta::CSiltaNetwork target;
    int64_t bytes = 0;
    for (auto _ : state) {
        if (!b.SetReadPosition(0)) return state.SkipWithError("rewind failed");
        const bool ok = form == Form::Network ? target.ReadNetworkBlock(b) : target.ReadUpdate(b);
        if (!ok) return state.SkipWithError("read failed");
        bytes += b.Length();
    }
    state.SetBytesProcessed(bytes);
    state.counters["frame_bytes"] = double(b.Length());
}

BENCHMARK(WriteForm<Form::Network>)->Name("WriteNetworkBlock")->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadForm<Form::Network>)->Name("ReadNetworkBlock")->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteForm<Form::Update>)->Name("WriteFullUpdateBlock")->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadForm<Form::Update>)->Name("ReadFullUpdateBlock")->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

// Page faults on fresh memory would swamp the encoding under test; keep freed blocks in
// the heap.
const bool kHeapKept = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return true;
}();

}  // namespace
