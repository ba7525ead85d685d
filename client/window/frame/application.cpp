/*
 * Holds the client's central object, which owns the main frame, the open documents, the options,
 * the session and the request runner, and routes commands between them. InitInstance builds the
 * windows, loads the settings and opens the first document; from then on OnCommand checks a
 * command with OnUpdateCommand and handles it here or passes it to the macro window or the active
 * document. A document window belongs to documents_ from ShowDocument until TakeDocument.
 * ExitInstance closes the documents, stops the session and saves the settings, in that order and
 * once. After a quit by signal, RunDialog answers with a rejection.
 */
#include "client/window/frame/application.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "client/core/app/save_failure_text.h"
#include "client/core/connection/commands_server.h"
#include "client/core/connection/commands_network.h"
#include "client/core/document/csv_export.h"
#include "client/core/document/document_macros.h"
#include "client/core/document/document_commands_ids.h"
#include "client/core/options/login_fields.h"
#include "client/core/runner/runner_mode.h"
#include "client/keyring/keychain_secret_store.h"
#include "client/widgets/prompt_qt.h"
#include "client/dialogs/about_dialog.h"
#include "client/window/frame/child_frame.h"
#include "client/window/frame/control_modules.h"
#include "client/window/log/log_window.h"
#include "client/window/floaters/floaters.h"
#include "client/window/floaters/macro_buttons.h"
#include "client/window/frame/main_frame.h"
#include "client/dialogs/modes_dialog.h"
#include "client/window/frame/runner_ui_qt.h"
#include "script/framework/window_script_lines.h"
#include "client/widgets/qt_text.h"

