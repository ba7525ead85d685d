#pragma once
// Checksums of device frames as a device computes and checks them.

#include <cstdint>
#include <span>
#include <vector>

namespace silta::sim {

// Sum: low byte of the sum of bytes 0..N-2. Complement: one's complement of the low byte
// of the sum of bytes 1..N-2 (the length byte is left out).
enum class SimChecksumForm : uint8_t { Sum = 0, Complement = 1 };

// Checksum of a whole frame (the last byte is the checksum slot and is not summed).
// A frame of fewer than 2 bytes has no checksum slot: 0.
uint8_t FrameChecksum(std::span<const uint8_t> frame, SimChecksumForm form);

// True when the frame is at least 2 bytes and its last byte is its checksum in `form`.
bool ChecksumFits(std::span<const uint8_t> frame, SimChecksumForm form);

// Stores the checksum in the last byte (frames of 2 bytes or more).
void SealFrame(std::vector<uint8_t>& frame, SimChecksumForm form);

}  // namespace silta::sim
