/*
 * Ties one document to its commands, its child frame and the application, and answers the calls
 * that the document and the views make on their hosts. The constructor creates the document and
 * its commands, Open reads a file into it, and Show builds the frame; calls that arrive before
 * Show find no window and skip it. Saving goes one of two ways by kind: a configuration document
 * saves itself, while a script is written here, with its name asked for when it has none. The
 * floaters are shared between documents and serve the one that bound them last.
 */
#include "client/window/frame/document_window.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cerrno>

#include "client/core/app/save_failure_text.h"
#include "client/core/dialogs/options_dialog_fields.h"
#include "client/core/document/legacy_save.h"
#include "client/widgets/prompt.h"
#include "client/window/frame/application.h"
#include "client/window/frame/child_frame.h"
#include "client/window/floaters/floaters.h"
#include "client/window/frame/main_frame.h"
#include "model/text/script_format.h"
#include "client/widgets/qt_text.h"

namespace silta {
namespace {

constexpr std::string_view kDocumentSettingsSection = "Settings";

uint32_t IconStyle(DocumentMessageIcon icon) {
    switch (icon) {
    case DocumentMessageIcon::kInformation: return kPromptIconInformation;
    case DocumentMessageIcon::kWarning: return kPromptIconWarning;
    case DocumentMessageIcon::kError: return kPromptIconError;
    case DocumentMessageIcon::kQuestion: return kPromptIconQuestion;
    }
    return kPromptIconInformation;
}

// An answer other than Yes or No counts as Cancel, the choice that stops what was asked about.
DocumentAnswer ToDocumentAnswer(PromptAnswer answer) {
    switch (answer) {
    case PromptAnswer::kYes: return DocumentAnswer::kYes;
    case PromptAnswer::kNo: return DocumentAnswer::kNo;
    default: return DocumentAnswer::kCancel;
    }
}

const QString kScriptFilter = QStringLiteral("Siltavox Script Files (*.tqs)|*.tqs|All Files (*.*)|*.*||");

}  // namespace

CSiltaDocumentWindow::CSiltaDocumentWindow(CSiltaApp& app, Kind kind, int untitledNumber)
    : app_(app), macroHost_(app, kept_), kind_(kind), untitledNumber_(untitledNumber) {
    const QPalette palette = QApplication::palette();
    // Packs a colour with red in the low byte: red 255, green 128, blue 0 gives 255 + 128 * 256 =
    // 33023.
    const auto bgr = [](const QColor& c) { return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16; };
    kept_.SetSystemColors(bgr(palette.color(QPalette::Button)), bgr(palette.color(QPalette::ButtonText)));
    // The floaters serve the document made last; its files' meters become windows.
    if (CSiltaFloaters* floaters = app.Floaters()) {
        // Binding takes the floaters from the document that had them, whose Floaters() returns
        // null from then on.
        floaters->Bind(this, &kept_);
        kept_.SetWindowSink(&macroHost_);
        (void)floaters->SetFloatersSize(GraphicSizeIndex());
        floaters->SetFloatersTopmost((app.Options().TopmostFlags & kTopmostFloaters) != 0);
    }
    app.SetMacroButtonsTopmost((app.Options().TopmostFlags & kTopmostMacroButtons) != 0);
    CSiltaDocumentLevelOptions levels;
    levels.levelSampling = uint8_t(app.Options().LevelSampling);
    levels.overrangeReadouts = uint8_t(app.Options().OverrangeReadouts);
    // The configuration document takes this object twice, once for each host role. Both kinds can
    // call back into it from here on, so the kept items and the macro host, declared earlier in
    // the class, must already exist.
    if (kind == Kind::kConfiguration)
        document_ = std::make_unique<CSiltaDocTqc>(*this, *this, levels);
    else
        document_ = std::make_unique<CSiltaDocTqs>(*this, levels);
    commands_ = std::make_unique<CSiltaDocumentCommands>(*document_, app.Options(), app, app.DocumentDialogs());
    // Nothing has been opened yet, so this gives the numbered title; Open replaces it once a file
    // has been read.
    TakeTitleFromPath();
}

CSiltaDocumentWindow::~CSiltaDocumentWindow() {
    // The floaters forget a document that goes (and close with it).
    if (CSiltaFloaters* floaters = app_.Floaters(); floaters != nullptr && floaters->Host() == this) floaters->Bind(nullptr);
    // The sink is macroHost_, which is destroyed before kept_ because it is declared after it; the
    // pointer must not outlive it.
    kept_.SetWindowSink(nullptr);
    // The views go before the document they show.
    if (subWindow_) {
        // Cleared before the delete, which takes the frame along: an update sent while the views
        // go then returns early in UpdateAllViews. The QPointer is null if the sub-window has
        // already been deleted elsewhere, so it is not deleted twice.
        frame_ = nullptr;
        delete subWindow_.data();
    }
}

bool CSiltaDocumentWindow::Open(const std::filesystem::path& path) {
    if (!document_->OnOpenDocument(path)) return false;
    TakeTitleFromPath();
    return true;
}

std::filesystem::path CSiltaDocumentWindow::PathName() const {
    // The cast holds because kind_ is const and decided in the constructor which class was
    // created. OnFileSave and OnFileSaveAs rely on the same rule.
    if (kind_ == Kind::kConfiguration) return static_cast<const CSiltaDocTqc&>(*document_).GetDocumentPath();
    return document_->GetPathName();
}

void CSiltaDocumentWindow::TakeTitleFromPath() {
    const std::filesystem::path path = PathName();
    // A path ending in studio.tqs gives "studio.tqs"; without a path, document number 3 is
    // "Siltavox 3".
    if (!path.empty())
        document_->SetTitle(path.filename().u16string());
    else
        document_->SetTitle(QStringLiteral("Siltavox %1").arg(untitledNumber_).toStdU16String());
}

void CSiltaDocumentWindow::Show(QMdiArea& area) {
    frame_ = new CSiltaChildFrame(*this);
    subWindow_ = area.addSubWindow(frame_, Qt::SubWindow | Qt::FramelessWindowHint);
    // The destructor deletes the sub-window, so closing it must not. Left on, the attribute would
    // take the frame away while frame_ still points to it.
    subWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
    subWindow_->setWindowTitle(ToQString(document_->GetTitle()));
    subWindow_->showMaximized();
    area.setActiveSubWindow(subWindow_);
    frame_->InitialUpdate();
}

void CSiltaDocumentWindow::OnCloseDocument() {
    commands_->OnCloseDocument();
    // The splitters are read while the frame still exists; the destructor is too late for that.
    if (frame_) frame_->SaveSplitterPositions();
}

bool CSiltaDocumentWindow::OnFileSave() {
    if (kind_ == Kind::kConfiguration) {
        const bool saved = static_cast<CSiltaDocTqc&>(*document_).OnFileSave();
        // Saving can change the path, as when a legacy file is saved as a script, so the title is
        // taken again.
        if (saved) TakeTitleFromPath();
        return saved;
    }
    // A script that has never been saved has no path to write to and needs a name first.
    if (document_->GetPathName().empty()) return OnFileSaveAs();
    const std::filesystem::path path = document_->GetPathName();
    if (document_->OnSaveDocument(path)) return true;
    // Read at once, before building the message can overwrite errno.
    const int error = errno;
    ShowMessage(SaveFailureText(kDocumentSaveFailed, path, error), DocumentMessageIcon::kError);
    return false;
}

bool CSiltaDocumentWindow::OnFileSaveAs() {
    if (kind_ == Kind::kConfiguration) {
        const bool saved = static_cast<CSiltaDocTqc&>(*document_).DoSave({}, true);
        if (saved) TakeTitleFromPath();
        return saved;
    }
    std::filesystem::path proposed = document_->GetPathName();
    // An untitled document proposes its title as the file name, for instance "Siltavox 3".
    if (proposed.empty()) proposed = document_->GetTitle();
    const std::optional<std::filesystem::path> path = AskScriptPath(proposed);
    if (!path) return false;
    if (!document_->OnSaveDocument(*path)) {
        const int error = errno;
        ShowMessage(SaveFailureText(kDocumentSaveFailed, *path, error), DocumentMessageIcon::kError);
        return false;
    }
    TakeTitleFromPath();
    return true;
}

std::optional<std::filesystem::path> CSiltaDocumentWindow::AskScriptPath(const std::filesystem::path& proposed) {
    CSiltaSaveFileRequest request;
    request.defaultExtension = ToQString(kScriptFileDefaultExtension);
    request.fileName = ToQString(proposed.u16string());
    request.filter = kScriptFilter;
    // Asks again until the name is accepted or the dialog is cancelled. A refused name comes back
    // as the next proposal with the script extension put on it, so the user can simply confirm it.
    for (;;) {
        const std::optional<QString> chosen = app_.Prompt().SaveFileName(app_.MainFrame(), request);
        if (!chosen) return std::nullopt;
        const std::u16string name = chosen->toStdU16String();
        const std::u16string refusal = SaveNameRefusal(name, DocumentFileKind::kScript);
        if (refusal.empty()) return std::filesystem::path(name);
        app_.Prompt().Message(app_.MainFrame(), ToQString(refusal), kPromptOk | kPromptIconWarning);
        request.fileName = ToQString(WithKindExtension(name, DocumentFileKind::kScript));
    }
}

// ---- ISiltaDocumentHost

void CSiltaDocumentWindow::SetModifiedFlag(bool modified) {
    // This member is the state that counts and the window just mirrors it, as the document can be
    // marked before Show has made a window.
    modified_ = modified;
    if (subWindow_) subWindow_->setWindowModified(modified);
}

void CSiltaDocumentWindow::SetShownTitle(std::u16string_view title) {
    // Qt replaces the "[*]" with an asterisk while the window is marked modified and removes it
    // otherwise; SetModifiedFlag depends on it being in the title.
    if (subWindow_) subWindow_->setWindowTitle(ToQString(title) + QStringLiteral("[*]"));
    if (CSiltaMainFrame* frame = app_.MainFrame()) frame->UpdateTitle();
}

void CSiltaDocumentWindow::ShowMessage(std::u16string_view text, DocumentMessageIcon icon) {
    app_.Prompt().Message(app_.MainFrame(), ToQString(text), kPromptOk | IconStyle(icon));
}

DocumentAnswer CSiltaDocumentWindow::AskYesNoCancel(std::u16string_view text) {
    return ToDocumentAnswer(
        app_.Prompt().Message(app_.MainFrame(), ToQString(text), kPromptYesNoCancel | kPromptIconQuestion));
}

bool CSiltaDocumentWindow::SaveModifiedByFramework() {
    // The autocalibration window marks the document only as it closes: its changes are
    // marked first so they are in the question, and it stays open should the answer be
    // Cancel (the document's close closes it).
    commands_->MarkAutocalibrateChanges();
    if (!modified_) return true;
    const QString question = QStringLiteral("Save changes to %1?").arg(ToQString(document_->GetTitle()));
    switch (app_.Prompt().Message(app_.MainFrame(), question, kPromptYesNoCancel | kPromptIconWarning)) {
    // A failed or cancelled save returns false, so the document stays open and its changes are not
    // lost.
    case PromptAnswer::kYes: return OnFileSave();
    case PromptAnswer::kNo: return true;
    default: return false;
    }
}

void CSiltaDocumentWindow::StoreAutoload(uint32_t autoload) {
    (void)app_.Profile().WriteDword(ProfileKey(kDocumentSettingsSection), "Autoload", autoload);
}

ISiltaMacroHost* CSiltaDocumentWindow::GetMacroHost() { return &macroHost_; }

// ---- ISiltaViewHost

void CSiltaDocumentWindow::UpdateAllViews(ISiltaView* sender, uint32_t hint, const CSiltaViewHintInfo* info) {
    // There is no frame before Show, nor while the destructor deletes the views.
    if (!frame_) return;
    // The sender is skipped because it made the change itself and would otherwise answer its own
    // update.
    for (ISiltaView* view : frame_->Views())
        if (view != sender) view->OnUpdate(sender, hint, info);
    // What the views changed (the selected device above all) enables other commands.
    if (CSiltaMainFrame* main = app_.MainFrame()) main->UpdateCommandUi();
}

void CSiltaDocumentWindow::ActivateView(ISiltaView& view) {
    // The view interface is not a widget class, hence the cast; a view that is not a widget has no
    // focus to take.
    auto* widget = dynamic_cast<QWidget*>(&view);
    if (widget == nullptr) return;
    // The active view keeps the control it has focused: taking the focus itself would hand
    // it to the control it chose when it was last activated.
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && (focus == widget || widget->isAncestorOf(focus))) return;
    widget->setFocus(Qt::OtherFocusReason);
}

