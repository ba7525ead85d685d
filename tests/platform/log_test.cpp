/*
 * Checks the log's two kinds of output, lines on stderr and a caller's writer function, each used
 * between StartLog and StopLog.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace silta {
namespace {

TEST(LogTest, StderrLinesNameProgramAndLevel) {
    StartLog(LogSink::Stderr, "SiltaServer");
    ::testing::internal::CaptureStderr();
    LogWarning("Port 27030 is in use");
    // The view ends after "cut here" with no terminator there, so output that ignored its length
    // would run on into "|not this".
    LogError(std::string_view("cut here|not this").substr(0, 8));
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "SiltaServer: warning: Port 27030 is in use\nSiltaServer: error: cut here\n");
    StopLog();
}

TEST(LogTest, WriterGetsEveryMessageFromManyThreads) {
    std::vector<std::pair<LogLevel, std::string>> seen;  // guarded by the log itself
    StartLog([&](LogLevel level, std::string_view m) { seen.emplace_back(level, m); });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) LogInfo("tick");
        });
    for (auto& t : threads) t.join();
    LogError("done");
    StopLog();
    // Four threads of 200 messages plus the final "done" make 801.
    ASSERT_EQ(seen.size(), 801u);
    EXPECT_EQ(seen.back(), (std::pair<LogLevel, std::string>{LogLevel::Error, "done"}));
}

}  // namespace
}  // namespace silta
