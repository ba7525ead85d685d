#include "platform/loop_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"

namespace silta {
namespace {

using std::chrono::milliseconds;

// A loop whose Step is given by the test; it closes itself before its members go, as
// every derived loop must.
class TestLoop : public CSiltaLoopSocket {
public:
    TestLoop(CSiltaSocket&& socket, std::function<bool(TestLoop&)> step)
        : CSiltaLoopSocket(std::move(socket)), step_(std::move(step)) {}
    ~TestLoop() override { Close(); }

    std::atomic<int> steps{0};
    Event entered{EventReset::Manual};

protected:
    bool Step() override {
        ++steps;
        entered.Set();
        return step_(*this);
    }

private:
    std::function<bool(TestLoop&)> step_;
};

struct SocketPair {
    SocketPair() {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
            a = CSiltaSocket(fds[0]);
            b = CSiltaSocket(fds[1]);
        }
    }
    CSiltaSocket a, b;
};

bool ReceiveOne(TestLoop& loop) {
    uint8_t byte;
    return loop.ReceiveAll(std::span(&byte, 1));
}

TEST(LoopSocketTest, CloseEndsAThreadBlockedInAReceive) {
    SocketPair pair;
    TestLoop loop(std::move(pair.a), ReceiveOne);
    ASSERT_TRUE(loop.Start());
    ASSERT_TRUE(loop.entered.Wait(milliseconds(10000)));
    EXPECT_TRUE(loop.Close());  // returns only once the thread has ended
    EXPECT_TRUE(loop.HasFinished());
    EXPECT_FALSE(loop.IsRunning());
    EXPECT_FALSE(loop.IsOpen());
    EXPECT_EQ(loop.steps.load(), 1);
    EXPECT_FALSE(loop.Start());  // a closed loop does not start again
    EXPECT_TRUE(loop.Close());
}

TEST(LoopSocketTest, LoopRunsStepUntilItFails) {
    SocketPair pair;
    TestLoop loop(std::move(pair.a), ReceiveOne);
    const std::vector<uint8_t> three{1, 2, 3};
    ASSERT_TRUE(pair.b.SendAll(three));
    ASSERT_TRUE(pair.b.Close());  // the fourth receive sees the peer gone
    ASSERT_TRUE(loop.Start());
    EXPECT_FALSE(loop.Start());
    for (int i = 0; i < 10000 && !loop.HasFinished(); ++i)
        std::this_thread::sleep_for(milliseconds(1));
    ASSERT_TRUE(loop.HasFinished());  // ended by itself, nobody closed it
    EXPECT_EQ(loop.steps.load(), 4);
    EXPECT_TRUE(loop.Close());
}

TEST(LoopSocketTest, StepMayCloseItsOwnLoop) {
    SocketPair pair;
    TestLoop loop(std::move(pair.a), [](TestLoop& self) {
        EXPECT_TRUE(self.Close());  // must not wait for its own thread
        EXPECT_FALSE(self.IsOpen());
        return true;  // the cleared flag still ends the loop
    });
    ASSERT_TRUE(loop.Start());
    ASSERT_TRUE(loop.entered.Wait(milliseconds(10000)));
    EXPECT_TRUE(loop.Close());
    EXPECT_EQ(loop.steps.load(), 1);
}

TEST(LoopSocketTest, TwoClosersAtOnceBothReturn) {
    SocketPair pair;
    TestLoop loop(std::move(pair.a), ReceiveOne);
    ASSERT_TRUE(loop.Start());
    ASSERT_TRUE(loop.entered.Wait(milliseconds(10000)));
    std::thread other([&] { loop.Close(); });
    loop.Close();
    other.join();
    EXPECT_TRUE(loop.HasFinished());
    EXPECT_FALSE(loop.IsOpen());
}

TEST(LoopSocketTest, SlowThreadIsWarnedAboutAndWaitedForNeverKilled) {
    // The step waits on something the socket shutdown cannot wake; the warning itself
    // lets it go, so the test shows Close kept waiting after warning.
    Event gate(EventReset::Manual);
    std::atomic<bool> stepCompleted{false};
    std::string warning;
    StartLog([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Warning) {
            warning = message;
            gate.Set();
        }
    });
    SocketPair pair;
    {
        TestLoop loop(std::move(pair.a), [&](TestLoop&) {
            gate.Wait();
            stepCompleted = true;
            return true;
        });
        ASSERT_TRUE(loop.Start());
        ASSERT_TRUE(loop.entered.Wait(milliseconds(10000)));
        EXPECT_TRUE(loop.Close());
        EXPECT_TRUE(stepCompleted.load());
        EXPECT_EQ(loop.steps.load(), 1);
    }
    StopLog();
    EXPECT_NE(warning.find("2000 ms"), std::string::npos) << warning;
}

}  // namespace
}  // namespace silta
