/*
 * Sends key presses to a CEditSearch and checks which of its two signals fires, the count it
 * carries and the text left behind. The table cases build the key event by hand so that the repeat
 * count can be chosen; the last test types through QTest.
 */
#include "client/widgets/search_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

namespace silta {
namespace {

struct SearchKeyCase {
    const char* name;
    Qt::Key key;
    int count;
    int ups;    // repeat count reported as Up, 0 none
    int downs;  // as Down
};

class SearchEditKeys : public testing::TestWithParam<SearchKeyCase> {};

TEST_P(SearchEditKeys, ReportUpAndDownWithTheRepeatCountAfterEditing) {
    CEditSearch edit;
    edit.setText(QStringLiteral("Stage"));
    // The cursor stands between "t" and "a", so a typed x must give "Stxage".
    edit.setCursorPosition(2);
    QSignalSpy ups(&edit, &CEditSearch::upPressed);
    QSignalSpy downs(&edit, &CEditSearch::downPressed);
    const SearchKeyCase& c = GetParam();
    // Only the letter carries text, because a line edit inserts the event's text, not its key. A
    // count above 1 also marks the event as auto-repeat.
    QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier, c.key == Qt::Key_X ? QStringLiteral("x") : QString(),
                    c.count > 1, quint16(c.count));
    QApplication::sendEvent(&edit, &event);

    // A held key still gives one signal per event: UpHeld expects a single upPressed carrying 5,
    // not five signals.
    ASSERT_EQ(ups.count(), c.ups ? 1 : 0);
    if (c.ups) {
        EXPECT_EQ(ups.at(0).at(0).toInt(), c.ups);
    }
    ASSERT_EQ(downs.count(), c.downs ? 1 : 0);
    if (c.downs) {
        EXPECT_EQ(downs.at(0).at(0).toInt(), c.downs);
    }
    // The edit's own handling ran first: a letter is typed, Up and Down change no text.
    EXPECT_EQ(edit.text(), c.key == Qt::Key_X ? QStringLiteral("Stxage") : QStringLiteral("Stage"));
}

INSTANTIATE_TEST_SUITE_P(Keys, SearchEditKeys,
                         testing::Values(SearchKeyCase{"Up", Qt::Key_Up, 1, 1, 0}, SearchKeyCase{"DownHeld", Qt::Key_Down, 3, 0, 3},
                                         SearchKeyCase{"UpHeld", Qt::Key_Up, 5, 5, 0}, SearchKeyCase{"Letter", Qt::Key_X, 1, 0, 0},
                                         SearchKeyCase{"Left", Qt::Key_Left, 1, 0, 0}),
                         [](const testing::TestParamInfo<SearchKeyCase>& info) { return std::string(info.param.name); });

TEST(SearchEditKeys, TypedKeysReachTheEditThroughTheEventLoop) {
    CEditSearch edit;
    QSignalSpy downs(&edit, &CEditSearch::downPressed);
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
    // The two letters must not raise downPressed, so the one signal belongs to the Down key.
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs.at(0).at(0).toInt(), 1);
}

}  // namespace
}  // namespace silta
