// The user accounts dialogs of the whole client against the real server: an account
// added in the dialog logs in from a second client with exactly the rights its boxes
// gave, Modify changes which password logs in, Remove leaves none, a User is refused the
// list, and no password shows in the server's output or the client's log.

#include <QRadioButton>

#include <fstream>

#include "client/core/connection/commands_server.h"
#include "client/core/document/document_commands_ids.h"
#include "client/dialogs/user_account_dialog.h"
#include "client/dialogs/user_accounts_dialog.h"
#include "tests/client/window/frame/server_dialogs_fixture.h"

namespace silta::test {
namespace {

const std::u16string kOperator = u"operator";
const std::u16string kFirstPassword = u"Op-first-pw7";
const std::u16string kSecondPassword = u"Op-second-pw8";
constexpr uint8_t kGainDevice = 0;    // ID 1: the User's gain right
constexpr uint8_t kNoRightDevice = 1;  // ID 2: none

// Whether a client logging in with these credentials gets online.
bool LogsIn(uint16_t port, const std::u16string& password) {
    CSiltaRequestRunner* appRunner = GetProcessRequestRunner();
    Client client(port);
    client.options.WorkstationMode = 0;
    client.ui.logins.push_back(CSiltaLoginFields{kOperator, password, false});
    client.GoOnline();
    SetProcessRequestRunner(appRunner);
    return client.session.IsRunning();
}

class AccountDialogsOnRing : public ServerDialogsOnRing {
protected:
    // The row of `name` in the accounts dialog, made current.
    static int SelectRow(CSiltaUserAccountsDlg& dialog, const std::u16string& name) {
        CSiltaListCtrl& list = dialog.List();
        for (int r = 0; r < list.RowCount(); ++r) {
            if (list.topLevelItem(r)->text(1) != Q(name)) continue;
            list.setCurrentItem(list.topLevelItem(r));
            return r;
        }
        ADD_FAILURE() << "no row for the account";
        return -1;
    }
    // The accounts dialog's row numbers, in order.
    static QStringList Numbers(CSiltaUserAccountsDlg& dialog) {
        QStringList out;
        for (int r = 0; r < dialog.List().RowCount(); ++r) out.push_back(dialog.List().topLevelItem(r)->text(0));
        return out;
    }
    static QStringList Sequence(int count) {
        QStringList out;
        for (int n = 1; n <= count; ++n) out.push_back(QString::number(n));
        return out;
    }
};

// The server drops its default Administrator once another Administrator exists: the
// dialog's rows show that at once, so no row is left that Modify and Remove would fail on.
// This client logged in as that default account: the list is read again as the account
// added, the log-in that the refusal asks for.
TEST_F(AccountDialogsOnRing, AnAdministratorAddedTakesTheDefaultAdministratorsRowAway) {
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    const auto names = [](CSiltaUserAccountsDlg& dialog) {
        QStringList out;
        for (int r = 0; r < dialog.List().RowCount(); ++r)
            out.push_back(dialog.List().topLevelItem(r)->text(1) + "/" + dialog.List().topLevelItem(r)->text(3));
        return out;
    };
    answers.push_back([&](QDialog& d) {
        auto& accounts = static_cast<CSiltaUserAccountsDlg&>(d);
        EXPECT_EQ(names(accounts), QStringList{"Administrator/Administrator"});
        Click(d, "add");
        EXPECT_EQ(names(accounts), QStringList{"chief/Administrator"});
        EXPECT_EQ(Numbers(accounts), Sequence(1));
        Click(d, "close");
        return d.result();
    });
    answers.push_back([&](QDialog& d) {
        auto& edit = static_cast<CSiltaUserAccountSettingsDlg&>(d);
        Retype(d, "c1696", QStringLiteral("chief"));
        Retype(d, "c1712", QStringLiteral("Chief-pw-1"));
        ClickRadio(&edit.AdministratorRadio());
        Click(d, "ok");
        return d.result();
    });
    answers.push_back([&](QDialog& d) {
        EXPECT_NE(qobject_cast<CSiltaLoginDeniedDlg*>(&d), nullptr) << d.metaObject()->className();
        Retype(d, "userName", QStringLiteral("chief"));
        Retype(d, "password", QStringLiteral("Chief-pw-1"));
        Click(d, "ok");
        return d.result();
    });
    RunCommand(kCmdUserAccounts);
    for (const auto& m : prompt.messages) ADD_FAILURE() << "message: " << m.text.toStdString();
}

// A User asks for what only an Administrator may do, online and then offline again: the
// server took the password when the session started, so each command says the account
// lacks the right, and opens neither its dialog nor the log-in again.
TEST_F(AccountDialogsOnRing, AUserOnlineIsToldTheRightIsMissingNotAskedThePassword) {
    PutServerOnline();
    {
        CSiltaRequestRunner* appRunner = GetProcessRequestRunner();
        Client admin(ring.Port());
        admin.options.WorkstationMode = 0;
        admin.ui.logins.push_back(CSiltaLoginFields{u"Administrator", kAdminPassword, false});
        CSiltaUserAccount account;
        account.user = {kOperator, kFirstPassword};
        account.privileges.category = CSiltaPrivileges::kUser;
        CSiltaSCommandUserAccountWrite::CIn add;
        add.account = &account;
        SetProcessRequestRunner(&admin.runner());
        const bool added = add.Run({}, 0);
        SetProcessRequestRunner(appRunner);
        ASSERT_TRUE(added) << ring.Stderr();
    }
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    CSiltaOptions& options = client.Options();
    options.name = kOperator;
    options.password = kFirstPassword;
    options.CredentialsKnown = true;
    client.Server().SetUser(options);
    RunCommand(kCmdOnlineMode);
    ASSERT_TRUE(client.IsOnline()) << ring.Stderr();
    for (const bool online : {true, false}) {
        if (!online) RunCommand(kCmdOnlineMode);
        ASSERT_EQ(client.IsOnline(), online);
        // Offline, the server's own switch is Put Server Offline (the server is online).
        const uint32_t serverSwitch = online ? uint32_t(kCmdServerOnline) : uint32_t(kCmdPutServerOffline);
        for (const uint32_t command : {uint32_t(kCmdUserAccounts), uint32_t(kCmdServerOptions), serverSwitch}) {
            SCOPED_TRACE(std::to_string(command) + (online ? " online" : " offline"));
            prompt.messages.clear();
            RunCommand(command);
            EXPECT_TRUE(Asked().empty());
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_EQ(prompt.messages[0].text,
                      QStringLiteral("Access denied: the account \"operator\" does not have the right to do this."));
        }
        EXPECT_EQ(client.IsOnline(), online);
    }
}

TEST_F(AccountDialogsOnRing, AnAccountAddedModifiedAndRemovedInTheDialogsRulesWhoLogsInAndWhatTheyMayDo) {
    PutServerOnline();
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    const uint16_t port = ring.Port();

    // ---- Add: a User with the gain right on ID 1 only.
    int rowsBefore = 0;
    answers.push_back([&](QDialog& d) {
        auto& accounts = static_cast<CSiltaUserAccountsDlg&>(d);
        rowsBefore = accounts.List().RowCount();
        EXPECT_GE(rowsBefore, 1);
        Click(d, "add");
        EXPECT_EQ(accounts.List().RowCount(), rowsBefore + 1);
        EXPECT_EQ(Numbers(accounts), Sequence(rowsBefore + 1));
        EXPECT_EQ(accounts.List().topLevelItem(rowsBefore)->text(1), Q(kOperator));
        EXPECT_FALSE(accounts.List().topLevelItem(rowsBefore)->text(2).contains(Q(kFirstPassword)));
        Click(d, "close");
        return d.result();
    });
    answers.push_back([&](QDialog& d) {
        auto& edit = static_cast<CSiltaUserAccountSettingsDlg&>(d);
        EXPECT_EQ(edit.NameEdit().text(), "Type user name");
        EXPECT_EQ(edit.PasswordEdit().text(), "Type password");
        EXPECT_EQ(edit.PasswordEdit().echoMode(), QLineEdit::Password);
        Retype(d, "c1696", Q(kOperator));
        Retype(d, "c1712", Q(kFirstPassword));
        ClickRadio(&edit.UserRadio());
        QTest::mouseClick(&edit.RightBox(AccountRightColumn::kGain, kGainDevice), Qt::LeftButton);
        Click(d, "ok");
        return d.result();
    });
    RunCommand(kCmdUserAccounts);
    EXPECT_EQ(Asked(), (std::vector<std::string>{"silta::CSiltaLoginDlg", "silta::CSiltaUserAccountsDlg",
                                                 "silta::CSiltaUserAccountSettingsDlg"}));
    for (const auto& m : prompt.messages) ADD_FAILURE() << "message: " << m.text.toStdString();

    // ---- The new User online beside an Administrator who watches: the gain on ID 1 is
    // applied, on ID 2 refused.
    CSiltaRequestRunner* appRunner = GetProcessRequestRunner();
    Client watcher(port);
    watcher.options.WorkstationMode = 0;
    watcher.ui.logins.push_back(CSiltaLoginFields{u"Administrator", kAdminPassword, false});
    watcher.GoOnline();
    Client user(port);
    user.options.WorkstationMode = 0;
    user.ui.logins.push_back(CSiltaLoginFields{kOperator, kFirstPassword, false});
    user.GoOnline();
    SetProcessRequestRunner(appRunner);
    ASSERT_TRUE(watcher.session.IsRunning()) << ring.Stderr();
    ASSERT_TRUE(user.session.IsRunning()) << ring.Stderr();

    const auto gainOf = [](Client& c, uint8_t device, int channel) {
        return c.Read([&](CSiltaNetwork& n) { return n.GetDevice(device)->GetGain(channel); });
    };
    const auto setGain = [](Client& c, uint8_t device, int channel, int8_t gain) {
        c.Edit([&](CSiltaNetwork& n) {
            n.GetDevice(device)->SetGain(channel, gain);
            n.GetDevice(device)->SetFlags(channel, kChannelFlagGainPad);
        });
        // Sent once the push has cleared the flag: the next edit goes after it.
        EXPECT_TRUE(c.WaitUntil([&](CSiltaNetwork& n) {
            return (n.GetDevice(device)->GetFlags(channel) & kChannelFlagGainPad) == 0;
        }));
    };
    setGain(user, kGainDevice, 0, 4);  // within the channel's range: the server holds what the device can
    EXPECT_TRUE(watcher.WaitFor({PostMessageId::ChannelSettingsChanged, kGainDevice, 0})) << ring.Stderr();
    EXPECT_EQ(gainOf(watcher, kGainDevice, 0), 4);

    const int8_t untouched = gainOf(watcher, kNoRightDevice, 0);
    setGain(user, kNoRightDevice, 0, int8_t(untouched + 6));
    setGain(user, kGainDevice, 1, 2);
    std::vector<PostedMessage> before;
    EXPECT_TRUE(watcher.WaitFor({PostMessageId::ChannelSettingsChanged, kGainDevice, 1}, &before));
    for (const PostedMessage& m : before) EXPECT_NE(m.wparam, intptr_t(kNoRightDevice)) << "a refused change was echoed";
    EXPECT_EQ(int(gainOf(watcher, kNoRightDevice, 0)), int(untouched));

    // ---- That User is refused the list: the server denies, no accounts dialog opens.
    CSiltaOptions& options = client.Options();
    const CSiltaOptions admin = options;
    options.name = kOperator;
    options.password = kFirstPassword;
    client.Server().SetUser(options);
    answers.push_back([](QDialog& d) {
        EXPECT_TRUE(qobject_cast<CSiltaLoginDeniedDlg*>(&d));
        Click(d, "cancel");
        return d.result();
    });
    RunCommand(kCmdUserAccounts);
    EXPECT_EQ(Asked(), std::vector<std::string>{"silta::CSiltaLoginDeniedDlg"});
    options.name = admin.name;
    options.password = admin.password;
    options.CredentialsKnown = true;
    client.Server().SetUser(options);

    // ---- Modify: only the new password logs in.
    answers.push_back([&](QDialog& d) {
        auto& accounts = static_cast<CSiltaUserAccountsDlg&>(d);
        EXPECT_EQ(SelectRow(accounts, kOperator), rowsBefore);
        Click(d, "modify");
        Click(d, "close");
        return d.result();
    });
    answers.push_back([&](QDialog& d) {
        auto& edit = static_cast<CSiltaUserAccountSettingsDlg&>(d);
        EXPECT_TRUE(edit.UserRadio().isChecked());
        EXPECT_TRUE(edit.RightBox(AccountRightColumn::kGain, kGainDevice).isChecked());
        EXPECT_FALSE(edit.RightBox(AccountRightColumn::kGain, kNoRightDevice).isChecked());
        Retype(d, "c1712", Q(kSecondPassword));
        Click(d, "ok");
        return d.result();
    });
    RunCommand(kCmdUserAccounts);
    EXPECT_FALSE(LogsIn(port, kFirstPassword));
    EXPECT_TRUE(LogsIn(port, kSecondPassword));

    // ---- Remove: the rows after it renumbered; no password logs in.
    prompt.answers = {PromptAnswer::kYes};
    answers.push_back([&](QDialog& d) {
        auto& accounts = static_cast<CSiltaUserAccountsDlg&>(d);
        const int count = accounts.List().RowCount();
        (void)SelectRow(accounts, kOperator);
        Click(d, "remove");
        EXPECT_EQ(accounts.List().RowCount(), count - 1);
        EXPECT_EQ(Numbers(accounts), Sequence(count - 1));
        Click(d, "close");
        return d.result();
    });
    RunCommand(kCmdUserAccounts);
    EXPECT_FALSE(LogsIn(port, kSecondPassword));
    EXPECT_FALSE(LogsIn(port, kFirstPassword));

    // ---- No test password in what the server printed or the client logged.
    const std::string printed = ring.Stdout() + ring.Stderr();
    for (const std::u16string& pw : {kFirstPassword, kSecondPassword}) {
        EXPECT_EQ(printed.find(Q(pw).toStdString()), std::string::npos);
        for (const QString& text : LogTexts()) EXPECT_FALSE(text.contains(Q(pw))) << text.toStdString();
    }
}

// The dialog's copy follows the server for the default Administrator: after the last
// Administrator is removed, adding the default account again is refused here, as the
// server would; and nothing is chosen until the operator chooses a row.
TEST_F(AccountDialogsOnRing, TheCopyRegainsTheDefaultAdministratorAndNoRowIsChosenAtFirst) {
    WriteServerSettings(Machine().Root());  // the default Administrator password, readable here
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    const auto editAs = [this](std::u16string name, std::u16string password, bool administrator) {
        answers.push_back([=](QDialog& d) {
            auto& edit = static_cast<CSiltaUserAccountSettingsDlg&>(d);
            Retype(d, "c1696", Q(name));
            Retype(d, "c1712", Q(password));
            ClickRadio(administrator ? &edit.AdministratorRadio() : &edit.UserRadio());
            Click(d, "ok");
            return d.result();
        });
    };
    prompt.answers = {PromptAnswer::kYes};
    answers.push_back([&](QDialog& d) {
        auto& accounts = static_cast<CSiltaUserAccountsDlg&>(d);
        EXPECT_TRUE(accounts.List().selectedItems().isEmpty());
        accounts.List().setFocus();
        Click(d, "modify");  // no dialog
        Click(d, "remove");  // no question
        EXPECT_TRUE(prompt.messages.empty());
        Click(d, "add");     // an Administrator of its own: the server drops its default one
        CSiltaOptions& options = client.Options();
        options.name = u"boss";
        options.password = u"boss-pw";
        client.Server().SetUser(options);
        (void)SelectRow(accounts, u"boss");
        Click(d, "remove");  // the last Administrator: the default one is back
        Click(d, "add");     // the default account itself
        Click(d, "close");
        return d.result();
    });
    editAs(u"boss", u"boss-pw", true);
    editAs(u"Administrator", kAdminPassword, true);
    RunCommand(kCmdUserAccounts);
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].text, "Remove user \"boss\"?");
    EXPECT_EQ(prompt.messages[1].text, "Cannot create account.\nThe user already exists");
    EXPECT_EQ(prompt.messages[1].style, kPromptOk | kPromptIconInformation);
}

