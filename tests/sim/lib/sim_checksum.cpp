/*
 * Checking and sealing both go through FrameChecksum, so they agree on which bytes are summed.
 */
#include "tests/sim/lib/sim_checksum.h"

namespace silta::sim {

uint8_t FrameChecksum(std::span<const uint8_t> frame, SimChecksumForm form) {
    if (frame.size() < 2) return 0;
    const size_t first = form == SimChecksumForm::Complement ? 1 : 0;
    uint8_t sum = 0;
    // Sums modulo 256: for 05 10 20 and a checksum slot, Sum gives 35 hex; Complement skips the 05
    // and inverts 30 to CF.
    for (size_t i = first; i + 1 < frame.size(); ++i) sum = uint8_t(sum + frame[i]);
    return form == SimChecksumForm::Complement ? uint8_t(~sum) : sum;
}

bool ChecksumFits(std::span<const uint8_t> frame, SimChecksumForm form) {
    return frame.size() >= 2 && frame.back() == FrameChecksum(frame, form);
}

void SealFrame(std::vector<uint8_t>& frame, SimChecksumForm form) {
    if (frame.size() >= 2) frame.back() = FrameChecksum(frame, form);
}

}  // namespace silta::sim
