/*
 * Builds the main window's menus, toolbars, log bar and status bar and connects them to the
 * application object. Menus and the main toolbar share one action per command id through
 * MakeAction; a click goes to the application's OnCommand, and UpdateCommandUi then reads back
 * which commands are enabled and checked. Messages sent with Post arrive later in event, and
 * HandlePost passes them to the log, to a macro or to the active document and its views. The
 * constructor builds the bars before restoring their stored layout, and closeEvent saves that
 * layout once the documents have closed.
 */
#include "client/window/frame/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include <memory>

#include "client/core/session/log_window_commands.h"
#include "client/core/app/main_menu.h"
#include "client/core/app/recent_file_text.h"
#include "client/core/document/document_commands_ids.h"
#include "client/core/document/open_rules.h"
#include "client/core/app/view_hints.h"
#include "client/widgets/prompt.h"
#include "client/window/frame/application.h"
#include "client/window/log/log_window.h"
#include "client/window/floaters/macro_toolbars.h"
#include "client/window/frame/post_event.h"
#include "client/window/frame/toolbar_icons.h"
#include "platform/settings_store.h"
#include "client/widgets/qt_text.h"

namespace silta {
namespace {

constexpr std::string_view kToolBarSection = "MainToolBar";
constexpr std::string_view kBarStateSection = "BarState";
constexpr const char16_t* kSizeTexts[] = {u"50%",  u"63%",  u"75%",  u"88%",  u"100%", u"113%", u"125%",
                                          u"138%", u"150%", u"163%", u"175%", u"188%", u"200%"};

// "&Open...\tCtrl+O": the text, and the shortcut after the tab.
std::pair<QString, QKeySequence> SplitMenuText(std::u16string_view text) {
    const QString all = ToQString(text);
    const qsizetype tab = all.indexOf(u'\t');
    // Without a tab the key sequence is empty, which tells BuildPopup to set no shortcut.
    if (tab < 0) return {all, {}};
    return {all.left(tab), QKeySequence::fromString(all.mid(tab + 1), QKeySequence::PortableText)};
}

// Decides which actions can carry a check mark. UpdateCommandUi skips the checked state of an
// action that is not checkable, so a new toggle command has to be listed here for its mark to
// show.
bool IsCheckCommand(uint32_t id) {
    if (IsMatrixToggleCommand(id)) return true;
    switch (id) {
    case kCmdOnlineMode:
    case kCmdServerOnline:
    case kCmdToggleLog:
    case kCmdMacroToolbar:
    case kCmdMacroToolbarBank0:
    case kCmdMacroToolbarBank0 + 1:
    case kCmdMacroToolbarBank0 + 2:
    case kCmdMacroToolbarBank0 + 3:
    case kCmdMacroButtons:
    case kCmdFloatingMeters:
    case kCmdRecordMacro:
    case kCmdToggleToolBar:
    case kCmdToggleMatrixBar:
    case kCmdToggleStatusBar: return true;
    default: return false;
    }
}

// The main toolbar's buttons in order; 0 is a separator, kCmdGraphicsSize the selector.
constexpr uint32_t kToolBarButtons[] = {kCmdFileNew,    kCmdFileOpen,      kCmdFileSave,  0,
                                        kCmdSend,       kCmdReceive,       0,             kCmdOnlineMode,
                                        0,              kCmdSetMultiple,   kCmdConfiguration, kCmdOptions,
                                        kCmdGraphicsSize, 0,               kCmdToggleLog};

// Tool tips of the toolbar's buttons.
QString ToolTipOf(uint32_t id) {
    switch (id) {
    case kCmdFileNew: return QStringLiteral("New");
    case kCmdFileOpen: return QStringLiteral("Open");
    case kCmdFileSave: return QStringLiteral("Save");
    case kCmdSend: return QStringLiteral("Send");
    case kCmdReceive: return QStringLiteral("Receive");
    case kCmdOnlineMode: return QStringLiteral("Online Mode");
    case kCmdSetMultiple: return QStringLiteral("Multiple Channels");
    case kCmdConfiguration: return QStringLiteral("Configuration");
    case kCmdOptions: return QStringLiteral("Options");
    case kCmdGraphicsSize: return QStringLiteral("Size");
    case kCmdToggleLog: return QStringLiteral("Log");
    default: return {};
    }
}

}  // namespace

CSiltaMainFrame::CSiltaMainFrame(CSiltaApp& app) : app_(app), mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Siltavox"));
    setCentralWidget(mdi_);
    mdi_->setViewMode(QMdiArea::SubWindowView);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &CSiltaMainFrame::OnSubWindowActivated);
    setAcceptDrops(true);

    // The menus come first because MakeAction keeps the action it made first: a command that is
    // also on the toolbar gets its menu text, and the toolbar reuses it.
    BuildMenus();
    BuildToolBar();
    BuildMatrixBar();
    BuildMacroToolBars();
    BuildLogBar();
    statusText_ = new QLabel(QStringLiteral("Ready"), this);
    statusBar()->addWidget(statusText_, 1);
    BuildLockPanes();

    // The kept sizes must be loaded before the state is restored: restoring can move the log bar,
    // and its dockLocationChanged handler then applies a size.
    LoadLogBarSizes();
    // Qt finds the bars again by object name, so they must exist by now, and renaming one loses
    // its stored place. Without a stored state the layout stays as built.
    if (const auto state = app_.Profile().ReadBinary(ProfileKey(kBarStateSection), "State"))
        restoreState(QByteArray(reinterpret_cast<const char*>(state->data()), qsizetype(state->size())));
    // The window's own state leaves out the status bar.
    if (const auto shown = app_.Profile().ReadDword(ProfileKey(kBarStateSection), "StatusBar"))
        statusBar()->setVisible(*shown != 0);
    ApplyLogBarSize();
    UpdateRecentMenus();
    UpdateCommandUi();
}

