// The client's reply path as a request meets it: the first byte picks one of the 25
// request codes, the rest is the reply body (echoed code, status, data). The reply goes
// through the command's reader and the status reports. Beyond the sanitizers' checks:
// a request that fails leaves the document's network exactly as it was, but for a change
// the server made and cannot keep (43).

#include <cstdint>
#include <cstdlib>

#include "client/core/connection/commands_factory.h"
#include "client/core/connection/execute_request.h"
#include "client/core/connection/status_report.h"
#include "model/protocol/server_frame.h"
#include "tests/fuzz/client_requests.h"

namespace {
constexpr uint8_t kStatusNotKept = 43;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace silta;
    if (size < 1 || size - 1 > kMaxFrameBody) return 0;
    const uint8_t code = fuzz::kRequestCodes[data[0] % fuzz::kRequestCodes.size()];

    fuzz::ClientRequests requests;
    const auto record = requests.Record(code);
    const auto command = CreateClientCommand(*record);
    if (!command || !command->WriteRequest(*record)) std::abort();

    CSiltaServer server;
    RequestReportData reportData;
    RequestContext context;
    context.request = record.get();
    context.server = &server;
    context.network = &requests.document;
    context.target = requests.Target(code);
    // Exactly the received bytes, so a read past them is caught.
    const size_t n = size - 1;
    if (n > 0 && (!context.reply.Allocate(uint32_t(n)) || !context.reply.WriteBytes({data + 1, n}))) return 0;

    const bool ok = FinishRequest(context, *command, StatusReporter(reportData));
    if (ok && context.status != 0) std::abort();
    // Only a session that did not start follows a whole read, and a change the server made
    // but cannot keep (43) takes the data that follows it.
    if (!ok && context.status != kStatusSessionNotStarted && context.status != kStatusNotKept &&
        !fuzz::DocumentUnchanged(requests.document))
        std::abort();
    return 0;
}
