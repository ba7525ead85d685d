// The longest requests a client makes, through the client's request path against the real
// server program on a ring of J47s behind a pseudo-terminal paced at 57600 baud, the slowest
// line: the scan (49), going online (50, the server's session start) and the whole network
// written (51; 48 writes only what differs, never more), with the largest network the ring
// holds. Counters give each request's longest time in seconds over the iterations; the
// request time-outs (client/core/connection/request_timeouts.h) are twice those of 24 devices.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/largest_network.h"
#include "client/core/connection/commands_network.h"
#include "client/core/connection/commands_server.h"
#include "client/core/connection/execute_request.h"
#include "tests/support/server_process.h"

namespace silta {
namespace {

std::string RingText(int devices) {
    std::string text;
    for (int id = 0; id < devices; ++id) {
        char line[96];
        std::snprintf(line, sizeof line, "%d %d auto 0064 00DD A01-%04d%s\n", id, int(bench::kJ47), id + 1,
                      id == 0 ? " pc" : "");
        text += line;
    }
    return text;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

class Requests {
public:
    explicit Requests(uint16_t port) {
        server_.SetAddress(u"127.0.0.1", port);
        // Long enough for anything: the measurement is what the time-outs come from.
        server_.SetRequestTimeouts({std::chrono::minutes(10), std::chrono::minutes(10), std::chrono::minutes(10),
                                    std::chrono::minutes(10)});
    }
    // Runs `in` and returns its time in seconds; negative when it failed.
    double Time(CSiltaSCommand::CInAuthorization& in, ReplyTarget target = {}) {
        in.user = &user_;
        RequestContext context;
        context.request = &in;
        context.server = &server_;
        context.target = target;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = ExecuteRequest(context, {});
        const double s = Seconds(std::chrono::steady_clock::now() - start);
        if (!ok) std::fprintf(stderr, "request %u: status %u\n", unsigned(in.code), unsigned(context.status));
        return ok ? s : -1;
    }

private:
    CSiltaServer server_;
    CSiltaUser user_{u"Administrator", test::kAdminPassword};
};

// state.range(0) devices on the ring: 24, and a short ring whose scan meets absent IDs.
void BM_LongestRequestsAt57600(benchmark::State& state) {
    const int devices = int(state.range(0));
    const std::string ring = RingText(devices);
    test::SimulatedServer server(ring.c_str());
    if (server.Port() == 0) return state.SkipWithError("the server did not start");
    server.PaceLine(true);
    Requests requests(server.Port());

    // The document: the ring's devices, as a client opens them before its first scan.
    CSiltaNetwork document;
    {
        CSiltaNetworkLock lock(document);
        for (int slot = 0; slot < devices; ++slot)
            if (!document.SetDevice(bench::kJ47, uint8_t(slot))) return state.SkipWithError("no J47");
    }
    const auto largest = bench::BuildLargestNetwork(devices, u"Largest", u"Ch %u-%04d");
    if (!largest) return state.SkipWithError("no largest network");
    double scan = 0, online = 0, writeAll = 0;
    for (auto _ : state) {
        CSiltaNetwork found;
        CSiltaSCommandNetworkReadWS::CIn read;
        read.network = &document;
        const double s = requests.Time(read, &found);
        if (s < 0) return state.SkipWithError("scan failed");
        scan = std::max(scan, s);

        // The largest network a J47 ring holds: every stream on at 64 channels, each named.
        CSiltaSCommandNetworkWriteAllWS::CIn all;
        all.network = largest.get();
        const double w = requests.Time(all);
        if (w < 0) return state.SkipWithError("write all failed");
        writeAll = std::max(writeAll, w);

        CSiltaSCommandSetServerOnlineWS::CIn start;
        start.network = largest.get();
        const double o = requests.Time(start);
        if (o < 0) return state.SkipWithError("going online failed");
        online = std::max(online, o);
        CSiltaSCommandSetServerOffline::CIn stop;
        if (requests.Time(stop) < 0) return state.SkipWithError("going offline failed");
    }
    state.counters["scan_s"] = scan;
    state.counters["online_s"] = online;
    state.counters["write_all_s"] = writeAll;
}
BENCHMARK(BM_LongestRequestsAt57600)->Arg(24)->Arg(3)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace
}  // namespace silta
