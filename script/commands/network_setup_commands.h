#pragma once
// Commands that set up the network as a whole: the system setup and audio input map,
// the configuration name, the USB connection point and which model sits in which ring
// slot; and the two old channel commands that still compile and do nothing.

#include "script/args/arg_types.h"
#include "script/framework/cmd.h"

namespace silta {

// SetSystemSetup(fibre speed, sample rate, audio channels, System Ethernet, console control)
class CCmdSetSystemSetup : public CCmd {
public:
    CCmdSetSystemSetup();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeFibreSpeed> fibreSpeed_;
    CArgPtr<CArgTypeFrequency> frequency_;
    CArgPtr<CArgTypeByte> audioChannels_;
    CArgPtr<CArgTypeBool> systemEthernet_;
    CArgPtr<CArgTypeBool> consoleControl_;
};

// SetGain(device, channel, gain): kept so that old scripts compile; does nothing.
class CCmdSetGain : public CCmd {
public:
    CCmdSetGain();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;
};

// SetPh(device, input, on|off): kept so that old scripts compile; does nothing.
class CCmdSetPh : public CCmd {
public:
    CCmdSetPh();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;
};

// SetAudioInputMap(device, value [, value]): version 1.1.0 scripts give the channel
// count as the third argument (divided by 8), version 1.1.1 the block count second.
class CCmdSetAudioInputMap : public CCmdArgs {
public:
    CCmdSetAudioInputMap();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeByte> second_;
    CArgPtr<CArgTypeByte> third_;
};

// SetConfigurationName("name")
class CCmdSetConfigurationName : public CCmd {
public:
    CCmdSetConfigurationName();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeString> name_;
};

// SetConnectionPoint(U07-1234): the serial number of the device cabled to the server.
class CCmdSetConnectionPoint : public CCmd {
public:
    CCmdSetConnectionPoint();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeString> text_;
};

// SetDevice(device, model): places a new device of that model in the slot (the old one
// goes); a model that builds no device leaves the slot empty.
class CCmdSetDevice : public CCmd {
public:
    CCmdSetDevice();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeDeviceType> type_;
};

}  // namespace silta
