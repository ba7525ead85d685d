/*
 * Runs the TCP socket holder, the listen and accept helpers and the process-wide start-up calls
 * against real kernel sockets. A test takes a connected pair, either TCP over loopback or a local
 * stream pair, moves bytes or closes an end, and checks what the other end reports. The process
 * kind has to be set before a loopback pair is opened, because the connecting side is expected to
 * carry different options in a server and in a client process. Transfers that could block on full
 * buffers get a thread of their own, which is joined before the frames are compared.
 */
#include "platform/silta_socket.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "platform/listen_socket.h"
#include "platform/process_kind.h"

namespace silta {
namespace {

// Adding the higher bits of the index keeps the pattern from repeating every 256 bytes: byte 0 is
// 0, while byte 256 is 256 * 31 + 1 = 7937, whose low 8 bits are 1. A block of 256 bytes lost or
// doubled on the way therefore shows in the comparison.
std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + (i >> 8));
    return bytes;
}

// A connected TCP pair over 127.0.0.1: `client` made by Connect, `server` accepted.
struct LoopbackPair {
    explicit LoopbackPair(ProcessKind kind) {
        SetProcessKind(kind);
        // Port 0 lets the kernel pick a free port; LocalPort then tells the client which one it
        // was.
        if (!ListenTcp(listener, 0, false)) return;
        if (!client.Open()) return;
        // Connect can finish on this same thread before the accept, because the kernel completes
        // the handshake for a listening socket and queues the connection.
        connected = client.Connect(MakeIpv4Address(INADDR_LOOPBACK, LocalPort(listener)));
        server = AcceptConnection(listener);
        // The kind belongs to the whole process, so it goes back to Client before the next test.
        // Options already set on the sockets stay.
        SetProcessKind(ProcessKind::Client);
    }
    CSiltaSocket listener, client, server;
    // Stays false when listening or opening fails, so tests assert it before they use the sockets.
    // It speaks for the client's side only.
    bool connected = false;
};

// A connected local pair that needs no network at all.
struct ConnectedSocketPair {
    ConnectedSocketPair() {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
            a = CSiltaSocket(fds[0]);
            b = CSiltaSocket(fds[1]);
        }
    }
    CSiltaSocket a, b;
};

// Gives -1 when the query itself fails, so that a failure is not mistaken for an option that is
// off (0).
int IntOption(const CSiltaSocket& s, int level, int name) {
    int value = -1;
    socklen_t len = sizeof value;
    return ::getsockopt(s.Handle(), level, name, &value, &len) == 0 ? value : -1;
}

TEST(SiltaSocketTest, ClosedHolderFailsExceptForNothingToDo) {
    CSiltaSocket s;
    uint8_t byte = 0;
    EXPECT_FALSE(s.IsOpen());
    // An empty span succeeds without a descriptor because there is nothing to transfer; one byte
    // is enough to need an open socket.
    EXPECT_TRUE(s.SendAll({}));
    EXPECT_TRUE(s.ReceiveAll({}));
    EXPECT_FALSE(s.SendAll(std::span(&byte, 1)));
    EXPECT_FALSE(s.ReceiveAll(std::span(&byte, 1)));
    EXPECT_FALSE(s.Connect(MakeIpv4Address(INADDR_LOOPBACK, 1)));
    EXPECT_TRUE(s.Close());
    EXPECT_TRUE(s.Close());
}

TEST(SiltaSocketTest, OwnershipMovesAndCloseReleasesTheDescriptor) {
    ConnectedSocketPair pair;
    // Kept aside because the number is needed after both holders have given it up.
    const int fd = pair.a.Handle();
    ASSERT_GE(fd, 0);
    CSiltaSocket moved(std::move(pair.a));
    EXPECT_FALSE(pair.a.IsOpen());
    EXPECT_EQ(moved.Handle(), fd);
    EXPECT_TRUE(moved.Close());
    EXPECT_FALSE(moved.IsOpen());
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);  // really closed
}

