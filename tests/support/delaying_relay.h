#pragma once
// A slow or uneven link between clients and the server: a TCP relay on loopback that
// forwards every connection to the server's port and holds back each piece it reads, the
// server's (`down`) and the client's (`up`) each by their own rule: a fixed time, or a
// random one up to a bound drawn from a seed (so a run's hold-backs are told by it).
// Bytes keep their order (a piece never leaves before the one read ahead of it); a side
// that closes is closed on the other once what it sent has gone out.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/frame_socket.h"

namespace silta::test {

class DelayingRelay {
public:
    using Delay = std::chrono::milliseconds;
    // How long the next piece read in one direction is held back (its reader thread only).
    using HoldBack = std::function<Delay()>;
    struct HoldBacks {
        HoldBack down;
        HoldBack up;
    };
    // The hold-backs of each new connection (the accept thread only).
    using Rule = std::function<HoldBacks()>;

    DelayingRelay(uint16_t serverPort, Delay down, Delay up = Delay(0))
        : DelayingRelay(serverPort, [down, up] { return HoldBacks{[down] { return down; }, [up] { return up; }}; }) {}

    // Each piece held back a random time up to `most`, each connection's draws from `seed`.
    static Rule Jitter(Delay most, uint64_t seed) {
        return [most, seeds = std::mt19937_64(seed)]() mutable {
            const auto draw = [most](uint64_t s) {
                return [most, random = std::mt19937_64(s)]() mutable {
                    return Delay(std::uniform_int_distribution<int64_t>(0, most.count())(random));
                };
            };
            const uint64_t s = seeds();
            return HoldBacks{draw(s), draw(~s)};
        };
    }

    DelayingRelay(uint16_t serverPort, Rule rule) : serverPort_(serverPort), rule_(std::move(rule)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = Loopback(0);
        socklen_t n = sizeof a;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 16) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        port_ = ntohs(a.sin_port);
        accept_ = std::thread([this] { AcceptLoop(); });
    }
    ~DelayingRelay() {
        stopping_ = true;
        if (listen_ >= 0) ::shutdown(listen_, SHUT_RDWR);
        if (accept_.joinable()) accept_.join();
        {
            std::lock_guard lock(mutex_);
            for (auto& link : links_) link->Stop();
        }
        links_.clear();
        if (listen_ >= 0) ::close(listen_);
    }
    DelayingRelay(const DelayingRelay&) = delete;
    DelayingRelay& operator=(const DelayingRelay&) = delete;

    // The port clients connect to; 0 when the relay could not listen.
    uint16_t Port() const { return port_; }

private:
    using Clock = std::chrono::steady_clock;

    static sockaddr_in Loopback(uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }

    // One direction: a reader stamps what arrives, a writer sends it when its time has come.
    class Pipe {
    public:
        Pipe(int from, int to, HoldBack holdBack) : from_(from), to_(to), holdBack_(std::move(holdBack)) {
            reader_ = std::thread([this] { Read(); });
            writer_ = std::thread([this] { Write(); });
        }
        void Join() {
            reader_.join();
            writer_.join();
        }

    private:
        void Read() {
            std::vector<uint8_t> buffer(65536);
            Clock::time_point last{};
            for (;;) {
                const ssize_t n = ::recv(from_, buffer.data(), buffer.size(), 0);
                std::lock_guard lock(mutex_);
                if (n <= 0) {
                    ended_ = true;
                    wake_.notify_all();
                    return;
                }
                last = std::max(last, Clock::now() + holdBack_());
                chunks_.emplace_back(last, std::vector<uint8_t>(buffer.begin(), buffer.begin() + n));
                wake_.notify_all();
            }
        }
        void Write() {
            std::unique_lock lock(mutex_);
            for (;;) {
                wake_.wait(lock, [this] { return ended_ || !chunks_.empty(); });
                if (chunks_.empty()) break;  // ended, and all sent
                const Clock::time_point due = chunks_.front().first;
                lock.unlock();
                std::this_thread::sleep_until(due);
                lock.lock();
                const std::vector<uint8_t> bytes = std::move(chunks_.front().second);
                chunks_.pop_front();
                lock.unlock();
                const bool sent = SendAll(to_, bytes);
                lock.lock();
                if (!sent) break;
            }
            ::shutdown(to_, SHUT_WR);
        }
        const int from_;
        const int to_;
        const HoldBack holdBack_;
        std::mutex mutex_;
        std::condition_variable wake_;
        std::deque<std::pair<Clock::time_point, std::vector<uint8_t>>> chunks_;
        bool ended_ = false;
        std::thread reader_;
        std::thread writer_;
    };

    class Link {
    public:
        Link(int client, int server, HoldBacks holdBacks)
            : client_(client),
              server_(server),
              down_(server, client, std::move(holdBacks.down)),
              up_(client, server, std::move(holdBacks.up)) {}
        ~Link() {
            Stop();
            ::close(client_);
            ::close(server_);
        }
        void Stop() {
            if (stopped_) return;
            stopped_ = true;
            ::shutdown(client_, SHUT_RDWR);
            ::shutdown(server_, SHUT_RDWR);
            down_.Join();
            up_.Join();
        }

    private:
        const int client_;
        const int server_;
        Pipe down_;
        Pipe up_;
        bool stopped_ = false;
    };

    void AcceptLoop() {
        for (;;) {
            const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0 || stopping_) {
                if (client >= 0) ::close(client);
                return;
            }
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in a = Loopback(serverPort_);
            if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
                ::close(client);
                if (server >= 0) ::close(server);
                continue;
            }
            const int on = 1;
            (void)::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            (void)::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            std::lock_guard lock(mutex_);
            links_.push_back(std::make_unique<Link>(client, server, rule_()));
        }
    }

    const uint16_t serverPort_;
    Rule rule_;  // the accept thread only
    int listen_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_ = false;  // set before the accept thread is woken and joined
    std::mutex mutex_;
    std::list<std::unique_ptr<Link>> links_;
    std::thread accept_;
};

}  // namespace silta::test
