#pragma once
// The document's commands: going online and offline, receiving and sending the
// configuration, putting the server's network online, the dialogs that edit the network,
// the matrix visibility toolbar, the page accelerators, the floating meters, and the
// events the main window passes on from the worker threads.
//
//   document_commands_ids.h      command ids, view hints, event codes
//   document_commands_dialogs.h  the dialogs, as slots the window fills
//   document_commands_host.h     session, log, triggers, floaters
//   command_enable.h             the enable and check rules
//
// Requests go through the process's request runner; the runner shows their messages.
// All handlers run on the GUI thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "client/core/app/command_enable.h"
#include "client/core/document/document_commands_dialogs.h"
#include "client/core/document/document_commands_host.h"
#include "client/core/options/options.h"

namespace silta {

class CSiltaDocTqs;
struct CSiltaPlanValues;

inline constexpr std::u16string_view kSendQuestion = u"Send configuration to Siltavox?";
inline constexpr std::u16string_view kBothTriggersFailed = u"Failed to activate both RS232 and MIDI macro triggers.";
inline constexpr std::u16string_view kRs232TriggersFailed = u"Failed to activate RS232 macro triggers.";
inline constexpr std::u16string_view kMidiTriggersFailed = u"Failed to activate MIDI macro triggers.";
inline constexpr std::u16string_view kConnectionLostLog = u"Connection to server lost.";
// Online with the server's network offline shows no device and logs nothing more until the
// network goes online: the log says so and how.
inline constexpr std::u16string_view kServerNetworkOfflineLog =
    u"The server's network is offline. Use Administration > Server Online to put it online.";
inline constexpr std::u16string_view kServerNetworkOfflineWorkstationLog =
    u"The server's network is offline. Set Online Mode off and on again to put it online.";
inline constexpr std::u16string_view kConnectionLostMessage = u"Connection to server was lost";

class CSiltaDocumentCommands {
public:
    // All of them outlive the commands.
    CSiltaDocumentCommands(CSiltaDocTqs& document, const CSiltaOptions& options, ISiltaDocumentCommandHost& host,
                           CSiltaDocumentDialogs dialogs = {});
    ~CSiltaDocumentCommands();
    CSiltaDocumentCommands(const CSiltaDocumentCommands&) = delete;
    CSiltaDocumentCommands& operator=(const CSiltaDocumentCommands&) = delete;

    // Runs command `id` when it is one of the document's and enabled now; false otherwise.
    bool OnCommand(uint32_t id);
    // The update handler's answer for `id` (command_enable.h).
    std::optional<CSiltaCommandUi> OnUpdateCommand(uint32_t id) const;
    CSiltaCommandState State() const;

    // ---- The handlers, as OnCommand runs them (without the enable check).
    void OnOnlineMode();
    void OnReceive();
    void OnSend() { Send(false); }
    void OnSendAll() { Send(true); }
    void OnServerOnline();
    void OnConfiguration();
    void OnMatrixVisibility();
    void OnMatrixToggle(uint32_t slot);
    void OnSetMultiple();
    void OnReset();
    // The graphics size selector: a selection change, and the command (set-size dialog).
    void OnGraphicsSizeSelected(int sizeIndex);
    void OnGraphicsSize();
    void OnAutocalibrate();
    void OnFloatingMeters();

    // A private window message's code (2 options changed, 17 online mode ended, 23
    // connection lost); other codes are ignored.
    void OnNetworkEvent(uint32_t code);

    // Before the document closes: keeps the autocalibration dialog's changes, leaves
    // online mode (workstation mode: the server's network too), closes the triggers,
    // hides the floating meters and clears the macro toolbars and floating buttons.
    void OnCloseDocument();

    // Closes the autocalibration dialog when one is open, keeping its changes.
    void CloseAutocalibrateDlg();
    // Marks the document modified when the open autocalibration dialog holds changes,
    // leaving the dialog open (and running).
    void MarkAutocalibrateChanges();
    bool HasAutocalibrateDlg() const { return autocalibrate_ != nullptr; }

private:
    void GoOnline();
    void GoOffline();
    void Send(bool all);
    void ReportTriggerFailures();
    // Logs each value of `plan` that the network read from the ring replaced.
    void LogStartReplaced(const CSiltaPlanValues& plan);
    bool WorkstationMode() const { return options_.WorkstationMode != 0; }

    CSiltaDocTqs& document_;
    const CSiltaOptions& options_;
    ISiltaDocumentCommandHost& host_;
    CSiltaDocumentDialogs dialogs_;
    std::unique_ptr<ISiltaAutocalibrateDialog> autocalibrate_;
};

}  // namespace silta