CSiltaMainFrame::~CSiltaMainFrame() {
    // Hiding the children while they go must not update menus that are already gone.
    disconnect(logBar_, nullptr, this, nullptr);
    logBar_->removeEventFilter(this);
    // The base class deletes the child widgets after this class's members are gone, so a late
    // signal would reach an action map and menu list that no longer exist.
    disconnect(mdi_, nullptr, this, nullptr);
}

// ---- Posts

void CSiltaMainFrame::Post(PostMessageId id, intptr_t wparam, intptr_t lparam) {
    // The event queue takes ownership, hence the release. postEvent may be called from another
    // thread; the message is then handled in the thread of this window, after the call has
    // returned.
    QCoreApplication::postEvent(this, std::make_unique<CSiltaPostEvent>(id, wparam, lparam).release());
}

bool CSiltaMainFrame::event(QEvent* event) {
    if (event->type() == CSiltaPostEvent::kType) {
        const auto& post = static_cast<const CSiltaPostEvent&>(*event);
        HandlePost(post.id, post.wparam, post.lparam);
        return true;
    }
    // A press is passed on before QMainWindow handles it and a release after, so around the drag
    // of a dock separator OnLogBarMouse sees the layout first as it was and then as the drag left
    // it.
    if (event->type() == QEvent::MouseButtonPress) OnLogBarMouse(*event);
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::MouseButtonRelease) OnLogBarMouse(*event);
    return handled;
}

