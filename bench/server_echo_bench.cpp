// The real SiltaServer program on loopback, started once with a Silta.tqs of 24 J47
// devices (type 119). Measured, for N online clients:
//   Echo:          a GainWrite (10) sent by one client until all N have its echo;
//   NetworkUpdate: a NetworkWrite (7) of the whole 24-device network until all N have
//                  the network update (4) the server then sends (the largest update of
//                  this configuration; the time includes the merge and the script save),
//                  and apart, its delivery: from the update's first byte at any client
//                  until all N have it whole.
// Beside each, in the same run: the same bytes through a tiny fan-out server thread that
// sends every frame it gets to all its N connections (N = 1 is a plain TCP round trip).
// The counters give both times and their ratio.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/network/network.h"
#include "model/protocol/requests.h"
#include "model/protocol/session_messages.h"
#include "model/users/default_administrator.h"
#include "model/wire/buffer.h"
#include "platform/settings_store.h"
#include "script/writers/script_file_frames.h"

// Drives the real server and a bare relay over loopback TCP and compares the two round by round.
// Each benchmark calls Ready, which starts both through Server() and FanOut(), builds a Clients
// set whose first socket sends, and passes one round for either side to Measure. A frame is a
// four-byte little-endian length and then a body that starts with its code; Framed, ReceiveFrame,
// Serve and Delivery all depend on that layout and must change together. A round has to drain its
// own frames from every socket, or the next would take an old frame for its answer. Setup failures
// travel as error strings or empty values and end in SkipWithError.
extern char** environ;

namespace silta {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr uint8_t kJ47Type = 119;
constexpr uint8_t kCodeSetModeOnline = 2;
constexpr uint8_t kCodeSetModeOffline = 3;
constexpr uint8_t kCodeNetworkUpdate = 4;
constexpr uint8_t kCodeFullNetwork = 41;
constexpr uint8_t kCodeNetworkWrite = 7;
constexpr uint8_t kCodeGainWrite = 10;
const std::u16string kAdminName = u"Administrator";
// Written to the settings before the server starts and sent by Admin() in the requests, so both
// sides take it from this one constant.
const std::u16string kAdminPassword = u"bench-pw";
// Limits each single wait for data in ReceiveExactly and Delivery, not a whole transfer; Spawn
// uses it as the total time the server has to start listening.
constexpr int kWaitMs = 20000;

using Bytes = std::vector<uint8_t>;

// The length counts the body alone, without its own four bytes. A body of 300 bytes gets the head
// 44, 1, 0, 0 (44 + 1 x 256) and a frame of 304 bytes.
Bytes Framed(const Bytes& body) {
    const uint32_t n = uint32_t(body.size());
    Bytes frame(4 + body.size());
    for (int i = 0; i < 4; ++i) frame[size_t(i)] = uint8_t(n >> (8 * i));
    std::copy(body.begin(), body.end(), frame.begin() + 4);
    return frame;
}

Bytes BodyOf(const CSiltaDataBuffer& b) { return {b.Bytes().begin(), b.Bytes().end()}; }

// ---- Sockets.
class Fd {
public:
    // Owns one descriptor, with -1 for none. Declaring the moves removes the copies, so two
    // objects cannot both close the same number.
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        // Without this test a move onto itself would close the descriptor and lose it.
        if (this != &o) {
            Reset();
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    ~Fd() { Reset(); }
    void Reset() {
        if (fd_ >= 0) ::close(fd_);
        // Marks the object empty, so a second Reset or the destructor does not close a number the
        // system may have given out again.
        fd_ = -1;
    }
    int Get() const { return fd_; }

private:
    int fd_;
};

// Turns off Nagle's algorithm, which could hold a small frame back until earlier data is
// acknowledged and so add waiting to the measured time.
void NoDelay(int fd) {
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

Fd Connect(uint16_t port) {
    Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The local Fd closes the socket on this path. A failed socket() also ends here, since connect
    // refuses descriptor -1.
    if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return Fd();
    NoDelay(fd.Get());
    return fd;
}

bool SendAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return; otherwise SIGPIPE would by default end the whole benchmark
        // process.
        const ssize_t sent = ::send(fd, p, n, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        p += sent;
        n -= size_t(sent);
    }
    return true;
}

// Collects n bytes over as many reads as it takes, each with a fresh wait, so a slow but steady
// sender is not cut off. Silence, an error and the peer's close all give false; n = 0 gives true
// without touching the socket.
bool ReceiveExactly(int fd, uint8_t* out, size_t n) {
    size_t done = 0;
    while (done < n) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kWaitMs) != 1) return false;
        const ssize_t got = ::recv(fd, out + done, n - done, 0);
        if (got <= 0) return false;
        done += size_t(got);
    }
    return true;
}

