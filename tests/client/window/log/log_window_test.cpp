// The log window offscreen: entries from other threads, the capacity, colours, clearing,
// the pop-up and auto-clear options, saving, the popup commands and the keys it passes on.
#include "client/window/log/log_window.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "client/core/session/log_window_commands.h"
#include "client/core/session/log_window_file.h"
#include "client/core/options/options.h"
#include "client/widgets/list_control.h"
#include "platform/post_target.h"
#include "platform/settings_store.h"
#include "tests/client/core/session/session_online_fixture.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta {
namespace {

namespace fs = std::filesystem;

// Drives the real log window without a main window around it. Receive only queues an entry and,
// when none is pending, sends a LogChanged post, which this recorder keeps instead of delivering.
// The tests then play the main window: they hand the recorded post to OnLogChanged, or call Flush,
// and that moves the queue into the list. A scripted prompt stands in for the file dialog and
// message boxes, a fixed clock makes the stamps predictable, and files go to a temporary folder.
// The last tests add a real session, the main post target and stored column widths.
class RecordingPostTarget final : public IPostTarget {
public:
    void Post(PostMessageId id, intptr_t wparam, intptr_t lparam) override {
        // Receive may run on a worker thread, so the post can arrive there while the test thread
        // reads.
        std::scoped_lock lock(mutex_);
        posts_.push_back({id, wparam, lparam});
    }
    struct Call {
        PostMessageId id;
        intptr_t wparam, lparam;
    };
    // Returns a copy made under the lock, so a caller can index it without holding anything.
    // References into it last only as long as that copy.
    std::vector<Call> Posts() const {
        std::scoped_lock lock(mutex_);
        return posts_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Call> posts_;
};

// Stamps every entry "Dec 14, 09:05:07". The year stays zero because the stamp does not show it.
std::tm FixedTime() {
    std::tm t{};
    t.tm_mon = 11;
    t.tm_mday = 14;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    return t;
}

CSiltaLogMessage Message(const QString& text, std::u16string_view caption = kLogInfo, int32_t popUp = 0) {
    return {text.toStdU16String(), std::u16string(caption), popUp};
}

// Binary mode keeps the CR LF pairs and zero bytes as they are on disk. A file that cannot be
// opened reads as empty, so comparing it with expected bytes fails rather than throws.
std::vector<uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class LogWindow : public testing::Test {
protected:
    // The clock has to be set before the first Receive, otherwise entries would carry the real
    // time.
    LogWindow() { log.SetClock(FixedTime); }

    // Sends m<first> up to m<first + count - 1>; Receive(20, 600) sends m600 to m619. Plain
    // entries, so none of them asks for the pop-up.
    void Receive(int count, int first = 0) {
        for (int i = first; i < first + count; ++i) log.Receive(Message(QString("m%1").arg(i)));
    }
    // An empty name gives the temporary folder itself, which the save tests use to look at what is
    // left in it.
    fs::path Path(const char* name) const { return fs::path(dir.filePath(name).toStdString()); }

    QTemporaryDir dir;
    test::CSiltaScriptedPrompt prompt;
    RecordingPostTarget posts;
    // Declared after the prompt and the post target it is given, so it is destroyed before them.
    CSiltaLogDlg log{prompt, nullptr, &posts};
    CSiltaOptions options;
};

TEST_F(LogWindow, SixHundredEntriesFromAWorkerLeaveTheLastFiveHundredTwelveInQueueAndList) {
    std::thread worker([this] { Receive(600); });
    // Joining first makes sure that all 600 entries are in before anything is counted.
    worker.join();
    EXPECT_EQ(log.QueuedCount(), 512u);
    EXPECT_EQ(log.List().RowCount(), 0);
    // One post covers the whole burst.
    ASSERT_EQ(posts.Posts().size(), 1u);
    EXPECT_EQ(posts.Posts()[0].id, PostMessageId::LogChanged);

    // False means the window need not be shown: no entry asked for it.
    EXPECT_FALSE(log.OnLogChanged(posts.Posts()[0].wparam, options));
    EXPECT_EQ(log.QueuedCount(), 0u);
    ASSERT_EQ(log.List().RowCount(), 512);
    // 600 - 512 = 88, so m0 to m87 were dropped while still queued.
    EXPECT_EQ(log.List().RowText(0, 2), "m88");
    EXPECT_EQ(log.List().RowText(511, 2), "m599");

    // Later entries push the oldest rows out one for one.
    Receive(20, 600);
    // The flush ended the first post, so the new burst asks for exactly one more.
    EXPECT_EQ(posts.Posts().size(), 2u);
    log.Flush();
    ASSERT_EQ(log.List().RowCount(), 512);
    // 512 rows and 20 new ones are 20 too many, so the top moves from m88 to m108.
    EXPECT_EQ(log.List().RowText(0, 2), "m108");
    EXPECT_EQ(log.List().RowText(511, 2), "m619");
}

TEST_F(LogWindow, RowsShowStatusTimeAndMessageInTheStatusColour) {
    const struct {
        std::u16string_view caption;
        QColor colour;  // invalid: the window text colour
    } cases[] = {{kLogInfo, {}}, {kLogWarning, QColor(0, 0, 255)}, {kLogError, QColor(255, 0, 0)}, {u"Other", {}}};
    for (const auto& c : cases) log.Receive(Message("text", c.caption));
    log.Flush();
    ASSERT_EQ(log.List().RowCount(), 4);
    EXPECT_EQ(log.List().headerItem()->text(0), "Status");
    EXPECT_EQ(log.List().headerItem()->text(1), "Time");
    EXPECT_EQ(log.List().headerItem()->text(2), "Message");
    for (int row = 0; row < 4; ++row) {
        const auto& c = cases[row];
        const QTreeWidgetItem* item = log.List().topLevelItem(row);
        EXPECT_EQ(item->text(0), QString::fromStdU16String(std::u16string(c.caption)));
        EXPECT_EQ(item->text(1), "Dec 14, 09:05:07");
        EXPECT_EQ(item->text(2), "text");
        for (int column = 0; column < 3; ++column) {
            // An unset role comes back as an invalid QVariant, and the item is then drawn in the
            // palette's text colour. That keeps plain rows readable under any colour scheme.
            const QVariant foreground = item->data(column, Qt::ForegroundRole);
            if (c.colour.isValid()) {
                EXPECT_EQ(foreground.value<QBrush>().color(), c.colour) << row;
            } else {
                EXPECT_FALSE(foreground.isValid()) << row;
            }
        }
    }
}

TEST_F(LogWindow, ClearingDropsQueuedEntriesAndRows) {
    Receive(3);
    log.Flush();
    // Leaves m0 to m2 in the list and m3 to m7 in the queue, so Clear has both places to empty.
    Receive(5, 3);
    log.Clear();
    EXPECT_EQ(log.List().RowCount(), 0);
    EXPECT_EQ(log.QueuedCount(), 0u);
    // The flush of the post already on its way adds nothing.
    EXPECT_FALSE(log.OnLogChanged(0, options));
    EXPECT_EQ(log.List().RowCount(), 0);
    // A later entry is posted and shown again.
    Receive(1, 8);
    // One post for m0 to m2, one for m3 to m7 and one for m8.
    EXPECT_EQ(posts.Posts().size(), 3u);
    log.Flush();
    ASSERT_EQ(log.List().RowCount(), 1);
    EXPECT_EQ(log.List().RowText(0, 2), "m8");
}

TEST_F(LogWindow, PopUpNeedsAnEntryThatAsksAndTheOption) {
    const struct {
        int32_t firstPopUp, secondPopUp;
        uint32_t autoPopUp;
        bool shown;
    } cases[] = {
        {1, 0, 1, true}, {1, 0, 0, false}, {0, 0, 1, false},
        // The post went out for the first entry; the second one's request still counts.
        {0, 1, 1, true}, {0, 1, 0, false},
    };
    for (const auto& c : cases) {
        // The recorder is not reset between cases, so each case counts from where the last one
        // ended.
        const size_t before = posts.Posts().size();
        log.Receive(Message("a", kLogError, c.firstPopUp));
        log.Receive(Message("b", kLogError, c.secondPopUp));
        ASSERT_EQ(posts.Posts().size(), before + 1);
        // The post carries the pop-up value of the entry that caused it. A request from the second
        // entry therefore reaches OnLogChanged through the queue, not through wparam.
        EXPECT_EQ(posts.Posts().back().wparam, c.firstPopUp);
        // Set after the entries came in: the option counts when the post is handled, not when an
        // entry is received.
        options.AutoPopUpLog = c.autoPopUp;
        // This call also empties the queue, without which the next case would get no post of its
        // own.
        EXPECT_EQ(log.OnLogChanged(posts.Posts().back().wparam, options), c.shown)
            << c.firstPopUp << c.secondPopUp << c.autoPopUp;
    }
    EXPECT_EQ(log.List().RowCount(), 10);
}

TEST_F(LogWindow, GoingOnlineClearsOnlyWithAutoClearLog) {
    Receive(2);
    log.Flush();
    options.AutoClearLog = 0;
    log.OnGoingOnline(options);
    EXPECT_EQ(log.List().RowCount(), 2);
    options.AutoClearLog = 1;
    log.OnGoingOnline(options);
    EXPECT_EQ(log.List().RowCount(), 0);
}

TEST_F(LogWindow, SaveWritesEveryRowOldestFirstToTheChosenFile) {
    log.Receive(Message("Online mode enabled.", kLogInfo));
    log.Receive(Message("ID 2: lost device.", kLogError, 1));
    log.Flush();
    const fs::path path = Path("Siltalog.txt");
    // The scripted prompt hands this name to OnSave as the user's choice.
    prompt.saveFileNames.push_back(QString::fromStdString(path.string()));
    log.OnSave();

    ASSERT_EQ(prompt.saveRequests.size(), 1u);
    const CSiltaSaveFileRequest& request = prompt.saveRequests[0];
    EXPECT_EQ(request.defaultExtension, "txt");
    EXPECT_EQ(request.fileName, "Siltalog");
    EXPECT_EQ(request.filter, "Siltavox log (*.txt)|*.txt||");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_TRUE(prompt.messages.empty());

    // The bytes of these rows are pinned in log_window_rules_test.
    const std::vector<CSiltaLogEntry> rows = {{u"Online mode enabled.", u"Info", u"Dec 14, 09:05:07"},
                                              {u"ID 2: lost device.", u"Error", u"Dec 14, 09:05:07"}};
    // Built with the same function the window's file format is tested by, so this test checks
    // which rows are saved and in what order.
    const std::vector<uint8_t> expected = LogFileBytes(rows);
    EXPECT_EQ(FileBytes(path), expected);
}

TEST_F(LogWindow, CancelledSaveWritesNothing) {
    Receive(1);
    log.Flush();
    // No file name was queued in the prompt, which stands for a user who cancels.
    log.OnSave();
    EXPECT_EQ(prompt.saveRequests.size(), 1u);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(fs::is_empty(Path("")));
}

// Writes beyond `bytes` fail while it lives, for root as for anyone.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        // The default action of SIGXFSZ ends the process. With the signal ignored, the write past
        // the limit fails with EFBIG and the code under test gets to report it.
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &oldAction_);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        // Only the soft limit is lowered. Lowering the hard one could not be undone without
        // privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first and the signal second, so no write can meet the low limit with the
    // default action in force.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::sigaction(SIGXFSZ, &oldAction_, nullptr);
    }

