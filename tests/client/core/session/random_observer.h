#pragma once
// Pieces of the randomised end-to-end runs: the run's seeds, logging a whole client in as
// Administrator, running a menu command, and an observer online on the server directly
// that applies every frame in the order the server sent it and records, for the values a
// run follows, each change and whose echo it was.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "client/core/document/document_commands.h"
#include "client/core/session/edits_in_flight.h"
#include "model/protocol/notifications.h"
#include "model/protocol/replies.h"
#include "model/protocol/requests.h"
#include "model/protocol/session_messages.h"
#include "tests/client/core/session/e2e_client.h"
#include "tests/support/bytes.h"
#include "tests/support/frame_socket.h"
#include "tests/support/run_seeds.h"
#include "tests/support/text.h"

namespace silta::test::random_run {

inline const std::u16string kAdmin = u"Administrator";

inline constexpr const char* kSeedVariable = "SILTA_RANDOM_SEED";

// Runs `run` on each of the `fixed` seeds, or on SILTA_RANDOM_SEED's alone, each printed as it
// starts; a fatal failure ends the list.
inline void ForEachSeed(std::vector<SeedRun> fixed, const std::function<void(uint64_t)>& run) {
    for (const SeedRun& start : SeedRuns(kSeedVariable, std::move(fixed))) {
        PrintSeed(kSeedVariable, start);
        run(start.seed);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

inline void LogIn(Client& client) {
    client.options.WorkstationMode = 0;
    client.options.CredentialsKnown = false;
    client.ui.logins.push_back(CSiltaLoginFields{kAdmin, kAdminPassword, false});
    client.GoOnline();
}

inline void RunMenuCommand(Client& client, void (CSiltaDocumentCommands::*command)()) {
    SetProcessRequestRunner(&client.runner());
    (client.commands.*command)();
    SetProcessRequestRunner(nullptr);
}

// What a run follows: its values by key, each as text, and whose write a value is.
struct FollowedValues {
    std::function<std::vector<EditKey>(const CSiltaNetwork&)> keys;
    std::function<std::string(const CSiltaNetwork&, const EditKey&)> text;
    std::function<int(const EditKey&, const std::string&)> writer;  // -1: nobody's
};

// What the server sent, in its order: after each frame, each followed value that an
// echo wrote or that the frame changed.
struct Written {
    size_t frame = 0;
    EditKey key;
    std::string value;
    int writer = -1;  // the client whose echo it is; -1 a state form, an update or a whole network
};

// Online on the server directly: applies every frame as it comes to a network of its own,
// as a client applies it.
class Observer {
public:
    Observer(uint16_t port, FollowedValues followed) : followed_(std::move(followed)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
        CSiltaDataBuffer request;
        if (!request.WriteByte(2) || !SetModeOnlineRequest{AuthorizationBlock{{kAdmin, kAdminPassword}}}.Write(request) ||
            !SendFrame(fd_, BytesOf(request)))
            return;
        const auto reply = ReceiveFrame(fd_);
        if (!reply || reply->size() < 2 || (*reply)[1] != 0) return;
        CSiltaDataBuffer b = BufferOf(std::span(*reply).subspan(2));
        SetModeOnlineReply joined{&network_};
        if (!joined.Read(b)) return;
        keys_ = followed_.keys(network_);
        for (const EditKey& key : keys_) last_[key] = followed_.text(network_, key);
        initial_ = last_;
        online_ = true;
        thread_ = std::thread([this] {
            while (auto frame = ReceiveFrame(fd_)) Apply(*frame);
        });
    }
    ~Observer() {
        ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    bool Online() const { return online_; }
    template <class F>
    auto Read(F read) {
        CSiltaNetworkLock lock(network_);
        return read(network_);
    }
    // Waits, within the hang guard, until `holds` is true of what the server told.
    bool WaitUntil(const std::function<bool(const CSiltaNetwork&)>& holds,
                   std::chrono::steady_clock::duration guard = kHangGuard) {
        const auto end = std::chrono::steady_clock::now() + guard;
        while (!Read(holds)) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    std::vector<Written> Order() {
        std::lock_guard lock(mutex_);
        return written_;
    }
    size_t Frames() {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    const std::vector<EditKey>& Keys() const { return keys_; }
    // The followed values as the server gave them at the start.
    const std::map<EditKey, std::string>& Initial() const { return initial_; }
    size_t Unread() {
        std::lock_guard lock(mutex_);
        return unread_;
    }

private:
    // An echo: its value into the device it names.
    template <class Message, class Set>
    bool Echo(CSiltaDataBuffer& b, EditedValue what, std::optional<EditKey>& echoed, const Set& set) {
        Message m;
        if (!m.Read(b)) return false;
        if (CSiltaDevice* d = network_.GetDevice(m.deviceId)) set(*d, m);
        echoed = EditKey{m.deviceId, what, int(m.channel)};
        return true;
    }
    void Apply(const std::vector<uint8_t>& frame) {
        constexpr int kPadKind = 5;
        if (frame.empty()) return;
        CSiltaNetworkLock lock(network_);
        std::lock_guard record(mutex_);
        ++frames_;
        CSiltaDataBuffer b = BufferOf(std::span(frame).subspan(1));
        std::optional<EditKey> echoed;
        bool read = true;
        switch (frame[0]) {
        case 4: read = NetworkUpdateNotification{&network_}.Read(b); break;
        case 41: read = NetworkReply{&network_}.Read(b); break;
        case 36:
            read = Echo<NameWriteMessage>(b, EditedValue::kName, echoed,
                                          [](CSiltaDevice& d, const auto& m) { d.SetName(int(m.channel), m.name); });
            break;
        case 10:
            read = Echo<GainWriteMessage>(b, EditedValue::kGainPad, echoed, [](CSiltaDevice& d, const auto& m) {
                d.SetGain(int(m.channel), int8_t(m.gain));
                if (d.GetConnectorKind(int(m.channel)) == kPadKind) d.SetPad(int(m.channel), m.pad);
            });
            break;
        case 11:
            read = Echo<AudioOutputMapWriteMessage>(
                b, EditedValue::kSource, echoed, [](CSiltaDevice& d, const auto& m) { d.SetSource(int(m.channel), m.source); });
            break;
        default: break;
        }
        if (!read) ++unread_;
        for (const EditKey& key : keys_) {
            std::string value = followed_.text(network_, key);
            const bool echo = echoed && *echoed == key;
            if (!echo && value == last_[key]) continue;
            written_.push_back({frames_, key, value, echo ? followed_.writer(key, value) : -1});
            last_[key] = std::move(value);
        }
    }

    FollowedValues followed_;
    int fd_ = -1;
    bool online_ = false;
    CSiltaNetwork network_;
    std::vector<EditKey> keys_;
    std::mutex mutex_;
    std::map<EditKey, std::string> initial_;
    std::map<EditKey, std::string> last_;
    std::vector<Written> written_;
    size_t frames_ = 0;
    size_t unread_ = 0;
    std::thread thread_;
};

}  // namespace silta::test::random_run
