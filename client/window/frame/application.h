#pragma once
// The client application: the process-wide objects, start-up, the documents, the
// application's commands and shutdown. Built after QApplication, destroyed before it.
//
// Members are the process-wide objects in the order they are made: the options and the
// recent lists, the request runner's UI (with the one Connecting dialog), the server
// connection, the online session, the request runner; then, during start-up, the main
// frame and the documents. They go in reverse.

#include <QString>
#include <QStringList>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "client/core/app/app_command_ids.h"
#include "client/core/app/command_enable.h"
#include "client/core/app/save_failure_text.h"
#include "client/core/document/document_commands_host.h"
#include "client/core/session/log_receiver.h"
#include "client/core/document/macro_host.h"
#include "client/core/document/open_rules.h"
#include "client/core/options/options.h"
#include "client/core/runner/runner.h"
#include "client/core/connection/server_connection.h"
#include "client/core/session/session_online.h"
#include "client/core/triggers/macro_triggers.h"
#include "client/widgets/quitting_prompt.h"
#include "client/window/floaters/app_macro_windows.h"
#include "client/window/frame/document_window.h"
#include "client/window/view.h"
#include "platform/post_target.h"
#include "platform/settings_store.h"

class QDialog;

namespace silta {

class CSiltaFloaters;
class CSiltaMacroButtonWindows;
class CSiltaMainFrame;
class CSiltaRunnerUiQt;
class ISecretStore;
class ISiltaDisplayClock;
class ISiltaPrompt;

// What the application takes from outside; tests give fakes, the program the defaults.
struct CSiltaAppEnvironment {
    ISiltaPrompt* prompt = nullptr;                  // none: message boxes and file dialogs
    std::function<int(QDialog&)> runDialog;          // none: QDialog::exec
    std::shared_ptr<ISecretStore> secrets;           // none: the desktop keyring
    ISiltaDisplayClock* clock = nullptr;             // the Connecting dialog's; none: steady
    // The MIDI trigger's input; none: RtMidi on the ALSA sequencer.
    std::function<std::unique_ptr<IMidiTriggerInput>()> midiInput;
};

// The dialogs of the application commands that later parts of the client plug in; an
// empty slot keeps its command disabled.
struct CSiltaAppDialogs {
    std::function<bool(CSiltaOptions&)> options;  // true after OK (the options are stored)
    std::function<void()> serverOptions;
    std::function<void()> userAccounts;
    std::function<void(CSiltaDocTqs*)> specialMode;
    // The trigger dialog over a macro file's setup: true after OK.
    std::function<bool(CSiltaTriggerSetup&)> editTriggers;
    // The new-macro dialog listing `commands`; none when cancelled.
    std::function<std::optional<CSiltaNewMacroChoice>(const CSiltaMacroButtons&, uint32_t current,
                                                      const CompiledScriptBlock& commands, CSiltaMacroDialogMode)>
        chooseMacro;
};

// The macro toolbars, floating macro buttons, trigger lines and the new-macro and
// trigger dialogs come with their windows; until then they show and write nothing.
class CSiltaApp final : public ISiltaDocumentCommandHost, public CSiltaNullMacroHost, public ISiltaAppMacroWindows {
public:
    static constexpr size_t kRecentFiles = 4;

    explicit CSiltaApp(CSiltaAppEnvironment environment = {});
    ~CSiltaApp() override;
    CSiltaApp(const CSiltaApp&) = delete;
    CSiltaApp& operator=(const CSiltaApp&) = delete;

    // Start-up: the main frame, then the document named on the command line, or the last
    // document with the log-in and mode question and going online (a macro file named on
    // the command line loads into that document first). False when the main window could
    // not be made or the named file is of a type the client does not open.
    [[nodiscard]] bool InitInstance(const QStringList& arguments);
    // Shutdown: closes the documents (leaving online mode), saves the options after a
    // complete start-up and writes the recent lists. Safe to call twice.
    void ExitInstance();
    // The end a signal asks for: ends every event loop running now (a modal question's
    // too), after which no question is shown and no dialog runs; ExitInstance then closes
    // the documents without asking, so a modified document stays as it is on disk.
    void QuitOnSignal();
    bool Quitting() const { return quittingPrompt_.Quitting(); }

    // ---- Documents.
    // The opening rules for every path (menu, recent list, command line, drop).
    CSiltaDocumentWindow* OpenDocumentFile(const QString& path);
    CSiltaDocumentWindow* NewDocument(CSiltaDocumentWindow::Kind kind);
    // Asks every document to close; false as soon as one refuses.
    [[nodiscard]] bool CloseAllDocuments();
    void CloseDocument(CSiltaDocumentWindow& window);
    // The current sub-window's document (none while no document is open).
    CSiltaDocumentWindow* ActiveDocumentWindow() const;
    const std::vector<std::unique_ptr<CSiltaDocumentWindow>>& Documents() const { return documents_; }

