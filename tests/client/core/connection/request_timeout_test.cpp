// Request time-outs against a scripted peer with short time-outs: a peer that accepts and
// never answers ends the request as a broken connection (status 27, reported) once the
// time-out of the request's kind has passed, while a slow reply inside it is read.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "client/core/connection/commands_server.h"
#include "client/core/connection/execute_request.h"
#include "model/protocol/replies.h"
#include "tests/client/core/connection/request_status.h"
#include "tests/client/core/connection/scripted_peer.h"

namespace silta::test {
namespace {

using Clock = std::chrono::steady_clock;

// Half of it, 200 ms, must suffice for a reply and twice, 800 ms, must be too late; a much smaller
// value would leave this to scheduling.
constexpr auto kShort = 400ms;
constexpr auto kLong = 30s;  // never reached: the peer's guard ends first
const CSiltaUser kTimeoutUser{u"al", u"pw"};

// Every kind waits long except `kind`, which gets kShort.
CSiltaRequestTimeouts ShortFor(std::chrono::milliseconds CSiltaRequestTimeouts::*kind) {
    CSiltaRequestTimeouts t{kLong, kLong, kLong, kLong};
    // The pointer to member selects the field: with &CSiltaRequestTimeouts::scan, scan drops to
    // 400 ms and the other three stay at 30 s.
    t.*kind = kShort;
    return t;
}

// The peer reads a length and then that many body bytes, so the length is set after the last
// write; it ignores the content.
CSiltaBufferCommand Frame(uint8_t code) {
    CSiltaBufferCommand request(code);
    EXPECT_TRUE(request.WriteByte(9));
    request.SetFrameLength();
    return request;
}

TEST(RequestTimeout, SilentPeerFailsAfterItsKindsTimeout) {
    struct Row {
        const char* what;
        uint8_t code;
        std::chrono::milliseconds CSiltaRequestTimeouts::*kind;
    };
    const Row rows[] = {
        {"scan (49)", 49, &CSiltaRequestTimeouts::scan},
        {"autosetup scan (20)", 20, &CSiltaRequestTimeouts::scan},
        {"server online (50)", 50, &CSiltaRequestTimeouts::online},
        {"server online (34)", 34, &CSiltaRequestTimeouts::online},
        {"network write (51)", 51, &CSiltaRequestTimeouts::networkWrite},
        {"network write (7)", 7, &CSiltaRequestTimeouts::networkWrite},
        {"options read (25)", 25, &CSiltaRequestTimeouts::other},
        {"set mode offline (3)", 3, &CSiltaRequestTimeouts::other},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedPeer peer;
        // The empty answer sends no bytes, but keepOpen matters: without it the peer would close
        // the socket and the request would fail at once instead of running into its time-out.
        peer.Script({{{}, false, true}});  // accepts, reads, never answers
        CSiltaServer server;
        server.SetAddress(u"127.0.0.1", peer.Port());
        server.SetRequestTimeouts(ShortFor(row.kind));
        CSiltaDataBuffer reply;
        const Clock::time_point start = Clock::now();
        EXPECT_FALSE(ExchangeRequest(server, Frame(row.code), reply));
        // Only the lower bound is checked, with 20 ms of slack: a failure before 380 ms came from
        // something other than the time-out.
        EXPECT_GE(Clock::now() - start, kShort - 20ms);
        // The peer counts an empty answer too, so this shows that the connection was accepted and
        // the failure was not a refused connect.
        EXPECT_TRUE(peer.WaitForAnswered(1));
    }
}

TEST(RequestTimeout, SessionRequestFailsAfterTheOnlineTimeoutAndLeavesNoSocket) {
    ScriptedPeer peer;
    peer.Script({{{}, false, true}});
    CSiltaServer server;
    server.SetAddress(u"127.0.0.1", peer.Port());
    server.SetRequestTimeouts(ShortFor(&CSiltaRequestTimeouts::online));
    CSiltaDataBuffer reply;
    const Clock::time_point start = Clock::now();
    // Code 2 waits by the online time-out here, and the failed exchange must drop the socket it
    // opened.
    EXPECT_FALSE(ExchangeSessionRequest(server, Frame(2), reply));
    EXPECT_GE(Clock::now() - start, kShort - 20ms);
    EXPECT_EQ(server.Session(), nullptr);
}

// The whole request path: the status, the report and the reply target.
TEST(RequestTimeout, SilenceIsStatus27WhileASlowReplyInsideTheTimeoutIsRead) {
    CSiltaDataBuffer body;
    // online is 1 here, unlike in the untouched target below, so the check on target.online shows
    // whether the reply was really parsed.
    ASSERT_TRUE(body.WriteByte(25) && body.WriteByte(0) && (OptionsReadReply{1, CSiltaOptionsServer{}}.Write(body)));
    const std::vector<uint8_t> good(body.Bytes().begin(), body.Bytes().end());
    struct Row {
        const char* what;
        ScriptedPeer::Answer answer;
        uint8_t status;
    };
    const Row rows[] = {
        {"reply after half the time-out", {FrameOf(good), false, false, kShort / 2}, 0},
        {"reply after twice the time-out", {FrameOf(good), false, false, kShort * 2}, kStatusTransportFailed},
        {"no reply at all", {{}, false, true}, kStatusTransportFailed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedPeer peer;
        // In the late row the client gives up while the peer is still in its delay; the peer's
        // destructor writes to the stop pipe, which ends that wait early.
        peer.Script({row.answer});
        CSiltaServer server;
        server.SetAddress(u"127.0.0.1", peer.Port());
        server.SetRequestTimeouts(ShortFor(&CSiltaRequestTimeouts::other));
        CSiltaSCommandOptionsRead::CIn in;
        in.user = &kTimeoutUser;
        OptionsReadReply target;
        std::vector<uint8_t> reported;
        const RequestReporter reporter = [&](RequestContext& c) {
            reported.push_back(c.status);
            return true;
        };
        EXPECT_EQ(RequestStatus(server, in, nullptr, &target, reporter), row.status);
        EXPECT_EQ(target.online, row.status == 0 ? 1 : 0);
        // The reporter runs once for a failure, with its final status, and is not called for a
        // success.
        EXPECT_EQ(reported, row.status == 0 ? std::vector<uint8_t>{} : std::vector<uint8_t>{row.status});
    }
}

}  // namespace
}  // namespace silta::test
