#pragma once
// Commands that set one device's own settings: name, parent, console card, clocks and
// clock output, Ethernet, sample-rate converters, ID extension, card ports and MADI
// streams, video channels, RS485/RS422 inputs and video channel names. Each acts on a
// usable slot only (below 24, holding a device); otherwise it changes nothing and
// returns false.

#include "script/args/arg_types.h"
#include "script/framework/cmd.h"

namespace silta {

// SetDeviceName(device, "name")
class CCmdSetDeviceName : public CCmd {
public:
    CCmdSetDeviceName();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeString> name_;
};

// SetDeviceCard(device, card kind, card number)
class CCmdSetDeviceCard : public CCmd {
public:
    CCmdSetDeviceCard();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeCard> card_;
    CArgPtr<CArgTypeByte> number_;
};

// SetDeviceClock(device, sample rate [, clock source [, termination]])
class CCmdSetDeviceClock : public CCmdArgs {
public:
    CCmdSetDeviceClock();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeFrequency> frequency_;
    CArgPtr<CArgTypeWordClock> source_;
    CArgPtr<CArgTypeBool> termination_;
};

// SetDeviceClockOutput(device, sync input, phase shift)
class CCmdSetDeviceClockOutput : public CCmd {
public:
    CCmdSetDeviceClockOutput();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeClockOutput> kind_;
    CArgPtr<CArgTypePhaseShift> phase_;
};

// SetDeviceEthernet(device, on|off [, on|off]): version 1.1.0 sets System Ethernet of the
// device's setup copy and then the device's own switch; version 1.1.1 the switch only.
class CCmdSetDeviceEthernet : public CCmdArgs {
public:
    CCmdSetDeviceEthernet();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeBool> first_;
    CArgPtr<CArgTypeBool> second_;
};

// SetDeviceSRC(device, eight on|off): the sample-rate converter of each card port.
class CCmdSetDeviceSRC : public CCmd {
public:
    CCmdSetDeviceSRC();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeBool> ports_[8];
};

// SetDeviceIDExtension(device, master priority [, unused])
class CCmdSetDeviceIDExtension : public CCmdArgs {
public:
    CCmdSetDeviceIDExtension();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeBool> masterPriority_;
};

// SetDevicePort(device, port, module kind [, layout])
class CCmdSetDevicePort : public CCmdArgs {
public:
    CCmdSetDevicePort();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypePort> port_;
    CArgPtr<CArgTypePortDevice> kind_;
    CArgPtr<CArgTypePortIO> layout_;
};

// SetDeviceVideo(device, channel A [, channel B])
class CCmdSetDeviceVideo : public CCmdArgs {
public:
    CCmdSetDeviceVideo();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeChannel> videoA_;
    CArgPtr<CArgTypeChannel> videoB_;
};

// SetDevicePortMADI(device, madi<N>in|out, standard, channels)
// SetDevicePortMADI(device, madicat<N>in|out, standard, channels)
class CCmdSetDevicePortMADI : public CCmd {
public:
    CCmdSetDevicePortMADI();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    struct Args {
        CArgPtr<CArgTypeDevice> device;
        CArgPtr<CArgTypeByte> stream;  // CArgTypePortMADI or CArgTypePortMADICAT
        CArgPtr<CArgTypePortMADIStandard> standard;
        CArgPtr<CArgTypeByte> channels;
    };
    Args madi_{};
    Args madiCat_{};
};

// SetDeviceRS485Input(device, channel group) and SetDeviceRS422Input: the same byte.
class CCmdSetDeviceRS485Input : public CCmd {
public:
    CCmdSetDeviceRS485Input();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeInputRange> range_;
};

class CCmdSetDeviceRS422Input : public CCmdSetDeviceRS485Input {};

// SetDeviceParent(device, parent device)
class CCmdSetDeviceParent : public CCmd {
public:
    CCmdSetDeviceParent();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeDevice> parent_;
};

// SetDeviceClockSource(device, clock source [, master priority [, termination]])
class CCmdSetDeviceClockSource : public CCmdArgs {
public:
    CCmdSetDeviceClockSource();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeWordClock> source_;
    CArgPtr<CArgTypeBool> masterPriority_;
    CArgPtr<CArgTypeBool> termination_;
};

// SetDeviceEthernetIP(device, mode, address, mask, MAC)
class CCmdSetDeviceEthernetIP : public CCmd {
public:
    CCmdSetDeviceEthernetIP();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeEthernetControlMode> mode_;
    CArgPtr<CArgTypeIP> address_;
    CArgPtr<CArgTypeIP> mask_;
    CArgPtr<CArgTypeMAC> mac_;
};

// SetVideoChannelName(device, channel, "name")
class CCmdSetVideoChannelName : public CCmd {
public:
    CCmdSetVideoChannelName();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeChannel> channel_;
    CArgPtr<CArgTypeString> name_;
};

}  // namespace silta
