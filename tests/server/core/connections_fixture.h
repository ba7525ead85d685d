#pragma once
// Test helpers for the server's connections: a blocking loopback client that speaks
// frames, request bodies built field by field, and an in-process server in a temporary
// data folder and settings root.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <algorithm>
#include <vector>

#include "model/users/default_administrator.h"
#include "model/wire/buffer.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "server/core/server_process.h"
#include "server/core/users_file.h"
#include "tests/support/server_settings.h"

namespace silta::test {

// ---- Request bodies (code byte first), built field by field.
inline std::vector<uint8_t> Body(const CSiltaDataBuffer& b) {
    return {b.Bytes().begin(), b.Bytes().end()};
}

inline void PutAuthorization(CSiltaDataBuffer& b, std::u16string_view name, std::u16string_view password) {
    ASSERT_TRUE(b.WriteByte(9) && b.WriteString(name) && b.WriteString(password));
}

// Code, authorization block, nothing else (3, 25, 27, 35).
inline std::vector<uint8_t> AuthOnly(uint8_t code, std::u16string_view name, std::u16string_view password) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(b.WriteByte(code));
    PutAuthorization(b, name, password);
    return Body(b);
}

// 2 SetModeOnline: authorization, flags 0, no connection point.
inline std::vector<uint8_t> SetModeOnline(std::u16string_view name, std::u16string_view password) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(b.WriteByte(2));
    PutAuthorization(b, name, password);
    EXPECT_TRUE(b.WriteByte(0));
    return Body(b);
}

// 6 NetworkRead: authorization, flags 0, the 24-byte audio input map.
inline std::vector<uint8_t> NetworkRead(std::u16string_view name, std::u16string_view password) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(b.WriteByte(6));
    PutAuthorization(b, name, password);
    EXPECT_TRUE(b.WriteByte(0));
    for (int i = 0; i < 24; ++i) EXPECT_TRUE(b.WriteByte(0));
    return Body(b);
}

// A session body: code, device ID byte, channel dword, name string (36, 57).
inline std::vector<uint8_t> NameMessage(uint8_t code, uint8_t device, uint32_t channel, std::u16string_view name) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(b.WriteByte(code) && b.WriteByte(device) && b.WriteDword(channel) && b.WriteString(name));
    return Body(b);
}

inline std::vector<uint8_t> Framed(const std::vector<uint8_t>& body) {
    const uint32_t n = uint32_t(body.size());
    // Sized once: GCC 12 takes an insert after a four-byte list for an overflow.
    std::vector<uint8_t> frame(4 + body.size());
    for (int i = 0; i < 4; ++i) frame[size_t(i)] = uint8_t(n >> (8 * i));
    std::copy(body.begin(), body.end(), frame.begin() + 4);
    return frame;
}

// ---- What the process logs while a test runs.
class LogCapture {
public:
    LogCapture() {
        StartLog([this](LogLevel, std::string_view text) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(text);
        });
    }
    ~LogCapture() { StartLog(LogWriter{}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// ---- A blocking client over loopback.
class TestClient {
public:
    // `receiveBuffer` > 0 shrinks the socket's receive buffer before connecting (a
    // client that stops reading then fills up fast); `maxSegment` > 0 also makes the
    // server's segments to it that small, which keeps the server's send buffer for it
    // small too (loopback's own segments are 64 KB, and a send buffer grows to hold ten).
    // `from` > 0: the loopback address (host order, e.g. 127.0.0.2) the connection comes from.
    explicit TestClient(uint16_t port, int receiveBuffer = 0, int maxSegment = 0, uint32_t from = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        if (maxSegment > 0) ::setsockopt(fd_, IPPROTO_TCP, TCP_MAXSEG, &maxSegment, sizeof maxSegment);
        if (from != 0) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_addr.s_addr = htonl(from);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~TestClient() { Close(); }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool Connected() const { return connected_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // Ends the connection while another thread may be waiting in Receive.
    void Shutdown() { ::shutdown(fd_, SHUT_RDWR); }

    bool SendRaw(const std::vector<uint8_t>& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }
    bool Send(const std::vector<uint8_t>& body) { return SendRaw(Framed(body)); }

    // The next frame's body; none when the peer closed, an error came or nothing came
    // within the guard.
    std::optional<std::vector<uint8_t>> Receive(std::chrono::milliseconds wait = kHangGuard) {
        uint8_t head[4];
        if (!ReceiveExactly(head, 4, wait)) return std::nullopt;
        const uint32_t n = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 |
                           uint32_t(head[3]) << 24;
        std::vector<uint8_t> body(n);
        if (!ReceiveExactly(body.data(), n, wait)) return std::nullopt;
        return body;
    }

    // A request and its reply.
    std::optional<std::vector<uint8_t>> Ask(const std::vector<uint8_t>& body) {
        if (!Send(body)) return std::nullopt;
        return Receive();
    }

    // True when the server closed the connection with no byte sent first.
    bool ClosedWithoutReply(std::chrono::milliseconds wait = kHangGuard) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, int(wait.count())) != 1) return false;
        uint8_t byte;
        const ssize_t n = ::recv(fd_, &byte, 1, 0);
        return n == 0 || (n < 0 && errno == ECONNRESET);
    }

    // True when nothing arrives within `wait` (used only where nothing may come).
    bool Silent(std::chrono::milliseconds wait) {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, int(wait.count())) == 0;
    }

private:
    bool ReceiveExactly(uint8_t* out, size_t n, std::chrono::milliseconds wait) {
        size_t done = 0;
        while (done < n) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(wait.count())) != 1) return false;
            const ssize_t got = ::recv(fd_, out + done, n - done, 0);
            if (got <= 0) return false;
            done += size_t(got);
        }
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
};

