#pragma once
// The user accounts: a sorted map from user (name and password) to privileges, shared
// by the server, which authenticates against it, and the client's account dialogs.
//
// While no Administrator account exists the list holds the default Administrator
// account ("Administrator" with the DefaultAdministratorPassword setting, category
// Administrator, no masks), so the server can always be administered. The password is
// handed in by whoever read the setting; without one there is no default account.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "model/users/privileges.h"
#include "model/users/user_account.h"
#include "model/users/user.h"

namespace silta {

class CSiltaDataBuffer;

class CSiltaUserList {
public:
    using Accounts = std::map<CSiltaUser, CSiltaPrivileges>;

    // Names and passwords longer than this do not fit a wire string.
    static constexpr size_t kMaxTextUnits = 65534;
    // The account count of the list reply and the users file is a word.
    static constexpr size_t kMaxAccounts = 65535;

    CSiltaUserList() = default;
    explicit CSiltaUserList(std::u16string defaultAdministratorPassword);
    virtual ~CSiltaUserList() = default;
    CSiltaUserList(const CSiltaUserList&) = default;
    CSiltaUserList& operator=(const CSiltaUserList&) = default;

    void SetDefaultAdministratorPassword(std::u16string password);
    const std::u16string& DefaultAdministratorPassword() const { return defaultPassword_; }
    CSiltaUser DefaultAdministrator() const;

    const Accounts& GetAccounts() const { return accounts_; }
    size_t Count() const { return accounts_.size(); }
    void Clear() { accounts_.clear(); }

    // Copies the privileges of the account with exactly this name and password.
    [[nodiscard]] bool FindPrivileges(const CSiltaUser& user, CSiltaPrivileges& privileges) const;
    // Adds an account; an Administrator account replaces the default one. False, with
    // nothing changed, when the key exists, the name is empty, a text is too long, the
    // list is full, or the account takes the default Administrator's name and password
    // other than as an Administrator in the default account's place.
    [[nodiscard]] bool StoreAccount(const CSiltaPrivileges& privileges, const CSiltaUser& user);
    // True when `oldUser` is in the list and the new key is either the old one or free.
    bool CanReplaceAccount(const CSiltaUser& oldUser, const CSiltaUserAccount& account) const;
    // Replaces the account `oldUser` by `account`; the default Administrator comes back
    // when no Administrator is left. False, with nothing changed, when the old account is
    // missing, the new key is taken by another account, or the new account is refused.
    [[nodiscard]] bool ReplaceAccount(const CSiltaUser& oldUser, const CSiltaUserAccount& account);
    // Erases the account with this name and password; the number erased (0 or 1).
    size_t RemoveAccount(const CSiltaUser& user);
    bool HasAdministrator() const;
    // False when the default account is already there, or no password is set.
    bool AddDefaultAdministrator();
    // True when the default account was there.
    bool RemoveDefaultAdministrator();

    // The list reply: word account count, then each account as a UserAccountBlock in list
    // order (passwords in plain text, as the peer expects).
    [[nodiscard]] bool Write(CSiltaDataBuffer& buffer) const;
    // The client's side of the same reply; the list is replaced only when all of it reads.
    [[nodiscard]] bool Read(CSiltaDataBuffer& buffer);

private:
    Accounts accounts_;
    std::u16string defaultPassword_;
};

}  // namespace silta
