/*
 * Lets the user edit ranges and options and drives the calibrator through timed cycles. Typed text
 * goes straight to the calibrator, which decides what is enabled and whether a start is possible;
 * ShowRows copies that state back to the widgets. Checking Start starts the calibrator and the
 * timer, ticks fill the progress bar, and a full bar runs one cycle and restarts the timer.
 * Unchecking it, closing or dropping the handle goes through StopRun, while a failed check shows
 * its message and returns to idle. The setup and network are held by reference and must outlive
 * the window.
 */
#include "client/dialogs/autocalibrate_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "client/core/app/view_hints.h"
#include "client/core/document/client_network.h"
#include "client/widgets/name_validator.h"
#include "client/widgets/prompt.h"
#include "model/network/network.h"

namespace silta {
namespace {

// Must divide 100: Tick runs a cycle only when the bar stands at exactly 100, which a step of 3
// would miss (99, then 102). With 4, a bar takes 100 / 4 = 25 ticks.
constexpr int kProgressStep = 4;
constexpr int kRowsPerColumn = 8;

// Both ends of the range are included. The number itself is the item's data, so a choice is read
// back without parsing its text.
QComboBox* NumberList(QWidget* parent, const AutocalibrateListRange& range, const char* unit, const char* name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (int v = range.low; v <= range.high; ++v) list->addItem(QStringLiteral("%1 %2").arg(v).arg(QLatin1String(unit)), v);
    return list;
}

// A value that is not in the list gives index -1 and leaves nothing selected, which SelectedData
// reports as none.
void SelectByData(QComboBox& list, int value) { list.setCurrentIndex(list.findData(value)); }

// Without this test an empty selection would read as 0, which could pass for a real value.
std::optional<int> SelectedData(const QComboBox& list) {
    if (list.currentIndex() < 0) return std::nullopt;
    return list.currentData().toInt();
}

QString AutocalibrateText(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

}  // namespace

CSiltaAutocalibrateDlg::CSiltaAutocalibrateDlg(CSiltaAutocalibrateSetup& setup, CSiltaNetwork& network,
                                               CSiltaPrivileges user, ISiltaPrompt& prompt,
                                               CSiltaAutocalibrateHooks hooks, QWidget* parent)
    : QDialog(parent),
      setup_(setup),
      network_(network),
      prompt_(prompt),
      hooks_(std::move(hooks)),
      calibrator_(network, setup, user),
      headroom_(NumberList(this, kHeadroomList, "dB", "headroom")),
      threshold_(NumberList(this, kThresholdList, "dBFS", "ignorePeaks")),
      period_(NumberList(this, kPeriodList, "sec", "updatePeriod")),
      decrease_(NumberList(this, kDecreaseList, "dB", "gainDecrease")),
      start_(new QPushButton(QStringLiteral("Start"), this)),
      reset_(new QPushButton(QStringLiteral("Reset"), this)),
      closeButton_(new QPushButton(QStringLiteral("Close"), this)),
      progress_(new QProgressBar(this)),
      status_(new QLabel(QStringLiteral("Idle"), this)),
      timer_(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Autocalibrate"));
    setModal(false);

    auto* inputs = new QGroupBox(QStringLiteral("Inputs"), this);
    auto* inputsLayout = new QGridLayout(inputs);
    inputsLayout->addWidget(new QLabel(QStringLiteral("Range (e. g. 1-10, 12,14,15)"), inputs), 0, 0, 1, 6);
    for (int slot = 0; slot < kAutocalibrateRowCount; ++slot) {
        auto* label = new QLabel(QStringLiteral("ID %1").arg(slot + 1), inputs);
        auto* edit = new QLineEdit(inputs);
        edit->setObjectName(QStringLiteral("range%1").arg(slot + 1));
        KeepTypedNameSaveable(*edit);
        labels_[size_t(slot)] = label;
        edits_[size_t(slot)] = edit;
        // Slots run down a column of eight, and each such column takes two grid columns, label and
        // edit. Slot 9 gives 9 / 8 * 2 = 2 and 9 % 8 + 1 = 2: grid column 2, row 2. Row 0 holds
        // the heading.
        const int column = slot / kRowsPerColumn * 2;
        const int row = slot % kRowsPerColumn + 1;
        inputsLayout->addWidget(label, row, column);
        inputsLayout->addWidget(edit, row, column + 1);
        // Every change the dialog does not make itself (typed, pasted, set by a screen
        // reader); a read-only range (while calibrating) takes none.
        connect(edit, &QLineEdit::textChanged, this, [this, slot, edit](const QString& text) {
            // The constructor's own setText calls also arrive here; they must not count as edits
            // or write back to the calibrator.
            if (initializing_ || edit->isReadOnly()) return;
            calibrator_.SetRowText(slot, text.toStdU16String());
            start_->setEnabled(calibrator_.CanStart() || calibrator_.IsRunning());
            edited_ = true;
        });
    }

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    auto* optionsLayout = new QGridLayout(options);
    const std::pair<const char*, QComboBox*> lists[] = {{"Headroom", headroom_},
                                                        {"Ignore peaks below", threshold_},
                                                        {"Update period", period_},
                                                        {"Decrease gain on overrange", decrease_}};
    int row = 0;
    for (const auto& [text, list] : lists) {
        optionsLayout->addWidget(new QLabel(QString::fromLatin1(text), options), row, 0);
        optionsLayout->addWidget(list, row++, 1);
        // Qt emits activated only for a user's choice, even when the same item is picked again, so
        // that too counts as an edit.
        connect(list, &QComboBox::activated, this, [this] {
            if (!initializing_) edited_ = true;
        });
    }

    auto* statusGroup = new QGroupBox(QStringLiteral("Status"), this);
    auto* statusLayout = new QVBoxLayout(statusGroup);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    status_->setObjectName(QStringLiteral("status"));
    statusLayout->addWidget(progress_);
    statusLayout->addWidget(status_);

    start_->setCheckable(true);
    start_->setObjectName(QStringLiteral("start"));
    // A focused auto-default button takes Enter itself: on Reset or Close it would click that
    // button and the key would never reach keyPressEvent.
    start_->setAutoDefault(false);
    reset_->setAutoDefault(false);
    closeButton_->setAutoDefault(false);
    // Connected to toggled, not clicked, so that accept and reject, which change the button from
    // code, run the same path as the mouse.
    connect(start_, &QPushButton::toggled, this, &CSiltaAutocalibrateDlg::OnStartToggled);
    connect(reset_, &QPushButton::clicked, this, &CSiltaAutocalibrateDlg::OnReset);
    connect(closeButton_, &QPushButton::clicked, this, &CSiltaAutocalibrateDlg::OnClose);
    connect(timer_, &QTimer::timeout, this, &CSiltaAutocalibrateDlg::Tick);

    auto* side = new QVBoxLayout;
    side->addWidget(options);
    side->addWidget(statusGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(reset_);
    buttons->addWidget(closeButton_);
    side->addLayout(buttons);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(inputs, 1);
    layout->addLayout(side);

    SelectByData(*headroom_, int(setup_.headroom));
    SelectByData(*threshold_, setup_.ignorePeaksThreshold);
    SelectByData(*period_, int(setup_.updatePeriod));
    SelectByData(*decrease_, int(setup_.gainDecrease));
    // The order matters: the calibrator's rows get their texts first, the edits copy them, and the
    // rows are enabled and evaluated before ShowRows reads the result.
    calibrator_.LoadSetupTexts();
    for (int slot = 0; slot < kAutocalibrateRowCount; ++slot) {
        edits_[size_t(slot)]->setText(AutocalibrateText(calibrator_.Rows()[size_t(slot)].text));
    }
    calibrator_.EnableRows();
    calibrator_.EvaluateRows();
    ShowRows();
    initializing_ = false;
}

CSiltaAutocalibrateDlg::~CSiltaAutocalibrateDlg() { timer_->stop(); }

// Call this after each change of the running state or of the rows' enabling. During a run the
// edits become read-only but the lists are disabled. Start stays enabled then whatever the rows
// hold, since it is also the Stop button.
void CSiltaAutocalibrateDlg::ShowRows() {
    const bool running = calibrator_.IsRunning();
    for (int slot = 0; slot < kAutocalibrateRowCount; ++slot) {
        const bool enabled = calibrator_.Rows()[size_t(slot)].enabled;
        edits_[size_t(slot)]->setEnabled(enabled);
        labels_[size_t(slot)]->setEnabled(enabled);
        edits_[size_t(slot)]->setReadOnly(running);
    }
    for (QComboBox* list : {headroom_, threshold_, period_, decrease_}) list->setEnabled(!running);
    start_->setEnabled(running || calibrator_.CanStart());
}

// The setup's value and the list's range go along with each selection, so a list with nothing
// selected still has a number to work from.
AutocalibrateOptions CSiltaAutocalibrateDlg::CurrentOptions() const {
    return {uint32_t(AutocalibrateListValue(SelectedData(*headroom_), int(setup_.headroom), kHeadroomList)),
            AutocalibrateListValue(SelectedData(*threshold_), setup_.ignorePeaksThreshold, kThresholdList),
            uint32_t(AutocalibrateListValue(SelectedData(*period_), int(setup_.updatePeriod), kPeriodList)),
            uint32_t(AutocalibrateListValue(SelectedData(*decrease_), int(setup_.gainDecrease), kDecreaseList))};
}

// Seconds times 40 is the tick length in milliseconds: a period of 3 gives 120 ms, and 25 ticks of
// 120 ms make the 3000 ms of one cycle.
void CSiltaAutocalibrateDlg::StartTimer() { timer_->start(int(CurrentOptions().period) * kTickMsPerSecond); }

void CSiltaAutocalibrateDlg::OnStartToggled(bool checked) {
    if (!checked) {
        progress_->setValue(0);
        timer_->stop();
        // The run must end before ReturnToIdle, whose ShowRows asks IsRunning; otherwise the edits
        // would stay read-only and the lists disabled.
        StopRun();
        ReturnToIdle();
        return;
    }
    progress_->setValue(0);
    bool resetPeaks = false;
    // When this returns true no question is asked and the peaks are not reset. Otherwise any
    // answer but Yes still starts the run, without the reset.
    if (!TakeFirstAutocalibrateStart()) {
        resetPeaks = prompt_.Message(this, QStringLiteral("Reset calibrator?"), kPromptYesNo | kPromptIconQuestion) ==
                     PromptAnswer::kYes;
    }
    const AutocalibrateOptions options = CurrentOptions();
    // Edits reach HasChanges only through a start, and they do so even if the check below then
    // fails.
    if (edited_) changesForDocument_ = true;
    const AutocalibrateCheck check = calibrator_.Start(options, resetPeaks);
    if (check != AutocalibrateCheck::Ok) {
        ShowCheckFailure(check);
        return;
    }
    start_->setText(QStringLiteral("Stop"));
    status_->setText(QStringLiteral("Started"));
    ShowRows();
    // A hook may be unset, and calling an empty std::function throws, hence the test before each
    // call.
    if (hooks_.updateViews) hooks_.updateViews(kHintAutocalibrationState, nullptr);
    StartTimer();
}

// Serves a refused start and a failed cycle. The timer is stopped in both cases, so no tick can
// start another cycle while the message is open.
void CSiltaAutocalibrateDlg::ShowCheckFailure(AutocalibrateCheck check) {
    // The calibrator released the lock before this message.
    (void)prompt_.Message(this, AutocalibrateText(AutocalibrateCheckMessage(check)), kPromptOk | kPromptIconError);
    ReturnToIdle();
}

void CSiltaAutocalibrateDlg::Tick() {
    int value = progress_->value() + kProgressStep;
    // The bar doubles as the tick counter. After a full bar the next tick gives 104 and wraps to
    // 4, not 0, so later cycles take 25 ticks like the first.
    if (value > 100) value = kProgressStep;
    progress_->setValue(value);
    if (value == 100) RunCycle();
}

void CSiltaAutocalibrateDlg::RunCycle() {
    // Stopped during the cycle and restarted at the end, so the next period counts from the end of
    // this cycle. A failure returns with the timer still stopped.
    timer_->stop();
    const AutocalibrateOptions options = CurrentOptions();
    const AutocalibrateCheck check = calibrator_.RunCycle(options.headroom, options.decrease);
    if (check != AutocalibrateCheck::Ok) {
        if (hooks_.updateViews) hooks_.updateViews(kHintAutocalibrationState, nullptr);
        ShowCheckFailure(check);
        return;
    }
    if (hooks_.wakeSession) hooks_.wakeSession();
    // A completed cycle counts as a change for the document even when the user edited nothing.
    changesForDocument_ = true;
    if (hooks_.updateViews) {
        // Lives on the stack, so the views may use the pointer only during the call.
        CSiltaAutocalibrateInfo info;
        const auto flags = calibrator_.InfoFlags();
        for (size_t i = 0; i < flags.size(); ++i) info.flags[i] = flags[i] != 0;
        hooks_.updateViews(kHintAutocalibratedGains, &info);
    }
    status_->setText(AutocalibrateText(CyclesCompletedText(calibrator_.Cycles())));
    StartTimer();
}

void CSiltaAutocalibrateDlg::StopRun(bool notifyViews) {
    timer_->stop();
    // Makes repeated calls harmless: when reject unchecks Start and then calls OnClose, the second
    // StopRun ends here and the hint goes out once.
    if (!calibrator_.IsRunning()) return;
    calibrator_.Stop();
    if (notifyViews && hooks_.updateViews) hooks_.updateViews(kHintAutocalibrationState, nullptr);
}

void CSiltaAutocalibrateDlg::ReturnToIdle() {
    {
        // Without the block, unchecking after a failed check would emit toggled and run
        // OnStartToggled, which calls this method again.
        const QSignalBlocker block(start_);
        start_->setChecked(false);
    }
    start_->setText(QStringLiteral("Start"));
    status_->setText(QStringLiteral("Idle"));
    calibrator_.EnableRows();
    calibrator_.EvaluateRows();
    ShowRows();
}

void CSiltaAutocalibrateDlg::OnReset() {
    if (prompt_.Message(this, QStringLiteral("Do you really want to reset calibration?"),
                        kPromptYesNo | kPromptIconQuestion) != PromptAnswer::kYes) {
        return;
    }
    // Taken only after the answer, so the network is not locked while the question is open.
    CSiltaNetworkLock lock(network_);
    ResetCalibration(network_);
}

void CSiltaAutocalibrateDlg::OnClose() {
    // The run ends before the close hook, which leads the document to drop the window; the
    // handle's own StopRun then finds nothing running.
    StopRun();
    if (hooks_.close) hooks_.close();
}

// Enter is a click on Start: a disabled Start (a range that does not parse) does nothing.
void CSiltaAutocalibrateDlg::accept() {
    // QDialog::accept is not called, so Enter leaves the window open; during a run the toggle
    // means Stop.
    if (start_->isEnabled()) start_->toggle();
}

void CSiltaAutocalibrateDlg::keyPressEvent(QKeyEvent* event) {
    // No button is the default: Enter always means Start or Stop, the keypad's too.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool keypadEnter = event->key() == Qt::Key_Enter && event->modifiers() == Qt::KeypadModifier;
    // Keypad Enter carries the keypad modifier, so a test for no modifiers alone would refuse it.
    // Combinations such as Ctrl+Enter go on to QDialog.
    if (enter && (event->modifiers() == Qt::NoModifier || keypadEnter)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CSiltaAutocalibrateDlg::reject() {
    // Emits toggled, so OnStartToggled stops the run and resets the widgets before OnClose.
    // QDialog::reject is not called: closing is left to the hook.
    if (start_->isChecked()) start_->setChecked(false);
    OnClose();
}

CSiltaAutocalibrateDialogHandle::~CSiltaAutocalibrateDialogHandle() {
    // The QPointer is null once something else, such as the window's parent, has deleted the
    // dialog.
    if (!dialog_) return;
    // Dropped while going offline or with its document: the views are rebuilt or gone.
    dialog_->StopRun(false);
    // Takes the window off the screen at once, since deleteLater waits for the event loop.
    dialog_->hide();
    dialog_->deleteLater();
}

}  // namespace silta
