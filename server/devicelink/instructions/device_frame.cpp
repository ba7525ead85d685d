/*
 * Computes the checksum that closes a frame, stores it in requests and tests replies against it,
 * with byte 0 giving the checksum's place in both directions.
 */
#include "server/devicelink/instructions/device_frame.h"

namespace silta {

std::optional<uint8_t> FrameChecksum(std::span<const uint8_t> frame, ChecksumForm form) {
    if (frame.empty() || frame[0] >= frame.size()) return std::nullopt;
    const size_t end = frame[0];
    const size_t begin = form == ChecksumForm::Complement ? 1 : 0;
    uint8_t sum = 0;
    // Bytes 3, 1, 2 sum to 6; the complement form leaves out byte 0 and gives ~3 = 0xFC.
    for (size_t i = begin; i < end; ++i) sum = uint8_t(sum + frame[i]);
    return form == ChecksumForm::Complement ? uint8_t(~sum) : sum;
}

bool SealRequest(CSiltaBuffer& request, ChecksumForm form) {
    const uint32_t n = request.Capacity();
    if (n == 0) return false;
    const std::optional<uint8_t> sum = FrameChecksum({request.Data(), n}, form);
    if (!sum) return false;
    request.Data()[request.Data()[0]] = *sum;
    return true;
}

ReplyCheck CheckReply(std::span<const uint8_t> received, const CSiltaBuffer& reply, ChecksumForm form,
                      std::optional<uint8_t> echo) {
    const size_t n = received.size();
    if (n == 0 || n > reply.Capacity() || (n != reply.Capacity() && n != reply.Size()))
        return ReplyCheck::WrongLength;
    if (received[0] == 0) return ReplyCheck::ZeroLength;
    if (size_t(received[0]) + 1 != n) return ReplyCheck::LengthMismatch;
    // The length tests above have to come first: they make received[0] the last index, so this
    // read stays inside the data.
    if (FrameChecksum(received, form) != received[received[0]]) return ReplyCheck::WrongChecksum;
    if (echo && (n < 2 || received[1] != *echo)) return ReplyCheck::WrongEcho;
    return ReplyCheck::Accepted;
}

}  // namespace silta
