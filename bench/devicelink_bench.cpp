// Device frames: how many requests are built (factory, codecs, checksum) and how many
// replies checked and decoded per second. The exchange itself is the port's and the
// line's business; this measures only what the server adds around it.

#include <benchmark/benchmark.h>

#include <vector>

#include "server/devicelink/codecs/codec_ring_channel.h"
#include "server/devicelink/instructions/device_frame.h"
#include "server/devicelink/instructions/instruction_runner.h"
#include "server/devicelink/instructions/p_command_factory.h"
#include "server/devicelink/ports/port_in_process.h"

namespace silta {
namespace {

// A poll tick's kind of traffic: a status read, a 64-channel level read, a 64-channel
// analog read and a 32-entry output-map write.
std::vector<DeviceInstruction> TickInstructions(const std::vector<CSiltaChannelSource>& sources) {
    std::vector<DeviceInstruction> out(4);
    out[0].number = kInstrStatusRead;
    out[1].number = kInstrAudioLevelRead;
    out[1].deviceId = 3;
    out[1].count = 64;
    out[2].number = kInstrAnalogSettingRead;
    out[2].deviceId = 3;
    out[2].count = 64;
    out[3].number = kInstrAudioOutputMapWrite;
    out[3].deviceId = 3;
    out[3].count = 32;
    out[3].source = std::span<const CSiltaChannelSource>(sources);
    return out;
}

void BM_BuildFrames(benchmark::State& state) {
    CSiltaGlobalSetup ring;
    ring.inputMap.entries.fill(2);
    if (!SetCodecGlobalSetup(&ring)) state.SkipWithError("no codec setup");
    std::vector<CSiltaChannelSource> sources(32);
    for (size_t i = 0; i < sources.size(); ++i) sources[i] = {uint8_t(i % 24), uint16_t(i % 16)};
    const std::vector<DeviceInstruction> tick = TickInstructions(sources);
    int64_t frames = 0;
    for (auto _ : state) {
        for (const DeviceInstruction& in : tick) {
            auto command = CreatePCommand(&in, true);
            if (!command || !SealRequest(command->Request(), command->GetChecksumForm())) {
                state.SkipWithError("frame not built");
                return;
            }
            benchmark::DoNotOptimize(command->Request().Data());
            ++frames;
        }
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildFrames);

// A 71-byte reply (64 levels): accepted by the acceptance rule.
void BM_CheckReply(benchmark::State& state) {
    CSiltaBuffer expected;
    if (!expected.Allocate(71)) state.SkipWithError("no buffer");
    std::vector<uint8_t> reply(71);
    reply[0] = 70;
    reply[1] = 0xC0;
    for (size_t i = 6; i < 70; ++i) reply[i] = uint8_t(i * 3);
    reply[70] = *FrameChecksum(reply, ChecksumForm::Sum);
    int64_t checked = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CheckReply(reply, expected, ChecksumForm::Sum));
        ++checked;
    }
    state.counters["replies/s"] = benchmark::Counter(double(checked), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckReply);

// The whole round inside the process: build, seal, check and decode a 64-channel
// analog read against a far end that answers at once.
void BM_RunAnalogRead(benchmark::State& state) {
    std::vector<uint8_t> answer(71);
    answer[0] = 70;
    answer[1] = 0x90;
    for (size_t i = 6; i < 70; ++i) answer[i] = uint8_t(0x40 | (i % 50));
    answer[70] = *FrameChecksum(answer, ChecksumForm::Sum);
    CSiltaPortInProcess port(PortKind::Ethernet, [&answer](std::span<const uint8_t>) { return answer; });
    std::vector<AnalogChannelSetting> items(64);
    for (size_t i = 0; i < items.size(); ++i) items[i].connectorKind = int32_t(i % 6), items[i].input = 1;
    DeviceInstruction in;
    in.number = kInstrAnalogSettingRead;
    in.deviceId = 3;
    in.count = 64;
    int64_t runs = 0;
    for (auto _ : state) {
        if (!RunInstruction({&port, nullptr, false}, in, std::span<AnalogChannelSetting>(items))) {
            state.SkipWithError("exchange failed");
            return;
        }
        ++runs;
    }
    state.counters["exchanges/s"] = benchmark::Counter(double(runs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunAnalogRead);

}  // namespace
}  // namespace silta
