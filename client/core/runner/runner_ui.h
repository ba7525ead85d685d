#pragma once
// What the request runner asks of the person in front of the client: message boxes, the
// log-in prompt, the five choice dialogs, and the progress run behind which an offline
// request goes to the server. The window layer implements it with its dialogs; tests
// with a scripted fake. Never called with the network lock held.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/connection/status_report.h"
#include "model/settings/system_setup.h"
#include "model/traits/device_type_code.h"

namespace silta {

// The button a message box was closed with.
enum class RunnerAnswer : uint8_t { kOk = 1, kCancel = 2, kYes = 6, kNo = 7 };

// The log-in prompt's fields, filled from the client options before it is shown.
struct CSiltaLoginFields {
    std::u16string userName;
    std::u16string password;
    bool rememberPassword = false;
};

// One row of the system-setup conflict dialog.
struct CSiltaSystemSetupCandidate {
    std::u16string text;
    CSiltaSystemSetup setup;
};

// One row of the audio-input-map conflict dialog.
struct CSiltaAudioInputMapCandidate {
    std::u16string text;
    uint8_t consistent = 0;
    CSiltaAudioInputMap map;
    // The system setup the map came with: its sample rate turns blocks into channels.
    CSiltaSystemSetup system;
};

// The multi-emulation conflict dialog's table.
struct CSiltaMultiEmulationEntry {
    uint8_t slot = 255;
    DeviceTypeCode typeCode = kNoDeviceType;
    uint8_t channelGroup = 255;
    uint8_t brand = 0;

    friend bool operator==(const CSiltaMultiEmulationEntry&, const CSiltaMultiEmulationEntry&) = default;
};
struct CSiltaMultiEmulationTable {
    static constexpr int kChannelGroupCount = 4;
    std::vector<CSiltaMultiEmulationEntry> entries;
    // The slot that claimed each console channel group first; 255 none.
    std::array<uint8_t, kChannelGroupCount> owners{255, 255, 255, 255};
};

// What the device chooser returns on OK: the row chosen (an index into the found list)
// and its "Remember device for future connections" box. The runner stores a remembered
// device in the active document itself.
struct CSiltaDeviceChoice {
    size_t index = 0;
    bool remember = false;
};

// The absent-devices dialog's answer: OK is "Discard", Cancel "Keep".
struct CSiltaAbsentDevicesAnswer {
    bool discard = false;
    bool remember = false;
};

// The choice dialogs of statuses 4, 15 and 33; the window layer plugs its dialogs in here.
class ISiltaRunnerChoices {
public:
    virtual ~ISiltaRunnerChoices() = default;

    // The device chooser of status 15 with the runner's mode (2: refuses devices without
    // emulation-mode settings; 5: the remember box starts unchecked). True on OK with a
    // selection.
    [[nodiscard]] virtual bool ChooseDevice(int mode, const std::vector<CSiltaFoundDevice>& devices,
                                            CSiltaDeviceChoice& choice) = 0;
    // The conflict dialogs of status 4; true on OK with the row or answer chosen.
    [[nodiscard]] virtual bool ChooseSystemSetup(const std::vector<CSiltaSystemSetupCandidate>& candidates,
                                                 size_t& chosen) = 0;
    [[nodiscard]] virtual bool ChooseAudioInputMap(const std::vector<CSiltaAudioInputMapCandidate>& candidates,
                                                   size_t& chosen) = 0;
    [[nodiscard]] virtual bool ResolveMultiEmulation(const CSiltaMultiEmulationTable& table, uint32_t& answer) = 0;
    // The absent-devices dialog of status 33 with the report's text.
    virtual CSiltaAbsentDevicesAnswer AskAbsentDevices(std::u16string_view text) = 0;
};

class ISiltaRunnerUi : public ISiltaRunnerChoices {
public:
    ~ISiltaRunnerUi() override = default;

    // A message box of `style` (16 error, 48 warning, 64 information, 36 question with
    // Yes and No, 0 plain); the button it was closed with.
    virtual RunnerAnswer ShowMessage(std::u16string_view text, uint32_t style) = 0;

    // The log-in prompt; `denied` shows it in its "Access denied" form after the server
    // refused the credentials. True on OK with the fields as entered.
    [[nodiscard]] virtual bool LogIn(CSiltaLoginFields& fields, bool denied) = 0;

    // Runs `work` on a worker thread while the "Connecting to Siltavox..." progress shows,
    // and returns once the work has ended. False, with `work` not run, when no worker
    // thread could be started.
    [[nodiscard]] virtual bool RunWithProgress(const std::function<void()>& work) = 0;
};

// The progress run without a window: `work` on a thread of its own, joined. False when
// the thread cannot be started.
[[nodiscard]] bool RunOnWorkerThread(const std::function<void()>& work);

}  // namespace silta
