// How long the network lock is held by the dialogs that write many channels at once, each
// beside applying one network update of the same ring (what the receive thread holds the
// lock for on every poll tick):
//   AutocalibrateCycle / AutocalibrateRingUpdate  24 analog devices, every input selected
//   SetMultipleOk / LargestRingUpdate             every channel of the largest device (a J47
//                                                 with every stream at 64 channels) named,
//                                                 gained and routed
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/poll_update.h"
#include "client/core/dialogs/autocalibrator.h"
#include "client/core/dialogs/set_multiple_model.h"
#include "model/channels/level_settings.h"
#include "model/device/device.h"

namespace silta {
namespace {

constexpr DeviceTypeCode kAnalogDevice = 0;

// Fills each slot from 0 up to the ring's size. One refused device gives null rather than a
// shorter ring, so callers test the pointer before timing.
std::unique_ptr<CSiltaNetwork> AnalogRing() {
    auto network = std::make_unique<CSiltaNetwork>();
    for (int slot = 0; slot < bench::kLargestDevices; ++slot) {
        if (!network->SetDevice(kAnalogDevice, uint8_t(slot))) return nullptr;
    }
    return network;
}

// Builds a separate server-side ring, marks every device as having news and serialises it once. An
// empty buffer means failure, and the caller checks Length() for it.
CSiltaDataBuffer AnalogRingUpdate() {
    std::unique_ptr<CSiltaNetwork> server = AnalogRing();
    CSiltaDataBuffer b;
    if (!server) return b;
    CSiltaNetworkLock lock(*server);
    server->online = 1;
    for (int slot = 0; slot < bench::kLargestDevices; ++slot) {
        CSiltaDevice& d = *server->GetDevice(slot);
        d.analogChanged = 1;
        d.healthRead = 1;
        // The modulo keeps the samples within int8_t: channel 59 gets -59, channel 60 starts again
        // at 0.
        for (int ch = 0; ch < int(d.GetChannelCount(kAllChannelsKind)); ++ch) d.AddLevelSample(ch, int8_t(-(ch % 60)));
    }
    // The leading 4 is the message code, which is why the reading loop starts at position 1. A
    // write that fails halfway is replaced by an empty buffer, so no partial update is timed.
    if (!b.WriteByte(4) || !server->WriteUpdateBlock(b)) b = CSiltaDataBuffer{};
    return b;
}

// Range text as a user would type it: a count of 8 gives "1-8". The text is plain ASCII, so
// widening it char by char is enough.
std::u16string AllChannels(uint32_t count) {
    const std::string text = "1-" + std::to_string(count);
    return {text.begin(), text.end()};
}

void AutocalibrateCycle(benchmark::State& state) {
    std::unique_ptr<CSiltaNetwork> network = AnalogRing();
    if (!network) return state.SkipWithError("cannot build the ring");
    CSiltaAutocalibrateSetup setup;
    CSiltaPrivileges admin;
    admin.category = CSiltaPrivileges::kAdministrator;
    CSiltaAutocalibrator calibrator(*network, setup, admin);
    calibrator.EnableRows();
    int64_t inputs = 0;
    // Each row gets its own full range because the input count is read per device; the sum feeds
    // the "inputs" counter.
    for (int slot = 0; slot < bench::kLargestDevices; ++slot) {
        const int32_t count = calibrator.Rows()[size_t(slot)].inputCount;
        inputs += count;
        calibrator.SetRowText(slot, AllChannels(uint32_t(count)));
    }
    // Started once, outside the timing, so the loop measures repeated cycles of one running
    // calibration.
    if (calibrator.Start({}, true) != AutocalibrateCheck::Ok) return state.SkipWithError("start refused");
    // The whole cycle runs under the lock: its time is the hold time.
    for (auto _ : state) {
        if (calibrator.RunCycle(10, 1) != AutocalibrateCheck::Ok) return state.SkipWithError("cycle refused");
    }
    calibrator.Stop();
    ResetLevelSettings();
    state.counters["inputs"] = double(inputs);
}

// Counterpart of AutocalibrateCycle: the same bytes are applied again and again to one client
// network, with only the rewind, the lock and the read inside the loop.
void AutocalibrateRingUpdate(benchmark::State& state) {
    CSiltaDataBuffer update = AnalogRingUpdate();
    std::unique_ptr<CSiltaNetwork> network = AnalogRing();
    if (update.Length() == 0 || !network) return state.SkipWithError("cannot build the networks");
    network->online = 1;
    for (auto _ : state) {
        (void)update.SetReadPosition(1);
        // Scoped to one iteration, so taking and releasing the lock is part of the time.
        CSiltaNetworkLock lock(*network);
        uint8_t changed = 0;
        if (!network->ReadUpdate(update, &changed)) return state.SkipWithError("update not read");
    }
}

void SetMultipleOk(benchmark::State& state) {
    std::unique_ptr<CSiltaNetwork> network = bench::ClientNetwork();
    if (!network) return state.SkipWithError("cannot build the network");
    // Bits 1 to 23 set, bit 0 clear.
    network->matrixVisibility[0] = 0xFFFFFEu;
    CSiltaSetMultipleArgs args;
    args.slot = 0;
    CSiltaPageRightsContext rights;
    rights.online = true;
    rights.guiEnableFlags = 111;
    rights.user.category = CSiltaPrivileges::kAdministrator;
    std::unique_ptr<CSiltaSetMultipleModel> model;
    {
        // Held only while the model is built. The block ends before the timed loop, where Apply
        // takes the lock itself.
        CSiltaNetworkLock lock(*network);
        model = std::make_unique<CSiltaSetMultipleModel>(*network, args, rights);
    }
    SetMultipleSide in;
    // The ranges come from the model's own counts, so they cover every channel it offers, whatever
    // the device holds.
    in.range = AllChannels(uint32_t(model->InputCount()));
    in.setName = true;
    in.name = u"Mic";
    in.appendNumber = true;
    in.setGain = true;
    in.setPhantom = true;
    SetMultipleSide out;
    out.range = AllChannels(uint32_t(model->OutputCount()));
    out.setName = true;
    out.name = u"Send";
    out.appendNumber = true;
    out.setGain = true;
    out.setSource = true;
    out.sourceDevice = 1;
    out.increment = true;
    (void)model->ParseInputs(in.range);
    (void)model->ParseOutputs(out.range);
    // Apply takes the lock for all of its writes.
    for (auto _ : state) {
        // Cleared for each pass. The same settings are applied every time, so the benchmark relies
        // on Apply reporting a change even when the values are already there.
        bool changed = false;
        if (model->Apply(*network, in, out, changed) != SetMultipleOutcome::Done || !changed) {
            return state.SkipWithError("nothing written");
        }
    }
    state.counters["channels"] = double(model->InputCount() + model->OutputCount());
}

// Counterpart of SetMultipleOk, on a network from the same bench::ClientNetwork(), so both times
// refer to the same ring.
void LargestRingUpdate(benchmark::State& state) {
    CSiltaDataBuffer update = bench::PollUpdate();
    std::unique_ptr<CSiltaNetwork> network = bench::ClientNetwork();
    if (update.Length() == 0 || !network) return state.SkipWithError("cannot build the networks");
    for (auto _ : state) {
        (void)update.SetReadPosition(1);
        CSiltaNetworkLock lock(*network);
        uint8_t changed = 0;
        if (!network->ReadUpdate(update, &changed)) return state.SkipWithError("update not read");
    }
}

}  // namespace
}  // namespace silta

BENCHMARK(silta::AutocalibrateCycle)->Unit(benchmark::kMicrosecond);
BENCHMARK(silta::AutocalibrateRingUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(silta::SetMultipleOk)->Unit(benchmark::kMicrosecond);
BENCHMARK(silta::LargestRingUpdate)->Unit(benchmark::kMicrosecond);