private:
    struct sigaction oldAction_ {};
    rlimit saved_{};
};

TEST_F(LogWindow, AFailedSaveSaysCannotOpenFileAndKeepsTheOldFile) {
    // Rows m0 to m9 take 52 bytes each and the others 54, 2140 in all, so a limit of 64 cuts the
    // file off in its second row.
    Receive(40);
    log.Flush();
    const fs::path old = Path("old.txt");
    const std::vector<CSiltaLogEntry> oldRows = {{u"before", u"Info", u"Dec 01, 00:00:00"}};
    ASSERT_TRUE(SaveLogFile(old, oldRows));
    const std::vector<uint8_t> oldBytes = FileBytes(old);

    const struct {
        const char* name;
        fs::path path;
        bool limitSize;
    } cases[] = {
        {"write cut short", old, true},
        {"missing folder", Path("missing/log.txt"), false},
    };
    for (const auto& c : cases) {
        // Each case expects exactly one message of its own.
        prompt.messages.clear();
        prompt.saveFileNames.push_back(QString::fromStdString(c.path.string()));
        {
            // Lives only in this inner block: the limit holds for the whole process and must be
            // gone before the expectations write any output.
            std::optional<FileSizeLimit> limit;
            // Built in place, because the destructor of a temporary copy would lift the limit at
            // once.
            if (c.limitSize) limit.emplace(64);
            log.OnSave();
        }
        ASSERT_EQ(prompt.messages.size(), 1u) << c.name;
        EXPECT_EQ(prompt.messages[0].text, "Cannot open file\n\n" + QString::fromStdString(c.path.string()) + ": " +
                                               (c.limitSize ? "File too large." : "No such file or directory."));
        EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconError);
        EXPECT_EQ(log.List().RowCount(), 40) << c.name;
    }
    // The write that failed was aimed at this very file, yet its earlier content must survive
    // whole.
    EXPECT_EQ(FileBytes(old), oldBytes);
    EXPECT_FALSE(fs::exists(Path("missing")));
    // Nothing but the old file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("")), fs::directory_iterator()), 1);
}

