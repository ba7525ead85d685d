/*
 * Checks the queue that carries messages between threads: order within one thread, then delivery
 * from several posters through the process-wide target set by SetMainPostTarget.
 */
#include "platform/post_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace silta {
namespace {

using std::chrono::milliseconds;

TEST(PostQueueTest, KeepsOrderAcrossTakeAndDrain) {
    PostQueue queue;
    EXPECT_FALSE(queue.TryTake().has_value());
    queue.Post(PostMessageId::NetworkChanged, 1, 2);
    queue.Post(PostMessageId::ChannelSettingsChanged, 3, -4);
    queue.Post(PostMessageId::ConnectionLost, 0, 0);
    EXPECT_EQ(queue.TryTake(), (PostedMessage{PostMessageId::NetworkChanged, 1, 2}));
    EXPECT_EQ(queue.Drain(),
              (std::vector<PostedMessage>{{PostMessageId::ChannelSettingsChanged, 3, -4},
                                          {PostMessageId::ConnectionLost, 0, 0}}));
    EXPECT_EQ(queue.Size(), 0u);
    EXPECT_FALSE(queue.Take(milliseconds(1)).has_value());
}

TEST(PostQueueTest, PostsFromManyThreadsAllArriveInEachThreadsOrder) {
    PostQueue queue;
    SetMainPostTarget(&queue);
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) PostToMain(PostMessageId::LogChanged, t, i);
        });
    int taken = 0;
    // wparam carries the poster's number and lparam its running index, so next[t] is the index
    // expected from thread t. Messages of different threads may interleave freely; only the order
    // within each thread is checked.
    std::vector<intptr_t> next(kThreads, 0);
    while (taken < kThreads * kEach) {
        auto m = queue.Take(milliseconds(10000));
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->lparam, next[m->wparam]++);
        ++taken;
    }
    for (auto& p : posters) p.join();
    // The posters are joined first, so none can still be posting when the target is cleared and
    // the local queue goes out of scope.
    SetMainPostTarget(nullptr);
    PostToMain(PostMessageId::LogChanged, 0, 0);  // no target: dropped
    EXPECT_EQ(queue.Size(), 0u);
}

}  // namespace
}  // namespace silta