// An account the server cannot save (here its key file holds no key) is not added: the
// operator is told why, the dialog shows no new row, and no one logs in with it.
TEST_F(AccountDialogsOnRing, AnAccountTheServerCannotSaveIsRefusedWithTheReason) {
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    {
        std::ofstream key(ring.DataFolder() / "SiltaUsers.key", std::ios::binary | std::ios::trunc);
        key << "short";
    }
    int rowsBefore = 0;
    answers.push_back([&](QDialog& d) {
        auto& accounts = static_cast<CSiltaUserAccountsDlg&>(d);
        rowsBefore = accounts.List().RowCount();
        Click(d, "add");
        EXPECT_EQ(accounts.List().RowCount(), rowsBefore);
        Click(d, "close");
        return d.result();
    });
    answers.push_back([&](QDialog& d) {
        auto& edit = static_cast<CSiltaUserAccountSettingsDlg&>(d);
        Retype(d, "c1696", Q(kOperator));
        Retype(d, "c1712", Q(kFirstPassword));
        ClickRadio(&edit.UserRadio());
        Click(d, "ok");
        return d.result();
    });
    RunCommand(kCmdUserAccounts);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              "The server could not save the user accounts.\nThe accounts were left as they were.\n"
              "The key file that protects the passwords cannot be read.");
    EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconError);
    EXPECT_FALSE(LogsIn(ring.Port(), kFirstPassword));
}

}  // namespace
}  // namespace silta::test
