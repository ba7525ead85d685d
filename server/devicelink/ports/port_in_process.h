#pragma once
// A port whose far end is a function in the same process: it hands each request frame to
// the function and takes what it returns as the reply. It behaves as a port of the kind
// it is given (the runner picks the checksum form by kind; the USB kind also checks the
// echoed code), so logic above the ports can be run against a stand-in ring.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "server/devicelink/ports/port_physical.h"

namespace silta {

class CSiltaPortInProcess : public CSiltaPortPhysical {
public:
    // Returns the reply bytes, or nothing when no reply comes.
    using Exchange = std::function<std::vector<uint8_t>(std::span<const uint8_t> request)>;

    CSiltaPortInProcess(PortKind kind, Exchange exchange);

    [[nodiscard]] bool Open(PortOpenParameters& params) override;
    [[nodiscard]] bool Close() override;
    const CSiltaConnectionPoint* GetConnectionPoint() const override { return nullptr; }
    [[nodiscard]] bool Reconnect() override { return true; }
    std::u16string_view GetName() const override { return PortKindName(Kind()); }
    [[nodiscard]] bool Transfer(CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form) override;

    bool IsOpen() const { return open_; }
    // The check of the last reply that came back (Accepted when the last try succeeded).
    ReplyCheck LastCheck() const { return lastCheck_; }

private:
    Exchange exchange_;
    bool open_ = false;
    ReplyCheck lastCheck_ = ReplyCheck::Accepted;
};

}  // namespace silta
