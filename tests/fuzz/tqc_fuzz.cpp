// Legacy configuration files as the client opens them: any bytes as a .tqc file. Beyond
// the sanitizers' checks, a file that reads must give a whole network that crosses to
// another record intact, and reading the same bytes twice gives the same result.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "client/core/document/legacy_configuration_reader.h"
#include "model/network/network.h"

namespace {

using silta::CSiltaDataBuffer;
using silta::CSiltaLegacyConfiguration;

std::vector<uint8_t> BlockOf(const silta::CSiltaNetwork& network) {
    CSiltaDataBuffer b;
    if (!network.WriteNetworkBlock(b)) std::abort();
    const auto bytes = b.Bytes();
    return {bytes.begin(), bytes.end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the file's bytes, so a read past them is caught.
    const std::vector<uint8_t> file(data, data + size);
    CSiltaLegacyConfiguration first;
    const silta::LegacyLoadReport report = silta::ReadLegacyConfiguration(file, first);
    if (!report.Loaded()) {
        // A refusal leaves the result as it was.
        if (first.network->GetDeviceCount() != 0 || !first.floaters.empty()) std::abort();
        return 0;
    }
    const silta::CSiltaNetwork& network = *first.network;
    if (network.GetDeviceCount() > uint32_t(silta::CSiltaNetwork::kSlotCount)) std::abort();
    for (int slot = 0; slot < silta::CSiltaNetwork::kSlotCount; ++slot) {
        const silta::CSiltaDevice* device = network.GetDevice(slot);
        if (device && device->id != slot) std::abort();
    }

    // What a document takes over: the network's block reads into another record.
    const std::vector<uint8_t> block = BlockOf(network);
    CSiltaDataBuffer in;
    if (!block.empty() && (!in.Allocate(uint32_t(block.size())) || !in.WriteBytes(block))) std::abort();
    silta::CSiltaNetwork copy;
    if (!copy.ReadNetworkBlock(in)) std::abort();
    std::u16string script;
    copy.WriteScript(script);

    CSiltaLegacyConfiguration second;
    if (!silta::ReadLegacyConfiguration(file, second).Loaded() || BlockOf(*second.network) != block ||
        second.floaters != first.floaters) {
        std::abort();
    }
    return 0;
}