namespace silta {
namespace {

constexpr std::string_view kSettingsSection = "Settings";
constexpr std::u16string_view kSettingsNotStored =
    u"Some settings could not be stored: the next start uses those stored before.";
// Filters are pairs of a name and a pattern split by single bars, with a double bar at the end.
const QString kOpenFilter = QStringLiteral(
    "Siltavox Script Files (*.tqs)|*.tqs|Siltavox Configuration Files (*.tqc)|*.tqc|All Files (*.*)|*.*||");
const QString kMacroFilter = QStringLiteral("Siltavox macro file (*.tqm)|*.tqm||");

// Whatever is not a configuration becomes a script window. OpenDocumentFile has dealt with macro
// files and other types before it asks; OpenStartupDocuments has not, so a recent entry of another
// type is tried as a script.
CSiltaDocumentWindow::Kind KindOf(DocumentFileKind kind) {
    return kind == DocumentFileKind::kConfiguration ? CSiltaDocumentWindow::Kind::kConfiguration
                                                    : CSiltaDocumentWindow::Kind::kScript;
}

}  // namespace

// A prompt of its own is made when the environment brings none. Members are initialised in the
// order the class declares them, so prompt_ must stand before runnerUi_ and runnerUi_ before
// runner_: RunnerEnvironment() takes the pointer out of runnerUi_.
CSiltaApp::CSiltaApp(CSiltaAppEnvironment environment)
    : env_(std::move(environment)),
      ownPrompt_(env_.prompt ? nullptr : std::make_unique<CSiltaQtPrompt>()),
      quittingPrompt_(env_.prompt ? *env_.prompt : *ownPrompt_),
      prompt_(&quittingPrompt_),
      profile_(SettingsScope::User),
      recentMacros_("Recent Macro File List", "MacroFile", kRecentFiles),
      recentFiles_("Recent File List", "File", kRecentFiles),
      runnerUi_(std::make_unique<CSiltaRunnerUiQt>(*prompt_, nullptr, env_.clock)),
      runner_(RunnerEnvironment()),
      triggers_(CSiltaMacroTriggersEnvironment{
          .post = &mainPost_, .log = &logForward_, .midiInput = env_.midiInput}) {
    // The runner's dialogs take the same way as the others, so they too are rejected after a quit.
    runnerUi_->SetDialogRunner([this](QDialog& dialog) { return RunDialog(dialog); });
    // Without a store from the environment, secrets go to the system keychain.
    options_.SetSecretStore(env_.secrets ? env_.secrets : std::make_shared<KeychainSecretStore>());
    // Layout, recent lists, Autoload and dialog placements are written where no one can say
    // a failure: it is said at the close.
    profile_.SetWriteFailureSink(
        [this](const SettingsStore::WriteFailure& failure) { NoteSettingsFailure(failure.file, failure.error); });
    // Undone in the destructor, so the process never keeps a pointer to a runner that is gone.
    SetProcessRequestRunner(&runner_);
}

// ExitInstance comes first because it still needs the frame and the documents; it returns at once
// if it has already run. The trigger inputs are closed next, before the windows are destroyed.
CSiltaApp::~CSiltaApp() {
    ExitInstance();
    triggers_.CloseTriggerPort();
    triggers_.CloseTriggerMidiInput();
    while (!documents_.empty()) (void)TakeDocument(*documents_.back());
    macroButtons_.reset();
    // The floaters were made with a pointer to the frame, so they go before it.
    floaters_.reset();
    frame_.reset();
    SetProcessRequestRunner(nullptr);
}

// The pointers lead to members of this object, and the closures look up the session and the active
// document at each call. The runner therefore follows documents as they open and close, without
// being told.
CSiltaRunnerEnvironment CSiltaApp::RunnerEnvironment() {
    return {.options = &options_,
            .server = &server_,
            .session = &session_,
            .ui = runnerUi_.get(),
            .sessionRunning = [this] { return session_.IsRunning(); },
            .activeNetwork = [this]() -> CSiltaNetwork* {
                CSiltaDocumentWindow* window = ActiveDocumentWindow();
                return window ? &window->Document().network : nullptr;
            },
            .markDocumentModified = [this] {
                if (CSiltaDocumentWindow* window = ActiveDocumentWindow()) window->SetModifiedFlag(true);
            }};
}

void CSiltaApp::SetRunnerChoices(std::unique_ptr<ISiltaRunnerChoices> choices) {
    // The new pointer is set before the assignment below destroys the previous choices; in the
    // other order the user interface would for a moment point at a destroyed object.
    runnerUi_->SetChoices(choices.get());
    runnerChoices_ = std::move(choices);
}

int CSiltaApp::RunDialog(QDialog& dialog) {
    // No new loop is started once the client is quitting; the dialog is not shown and the caller
    // sees it as cancelled.
    if (Quitting()) return QDialog::Rejected;
    const int result = env_.runDialog ? env_.runDialog(dialog) : dialog.exec();
    // A dialog whose loop the quit ended was not answered.
    return Quitting() ? int(QDialog::Rejected) : result;
}

// ---- Start-up and shutdown

bool CSiltaApp::InitInstance(const QStringList& arguments) {
    // The recent macro files and the options follow in LoadSettings, which both ways of starting
    // call themselves.
    recentFiles_.Load(profile_);
    for (const QString& failure : EnsureControlModulesRegistered())
        qWarning("SiltaClient: panel control module %s", qUtf8Printable(failure));
    // Comes before the steps below because the floaters, the post target, the log and the status
    // bar all take their pointer from it.
    frame_ = std::make_unique<CSiltaMainFrame>(*this);
    floaters_ = std::make_unique<CSiltaFloaters>(frame_.get());
    MakeMacroButtons();
    // Installed before any worker starts; removed only after every worker is joined.
    SetMainPostTarget(frame_.get());
    logForward_.SetTarget(&frame_->LogWindow());
    runnerUi_->SetStatusBar(frame_.get());

    // Stored as the recent file or macro file, a relative name would later name a file of
    // whatever folder the client starts in.
    const QString named = arguments.isEmpty() || arguments.front().isEmpty()
                              ? QString()
                              : QFileInfo(arguments.front()).absoluteFilePath();
    // Scripts, configurations and unknown types take this branch; a macro file or no name at all
    // takes the other one.
    if (!named.isEmpty() && ClassifyDocumentPath(named.toStdU16String()) != DocumentFileKind::kMacros) {
        // A document named on the command line: no reopening, no log-in question. The
        // settings come first, as the document's window takes its options when it is made.
        LoadSettings();
        // Null here means a refused type, and the start fails. A script that cannot be read does
        // not end the start, since OpenDocumentFile then gives a new document instead.
        if (!OpenDocumentFile(named)) return false;
        frame_->showMaximized();
    } else {
        // A macro file loads into the document a start without a file opens.
        OpenStartupDocuments(named);
    }
    frame_->UpdateCommandUi();
    // Set last, because SaveSettingsForNextRun writes the options only when it is set: a start
    // that failed above leaves the stored options alone.
    startupComplete_ = true;
    return true;
}

// Needs the frame, which is the parent of the message and holds the recent menus. It must also
// come before the first document is made.
void CSiltaApp::LoadSettings() {
    recentMacros_.Load(profile_);
    (void)options_.Load();
    // The client keeps no log a desktop user sees: a refused preset is said here.
    if (const std::optional<std::string>& refusal = options_.SystemSetupPresetRefusal())
        prompt_->Message(frame_.get(), QString::fromStdString(*refusal), kPromptOk | kPromptIconWarning);
    server_.SetAddress(options_.Server, uint16_t(options_.SocketPort & 0xFFFF));
    server_.SetUser(options_);
    session_.SetLogOverrange(options_.LogOverrange == 1);
    frame_->UpdateRecentMenus();
}

void CSiltaApp::OpenStartupDocuments(const QString& macroFile) {
    CSiltaModesDlg modes(frame_.get());
    LoadSettings();

    CSiltaDocumentWindow* document = nullptr;
    // An empty text means there is no recent file, and the start goes on with a new script.
    const std::u16string last = recentFiles_.Entry(0);
    if (!last.empty()) {
        const CSiltaDocumentWindow::Kind kind = KindOf(ClassifyDocumentPath(last));
        auto window = std::make_unique<CSiltaDocumentWindow>(*this, kind, ++untitled_);
        // When this fails, the window is destroyed at the end of the block without ever having
        // been in documents_, and a new document of the same kind takes its place.
        if (window->Open(std::filesystem::path(last))) {
            document = ShowDocument(std::move(window));
            const std::u16string macros = recentMacros_.Entry(0);
            // A missing value counts as 0, which loads no macros.
            const uint32_t autoload = profile_.ReadDword(ProfileKey(kSettingsSection), "Autoload").value_or(0);
            // The remembered macros are loaded when no macro file was named, the list has an entry
            // and Autoload is set. The entry is removed when such a load was tried and failed, so
            // the next start does not try it again.
            if (macroFile.isEmpty() && !macros.empty() && autoload != 0 &&
                !document->Document().LoadMacroFile(std::filesystem::path(macros), true))
                recentMacros_.Remove(0);
        } else {
            // Only a file that is gone leaves the list: one that is there but could not be
            // read said why, and stays to be opened again once mended.
            std::error_code error;
            // exists() also returns false when the path could not be examined, but then sets the
            // error. False without an error is what shows that the file is gone.
            if (!std::filesystem::exists(std::filesystem::path(last), error) && !error) recentFiles_.Remove(0);
            document = NewDocument(kind);
        }
    } else {
        document = NewDocument(CSiltaDocumentWindow::Kind::kScript);
    }
    // Offline still: the macro file's own messages say when it cannot be loaded.
    if (!macroFile.isEmpty()) OpenDocumentFile(macroFile);
    frame_->UpdateRecentMenus();
    frame_->showMaximized();

    // The question comes after the document is shown, as going online below needs that document.
    if (options_.CheckOnlineModeAtStartup != 1) return;
    CSiltaModesFields fields = LoadModesFields(options_);
    fields.showAtStartup = true;
    modes.SetFields(fields, GetModesLocks(options_));
    (void)RunDialog(modes);
    // A quit rejects the dialog just as its close box does, but here the fields must be neither
    // stored nor used to go online.
    if (Quitting()) return;
    // The close box keeps the fields shown, and they apply as they are.
    StoreModesFields(modes.Fields(), options_);
    SaveOptionsOrSay();
    // Has to follow StoreModesFields and precede OnOnlineMode, so that the server holds the user
    // data from the dialog before the client goes online.
    server_.SetUser(options_);
    if (options_.OnlineMode == 1 && document) document->Commands().OnOnlineMode();
    frame_->UpdateCommandUi();
}

// Writes the options and tells the operator about a failure at once, in contrast to the failures
// collected for the close.
void CSiltaApp::SaveOptionsOrSay() {
    if (options_.Save()) return;
    // Each failure is said on its own: the option files may be written while the keyring
    // refused the password, and then only that is said.
    std::u16string text;
    const std::u16string& password = options_.PasswordNotRemembered();
    if (!password.empty()) text = u"The password could not be remembered: " + password + u".";
    // With a refused password and error 0 the options' text is left out; with a refused password
    // and a file error both texts appear, split by a blank line. Without a refused password it is
    // added even for error 0, so the message is never empty.
    if (password.empty() || options_.SaveFailedError() != 0) {
        if (!text.empty()) text += u"\n\n";
        text += SaveFailureText(u"The options could not be stored: they apply until the client ends, "
                                u"and the next start uses the options stored before.",
                                options_.SaveFailedFile(), options_.SaveFailedError());
    }
    prompt_->Message(frame_.get(), ToQString(text), kPromptOk | kPromptIconWarning);
}

void CSiltaApp::NoteSettingsFailure(const std::filesystem::path& file, int error) {
    // One entry per file, and the first error stands: if the layout and a recent list both fail in
    // the same file, the operator reads of it once.
    if (std::ranges::any_of(settingsFailures_, [&](const SaveFailure& f) { return f.file == file; })) return;
    settingsFailures_.push_back({file, error});
}

// The options are written only after a complete start, while the recent lists are written in any
// case. Failures of the lists come in through the profile's sink, so their results are dropped
// here.
void CSiltaApp::SaveSettingsForNextRun() {
    if (settingsSaved_) return;
    // Set before the work, so a second call does nothing even if this one fails.
    settingsSaved_ = true;
    // An error of 0 names no failed file, so there is nothing to add to the list.
    if (startupComplete_ && !options_.Save() && options_.SaveFailedError() != 0)
        NoteSettingsFailure(options_.SaveFailedFile(), options_.SaveFailedError());
    (void)recentMacros_.Save(profile_);
    (void)recentFiles_.Save(profile_);
}

void CSiltaApp::SaySettingsFailures(QWidget* parent) {
    if (settingsFailures_.empty()) return;
    const std::u16string text = SaveFailuresText(kSettingsNotStored, settingsFailures_);
    // The text is built first because it reads the list. Clearing before the message is shown
    // keeps ExitInstance from reporting the same failures again.
    settingsFailures_.clear();
    prompt_->Message(parent, ToQString(text), kPromptOk | kPromptIconWarning);
}

void CSiltaApp::QuitOnSignal() {
    // Marked before the loops are ended, so code that resumes after a dialog's loop already finds
    // the client quitting. The closing work itself is done later, in ExitInstance.
    quittingPrompt_.SetQuitting();
    QCoreApplication::exit(0);
}

void CSiltaApp::ExitInstance() {
    // The destructor calls this again, and that second call must find nothing left to do.
    if (exited_) return;
    exited_ = true;
    // The window was not closed: its layout is kept as closing it would.
    if (Quitting() && frame_) frame_->SaveLayout();
    // Documents still open (a failed start-up, or no close through the window) close
    // without asking; the session and its threads end with them.
    while (!documents_.empty()) {
        // The document closes while its window is still listed; dropping what TakeDocument returns
        // then destroys the window. Each pass shortens the list, so the loop ends.
        documents_.back()->OnCloseDocument();
        (void)TakeDocument(*documents_.back());
    }
    (void)session_.Stop();
    // Comes before the report below, because saving can add failures of its own.
    SaveSettingsForNextRun();
    // No window is left to say it.
    if (!settingsFailures_.empty()) {
        const std::u16string text = SaveFailuresText(kSettingsNotStored, settingsFailures_);
        // Converted to the local encoding, which is what a terminal expects.
        std::fprintf(stderr, "SiltaClient: %s\n", QString::fromStdU16String(text).toLocal8Bit().constData());
        settingsFailures_.clear();
    }
    // Every worker is joined: nothing posts any more.
    if (GetMainPostTarget() == frame_.get()) SetMainPostTarget(nullptr);
    // The log window belongs to the frame, which the destructor destroys later; the forwarder must
    // not keep pointing at it.
    logForward_.SetTarget(nullptr);
}

// ---- Documents

CSiltaDocumentWindow* CSiltaApp::ActiveDocumentWindow() const {
    if (!frame_ || documents_.empty()) return nullptr;
    // The current sub-window, not the active one: that is none while a dialog has the focus.
    const QMdiSubWindow* current = frame_->MdiArea().currentSubWindow();
    for (const auto& window : documents_)
        if (window->SubWindow() == current) return window.get();
    // No document matches when there is no current sub-window. The last one in the list then
    // stands in, so the result is null only without a frame or without documents.
    return documents_.back().get();
}

CSiltaDocumentWindow* CSiltaApp::NewDocument(CSiltaDocumentWindow::Kind kind) {
    // The counter goes up for each window, so no two get the same number.
    return ShowDocument(std::make_unique<CSiltaDocumentWindow>(*this, kind, ++untitled_));
}

CSiltaDocumentWindow* CSiltaApp::ShowDocument(std::unique_ptr<CSiltaDocumentWindow> window) {
    // Listed before it is shown, so that ActiveDocumentWindow can already find it while showing
    // makes it current. The argument is empty after the move, which is why the pointer is taken
    // from the list.
    documents_.push_back(std::move(window));
    CSiltaDocumentWindow* shown = documents_.back().get();
    shown->Show(frame_->MdiArea());
    frame_->UpdateTitle();
    frame_->UpdateCommandUi();
    return shown;
}

// Returns the document now shown, or null when none was put up: the client is online, the type is
// refused, a document was kept open, or the file holds macros. Null after a macro file does not
// mean a failure.
CSiltaDocumentWindow* CSiltaApp::OpenDocumentFile(const QString& path) {
    if (IsOnline()) {
        prompt_->Message(frame_.get(), ToQString(kCannotOpenWhileOnline), kPromptOk | kPromptIconWarning);
        return nullptr;
    }
    const std::u16string text = path.toStdU16String();
    const DocumentFileKind kind = ClassifyDocumentPath(text);
    if (kind == DocumentFileKind::kMacros) {
        CSiltaDocumentWindow* active = ActiveDocumentWindow();
        // Macros are loaded into the active document and replace those it has, so it is asked
        // first whether they may be closed.
        if (active && active->Document().QueryCloseMacros())
            (void)active->Document().LoadMacroFile(std::filesystem::path(text), true);
        return nullptr;
    }
    if (kind == DocumentFileKind::kOther) {
        prompt_->Message(frame_.get(), ToQString(RefusedTypeMessage(text)), kPromptOk | kPromptIconWarning);
        return nullptr;
    }
    // Done after the checks above, so a refused type or being online costs no open document.
    if (!CloseAllDocuments()) return nullptr;
    auto window = std::make_unique<CSiltaDocumentWindow>(*this, KindOf(kind), ++untitled_);
    // The earlier documents are closed by now; a new one of the same kind keeps the client from
    // standing without any. The failed file does not join the recent list.
    if (!window->Open(std::filesystem::path(text))) return NewDocument(KindOf(kind));
    CSiltaDocumentWindow* shown = ShowDocument(std::move(window));
    AddRecentFile(*shown);
    return shown;
}

void CSiltaApp::AddRecentFile(const CSiltaDocumentWindow& window) {
    const std::filesystem::path path = window.PathName();
    // A document that was never saved has no path and nothing to remember.
    if (path.empty()) return;
    recentFiles_.Add(path.u16string());
    if (frame_) frame_->UpdateRecentMenus();
}

// Works from the last document to the first, asking each one just before it closes. With three
// open and a refusal at the second, the third is already gone and the other two stay; the caller
// gets false.
bool CSiltaApp::CloseAllDocuments() {
    while (!documents_.empty()) {
        CSiltaDocumentWindow& window = *documents_.back();
        if (!window.SaveModified()) return false;
        CloseDocument(window);
    }
    return true;
}

// Takes the window out of the list and gives its ownership to the caller; dropping the result
// destroys the window. A window that is not listed gives null.
std::unique_ptr<CSiltaDocumentWindow> CSiltaApp::TakeDocument(CSiltaDocumentWindow& window) {
    const auto found = std::ranges::find_if(documents_, [&](const auto& w) { return w.get() == &window; });
    if (found == documents_.end()) return nullptr;
    // Moved out before the erase, which then removes an empty pointer and leaves the window alive.
    std::unique_ptr<CSiltaDocumentWindow> taken = std::move(*found);
    documents_.erase(found);
    return taken;
}

// The window is destroyed in here, so the caller must not touch the reference afterwards. The
// title and the commands are refreshed last, when the list no longer holds it.
void CSiltaApp::CloseDocument(CSiltaDocumentWindow& window) {
    window.OnCloseDocument();
    (void)TakeDocument(window);
    if (frame_) {
        frame_->UpdateTitle();
        frame_->UpdateCommandUi();
    }
}

// ---- Commands

bool CSiltaApp::OnCommand(uint32_t id) {
    // The handlers below rely on this check: the options, server options, user accounts and
    // special mode entries are called without a test, because an empty one makes its command
    // disabled.
    const std::optional<CSiltaCommandUi> ui = OnUpdateCommand(id);
    if (ui && !ui->enabled) return false;
    CSiltaDocumentWindow* document = ActiveDocumentWindow();
    if (id >= kCmdRecentMacroFirst && id <= kCmdRecentMacroLast) {
        // The distance from the first id is the index in the list: the first id gives entry 0.
        OnRecentMacroFile(id - kCmdRecentMacroFirst);
        return true;
    }
    if (id >= kCmdRecentFileFirst && id <= kCmdRecentFileLast) {
        // Kept in a string of its own, since a successful opening changes the list through
        // AddRecentFile.
        const std::u16string entry = recentFiles_.Entry(id - kCmdRecentFileFirst);
        if (!entry.empty()) OpenDocumentFile(ToQString(entry));
        return true;
    }
    switch (id) {
    case kCmdAbout: {
        CSiltaAboutDlg about(frame_.get());
        (void)RunDialog(about);
        return true;
    }
    case kCmdOptions:
        // True tells that the command was handled, even when the dialog was cancelled.
        if (!appDialogs_.options(options_)) return true;
        // Saved at once: a crash or a hang-up before the exit loses nothing.
        SaveOptionsOrSay();
        if (document) {
            // The document's commands hear of the new options first, and then its views are told
            // to refresh.
            document->Commands().OnNetworkEvent(kEventOptionsChanged);
            document->UpdateAllViews(nullptr, kHintOptionsChanged, nullptr);
        }
        return true;
    case kCmdFileNew:
        if (CloseAllDocuments()) NewDocument(CSiltaDocumentWindow::Kind::kScript);
        return true;
    case kCmdFileOpen: OnFileOpen(); return true;
    case kCmdFileClose:
        if (document && document->SaveModified()) CloseDocument(*document);
        return true;
    case kCmdFileSave:
    case kCmdFileSaveAs:
        // A cancelled or failed save returns false and leaves the recent list as it is.
        if (document && (id == kCmdFileSave ? document->OnFileSave() : document->OnFileSaveAs()))
            AddRecentFile(*document);
        return true;
    case kCmdAppExit:
        if (frame_) frame_->close();
        return true;
    case kCmdExport: OnExport(); return true;
    case kCmdLocalSettings: viewDialogs_.editLocalSettings(false, CSiltaDocTqs::kNoDevice); return true;
    case kCmdNetworkLocalSettings:
        if (document) viewDialogs_.editLocalSettings(true, document->Document().selectedDevice);
        return true;
    case kCmdSpecialMode: appDialogs_.specialMode(document ? &document->Document() : nullptr); return true;
    case kCmdServerOptions: appDialogs_.serverOptions(); return true;
    case kCmdUserAccounts: appDialogs_.userAccounts(); return true;
    case kCmdPutServerOnline: RunServerRequest(true); return true;
    case kCmdPutServerOffline: RunServerRequest(false); return true;
    case kCmdToggleLog: frame_->ShowLogBar(!frame_->LogBar().isVisible()); return true;
    case kCmdWindowSplit:
        if (document) document->Frame()->StartKeyboardSplit();
        return true;
    case kCmdToggleToolBar: frame_->MainToolBar().setVisible(!frame_->MainToolBar().isVisible()); return true;
    case kCmdToggleMatrixBar: frame_->MatrixBar().setVisible(!frame_->MatrixBar().isVisible()); return true;
    case kCmdToggleStatusBar: frame_->statusBar()->setVisible(!frame_->statusBar()->isVisible()); return true;
    default: break;
    }
    // Asked before the document, in the same order as in OnUpdateCommand, so that state and
    // handling of a command come from the same place.
    if (OnMacroWindowCommand(id)) return true;
    // From here on each command needs a document; false says that nobody handled it.
    if (!document) return false;
    CSiltaDocTqs& doc = document->Document();
    switch (id) {
    case kCmdMacroOpen: doc.OnOpenMacroFile(); return true;
    case kCmdMacroClose: doc.OnCloseMacroFile(); return true;
    case kCmdMacroSave: doc.OnSaveMacroFile(); return true;
    case kCmdMacroSaveAs: doc.OnSaveMacroFileAs(); return true;
    case kCmdMacroTriggers:
        if (doc.CanEditMacroTriggers()) doc.OnMacroTriggers();
        return true;
    default: return document->Commands().OnCommand(id);
    }
}

// Works out a command's state from the present data and keeps nothing. OnCommand uses it as its
// gate, so a condition changed here also decides whether the command runs.
std::optional<CSiltaCommandUi> CSiltaApp::OnUpdateCommand(uint32_t id) const {
    const CSiltaDocumentWindow* document = ActiveDocumentWindow();
    const bool online = IsOnline();
    const bool workstation = options_.WorkstationMode != 0;
    const auto enabled = [](bool on) { return CSiltaCommandUi{.enabled = on, .checked = false}; };
    if (id >= kCmdRecentMacroFirst && id <= kCmdRecentMacroLast)
        return enabled(!recentMacros_.Entry(id - kCmdRecentMacroFirst).empty());
    if (id >= kCmdRecentFileFirst && id <= kCmdRecentFileLast)
        return enabled(!online && !recentFiles_.Entry(id - kCmdRecentFileFirst).empty());
    switch (id) {
    case kCmdAbout:
    case kCmdAppExit: return enabled(true);
    case kCmdHelpTopics: return enabled(false);
    case kCmdOptions: return enabled(bool(appDialogs_.options));
    case kCmdFileNew:
    case kCmdFileOpen: return enabled(!online);
    case kCmdFileClose: return enabled(!online && document);
    case kCmdFileSave:
    case kCmdFileSaveAs:
    case kCmdExport: return enabled(document != nullptr);
    case kCmdLocalSettings: return enabled(!online && viewDialogs_.editLocalSettings);
    case kCmdNetworkLocalSettings: {
        if (!document || !viewDialogs_.editLocalSettings) return enabled(false);
        CSiltaDocTqs& doc = const_cast<CSiltaDocumentWindow*>(document)->Document();
        // Held through the returns below, so that the device found stays valid while its flag is
        // read.
        CSiltaNetworkLock lock(doc.network);
        const CSiltaDevice* device = doc.network.GetDevice(doc.selectedDevice);
        // Covers the case of no selected device as well as one the network does not have.
        if (!device) return enabled(false);
        if (!online) return enabled(true);
        const CSiltaPrivileges privileges = server_.Privileges();
        // Online, the device itself must be online, and the user must be an administrator or hold
        // the local settings right for that device. Offline, an existing device was enough.
        return enabled(device->onlineFlag != 0 &&
                       (privileges.IsAdministrator() ||
                        CSiltaPrivileges::HasRights(doc.selectedDevice, privileges, kRightLocalSettings)));
    }
    case kCmdSpecialMode: {
        if (!appDialogs_.specialMode) return enabled(false);
        if (!document) return enabled(true);
        CSiltaDocTqs& doc = const_cast<CSiltaDocumentWindow*>(document)->Document();
        CSiltaNetworkLock lock(doc.network);
        // Goes by the document network's own flag, not by the session; without a document the
        // command was enabled above.
        return enabled(doc.network.online == 0);
    }
    case kCmdServerOptions: return enabled(bool(appDialogs_.serverOptions));
    case kCmdUserAccounts: return enabled(!workstation && appDialogs_.userAccounts);
    case kCmdPutServerOnline:
    case kCmdPutServerOffline: return enabled(!online && !workstation);
    case kCmdWindowSplit: return enabled(document != nullptr && document->Frame() != nullptr);
    // The bars can be toggled at any time. The tick follows what is visible, and is off while
    // there is no frame.
    case kCmdToggleLog: return CSiltaCommandUi{true, frame_ && frame_->LogBar().isVisible()};
    case kCmdToggleToolBar: return CSiltaCommandUi{true, frame_ && frame_->MainToolBar().isVisible()};
    case kCmdToggleMatrixBar: return CSiltaCommandUi{true, frame_ && frame_->MatrixBar().isVisible()};
    case kCmdToggleStatusBar: return CSiltaCommandUi{true, frame_ && frame_->statusBar()->isVisible()};
    case kCmdMacroOpen:
    case kCmdMacroClose:
    case kCmdMacroSave:
    case kCmdMacroSaveAs: return enabled(document != nullptr);
    case kCmdMacroTriggers:
        return enabled(document != nullptr && appDialogs_.editTriggers &&
                       const_cast<CSiltaDocumentWindow*>(document)->Document().CanEditMacroTriggers());
    default: break;
    }
    // An empty answer means the id is not one of the macro windows' commands, and the document is
    // asked next.
    if (auto ui = OnUpdateMacroWindowCommand(id)) return ui;
    if (!document) return enabled(false);
    return const_cast<CSiltaDocumentWindow*>(document)->Commands().OnUpdateCommand(id);
}

void CSiltaApp::OnFileOpen() {
    const std::optional<QString> path = prompt_->OpenFileName(frame_.get(), {kOpenFilter});
    if (path) OpenDocumentFile(*path);
}

void CSiltaApp::OnExport() {
    CSiltaDocumentWindow* document = ActiveDocumentWindow();
    if (!document) return;
    std::filesystem::path proposed = ExportProposedPath(document->PathName());
    // Without a path to derive a name from, the document's title is proposed.
    if (proposed.empty()) proposed = document->Document().GetTitle();
    CSiltaSaveFileRequest request;
    request.defaultExtension = QStringLiteral("csv");
    request.fileName = ToQString(proposed.u16string());
    request.filter = QStringLiteral("CSV (Comma delimited) (*.csv)|*.csv||");
    const std::optional<QString> path = prompt_->SaveFileName(frame_.get(), request);
    if (!path) return;
    const CSiltaCSVExporter exporter(document->Document().GetTitle());
    const std::filesystem::path file(path->toStdU16String());
    if (!exporter.Export(file, document->Document().network)) {
        // Read straight after the failed export, because the calls that build the message may
        // change errno.
        const int error = errno;
        prompt_->Message(frame_.get(), ToQString(SaveFailureText(kCannotExport, file, error)),
                         kPromptOk | kPromptIconError);
    }
}

void CSiltaApp::OnRecentMacroFile(size_t index) {
    CSiltaDocumentWindow* document = ActiveDocumentWindow();
    const std::u16string entry = recentMacros_.Entry(index);
    if (!document || entry.empty()) return;
    CSiltaDocTqs& doc = document->Document();
    // The file already in use is not closed and loaded again.
    if (doc.GetMacroFilePath() == entry) return;
    doc.OnCloseMacroFile();
    (void)doc.LoadMacroFile(std::filesystem::path(entry), true);
}

void CSiltaApp::RunServerRequest(bool online) {
    if (online) {
        CSiltaSCommandSetServerOnline::CIn in;
        in.absentDevicesMode = 255;
        in.remember = 0;
        (void)in.Run({}, kRunnerOrdinary);
    } else {
        CSiltaSCommandSetServerOffline::CIn in;
        (void)in.Run({}, kRunnerOrdinary);
    }
}

// ---- ISiltaDocumentCommandHost

void CSiltaApp::StopSession() { (void)session_.Stop(); }

void CSiltaApp::ClearLog() {
    // Without a frame there is no log window, and the call does nothing.
    if (frame_) frame_->LogWindow().Clear();
}

void CSiltaApp::Log(const CSiltaLogMessage& message) {
    if (frame_) frame_->LogWindow().Receive(message);
}

bool CSiltaApp::OpenTriggerPort(const CSiltaTriggerSetup& triggers) { return triggers_.OpenTriggerPort(triggers); }

bool CSiltaApp::OpenTriggerMidiInput(const CSiltaTriggerSetup& triggers) {
    return triggers_.OpenTriggerMidiInput(triggers);
}

bool CSiltaApp::AskYesNo(std::u16string_view text) {
    // Anything other than a clear yes counts as no.
    return prompt_->Message(frame_.get(), ToQString(text), kPromptYesNo | kPromptIconQuestion) == PromptAnswer::kYes;
}

// ---- ISiltaMacroHost

void CSiltaApp::WriteTriggerScriptLines(const CSiltaTriggerSetup& triggers, std::u16string& out) const {
    AppendTriggerScriptLines(out, triggers);
}

void CSiltaApp::AddRecentMacroFile(const std::filesystem::path& path) {
    recentMacros_.Add(path.u16string());
    // The list is updated in any case; the menus are refreshed only when the frame exists.
    if (frame_) frame_->UpdateRecentMenus();
}

std::optional<std::filesystem::path> CSiltaApp::ChooseMacroFileToOpen() {
    const std::optional<QString> path = prompt_->OpenFileName(frame_.get(), {kMacroFilter});
    if (!path) return std::nullopt;
    return std::filesystem::path(path->toStdU16String());
}

std::optional<std::filesystem::path> CSiltaApp::ChooseMacroFileToSave(std::u16string_view name) {
    CSiltaSaveFileRequest request;
    request.defaultExtension = QStringLiteral("tqm");
    request.fileName = ToQString(name);
    request.filter = kMacroFilter;
    // Asks until a name is accepted or the operator cancels. A refused name is explained, and the
    // next round proposes it again with the macro file's extension, so it need not be typed anew.
    for (;;) {
        const std::optional<QString> path = prompt_->SaveFileName(frame_.get(), request);
        if (!path) return std::nullopt;
        const std::u16string chosen = path->toStdU16String();
        const std::u16string refusal = SaveNameRefusal(chosen, DocumentFileKind::kMacros);
        if (refusal.empty()) return std::filesystem::path(chosen);
        prompt_->Message(frame_.get(), ToQString(refusal), kPromptOk | kPromptIconWarning);
        request.fileName = ToQString(WithKindExtension(chosen, DocumentFileKind::kMacros));
    }
}

// Asks the window system for the keys held at this moment; the modifiers Qt remembers are those of
// the last event it handled.
bool CSiltaApp::IsAltKeyDown() const { return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier; }

CSiltaMacroRunState CSiltaApp::GetMacroRunState() const {
    // A copy of the state at the time of the call: it does not follow later changes, so ask again
    // before each use.
    return {.online = session_.IsRunning(), .privileges = server_.Privileges(), .guiEnableFlags = options_.GUIEnableFlags};
}

}  // namespace silta

namespace silta {

// ---- Floating level meters

bool CSiltaApp::FloatersShown() const { return floaters_ && floaters_->Shown(); }
// Like the two below, does nothing while there are no floaters, that is before InitInstance has
// made them.
void CSiltaApp::HideAllFloaters() {
    if (floaters_) floaters_->HideAllFloaters();
}
void CSiltaApp::SetFloatersSize(int sizeIndex) {
    // Whether the size was taken is not passed on to the caller.
    if (floaters_) (void)floaters_->SetFloatersSize(sizeIndex);
}
void CSiltaApp::SetFloatersTopmost(bool topmost) {
    if (floaters_) floaters_->SetFloatersTopmost(topmost);
}

}  // namespace silta
