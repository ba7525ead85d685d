#pragma once
// The client's main window: the MDI area with one sub-window per document, the menus,
// the main toolbar with the graphic-size selector, the status bar and the "Online mode
// log" dock. It is the process's post target: worker threads post to it, and it turns
// each message into a call of the active document's event handler and a view hint to
// that document's views, on the GUI thread.

#include <QMainWindow>
#include <QPointer>
#include <QSize>

#include <array>
#include <map>
#include <optional>

#include "client/core/app/dlg_bar_sizes.h"
#include "client/core/app/frame_messages.h"
#include "client/dialogs/communication_dialog.h"
#include "platform/post_target.h"

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace silta {

class CSiltaApp;
class CSiltaLogDlg;
class CSiltaMacroToolBar;
struct CSiltaMenuPopup;

class CSiltaMainFrame final : public QMainWindow, public IPostTarget, public ISiltaStatusBarText {
    Q_OBJECT
public:
    static constexpr int kDefaultSizeIndex = 4;
    static constexpr int kSizeEntries = 13;
    // The log dock's height until the operator sizes it.

    explicit CSiltaMainFrame(CSiltaApp& app);
    ~CSiltaMainFrame() override;

    // ---- IPostTarget: any thread.
    void Post(PostMessageId id, intptr_t wparam, intptr_t lparam) override;

    // ---- ISiltaStatusBarText.
    QString StatusBarText() const override;
    void SetStatusBarText(const QString& text) override;

    QMdiArea& MdiArea() const { return *mdi_; }
    CSiltaLogDlg& LogWindow() const { return *log_; }
    QDockWidget& LogBar() const { return *logBar_; }
    QToolBar& MainToolBar() const { return *toolBar_; }
    // Beside the main toolbar: shows or hides each ID in the selected device's matrix.
    QToolBar& MatrixBar() const { return *matrixBar_; }
    // Bar 0 holds Record and macros 1-8, bars 1-4 the next eight each.
    CSiltaMacroToolBar& MacroToolBar(size_t bar) const { return *macroBars_.at(bar); }
    // A macro button's caption (0-39); the bar resizes to its longest.
    void SetMacroCaption(uint32_t button, const QString& caption);
    // The Record button's text; image 9 (recording) checks it.
    void SetRecordButton(uint32_t image, const QString& text);
    // The caps-lock, num-lock and scroll-lock panes; empty where the platform gives none.
    QLabel* LockPane(size_t i) const { return lockPanes_.at(i); }
    // Reads the lock keys' state again (X11 only).
    void UpdateLockPanes();
    QComboBox& SizeCombo() const { return *sizeCombo_; }
    // The size selector's item data (0-12); the default while nothing is selected.
    int GetSizeIndex() const;
    void ShowLogBar(bool show);
    // The action of a command id (none when the frame has none).
    QAction* Action(uint32_t id) const;

    // Opens dropped files by the opening rules, in order.
    void OnDropFiles(const QStringList& paths);
    // Re-reads every command's enable and check state.
    void UpdateCommandUi();
    // The window title: the active document's, then "Siltavox".
    void UpdateTitle();
    // The recent-file entries of the menus.
    void UpdateRecentMenus();
    // Saves the bar layout and the size selection to the profile.
    void SaveLayout();

    // Handles one posted message now (the queued event's handler).
    void HandlePost(PostMessageId id, intptr_t wparam, intptr_t lparam);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    QMenu* BuildPopup(const CSiltaMenuPopup& popup);
    void BuildToolBar();
    void BuildLogBar();
    void BuildMacroToolBars();
    void BuildMatrixBar();
    void BuildLockPanes();
    void OnMacroMenuCommand(uint16_t command, uint32_t macroIndex);
    // "BarState-DlgBar141": read (defaults from the log's size, clamped to the screen),
    // applied to the dock, written back.
    void LoadLogBarSizes();
    // The kept size of the place the bar is in now; called whenever it moves.
    void ApplyLogBarSize();
    void SaveLogBarSizes();
    // The kept size a place has: floating, docked across the top or bottom, at a side.
    CSiltaBarSize& KeptLogBarSize();
    // A size the operator gave the bar where it is: a separator dragged, a floating
    // bar resized. Sizes that moves and the window give it are not kept.
    void KeepLogBarSize(QSize size);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A button pressed or released on the window itself, where its separators are: a
    // release that changed the docked bar's size is the operator sizing it.
    void OnLogBarMouse(const QEvent& event);
    void OnLogBarFloating(bool floating);
    QAction* MakeAction(uint32_t id, const QString& text);
    void OnSizeActivated(int index);
    void OnLogCommand(int id);
    void OnSubWindowActivated();

    CSiltaApp& app_;
    QMdiArea* mdi_;
    QToolBar* toolBar_ = nullptr;
    QToolBar* matrixBar_ = nullptr;
    QComboBox* sizeCombo_ = nullptr;
    QAction* sizeComboAction_ = nullptr;
    QAction* sizeButtonAction_ = nullptr;
    QDockWidget* logBar_ = nullptr;
    CSiltaLogDlg* log_ = nullptr;
    QLabel* statusText_ = nullptr;
    std::array<CSiltaMacroToolBar*, 5> macroBars_{};
    std::array<QLabel*, 3> lockPanes_{};
    CSiltaDlgBarSizes barSizes_;
    // Whether the log bar was on screen this session: only then is its size its own.
    bool logBarShown_ = false;
    // The docked bar's size when a mouse button went down on the window's separators.
    std::optional<QSize> logBarAtPress_;
    // While floating: the size applied on floating, and the size it has now.
    std::optional<QSize> floatApplied_;
    QSize floatNow_;
    // The kept size waits for the bar to show.
    bool applyOnShow_ = false;
    std::map<uint32_t, QAction*> actions_;
    std::vector<QMenu*> documentMenus_;
    QMenu* fileMenu_ = nullptr;
    QMenu* macrosMenu_ = nullptr;
    std::vector<QAction*> recentFileActions_;
    std::vector<QAction*> recentMacroActions_;
};

}  // namespace silta
