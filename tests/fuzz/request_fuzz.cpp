// Request parsing as the server meets it: any bytes as a frame body. Beyond the
// sanitizers' checks, a body that parses must write back to bytes that parse again and
// write the same bytes once more.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "model/network/network.h"
#include "model/protocol/request_parser.h"
#include "model/protocol/server_frame.h"

namespace {

using silta::CSiltaDataBuffer;

bool WriteParsed(const silta::ParsedRequest& parsed, CSiltaDataBuffer& out) {
    return out.WriteByte(parsed.code) && silta::WriteRequestBody(out, parsed.body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > silta::kMaxFrameBody) return 0;
    // Exactly the received bytes, so a read past them is caught.
    CSiltaDataBuffer body;
    if (size > 0 && (!body.Allocate(uint32_t(size)) || !body.WriteBytes({data, size}))) return 0;

    silta::CSiltaNetwork network;
    silta::ParsedRequest parsed;
    if (!silta::ParseRequest(body, network, parsed)) return 0;

    CSiltaDataBuffer first;
    if (!WriteParsed(parsed, first)) std::abort();
    silta::CSiltaNetwork network2;
    silta::ParsedRequest again;
    if (!silta::ParseRequest(first, network2, again) || again.code != parsed.code) std::abort();
    CSiltaDataBuffer second;
    if (!WriteParsed(again, second)) std::abort();
    const auto a = first.Bytes();
    const auto b = second.Bytes();
    if (a.size() != b.size() || !std::equal(a.begin(), a.end(), b.begin())) std::abort();
    return 0;
}
