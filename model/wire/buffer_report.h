#pragma once
// A server reply under construction: 4-byte length, the request's code echoed, the
// status byte, then the reply data.

#include <cstdint>

#include "model/wire/buffer.h"
#include "model/wire/server_status.h"

namespace silta {

class CSiltaBufferReport : public CSiltaBufferCommand {
public:
    static constexpr uint32_t kHeaderBytes = 6;
    static constexpr uint32_t kStatusOffset = 5;

    // Starts as the header with status 0 (empty when the header cannot be allocated).
    explicit CSiltaBufferReport(uint8_t code = kNoCode);

    // True while the buffer holds its header; the status byte exists only then.
    bool HasStatus() const { return Length() > kStatusOffset; }
    // Writes the status byte when the header is there; does nothing otherwise.
    void SetStatus(ServerStatus status);
    void SetStatus(uint8_t status);
    // The status byte, or 255 when there is no header.
    uint8_t GetStatus() const;
    // Drops any reply data, keeping code and status.
    void CutBackToStatus();
};

}  // namespace silta
