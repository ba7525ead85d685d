/*
 * Tests the list of user accounts and the dialog for a single account. In the fixture, an add,
 * modify or remove runs from the accounts dialog through a function that stands in for the account
 * dialog, then through the request runner to a scripted peer, and the model and the list are
 * checked afterwards. A test therefore prepares the account dialog's fields, the prompt's answer
 * and the peer's reply before it calls the action. The last two tests open the account dialog
 * alone and follow its right boxes as the category changes.
 */
#include "client/dialogs/user_accounts_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QLineEdit>
#include <QRadioButton>

#include "client/core/dialogs/server_dialog_requests.h"
#include "client/dialogs/user_account_dialog.h"
#include "client/widgets/list_control.h"
#include "tests/client/core/runner/runner_fixture.h"
#include "tests/support_gui/accessible_edits.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta {
namespace {

// The accounts dialog over the real request runner, a scripted server and a scripted
// account dialog.
class UserAccountsDialogTest : public test::RunnerTest {
protected:
    // Each test starts with two accounts: boss, an administrator, in row 0 and op, with default
    // privileges, in row 1. The runner is registered for the whole process, so it must be taken
    // back at the end.
    UserAccountsDialogTest() {
        SetProcessRequestRunner(&Runner());
        CSiltaPrivileges admin;
        admin.category = CSiltaPrivileges::kAdministrator;
        EXPECT_TRUE(model.List().StoreAccount(admin, {u"boss", u"Hidden-Pw1"}));
        EXPECT_TRUE(model.List().StoreAccount({}, {u"op", u"Hidden-Pw2"}));
    }
    // Runs before the base class destroys its part of the fixture, so the process-wide pointer
    // does not outlast the runner.
    ~UserAccountsDialogTest() override { SetProcessRequestRunner(nullptr); }

    // The account dialog answers OK with these fields.
    void EditAs(std::u16string name, std::u16string password) {
        // Captures by value, because the function runs later, when the arguments of EditAs are
        // gone. The cast holds only as long as the accounts dialog passes nothing but the account
        // settings dialog to run.
        run = [=](QDialog& d) {
            auto& edit = static_cast<CSiltaUserAccountSettingsDlg&>(d);
            edit.NameEdit().setText(QString::fromStdU16String(name));
            edit.PasswordEdit().setText(QString::fromStdU16String(password));
            edit.UserRadio().click();
            edit.RightBox(AccountRightColumn::kGain, 0).setChecked(true);
            edit.accept();
            return edit.result();
        };
    }
    // Built on first use, so a test can still add accounts to the model beforehand. The lambda
    // looks up run at the time of the call, so EditAs also takes effect on a dialog that already
    // exists.
    CSiltaUserAccountsDlg& Dialog() {
        if (!dialog) {
            dialog = std::make_unique<CSiltaUserAccountsDlg>(
                model, requests, prompt, [this](QDialog& d) { return run(d); }, nullptr);
        }
        return *dialog;
    }
    // Every text the list shows, tells or reads out.
    QStringList ListTexts() {
        // Goes through the tooltip, status and accessibility roles besides the visible text, since
        // a password could leak through one of them while the cell shows only the mask.
        QStringList out;
        CSiltaListCtrl& list = Dialog().List();
        for (int r = 0; r < list.RowCount(); ++r)
            for (int c = 0; c < list.columnCount(); ++c)
                for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole),
                                 int(Qt::AccessibleDescriptionRole), int(Qt::StatusTipRole), int(Qt::WhatsThisRole)})
                    out.push_back(list.topLevelItem(r)->data(c, role).toString());
        out.push_back(list.accessibleName());
        out.push_back(list.toolTip());
        return out;
    }

    // The scripted server answers the account changes only, so the copy that follows them does
    // not read the list back (a read nobody answers would wait on the runner's retries).
    struct ChangesOnly final : ISiltaAccountRequests {
        CSiltaRunnerAccountRequests runner;
        bool Add(const CSiltaUserAccount& account) override { return runner.Add(account); }
        bool Modify(const CSiltaUser& oldUser, const CSiltaUserAccount& account) override {
            return runner.Modify(oldUser, account);
        }
        bool Remove(const CSiltaUser& user) override { return runner.Remove(user); }
        // A failed read leaves the list unfilled, so what the tests see comes from the change
        // itself.
        bool Read(CSiltaUserList&) override { return false; }
    };

    CSiltaUserAccountsModel model;
    ChangesOnly requests;
    test::CSiltaScriptedPrompt prompt;
    std::function<int(QDialog&)> run;
    // Declared last and so destroyed first, before the model, the requests and the prompt that it
    // was given.
    std::unique_ptr<CSiltaUserAccountsDlg> dialog;
};

