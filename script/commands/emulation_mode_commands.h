#pragma once
// Commands of a device's mixing-console emulation setup: the setup itself, one row of
// its channel-group map, and the four older per-maker map commands that still compile
// and do nothing. The first two are also recorded into macros, so they describe
// themselves in the macro list and write their lines back.

#include <cstdint>

#include "model/settings/emulation_mode_setup.h"
#include "model/traits/device_type_code.h"
#include "script/args/arg_types.h"
#include "script/framework/cmd.h"

namespace silta {

// SetDeviceEmulationMode(device, brand, console channel, connection, gain offset
//                        [, manage phantom [, manage PAD]])
// Each field is applied only when valid; an invalid one keeps the stored value.
class CCmdSetDeviceEmulationMode : public CCmdArgs {
public:
    CCmdSetDeviceEmulationMode();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

    // Macro recording: the command that sets the whole setup of a device.
    void SetFromEmulationSetup(uint8_t slot, DeviceTypeCode type, const CSiltaEmulationModeSetup& setup);

    // Writes only the arguments the command has (5, 6 or 7): a manage flag left out
    // stays left out when the line is read again.
    void WriteScript(std::u16string& out, const CSiltaNetwork* network) const override;
    std::u16string GetTitle() const override;
    std::u16string GetDeviceText(const CSiltaNetwork* network) const override;
    std::u16string GetChannelText(const CSiltaNetwork* network) const override;
    std::u16string GetValueText(const CSiltaNetwork* network) const override;

private:
    std::u16string ConnectionText(const CSiltaNetwork* network) const;

    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeEmulationMode> brand_;
    CArgPtr<CArgTypeChannel> channelGroup_;
    CArgPtr<CArgTypeEmulationModeConnection> connection_;
    CArgPtr<CArgTypeChar> gainOffset_;
    CArgPtr<CArgTypeBool> managePhantom_;
    CArgPtr<CArgTypeBool> managePad_;
};

// SetDeviceEmulationModeMap(device, row, ID [, bank]): row := (ID, bank); without a
// bank the row is cleared.
class CCmdSetDeviceEmulationModeMap : public CCmdArgs {
public:
    CCmdSetDeviceEmulationModeMap();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

    // Macro recording: the command that sets map row `row` to `entry`.
    void SetFromMapEntry(uint8_t slot, uint8_t row, const CSiltaEmulationMapEntry& entry);

    void WriteScript(std::u16string& out, const CSiltaNetwork* network) const override;
    std::u16string GetTitle() const override;
    std::u16string GetDeviceText(const CSiltaNetwork* network) const override;
    std::u16string GetChannelText(const CSiltaNetwork* network) const override;
    std::u16string GetValueText(const CSiltaNetwork* network) const override;

private:
    // "ID" when the network's device emulates brand 1, else "Channel group".
    std::u16string_view RowWord(const CSiltaNetwork* network) const;

    CArgPtr<CArgTypeDevice> device_;
    CArgPtr<CArgTypeChannelGroup> row_;
    CArgPtr<CArgTypeDevice> id_;
    CArgPtr<CArgTypeBank> bank_;
};

// The older per-maker map commands: accepted, nothing done.
class CCmdMakerEmulationModeMap : public CCmdArgs {
public:
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

protected:
    // The first argument is a channel group, or for one maker a device.
    explicit CCmdMakerEmulationModeMap(bool firstIsDevice);
};

class CCmdSetStuderEmulationModeMap : public CCmdMakerEmulationModeMap {
public:
    CCmdSetStuderEmulationModeMap() : CCmdMakerEmulationModeMap(false) {}
};
class CCmdSetYamahaEmulationModeMap : public CCmdMakerEmulationModeMap {
public:
    CCmdSetYamahaEmulationModeMap() : CCmdMakerEmulationModeMap(true) {}
};
class CCmdSetLawoEmulationModeMap : public CCmdMakerEmulationModeMap {
public:
    CCmdSetLawoEmulationModeMap() : CCmdMakerEmulationModeMap(false) {}
};
class CCmdSetSSLEmulationModeMap : public CCmdMakerEmulationModeMap {
public:
    CCmdSetSSLEmulationModeMap() : CCmdMakerEmulationModeMap(false) {}
};

}  // namespace silta
