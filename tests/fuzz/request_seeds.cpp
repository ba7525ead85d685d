// Writes one valid request body of every request code into the given folder, as the
// fuzzer's starting corpus. Usage: request_fuzz_seeds <folder>

#include <cstdio>
#include <fstream>
#include <string>

#include "model/network/network.h"
#include "model/protocol/request_parser.h"

namespace {

using namespace silta;

// Fills what a client would send: an account, a connection point, a network with devices.
void Fill(RequestBody& body) {
    const CSiltaConnectionPoint point{'K', 7, 0x1A, 0x2B};
    // The visitor is instantiated for each alternative of RequestBody, and each `if constexpr`
    // drops its branch where the type has no such member. A request with none of these members
    // keeps the values MakeRequestBody gave it.
    std::visit(
        [&](auto& request) {
            using T = std::decay_t<decltype(request)>;
            if constexpr (requires { request.auth; }) request.auth.user = {u"al", u"pw"};
            if constexpr (requires { request.connectionPoint; }) request.connectionPoint = point;
            if constexpr (requires { request.answers; }) {
                request.answers.multiEmulation = 1;
                request.answers.connectionPoint = point;
            }
            if constexpr (std::is_same_v<T, NameWriteMessage>) request.name = u"Mic 1";
            if constexpr (std::is_same_v<T, UserAccountWriteRequest> || std::is_same_v<T, UserAccountSetRequest>) {
                request.account.user = {u"bo", u"x"};
            }
        },
        body);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    CSiltaNetwork network;
    network.name = u"Seed";
    // The loop value is the slot and the first argument the type code: two devices of type 0, in
    // slots 0 and 3, with empty slots between them.
    for (uint8_t id : {uint8_t(0), uint8_t(3)}) {
        if (!network.SetDevice(0, id)) return 1;
    }
    int written = 0;
    // An int counter, because a uint8_t would wrap from 255 to 0 and the loop would never end.
    for (int code = 0; code < 256; ++code) {
        RequestBody body;
        // A code that gets no body is skipped, not counted as a failure, so the file numbers can
        // have gaps.
        if (!MakeRequestBody(uint8_t(code), network, body)) continue;
        Fill(body);
        CSiltaDataBuffer b;
        if (!b.WriteByte(uint8_t(code)) || !WriteRequestBody(b, body)) return 1;
        std::ofstream out(std::string(argv[1]) + "/request_" + std::to_string(code), std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.Data()), b.Length());
        // Checked after the write, this also catches a file that did not open, for instance
        // because the folder does not exist: the stream is already failed and the write does
        // nothing.
        if (!out) return 1;
        ++written;
    }
    std::printf("%d seeds\n", written);
    return 0;
}
