#pragma once
// A scripted server on 127.0.0.1: it accepts one connection per scripted answer, reads
// one frame from it, keeps the body, and answers with the scripted bytes exactly as
// given (whole, or one byte per send). An answer may keep its connection open, so a test
// can then push further bytes on it (notifications) or close it at any point.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace silta::test {

using namespace std::chrono_literals;

inline constexpr auto kPeerHangGuard = std::chrono::seconds(20);

// The 4-byte little-endian length of `n`.
inline std::vector<uint8_t> LengthBytes(uint32_t n) {
    return {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
}

// A whole frame around `body`.
inline std::vector<uint8_t> FrameOf(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> frame = LengthBytes(uint32_t(body.size()));
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

class ScriptedPeer {
public:
    struct Answer {
        std::vector<uint8_t> bytes;  // sent as they are, length word included
        bool byteByByte = false;
        bool keepOpen = false;       // the connection stays for Push and CloseKept
        std::chrono::milliseconds delay{0};  // waited after the request, before the answer
    };

    ScriptedPeer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int on = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        EXPECT_EQ(::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(listen_, 8), 0);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        EXPECT_EQ(::pipe2(stop_, O_CLOEXEC), 0);
        thread_ = std::thread([this] { Serve(); });
    }
    ~ScriptedPeer() {
        (void)!::write(stop_[1], "x", 1);
        thread_.join();
        CloseKept();
        ::close(listen_);
        ::close(stop_[0]);
        ::close(stop_[1]);
    }
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    uint16_t Port() const { return port_; }

    // Queues answers for the next connections, one each, in order.
    void Script(std::vector<Answer> answers) {
        std::lock_guard lock(mutex_);
        for (auto& a : answers) script_.push_back(std::move(a));
        changed_.notify_all();
    }

    // The bodies of the frames received so far, one per connection served.
    std::vector<std::vector<uint8_t>> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Waits until `n` connections have been answered.
    bool WaitForAnswered(size_t n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPeerHangGuard, [&] { return answered_ >= n; });
    }

    // Writes bytes on the connection an answer kept open; false when there is none.
    bool Push(const std::vector<uint8_t>& bytes) {
        const int fd = Kept();
        if (fd < 0) return false;
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }
    // True when the client closed the kept connection (its read sees the end).
    bool KeptClosedByClient() {
        const int fd = Kept();
        if (fd < 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(std::chrono::milliseconds(kPeerHangGuard).count())) != 1) return false;
        uint8_t byte;
        const ssize_t n = ::recv(fd, &byte, 1, 0);
        return n == 0 || (n < 0 && errno == ECONNRESET);
    }
    void CloseKept() {
        std::lock_guard lock(mutex_);
        if (kept_ >= 0) ::close(kept_);
        kept_ = -1;
    }

private:
    int Kept() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kPeerHangGuard, [&] { return kept_ >= 0; });
        return kept_;
    }

    bool WaitReadable(int fd) {
        pollfd p[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        return ::poll(p, 2, -1) > 0 && (p[1].revents & POLLIN) == 0;
    }

    bool ReadExactly(int fd, uint8_t* out, size_t n) {
        size_t done = 0;
        while (done < n) {
            if (!WaitReadable(fd)) return false;
            const ssize_t got = ::recv(fd, out + done, n - done, 0);
            if (got <= 0) return false;
            done += size_t(got);
        }
        return true;
    }

    void Serve() {
        for (;;) {
            Answer answer;
            {
                std::unique_lock lock(mutex_);
                if (script_.empty()) {
                    lock.unlock();
                    // Nothing scripted: wait for a script or the end, polling the stop pipe.
                    pollfd p{stop_[0], POLLIN, 0};
                    if (::poll(&p, 1, 5) > 0) return;
                    continue;
                }
                answer = std::move(script_.front());
                script_.pop_front();
            }
            if (!WaitReadable(listen_)) return;
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            uint8_t head[4];
            std::vector<uint8_t> body;
            if (ReadExactly(fd, head, 4)) {
                const uint32_t n = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 |
                                   uint32_t(head[3]) << 24;
                body.resize(n);
                if (!ReadExactly(fd, body.data(), n)) body.clear();
            }
            // A kept connection replaces the last one before the answer goes out: the client
            // may push on it as soon as it has the answer.
            if (answer.keepOpen) {
                std::lock_guard lock(mutex_);
                if (kept_ >= 0) ::close(kept_);
                kept_ = fd;
            }
            if (answer.delay.count() > 0) {
                pollfd p{stop_[0], POLLIN, 0};
                if (::poll(&p, 1, int(answer.delay.count())) > 0) {
                    if (!answer.keepOpen) ::close(fd);
                    return;
                }
            }
            // Kept before the answer goes out: a client holding its answer finds its request
            // in Requests() (the woken client may run on while this thread waits for a core).
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(std::move(body));
            }
            Send(fd, answer);
            std::lock_guard lock(mutex_);
            ++answered_;
            if (!answer.keepOpen) ::close(fd);
            changed_.notify_all();
        }
    }

    static void Send(int fd, const Answer& answer) {
        if (answer.byteByByte) {
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            for (const uint8_t b : answer.bytes) {
                if (::send(fd, &b, 1, MSG_NOSIGNAL) != 1) return;
                std::this_thread::sleep_for(1ms);
            }
            return;
        }
        size_t done = 0;
        while (done < answer.bytes.size()) {
            const ssize_t n = ::send(fd, answer.bytes.data() + done, answer.bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += size_t(n);
        }
    }

    int listen_ = -1;
    int stop_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Answer> script_;
    std::vector<std::vector<uint8_t>> requests_;
    size_t answered_ = 0;
    int kept_ = -1;
    std::thread thread_;
};

// A loopback port on which nothing listens (bound, then released).
inline uint16_t UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

}  // namespace silta::test