std::optional<Bytes> ReceiveFrame(int fd) {
    uint8_t head[4];
    if (!ReceiveExactly(fd, head, 4)) return std::nullopt;
    // Each byte is widened before its shift, because a plain uint8_t would become a signed int and
    // a top byte of 128 or more would not fit after a shift by 24.
    const uint32_t n = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
    Bytes body(n);
    if (!ReceiveExactly(fd, body.data(), n)) return std::nullopt;
    return body;
}

// The next frame whose code byte is `code`; others (notifications of other kinds) are
// passed over.
std::optional<Bytes> ReceiveCode(int fd, uint8_t code) {
    // Ends only on a match or when ReceiveFrame fails. The frames passed over are gone, so a
    // caller that needs several codes must ask for them in the order they arrive.
    for (;;) {
        auto frame = ReceiveFrame(fd);
        if (!frame) return std::nullopt;
        if (!frame->empty() && (*frame)[0] == code) return frame;
    }
}

// ---- The plain fan-out server: every frame read from any connection goes to all.
class FanOutServer {
public:
    FanOutServer() {
        listener_ = Fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in a{};
        a.sin_family = AF_INET;
        // The port stays 0 in this address, so the system picks a free one, and getsockname below
        // reads it back.
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(listener_.Get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener_.Get(), 128) != 0 ||
            ::getsockname(listener_.Get(), reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        // Set only once the listener works; Ready takes a port of 0 as no server.
        port_ = ntohs(a.sin_port);
        if (::pipe2(wake_, O_CLOEXEC) != 0) return;
        thread_ = std::thread([this] { Serve(); });
    }
    ~FanOutServer() {
        if (thread_.joinable()) {
            (void)!::write(wake_[1], "x", 1);
            // The thread polls the pipe and the listener, so it must have ended before either is
            // closed. The byte written to the pipe is what wakes its endless poll.
            thread_.join();
        }
        for (int fd : wake_)
            if (fd >= 0) ::close(fd);
    }
    uint16_t Port() const { return port_; }

private:
    struct Peer {
        Fd fd;
        Bytes pending;
    };

    // Runs on thread_ and keeps all peers in local variables, so nothing here needs a lock. It
    // returns once the wake pipe reports anything.
    void Serve() {
        std::vector<Peer> peers;
        for (;;) {
            // Rebuilt each turn in a fixed order: the pipe, the listener, then the peers, so
            // polls[i] belongs to peers[i - 2]. With three peers, entries 2, 3 and 4 are peers 0,
            // 1 and 2.
            std::vector<pollfd> polls{{wake_[0], POLLIN, 0}, {listener_.Get(), POLLIN, 0}};
            for (auto& p : peers) polls.push_back({p.fd.Get(), POLLIN, 0});
            if (::poll(polls.data(), polls.size(), -1) < 0) continue;
            if (polls[0].revents) return;
            if (polls[1].revents & POLLIN) {
                Fd c(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
                if (c.Get() >= 0) {
                    NoDelay(c.Get());
                    // Added at the end after polls was built, so the index pairing still holds;
                    // the new peer is first polled on the next turn.
                    peers.push_back({std::move(c), {}});
                }
            }
            for (size_t i = 2; i < polls.size(); ++i) {
                // Any event counts, not just POLLIN: a hang-up or an error also leads to recv,
                // whose result of 0 or less then drops the peer.
                if (!polls[i].revents) continue;
                Peer& peer = peers[i - 2];
                uint8_t chunk[65536];
                const ssize_t n = ::recv(peer.fd.Get(), chunk, sizeof chunk, 0);
                if (n <= 0) {
                    // Only closed here, not erased, because removing the entry now would shift the
                    // peers that the rest of this pass finds by index.
                    peer.fd.Reset();
                    continue;
                }
                peer.pending.insert(peer.pending.end(), chunk, chunk + n);
                // One read can hold several frames or just part of one. Whole frames are sent on
                // and removed; a partial one stays in pending until later reads complete it.
                while (peer.pending.size() >= 4) {
                    const Bytes& q = peer.pending;
                    const size_t len = size_t(q[0]) | size_t(q[1]) << 8 | size_t(q[2]) << 16 | size_t(q[3]) << 24;
                    if (q.size() < 4 + len) break;
                    // The sender is among the receivers, so a single client gets its own frame
                    // back. A failed send is passed over here; the peer goes when its own recv
                    // reports the end.
                    for (auto& to : peers)
                        if (to.fd.Get() >= 0) (void)SendAll(to.fd.Get(), q.data(), 4 + len);
                    // Must come after the sends, since q refers to this same buffer.
                    peer.pending.erase(peer.pending.begin(), peer.pending.begin() + std::ptrdiff_t(4 + len));
                }
            }
            std::erase_if(peers, [](const Peer& p) { return p.fd.Get() < 0; });
        }
    }

    Fd listener_;
    uint16_t port_ = 0;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

// ---- The server program with its folders; started once for all benchmarks.
std::string TempFolder(const char* stem) {
    // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
    // writable string. An empty result tells the caller that no folder was made.
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

void FillNetwork(CSiltaNetwork& network) {
    CSiltaNetworkLock lock(network);
    // The uint8_t index needs kSlotCount to be at most 255; with 256 it would wrap to 0 and the
    // loop would not end.
    for (uint8_t id = 0; id < CSiltaNetwork::kSlotCount; ++id) (void)network.SetDevice(kJ47Type, id);
}

CSiltaUser Admin() { return {kAdminName, kAdminPassword}; }

// A framed NetworkWrite (7) of the 24-device network; empty when it cannot be written.
Bytes NetworkWriteFrame() {
    CSiltaNetwork network;
    FillNetwork(network);
    CSiltaDataBuffer b;
    NetworkWriteRequest request;
    request.auth.user = Admin();
    request.network = &network;
    // Taken only after FillNetwork has released its own lock, and held while the request reads the
    // network through its pointer. The returned frame holds copied bytes, so it outlives the
    // network.
    CSiltaNetworkLock lock(network);
    if (!(b.WriteByte(kCodeNetworkWrite) && request.Write(b))) return {};
    return Framed(BodyOf(b));
}

class ServerUnderBench {
public:
    // Settings and script must be in place before Spawn, as the server is started on these
    // folders. Each failure leaves its reason in error_ and returns normally, so the destructor
    // still removes what was created.
    ServerUnderBench() {
        settings_ = TempFolder("silta-echo-bench-etc");
        data_ = TempFolder("silta-echo-bench-data");
        if (settings_.empty() || data_.empty()) {
            error_ = "no temporary folder";
            return;
        }
        SettingsStore store{fs::path(settings_)};
        if (!store.WriteString(kDefaultAdministratorPasswordKey, kDefaultAdministratorPasswordValue, kAdminPassword)) {
            error_ = "cannot write the settings";
            return;
        }
        CSiltaNetwork network;
        FillNetwork(network);
        std::u16string script;
        WriteConfigurationScript(network, ConfigurationScriptHeader::kServer, script);
        if (!WriteScriptTextFile(fs::path(data_) / "Silta.tqs", script)) {
            error_ = "cannot write Silta.tqs";
            return;
        }
        Spawn();
    }
    ~ServerUnderBench() {
        if (pid_ > 0) {
            ::kill(pid_, SIGINT);
            int status = 0;
            // Asks with SIGINT first and looks every 10 ms, up to 500 times, about 5 seconds. Once
            // the child has been reaped here, the next waitpid returns -1 rather than 0, so
            // SIGKILL is sent only to a child still running.
            for (int i = 0; i < 500 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (::waitpid(pid_, &status, WNOHANG) == 0) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
            }
        }
        // The error_code form keeps remove_all from throwing out of a destructor when a file
        // cannot be deleted.
        std::error_code ec;
        if (!settings_.empty()) fs::remove_all(settings_, ec);
        if (!data_.empty()) fs::remove_all(data_, ec);
    }

    uint16_t Port() const { return port_; }
    const std::string& Error() const { return error_; }

private:
    void Spawn() {
        std::vector<std::string> envText;
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            // Drops inherited values of the two variables set below, so the child does not see the
            // same name twice with different values.
            if (entry.starts_with("SILTAVOX_SYSTEM_DIR=") || entry.starts_with("SILTAVOX_SERVER_PORT=")) continue;
            envText.emplace_back(entry);
        }
        envText.push_back("SILTAVOX_SYSTEM_DIR=" + settings_);
        envText.push_back("SILTAVOX_SERVER_PORT=0");
        std::vector<char*> envp;
        // The pointers are taken only after the last push_back, because a growing vector moves its
        // strings and would leave earlier pointers dangling.
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = SILTA_SERVER_EXECUTABLE;
        std::string flag = "-debug";
        char* argv[] = {program.data(), flag.data(), nullptr};

        const std::string log = data_ + "/server.log";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        // Order matters: stdout is already the log file here, so stderr joins it.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        // Makes the data folder, where Silta.tqs was written, the child's working folder.
        posix_spawn_file_actions_addchdir_np(&actions, data_.c_str());
        const int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            // posix_spawn need not leave a usable pid after a failure, and the destructor signals
            // any pid above 0.
            pid_ = -1;
            error_ = "cannot start " + program;
            return;
        }
        const std::string marker = "Listening on 127.0.0.1 port ";
        const auto end = Clock::now() + std::chrono::milliseconds(kWaitMs);
        while (Clock::now() < end) {
            std::ifstream in(log);
            std::stringstream s;
            s << in.rdbuf();
            const std::string text = s.str();
            const size_t at = text.find(marker);
            // Waits for the line's end as well as the marker, since the log may be read in
            // mid-write: port 40123 could otherwise be taken as 401.
            if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
                const char* p = text.data() + at + marker.size();
                std::from_chars(p, text.data() + text.size(), port_);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        error_ = "the server did not listen";
    }

    std::string settings_;
    std::string data_;
    pid_t pid_ = -1;
    uint16_t port_ = 0;
    std::string error_;
};

ServerUnderBench& Server() {
    // Started by the first call and kept for the rest of the process, so benchmarks share one
    // server and its state; its destructor stops the child at normal exit.
    static ServerUnderBench server;
    return server;
}

FanOutServer& FanOut() {
    static FanOutServer fanOut;
    return fanOut;
}

Bytes SetModeBody(uint8_t code) {
    CSiltaDataBuffer b;
    if (code == kCodeSetModeOnline) {
        SetModeOnlineRequest r;
        r.auth.user = Admin();
        (void)(b.WriteByte(code) && r.Write(b));
    } else {
        SetModeOfflineRequest r;
        r.auth.user = Admin();
        (void)(b.WriteByte(code) && r.Write(b));
    }
    return BodyOf(b);
}

// N online connections to the server, and N to the fan-out server; index 0 sends.
struct Clients {
    std::vector<Fd> server;
    std::vector<Fd> plain;
    std::string error;

    // Reports failure through error instead of throwing, so the destructor runs and signs off the
    // clients that did get online.
    Clients(int n) {
        const Bytes online = Framed(SetModeBody(kCodeSetModeOnline));
        for (int i = 0; i < n; ++i) {
            Fd c = Connect(Server().Port());
            if (c.Get() < 0 || !SendAll(c.Get(), online.data(), online.size())) {
                error = "cannot connect to the server";
                return;
            }
            const auto reply = ReceiveCode(c.Get(), kCodeSetModeOnline);
            if (!reply || reply->size() < 2 || (*reply)[1] != 0) {
                error = "SetModeOnline refused";
                return;
            }
            // Kept only after the server has accepted the request, so the destructor sends
            // SetModeOffline just for clients that are online.
            server.push_back(std::move(c));
            Fd p = Connect(FanOut().Port());
            if (p.Get() < 0) {
                error = "cannot connect to the fan-out server";
                return;
            }
            plain.push_back(std::move(p));
        }
        // Let the fan-out server take every connection before the first frame.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~Clients() {
        const Bytes offline = Framed(SetModeBody(kCodeSetModeOffline));
        for (auto& c : server) {
            (void)SendAll(c.Get(), offline.data(), offline.size());
            (void)ReceiveCode(c.Get(), kCodeSetModeOffline);
        }
    }
};

// Sends `frame` on `sockets[0]` and waits until every socket had a frame of `code`.
bool SendAndCollect(std::vector<Fd>& sockets, const Bytes& frame, uint8_t code) {
    // The sockets are read one after another, and frames for those not yet read wait in their
    // system buffers. The call therefore returns when the slowest client has its frame, whatever
    // the order.
    if (!SendAll(sockets[0].Get(), frame.data(), frame.size())) return false;
    for (auto& s : sockets)
        if (!ReceiveCode(s.Get(), code)) return false;
    return true;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Reads all sockets at once until each has had a frame of `code` (frames of other codes
// before it are passed over) and then, when `trailer` is given, a frame of that code (the
// whole network that follows a replacing update); nothing may follow the last. The result
// is the delivery of the `code` frames: from the moment the first of them began to arrive
// at any socket until the last was whole. None when a socket ended or stayed silent.
std::optional<Clock::duration> Delivery(std::vector<Fd>& sockets, uint8_t code,
                                        std::optional<uint8_t> trailer = std::nullopt) {
    struct Reader {
        Bytes pending;
        Clock::time_point start;
        bool measured = false;
        bool done = false;
    };
    // These buffers last for one call, so bytes read beyond the final frame could not reach the
    // next round.
    std::vector<Reader> readers(sockets.size());
    size_t remaining = sockets.size();
    auto first = Clock::time_point::max();
    auto last = Clock::time_point::min();
    std::vector<pollfd> polls;
    std::vector<size_t> which;
    // Small reads, so that even one client sees a frame arrive over several of them.
    static uint8_t chunk[4096];
    while (remaining > 0) {
        polls.clear();
        which.clear();
        for (size_t i = 0; i < sockets.size(); ++i) {
            if (readers[i].done) continue;
            polls.push_back({sockets[i].Get(), POLLIN, 0});
            // Finished sockets are left out of the poll, so which[k] maps an entry back to its
            // reader. With readers 0 and 2 left, entry 1 is reader 2.
            which.push_back(i);
        }
        if (::poll(polls.data(), polls.size(), kWaitMs) <= 0) return std::nullopt;
        // One time for the whole pass, taken before the reads. An update that fits into one read
        // has the same start and end, so with one client its delivery counts as 0.
        const auto now = Clock::now();
        for (size_t k = 0; k < polls.size(); ++k) {
            if (!polls[k].revents) continue;
            Reader& r = readers[which[k]];
            const ssize_t n = ::recv(polls[k].fd, chunk, sizeof chunk, 0);
            if (n <= 0) return std::nullopt;
            // An empty buffer means this read brings the first bytes of a new frame.
            if (r.pending.empty()) r.start = now;
            r.pending.insert(r.pending.end(), chunk, chunk + n);
            while (!r.done && r.pending.size() >= 4) {
                const Bytes& q = r.pending;
                const size_t len = size_t(q[0]) | size_t(q[1]) << 8 | size_t(q[2]) << 16 | size_t(q[3]) << 24;
                if (q.size() < 4 + len) break;
                const uint8_t frameCode = len > 0 ? q[4] : 0;
                if (!r.measured && len > 0 && frameCode == code) {
                    r.measured = true;
                    // Across all sockets the earliest start and the latest finish count. Starts at
                    // 2 and 3 ms with ends at 7 and 9 ms give 9 - 2 = 7 ms.
                    first = std::min(first, r.start);
                    last = std::max(last, now);
                }
                // Without a trailer the measured frame is also the last one. With a trailer, a
                // frame of that code arriving before the measured one does not end the wait.
                const bool end = r.measured && len > 0 && frameCode == trailer.value_or(code);
                if (end) {
                    // Bytes after the last frame mean the rounds no longer line up, so the result
                    // is thrown away instead of measured.
                    if (q.size() != 4 + len) return std::nullopt;
                    r.done = true;
                    --remaining;
                    break;
                }
                r.pending.erase(r.pending.begin(), r.pending.begin() + std::ptrdiff_t(4 + len));
                r.start = now;  // what is left began with this read
            }
        }
    }
    return last - first;
}

// Times the server's path (the reported time) and the plain path, one each a round.
template <class ServerRound, class PlainRound>
void Measure(benchmark::State& state, ServerRound&& serverRound, PlainRound&& plainRound, double frameBytes) {
    double serverTotal = 0, plainTotal = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!serverRound()) {
            state.SkipWithError("the server's round failed");
            return;
        }
        // Read before the plain round starts, so the time reported for the iteration covers the
        // server's path alone.
        const double s = Seconds(Clock::now() - t0);
        t0 = Clock::now();
        if (!plainRound()) {
            state.SkipWithError("the plain round failed");
            return;
        }
        plainTotal += Seconds(Clock::now() - t0);
        serverTotal += s;
        // Takes effect through UseManualTime on the registrations; without that the library would
        // report its own clock, which also covers the plain round.
        state.SetIterationTime(s);
    }
    const double n = double(state.iterations());
    // Mean per round in microseconds: 0.02 s over 100 rounds gives 0.02 / 100 x 1e6 = 200.
    state.counters["server_us"] = serverTotal / n * 1e6;
    state.counters["plain_us"] = plainTotal / n * 1e6;
    state.counters["ratio"] = plainTotal > 0 ? serverTotal / plainTotal : 0;
    state.counters["frame_bytes"] = frameBytes;
}

// Has to pass before Clients is built, as that connects to both ports. The first call also starts
// both servers, outside any timed loop.
bool Ready(benchmark::State& state) {
    if (!Server().Error().empty()) {
        state.SkipWithError(Server().Error().c_str());
        return false;
    }
    if (FanOut().Port() == 0) {
        state.SkipWithError("no fan-out server");
        return false;
    }
    return true;
}

void BM_GainWriteEcho(benchmark::State& state) {
    if (!Ready(state)) return;
    Clients clients(int(state.range(0)));
    if (!clients.error.empty()) {
        state.SkipWithError(clients.error.c_str());
        return;
    }
    uint8_t gain = 0;
    Bytes frame;
    auto makeFrame = [&] {
        CSiltaDataBuffer b;
        GainWriteMessage m;
        m.deviceId = 0;
        m.channel = 0;
        // Steps through 0 to 39, so each write differs from the one before it. The counter's own
        // wrap keeps this too: 255 gives 15 and the next value, 0, gives 0.
        m.gain = uint8_t(gain++ % 40);
        (void)(b.WriteByte(kCodeGainWrite) && m.Write(b));
        frame = Framed(BodyOf(b));
    };
    // Builds one frame ahead so that its size is known when Measure is called; the first timed
    // round then sends gain 1.
    makeFrame();
    Measure(
        state, [&] { makeFrame(); return SendAndCollect(clients.server, frame, kCodeGainWrite); },
        [&] { return SendAndCollect(clients.plain, frame, kCodeGainWrite); }, double(frame.size()));
}
BENCHMARK(BM_GainWriteEcho)->Arg(1)->Arg(8)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_NetworkUpdateOf24Devices(benchmark::State& state) {
    if (!Ready(state)) return;
    Clients clients(int(state.range(0)));
    if (!clients.error.empty()) {
        state.SkipWithError(clients.error.c_str());
        return;
    }
    const Bytes write = NetworkWriteFrame();
    if (write.empty()) {
        state.SkipWithError("cannot write the NetworkWrite request");
        return;
    }

    // The server's round ends when every client also has the whole network that follows
    // the update. Beside the whole round, the delivery alone: from the first byte of the
    // update at any client until all N have it whole, for the server and for the plain
    // fan-out.
    double serverDelivery = 0, plainDelivery = 0;
    auto serverRound = [&] {
        if (!SendAll(clients.server[0].Get(), write.data(), write.size())) return false;
        // The reply to the NetworkWrite reaches client 0 on the same socket, and Delivery passes
        // over it because its code is neither of the two asked for.
        const auto delivery = Delivery(clients.server, kCodeNetworkUpdate, kCodeFullNetwork);
        if (delivery) serverDelivery += Seconds(*delivery);
        return delivery.has_value();
    };
    // One untimed round first, to capture the update whose bytes the plain path will send.
    if (!SendAll(clients.server[0].Get(), write.data(), write.size()) ||
        !ReceiveCode(clients.server[0].Get(), kCodeNetworkWrite)) {
        state.SkipWithError("no NetworkWrite reply");
        return;
    }
    auto update = ReceiveCode(clients.server[0].Get(), kCodeNetworkUpdate);
    // Takes the remaining frames of this round from every client, so that the first timed Delivery
    // does not find them waiting.
    for (size_t i = 1; i < clients.server.size(); ++i) (void)ReceiveCode(clients.server[i].Get(), kCodeNetworkUpdate);
    for (auto& c : clients.server) (void)ReceiveCode(c.Get(), kCodeFullNetwork);
    if (!update) {
        state.SkipWithError("no network update");
        return;
    }
    const Bytes updateFrame = Framed(*update);
    // Sends the captured update rather than the request, so both paths deliver a frame of the same
    // size. The relay adds no full network, hence no trailer.
    auto plainRound = [&] {
        if (!SendAll(clients.plain[0].Get(), updateFrame.data(), updateFrame.size())) return false;
        const auto delivery = Delivery(clients.plain, kCodeNetworkUpdate);
        if (delivery) plainDelivery += Seconds(*delivery);
        return delivery.has_value();
    };
    Measure(state, serverRound, plainRound, double(updateFrame.size()));
    const double n = double(state.iterations());
    state.counters["request_bytes"] = double(write.size());
    // Averages only the delivery part, while server_us from Measure covers the whole round from
    // sending the request until each client has the full network.
    state.counters["delivery_server_us"] = serverDelivery / n * 1e6;
    state.counters["delivery_plain_us"] = plainDelivery / n * 1e6;
    state.counters["delivery_ratio"] = plainDelivery > 0 ? serverDelivery / plainDelivery : 0;
}
BENCHMARK(BM_NetworkUpdateOf24Devices)->Arg(1)->Arg(8)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace silta
