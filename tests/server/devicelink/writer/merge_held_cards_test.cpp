// A Send All onto a device off the ring whose cards differ from the network sent: each
// value sent for a channel lands on the channel of the held cards that is what it was
// sent for, the rest is dropped and logged, and nothing lands on a channel of another
// kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "model/factory/device_factory.h"
#include "model/traits/device_type_traits.h"
#include "platform/log.h"
#include "server/devicelink/writer/merge_held_cards.h"
#include "tests/server/devicelink/card_walk.h"

namespace silta {
namespace {

std::u16string SentName(int ch) {
    return u"s" + std::u16string(1, char16_t(u'A' + ch % 26)) + char16_t(u'a' + ch / 26);
}

// Walks every card change of EveryCardChange, the server holding the first card and the
// network sent the second.
TEST(MergeHeldCards, EverySentValueLandsOnTheChannelItWasSentForOrIsNamed) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "one thread walking every card: the race detector has nothing to check, the other builds walk it";
#endif
    CSiltaPrivileges admin;
    admin.category = CSiltaPrivileges::kAdministrator;
    std::string log;
    StartLog([&](LogLevel, std::string_view text) { log += std::string(text) + "\n"; });
    int merges = 0, kept = 0, dropped = 0;
    for (const test::CardChange& change : test::EveryCardChange()) {
        SCOPED_TRACE(change.Named() + " (held, sent)");
        const DeviceTypeCode type = change.type;
        const auto config = test::WithLastCard(type, change.from);
        const auto client = test::WithLastCard(type, change.to);
        ASSERT_TRUE(config && client);
        config->id = client->id = 2;
        const int heldChannels = int(config->GetChannelCount(kAllChannelsKind));
        for (int ch = 0; ch < heldChannels; ++ch) config->SetSource(ch, {3, uint16_t(ch)});
        const int sentChannels = int(client->GetChannelCount(kAllChannelsKind));
        for (int ch = 0; ch < sentChannels; ++ch) {
            client->SetName(ch, SentName(ch));
            client->SetSource(ch, {1, uint16_t(ch)});
        }
        log.clear();
        MergeIntoHeldCards(*config, *client, admin, true);
        ++merges;

        const std::vector<test::Seat> before = test::Seats(*client);
        const std::vector<test::Seat> after = test::Seats(*config);
        ASSERT_EQ(int(after.size()), heldChannels) << "the held cards stay";
        std::map<test::Seat, int> sentAt;
        for (size_t ch = 0; ch < before.size(); ++ch) sentAt.emplace(before[ch], int(ch));
        int landed = 0;
        for (int t = 0; t < heldChannels; ++t) {
            const auto from = sentAt.find(after[size_t(t)]);
            CSiltaChannelSource source;
            config->GetSource(t, source);
            const bool output = !config->IsInput(t) && config->GetIndexInGroup(t) >= 0;
            if (from == sentAt.end()) {
                EXPECT_EQ(config->GetName(t), u"") << "channel " << t;
                if (output) {
                    EXPECT_EQ(source, (CSiltaChannelSource{3, uint16_t(t)})) << "channel " << t;
                }
                continue;
            }
            ++landed;
            EXPECT_EQ(config->GetName(t), SentName(from->second)) << "channel " << t;
            // Routes are merged for the types whose output maps a Send writes.
            if (output) {
                const CSiltaChannelSource expected = IsResettableType(type)
                                                         ? CSiltaChannelSource{1, uint16_t(from->second)}
                                                         : CSiltaChannelSource{3, uint16_t(t)};
                EXPECT_EQ(source, expected) << "channel " << t;
            }
        }
        // Every sent channel has a name: each one that found no channel is named once.
        const int lost = sentChannels - landed;
        const size_t open = log.find("was not kept (");
        const int said =
            open == std::string::npos ? 0 : 1 + int(std::count(log.begin() + long(open), log.end(), ';'));
        EXPECT_EQ(said, lost) << log;
        kept += landed;
        dropped += lost;
        if (HasFailure()) return;
    }
    StartLog(LogWriter{});
    EXPECT_GT(merges, int(10000 / test::kCardWalkStride));
    EXPECT_GT(kept, 0);
    EXPECT_GT(dropped, 0);
}

}  // namespace
}  // namespace silta
