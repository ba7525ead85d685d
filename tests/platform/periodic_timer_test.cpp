/*
 * Checks what releases a thread waiting on the timer: a period running out gives Due, a wake gives
 * Woken, and a disarmed timer leaves only the wake.
 */
#include "platform/periodic_timer.h"

#include <gtest/gtest.h>

#include <thread>

namespace silta {
namespace {

using std::chrono::milliseconds;

TEST(PeriodicTimerTest, ArmedTimerBecomesDueRepeatedly) {
    PeriodicTimer timer;
    timer.SetPeriod(milliseconds(5));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(timer.Wait(), TimerWait::Due);
}

TEST(PeriodicTimerTest, WakeWinsOverALongPeriodAndIsLatched) {
    PeriodicTimer timer;
    timer.SetPeriod(std::chrono::hours(1));
    timer.Wake();  // before the wait: still releases it
    EXPECT_EQ(timer.Wait(), TimerWait::Woken);

    std::thread waker([&] { timer.Wake(); });
    // The wake may come before or during this wait; both must end it long before the hour is up.
    EXPECT_EQ(timer.Wait(), TimerWait::Woken);
    waker.join();
}

TEST(PeriodicTimerTest, DisarmedTimerIsNeverDue) {
    // A cancelled timer or a period of zero must leave the waiter waiting for a wake.
    for (bool cancel : {true, false}) {
        PeriodicTimer timer;
        timer.SetPeriod(milliseconds(1));
        if (cancel)
            timer.Cancel();
        else
            timer.SetPeriod(milliseconds(0));
        std::thread waker([&] {
            // Thirty milliseconds is many times the 1 ms period set first, so a timer that was
            // still armed would report Due before the wake arrives.
            std::this_thread::sleep_for(milliseconds(30));
            timer.Wake();
        });
        EXPECT_EQ(timer.Wait(), TimerWait::Woken) << "cancel=" << cancel;
        waker.join();
    }
}

TEST(PeriodicTimerTest, ArmingReleasesAWaiterOfADisarmedTimer) {
    PeriodicTimer timer;
    std::thread armer([&] {
        // The pause gives the main thread time to block on the unarmed timer first.
        std::this_thread::sleep_for(milliseconds(10));
        timer.SetPeriod(milliseconds(1));
    });
    EXPECT_EQ(timer.Wait(), TimerWait::Due);
    armer.join();
}

}  // namespace
}  // namespace silta
