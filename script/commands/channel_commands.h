#pragma once
// Commands that change single channels of a device: gain, phantom and PAD, the routing
// source of an output, a channel's name and the source of a video output.
//
// Offline (and always in the server) they set the model directly. While the client is
// online each part of a change is applied only when the rights test allows it (see
// IsChangeAllowed) and is then marked for the push thread, which is the only way it
// reaches the server. A refused change is not a failure: Execute still returns true.

#include <cstdint>

#include "script/args/arg_types.h"
#include "script/framework/cmd.h"

namespace silta {

// Change marks of a channel set by these commands.
inline constexpr uint8_t kAnalogChangeMarks = 0x85;  // gain/PAD, phantom, analog write
inline constexpr uint8_t kSourceChangeMark = 0x02;

// SetChannelAnalogSettings(device, in|out N, gain [, phantom [, PAD]])   form 0
// SetChannelAnalogSettings(device, in N, phantom)                       form 1
class CCmdSetChannelAnalogSettings : public CCmdArgs {
public:
    CCmdSetChannelAnalogSettings();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

    // Macro recording. `channel` is the index among the inputs or the outputs.
    void SetGainPhantomPad(uint8_t device, uint32_t channel, bool input, int8_t gain, uint8_t phantom, uint8_t pad);
    void SetGainPhantom(uint8_t device, uint32_t channel, bool input, int8_t gain, uint8_t phantom);
    void SetGainOnly(uint8_t device, uint32_t channel, bool input, int8_t gain);
    void SetPhantomOnly(uint8_t device, uint32_t channel, uint8_t phantom);  // always an input

    void WriteScript(std::u16string& out, const CSiltaNetwork* network) const override;
    std::u16string GetTitle() const override;
    std::u16string GetDeviceText(const CSiltaNetwork* network) const override;
    std::u16string GetChannelText(const CSiltaNetwork* network) const override;
    std::u16string GetValueText(const CSiltaNetwork* network) const override;

private:
    [[nodiscard]] bool ExecuteGainForm(const ScriptContext& context);
    [[nodiscard]] bool ExecutePhantomForm(const ScriptContext& context);
    bool IsPhantomForm() const { return GetForm() == 1; }
    uint8_t DeviceValue() const;
    const CArgTypeDeviceChannel& ChannelArg() const;

    // Form 0.
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeDeviceChannel> channel_;
    CArgPtr<CArgTypeGain> gain_;
    CArgPtr<CArgTypeBool> phantom_;
    CArgPtr<CArgTypeBool> pad_;
    // Form 1.
    CArgPtr<CArgTypeDevice> phDevice_;
    CArgPtr<CArgTypeDeviceChannel> phChannel_;
    CArgPtr<CArgTypeBool> phPhantom_;
};

// SetChannelAnalogSettingsPAD(device, in|out N, gain, PAD)
class CCmdSetChannelAnalogSettingsPAD : public CCmdArgs {
public:
    CCmdSetChannelAnalogSettingsPAD();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

    void SetGainPad(uint8_t device, uint32_t channel, bool input, int8_t gain, uint8_t pad);

    void WriteScript(std::u16string& out, const CSiltaNetwork* network) const override;
    std::u16string GetTitle() const override;
    std::u16string GetDeviceText(const CSiltaNetwork* network) const override;
    std::u16string GetChannelText(const CSiltaNetwork* network) const override;
    std::u16string GetValueText(const CSiltaNetwork* network) const override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeDeviceChannel> channel_;
    CArgPtr<CArgTypeGain> gain_;
    CArgPtr<CArgTypeBool> pad_;
};

// SetChannelAudioOutputMap(device, out N, source device, in M)                 form 0
// SetChannelAudioOutputMap(device, madi<S>, out N, source device, in M)        form 1
// SetChannelAudioOutputMap(device, madicat<G>, out N, source device, in M)     form 2
class CCmdSetChannelAudioOutputMap : public CCmd {
public:
    CCmdSetChannelAudioOutputMap();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

    void SetPatch(uint8_t device, uint32_t output, uint8_t sourceDevice, uint32_t sourceInput);

    // The plain form has a line of its own; the MADI forms write their statement back.
    void WriteScript(std::u16string& out, const CSiltaNetwork* network) const override;
    std::u16string GetTitle() const override;
    std::u16string GetDeviceText(const CSiltaNetwork* network) const override;
    std::u16string GetChannelText(const CSiltaNetwork* network) const override;
    std::u16string GetValueText(const CSiltaNetwork* network) const override;

private:
    struct Args {
        CArgPtr<CArgTypeDevice> device;
        CArgPtr<CArgTypeByte> part;  // stream or group; none in form 0
        CArgPtr<CArgTypeOutput> output;
        CArgPtr<CArgTypeDevice> sourceDevice;
        CArgPtr<CArgTypeInput> sourceInput;
    };
    const Args& Chosen() const;

    Args forms_[3];
};

// SetChannelName(device, in|out N, "name")                 form 0
// SetChannelName(device, madi<S>, in|out N, "name")        form 1
// SetChannelName(device, madicat<G>, in|out N, "name")     form 2
// No rights test and no change mark: a name set by a macro stays in the client.
class CCmdSetChannelName : public CCmd {
public:
    CCmdSetChannelName();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

private:
    struct Args {
        CArgPtr<CArgTypeDevice> device;
        CArgPtr<CArgTypeByte> part;
        CArgPtr<CArgTypeDeviceChannel> channel;
        CArgPtr<CArgTypeString> name;
    };
    Args forms_[3];
};

// SetVideoChannelOutputMap(device, channel N, channel M): video output N takes video
// channel M.
class CCmdSetVideoChannelOutputMap : public CCmd {
public:
    CCmdSetVideoChannelOutputMap();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

    // `source` is the video set's 32-bit source; -1 (none) is stored as "disabled",
    // which Execute applies as -1 again and WriteScript writes as "Disabled".
    void SetVideoPatch(uint8_t device, uint8_t output, int32_t source);

    void WriteScript(std::u16string& out, const CSiltaNetwork* network) const override;
    std::u16string GetTitle() const override;
    std::u16string GetDeviceText(const CSiltaNetwork* network) const override;
    std::u16string GetChannelText(const CSiltaNetwork* network) const override;
    std::u16string GetValueText(const CSiltaNetwork* network) const override;

private:
    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeChannel> output_;
    CArgPtr<CArgTypeChannel> source_;
};

}  // namespace silta
