#pragma once
// What the document's commands ask of the client around the document: the online
// session, the log window, the macro triggers, the floating meters and macro buttons, and
// the Yes/No question. The main window implements it; tests use a recording fake.
// Never called with the network lock held.

#include <optional>
#include <string_view>

#include "client/core/session/log_message.h"
#include "client/core/session/start_replaced.h"
#include "script/framework/trigger_setup.h"

namespace silta {

class ISiltaDocumentCommandHost {
public:
    virtual ~ISiltaDocumentCommandHost() = default;

    // ---- The online session.
    virtual bool IsOnline() const = 0;
    // Stops the session (which also sets the network offline); joins its threads.
    virtual void StopSession() = 0;
    // Wakes the push thread, which sends the changed channels.
    virtual void WakeSession() = 0;
    // A Server Online about to be asked while online: the plan's values, which the session
    // compares with the network the Start sends and logs what it replaced; none: the
    // request failed and no Start comes.
    virtual void ExpectStart(std::optional<CSiltaPlanValues> plan) = 0;

    // ---- The log window.
    virtual void ClearLog() = 0;
    virtual void Log(const CSiltaLogMessage& message) = 0;

    // ---- The macro triggers of the document going online. Opening gives false only when
    // a configured trigger failed.
    [[nodiscard]] virtual bool OpenTriggerPort(const CSiltaTriggerSetup& triggers) = 0;
    [[nodiscard]] virtual bool OpenTriggerMidiInput(const CSiltaTriggerSetup& triggers) = 0;
    virtual void CloseTriggerPort() = 0;
    // Stops and closes the MIDI input when open, forgets it and clears its open flag.
    virtual void CloseTriggerMidiInput() = 0;

    // ---- Floating meters and macro buttons (RefreshFloaters and ShowAllFloaters are the
    // document host's).
    virtual bool FloatersShown() const = 0;
    virtual void HideAllFloaters() = 0;
    virtual void SetFloatersSize(int sizeIndex) = 0;
    virtual void SetFloatersTopmost(bool topmost) = 0;
    virtual void SetMacroButtonsTopmost(bool topmost) = 0;

    // ---- A question with the question icon: true for Yes.
    virtual bool AskYesNo(std::u16string_view text) = 0;
};

}  // namespace silta