    // ---- Commands of the menus, toolbars and keys; the frame routes them here.
    // True when the command was carried out.
    bool OnCommand(uint32_t id);
    // Enabled and checked; none for an id nobody handles (left enabled).
    std::optional<CSiltaCommandUi> OnUpdateCommand(uint32_t id) const;

    // ---- Process-wide objects.
    CSiltaOptions& Options() { return options_; }
    const CSiltaOptions& Options() const { return options_; }
    CSiltaServer& Server() { return server_; }
    CSiltaSSessionOnline& Session() { return session_; }
    CSiltaRequestRunner& Runner() { return runner_; }
    CSiltaRunnerUiQt& RunnerUi() { return *runnerUi_; }
    CSiltaMainFrame* MainFrame() const { return frame_.get(); }
    // ---- ISiltaAppMacroWindows.
    ISiltaMacroHost& AppMacroHost() override { return *this; }
    // The floating level meters (none before the main frame exists).
    CSiltaFloaters* Floaters() const override { return floaters_.get(); }
    // The floating macro buttons (none before the main frame exists).
    CSiltaMacroButtonWindows* MacroButtons() const override { return macroButtons_.get(); }
    // A command of a macro toolbar button's menu for macro 0-39.
    void OnMacroToolbarCommand(uint16_t command, uint32_t macroIndex);
    ISiltaPrompt& Prompt() { return quittingPrompt_; }
    SettingsStore& Profile() { return profile_; }
    const CSiltaRecentFileList& RecentFiles() const { return recentFiles_; }
    const CSiltaRecentFileList& RecentMacroFiles() const { return recentMacros_; }
    bool StartupComplete() const { return startupComplete_; }
    // Stores what the client keeps for its next run (options, recent lists), once; the
    // main frame's layout is its own. Then says every settings file that could not be
    // written this run, through the prompt over `parent`.
    void SaveSettingsForNextRun();
    void SaySettingsFailures(QWidget* parent);
    const CSiltaViewDialogs& ViewDialogs() const { return viewDialogs_; }
    const CSiltaDocumentDialogs& DocumentDialogs() const { return documentDialogs_; }
    // Plugged in by the program before InitInstance.
    CSiltaViewDialogs& ViewDialogs() { return viewDialogs_; }
    CSiltaDocumentDialogs& DocumentDialogs() { return documentDialogs_; }
    CSiltaAppDialogs& AppDialogs() { return appDialogs_; }
    // The request runner's choice dialogs; none: every choice answers Cancel.
    void SetRunnerChoices(std::unique_ptr<ISiltaRunnerChoices> choices);
    // Runs a modal dialog through the environment's runner.
    int RunDialog(QDialog& dialog);

    // ---- ISiltaDocumentCommandHost.
    bool IsOnline() const override { return session_.IsRunning(); }
    void StopSession() override;
    void WakeSession() override { session_.WakeUp(); }
    void ExpectStart(std::optional<CSiltaPlanValues> plan) override { session_.ExpectStart(std::move(plan)); }
    void ClearLog() override;
    void Log(const CSiltaLogMessage& message) override;
    [[nodiscard]] bool OpenTriggerPort(const CSiltaTriggerSetup& triggers) override;
    [[nodiscard]] bool OpenTriggerMidiInput(const CSiltaTriggerSetup& triggers) override;
    void CloseTriggerPort() override { triggers_.CloseTriggerPort(); }
    void CloseTriggerMidiInput() override { triggers_.CloseTriggerMidiInput(); }
    bool FloatersShown() const override;
    void HideAllFloaters() override;
    void SetFloatersSize(int sizeIndex) override;
    void SetFloatersTopmost(bool topmost) override;
    void SetMacroButtonsTopmost(bool topmost) override;
    bool AskYesNo(std::u16string_view text) override;

    // ---- ISiltaMacroHost.
    void SetMacroButtonCaption(uint32_t button, std::u16string_view caption) override;
    void ClearMacroButtonCaption(uint32_t button) override;
    void ClearMacroButtonCaptions() override;
    void DestroyAllMacroButtons() override;
    void ShowAllMacroButtons() override;
    bool MacroButtonsChanged() const override;
    void ClearMacroButtonsChanged() override;
    void MarkLastRunButton(uint32_t toolbar, int32_t place) override;
    void SetRecordButton(uint32_t image, std::u16string_view text) override;
    void WriteMacroButtonScriptLines(std::u16string& out) const override;
    void WriteTriggerScriptLines(const CSiltaTriggerSetup& triggers, std::u16string& out) const override;
    void TriggerEntriesChanged(const CSiltaTriggerSetup& triggers) override { triggers_.UpdateEntries(triggers); }
    void AddRecentMacroFile(const std::filesystem::path& path) override;
    std::optional<std::filesystem::path> ChooseMacroFileToOpen() override;
    std::optional<std::filesystem::path> ChooseMacroFileToSave(std::u16string_view name) override;
    std::optional<CSiltaNewMacroChoice> ChooseMacro(const CSiltaMacroButtons& buttons, uint32_t current,
                                                    const CompiledScriptBlock& commands,
                                                    CSiltaMacroDialogMode mode) override {
        if (!appDialogs_.chooseMacro) return std::nullopt;
        return appDialogs_.chooseMacro(buttons, current, commands, mode);
    }
    [[nodiscard]] bool EditTriggers(CSiltaTriggerSetup& triggers) override {
        return appDialogs_.editTriggers && appDialogs_.editTriggers(triggers);
    }
    bool IsAltKeyDown() const override;
    CSiltaMacroRunState GetMacroRunState() const override;
    void WakeOnlineSession() override { session_.WakeUp(); }

