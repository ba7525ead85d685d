#include "client/dialogs/communication_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <system_error>

namespace silta {
namespace {

const QString kConnecting = QStringLiteral("Connecting to Siltavox...");

}  // namespace

CSiltaCommunicationDlg::CSiltaCommunicationDlg(QWidget* parent, ISiltaDisplayClock* clock,
                                               ISiltaStatusBarText* statusBar)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      clock_(clock ? clock : &SteadyDisplayClock()),
      statusBar_(statusBar) {
    setWindowTitle(kConnecting);
    auto* layout = new QVBoxLayout(this);
    // A busy bar stands for the animation: it moves while the work runs.
    auto* busy = new QProgressBar(this);
    busy->setObjectName(QStringLiteral("busy"));
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    layout->addWidget(busy);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("text"));
    text_->setAlignment(Qt::AlignCenter);
    layout->addWidget(text_);
    setMinimumWidth(280);
}

CSiltaCommunicationDlg::~CSiltaCommunicationDlg() { JoinWorker(); }

std::optional<bool> CSiltaCommunicationDlg::Run(std::function<bool()> work) {
    if (!Start(std::move(work))) return std::nullopt;
    const int result = exec();
    if (!running_) return result == 1;
    // The loop was ended from outside (the client quitting): the work still runs and its
    // caller reads what it writes, so wait for it (the request's time-out bounds this).
    JoinWorker();
    // exec gave up the modality of the dialog still shown: hidden as the modal window it was
    // shown as, it leaves the application's modal windows, which would outlive it otherwise.
    setAttribute(Qt::WA_ShowModal, true);
    Finish(false);
    setAttribute(Qt::WA_ShowModal, false);
    return false;
}

bool CSiltaCommunicationDlg::Open(std::function<bool()> work) {
    if (!Start(std::move(work))) return false;
    open();
    return true;
}

bool CSiltaCommunicationDlg::Start(std::function<bool()> work) {
    if (running_ || !work) return false;
    JoinWorker();
    text_->setText(QStringLiteral("Looking for Siltavox"));
    try {
        worker_ = std::thread([this, work = std::move(work)] {
            bool result = false;
            try {
                result = work();
            } catch (...) {
                // An exception must not end the process from a worker; the run failed.
                result = false;
            }
            // The one thing the worker does to the dialog: queue its result to it.
            QMetaObject::invokeMethod(this, [this, result] { OnRequestDone(result); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        return false;
    }
    running_ = true;
    if (statusBar_) {
        savedStatusText_ = statusBar_->StatusBarText();
        statusBar_->SetStatusBarText(kConnecting);
    }
    started_ = clock_->Now();
    return true;
}

void CSiltaCommunicationDlg::OnRequestDone(bool result) {
    JoinWorker();
    const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(clock_->Now() - started_);
    if (shown >= kMinimumDisplay) {
        Finish(result);
        return;
    }
    clock_->CallAfter(kMinimumDisplay - shown, this, [this, result] { Finish(result); });
}

void CSiltaCommunicationDlg::Finish(bool result) {
    running_ = false;
    if (statusBar_) statusBar_->SetStatusBarText(savedStatusText_);
    done(result ? 1 : 0);
}

void CSiltaCommunicationDlg::reject() {
    if (running_) return;
    QDialog::reject();
}

void CSiltaCommunicationDlg::JoinWorker() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace silta
