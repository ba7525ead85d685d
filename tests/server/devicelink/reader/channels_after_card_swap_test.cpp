// What waited for a device that comes back with another card in a port: a value goes with
// the channel it was set for (the same port, input or output, index in the port and
// connector kind) wherever the new card numbers it, a name goes with its channel, and the
// log names only the values that waited and found no such channel.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "model/factory/device_factory.h"
#include "platform/log.h"
#include "server/devicelink/reader/pending_changes.h"
#include "tests/server/devicelink/card_walk.h"

namespace silta {
namespace {

using test::Seat;
using test::Seats;

constexpr uint8_t kPending = kChannelFlagGainPad | kChannelFlagSource | kChannelFlagPhantom | kChannelAnalogWrite;

struct Marked {
    uint8_t flags = 0;
    std::u16string name;
};

// Every channel named; every output but each third given a route, every channel with a
// gain but each third a gain.
std::vector<Marked> MarkEveryChannel(CSiltaDevice& d) {
    const int channels = int(d.GetChannelCount(kAllChannelsKind));
    std::vector<Marked> marks(static_cast<size_t>(channels));
    for (int ch = 0; ch < channels; ++ch) {
        Marked& m = marks[size_t(ch)];
        m.name = u"c" + std::u16string(1, char16_t(u'A' + ch % 26)) + std::u16string(1, char16_t(u'a' + ch / 26 % 26));
        d.SetName(ch, m.name);
        if (ch % 3 == 2) continue;  // a name and nothing waiting
        if (d.GetIndexInGroup(ch) >= 0 && !d.IsInput(ch)) {
            d.SetSource(ch, {1, uint16_t(ch)});
            m.flags |= kChannelFlagSource;
        }
        if (d.HasGain(ch)) m.flags |= kChannelFlagGainPad;
        d.SetFlags(ch, m.flags);
    }
    return marks;
}

// Walks every card change of EveryCardChange: each value and name lands on the channel
// that is what it was set for, or is dropped; only dropped values are logged.
TEST(ChannelsAfterCardSwap, EveryValueAndNameGoesToTheChannelItWasSetFor) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "one thread walking every card: the race detector has nothing to check, the other builds walk it";
#endif
    std::string log;
    StartLog([&](LogLevel, std::string_view text) { log += std::string(text) + "\n"; });
    int swaps = 0, moved = 0, dropped = 0;
    for (const test::CardChange& change : test::EveryCardChange()) {
        SCOPED_TRACE(change.Named());
        const auto device = test::WithLastCard(change.type, change.from);
        ASSERT_TRUE(device);
        const std::vector<Marked> marks = MarkEveryChannel(*device);
        const std::vector<Seat> before = Seats(*device);
        const WaitingChanges waiting = NoteWaitingChanges(*device);
        device->SetPortModule(device->GetPortCount() - 1, change.to);
        log.clear();
        KeepWaitingChangesOfSameKind(*device, 4, waiting);
        ++swaps;

        const std::vector<Seat> after = Seats(*device);
        std::map<Seat, int> now;
        for (size_t ch = 0; ch < after.size(); ++ch) now.emplace(after[ch], int(ch));
        std::vector<bool> taken(after.size(), false);
        int lost = 0;
        for (size_t o = 0; o < before.size(); ++o) {
            const Marked& m = marks[o];
            const auto at = now.find(before[o]);
            if (at == now.end()) {
                lost += m.flags ? 1 : 0;
                continue;
            }
            const int t = at->second;
            taken[size_t(t)] = true;
            EXPECT_EQ(device->GetName(t), m.name) << "channel " << o << " now " << t;
            EXPECT_EQ(device->GetFlags(t) & kPending, m.flags) << "channel " << o << " now " << t;
            if (m.flags & kChannelFlagSource) {
                CSiltaChannelSource source;
                device->GetSource(t, source);
                EXPECT_EQ(source, (CSiltaChannelSource{1, uint16_t(o)})) << "channel " << o << " now " << t;
            }
            moved += t != int(o) && m.flags ? 1 : 0;
        }
        for (size_t t = 0; t < after.size(); ++t) {
            if (taken[t]) continue;
            EXPECT_EQ(device->GetName(int(t)), u"") << "channel " << t;
            EXPECT_EQ(device->GetFlags(int(t)) & kPending, 0) << "channel " << t;
        }
        dropped += lost;
        // One entry per dropped value, none for a name alone.
        const size_t open = log.find(" (port ");
        const int said = open == std::string::npos
                             ? 0
                             : 1 + int(std::count(log.begin() + long(open), log.end(), ';'));
        EXPECT_EQ(said, lost) << log;
        if (HasFailure()) return;
    }
    StartLog(LogWriter{});
    // The walk reached swaps that move values and swaps that drop them.
    EXPECT_GT(swaps, int(10000 / test::kCardWalkStride));
    EXPECT_GT(moved, 0);
    EXPECT_GT(dropped, 0);
}

}  // namespace
}  // namespace silta

