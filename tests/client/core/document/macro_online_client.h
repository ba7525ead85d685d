#pragma once
// A macro document whose client goes online on the real server: the session with its push
// thread and the log the session writes.

#include <cstdint>

#include "client/core/connection/commands_network.h"
#include "client/core/session/log_receiver.h"
#include "client/core/session/session_online.h"
#include "platform/post_queue.h"
#include "tests/client/core/connection/request_status.h"
#include "tests/client/core/document/macro_test_host.h"

namespace silta::test {

struct MacroOnlineClient {
    MacroOnlineClient(uint16_t port, const CSiltaUser& account) : user(account) {
        server.SetAddress(u"127.0.0.1", port);
        server.SetUser(user);
    }
    ~MacroOnlineClient() { (void)session.Stop(); }

    // The status of going online; the document's network then holds the server's.
    uint8_t GoOnline() {
        SetModeOnlineTarget target{&client.doc.network};
        CSiltaSCommandSetModeOnline::CIn in;
        in.user = &user;
        return RequestStatus(server, in, &session, &target);
    }

    const CSiltaUser& user;
    PostQueue posts;
    CSiltaLogQueue log;
    MacroDocumentFixture client;
    CSiltaServer server{&posts};
    CSiltaSSessionOnline session{&posts, &log};
};

}  // namespace silta::test