// Status of a reply body (code, status, data); 255 when there is none.
inline uint8_t StatusOf(const std::optional<std::vector<uint8_t>>& reply) {
    return reply && reply->size() >= 2 ? (*reply)[1] : 255;
}

// Collects every frame a client receives on a thread of its own.
class Drain {
public:
    explicit Drain(TestClient& client) : thread_([this, &client] {
        while (auto frame = client.Receive()) {
            std::lock_guard lock(mutex_);
            frames_.push_back(std::move(*frame));
        }
    }) {}
    ~Drain() { thread_.join(); }
    std::vector<std::vector<uint8_t>> Frames() {
        std::lock_guard lock(mutex_);
        return frames_;
    }

private:
    std::mutex mutex_;
    std::vector<std::vector<uint8_t>> frames_;
    std::thread thread_;
};

inline std::vector<std::vector<uint8_t>> LostNotifications(const std::vector<std::vector<uint8_t>>& frames) {
    std::vector<std::vector<uint8_t>> lost;
    for (const auto& f : frames)
        if (!f.empty() && f[0] == 54) lost.push_back(f);
    return lost;
}

// A users file with these accounts (the default Administrator stays in memory only).
inline void WriteUsers(const fs::path& folder, const std::vector<CSiltaUserAccount>& accounts) {
    CSiltaServerUserList users(folder, kAdminPassword);
    for (const auto& a : accounts) ASSERT_TRUE(users.StoreAccount(a.privileges, a.user));
    ASSERT_TRUE(users.Save());
}

inline CSiltaUserAccount UserAccount(std::u16string name, std::u16string password, uint32_t localSettingsMask = 0) {
    CSiltaUserAccount a;
    a.user = {std::move(name), std::move(password)};
    a.privileges.category = CSiltaPrivileges::kUser;
    a.privileges.localSettingsMask = localSettingsMask;
    return a;
}

// The whole server in this process, listening on a free loopback port.
class InProcessServer {
public:
    InProcessServer(std::vector<CSiltaUserAccount> accounts, std::optional<uint32_t> clientUpdateTimeout = {}) {
        WriteServerSettings(settings_.Path(), clientUpdateTimeout);
        WriteUsers(data_.Path(), accounts);
        CSiltaServerSetup setup;
        setup.dataFolder = data_.Path();
        setup.settingsRoot = settings_.Path();
        setup.portOverride = 0;
        server_ = std::make_unique<CSiltaServer>(setup);
    }
    ~InProcessServer() { Stop(); }

    // Starts the run loop; commands registered before this are served.
    uint16_t Start() {
        thread_ = std::thread([this] { runResult_ = server_->Run(); });
        port_ = server_->WaitUntilListening();
        return port_;
    }
    bool Stop() {
        if (thread_.joinable()) {
            server_->Stop();
            thread_.join();
        }
        return runResult_;
    }

    CSiltaServer& Server() { return *server_; }
    uint16_t Port() const { return port_; }
    const fs::path& DataFolder() const { return data_.Path(); }
    const fs::path& SettingsRoot() const { return settings_.Path(); }

    // Waits until the pool holds `n` members.
    bool WaitForMembers(size_t n) {
        const auto end = std::chrono::steady_clock::now() + kHangGuard;
        while (server_->Pool().MemberCount() != n) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

private:
    TempFolder data_;
    TempFolder settings_;
    std::unique_ptr<CSiltaServer> server_;
    std::thread thread_;
    uint16_t port_ = 0;
    bool runResult_ = false;
};

}  // namespace silta::test
