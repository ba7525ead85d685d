#pragma once
// The commands only the console client has: floating level meters and macro buttons,
// matrix visibility, autocalibration parameters and ranges, device colours, and the
// macro triggers. None is recorded into macros, so none describes itself or writes a
// line back: the client writes these lines with its own writers. Each needs the record
// it changes in the context (the network, the colour table, the autocalibration or
// trigger setup, the window services); without it, it changes nothing and returns false.

#include "script/args/arg_types.h"
#include "script/framework/cmd.h"

namespace silta {

// SetFloatLevelMeter(device, in|out N, left, top, right, bottom, min x, min y, meter value
//                    [, last value])
// A meter for a slot of 24 or more would show no device: such a line opens nothing.
class CCmdSetFloatLevelMeter : public CCmdArgs {
public:
    CCmdSetFloatLevelMeter();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeDeviceChannel> channel_;
    CArgPtr<CArgTypeInt> numbers_[7];  // placement (6), meter value
    CArgPtr<CArgTypeUInt> lastValue_;
};

// SetMatrixVisibility(device a, device b): the matrix of a shows b (only ever adds).
class CCmdSetMatrixVisibility : public CCmd {
public:
    CCmdSetMatrixVisibility();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> a_;
    CArgPtr<CArgTypeDevice> b_;
};

// SetAutocalibrateParameters(headroom dB, threshold dBFS, period sec, gain decrease dB)
class CCmdSetAutocalibrateParameters : public CCmd {
public:
    CCmdSetAutocalibrateParameters();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeGain> headroom_;
    CArgPtr<CArgTypeDBFS> threshold_;
    CArgPtr<CArgTypeSec> period_;
    CArgPtr<CArgTypeGain> decrease_;
};

// SetAutocalibrateRange(device, "ranges")
class CCmdSetAutocalibrateRange : public CCmd {
public:
    CCmdSetAutocalibrateRange();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeString> ranges_;
};

// SetDeviceTextColor(device, colour|default) and SetDeviceBackgroundColor: a colour
// leaves the system colours, so the other colour becomes the system's; "default"
// returns to them and keeps the stored colours.
class CCmdDeviceColor : public CCmd {
public:
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

protected:
    explicit CCmdDeviceColor(bool background);

private:
    bool background_;
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeColor> color_;
};

class CCmdSetDeviceTextColor : public CCmdDeviceColor {
public:
    CCmdSetDeviceTextColor() : CCmdDeviceColor(false) {}
};

class CCmdSetDeviceBackgroundColor : public CCmdDeviceColor {
public:
    CCmdSetDeviceBackgroundColor() : CCmdDeviceColor(true) {}
};

// SetFloatMacroButton(macro 1-40, colour, colour, font size|default, left, top, right,
//                     bottom, min x, min y, show command, shown)
class CCmdSetFloatMacroButton : public CCmd {
public:
    CCmdSetFloatMacroButton();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeUInt> macro_;
    CArgPtr<CArgTypeColor> first_;
    CArgPtr<CArgTypeColor> second_;
    CArgPtr<CArgTypeIntDefault> fontSize_;
    CArgPtr<CArgTypeInt> numbers_[7];  // placement (6), show command
    CArgPtr<CArgTypeBool> shown_;
};

// SetTriggerMIDI(macro 1-40, program<N>)
class CCmdSetTriggerMIDI : public CCmd {
public:
    CCmdSetTriggerMIDI();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeUInt> macro_;
    CArgPtr<CArgTypeProgram> program_;
};

// SetTriggerInterfaceRS232(com<N>, baud rate, enabled)
class CCmdSetTriggerInterface : public CCmd {
public:
    CCmdSetTriggerInterface();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypePortCOM> port_;
    CArgPtr<CArgTypeUInt> baudRate_;
    CArgPtr<CArgTypeBool> enabled_;
};

// SetTriggerRS232(macro 1-40, byte groups): the sequence of bytes that starts the macro.
class CCmdSetTrigger : public CCmd {
public:
    CCmdSetTrigger();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeUInt> macro_;
    CArgPtr<CArgTypeBytes> bytes_;
};

// SetTriggerInterfaceMIDI("input device", channel<N>, enabled)
class CCmdSetTriggerInterfaceMIDI : public CCmd {
public:
    CCmdSetTriggerInterfaceMIDI();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    CArgPtr<CArgTypeString> device_;
    CArgPtr<CArgTypeChannel> channel_;
    CArgPtr<CArgTypeBool> enabled_;
};

}  // namespace silta
