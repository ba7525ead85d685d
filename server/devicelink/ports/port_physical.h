#pragma once
// The interface port through which the server reaches the ring: RS232, USB HID,
// Ethernet (UDP with broadcast discovery) or Ethernet direct (UDP to each device). All
// are one abstract port; the runner transfers through whichever is current.

#include <cstdint>
#include <string>

#include "model/settings/connection_point.h"
#include "model/wire/buffer.h"
#include "model/wire/buffer_report.h"
#include "server/devicelink/instructions/device_frame.h"

namespace silta {

enum class PortKind : int32_t {
    Com = 0,
    Usb = 1,
    Ethernet = 2,
    EthernetDirect = 3,
};

inline constexpr uint32_t kNormalBaud = 57600;
inline constexpr uint32_t kConsoleEmulationBaud = 38400;

// What one Open is given; built by the caller for that call.
struct PortOpenParameters {
    static constexpr uint8_t kListDevicesWhenMissing = 0x01;

    uint8_t flags = 0;
    std::u16string comName;  // the holder's COM name (COM port only)
    uint32_t baudRate = kNormalBaud;
    const CSiltaConnectionPoint* connectionPoint = nullptr;  // the device to bind to, or none
    CSiltaBufferReport* reply = nullptr;  // receives a failure status and device lists
};

class CSiltaPortPhysical {
public:
    explicit CSiltaPortPhysical(PortKind kind) : kind_(kind) {}
    CSiltaPortPhysical(const CSiltaPortPhysical&) = delete;
    CSiltaPortPhysical& operator=(const CSiltaPortPhysical&) = delete;
    virtual ~CSiltaPortPhysical() = default;

    PortKind Kind() const { return kind_; }

    // Opens the port (and, for USB and Ethernet, finds the device); on failure writes a
    // status into the parameters' reply.
    [[nodiscard]] virtual bool Open(PortOpenParameters& params) = 0;
    // True when nothing was open.
    [[nodiscard]] virtual bool Close() = 0;
    // The device the port is bound to, or none.
    virtual const CSiltaConnectionPoint* GetConnectionPoint() const = 0;
    // Closes and opens again to the same device.
    [[nodiscard]] virtual bool Reconnect() = 0;
    virtual std::u16string_view GetName() const = 0;

    // One exchange: stores the request's checksum (in `form`), sends the request and
    // receives a reply of the reply buffer's capacity or size into it, accepting it by
    // CheckReply; up to kTries whole exchanges. False when every try failed.
    [[nodiscard]] virtual bool Transfer(CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form) = 0;

    static constexpr int kTries = 3;

private:
    PortKind kind_;
};

// "RS232", "USB", "Ethernet", "Ethernet direct".
std::u16string_view PortKindName(PortKind kind);

}  // namespace silta
