// The log window's rules below the widgets: time stamps, the bounded queue, the list's
// capacity plan, row colours and the saved file's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "client/core/session/log_window_entries.h"
#include "client/core/session/log_window_file.h"

namespace silta {
namespace {

// Pins the parts of the log that need no widgets: stamping a time, planning a flush, colouring a
// status, queueing entries and laying out the saved file. The queue tests push numbered entries
// and take them back, so a lost or reordered one shows by its number. Push answers true when the
// caller has to post, and later pushes get false until a take ends that post. Time counts months
// from zero as std::tm does, so 11 gives Dec.
std::tm Time(int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = month;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Widens char by char, which is right only for ASCII such as the digits used here.
std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }
int Number(const std::u16string& text) { return std::stoi(std::string(text.begin(), text.end())); }
CSiltaLogEntry Entry(int i) { return {u"m" + U16(std::to_string(i)), u"Info", u"t"}; }

TEST(LogTime, MonthAbbreviationDayAndTimeWithLeadingZeros) {
    const struct {
        std::tm time;
        std::u16string text;
    } cases[] = {
        {Time(11, 14, 9, 5, 7), u"Dec 14, 09:05:07"},
        {Time(0, 1, 0, 0, 0), u"Jan 01, 00:00:00"},
        {Time(4, 31, 23, 59, 59), u"May 31, 23:59:59"},
        {Time(8, 9, 12, 30, 0), u"Sep 09, 12:30:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatLogTime(c.time), c.text);
}

TEST(LogFlushPlan, KeepsTheLastFiveHundredTwelve) {
    const struct {
        size_t rows, incoming;
        // removeRows counts old rows to drop, firstIncoming is the index of the first new entry to
        // keep. With 100 rows and 600 incoming, all 100 rows go and 88 entries are skipped,
        // leaving 512.
        CSiltaLogFlushPlan plan;
    } cases[] = {
        {0, 0, {0, 0}},     {0, 512, {0, 0}},   {511, 1, {0, 0}},   {512, 1, {1, 0}},
        {300, 300, {88, 0}}, {512, 512, {512, 0}}, {0, 600, {0, 88}}, {100, 600, {100, 88}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlanLogFlush(c.rows, c.incoming), c.plan) << c.rows << " + " << c.incoming;
        // Checks the table's own numbers against the capacity: 300 rows and 300 incoming give 300
        // - 88 + 300 - 0 = 512.
        const size_t kept = c.rows - c.plan.removeRows + c.incoming - c.plan.firstIncoming;
        EXPECT_EQ(kept, std::min<size_t>(c.rows + c.incoming, kLogCapacity));
    }
}

TEST(LogRowColour, ErrorRedWarningBlueEverythingElseWindowText) {
    EXPECT_EQ(RowColourForStatus(u"Error"), LogRowColour::kRed);
    EXPECT_EQ(RowColourForStatus(u"Warning"), LogRowColour::kBlue);
    // The match is exact: a lower-case first letter or a trailing blank already loses the colour.
    for (std::u16string_view other : {u"Info", u"", u"error", u"Warning "})
        EXPECT_EQ(RowColourForStatus(other), LogRowColour::kWindowText);
}

TEST(LogPendingQueue, SixHundredEntriesLeaveTheLastFiveHundredTwelveAndAskForOnePost) {
    CSiltaLogPendingQueue queue;
    int posts = 0;
    // Push returns a bool, so the sum counts the posts asked for. Entry 10 alone asks for the
    // pop-up, and it is among the 88 that get dropped.
    for (int i = 0; i < 600; ++i) posts += queue.Push(Entry(i), i == 10);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(queue.Size(), kLogCapacity);

    CSiltaLogPendingQueue::Taken taken = queue.TakeAll();
    ASSERT_EQ(taken.entries.size(), kLogCapacity);
    EXPECT_EQ(taken.entries.front(), Entry(88));
    EXPECT_EQ(taken.entries.back(), Entry(599));
    // The pop-up asked by an entry that was dropped still stands: the post was made for it.
    EXPECT_TRUE(taken.popUp);
    EXPECT_EQ(queue.Size(), 0u);
    // The take ends the pending post: the next entry asks for a new one.
    EXPECT_TRUE(queue.Push(Entry(1), false));
    EXPECT_FALSE(queue.TakeAll().popUp);
}

TEST(LogPendingQueue, ClearDropsEntriesAndPopUpAndAllowsTheNextPost) {
    CSiltaLogPendingQueue queue;
    EXPECT_TRUE(queue.Push(Entry(1), true));
    EXPECT_FALSE(queue.Push(Entry(2), false));
    queue.Clear();
    EXPECT_EQ(queue.Size(), 0u);
    const CSiltaLogPendingQueue::Taken taken = queue.TakeAll();
    EXPECT_TRUE(taken.entries.empty());
    EXPECT_FALSE(taken.popUp);
    queue.Clear();
    EXPECT_TRUE(queue.Push(Entry(3), false));
}

TEST(LogPendingQueue, ThreeSendersKeepTheirOwnOrderWithinTheLastEntries) {
    CSiltaLogPendingQueue queue;
    std::vector<std::thread> senders;
    std::atomic<int> posts{0};
    for (int s = 0; s < 3; ++s) {
        // The sender number is captured by value, since the loop changes it while the threads run.
        senders.emplace_back([&queue, &posts, s] {
            for (int i = 0; i < 2000; ++i) {
                // The message names the sender, the time field carries its running number.
                CSiltaLogEntry entry{std::u16string(1, char16_t(u'a' + s)), u"Info", U16(std::to_string(i))};
                posts += queue.Push(std::move(entry), false);
            }
        });
    }
    for (std::thread& t : senders) t.join();
    // Nothing is taken while the senders run, so of 6000 pushes just the first one asks for a
    // post.
    EXPECT_EQ(posts.load(), 1);
    const std::vector<CSiltaLogEntry> entries = queue.TakeAll().entries;
    ASSERT_EQ(entries.size(), kLogCapacity);
    int last[3] = {-1, -1, -1};
    for (const CSiltaLogEntry& e : entries) {
        const int sender = e.message[0] - u'a';
        const int index = Number(e.time);
        // How the senders interleave is left open; only each one's own numbers must rise.
        EXPECT_GT(index, last[sender]);
        last[sender] = index;
    }
    // Whichever sender finished last ends the queue with its last entry.
    EXPECT_EQ(Number(entries.back().time), 1999);
}

TEST(LogFile, RowsAsUtf16LittleEndianLinesWithoutByteOrderMarkOldestFirst) {
    const std::vector<CSiltaLogEntry> rows = {
        {u"Online mode enabled.", u"Info", u"Dec 14, 09:05:07"},
        {u"ID 3-\u00c4: lost device.", u"Error", u"Dec 14, 09:05:08"},
    };
    const std::u16string expected =
        u"Info Dec 14, 09:05:07 Online mode enabled.\r\nError Dec 14, 09:05:08 ID 3-\u00c4: lost device.\r\n";
    std::vector<uint8_t> bytes;
    for (char16_t unit : expected) {
        // Low byte first, split by shifting so the expectation does not depend on the machine's
        // byte order: u00c4 becomes C4 00.
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    }
    EXPECT_EQ(LogFileBytes(rows), bytes);
    // A byte order mark would put FF here.
    EXPECT_EQ(bytes[0], 'I');
    EXPECT_EQ(bytes[1], 0);
    EXPECT_TRUE(LogFileBytes({}).empty());
}

}  // namespace
}  // namespace silta
