#pragma once
// WriteDeviceEmulationMode(device): sends a device's emulation-mode setup to the server
// (client only). Offline it does nothing; online it queues itself for the push thread,
// which writes it as session message 55; the receive thread applies the server's echo
// (or failure reply) of that message through ReadReply on a command of its own.

#include <cstdint>
#include <memory>
#include <optional>

#include "model/settings/emulation_mode_setup.h"
#include "script/args/arg_types.h"
#include "script/framework/cmd.h"

namespace silta {

inline constexpr uint8_t kEmulationModeSessionCode = 55;

class CCmdWriteDeviceEmulationMode : public CCmd, public std::enable_shared_from_this<CCmdWriteDeviceEmulationMode> {
public:
    CCmdWriteDeviceEmulationMode();
    [[nodiscard]] bool Execute(const ScriptContext& context) override;

    // Message 55: byte 4 of the request := 55, then the device slot and the device's
    // setup (30 bytes); the frame length is set. Runs on the push thread.
    [[nodiscard]] bool WriteRequest(const CSiltaNetwork& network, CSiltaBufferCommand& request,
                                    ErrorReport& report) override;
    // A message 55 with its read position after the code byte: either a failure status
    // (the body is two bytes) or the device slot and the setup, which replaces the
    // device's. A report of code 2 means damaged content: the receive loop must stop.
    [[nodiscard]] bool ReadReply(CSiltaDataBuffer& reply, CSiltaNetwork& network, ErrorReport& report) override;

    // Macro recording.
    void SetDevice(uint8_t slot);
    uint8_t GetDevice() const { return device_->value; }
    // The setup WriteRequest sends in place of the one the device holds when it runs: a
    // macro run online queues the setup as the macro left it and shows the device's
    // own until the server's echo.
    void HoldSetup(const CSiltaEmulationModeSetup& setup) { held_ = setup; }

    void WriteScript(std::u16string& out, const CSiltaNetwork* network) const override;
    std::u16string GetTitle() const override;
    std::u16string GetDeviceText(const CSiltaNetwork* network) const override;
    std::u16string GetChannelText(const CSiltaNetwork* network) const override;

private:
    CArgPtr<CArgTypeDevice> device_;
    std::optional<CSiltaEmulationModeSetup> held_;
};

}  // namespace silta
