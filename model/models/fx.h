#pragma once
// The FX ring devices: a KW57 with eight card ports and the two MADI CAT 2 streams.
// Channels 0 to 127 are the ports'; then come the MADI CAT 2 IN channels (inputs) and
// the MADI CAT 2 OUT channels (outputs), as many as the MADI CAT stream table assigns
// at the time of the call.
//
//   CSiltaDeviceFX           the base (also of the Z4R-FX card models)
//   CSiltaDeviceKW57RFX      KW57R-FX (type 46)
//   CSiltaDeviceWD70_AES_FX  WD70-AES-FX (type 70)

#include <array>
#include <cstdint>
#include <string>

#include "model/models/kw57.h"
#include "model/ports/device_port_madi.h"

namespace silta {

class CSiltaDeviceFX : public CSiltaDeviceKW57 {
public:
    static constexpr int kCatPortCount = 4;         // MADI CAT 1 IN, 1 OUT, 2 IN, 2 OUT
    static constexpr uint32_t kCatChannels = 64;    // records of MADI CAT ports 2 and 3
    static constexpr uint32_t kPortSpace = 128;     // 8 ports of 16
    static constexpr int kCatGroup = 1;             // MADI CAT 2 as a channel group

    explicit CSiltaDeviceFX(DeviceTypeCode type);
    ~CSiltaDeviceFX() override = default;

    void WriteInputChannelsScript(std::u16string& out) const override;
    void WriteOutputChannelsScript(std::u16string& out) const override;

    // Group 1 is MADI CAT 2 (inputs stream 2, outputs stream 3); other groups are absent.
    int GetGroupInputCount(int g) const override;
    int GroupInputToChannel(int n, int g) const override;
    int GetGroupOutputCount(int g) const override;
    int GroupOutputToChannel(int n, int g) const override;
    int InputToGroupInput(int in, int g) const override;
    int OutputToGroupOutput(int out, int g) const override;
    int GroupInputToInput(int n, int g) const override;
    int GroupOutputToOutput(int n, int g) const override;
    int GroupOfInput(int in) const override;
    int GroupOfOutput(int out) const override;
    bool IsValidGroup(int g) const override;  // 0 and 1
    int GetMadiCatStreamCount() const override;  // 4

    // Common lines; clock source (three arguments); RS485 input and ports; Ethernet;
    // MADI CAT streams 2 and 3. The models add their own lines after these.
    void WriteDeviceScript(std::u16string& out) const override;

    // Kinds: 0 the ports, 22 MADI CAT 2, 26 everything; any other kind 0.
    uint32_t GetChannelCount(int kind) const override;
    uint32_t GetInputCount(int kind) const override;   // 0 ports, 26 all
    uint32_t GetOutputCount(int kind) const override;  // 0 ports, 26 all
    // -1 past the last input (output).
    int InputToChannel(int n) const override;
    int OutputToChannel(int n) const override;
    bool IsInput(int ch) const override;
    int GetIndexInGroup(int ch) const override;
    int GetConnectorKind(int ch) const override;
    uint32_t GetAllFlags() const override;

protected:
    CSiltaChannelRoute Route(int ch) const override;

    // MADI CAT 2 IN (stream 2) and OUT (stream 3) channels, 0 when unassigned.
    uint32_t CatInCount() const;
    uint32_t CatOutCount() const;

private:
    // The MADI CAT stream (2 or 3) of channel ch at or above 128 and its index there;
    // -1 when it falls in neither.
    int CatStreamOf(int ch, int& index) const;

    std::array<CSiltaDevicePortMADI, kCatPortCount> catPorts_;
};

class CSiltaDeviceKW57RFX : public CSiltaDeviceFX {
public:
    CSiltaDeviceKW57RFX() : CSiltaDeviceFX(46) {}
    // The FX lines; video; ports 1 to 8; the channel lines.
    void WriteDeviceScript(std::u16string& out) const override;

protected:
    explicit CSiltaDeviceKW57RFX(DeviceTypeCode type) : CSiltaDeviceFX(type) {}
};

class CSiltaDeviceWD70_AES_FX : public CSiltaDeviceKW57RFX {
public:
    CSiltaDeviceWD70_AES_FX() : CSiltaDeviceKW57RFX(70) {}
};

}  // namespace silta
