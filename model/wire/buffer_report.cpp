/*
 * Keeps the status byte at its fixed place behind the command header, guarding each access with
 * HasStatus because a failed allocation leaves no header.
 */
#include "model/wire/buffer_report.h"

namespace silta {

CSiltaBufferReport::CSiltaBufferReport(uint8_t code) : CSiltaBufferCommand(kHeaderBytes, code) {}

void CSiltaBufferReport::SetStatus(ServerStatus status) { SetStatus(uint8_t(status)); }

void CSiltaBufferReport::SetStatus(uint8_t status) {
    if (HasStatus()) bytes_[kStatusOffset] = status;
}

uint8_t CSiltaBufferReport::GetStatus() const {
    return HasStatus() ? bytes_[kStatusOffset] : uint8_t(255);
}

void CSiltaBufferReport::CutBackToStatus() {
    if (length_ > kHeaderBytes) length_ = kHeaderBytes;
    // Without this Remaining would wrap below zero.
    if (readPos_ > length_) readPos_ = length_;
}

}  // namespace silta