TEST_F(LogWindow, PopupCommandsFromARightClickOnTheList) {
    ASSERT_EQ(kLogCommandsPopup.size(), 3u);
    EXPECT_EQ(kLogCommandsPopup[0].id, 32792);
    EXPECT_EQ(kLogCommandsPopup[0].text, u"&Hide\tCtrl+L");
    EXPECT_EQ(kLogCommandsPopup[1].id, 32793);
    EXPECT_EQ(kLogCommandsPopup[1].text, u"&Clear");
    EXPECT_EQ(kLogCommandsPopup[2].id, 32794);
    EXPECT_EQ(kLogCommandsPopup[2].text, u"&Save");

    log.resize(400, 200);
    log.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
    Receive(2);
    log.Flush();
    // Records the commands the window passes on instead of carrying them out itself.
    QSignalSpy commands(&log, &CSiltaLogDlg::commandRequested);

    // sendEvent returns only when the handler does, so the menu has to open without blocking. The
    // result is null if no menu came up.
    auto popUp = [this]() -> QMenu* {
        QWidget* viewport = log.List().viewport();
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    // The action is fetched before the menu closes and triggered afterwards, so the menu must
    // outlive close(); one deleted on the spot would leave a dangling pointer.
    auto trigger = [](QMenu* menu, int index) {
        QAction* action = menu->actions().at(index);
        menu->close();
        action->trigger();
    };

    QMenu* menu = popUp();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "LogCommands");
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text(), "&Hide\tCtrl+L");
    EXPECT_EQ(menu->actions()[1]->text(), "&Clear");
    EXPECT_EQ(menu->actions()[2]->text(), "&Save");

    trigger(menu, 0);
    ASSERT_EQ(commands.count(), 1);
    // Hiding is left to whoever listens to the signal.
    EXPECT_EQ(commands[0][0].toInt(), kCmdLogHide);

    ASSERT_NE(menu = popUp(), nullptr);
    trigger(menu, 2);
    // Save is handled by the window itself; with no name queued it ends after the request.
    EXPECT_EQ(prompt.saveRequests.size(), 1u);

    ASSERT_NE(menu = popUp(), nullptr);
    trigger(menu, 1);
    EXPECT_EQ(log.List().RowCount(), 0);
    // Still the one command from Hide: neither Save nor Clear is passed on.
    EXPECT_EQ(commands.count(), 1);
}

