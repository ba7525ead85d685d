// One poll update as it crosses the link: the server writing it and the client reading
// it into its copy of the network, on the 24-device ring (24 Z4-16In, every channel
// metered) and on the largest network (24 J47, every stream on). Each figure stands
// beside a plain copy of the same bytes in the same run (`copy_ns`, `ratio`).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/largest_network.h"
#include "model/network/network.h"

namespace silta {
namespace {

constexpr int kUpdateDevices = 24;
constexpr DeviceTypeCode kZ4_16In = 10;

enum class UpdateNetwork { Ring, Largest };

std::unique_ptr<CSiltaNetwork> BuildServer(UpdateNetwork which) {
    if (which == UpdateNetwork::Largest)
        return bench::BuildLargestNetwork(kUpdateDevices, u"Stage box", u"ID %u input %04d");
    auto network = std::make_unique<CSiltaNetwork>();
    for (int slot = 0; slot < kUpdateDevices; ++slot) {
        if (!network->SetDevice(kZ4_16In, uint8_t(slot))) return nullptr;
        network->GetDevice(slot)->SetName(u"Box");
    }
    return network;
}

// The server's network as a poll tick leaves it: analog values and health read, a level
// for every metered channel.
std::unique_ptr<CSiltaNetwork> PolledServer(UpdateNetwork which) {
    std::unique_ptr<CSiltaNetwork> server = BuildServer(which);
    if (server) bench::MarkPolled(*server);
    return server;
}

// Nanoseconds per copy of `bytes` into a buffer of its own, over enough rounds to time.
double CopyNanoseconds(const CSiltaDataBuffer& bytes) {
    std::vector<uint8_t> to(bytes.Length());
    constexpr int kRounds = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        std::memcpy(to.data(), bytes.Data(), bytes.Length());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

void ReportBeside(benchmark::State& state, const CSiltaDataBuffer& update, double ownNs) {
    const double copyNs = CopyNanoseconds(update);
    state.counters["update_bytes"] = double(update.Length());
    state.counters["copy_ns"] = copyNs;
    state.counters["ratio"] = copyNs > 0 ? ownNs / copyNs : 0;
}

// Kept across the runs the library makes of one benchmark, so that the runs measure the
// steady state of a session rather than the first update after going online.
CSiltaNetwork* KeptServer(UpdateNetwork which) {
    static std::unique_ptr<CSiltaNetwork> kept[2];
    auto& server = kept[int(which)];
    if (!server) server = PolledServer(which);
    return server.get();
}

void WriteUpdate(benchmark::State& state) {
    CSiltaNetwork* server = KeptServer(UpdateNetwork(state.range(0)));
    if (!server) return state.SkipWithError("cannot build the network");
    CSiltaDataBuffer b;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        b = CSiltaDataBuffer{};
        if (!server->WriteUpdateBlock(b)) return state.SkipWithError("write failed");
        benchmark::DoNotOptimize(b.Data());
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    ReportBeside(state, b, ns / double(std::max<int64_t>(1, state.iterations())));
}

void ReadUpdate(benchmark::State& state) {
    const UpdateNetwork which = UpdateNetwork(state.range(0));
    CSiltaNetwork* server = KeptServer(which);
    if (!server) return state.SkipWithError("cannot build the network");
    CSiltaDataBuffer update;
    if (!server->WriteUpdateBlock(update)) return state.SkipWithError("write failed");
    static std::unique_ptr<CSiltaNetwork> kept[2];
    if (!kept[int(which)]) {
        CSiltaDataBuffer block;
        auto client = std::make_unique<CSiltaNetwork>();
        CSiltaNetworkLock lock(*client);
        if (!server->WriteNetworkBlock(block) || !client->ReadNetworkBlock(block))
            return state.SkipWithError("block not read");
        kept[int(which)] = std::move(client);
    }
    CSiltaNetwork& client = *kept[int(which)];
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        (void)update.SetReadPosition(0);
        CSiltaNetworkLock lock(client);
        uint8_t changed = 0;
        if (!client.ReadUpdate(update, &changed)) return state.SkipWithError("update not read");
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    ReportBeside(state, update, ns / double(std::max<int64_t>(1, state.iterations())));
}

void NetworkArgs(benchmark::internal::Benchmark* b) {
    b->ArgName("largest")->Arg(int(UpdateNetwork::Ring))->Arg(int(UpdateNetwork::Largest));
}

BENCHMARK(WriteUpdate)->Apply(NetworkArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadUpdate)->Apply(NetworkArgs)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace silta
