// Table 130 and the page-key helper on real widgets: a focused line edit inside a page in
// an MDI area, where the line edit, the area's window switching and the main window's
// shortcuts would otherwise take the keys.

#include "client/widgets/page_keys.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <vector>

namespace silta {
namespace {

struct KeyCase {
    QKeyCombination key;
    uint16_t command;
};

// Every key of the table, as a keyboard sends it.
const std::vector<KeyCase>& TableKeys() {
    static const std::vector<KeyCase> keys{
        {Qt::CTRL | Qt::Key_D, 32804},         {Qt::CTRL | Qt::Key_U, 32803},
        {Qt::CTRL | Qt::Key_Home, 32801},      {Qt::CTRL | Qt::Key_End, 32802},
        {Qt::CTRL | Qt::Key_P, 32800},         {Qt::CTRL | Qt::Key_Up, 32798},
        {Qt::CTRL | Qt::Key_Down, 32799},      {Qt::CTRL | Qt::Key_PageDown, 32806},
        {Qt::CTRL | Qt::Key_Tab, 32806},       {Qt::CTRL | Qt::Key_PageUp, 32807},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 32807},
        {QKeyCombination(Qt::Key_F6), 57680},  {Qt::SHIFT | Qt::Key_F6, 57681},
        {Qt::CTRL | Qt::Key_S, 57603},         {Qt::CTRL | Qt::Key_L, 32781},
        {QKeyCombination(Qt::Key_F7), 32850},  {QKeyCombination(Qt::Key_F8), 32862},
        {Qt::CTRL | Qt::Key_N, 57600},         {Qt::CTRL | Qt::Key_O, 57601},
    };
    return keys;
}

uint16_t Translate(QKeyCombination key) {
    const QKeyEvent event(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    return TranslateAccelerator(kAcceleratorTable130, AcceleratorKey(event));
}

TEST(PageKeyTable, EveryKeyToItsCommand) {
    for (const KeyCase& c : TableKeys()) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        EXPECT_EQ(Translate(c.key), c.command);
    }
    EXPECT_EQ(Translate(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), 32807);     // Tab with Shift
    EXPECT_EQ(Translate(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Up)), 32798);  // keypad arrow
    EXPECT_EQ(Translate(Qt::CTRL | Qt::SHIFT | Qt::Key_D), 0);
    EXPECT_EQ(Translate(QKeyCombination(Qt::Key_D)), 0);
    EXPECT_EQ(Translate(Qt::ALT | Qt::Key_F6), 0);
    EXPECT_EQ(Translate(QKeyCombination(Qt::Key_Tab)), 0);
}

// A line edit that takes Ctrl+U as it does under X11: it claims the key against
// shortcuts and deletes the line with it.
class X11LineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && IsCtrlU(static_cast<QKeyEvent&>(*event))) {
            event->accept();
            return true;
        }
        return QLineEdit::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (IsCtrlU(*event)) {
            clear();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    static bool IsCtrlU(const QKeyEvent& e) { return e.key() == Qt::Key_U && e.modifiers() == Qt::ControlModifier; }
};

// A main window with an MDI area of two pages; the first has the helper and two line
// edits, the second one line edit and no helper.
class PageKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        mdi_ = new QMdiArea;
        frame_.setCentralWidget(mdi_);
        save_ = frame_.addAction(QStringLiteral("Save"));
        save_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        QObject::connect(save_, &QAction::triggered, [this] { ++saves_; });

        page_ = new QWidget;
        edit_ = new QLineEdit(page_);
        x11Edit_ = new X11LineEdit(page_);
        x11Edit_->move(0, 30);
        keys_ = new CSiltaPageKeys(page_, [this](uint16_t command) { commands_.push_back(command); });
        first_ = mdi_->addSubWindow(page_);
        other_ = new QWidget;
        otherEdit_ = new QLineEdit(other_);
        second_ = mdi_->addSubWindow(other_);
        first_->show();
        second_->show();
        frame_.resize(600, 400);
        frame_.show();
        frame_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame_));
    }

    // Focus on `edit` in the first page with its text and the cursor at the end.
    void FocusIn(QLineEdit* edit, QMdiSubWindow* window) {
        mdi_->setActiveSubWindow(window);
        edit->setText(QStringLiteral("abc def"));
        edit->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), edit);
    }

    QMainWindow frame_;
    QMdiArea* mdi_ = nullptr;
    QAction* save_ = nullptr;
    int saves_ = 0;
    QWidget* page_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QLineEdit* x11Edit_ = nullptr;
    CSiltaPageKeys* keys_ = nullptr;
    QWidget* other_ = nullptr;
    QLineEdit* otherEdit_ = nullptr;
    QMdiSubWindow* first_ = nullptr;
    QMdiSubWindow* second_ = nullptr;
    std::vector<uint16_t> commands_;
};

TEST_F(PageKeysTest, EveryTableKeyGoesToThePageAndNowhereElse) {
    for (const KeyCase& c : TableKeys()) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        FocusIn(edit_, first_);
        commands_.clear();
        QTest::keyClick(edit_, c.key.key(), c.key.keyboardModifiers());
        QApplication::processEvents();
        EXPECT_EQ(commands_, std::vector<uint16_t>{c.command});
        // Not the line edit's (it claims Ctrl+Home and Ctrl+End), not the area's window
        // switching (Ctrl+Tab), not the main window's shortcut (Ctrl+S).
        EXPECT_EQ(edit_->text(), QStringLiteral("abc def"));
        EXPECT_EQ(edit_->cursorPosition(), 7);
        EXPECT_EQ(mdi_->activeSubWindow(), first_);
        EXPECT_EQ(saves_, 0);
    }
    // Other keys still reach the line edit.
    commands_.clear();
    QTest::keyClick(edit_, Qt::Key_X);
    QTest::keyClick(edit_, Qt::Key_Left);
    EXPECT_EQ(edit_->text(), QStringLiteral("abc defx"));
    EXPECT_EQ(edit_->cursorPosition(), 7);
    EXPECT_TRUE(commands_.empty());
}

TEST_F(PageKeysTest, CtrlUWinsOverALineEditThatClaimsIt) {
    // Without the helper the line edit takes Ctrl+U: the case the helper is for.
    FocusIn(otherEdit_, second_);
    X11LineEdit plain(other_);
    plain.setText(QStringLiteral("abc"));
    plain.show();
    plain.setFocus();
    QApplication::processEvents();
    QTest::keyClick(&plain, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(plain.text().isEmpty());

    FocusIn(x11Edit_, first_);
    commands_.clear();
    QTest::keyClick(x11Edit_, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(commands_, std::vector<uint16_t>{kCmdPagePreviousRow});
    EXPECT_EQ(x11Edit_->text(), QStringLiteral("abc def"));
}

TEST_F(PageKeysTest, OutsideThePageTheKeysKeepTheirUsualMeaning) {
    FocusIn(otherEdit_, second_);
    commands_.clear();
    QTest::keyClick(otherEdit_, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves_, 1);
    QTest::keyClick(otherEdit_, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(mdi_->activeSubWindow(), first_);
    EXPECT_TRUE(commands_.empty());

    // Gone with its page's helper: the page's keys are the widgets' again.
    delete keys_;
    FocusIn(x11Edit_, first_);
    QTest::keyClick(x11Edit_, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(x11Edit_->text().isEmpty());
    QTest::keyClick(x11Edit_, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves_, 2);
    QTest::keyClick(x11Edit_, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(mdi_->activeSubWindow(), second_);
    EXPECT_TRUE(commands_.empty());
}

}  // namespace
}  // namespace silta