TEST(SiltaSocketTest, LargeFrameCrossesSmallBuffersWhole) {
    LoopbackPair pair(ProcessKind::Client);
    ASSERT_TRUE(pair.connected);
    // Smaller than the frame on both sides, so sends and receives split up (tinier
    // windows make loopback TCP crawl).
    const int small = 32768;
    ::setsockopt(pair.server.Handle(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ::setsockopt(pair.client.Handle(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);

    // Larger than the biggest frame the system sends.
    const std::vector<uint8_t> frame = Pattern(2 * 1024 * 1024);
    // SendAll blocks once the socket buffers are full, so on a single thread the 2 MiB would not
    // fit and ReceiveAll would not start. A plain bool is enough: it is written before the thread
    // ends and read after the join.
    bool sent = false;
    std::thread sender([&] { sent = pair.client.SendAll(frame); });
    std::vector<uint8_t> got(frame.size());
    EXPECT_TRUE(pair.server.ReceiveAll(got));
    sender.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(got, frame);
}

TEST(SiltaSocketTest, SignalsCutSendsAndReceivesShortAndNothingIsLost) {
    // A handler without SA_RESTART makes a blocked send or receive return early, with a
    // partial count or EINTR; both loops must carry on where they stopped.
    struct sigaction action {};
    struct sigaction old {};
    // The handler has nothing to do but must exist: the default action of SIGUSR1 ends the
    // process, and an ignored signal would not interrupt a blocked call.
    action.sa_handler = [](int) {};
    ::sigemptyset(&action.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &old), 0);

    ConnectedSocketPair pair;
    const std::vector<uint8_t> frame = Pattern(4 * 1024 * 1024);
    std::vector<uint8_t> got(frame.size());
    // Atomic because the main thread reads them while the workers run. Each worker raises done
    // after storing its result, so the loop ends only when both results are in.
    std::atomic<bool> sent{false}, received{false};
    std::atomic<int> done{0};
    std::thread sender([&] {
        sent = pair.a.SendAll(frame);
        ++done;
    });
    std::thread receiver([&] {
        received = pair.b.ReceiveAll(got);
        ++done;
    });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (done.load() < 2) {
        if (std::chrono::steady_clock::now() > giveUp) {  // a lost byte: fail, don't hang
            ::shutdown(pair.a.Handle(), SHUT_RDWR);
            ::shutdown(pair.b.Handle(), SHUT_RDWR);
        }
        // A thread is signalled until its result is true. Its handle stays valid even after its
        // function has returned, because the join comes later.
        if (!sent) ::pthread_kill(sender.native_handle(), SIGUSR1);
        if (!received) ::pthread_kill(receiver.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    sender.join();
    receiver.join();
    ::sigaction(SIGUSR1, &old, nullptr);
    EXPECT_TRUE(sent.load());
    EXPECT_TRUE(received.load());
    EXPECT_EQ(got, frame);
}

TEST(SiltaSocketTest, ReceiveAllGathersAPeerWritingInPieces) {
    ConnectedSocketPair pair;
    const std::vector<uint8_t> frame = Pattern(1000);
    std::thread writer([&] {
        for (size_t at = 0; at < frame.size();) {
            // The sizes cycle through 1, 2 and 4: at 0 gives 1, at 1 gives 2, at 3 gives 4, at 7
            // gives 1 again. At 997 the step would be 4, but only 3 bytes are left, so min cuts
            // it.
            const size_t n = std::min<size_t>(1 + at % 7, frame.size() - at);
            ASSERT_EQ(::write(pair.b.Handle(), frame.data() + at, n), static_cast<ssize_t>(n));
            at += n;
            std::this_thread::yield();
        }
    });
    std::vector<uint8_t> got(frame.size());
    EXPECT_TRUE(pair.a.ReceiveAll(got));
    writer.join();
    EXPECT_EQ(got, frame);
}

TEST(SiltaSocketTest, PeerClosingBeforeTheFrameIsCompleteFailsTheReceive) {
    // Closes before the first byte, after it, and one byte short of the 20. Bytes sent before the
    // close are still delivered, so the receive has to fail at the end of the stream, not at the
    // start.
    for (size_t sentBeforeClose : {size_t(0), size_t(1), size_t(19)}) {
        ConnectedSocketPair pair;
        const std::vector<uint8_t> part = Pattern(sentBeforeClose);
        ASSERT_TRUE(pair.b.SendAll(part));
        ASSERT_TRUE(pair.b.Close());
        std::vector<uint8_t> got(20);
        EXPECT_FALSE(pair.a.ReceiveAll(got)) << sentBeforeClose;
    }
}

TEST(SiltaSocketTest, SendingToAGonePeerFailsWithoutSignal) {
    // SIGPIPE at its default would end the test process.
    const auto old = std::signal(SIGPIPE, SIG_DFL);
    ConnectedSocketPair pair;
    ASSERT_TRUE(pair.b.Close());
    const std::vector<uint8_t> frame = Pattern(100);
    // Getting past this line at all shows that SendAll raised no SIGPIPE.
    EXPECT_FALSE(pair.a.SendAll(frame));
    std::signal(SIGPIPE, old);
}

// A server tells a client that went away from one that only stopped reading.
TEST(SiltaSocketTest, PeerClosedTellsAGonePeerFromAStalledOne) {
    struct Row {
        const char* what;
        void (*peer)(LoopbackPair&);
        bool closed;
    };
    const Row rows[] = {
        {"connected and idle", [](LoopbackPair&) {}, false},
        {"stalled with full buffers",
         [](LoopbackPair& p) {
             const std::vector<uint8_t> chunk = Pattern(65536);
             // MSG_DONTWAIT makes send fail instead of block once the buffers on both sides are
             // full, which ends the loop.
             while (::send(p.server.Handle(), chunk.data(), chunk.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0) {
             }
         },
         false},
        {"closed", [](LoopbackPair& p) { (void)p.client.Close(); }, true},
        {"closed with unread data (reset)",
         [](LoopbackPair& p) {
             ASSERT_TRUE(p.server.SendAll(Pattern(64)));
             // The bytes must have arrived before the close: closing a TCP socket that holds
             // unread data sends a reset instead of a normal FIN.
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
             (void)p.client.Close();
         },
         true},
        {"shut its sending side", [](LoopbackPair& p) { ::shutdown(p.client.Handle(), SHUT_WR); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LoopbackPair pair(ProcessKind::Server);
        ASSERT_TRUE(pair.connected);
        row.peer(pair);
        // The peer's FIN or RST crosses loopback at once, but not within the call.
        bool closed = pair.server.PeerClosed();
        // Polls for up to 100 * 5 ms, about half a second, and stops at the expected answer. Rows
        // that expect false usually leave at once.
        for (int i = 0; i < 100 && closed != row.closed; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            closed = pair.server.PeerClosed();
        }
        EXPECT_EQ(closed, row.closed);
    }
    CSiltaSocket none;
    EXPECT_TRUE(none.PeerClosed());
}

TEST(SiltaSocketTest, ServerConnectionTimesOutASilentPeer) {
    LoopbackPair pair(ProcessKind::Server);
    ASSERT_TRUE(pair.connected);
    timeval timeout{};
    socklen_t len = sizeof timeout;
    ASSERT_EQ(::getsockopt(pair.client.Handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, &len), 0);
    EXPECT_EQ(timeout.tv_sec * 1000 + timeout.tv_usec / 1000, 1000);
    EXPECT_EQ(IntOption(pair.client, IPPROTO_TCP, TCP_NODELAY), 0);

    std::vector<uint8_t> got(4);
    EXPECT_FALSE(pair.client.ReceiveAll(got));  // the peer stays silent
    // The connection itself is still usable after the time-out.
    const std::vector<uint8_t> frame = Pattern(4);
    ASSERT_TRUE(pair.server.SendAll(frame));
    EXPECT_TRUE(pair.client.ReceiveAll(got));
    EXPECT_EQ(got, frame);
}

TEST(SiltaSocketTest, ClientConnectionSendsAtOnceAndNeverTimesOut) {
    LoopbackPair pair(ProcessKind::Client);
    ASSERT_TRUE(pair.connected);
    EXPECT_NE(IntOption(pair.client, IPPROTO_TCP, TCP_NODELAY), 0);
    // Starts at a value other than zero, so the zeros checked below must come from the kernel. A
    // zero SO_RCVTIMEO means no time-out.
    timeval timeout{7, 7};
    socklen_t len = sizeof timeout;
    ASSERT_EQ(::getsockopt(pair.client.Handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, &len), 0);
    EXPECT_EQ(timeout.tv_sec, 0);
    EXPECT_EQ(timeout.tv_usec, 0);
}

TEST(SiltaSocketTest, ConnectToAPortNobodyListensOnFails) {
    CSiltaSocket listener;
    ASSERT_TRUE(ListenTcp(listener, 0, false));
    const uint16_t port = LocalPort(listener);
    ASSERT_TRUE(listener.Close());  // the port is now closed
    CSiltaSocket s;
    ASSERT_TRUE(s.Open());
    EXPECT_FALSE(s.Connect(MakeIpv4Address(INADDR_LOOPBACK, port)));
}

TEST(SiltaSocketTest, ShuttingTheListenerDownEndsABlockedAccept) {
    CSiltaSocket listener;
    ASSERT_TRUE(ListenTcp(listener, 0, false));
    EXPECT_NE(LocalPort(listener), 0);
    // Starts true, so the test passes only if the acceptor thread has stored false.
    bool acceptedOpen = true;
    std::thread acceptor([&] { acceptedOpen = AcceptConnection(listener).IsOpen(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::shutdown(listener.Handle(), SHUT_RDWR);
    acceptor.join();
    EXPECT_FALSE(acceptedOpen);
}

TEST(SiltaSocketTest, StartWinsockIgnoresSigpipeOnce) {
    // The default action is set first so that a change made by StartWinsock can be seen, and the
    // clean-up call undoes a start left by earlier code.
    const auto old = std::signal(SIGPIPE, SIG_DFL);
    CleanupWinsock();
    EXPECT_TRUE(StartWinsock());
    EXPECT_TRUE(IsWinsockStarted());
    // std::signal returns the previous handler, so this one call both checks for SIG_IGN and puts
    // the default back for the second start.
    EXPECT_EQ(std::signal(SIGPIPE, SIG_DFL), SIG_IGN);
    EXPECT_TRUE(StartWinsock());  // already started: no change made
    EXPECT_EQ(std::signal(SIGPIPE, old), SIG_DFL);
    CleanupWinsock();
    EXPECT_FALSE(IsWinsockStarted());
}

}  // namespace
}  // namespace silta