void CSiltaMainFrame::HandlePost(PostMessageId id, intptr_t wparam, intptr_t lparam) {
    const CSiltaFrameAction action = RouteFrameMessage(id, wparam, lparam);
    CSiltaDocumentWindow* document = app_.ActiveDocumentWindow();
    switch (action.kind) {
    // Nothing was routed, so the command states are not read again either.
    case CSiltaFrameAction::Kind::kNone: return;
    case CSiltaFrameAction::Kind::kLogChanged:
        // The log fills even without a document.
        if (log_->OnLogChanged(action.popUp ? 1 : 0, app_.Options())) ShowLogBar(true);
        // Skips the command update at the end; if the bar has just appeared, its visibilityChanged
        // handler does that.
        return;
    case CSiltaFrameAction::Kind::kTriggerMacro:
        // Without a document the macro request is dropped, but the commands are still updated.
        if (document) document->Document().ExecuteMacro(action.macro, true);
        break;
    case CSiltaFrameAction::Kind::kDocumentEvent:
        if (!document) return;
        // The commands see the event before the views do, so the views draw what the commands have
        // already changed. The same code then serves the views as their hint.
        document->Commands().OnNetworkEvent(action.code);
        if (action.withObject) {
            // Lives on the stack just for the call below; a view that needs the slot or channel
            // later must copy them.
            const CSiltaChannelSettingsUpdateInfo info(action.slot, action.channel);
            document->UpdateAllViews(nullptr, action.code, &info);
        } else {
            document->UpdateAllViews(nullptr, action.code, nullptr);
        }
        break;
    }
    UpdateCommandUi();
}

// ---- Status bar

QString CSiltaMainFrame::StatusBarText() const { return statusText_->text(); }
void CSiltaMainFrame::SetStatusBarText(const QString& text) { statusText_->setText(text); }

// ---- Menus and commands

QAction* CSiltaMainFrame::MakeAction(uint32_t id, const QString& text) {
    // One action per id: a second request returns the first action and ignores the new text. Menu
    // and toolbar thus share enabled state, check mark and shortcut.
    auto it = actions_.find(id);
    if (it != actions_.end()) return it->second;
    auto* action = new QAction(text, this);
    action->setData(uint(id));
    action->setCheckable(IsCheckCommand(id));
    action->setIcon(ToolBarIcon(id));
    action->setIconVisibleInMenu(false);
    connect(action, &QAction::triggered, this, [this, action, id] {
        // A check shows the state, not the click: Online Mode stays clear while going online asks.
        if (action->isCheckable())
            if (const std::optional<CSiltaCommandUi> ui = app_.OnUpdateCommand(id)) action->setChecked(ui->checked);
        app_.OnCommand(id);
        // Running the command may have changed other commands, and this one's own check mark, so
        // they are read again.
        UpdateCommandUi();
    });
    actions_.emplace(id, action);
    return action;
}

