/*
 * Checks both ends of the log path: a sender that drops messages until it has a receiver, and a
 * CSiltaLogQueue that holds what it receives until TakeAll empties it. A queue that was given a
 * window also posts one LogChanged there for each message. The last test fills one queue from
 * several threads while the test thread empties it.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "client/core/session/log_receiver.h"
#include "platform/post_queue.h"

namespace silta {
namespace {

// The log path's receiver only queues, and tells its window after each message.
TEST(LogQueue, KeepsMessagesInOrderAndPostsOncePerMessage) {
    PostQueue window;
    CSiltaLogQueue queue(&window);
    queue.Receive({u"Online mode enabled.", std::u16string(kLogInfo), 0});
    queue.Receive({u"ID 2-KW57: lost device.", std::u16string(kLogError), 1});
    EXPECT_EQ(queue.Size(), 2u);
    const auto taken = queue.TakeAll();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].text, u"Online mode enabled.");
    EXPECT_EQ(taken[1], (CSiltaLogMessage{u"ID 2-KW57: lost device.", u"Error", 1}));
    EXPECT_TRUE(queue.TakeAll().empty());
    const auto posted = window.Drain();
    EXPECT_EQ(posted, (std::vector<PostedMessage>(2, {PostMessageId::LogChanged, 0, 0})));
}

// Brings both SendLog overloads, three arguments or a whole message, into a public section so that
// a test can call them directly.
class Sender : public ILogSender {
public:
    using ILogSender::SendLog;
};

TEST(LogSender, SendsToItsReceiverOnceOneIsSet) {
    Sender sender;
    sender.SendLog(u"before the window", kLogInfo, 0);  // no receiver yet: dropped
    CSiltaLogQueue queue;
    sender.SetLogReceiver(&queue);
    sender.SendLog(u"Online mode enabled.", kLogInfo, 0);
    sender.SendLog(CSiltaLogMessage{u"Writing failed.", u"Error", 0});
    const auto taken = queue.TakeAll();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], (CSiltaLogMessage{u"Online mode enabled.", u"Info", 0}));
    EXPECT_EQ(taken[1], (CSiltaLogMessage{u"Writing failed.", u"Error", 0}));
}

TEST(LogQueue, TakesFromManyThreadsWithoutLoss) {
    PostQueue window;
    CSiltaLogQueue queue(&window);
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&queue] {
            for (int i = 0; i < kEach; ++i) queue.Receive({u"x", std::u16string(kLogWarning), 1});
        });
    }
    // Taking starts while the senders still run, and the loop ends once 4 * 500 = 2000 messages
    // are out. The window is not drained meanwhile, so its size is the count of all posts.
    size_t taken = 0;
    while (taken < size_t(kThreads * kEach)) taken += queue.TakeAll().size();
    for (auto& s : senders) s.join();
    EXPECT_EQ(taken, size_t(kThreads * kEach));
    EXPECT_EQ(window.Size(), size_t(kThreads * kEach));
}

}  // namespace
}  // namespace silta
