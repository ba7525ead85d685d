#pragma once
// A simulated ring behind a pseudo-terminal: the far end of the server's COM port. The
// port opens the slave path; the front end reads request frames from the master, asks
// the ring at the baud rate the port side set, and writes the replies back. A device in
// console emulation therefore answers only once the port has switched to 38400 baud.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "tests/sim/lib/sim_ring.h"

namespace silta::sim {

class SimPtyFrontEnd {
public:
    explicit SimPtyFrontEnd(SimRing& ring);
    SimPtyFrontEnd(const SimPtyFrontEnd&) = delete;
    SimPtyFrontEnd& operator=(const SimPtyFrontEnd&) = delete;
    ~SimPtyFrontEnd();

    // Opens the pseudo-terminal pair and starts serving; false with `error` set when the
    // pair cannot be had.
    [[nodiscard]] bool Start(std::string& error);
    // Stops serving and closes the pair (releases held replies first).
    void Stop();

    // The path the COM port opens.
    const std::string& SlavePath() const { return slave_path_; }
    // Paces the line like a real one: each reply goes out only after the request and the
    // reply would have crossed the wire at the line's speed (10 bits a byte). Off by
    // default; benchmarks turn it on (a pseudo-terminal itself does not throttle).
    void SetPacing(bool on) { pacing_.store(on); }
    // Every byte that reached the line from the port side.
    size_t BytesReceived() const { return bytes_.load(); }

private:
    void Serve();
    void Reply(const std::vector<uint8_t>& frame);

    SimRing& ring_;
    int master_ = -1;
    int slave_ = -1;  // kept open so the line stays up between the port's opens
    int wake_[2] = {-1, -1};
    std::string slave_path_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<size_t> bytes_{0};
    std::atomic<bool> pacing_{false};
};

// The output speed set on a tty (either side of a pseudo-terminal pair), in baud.
uint32_t PtyBaud(int fd);

}  // namespace silta::sim
