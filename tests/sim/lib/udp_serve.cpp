/*
 * Runs the UDP front end in the foreground of a command-line program, printing the port and device
 * addresses and then sleeping until a signal ends it.
 */
#include "tests/sim/lib/udp_serve.h"

#include <arpa/inet.h>
#include <signal.h>

#include <string>

namespace silta::sim {

bool ParseSimIpv4(const char* text, uint32_t& address) {
    in_addr a{};
    // Leaves the caller's address untouched when the text does not parse.
    if (::inet_pton(AF_INET, text, &a) != 1) return false;
    address = ntohl(a.s_addr);
    return true;
}

int ServeRingOverUdp(SimRing& ring, const SimUdpOptions& options, std::FILE* out) {
    // Block the signals before any serving thread starts, so they all inherit the mask
    // and only sigwait below takes them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    SimUdpFrontEnd front_end(ring, options);
    std::string error;
    if (!front_end.Start(error)) {
        std::fprintf(stderr, "silta-sim: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(out, "udp port %u\n", unsigned(front_end.Port()));
    for (size_t i = 0; i < ring.DeviceCount(); ++i) {
        const uint32_t a = front_end.DeviceAddress(i);
        if (a == 0) continue;
        std::fprintf(out, "device %zu at %u.%u.%u.%u\n", i, a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
    }
    // Output to a pipe or file is buffered, so without this a reader waiting for the port would
    // see nothing while the call below blocks.
    std::fflush(out);
    int signal = 0;
    sigwait(&stop, &signal);
    front_end.Stop();
    return 0;
}

}  // namespace silta::sim
