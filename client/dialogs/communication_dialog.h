#pragma once
// "Connecting to Siltavox...": the modal dialog behind which an offline request runs on a
// worker thread. The worker never touches a widget: it ends by queueing its result to the
// dialog, which waits for the thread, stays up at least 1200 ms in all and then ends with
// that result. Meanwhile pane 0 of the main frame's status bar reads
// "Connecting to Siltavox..." and gets its text back afterwards.

#include <QDialog>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "client/dialogs/communication_dialog_clock.h"

class QLabel;

namespace silta {

// The status bar text that the dialog saves, replaces and restores (the main frame's).
class ISiltaStatusBarText {
public:
    virtual ~ISiltaStatusBarText() = default;
    virtual QString StatusBarText() const = 0;
    virtual void SetStatusBarText(const QString& text) = 0;
};

class CSiltaCommunicationDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kMinimumDisplay{1200};

    // `clock` none: the steady clock. `statusBar` none: no status bar to tell.
    explicit CSiltaCommunicationDlg(QWidget* parent = nullptr, ISiltaDisplayClock* clock = nullptr,
                                    ISiltaStatusBarText* statusBar = nullptr);
    // Waits for a worker still running: the work refers to the caller's data.
    ~CSiltaCommunicationDlg() override;
    CSiltaCommunicationDlg(const CSiltaCommunicationDlg&) = delete;
    CSiltaCommunicationDlg& operator=(const CSiltaCommunicationDlg&) = delete;

    void SetStatusBar(ISiltaStatusBarText* statusBar) { statusBar_ = statusBar; }

    // The progress run: `work` on a worker thread of its own behind this modal dialog.
    // The work's result; none, with nothing run or shown, when no thread could be
    // started or a run is already going on.
    std::optional<bool> Run(std::function<bool()> work);

    // The same without the modal loop: starts `work` and opens the dialog; it ends itself
    // with finished(1) or finished(0) for the work's result. False as Run's none.
    [[nodiscard]] bool Open(std::function<bool()> work);

    // A worker started and the dialog not yet ended.
    bool IsRunning() const { return running_; }

protected:
    // Escape and the close box do not end it while the work runs: the caller's data would
    // be read while the worker still writes it.
    void reject() override;

private:
    [[nodiscard]] bool Start(std::function<bool()> work);
    void OnRequestDone(bool result);
    void Finish(bool result);
    void JoinWorker();

    ISiltaDisplayClock* clock_;
    ISiltaStatusBarText* statusBar_;
    QLabel* text_ = nullptr;
    std::thread worker_;
    ISiltaDisplayClock::TimePoint started_{};
    QString savedStatusText_;
    bool running_ = false;
};

}  // namespace silta
