/*
 * Runs the log-in and control mode dialog through real key and mouse events and checks what comes
 * back. Options become dialog fields through LoadModesFields, GetModesLocks says which of them may
 * be edited, and StoreModesFields writes the fields back after OK. The order matters: SetFields
 * comes before open, and Fields is read after the dialog has ended. Closing without OK must give
 * back the fields as they were set. Widgets are reached by object name, so those names are part of
 * what the tests hold fixed.
 */
#include "client/dialogs/modes_dialog.h"
#include "tests/support_gui/clicks.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "client/core/options/login_fields.h"
#include "platform/settings_store.h"
#include "tests/client/core/options/options_test_roots.h"

namespace silta {
namespace {

template <typename T>
T* Child(QDialog& dialog, const char* name) {
    // findChild matches both the object name and the widget type and gives null if either differs.
    // The tests use the result unchecked, so a renamed widget has to be renamed here too.
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

void ClickRadio(QDialog& dialog, const char* name) { test::ClickRadio(Child<QRadioButton>(dialog, name)); }

CSiltaOptions OperatorOptions(uint32_t onlineMode) {
    CSiltaOptions options;
    // Workstation mode would lock the account, so it is off here to let the tests type a name and
    // a password.
    options.WorkstationMode = 0;
    options.name = u"Operator";
    options.password = u"pw";
    // Both boxes start ticked, so that one click on each later shows as a stored 0.
    options.RememberPassword = 1;
    options.CheckOnlineModeAtStartup = 1;
    options.OnlineMode = onlineMode;
    return options;
}

TEST(ModesDialog, ShowsTheOptionsAndStoresWhatWasEnteredBack) {
    struct Case {
        uint32_t onlineMode;
        const char* checked;
        const char* clicked;  // none: the mode is left as shown
        uint32_t stored;
    };
    // Mode 2 is shown as online and comes back as 1 even if no radio button is touched, so a load
    // and store does not preserve it. The last two cases change the mode by a click, once in each
    // direction.
    for (const Case c : {Case{0, "offline", nullptr, 0}, Case{1, "online", nullptr, 1}, Case{2, "online", nullptr, 1},
                         Case{0, "offline", "online", 1}, Case{1, "online", "offline", 0}}) {
        SCOPED_TRACE(testing::Message() << c.onlineMode << " " << (c.clicked ? c.clicked : "-"));
        CSiltaOptions options = OperatorOptions(c.onlineMode);
        CSiltaModesDlg dialog;
        dialog.SetFields(LoadModesFields(options), GetModesLocks(options));
        dialog.open();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Please log in and select your control mode"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "userName")->text(), QStringLiteral("Operator"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "password")->text(), QStringLiteral("pw"));
        EXPECT_TRUE(Child<QCheckBox>(dialog, "rememberPassword")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(dialog, "showAtStartup")->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(dialog, c.checked)->isChecked());

        // Selecting all makes "Tech" replace "Operator". The password is not selected, so the "2"
        // typed next is appended and "pw" becomes "pw2".
        Child<QLineEdit>(dialog, "userName")->selectAll();
        QTest::keyClicks(Child<QLineEdit>(dialog, "userName"), QStringLiteral("Tech"));
        QTest::keyClicks(Child<QLineEdit>(dialog, "password"), QStringLiteral("2"));
        QTest::mouseClick(Child<QCheckBox>(dialog, "rememberPassword"), Qt::LeftButton);
        QTest::mouseClick(Child<QCheckBox>(dialog, "showAtStartup"), Qt::LeftButton);
        if (c.clicked) ClickRadio(dialog, c.clicked);
        QTest::mouseClick(Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        // Stops here unless the dialog was accepted, since a cancelled one would return the old
        // fields and the checks below would mislead.
        ASSERT_EQ(dialog.result(), QDialog::Accepted);

        // Cleared first, so that the final check proves StoreModesFields sets it.
        options.CredentialsKnown = false;
        StoreModesFields(dialog.Fields(), options);
        EXPECT_EQ(options.name, u"Tech");
        EXPECT_EQ(options.password, u"pw2");
        EXPECT_EQ(options.RememberPassword, 0u);
        EXPECT_EQ(options.CheckOnlineModeAtStartup, 0u);
        EXPECT_EQ(options.OnlineMode, c.stored);
        EXPECT_TRUE(options.CredentialsKnown);
    }
}

TEST(ModesDialog, EachChoiceGivesItsMode) {
    struct Case {
        int initial;
        const char* clicked;  // none: OK without choosing
        int mode;
    };
    // Having no mode is a valid state that survives OK: the first case starts and ends with
    // kControlModeNone. The others check that a click overrides both an empty and a filled choice,
    // and that an untouched choice of 1 stays 1.
    for (const Case c : {Case{kControlModeNone, nullptr, kControlModeNone}, Case{kControlModeNone, "offline", 0},
                         Case{kControlModeNone, "online", 1}, Case{0, "online", 1}, Case{1, "offline", 0},
                         Case{1, nullptr, 1}}) {
        SCOPED_TRACE(testing::Message() << c.initial << " " << (c.clicked ? c.clicked : "-"));
        CSiltaModesDlg dialog;
        CSiltaModesFields fields;
        fields.controlMode = c.initial;
        dialog.SetFields(fields);
        dialog.open();
        // With no mode set, neither radio button may look chosen, or the user would see a mode
        // that Fields does not report.
        if (c.initial == kControlModeNone) {
            EXPECT_FALSE(Child<QRadioButton>(dialog, "offline")->isChecked());
            EXPECT_FALSE(Child<QRadioButton>(dialog, "online")->isChecked());
        }
        if (c.clicked) ClickRadio(dialog, c.clicked);
        QTest::mouseClick(Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Fields().controlMode, c.mode);
    }
}

TEST(ModesDialog, NoModeChosenStoresOffline) {
    // Starts online, so the 0 at the end must have been written by StoreModesFields and cannot be
    // left over.
    CSiltaOptions options = OperatorOptions(1);
    CSiltaModesFields fields = LoadModesFields(options);
    fields.controlMode = kControlModeNone;
    StoreModesFields(fields, options);
    EXPECT_EQ(options.OnlineMode, 0u);
}

TEST(ModesDialog, ClosingIsCancelAndKeepsTheFieldsAsSet) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        CSiltaModesDlg dialog;
        CSiltaModesFields fields;
        fields.login = {u"Operator", u"pw", false};
        fields.controlMode = kControlModeOffline;
        fields.showAtStartup = true;
        dialog.SetFields(fields);
        dialog.open();
        // Both edits give the cancel something to discard: the password would read "pwxyz" and the
        // mode would be online if they leaked into Fields.
        QTest::keyClicks(Child<QLineEdit>(dialog, "password"), QStringLiteral("xyz"));
        ClickRadio(dialog, "online");
        if (escape) QTest::keyClick(&dialog, Qt::Key_Escape);
        else dialog.close();
        // A QDialog's result is Rejected before it ends as well, so this visibility check is what
        // shows that Escape or close really ended it.
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.Fields().login.password, u"pw");
        EXPECT_EQ(dialog.Fields().controlMode, kControlModeOffline);
    }
}

using ModesWorkstation = test::OptionsRoots;

// The workstation's account is fixed, also when no password is known here: the start-up
// dialog never takes a typed password it would not use.
TEST_F(ModesWorkstation, FixedAccountIsLocked) {
    struct Case {
        const char* name;
        uint32_t workstation;
        bool installedPassword;
        CSiltaLoginLocks locks;
    };
    // The locks are listed as name read-only, password read-only and remember enabled, so the last
    // flag has the opposite sense: a locked workstation has true, true, false.
    for (const Case c : {Case{"not a workstation", 0, true, {false, false, true}},
                         Case{"workstation", 1, true, {true, true, false}},
                         Case{"workstation without a password", 1, false, {true, true, false}}}) {
        SCOPED_TRACE(c.name);
        // The store is emptied for each case. Otherwise "Installed-1" from the second case would
        // still be found in the third, which needs no password installed.
        std::filesystem::remove_all(MachineRoot());
        std::filesystem::create_directories(MachineRoot());
        if (c.installedPassword) StoreDefaultPassword(u"Installed-1");
        CSiltaOptions options = OperatorOptions(0);
        // Starts at 0 so that the click below turns it to 1 where the box is enabled and leaves 0
        // where it is locked.
        options.RememberPassword = 0;
        options.WorkstationMode = c.workstation;
        // Must follow StoreDefaultPassword, because this step takes the installed password from
        // the store and sets the account name to "Administrator".
        if (c.workstation) options.ApplyWorkstationMode(SettingsStore(MachineRoot()));
        EXPECT_EQ(GetModesLocks(options), c.locks);

        CSiltaModesDlg dialog;
        dialog.SetFields(LoadModesFields(options), GetModesLocks(options));
        dialog.open();
        auto* user = Child<QLineEdit>(dialog, "userName");
        auto* password = Child<QLineEdit>(dialog, "password");
        auto* remember = Child<QCheckBox>(dialog, "rememberPassword");
        EXPECT_EQ(user->isReadOnly(), c.locks.userNameReadOnly);
        EXPECT_EQ(password->isReadOnly(), c.locks.passwordReadOnly);
        EXPECT_EQ(remember->isEnabled(), c.locks.rememberEnabled);
        // A locked field looks it: the dialog's background, not an edit box's white.
        const QImage field = password->grab().toImage();
        // Samples six pixels in from the right edge at half height, inside the frame and away from
        // the short text at the left.
        const QColor inside = field.pixelColor(field.width() - 6, field.height() / 2);
        // Compares two truth values, so it tests both ways: a locked field must have the window
        // colour and an editable one must not.
        EXPECT_EQ(inside == dialog.palette().color(QPalette::Window), c.locks.passwordReadOnly)
            << inside.name().toStdString();
        if (c.workstation) {
            EXPECT_EQ(user->text(), QStringLiteral("Administrator"));
        }

        // The same input goes to locked and unlocked widgets alike. Read-only edits ignore the
        // keys and a disabled box ignores the click.
        QTest::keyClicks(user, QStringLiteral("x"));
        QTest::keyClicks(password, QStringLiteral("y"));
        QTest::mouseClick(remember, Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        StoreModesFields(dialog.Fields(), options);
        EXPECT_EQ(options.name, c.locks.userNameReadOnly ? u"Administrator" : u"Operatorx");
        // An unlocked password goes from "pw" to "pwy". A locked one stays "Installed-1", or empty
        // where none was installed.
        const std::u16string before = c.workstation ? (c.installedPassword ? u"Installed-1" : u"") : u"pw";
        EXPECT_EQ(options.password, c.locks.passwordReadOnly ? before : before + u"y");
        EXPECT_EQ(options.RememberPassword, c.locks.rememberEnabled ? 1u : 0u);
    }
}

}  // namespace
}  // namespace silta
