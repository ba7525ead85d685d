/*
 * Drives the plain login form and its access-denied variant through the same checks, then tests
 * what sets the denied one apart. The tests reach the controls by object name, type and click as a
 * person would, and read the outcome from result() and Fields(). SetFields() supplies the starting
 * values; OK replaces them with the typed ones and Cancel leaves them alone. The last test also
 * covers the password edit of the modes dialog.
 */
#include "client/dialogs/login_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "client/dialogs/modes_dialog.h"

namespace silta {
namespace {

// These helpers find children by object name and return nullptr when there is none. Most callers
// dereference the result directly, so renaming a control in a dialog crashes the tests instead of
// failing a check.
QLineEdit* Edit(QDialog& dialog, const char* name) { return dialog.findChild<QLineEdit*>(QString::fromLatin1(name)); }
QCheckBox* Box(QDialog& dialog, const char* name) { return dialog.findChild<QCheckBox*>(QString::fromLatin1(name)); }
QPushButton* Button(QDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

// The denied form is returned as its base type, so one test body serves both. Deleting it through
// the base pointer works because QDialog's destructor is virtual.
std::unique_ptr<CSiltaLoginDlg> MakeLogin(bool denied) {
    if (denied) return std::make_unique<CSiltaLoginDeniedDlg>();
    return std::make_unique<CSiltaLoginDlg>();
}

// The password contains a non-ASCII letter, so a conversion that handles only ASCII would show up
// in the comparisons.
const CSiltaLoginFields kSet{u"Operator", u"s3cret-\u00e9", true};

TEST(LoginDialog, ShowsTheFieldsItIsGiven) {
    for (const bool denied : {false, true}) {
        SCOPED_TRACE(denied);
        auto dialog = MakeLogin(denied);
        dialog->SetFields(kSet);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Log in"));
        EXPECT_EQ(Edit(*dialog, "userName")->text(), QStringLiteral("Operator"));
        // text() returns the real content even while the edit shows mask characters, so the stored
        // password can be compared directly.
        EXPECT_EQ(Edit(*dialog, "password")->text(), QString::fromStdU16String(kSet.password));
        EXPECT_TRUE(Box(*dialog, "rememberPassword")->isChecked());
        EXPECT_EQ(Box(*dialog, "rememberPassword")->text(), QStringLiteral("Remember password"));
        EXPECT_TRUE(Button(*dialog, "ok")->isDefault());
    }
}

// Runs all four pairs of form and button with the same typing, so the expected fields depend only
// on which button was pressed.
TEST(LoginDialog, OkTakesWhatWasTypedAndCancelKeepsWhatWasSet) {
    for (const bool denied : {false, true}) {
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(testing::Message() << "denied " << denied << " ok " << ok);
            auto dialog = MakeLogin(denied);
            dialog->SetFields(kSet);
            // open() shows the dialog and returns at once; exec() would block before the typing
            // below could run.
            dialog->open();
            // SetFields() has already filled the edits, and keyClicks() inserts at the cursor, so
            // without clear() the new text would be added to the old.
            Edit(*dialog, "userName")->clear();
            QTest::keyClicks(Edit(*dialog, "userName"), QStringLiteral("Tech"));
            Edit(*dialog, "password")->clear();
            QTest::keyClicks(Edit(*dialog, "password"), QStringLiteral("pw2"));
            // The box starts ticked from kSet, so one click leaves it unticked: OK must return
            // false and Cancel the original true.
            QTest::mouseClick(Box(*dialog, "rememberPassword"), Qt::LeftButton);
            QTest::mouseClick(Button(*dialog, ok ? "ok" : "cancel"), Qt::LeftButton);

            EXPECT_EQ(dialog->result(), ok ? QDialog::Accepted : QDialog::Rejected);
            EXPECT_FALSE(dialog->isVisible());
            const CSiltaLoginFields expected = ok ? CSiltaLoginFields{u"Tech", u"pw2", false} : kSet;
            EXPECT_EQ(dialog->Fields().userName, expected.userName);
            EXPECT_EQ(dialog->Fields().password, expected.password);
            EXPECT_EQ(dialog->Fields().rememberPassword, expected.rememberPassword);
        }
    }
}

TEST(LoginDialog, DeniedFormSaysWhyWithAWarningIcon) {
    CSiltaLoginDeniedDlg denied;
    QStringList texts;
    for (const QLabel* label : denied.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Access denied")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Invalid user name or password")));
    const auto* icon = denied.findChild<QLabel*>(QStringLiteral("deniedIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());

    // The plain form must have no such icon, which ties the warning to the denied variant and not
    // to the shared base.
    CSiltaLoginDlg plain;
    EXPECT_EQ(plain.findChild<QLabel*>(QStringLiteral("deniedIcon")), nullptr);
}

TEST(LoginDialog, NoPasswordEditEverEchoes) {
    CSiltaLoginDlg login;
    CSiltaLoginDeniedDlg denied;
    CSiltaModesDlg modes;
    // The list type is spelled out because the three pointers have different types, from which the
    // compiler could not deduce a common one.
    for (QDialog* dialog : std::initializer_list<QDialog*>{&login, &denied, &modes}) {
        SCOPED_TRACE(dialog->metaObject()->className());
        QLineEdit* password = Edit(*dialog, "password");
        ASSERT_NE(password, nullptr);
        QTest::keyClicks(password, QStringLiteral("hidden"));
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        // displayText() is what the edit paints. In Password mode it holds mask characters, so it
        // must differ from the typed word.
        EXPECT_NE(password->displayText(), QStringLiteral("hidden"));
        // The hint tells input methods and on-screen keyboards that the text is hidden, which the
        // echo mode of the painted edit alone does not convey to them.
        EXPECT_TRUE(password->inputMethodHints().testFlag(Qt::ImhHiddenText));
    }
}

}  // namespace
}  // namespace silta