namespace silta {
namespace {

// Where each MADI stream's inputs and outputs are, as the model maps them.
std::map<std::tuple<int, bool, int>, int> MadiChannels(const CSiltaDevice& d) {
    std::map<std::tuple<int, bool, int>, int> at;
    for (int k = 0; k < d.GetMadiStreamCount(); ++k) {
        for (int n = 0; n < d.GetMadiInputCount(k); ++n) at[{k, true, n}] = d.MadiInputToChannel(n, k);
        for (int n = 0; n < d.GetMadiOutputCount(k); ++n) at[{k, false, n}] = d.MadiOutputToChannel(n, k);
    }
    return at;
}

// Every type with MADI streams, each of its first streams' input and output entries made
// shorter, longer or disabled: a name and a waiting route stay with their stream's channel
// (the channels after it are numbered anew), or are dropped when it has no such channel.
TEST(ChannelsAfterCardSwap, EveryValueStaysWithItsMadiStreamChannel) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "one thread walking every card: the race detector has nothing to check, the other builds walk it";
#endif
    const CSiltaStreamEntry entries[] = {{0, 32}, {1, 56}, {CSiltaStreamEntry::kDisabled, 64}};
    int types = 0, moved = 0;
    for (int t = 0; t < kDeviceFactoryCodeCount; ++t) {
        const auto probe = CreateDevice(DeviceTypeCode(t));
        if (!probe || probe->GetMadiStreamCount() < 2) continue;
        ++types;
        for (int entry = 0; entry < 4; ++entry) {
            for (const CSiltaStreamEntry& to : entries) {
                SCOPED_TRACE("type " + std::to_string(t) + ", entry " + std::to_string(entry) + " to " +
                             std::to_string(to.standard) + "/" + std::to_string(to.channels));
                const auto d = CreateDevice(DeviceTypeCode(t));
                for (int e = 0; e < 2 * d->GetMadiStreamCount(); ++e) d->SetMadiStream(e, {0, 64});
                const auto before = MadiChannels(*d);
                for (const auto& [place, ch] : before) {
                    d->SetName(ch, u"m" + std::u16string(1, char16_t(u'0' + ch % 10)) + char16_t(u'a' + ch / 10 % 26));
                    if (!std::get<1>(place)) {
                        d->SetSource(ch, {1, uint16_t(ch)});
                        d->SetFlags(ch, kChannelFlagSource);
                    }
                }
                std::map<int, std::u16string> names;
                for (const auto& [place, ch] : before) names[ch] = d->GetName(ch);
                const WaitingChanges waiting = NoteWaitingChanges(*d);
                d->SetMadiStream(entry, to);
                KeepWaitingChangesOfSameKind(*d, 4, waiting);
                const auto after = MadiChannels(*d);
                for (const auto& [place, ch] : after) {
                    const auto was = before.find(place);
                    ASSERT_NE(was, before.end());
                    EXPECT_EQ(d->GetName(ch), names[was->second]) << "channel " << ch;
                    if (std::get<1>(place)) continue;
                    CSiltaChannelSource source;
                    d->GetSource(ch, source);
                    EXPECT_EQ(source, (CSiltaChannelSource{1, uint16_t(was->second)})) << "channel " << ch;
                    EXPECT_EQ(d->GetFlags(ch) & kChannelFlagSource, kChannelFlagSource) << "channel " << ch;
                    moved += ch != was->second ? 1 : 0;
                }
                if (HasFailure()) return;
            }
        }
    }
    EXPECT_GT(types, 3);
    EXPECT_GT(moved, 0);
}

}  // namespace
}  // namespace silta
