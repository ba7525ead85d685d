#include "model/users/user_list.h"

#include <utility>

#include "model/users/default_administrator.h"
#include "model/wire/buffer.h"

namespace silta {

CSiltaUserList::CSiltaUserList(std::u16string defaultAdministratorPassword)
    : defaultPassword_(std::move(defaultAdministratorPassword)) {}

void CSiltaUserList::SetDefaultAdministratorPassword(std::u16string password) {
    defaultPassword_ = std::move(password);
}

CSiltaUser CSiltaUserList::DefaultAdministrator() const {
    return {std::u16string(kDefaultAdministratorName), defaultPassword_};
}

bool CSiltaUserList::FindPrivileges(const CSiltaUser& user, CSiltaPrivileges& privileges) const {
    const auto found = accounts_.find(user);
    if (found == accounts_.end()) return false;
    privileges = found->second;
    return true;
}

bool CSiltaUserList::StoreAccount(const CSiltaPrivileges& privileges, const CSiltaUser& user) {
    // An empty name would match the empty credentials of a connection that never logged in.
    if (user.name.empty() || user.name.size() > kMaxTextUnits ||
        user.password.size() > kMaxTextUnits)
        return false;
    const bool defaultKey = !defaultPassword_.empty() && user == DefaultAdministrator();
    const bool replacesDefault = defaultKey && privileges.IsAdministrator() && accounts_.contains(user);
    // A taken key is refused, so a refused Administrator never takes the default account
    // with it. The default key is the default account's alone: a save erases whatever
    // holds it, and a User under it would keep the default account from coming back.
    if ((accounts_.contains(user) || defaultKey) && !replacesDefault) return false;
    if (privileges.IsAdministrator()) RemoveDefaultAdministrator();
    if (accounts_.size() >= kMaxAccounts) {
        if (!HasAdministrator()) AddDefaultAdministrator();
        return false;
    }
    return accounts_.emplace(user, privileges).second;
}

bool CSiltaUserList::CanReplaceAccount(const CSiltaUser& oldUser, const CSiltaUserAccount& account) const {
    return accounts_.contains(oldUser) && (account.user == oldUser || !accounts_.contains(account.user));
}

bool CSiltaUserList::ReplaceAccount(const CSiltaUser& oldUser, const CSiltaUserAccount& account) {
    if (!CanReplaceAccount(oldUser, account)) return false;
    Accounts before = accounts_;
    accounts_.erase(oldUser);
    if (!HasAdministrator()) AddDefaultAdministrator();
    if (StoreAccount(account.privileges, account.user)) return true;
    accounts_ = std::move(before);  // a refused replacement keeps the old account
    return false;
}

size_t CSiltaUserList::RemoveAccount(const CSiltaUser& user) { return accounts_.erase(user); }

bool CSiltaUserList::HasAdministrator() const {
    for (const auto& [user, privileges] : accounts_)
        if (privileges.IsAdministrator()) return true;
    return false;
}

bool CSiltaUserList::AddDefaultAdministrator() {
    // No password, no default account: an empty one would be a built-in password.
    if (defaultPassword_.empty()) return false;
    CSiltaPrivileges administrator;
    administrator.category = CSiltaPrivileges::kAdministrator;
    return accounts_.emplace(DefaultAdministrator(), administrator).second;
}

bool CSiltaUserList::RemoveDefaultAdministrator() {
    if (defaultPassword_.empty()) return false;
    return accounts_.erase(DefaultAdministrator()) == 1;
}

bool CSiltaUserList::Write(CSiltaDataBuffer& buffer) const {
    if (accounts_.size() > kMaxAccounts) return false;
    if (!buffer.WriteWord(uint16_t(accounts_.size()))) return false;
    for (const auto& [user, privileges] : accounts_)
        if (!CSiltaUserAccount{user, privileges}.Write(buffer)) return false;
    return true;
}

bool CSiltaUserList::Read(CSiltaDataBuffer& buffer) {
    uint16_t count = 0;
    if (!buffer.ReadWord(count)) return false;
    Accounts read;
    for (uint16_t i = 0; i < count; ++i) {
        CSiltaUserAccount account;
        if (!account.Read(buffer)) return false;
        read.emplace(std::move(account.user), account.privileges);
    }
    accounts_ = std::move(read);
    return true;
}

}  // namespace silta
