// An online Send All whose write a device on the ring does not answer, and the device
// then leaves the ring and returns with the same cards or with other cards than were sent.
// The PC device never leaves the ring (the port would be silent, the whole ring with it).

#include <gtest/gtest.h>

#include <vector>

#include "tests/server/core/failed_write_ring.h"

namespace silta::test::failed_write_e2e {

class ProcessFailedWriteReturn : public ::testing::TestWithParam<FailedWriteCase> {};

TEST_P(ProcessFailedWriteReturn, EachWriteItMissesEndsWithTheDeviceHoldingWhatTheServerShows) {
    WalkEveryMissedWrite(GetParam());
}

INSTANTIATE_TEST_SUITE_P(SendAll, ProcessFailedWriteReturn,
                         ::testing::Values(FailedWriteCase{kCarded, After::ReturnsWithTheSameCards},
                                           FailedWriteCase{kCarded, After::ReturnsWithOtherCards}),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace silta::test::failed_write_e2e