TEST_F(LogWindow, KeysOfAcceleratorTable160GoToTheFrame) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Modifiers must match exactly: Ctrl+S is translated, while Ctrl+Shift+S and a plain L are
        // not.
        int command;  // 0: not translated
    } cases[] = {
        {Qt::Key_L, Qt::ControlModifier, 32781}, {Qt::Key_N, Qt::ControlModifier, 57600},
        {Qt::Key_O, Qt::ControlModifier, 57601}, {Qt::Key_S, Qt::ControlModifier, 57603},
        {Qt::Key_F7, Qt::NoModifier, 32850},     {Qt::Key_F8, Qt::NoModifier, 32862},
        {Qt::Key_L, Qt::NoModifier, 0},          {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_F6, Qt::NoModifier, 0},
    };
    QSignalSpy commands(&log, &CSiltaLogDlg::commandRequested);
    for (const auto& c : cases) {
        commands.clear();
        // The key goes to the list, a child of the window, and must still come out as the window's
        // own signal.
        QTest::keyClick(&log.List(), c.key, c.modifiers);
        if (c.command) {
            ASSERT_EQ(commands.count(), 1) << c.command;
            EXPECT_EQ(commands[0][0].toInt(), c.command);
        } else {
            EXPECT_EQ(commands.count(), 0) << c.key;
        }
    }
}

