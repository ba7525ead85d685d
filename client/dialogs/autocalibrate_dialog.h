#pragma once
// "Autocalibrate": the modeless window that sets the input gains of chosen ranges cycle
// by cycle while online. The calibrator does the work; this window shows the rows and
// options, runs the timer and shows the messages once the network lock is released.

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

#include "client/core/dialogs/autocalibrator.h"
#include "client/core/document/document_commands_dialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace silta {

class CSiltaViewHintInfo;
class ISiltaPrompt;

// What the window asks of its document and application.
struct CSiltaAutocalibrateHooks {
    std::function<void(uint32_t hint, const CSiltaViewHintInfo* info)> updateViews;
    std::function<void()> wakeSession;  // the push thread sends the marked gains
    std::function<void()> close;        // the document closes the window
};

class CSiltaAutocalibrateDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kTicksPerCycle = 25;
    static constexpr int kTickMsPerSecond = 40;

    CSiltaAutocalibrateDlg(CSiltaAutocalibrateSetup& setup, CSiltaNetwork& network, CSiltaPrivileges user,
                           ISiltaPrompt& prompt, CSiltaAutocalibrateHooks hooks, QWidget* parent = nullptr);
    ~CSiltaAutocalibrateDlg() override;

    bool HasChanges() const { return changesForDocument_; }
    bool IsRunning() const { return calibrator_.IsRunning(); }
    // Stops a run (marks and calibrating flag cleared) without closing: every close path.
    // Without `notifyViews` no hint goes out: the document may be going away.
    void StopRun(bool notifyViews = true);

    QLineEdit& RangeEdit(int slot) { return *edits_[size_t(slot)]; }
    QPushButton& StartButton() { return *start_; }
    QPushButton& ResetButton() { return *reset_; }
    QPushButton& CloseButton() { return *closeButton_; }
    QLabel& StatusText() { return *status_; }
    QProgressBar& Progress() { return *progress_; }
    QComboBox& HeadroomList() { return *headroom_; }
    QComboBox& PeriodList() { return *period_; }
    QTimer& CycleTimer() { return *timer_; }
    // One timer tick, as the timer gives it.
    void Tick();

    // Enter: Start or Stop. Escape: stop, then the document closes the window.
    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnStartToggled(bool checked);
    void OnReset();
    void OnClose();
    void RunCycle();
    void ReturnToIdle();
    void ShowRows();
    AutocalibrateOptions CurrentOptions() const;
    void StartTimer();
    void ShowCheckFailure(AutocalibrateCheck check);

    CSiltaAutocalibrateSetup& setup_;
    CSiltaNetwork& network_;
    ISiltaPrompt& prompt_;
    CSiltaAutocalibrateHooks hooks_;
    CSiltaAutocalibrator calibrator_;
    std::array<QLineEdit*, kAutocalibrateRowCount> edits_{};
    std::array<QLabel*, kAutocalibrateRowCount> labels_{};
    QComboBox* headroom_;
    QComboBox* threshold_;
    QComboBox* period_;
    QComboBox* decrease_;
    QPushButton* start_;
    QPushButton* reset_;
    QPushButton* closeButton_;
    QProgressBar* progress_;
    QLabel* status_;
    QTimer* timer_;
    bool initializing_ = true;
    bool edited_ = false;
    bool changesForDocument_ = false;
};

// The document's hold on the window: dropping it stops a run and deletes the window
// once control is back in the event loop, so a close from the window's own button is
// safe.
class CSiltaAutocalibrateDialogHandle final : public ISiltaAutocalibrateDialog {
public:
    explicit CSiltaAutocalibrateDialogHandle(CSiltaAutocalibrateDlg* dialog) : dialog_(dialog) {}
    ~CSiltaAutocalibrateDialogHandle() override;
    bool HasChanges() const override { return dialog_ && dialog_->HasChanges(); }
    CSiltaAutocalibrateDlg* Dialog() const { return dialog_; }

private:
    QPointer<CSiltaAutocalibrateDlg> dialog_;
};

}  // namespace silta
