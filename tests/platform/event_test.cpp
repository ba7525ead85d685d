/*
 * Exercises an event that threads wait on, in its two kinds: one whose signal is used up by a
 * single wait, and one that stays set until it is reset.
 */
#include "platform/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace silta {
namespace {

using std::chrono::milliseconds;

TEST(EventTest, AutoResetIsConsumedByOneWaitManualStaysSet) {
    Event autoEvent(EventReset::Auto, true);
    EXPECT_TRUE(autoEvent.Wait(milliseconds(0)));
    EXPECT_FALSE(autoEvent.Wait(milliseconds(0)));

    Event manual(EventReset::Manual);
    EXPECT_FALSE(manual.Wait(milliseconds(1)));
    manual.Set();
    EXPECT_TRUE(manual.Wait(milliseconds(0)));
    EXPECT_TRUE(manual.Wait(milliseconds(0)));
    manual.Reset();
    EXPECT_FALSE(manual.IsSet());
    EXPECT_FALSE(manual.Wait(milliseconds(0)));
}

TEST(EventTest, ManualSetReleasesEveryWaiter) {
    Event event(EventReset::Manual);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&] {
            event.Wait();
            ++released;
        });
    // Set may run before some threads have reached Wait; they still pass, because a manual event
    // stays set.
    event.Set();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(released.load(), 4);
}

TEST(EventTest, AutoSetFromAnotherThreadReleasesAWaiter) {
    Event event(EventReset::Auto);
    std::thread setter([&] { event.Set(); });
    // The ten seconds only bound a failure; the wait returns as soon as the setter signals.
    EXPECT_TRUE(event.Wait(milliseconds(10000)));
    setter.join();
    EXPECT_FALSE(event.IsSet());
}

}  // namespace
}  // namespace silta
