// An online Send All whose write a device on the ring does not answer, and the device
// then answers again (the PC device, and a device whose card the Send All changes).

#include <gtest/gtest.h>

#include <vector>

#include "tests/server/core/failed_write_ring.h"

namespace silta::test::failed_write_e2e {

class ProcessFailedWrite : public ::testing::TestWithParam<FailedWriteCase> {};

TEST_P(ProcessFailedWrite, EachWriteItMissesEndsWithTheDeviceHoldingWhatTheServerShows) {
    WalkEveryMissedWrite(GetParam());
}

INSTANTIATE_TEST_SUITE_P(SendAll, ProcessFailedWrite,
                         ::testing::Values(FailedWriteCase{kPc, After::AnswersAgain},
                                           FailedWriteCase{kCarded, After::AnswersAgain}),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace silta::test::failed_write_e2e
