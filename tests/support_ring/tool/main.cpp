// silta-ring-tqs: the configuration script of a simulated ring, as the client writes it.
//
//   silta-ring-tqs RING_FILE OUT.tqs
//
// The script holds the network the server finds on that ring, so a client that opens it
// and goes online meets no difference. Exit status: 0 written, 1 ring or write error,
// 2 usage.

#include <cstdio>
#include <string>
#include <utility>

#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support_ring/ring_script.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: silta-ring-tqs RING_FILE OUT.tqs\n", stderr);
        return 2;
    }
    silta::sim::SimRingDescription ring;
    std::string error;
    if (!silta::sim::LoadRingFile(argv[1], ring, error) || !silta::test::WriteRingScript(std::move(ring), argv[2], error)) {
        std::fprintf(stderr, "silta-ring-tqs: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