QAction* CSiltaMainFrame::Action(uint32_t id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* CSiltaMainFrame::BuildPopup(const CSiltaMenuPopup& popup) {
    QMenu* menu = menuBar()->addMenu(ToQString(popup.text));
    // Adds the block of recent entries, with ids counting up from the first one, and a separator
    // after it. The separator goes into the list last, and UpdateRecentMenus relies on finding it
    // there.
    const auto addRecent = [&] {
        if (popup.recent == RecentList::kNone) return;
        std::vector<QAction*>& list = popup.recent == RecentList::kFiles ? recentFileActions_ : recentMacroActions_;
        const uint32_t first = popup.recent == RecentList::kFiles ? kCmdRecentFileFirst : kCmdRecentMacroFirst;
        for (uint32_t i = 0; i < CSiltaApp::kRecentFiles; ++i) {
            QAction* action = MakeAction(first + i, QString());
            menu->addAction(action);
            list.push_back(action);
        }
        list.push_back(menu->addSeparator());
    };
    for (size_t i = 0; i < popup.entries.size(); ++i) {
        // recentAt is the index of the entry the recent block stands before.
        if (i == popup.recentAt) addRecent();
        const CSiltaMenuEntry& entry = popup.entries[i];
        QAction* action = nullptr;
        if (entry.id == 0) {
            action = menu->addSeparator();
        } else {
            const auto [text, keys] = SplitMenuText(entry.text);
            action = MakeAction(entry.id, text);
            if (!keys.isEmpty()) action->setShortcut(keys);
            menu->addAction(action);
        }
        // Set on separators as well, so they vanish along with the entries around them;
        // UpdateCommandUi reads the property.
        if (entry.documentOnly) action->setProperty("documentOnly", true);
    }
    // The loop does not reach a position at or past the end: with 5 entries and recentAt 5 it
    // stops at 4, and the block is added here.
    if (popup.recentAt >= popup.entries.size()) addRecent();
    // States can have changed since the last command, so they are read again just before the menu
    // opens.
    connect(menu, &QMenu::aboutToShow, this, &CSiltaMainFrame::UpdateCommandUi);
    if (popup.documentOnly) documentMenus_.push_back(menu);
    return menu;
}

void CSiltaMainFrame::BuildMenus() {
    for (const CSiltaMenuPopup& popup : kMainMenu) {
        QMenu* menu = BuildPopup(popup);
        if (popup.recent == RecentList::kFiles) fileMenu_ = menu;
        if (popup.recent == RecentList::kMacroFiles) macrosMenu_ = menu;
    }
    // Keys without a menu entry: the page accelerators.
    for (const auto& [id, keys] : {std::pair{uint32_t(kCmdNextPage), "Ctrl+PgDown"},
                                   std::pair{uint32_t(kCmdPreviousPage), "Ctrl+PgUp"}}) {
        QAction* action = MakeAction(id, QString());
        action->setShortcut(QKeySequence::fromString(QString::fromLatin1(keys), QKeySequence::PortableText));
        // A shortcut works only if its action belongs to a widget. These two are in no menu, so
        // the window itself takes them.
        addAction(action);
    }
}

void CSiltaMainFrame::UpdateRecentMenus() {
    const auto fill = [](std::vector<QAction*>& actions, const CSiltaRecentFileList& list) {
        // The last action is the block's separator.
        bool any = false;
        // Written as i + 1 < size because size - 1 would wrap to a huge number for an empty list.
        for (size_t i = 0; i + 1 < actions.size(); ++i) {
            const std::u16string entry = list.Entry(i);
            // Unused places are hidden, not removed, so the actions and their ids stay fixed for
            // the life of the window.
            actions[i]->setVisible(!entry.empty());
            if (entry.empty()) continue;
            any = true;
            // Long paths shortened alike in both lists; a cut path opens nothing.
            QString shown = ToQString(AbbreviateRecentPath(entry));
            // A single ampersand would become a keyboard mnemonic and disappear: "R&B.tqs" in
            // first place turns into "&1 R&&B.tqs", and the menu shows the name as it is.
            shown.replace(u'&', QStringLiteral("&&"));
            // The path is filled in last, so a "%1" inside a file name is not taken for a place to
            // fill.
            actions[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        }
        if (!actions.empty()) actions.back()->setVisible(any);
    };
    fill(recentFileActions_, app_.RecentFiles());
    fill(recentMacroActions_, app_.RecentMacroFiles());
}

void CSiltaMainFrame::UpdateCommandUi() {
    const bool haveDocument = app_.ActiveDocumentWindow() != nullptr;
    // Hides whole menus that need a document; the next loop does the same for single entries in
    // the menus that stay.
    for (QMenu* menu : documentMenus_) menu->menuAction()->setVisible(haveDocument);
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->property("documentOnly").toBool()) action->setVisible(haveDocument);
    for (const auto& [id, action] : actions_) {
        const std::optional<CSiltaCommandUi> ui = app_.OnUpdateCommand(id);
        // No answer means the application has nothing to say about this id, and the action keeps
        // its state.
        if (!ui) continue;
        action->setEnabled(ui->enabled);
        if (action->isCheckable()) action->setChecked(ui->checked);
    }
    // The selector is a widget and not an action, so the loop above misses it. Here no answer
    // disables it.
    if (sizeCombo_) {
        const std::optional<CSiltaCommandUi> ui = app_.OnUpdateCommand(kCmdGraphicsSize);
        sizeCombo_->setEnabled(ui && ui->enabled);
    }
}

// ---- Main toolbar

void CSiltaMainFrame::BuildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Siltavox"));
    toolBar_->setObjectName(QStringLiteral("MainToolBar"));
    toolBar_->setIconSize(QSize(16, 16));
    sizeCombo_ = new QComboBox(toolBar_);
    sizeCombo_->setObjectName(QStringLiteral("GraphicSize"));
    sizeCombo_->setToolTip(QStringLiteral("Set graphics size"));
    for (int i = 0; i < kSizeEntries; ++i) sizeCombo_->addItem(QString::fromUtf16(kSizeTexts[i]), i);
    // A stored index past the last entry selects nothing. The comparison is unsigned, so a value
    // such as 0xFFFFFFFF fails it too and does not slip through as -1. GetSizeIndex then returns
    // the default.
    const uint32_t stored =
        app_.Profile().ReadDword(ProfileKey(kToolBarSection), "GraficSize").value_or(kDefaultSizeIndex);
    sizeCombo_->setCurrentIndex(stored < uint32_t(kSizeEntries) ? int(stored) : -1);
    // activated fires when the user picks an entry, not when code sets the index, so restoring the
    // size above sends no command.
    connect(sizeCombo_, &QComboBox::activated, this, &CSiltaMainFrame::OnSizeActivated);

    for (uint32_t id : kToolBarButtons) {
        if (id == 0) {
            toolBar_->addSeparator();
        } else if (id == kCmdGraphicsSize) {
            // A widget in a toolbar is shown and hidden through the action addWidget returns, so
            // that is what has to be kept.
            sizeComboAction_ = toolBar_->addWidget(sizeCombo_);
            // Docked vertically the selector becomes a button that opens the size dialog.
            sizeButtonAction_ = MakeAction(kCmdGraphicsSize, ToolTipOf(id));
            toolBar_->insertAction(sizeComboAction_, sizeButtonAction_);
            // The bar starts out horizontal, with the selector showing. A restored vertical
            // position reaches the handler below, which swaps the two.
            sizeButtonAction_->setVisible(false);
        } else {
            QAction* action = MakeAction(id, ToolTipOf(id));
            // An action built earlier with no text would leave its button without a name; one that
            // has a menu text keeps it.
            if (action->text().isEmpty()) action->setText(ToolTipOf(id));
            toolBar_->addAction(action);
        }
    }
    connect(toolBar_, &QToolBar::orientationChanged, this, [this](Qt::Orientation orientation) {
        const bool horizontal = orientation == Qt::Horizontal;
        sizeComboAction_->setVisible(horizontal);
        sizeButtonAction_->setVisible(!horizontal);
    });
}

