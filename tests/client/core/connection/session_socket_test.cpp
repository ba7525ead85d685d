// The session socket's receive loop against a scripted peer: which frames reach the
// processor, and that the loop ends with exactly one ConnectionLost when the connection
// fails, and with none when the client closes it.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "client/core/connection/server_connection.h"
#include "model/protocol/server_frame.h"
#include "platform/post_queue.h"
#include "tests/client/core/connection/scripted_peer.h"

namespace silta::test {
namespace {

// Keeps the length and first byte of every frame; refuses frames whose first byte is 0xEE.
class RecordingProcessor : public ISiltaSocketProcessor {
public:
    // Runs on the receive thread while the test thread calls Lengths(), hence the lock. The length
    // is stored before the verdict, so a refused frame is still listed, and an empty body is
    // accepted without reading its first byte.
    bool Process(CSiltaDataBuffer& body) override {
        std::lock_guard lock(mutex_);
        lengths_.push_back(body.Length());
        return body.Length() == 0 || body.Bytes()[0] != 0xEE;
    }
    std::vector<uint32_t> Lengths() {
        std::lock_guard lock(mutex_);
        return lengths_;
    }

private:
    std::mutex mutex_;
    std::vector<uint32_t> lengths_;
};

// A SetModeOnline frame; the scripted peer answers whatever comes.
CSiltaBufferCommand SessionRequest() {
    CSiltaBufferCommand request(2);
    EXPECT_TRUE(request.WriteByte(9));
    request.SetFrameLength();
    return request;
}

// A server connection whose session socket is open on the peer and receiving.
class OpenSession {
public:
    // The peer keeps the connection open after the reply {2, 0}, which Push() needs. The exchange
    // reads that reply itself before the loop starts, so the processor does not see it and
    // Lengths() begins with the first pushed frame.
    OpenSession() : server(&posts) {
        peer.Script({{FrameOf({2, 0}), false, true}});
        server.SetAddress(u"127.0.0.1", peer.Port());
        CSiltaDataBuffer reply;
        EXPECT_TRUE(ExchangeSessionRequest(server, SessionRequest(), reply));
        EXPECT_EQ(reply.Length(), 2u);
        EXPECT_TRUE(server.StartReceiving(processor));
    }
    // Waits until the receive loop has ended.
    bool LoopEnded() {
        const auto end = std::chrono::steady_clock::now() + kPeerHangGuard;
        while (std::chrono::steady_clock::now() < end) {
            if (!server.Session() || server.Session()->HasFinished()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    // Draining empties the queue, so each call counts only the posts since the last one; a second
    // call can show that nothing was added.
    size_t Lost() {
        size_t n = 0;
        for (const auto& m : posts.Drain()) n += m.id == PostMessageId::ConnectionLost;
        return n;
    }

    // The order matters: the server is built with a pointer to posts and is destroyed first, while
    // the queue, the processor and the peer still exist.
    ScriptedPeer peer;
    PostQueue posts;
    RecordingProcessor processor;
    CSiltaServer server;
};

// BodyOf(3) is 04 5A 5A, and BodyOf(0) is empty, with no first byte to set.
std::vector<uint8_t> BodyOf(uint32_t n, uint8_t first = 4) {
    std::vector<uint8_t> body(n, 0x5A);
    if (n > 0) body[0] = first;
    return body;
}

TEST(SessionSocket, AFrameAtTheCapIsDeliveredAndOneOverEndsTheSession) {
    OpenSession s;
    ASSERT_TRUE(s.peer.Push(FrameOf(BodyOf(kMaxFrameBody))));
    ASSERT_TRUE(s.peer.Push(FrameOf(BodyOf(3))));
    // Only the length word is sent and the peer stays open, so the loop must end on the size
    // alone. The frame of 3 before it shows the loop still in step after the largest one.
    ASSERT_TRUE(s.peer.Push(LengthBytes(kMaxFrameBody + 1)));
    ASSERT_TRUE(s.LoopEnded());
    EXPECT_EQ(s.processor.Lengths(), (std::vector<uint32_t>{kMaxFrameBody, 3}));
    EXPECT_EQ(s.Lost(), 1u);
}

TEST(SessionSocket, EveryFailureOfTheLoopPostsConnectionLostOnce) {
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;  // pushed, then the peer closes
        std::vector<uint32_t> delivered;
    };
    // Announces 100 bytes and carries 10, so no whole frame reaches the processor.
    std::vector<uint8_t> midFrame = LengthBytes(100);
    midFrame.insert(midFrame.end(), 10, 0x04);
    // A second, good frame of 2 bytes follows in the same push; the expected {5} and not {5, 2}
    // shows that a refusal stops the loop before the next frame.
    std::vector<uint8_t> refused = FrameOf(BodyOf(5, 0xEE));
    const std::vector<uint8_t> more = FrameOf(BodyOf(2));
    refused.insert(refused.end(), more.begin(), more.end());
    const Row rows[] = {
        {"the peer closes between frames", FrameOf(BodyOf(7)), {7}},
        {"the peer closes in the middle of a frame", midFrame, {}},
        {"the peer closes inside the length", {0x10, 0x00}, {}},
        {"a frame of length 0", LengthBytes(0), {}},
        {"the processor refuses a frame", refused, {5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OpenSession s;
        ASSERT_TRUE(s.peer.Push(row.bytes));
        std::this_thread::sleep_for(5ms);
        s.peer.CloseKept();
        ASSERT_TRUE(s.LoopEnded());
        EXPECT_EQ(s.processor.Lengths(), row.delivered);
        EXPECT_EQ(s.Lost(), 1u);
        // Closing the ended session later adds nothing.
        s.server.CloseSession();
        EXPECT_EQ(s.Lost(), 0u);
    }
}

TEST(SessionSocket, ClosingWhileTheLoopWaitsPostsNothing) {
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;  // pushed before the close: the loop is inside a frame
    };
    const Row rows[] = {
        {"waiting for a length", {}},
        {"waiting inside a body", [] {
             // Announces 50 bytes and sends one, which leaves the loop waiting for the other 49.
             std::vector<uint8_t> b = LengthBytes(50);
             b.push_back(4);
             return b;
         }()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OpenSession s;
        if (!row.bytes.empty()) {
            ASSERT_TRUE(s.peer.Push(row.bytes));
        }
        std::this_thread::sleep_for(5ms);
        s.server.CloseSession();
        EXPECT_EQ(s.server.Session(), nullptr);
        EXPECT_TRUE(s.peer.KeptClosedByClient());
        EXPECT_EQ(s.Lost(), 0u);
        EXPECT_TRUE(s.processor.Lengths().empty());
    }
}

TEST(SessionSocket, ASecondSessionGetsAFreshSocket) {
    OpenSession s;
    s.server.CloseSession();
    // The peer serves one connection per scripted answer, so the second session needs its own. The
    // peer switches to the new connection before it replies, so the Push() below cannot go to the
    // old one.
    s.peer.Script({{FrameOf({2, 0}), false, true}});
    CSiltaDataBuffer reply;
    ASSERT_TRUE(ExchangeSessionRequest(s.server, SessionRequest(), reply));
    ASSERT_TRUE(s.server.StartReceiving(s.processor));
    ASSERT_TRUE(s.peer.Push(FrameOf(BodyOf(9))));
    const auto end = std::chrono::steady_clock::now() + kPeerHangGuard;
    while (s.processor.Lengths().empty() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
    EXPECT_EQ(s.processor.Lengths(), std::vector<uint32_t>{9});
    s.server.CloseSession();
    EXPECT_EQ(s.Lost(), 0u);
}

TEST(SessionSocket, AFailedSessionExchangeLeavesNoSocket) {
    ScriptedPeer peer;
    // A length word of 4294967295 with no body; keepOpen is false, so the peer closes right after
    // it. No receive loop was started, so the failure is told by the return value alone and
    // nothing is posted.
    peer.Script({{LengthBytes(0xFFFFFFFF)}});
    PostQueue posts;
    CSiltaServer server(&posts);
    server.SetAddress(u"127.0.0.1", peer.Port());
    CSiltaDataBuffer reply;
    EXPECT_FALSE(ExchangeSessionRequest(server, SessionRequest(), reply));
    EXPECT_EQ(server.Session(), nullptr);
    EXPECT_EQ(posts.Size(), 0u);
}

}  // namespace
}  // namespace silta::test
