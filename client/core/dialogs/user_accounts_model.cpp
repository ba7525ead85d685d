/*
 * Keeps the rows of the accounts dialog in step with a local copy of the account list and with the
 * server. Each edit goes to the server first and touches list_ and rows_ only once it is accepted;
 * Add and Modify also check the local list before they send anything. FollowServer then reconciles
 * the rows with the list. The remaining functions convert the per-device right masks to a grid of
 * boxes and back.
 */
#include "client/core/dialogs/user_accounts_model.h"

#include "model/text/script_format.h"

namespace silta {
namespace {

std::u16string AccountRowNumber(size_t row) {
    std::u16string out;
    AppendFormat(out, u"%u", {Arg(row + 1)});
    return out;
}

}  // namespace

std::u16string_view GetAccountCategoryName(uint8_t category) {
    return category == CSiltaPrivileges::kUser ? u"User" : u"Administrator";
}

CSiltaUserAccount NewAccountTemplate() {
    CSiltaUserAccount account;
    account.user = {u"Type user name", u"Type password"};
    return account;
}

// Keeps the opened byte when the choice still agrees with it. Any value other than kUser shows as
// Administrator, so such a value survives an OK without a change; only a real switch writes one of
// the two constants.
uint8_t StoredAccountCategory(uint8_t opened, bool userPicked) {
    if (userPicked == (opened == CSiltaPrivileges::kUser)) return opened;
    return userPicked ? CSiltaPrivileges::kUser : CSiltaPrivileges::kAdministrator;
}

// Rebuilds the rows in the list's own order, which drops the order in which accounts were
// appended.
void CSiltaUserAccountsModel::ResetRows() {
    rows_.clear();
    for (const auto& [user, privileges] : list_.GetAccounts()) rows_.push_back(user);
}

CSiltaAccountRow CSiltaUserAccountsModel::Row(size_t row) const {
    const CSiltaUserAccount account = RowAccount(row);
    return {AccountRowNumber(row), account.user.name, std::u16string(kPasswordMask),
            std::u16string(GetAccountCategoryName(account.privileges.category))};
}

// A row beyond the end throws through at(). A row whose account the list does not hold gets
// default privileges.
CSiltaUserAccount CSiltaUserAccountsModel::RowAccount(size_t row) const {
    CSiltaUserAccount account;
    account.user = rows_.at(row);
    if (!list_.FindPrivileges(account.user, account.privileges)) account.privileges = {};
    return account;
}

AccountEditResult CSiltaUserAccountsModel::Add(ISiltaAccountRequests& requests, const CSiltaUserAccount& account,
                                               std::u16string& message) {
    // Refused here, before any request, so the server is not asked about a duplicate.
    if (list_.GetAccounts().contains(account.user)) {
        message = kAccountExistsText;
        return AccountEditResult::kRefused;
    }
    if (!requests.Add(account)) return AccountEditResult::kFailed;
    // The server took it; a key our copy would refuse still gets its row.
    (void)list_.StoreAccount(account.privileges, account.user);
    rows_.push_back(account.user);
    // Passing the new user protects its row in case the local list did not take the account.
    FollowServer(requests, &account.user);
    return AccountEditResult::kDone;
}

AccountEditResult CSiltaUserAccountsModel::Modify(ISiltaAccountRequests& requests, size_t row,
                                                  const CSiltaUserAccount& edited, std::u16string& message) {
    // A copy, because the row it comes from is overwritten below.
    const CSiltaUser old = rows_.at(row);
    if (!list_.CanReplaceAccount(old, edited)) {
        message = kAccountConflictText;
        return AccountEditResult::kRefused;
    }
    if (!requests.Modify(old, edited)) return AccountEditResult::kFailed;
    (void)list_.ReplaceAccount(old, edited);
    rows_[row] = edited.user;
    FollowServer(requests, nullptr);
    return AccountEditResult::kDone;
}

AccountEditResult CSiltaUserAccountsModel::Remove(ISiltaAccountRequests& requests, size_t row) {
    // A copy is needed: after the erase, a reference into rows_ would no longer name the removed
    // user when the list is updated.
    const CSiltaUser removed = rows_.at(row);
    if (!requests.Remove(removed)) return AccountEditResult::kFailed;
    rows_.erase(rows_.begin() + ptrdiff_t(row));
    list_.RemoveAccount(removed);
    // Without the default password nothing is added; the server still has it.
    if (!list_.HasAdministrator()) (void)list_.AddDefaultAdministrator();
    // If the default administrator was added above, this gives it a row.
    FollowServer(requests, nullptr);
    return AccountEditResult::kDone;
}

void CSiltaUserAccountsModel::FollowServer(ISiltaAccountRequests& requests, const CSiltaUser* added) {
    // A copy that knows the default password follows the server's rules itself; one that
    // does not cannot tell the default account, so it reads the list again.
    CSiltaUserList read;
    // The request is sent only when the default password is unknown. If the read fails, the local
    // copy stays in use.
    const bool fresh = list_.DefaultAdministratorPassword().empty() && requests.Read(read);
    if (fresh) list_ = std::move(read);
    const auto& accounts = list_.GetAccounts();
    // Drops rows whose account is gone. The user just added is spared only while the list is the
    // local copy; a list fresh from the server decides for that user too.
    std::erase_if(rows_, [&](const CSiltaUser& user) {
        return !accounts.contains(user) && (fresh || added == nullptr || !(user == *added));
    });
    // Accounts without a row go to the end, so existing rows keep their order.
    for (const auto& [user, privileges] : accounts)
        if (std::find(rows_.begin(), rows_.end(), user) == rows_.end()) rows_.push_back(user);
}

std::u16string_view GetAccountRightTitle(AccountRightColumn column) {
    switch (column) {
    case AccountRightColumn::kLocalSettings: return u"Local settings";
    case AccountRightColumn::kGain: return u"Gain";
    case AccountRightColumn::kPad: return u"PAD";
    case AccountRightColumn::kPhantom: return u"Phantom";
    case AccountRightColumn::kMatrix: return u"Matrix";
    }
    return {};
}

// Returns a reference so that StoreAccountGrid can write through it. The matrix case leaves the
// switch and shares the final return, which also gives any other value a valid mask.
uint32_t& AccountRightMask(CSiltaPrivileges& privileges, AccountRightColumn column) {
    switch (column) {
    case AccountRightColumn::kLocalSettings: return privileges.localSettingsMask;
    case AccountRightColumn::kGain: return privileges.gainMask;
    case AccountRightColumn::kPad: return privileges.padMask;
    case AccountRightColumn::kPhantom: return privileges.phantomMask;
    case AccountRightColumn::kMatrix: break;
    }
    return privileges.matrixMask;
}

// Needs id below 24, as id / 8 indexes three blocks. Gain for id 10 is 1632 + 8 + 2 = 1642,
// phantom for id 17 is 1846 + 16 + 1 = 1863, and PAD for id 5 is 2794.
int GetAccountRightBoxId(AccountRightColumn column, uint8_t id) {
    if (column == AccountRightColumn::kPad) return 2789 + id;
    // The other four run in blocks of eight IDs: 1600.., 1632.., then 1846...
    static constexpr std::array<int, 3> kBlockBase{1600, 1632, 1846};
    const int offset = column == AccountRightColumn::kLocalSettings ? 0
                       : column == AccountRightColumn::kGain        ? 8
                       : column == AccountRightColumn::kPhantom     ? 16
                                                                    : 24;
    return kBlockBase[size_t(id / 8)] + offset + id % 8;
}

CSiltaAccountGrid GetAccountGrid(const CSiltaPrivileges& privileges) {
    // AccountRightMask takes a non-const reference, so the masks are read from a copy.
    CSiltaPrivileges copy = privileges;
    CSiltaAccountGrid grid{};
    for (size_t c = 0; c < kAccountRightColumns; ++c) {
        const uint32_t mask = AccountRightMask(copy, AccountRightColumn(c));
        for (size_t id = 0; id < kAccountGridRows; ++id) grid[c][id] = (mask >> id & 1) != 0;
    }
    return grid;
}

// Changes only the bits of the grid's rows and keeps higher bits as they were. A checked box for
// id 2 sets 0x4, an unchecked one clears it.
void StoreAccountGrid(const CSiltaAccountGrid& grid, CSiltaPrivileges& privileges) {
    for (size_t c = 0; c < kAccountRightColumns; ++c) {
        uint32_t& mask = AccountRightMask(privileges, AccountRightColumn(c));
        for (size_t id = 0; id < kAccountGridRows; ++id) {
            if (grid[c][id]) mask |= 1u << id;
            else mask &= ~(1u << id);
        }
    }
}

}  // namespace silta
