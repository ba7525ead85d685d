#pragma once
// One request through the client's request path, without the runner: its status.

#include <cstdint>

#include "client/core/connection/execute_request.h"

namespace silta::test {

inline uint8_t RequestStatus(CSiltaServer& server, CSiltaSCommand::CIn& in, ISiltaSessionControl* session = nullptr,
                             ReplyTarget target = {}, const RequestReporter& report = {}) {
    RequestContext context;
    context.request = &in;
    context.server = &server;
    context.session = session;
    context.target = target;
    (void)ExecuteRequest(context, report);
    return context.status;
}

}  // namespace silta::test
