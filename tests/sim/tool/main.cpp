// silta-sim: a simulated device ring for testing the server's device link.
//
//   silta-sim RING --describe
//   silta-sim RING [--link serial|usb|ethernet] [--baud N] [--entry INDEX] --frame HEX ...
//   silta-sim RING --discover [HEX]
//   silta-sim RING [--udp-port N] [--udp-discovery ADDRESS] --udp
//                  serves the ring over UDP until interrupted (port 7890, discovery on
//                  every address; loopback runs use 127.255.255.255)
//   silta-sim RING --pty   serves the ring on a pseudo-terminal: prints the path for the
//                          COM port to open, then answers until SIGINT or SIGTERM
//   ... --log   prints the frame log of everything answered so far
//
// Each --frame is answered in turn against the same ring, so a write followed by a read
// shows the write's effect. Exit status: 0 done, 1 ring file or pseudo-terminal error, 2 usage.

#include <signal.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tests/sim/lib/pty_front_end.h"
#include "tests/sim/lib/sim_ring.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/sim/lib/udp_serve.h"

namespace {

using silta::sim::SimLink;
using silta::sim::SimLinkKind;

int Usage() {
    std::fputs(
        "usage: silta-sim RING --describe\n"
        "       silta-sim RING [--link serial|usb|ethernet] [--baud N] [--entry INDEX] --frame HEX ...\n"
        "       silta-sim RING --discover [HEX]\n"
        "       silta-sim RING [--udp-port N] [--udp-discovery ADDRESS] --udp\n"
        "       silta-sim RING --pty\n"
        "       (add --log to print the frame log)\n",
        stderr);
    return 2;
}

bool ParseHex(std::string_view text, std::vector<uint8_t>& out) {
    std::string digits;
    for (char c : text)
        if (c != ' ' && c != '-' && c != ':') digits += c;
    if (digits.empty() || digits.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < digits.size(); i += 2) {
        unsigned v = 0;
        const auto [ptr, ec] = std::from_chars(digits.data() + i, digits.data() + i + 2, v, 16);
        if (ec != std::errc{} || ptr != digits.data() + i + 2) return false;
        out.push_back(uint8_t(v));
    }
    return true;
}

std::string ToHex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char pair[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(pair, sizeof pair, i ? " %02X" : "%02X", unsigned(bytes[i]));
        text += pair;
    }
    return text;
}

// Serves the ring on a pseudo-terminal until SIGINT or SIGTERM; 1 when none can be had.
int ServePty(silta::sim::SimRing& ring) {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Blocked before the serving thread starts, so only sigwait takes them.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    silta::sim::SimPtyFrontEnd pty(ring);
    std::string error;
    if (!pty.Start(error)) {
        std::fprintf(stderr, "silta-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", pty.SlavePath().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    pty.Stop();
    pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
    return 0;
}

template <typename T>
bool Number(std::string_view text, T& value) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && ptr == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    silta::sim::SimRingDescription ring_description;
    std::string error;
    if (!silta::sim::LoadRingFile(argv[1], ring_description, error)) {
        std::fprintf(stderr, "silta-sim: %s\n", error.c_str());
        return 1;
    }
    silta::sim::SimRing ring(std::move(ring_description));
    SimLink link = SimLink::Serial();
    silta::sim::SimUdpOptions udp_options;

    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--describe") {
            std::fputs(ring.Describe().c_str(), stdout);
        } else if (arg == "--link" && has_value) {
            const std::string_view kind = argv[++i];
            if (kind == "serial") link.kind = SimLinkKind::Serial;
            else if (kind == "usb") link.kind = SimLinkKind::Usb;
            else if (kind == "ethernet") link.kind = SimLinkKind::Ethernet;
            else return Usage();
        } else if (arg == "--baud" && has_value) {
            if (!Number(argv[++i], link.baud)) return Usage();
        } else if (arg == "--entry" && has_value) {
            size_t entry = 0;
            if (!Number(argv[++i], entry) || entry >= ring.DeviceCount()) return Usage();
            link.entry = entry;
        } else if (arg == "--frame" && has_value) {
            std::vector<uint8_t> request;
            if (!ParseHex(argv[++i], request)) return Usage();
            const std::vector<uint8_t> reply = ring.Transfer(request, link);
            std::printf("%s -> %s\n", ToHex(request).c_str(),
                        reply.empty() ? "(no reply)" : ToHex(reply).c_str());
        } else if (arg == "--discover") {
            std::vector<uint8_t> request{0x05, 0x8F, 0xFF, 0xFF, 0x01, 0x93};
            if (has_value && argv[i + 1][0] != '-' && !ParseHex(argv[++i], request)) return Usage();
            for (const silta::sim::SimAnswer& answer : ring.Discover(request))
                std::printf("device %zu -> %s\n", *answer.device, ToHex(answer.reply).c_str());
        } else if (arg == "--pty") {
            if (ServePty(ring) != 0) return 1;
        } else if (arg == "--udp-port" && has_value) {
            if (!Number(argv[++i], udp_options.port)) return Usage();
        } else if (arg == "--udp-discovery" && has_value) {
            if (!silta::sim::ParseSimIpv4(argv[++i], udp_options.discovery_address)) return Usage();
        } else if (arg == "--udp") {
            return silta::sim::ServeRingOverUdp(ring, udp_options, stdout);
        } else if (arg == "--log") {
            for (const silta::sim::SimLogEntry& e : ring.Log())
                std::printf("%s %u target %s: %s -> %s\n", silta::sim::LinkName(e.link),
                            unsigned(e.baud), e.target ? std::to_string(*e.target).c_str() : "-",
                            ToHex(e.request).c_str(),
                            e.reply.empty() ? "(no reply)" : ToHex(e.reply).c_str());
        } else {
            return Usage();
        }
    }
    return 0;
}