// No row is chosen when the dialog opens, not even when the list takes the focus: Modify
// and Remove do nothing until the operator picks a row.
TEST_F(UserAccountsDialogTest, ModifyAndRemoveActOnlyOnAChosenRow) {
    // Set only if the account dialog is opened, which tells a button that did nothing from one
    // whose dialog was cancelled.
    bool edited = false;
    run = [&](QDialog& d) {
        edited = true;
        d.reject();
        return d.result();
    };
    Dialog().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog()));
    // Focus can give an item view a current row. That must not count as a row chosen by the
    // operator.
    Dialog().List().setFocus();
    for (const char* button : {"modify", "remove"})
        QTest::mouseClick(Dialog().findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    EXPECT_FALSE(edited);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(Dialog().List().selectedItems().isEmpty());

    CSiltaListCtrl& list = Dialog().List();
    // An item view takes mouse clicks on its viewport, and visualItemRect gives the row in the
    // viewport's coordinates.
    const QRect row = list.visualItemRect(list.topLevelItem(1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseClick(Dialog().findChild<QPushButton*>(QStringLiteral("modify")), Qt::LeftButton);
    EXPECT_TRUE(edited);
}

TEST_F(UserAccountsDialogTest, DuplicateAddIsRefusedWithNothingSent) {
    // Both name and password equal the stored account in row 1, and the pair is what makes a
    // duplicate.
    EditAs(u"op", u"Hidden-Pw2");
    Dialog().OnAdd();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, "Cannot create account.\nThe user already exists");
    EXPECT_TRUE(peer.Requests().empty());
    EXPECT_EQ(Dialog().List().RowCount(), 2);

    // The same name with another password is a new account: sent, then shown last.
    peer.Script({test::Reply(28, 0)});
    // The name is still op; the new password alone makes this a different account.
    EditAs(u"op", u"Hidden-Pw3");
    Dialog().OnAdd();
    const auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 28);
    ASSERT_EQ(Dialog().List().RowCount(), 3);
    EXPECT_EQ(Dialog().List().RowText(2, 0), "3");
    // The password column holds the fixed mask, whatever the password is.
    EXPECT_EQ(Dialog().List().RowText(2, 2), QString::fromUtf16(kPasswordMask.data(), kPasswordMask.size()));
    for (const QString& text : ListTexts()) EXPECT_FALSE(text.contains("Hidden-Pw")) << text.toStdString();
}