TEST_F(LogWindow, TheLastRowIsScrolledIntoView) {
    log.resize(400, 150);
    log.show();
    // Item rectangles are only meaningful once the shown window has been laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
    // Far more rows than a window 150 pixels high can show, so the first and the last cannot both
    // be visible.
    Receive(100);
    log.Flush();
    const QRect viewport = log.List().viewport()->rect();
    EXPECT_TRUE(viewport.intersects(log.List().visualItemRect(log.List().topLevelItem(99))));
    EXPECT_FALSE(viewport.intersects(log.List().visualItemRect(log.List().topLevelItem(0))));
}

// A row shows one line of its text: what the server copies to an online console that it
// cannot keep shows that first, a line a row, through the real session.
TEST_F(LogWindow, WhatTheServerCannotKeepShowsFirstALineARow) {
    const QString kNotSaved = "The server could not save its configuration.";
    const QString kHeld = "The server holds the change only until it stops.";
    const QString kFolder = "A folder stands in the place of the configuration script Silta.tqs.";
    const QString kDiskFull = "The disk of the server's data folder is full.";
    const struct {
        const char* what;
        std::vector<uint8_t> body;
        QStringList rows;
    } cases[] = {
        {"a Send offline (7, 32)", {7, 43, 4, 32},
         {kNotSaved, kHeld, kDiskFull, "Server is found offline. Only server configuration was updated."}},
        {"a stop by 35", {35, 43, 7, 0}, {kNotSaved, kHeld, kFolder}},
        {"a console going online (2)", {2, 43, 7, 0}, {kNotSaved, kHeld, kFolder}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The window is shared by all cases, so rows of the previous one have to go first.
        log.Clear();
        test::OnlineSession s;
        // The session is declared inside the loop and ends with each pass, before the fixture's
        // window that it reports to.
        s.session.SetLogReceiver(&log);
        ASSERT_TRUE(s.peer.Push(c.body));
        // Notifications are handled in order: once this one's post came, the copy is logged.
        const auto post = s.Deliver({3, 0});
        ASSERT_TRUE(post);
        log.Flush();
        // One logged text turns into several rows, four in the first case. A wrong count stops
        // here, before rows are read by index.
        ASSERT_EQ(log.List().RowCount(), c.rows.size());
        for (int row = 0; row < int(c.rows.size()); ++row) {
            // Every line of the split text keeps the status, not just the first.
            EXPECT_EQ(log.List().RowText(row, 0), "Warning");
            EXPECT_EQ(log.List().RowText(row, 2), c.rows[row]);
        }
    }
}

TEST(LogWindowPosts, WithoutATargetOfItsOwnTheMainWindowIsTold) {
    test::CSiltaScriptedPrompt prompt;
    RecordingPostTarget main;
    SetMainPostTarget(&main);
    {
        // No third argument, so the window falls back to the main post target set above.
        CSiltaLogDlg log(prompt, nullptr);
        log.Receive({u"Connection to server lost.", std::u16string(kLogError), 1});
        EXPECT_EQ(log.QueuedCount(), 1u);
    }
    // Must be undone before the local recorder dies, or later tests would post to a dead object.
    SetMainPostTarget(nullptr);
    ASSERT_EQ(main.Posts().size(), 1u);
    EXPECT_EQ(main.Posts()[0].id, PostMessageId::LogChanged);
    EXPECT_EQ(main.Posts()[0].wparam, 1);
    EXPECT_EQ(main.Posts()[0].lparam, 0);
}

TEST(LogWindowColumns, WidthsComeFromTheProfileAndGoBackToIt) {
    QTemporaryDir dir;
    // The store lives in the temporary folder, so no real user settings are read or changed.
    SettingsStore profile(fs::path(dir.path().toStdString()));
    constexpr std::string_view kKey = "Software\\Siltavox\\Client\\LogDialog";
    test::CSiltaScriptedPrompt prompt;
    RecordingPostTarget posts;

    // Default widths depend on the font, so they are measured from a first window rather than
    // written down.
    int defaults[3] = {};
    {
        CSiltaLogDlg log(prompt, &profile, &posts);
        const QFontMetrics metrics = log.List().fontMetrics();
        EXPECT_GE(log.List().columnWidth(0), metrics.horizontalAdvance("Warning"));
        EXPECT_GE(log.List().columnWidth(1), metrics.horizontalAdvance("Dec 14, 09:05:07"));
        EXPECT_GT(log.List().columnWidth(2), log.List().columnWidth(0) * 5);
        for (int i = 0; i < 3; ++i) defaults[i] = log.List().columnWidth(i);
        // Only the time column is changed, which lets the checks tell a saved width from an
        // untouched default.
        log.List().setColumnWidth(1, 123);
        log.SaveColumnWidths();
    }
    EXPECT_EQ(profile.ReadDword(kKey, "StatusColumnWidth"), uint32_t(defaults[0]));
    EXPECT_EQ(profile.ReadDword(kKey, "TimeColumnWidth"), 123u);
    EXPECT_EQ(profile.ReadDword(kKey, "MessageColumnWidth"), uint32_t(defaults[2]));

    // A damaged width falls back to its default; the others are kept.
    ASSERT_TRUE(profile.WriteDword(kKey, "StatusColumnWidth", 0));
    ASSERT_TRUE(profile.WriteDword(kKey, "MessageColumnWidth", 0xFFFFFFF0u));
    // A new window, since the stored widths are taken up when it is built.
    CSiltaLogDlg log(prompt, &profile, &posts);
    EXPECT_EQ(log.List().columnWidth(0), defaults[0]);
    EXPECT_EQ(log.List().columnWidth(1), 123);
    EXPECT_EQ(log.List().columnWidth(2), defaults[2]);
}

}  // namespace
}  // namespace silta