int CSiltaMainFrame::GetSizeIndex() const {
    const QVariant data = sizeCombo_->currentData();
    // With nothing selected the data is invalid, and the default size is used.
    return data.isValid() ? data.toInt() : kDefaultSizeIndex;
}

void CSiltaMainFrame::OnSizeActivated(int index) {
    // Without a document the choice remains in the selector and no command is run.
    if (CSiltaDocumentWindow* document = app_.ActiveDocumentWindow())
        document->Commands().OnGraphicsSizeSelected(sizeCombo_->itemData(index).toInt());
}

// ---- Log bar

void CSiltaMainFrame::BuildLogBar() {
    logBar_ = new QDockWidget(QStringLiteral("Online mode log"), this);
    logBar_->setObjectName(QStringLiteral("LogBar"));
    logBar_->setAllowedAreas(Qt::AllDockWidgetAreas);
    log_ = new CSiltaLogDlg(app_.Prompt(), &app_.Profile(), this, logBar_);
    logBar_->setWidget(log_);
    addDockWidget(Qt::BottomDockWidgetArea, logBar_);
    connect(log_, &CSiltaLogDlg::commandRequested, this, &CSiltaMainFrame::OnLogCommand);
    // Each place the bar goes to gives it the size kept for that place.
    connect(logBar_, &QDockWidget::topLevelChanged, this, &CSiltaMainFrame::OnLogBarFloating);
    connect(logBar_, &QDockWidget::dockLocationChanged, this, [this] { ApplyLogBarSize(); });
    logBar_->installEventFilter(this);
    connect(logBar_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // A bar hidden at start-up takes its kept size when first shown.
        if (visible && !logBarShown_) {
            logBarShown_ = true;
            ApplyLogBarSize();
        }
        // Showing or hiding the bar can change commands such as the log toggle, also when the user
        // closes it with its own button.
        UpdateCommandUi();
    });
}