TEST_F(UserAccountsDialogTest, ModifyConflictIsRefusedAndRemoveRenumbers) {
    // Added before the first call of Dialog(), so the list opens with three rows. Changing row 1
    // to this name and password would make it equal to row 2.
    ASSERT_TRUE(model.List().StoreAccount({}, {u"op", u"Hidden-Pw4"}));
    CSiltaListCtrl& list = Dialog().List();
    list.setCurrentItem(list.topLevelItem(1));  // op / Hidden-Pw2
    EditAs(u"op", u"Hidden-Pw4");
    Dialog().OnModify();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, "Cannot modify user account.\nUser list conflict.");
    EXPECT_TRUE(peer.Requests().empty());

    // Removing row 1 ("boss", the only Administrator) renumbers the rest; the copy gets no
    // default Administrator.
    peer.Script({test::Reply(30, 0)});
    // The removal asks first, and only after this Yes is a request sent.
    prompt.answers = {PromptAnswer::kYes};
    list.setCurrentItem(list.topLevelItem(0));
    Dialog().OnRemove();
    EXPECT_EQ(prompt.messages.back().text, "Remove user \"boss\"?");
    // The refused change sent nothing, so the removal is the first request to arrive.
    const auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 30);
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.RowText(0, 0), "1");
    EXPECT_EQ(list.RowText(1, 0), "2");
    EXPECT_EQ(list.RowText(0, 1), "op");
    EXPECT_EQ(model.List().Count(), 2u);

    // A refusal by the server changes no row.
    peer.Script({test::Reply(30, 30)});
    // The reply scripted this time carries 30 where the successful one carried 0, so the row must
    // stay although the operator agreed.
    prompt.answers = {PromptAnswer::kYes};
    list.setCurrentItem(list.topLevelItem(0));
    Dialog().OnRemove();
    // Counts both removals: the refused one did reach the peer.
    Sent(2);
    EXPECT_EQ(list.RowCount(), 2);
    for (const QString& text : ListTexts()) EXPECT_FALSE(text.contains("Hidden-Pw")) << text.toStdString();
    for (const auto& m : prompt.messages) EXPECT_FALSE(m.text.contains("Hidden-Pw"));
}

TEST(UserAccountDialog, PasswordMaskedBoxesFollowTheCategoryAndOkStoresEveryBox) {
    CSiltaUserAccount account;
    account.user = {u"al", u"Hidden-Pw5"};
    account.privileges.category = CSiltaPrivileges::kAdministrator;
    // The highest pad box used here, bit 23, is set for an administrator. Its box must be disabled
    // but still show the stored bit.
    account.privileges.padMask = 1u << 23;
    CSiltaUserAccountSettingsDlg dialog(account);
    EXPECT_EQ(dialog.PasswordEdit().echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dialog.PasswordEdit().accessibleName().contains("Hidden"));
    EXPECT_FALSE(dialog.RightBox(AccountRightColumn::kPad, 23).isEnabled());
    EXPECT_TRUE(dialog.RightBox(AccountRightColumn::kPad, 23).isChecked());
    EXPECT_EQ(dialog.RightBox(AccountRightColumn::kPad, 23).objectName(), "c2812");
    dialog.UserRadio().click();
    EXPECT_TRUE(dialog.RightBox(AccountRightColumn::kPad, 23).isEnabled());
    // Ticked while the boxes are enabled, then disabled by going back to Administrator. The bit
    // has to be stored even so: box 8 gives 1 << 8 = 256.
    dialog.RightBox(AccountRightColumn::kMatrix, 8).setChecked(true);
    dialog.AdministratorRadio().click();
    dialog.accept();
    EXPECT_EQ(dialog.Account().privileges.category, CSiltaPrivileges::kAdministrator);
    EXPECT_EQ(dialog.Account().privileges.padMask, 1u << 23);
    EXPECT_EQ(dialog.Account().privileges.matrixMask, 1u << 8);  // disabled, still stored
}

TEST(UserAccountDialog, BoxesFollowACategoryChosenByAScreenReader) {
    CSiltaUserAccount account;
    account.privileges.category = CSiltaPrivileges::kAdministrator;
    CSiltaUserAccountSettingsDlg dialog(account);
    QCheckBox& box = dialog.RightBox(AccountRightColumn::kGain, 4);
    EXPECT_FALSE(box.isEnabled());
    // Switches the radio button through the accessibility helper instead of click(). The boxes
    // must follow this way of choosing a category too, in both directions.
    test::AccessibleToggle(dialog.UserRadio());
    EXPECT_TRUE(box.isEnabled());
    test::AccessibleToggle(dialog.AdministratorRadio());
    EXPECT_FALSE(box.isEnabled());
}

}  // namespace
}  // namespace silta
