/*
 * Takes log messages from their senders and turns them into coloured list rows. Receive stamps a
 * message, queues it and posts LogChanged; the handler, OnLogChanged, flushes the queue into the
 * list and says whether the log should be shown. Saving reads the rows back from the list, so
 * entries still queued are not in the file. Popup commands for clearing and saving are carried out
 * here, others and the accelerator keys leave through commandRequested. Column widths are read
 * from the profile at construction and written back only by SaveColumnWidths.
 */
#include "client/window/log/log_window.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "client/core/app/save_failure_text.h"
#include "client/core/session/log_window_commands.h"
#include "client/core/session/log_window_file.h"
#include "client/core/options/options.h"
#include "client/widgets/list_control.h"
#include "client/widgets/prompt.h"
#include "client/window/pages/page_key_commands.h"
#include "platform/post_target.h"
#include "platform/settings_store.h"
#include "client/widgets/qt_text.h"

namespace silta {
namespace {

constexpr int kMargin = 3;
constexpr std::string_view kProfileKey = "Software\\Siltavox\\Client\\LogDialog";

struct ColumnLayout {
    const char* title;
    const char* profileName;
    const char* sample;  // the default width is this text's
};
// The order is the column index: Flush appends its cells in this order, and OnSave reads them back
// by number.
constexpr std::array<ColumnLayout, 3> kColumns = {{
    {"Status", "StatusColumnWidth", "Warning"},
    // The whole time text shows: the widest month, day and time.
    {"Time", "TimeColumnWidth", "May 00, 00:00:00"},
    {"Message", "MessageColumnWidth",
     "PC is attached to ID 8-TN6A (Hardware Version: 2.20, Firmware Version: 2.00). Both fiber connections enabled"},
}};
// A stored width outside this range is a damaged profile: the default serves instead.
constexpr uint32_t kMaxColumnWidth = 32767;

// The invalid colour returned for window text tells Flush to set no foreground, so such rows keep
// the list's own text colour.
QColor ColourFor(LogRowColour colour) {
    switch (colour) {
    case LogRowColour::kRed: return QColor(255, 0, 0);
    case LogRowColour::kBlue: return QColor(0, 0, 255);
    case LogRowColour::kWindowText: break;
    }
    return {};
}

}  // namespace

CSiltaLogDlg::CSiltaLogDlg(ISiltaPrompt& prompt, SettingsStore* profile, IPostTarget* postTarget, QWidget* parent)
    : QWidget(parent), prompt_(prompt), profile_(profile), postTarget_(postTarget), list_(new CSiltaListCtrl(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(list_);
    list_->setObjectName(QStringLiteral("logList"));
    // Key presses go to the list while it has the focus, not to this widget, so the accelerators
    // have to be caught there.
    list_->installEventFilter(this);
    InitColumns();
}

CSiltaLogDlg::~CSiltaLogDlg() = default;

void CSiltaLogDlg::InitColumns() {
    QStringList titles;
    QList<int> widths;
    // Measured text plus the list's cell padding, so the sample text shows whole.
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 8;
    for (const ColumnLayout& column : kColumns) {
        titles.push_back(QString::fromLatin1(column.title));
        int width = list_->fontMetrics().horizontalAdvance(QString::fromLatin1(column.sample)) + padding;
        if (profile_) {
            const std::optional<uint32_t> stored = profile_->ReadDword(kProfileKey, column.profileName);
            // A stored 0, which would make the column vanish, is passed over, and so is 40000; 120
            // replaces the measured width.
            if (stored && *stored > 0 && *stored <= kMaxColumnWidth) width = int(*stored);
        }
        widths.push_back(width);
    }
    list_->SetColumns(titles, widths);
}

void CSiltaLogDlg::SaveColumnWidths() {
    if (!profile_) return;
    for (int i = 0; i < int(kColumns.size()); ++i) {
        // The profile's owner hears of a write that fails.
        (void)profile_->WriteDword(kProfileKey, kColumns[size_t(i)].profileName, uint32_t(list_->columnWidth(i)));
    }
}

void CSiltaLogDlg::Receive(const CSiltaLogMessage& message) {
    // The time is taken on arrival, not at the flush, so a busy GUI thread does not shift the
    // stamps.
    CSiltaLogEntry entry{message.text, message.caption, FormatLogTime(clock_())};
    // Posted outside the queue lock; one post covers every entry until the next flush.
    if (!queue_.Push(std::move(entry), message.popUp != 0)) return;
    if (postTarget_) {
        postTarget_->Post(PostMessageId::LogChanged, message.popUp, 0);
    } else {
        PostToMain(PostMessageId::LogChanged, message.popUp, 0);
    }
}

bool CSiltaLogDlg::OnLogChanged(intptr_t popUpRequest, const CSiltaOptions& options) {
    // Flush has to stand first: with the operands swapped, a non-zero request would skip it and
    // leave the entries queued. Its own result covers messages that were queued without a post,
    // whose request no post carries.
    const bool popUp = Flush() || popUpRequest != 0;
    return popUp && options.AutoPopUpLog == 1;
}

bool CSiltaLogDlg::Flush() {
    // Takes entries and pop-up request together; whatever arrives from here on waits for the next
    // flush.
    CSiltaLogPendingQueue::Taken taken = queue_.TakeAll();
    if (taken.entries.empty()) return taken.popUp;
    const CSiltaLogFlushPlan plan = PlanLogFlush(size_t(list_->RowCount()), taken.entries.size());
    // Old rows go before new ones are added, and entries before firstIncoming never become rows,
    // so a large burst does not first fill the list with rows it would drop again.
    list_->RemoveFirstRows(int(plan.removeRows));
    QTreeWidgetItem* last = nullptr;
    for (size_t i = plan.firstIncoming; i < taken.entries.size(); ++i) {
        const CSiltaLogEntry& entry = taken.entries[i];
        last = list_->AppendRow({ToQString(entry.status), ToQString(entry.time), ToQString(entry.message)});
        const QColor colour = ColourFor(RowColourForStatus(entry.status));
        if (colour.isValid()) {
            for (int column = 0; column < int(kColumns.size()); ++column) last->setForeground(column, colour);
        }
    }
    // Scrolls once after the whole batch instead of once per row.
    if (last && list_->RowCount() >= 2) list_->scrollToItem(last);
    return taken.popUp;
}

void CSiltaLogDlg::Clear() {
    // The queue is emptied too, or entries waiting there would reappear at the next flush. A post
    // already on its way then finds nothing to move.
    queue_.Clear();
    list_->clear();
}

void CSiltaLogDlg::OnGoingOnline(const CSiltaOptions& options) {
    if (options.AutoClearLog != 0) Clear();
}

void CSiltaLogDlg::OnSave() {
    CSiltaSaveFileRequest request;
    request.defaultExtension = QStringLiteral("txt");
    request.fileName = QStringLiteral("Siltalog");
    request.filter = QStringLiteral("Siltavox log (*.txt)|*.txt||");
    request.overwritePrompt = true;
    const std::optional<QString> chosen = prompt_.SaveFileName(window(), request);
    // No file name was chosen: nothing is written and no message is shown.
    if (!chosen) return;

    std::vector<CSiltaLogEntry> rows;
    rows.reserve(size_t(list_->RowCount()));
    for (int row = 0; row < list_->RowCount(); ++row) {
        // An entry holds message, status, time while the list shows status, time, message, hence
        // the column order 2, 0, 1.
        rows.push_back({list_->RowText(row, 2).toStdU16String(), list_->RowText(row, 0).toStdU16String(),
                        list_->RowText(row, 1).toStdU16String()});
    }
    const QByteArray path = QFile::encodeName(*chosen);
    const std::filesystem::path file(path.toStdString());
    if (!SaveLogFile(file, rows)) {
        // Read before anything else runs, since building the message text could change errno.
        const int error = errno;
        prompt_.Message(window(), QString::fromStdU16String(SaveFailureText(u"Cannot open file", file, error)),
                        kPromptOk | kPromptIconError);
    }
}

QMenu& CSiltaLogDlg::CommandsMenu() {
    // The menu is kept as a child of this widget because popup() returns while it is still open; a
    // local menu would be destroyed at once.
    if (menu_) return *menu_;
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("LogCommands"));
    for (const CSiltaMenuCommand& command : kLogCommandsPopup) {
        QAction* action = menu_->addAction(QString::fromStdU16String(std::u16string(command.text)));
        action->setData(int(command.id));
        const uint16_t id = command.id;
        connect(action, &QAction::triggered, this, [this, id] {
            if (id == kCmdLogClear) {
                Clear();
            } else if (id == kCmdLogSave) {
                OnSave();
            } else {
                emit commandRequested(id);
            }
        });
    }
    return *menu_;
}

void CSiltaLogDlg::contextMenuEvent(QContextMenuEvent* event) {
    // Not exec(): the popup must not run a modal loop of its own.
    CommandsMenu().popup(event->globalPos());
    event->accept();
}

bool CSiltaLogDlg::eventFilter(QObject* watched, QEvent* event) {
    // Only a key that was translated is swallowed; others, such as the arrow keys, go on to the
    // list.
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        TranslateAccelerator(static_cast<const QKeyEvent&>(*event))) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool CSiltaLogDlg::TranslateAccelerator(const QKeyEvent& key) {
    // Keys the main frame's own shortcuts did not take (the log floats apart from it).
    const std::optional<uint16_t> command = Table160Command(key);
    if (command) emit commandRequested(*command);
    return command.has_value();
}

}  // namespace silta
