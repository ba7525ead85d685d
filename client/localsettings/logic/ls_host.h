#pragma once
// What an editor model asks of the person and of the server. The Qt host implements it with
// the prompt, the choose device dialog and the request runner; tests with a scripted fake.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/runner/runner_ui.h"
#include "client/localsettings/logic/ls_controls.h"
#include "model/protocol/replies.h"
#include "model/settings/connection_point.h"
#include "model/settings/local_settings.h"

namespace silta {

// Message box styles: the same values as the prompt's kPrompt* codes, below Qt.
inline constexpr uint32_t kLsOk = 0x00;
inline constexpr uint32_t kLsOkCancel = 0x01;
inline constexpr uint32_t kLsYesNoCancel = 0x03;
inline constexpr uint32_t kLsYesNo = 0x04;
inline constexpr uint32_t kLsIconError = 0x10;
inline constexpr uint32_t kLsIconQuestion = 0x20;
inline constexpr uint32_t kLsIconWarning = 0x30;
inline constexpr uint32_t kLsIconInformation = 0x40;

// A configuration device that left the configuration while its settings were to be taken.
inline constexpr const char16_t* kLsDeviceAbsentText =
    u"Cannot fetch local settings.\nDevice is absent in configuration.";

class ISiltaLsHost {
public:
    virtual ~ISiltaLsHost() = default;
    virtual RunnerAnswer Message(const std::u16string& text, uint32_t style) = 0;
    // Paste's chooser over the candidate IDs; none when cancelled.
    virtual std::optional<uint8_t> ChooseDevice(const std::vector<uint8_t>& candidates, uint8_t preselected) = 0;
    virtual bool Online() const = 0;
    // Request 9 (device mode, `point` the record's own) or 19 (network mode, `point` the one
    // the read returned or none). Request 9's trailing byte is 1 with `withEmulation` (the
    // server writes the record's emulation-mode setup too), else 0. False when the runner
    // reported a failure.
    [[nodiscard]] virtual bool WriteSettings(const CSiltaLocalSettings& settings, LsMode mode,
                                             const CSiltaConnectionPoint* point, bool withEmulation) = 0;

    // Whether the server reaches the device on its port through a COM port (RS232), where
    // console emulation ends the link. False where the host has no server.
    virtual bool ServerPortIsCom() { return false; }

    enum class ReadAgain : uint8_t { kRead, kFailed, kNotAvailable };
    // Why the device is read while the editor is open.
    enum class ReadWhy : uint8_t { kBeforeWrite, kAfterWrite };
    // The device's record read again just before a write, or once after it: request 18 for
    // the ring device `read.id` in network mode, request 8 to the device `read.serialNumber`
    // names in device mode. kFailed after the runner's message; kNotAvailable where the host
    // has no server.
    virtual ReadAgain ReadSettingsAgain(const CSiltaLocalSettings& read, LsMode mode, ReadWhy why,
                                        LocalSettingsReply& reply) {
        (void)read;
        (void)mode;
        (void)why;
        (void)reply;
        return ReadAgain::kNotAvailable;
    }
};

}  // namespace silta