bool CSiltaDocumentWindow::SessionRunning() const { return app_.IsOnline(); }
void CSiltaDocumentWindow::WakeSession() { app_.WakeSession(); }
CSiltaPrivileges CSiltaDocumentWindow::Privileges() const { return app_.Server().Privileges(); }
const CSiltaOptions& CSiltaDocumentWindow::Options() const { return app_.Options(); }
int CSiltaDocumentWindow::GraphicSizeIndex() const {
    const CSiltaMainFrame* frame = app_.MainFrame();
    // Without a main frame the index is 4, which is "100%" in the main frame's size list.
    return frame ? frame->GetSizeIndex() : 4;
}
SettingsStore* CSiltaDocumentWindow::Profile() { return &app_.Profile(); }
CSiltaFloaters* CSiltaDocumentWindow::Floaters() {
    CSiltaFloaters* floaters = app_.Floaters();
    // Floaters bound to another document are not handed out, so RefreshFloaters and
    // ShowAllFloaters do nothing for a document that has lost them.
    return floaters != nullptr && floaters->Host() == this ? floaters : nullptr;
}
void CSiltaDocumentWindow::RefreshFloaters() {
    if (CSiltaFloaters* floaters = Floaters()) floaters->RefreshFloaters();
}
void CSiltaDocumentWindow::ShowAllFloaters() {
    if (CSiltaFloaters* floaters = Floaters()) floaters->ShowAllFloaters();
}
ISiltaPrompt& CSiltaDocumentWindow::Prompt() { return app_.Prompt(); }
const CSiltaViewDialogs& CSiltaDocumentWindow::Dialogs() const { return app_.ViewDialogs(); }

// ---- ISiltaLegacyDocumentHost

bool CSiltaDocumentWindow::PromptScriptFileName(ScriptSaveTitle, std::u16string& fileName) {
    // The name passed in is the proposal and is replaced by the chosen path; on Cancel it stays as
    // it was.
    const std::optional<std::filesystem::path> path = AskScriptPath(fileName);
    if (!path) return false;
    fileName = path->u16string();
    return true;
}

void CSiltaDocumentWindow::ShowWaitCursor(bool on) {
    // Qt stacks override cursors, so each call with true needs one with false, or the wait cursor
    // stays.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace silta
