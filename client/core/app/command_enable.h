#pragma once
// The enable and check rules of the document's commands (the menu entries' and toolbar
// buttons' update handlers) as plain functions of the document, the options and the
// session state, so that the window only applies what they answer.

#include <cstdint>
#include <optional>

#include "client/core/document/document_commands_dialogs.h"

namespace silta {

class CSiltaDocTqs;

// Which of the dialogs are plugged in.
struct CSiltaDialogsPlugged {
    bool configure = false;
    bool matrixVisibility = false;
    bool setMultiple = false;
    bool setMultipleVideo = false;
    bool reset = false;
    bool autocalibrate = false;
};
CSiltaDialogsPlugged PluggedDialogs(const CSiltaDocumentDialogs& dialogs);

// What the rules read besides the document.
struct CSiltaCommandState {
    bool online = false;              // the online session runs
    bool workstationMode = false;     // the client option WorkstationMode
    bool autocalibrateOpen = false;   // the document holds an autocalibration dialog
    bool floatersShown = false;       // the floating level meters are shown
    CSiltaDialogsPlugged plugged;
};

struct CSiltaCommandUi {
    bool enabled = false;
    bool checked = false;

    friend bool operator==(const CSiltaCommandUi&, const CSiltaCommandUi&) = default;
};

// The rule of command `id`; none for a command without an update handler here (the page
// accelerators, the macro commands, unknown ids). Takes the network lock.
std::optional<CSiltaCommandUi> GetCommandUi(uint32_t id, const CSiltaDocTqs& document,
                                            const CSiltaCommandState& state);

// Whether set-multiple opens its video form: a Rax55 device with the video matrix or
// the video page selected. The caller holds the network lock.
bool UsesSetMultipleVideo(const CSiltaDocTqs& document);

}  // namespace silta
