#pragma once
// The online-mode log: the client's single log receiver, and the widget the main frame
// hosts in its "Online mode log" dock. Receive runs on any thread and only queues (under
// a leaf lock, so senders may hold the network lock) and posts "log changed"; the rows are
// touched on the GUI thread only, when the main frame calls OnLogChanged for that post.
//
// The main frame unregisters the window from every sender before destroying it.

#include <QWidget>

#include <cstdint>
#include <utility>

#include "client/core/session/log_message.h"
#include "client/core/session/log_window_entries.h"

class QMenu;

namespace silta {

class CSiltaListCtrl;
class CSiltaOptions;
class ISiltaPrompt;
class IPostTarget;
class SettingsStore;

class CSiltaLogDlg : public QWidget, public ILogReceiver {
    Q_OBJECT

public:
    // `profile` keeps the column widths (section "LogDialog"); none keeps nothing.
    // Posts go to `postTarget`, or to the process's main target when none is given.
    CSiltaLogDlg(ISiltaPrompt& prompt, SettingsStore* profile, IPostTarget* postTarget = nullptr,
                 QWidget* parent = nullptr);
    ~CSiltaLogDlg() override;

    // Any thread.
    void Receive(const CSiltaLogMessage& message) override;

    // ---- GUI thread.
    // The main frame's handler of the "log changed" post (wparam: its pop-up request):
    // moves the queue into the list; true when the log bar is to be shown, that is some
    // entry asked to come to the front and AutoPopUpLog is 1.
    [[nodiscard]] bool OnLogChanged(intptr_t popUpRequest, const CSiltaOptions& options);
    // Moves every queued entry into the list, keeping its last 512 rows; true when some
    // entry moved asked to come to the front.
    bool Flush();
    // Drops the queued entries and every row.
    void Clear();
    // Going online: clears the log when AutoClearLog is set.
    void OnGoingOnline(const CSiltaOptions& options);
    // Asks for a file name and writes the rows to it.
    void OnSave();
    // Stores the column widths in the profile; the main frame calls it with the other
    // settings of its close, so a failed write is said with them.
    void SaveColumnWidths();

    CSiltaListCtrl& List() const { return *list_; }
    size_t QueuedCount() const { return queue_.Size(); }
    // For tests: the clock of the time stamps; set before any Receive (senders call it
    // on their own threads).
    void SetClock(LogClock clock) { clock_ = std::move(clock); }
    // The "LogCommands" popup, built once.
    QMenu& CommandsMenu();

signals:
    // A command the main frame carries out: kCmdLogHide from the popup, and the keys of
    // accelerator table 160 (log_window_commands.h).
    void commandRequested(int id);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitColumns();
    bool TranslateAccelerator(const QKeyEvent& key);

    ISiltaPrompt& prompt_;
    SettingsStore* profile_;
    IPostTarget* postTarget_;
    LogClock clock_ = LocalTimeNow;
    CSiltaLogPendingQueue queue_;
    CSiltaListCtrl* list_;
    QMenu* menu_ = nullptr;
};

}  // namespace silta
