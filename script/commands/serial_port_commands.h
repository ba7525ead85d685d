#pragma once
// Commands that route the RS485/RS422 data channels of a device's four serial port
// pairs. Each has a current form that names a data channel and an older form that names
// a device and port instead.

#include "script/args/arg_types.h"
#include "script/framework/cmd.h"

namespace silta {

// SetDeviceRS485(device, port, channel [, rs485|rs422])
// SetDeviceRS485(device, port, console device, console port)   (older form)
class CCmdSetDeviceRS485 : public CCmdArgs {
public:
    CCmdSetDeviceRS485();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    // Form 0.
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypePort> port_;
    CArgPtr<CArgTypeChannel> channel_;
    CArgPtr<CArgTypePortRS> mode_;
    // Form 1.
    CArgPtr<CArgTypeDevice> oldDevice_;
    CArgPtr<CArgTypePort> oldPort_;
    CArgPtr<CArgTypeDevice> groupDevice_;
    CArgPtr<CArgTypePort> groupPort_;
};

// The two commands that set one fixed port pair: pair 0 (SetDeviceSlot) or pair 2
// (SetDeviceRS422).
//   Name(device, channel)            data channel := the channel (255 above 31)
//   Name(device, device, port)       data channel := second device, mode := port
class CCmdSerialPortPair : public CCmd {
public:
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

protected:
    explicit CCmdSerialPortPair(int pair);

private:
    int pair_;
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeChannel> channel_;
    CArgPtr<CArgTypeDevice> oldDevice_;
    CArgPtr<CArgTypeDevice> dataDevice_;
    CArgPtr<CArgTypePort> mode_;
};

// SetDeviceSlot: port pair 0.
class CCmdSetDeviceSlot : public CCmdSerialPortPair {
public:
    CCmdSetDeviceSlot() : CCmdSerialPortPair(0) {}
};

// SetDeviceRS422: port pair 2.
class CCmdSetDeviceRS422 : public CCmdSerialPortPair {
public:
    CCmdSetDeviceRS422() : CCmdSerialPortPair(2) {}
};

}  // namespace silta