    // The RS232 and MIDI macro triggers; they post to the main frame.
    const CSiltaMacroTriggers& Triggers() const { return triggers_; }

    // The captions the macro toolbars show, button 1 first.
    const silta::MacroCaptions& MacroCaptions() const { return macroCaptions_; }

private:
    // Button n's caption on its toolbar and floating button, from macroCaptions_.
    void ShowMacroButtonCaption(uint32_t button);
    // Stores the options; one that cannot be stored is said, so it is not lost unsaid.
    void SaveOptionsOrSay();
    // Forwards posts to the process's main target (the main frame once it exists).
    class MainPost final : public IPostTarget {
    public:
        void Post(PostMessageId id, intptr_t wparam, intptr_t lparam) override { PostToMain(id, wparam, lparam); }
    };
    // Forwards log messages to the log window once the frame has registered it.
    class LogForward final : public ILogReceiver {
    public:
        void Receive(const CSiltaLogMessage& message) override {
            if (ILogReceiver* target = target_.load(std::memory_order_acquire)) target->Receive(message);
        }
        void SetTarget(ILogReceiver* target) { target_.store(target, std::memory_order_release); }

    private:
        std::atomic<ILogReceiver*> target_{nullptr};
    };

    void LoadSettings();
    // The last document (or a new one), then `macroFile` loaded into it when given.
    void OpenStartupDocuments(const QString& macroFile = {});
    void OnFileOpen();
    void OnExport();
    void OnRecentMacroFile(size_t index);
    void RunServerRequest(bool online);
    // The View entries of the bars and buttons, the Record button and the 40 macros.
    bool OnMacroWindowCommand(uint32_t id);
    std::optional<CSiltaCommandUi> OnUpdateMacroWindowCommand(uint32_t id) const;
    void MakeMacroButtons();
    CSiltaRunnerEnvironment RunnerEnvironment();
    CSiltaDocumentLevelOptions LevelOptions() const;
    void AddRecentFile(const CSiltaDocumentWindow& window);
    // Makes `window` one of the open documents and shows it.
    CSiltaDocumentWindow* ShowDocument(std::unique_ptr<CSiltaDocumentWindow> window);

    CSiltaAppEnvironment env_;
    std::unique_ptr<ISiltaPrompt> ownPrompt_;
    // Every question goes through it: it stops asking once the client quits on a signal.
    CSiltaQuittingPrompt quittingPrompt_;
    ISiltaPrompt* prompt_;
    SettingsStore profile_;
    CSiltaOptions options_;
    bool startupComplete_ = false;
    bool exited_ = false;
    bool settingsSaved_ = false;
    // Settings files that could not be written and were not said yet, each once.
    std::vector<SaveFailure> settingsFailures_;
    void NoteSettingsFailure(const std::filesystem::path& file, int error);
    CSiltaRecentFileList recentMacros_;
    CSiltaRecentFileList recentFiles_;
    CSiltaViewDialogs viewDialogs_;
    CSiltaDocumentDialogs documentDialogs_;
    CSiltaAppDialogs appDialogs_;
    silta::MacroCaptions macroCaptions_;

    // The process-wide objects.
    std::unique_ptr<ISiltaRunnerChoices> runnerChoices_;
    std::unique_ptr<CSiltaRunnerUiQt> runnerUi_;
    MainPost mainPost_;
    LogForward logForward_;
    CSiltaServer server_{&mainPost_};
    CSiltaSSessionOnline session_{&mainPost_, &logForward_};
    CSiltaRequestRunner runner_;
    // Stopped (their threads joined) before the main frame goes.
    CSiltaMacroTriggers triggers_;

    std::unique_ptr<CSiltaMainFrame> frame_;
    // After the frame (their owner window), before the documents that bind them.
    std::unique_ptr<CSiltaFloaters> floaters_;
    std::unique_ptr<CSiltaMacroButtonWindows> macroButtons_;
    std::vector<std::unique_ptr<CSiltaDocumentWindow>> documents_;
    // Out of the list before it is destroyed: its destruction activates another sub-window,
    // whose handlers walk the list.
    std::unique_ptr<CSiltaDocumentWindow> TakeDocument(CSiltaDocumentWindow& window);
    int untitled_ = 0;
};

}  // namespace silta