void CSiltaMainFrame::ShowLogBar(bool show) { logBar_->setVisible(show); }

void CSiltaMainFrame::OnLogCommand(int id) {
    // Hiding concerns just this window and is done here; other commands from the log go the same
    // way as those from the menus.
    if (id == kCmdLogHide) {
        ShowLogBar(false);
        return;
    }
    app_.OnCommand(uint32_t(id));
    UpdateCommandUi();
}

// ---- Documents

void CSiltaMainFrame::OnSubWindowActivated() {
    // Qt also sends this signal when the last sub-window goes, which brings the plain title back.
    UpdateTitle();
    UpdateCommandUi();
}

void CSiltaMainFrame::UpdateTitle() {
    CSiltaDocumentWindow* document = app_.ActiveDocumentWindow();
    if (!document) {
        setWindowTitle(QStringLiteral("Siltavox"));
        return;
    }
    // The sub-window is maximised without a frame: its caption, with the macro file, shows here.
    setWindowTitle(QStringLiteral("Siltavox - ") + ToQString(document->Document().ShownTitle()));
}

void CSiltaMainFrame::OnDropFiles(const QStringList& paths) {
    // The whole drop is refused with one message, not one for each file.
    if (app_.IsOnline()) {
        app_.Prompt().Message(this, ToQString(kCannotOpenWhileOnline), kPromptOk | kPromptIconWarning);
        return;
    }
    activateWindow();
    // Whole paths: a cut path would name another file.
    for (const QString& path : paths) app_.OpenDocumentFile(path);
}

void CSiltaMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Without this acceptance Qt delivers no drop event, so a drag that carries no URLs is turned
    // away here.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CSiltaMainFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    // Links that are not local files are left out, since they have no path to open.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile());
    event->acceptProposedAction();
    OnDropFiles(paths);
}

void CSiltaMainFrame::closeEvent(QCloseEvent* event) {
    // False means that a document did not close, so the window stays and nothing is saved yet.
    if (!app_.CloseAllDocuments()) {
        event->ignore();
        return;
    }
    // The layout is taken while the window is still up, before the accepted event hides it.
    SaveLayout();
    // Said while the window is there to show it.
    app_.SaveSettingsForNextRun();
    app_.SaySettingsFailures(this);
    event->accept();
}

void CSiltaMainFrame::SaveLayout() {
    SettingsStore& profile = app_.Profile();
    SaveLogBarSizes();
    // For the status bar, isHidden below tells whether the bar itself was hidden; isVisible would
    // also be false whenever the window is not on screen.
    const QByteArray state = saveState();
    (void)profile.WriteBinary(ProfileKey(kBarStateSection), "State",
                              std::span(reinterpret_cast<const uint8_t*>(state.constData()), size_t(state.size())));
    (void)profile.WriteDword(ProfileKey(kBarStateSection), "StatusBar", statusBar()->isHidden() ? 0 : 1);
    // With no size selected the stored value is left as it is, so the default that GetSizeIndex
    // would return is not written over it.
    if (sizeCombo_->currentIndex() >= 0)
        (void)profile.WriteDword(ProfileKey(kToolBarSection), "GraficSize", uint32_t(GetSizeIndex()));
    LogWindow().SaveColumnWidths();
}

}  // namespace silta
