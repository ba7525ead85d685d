#pragma once
// The user accounts dialog without widgets: its copy of the server's account list, the
// rows it shows (in the order they were shown, not re-sorted), and Add, Modify and Remove,
// each of which sends one request and changes the copy only after the server accepted.
//
// The copy follows the server's rules for the default Administrator when its list knows
// the default password (SetDefaultAdministratorPassword, where this user may read it):
// removing the last Administrator adds the default account, so a clash with it is
// refused here. Without the password the server refuses that clash with its status.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/users/user_account.h"
#include "model/users/user_list.h"

namespace silta {

// What the list shows in the password column, whatever the password.
inline constexpr std::u16string_view kPasswordMask = u"********";

inline constexpr std::u16string_view kAccountExistsText = u"Cannot create account.\nThe user already exists";
inline constexpr std::u16string_view kAccountConflictText = u"Cannot modify user account.\nUser list conflict.";

// The three requests, sent as the dialog's user; true when the server accepted.
class ISiltaAccountRequests {
public:
    virtual ~ISiltaAccountRequests() = default;
    [[nodiscard]] virtual bool Add(const CSiltaUserAccount& account) = 0;
    [[nodiscard]] virtual bool Modify(const CSiltaUser& oldUser, const CSiltaUserAccount& account) = 0;
    [[nodiscard]] virtual bool Remove(const CSiltaUser& user) = 0;
    // The list as the server holds it now (request 27) into `list`; false leaves it as it was.
    [[nodiscard]] virtual bool Read(CSiltaUserList& list) = 0;
};

// One row: number, user name, masked password, category.
struct CSiltaAccountRow {
    std::u16string number, name, password, category;
};

// "User" for category 1, "Administrator" for any other.
std::u16string_view GetAccountCategoryName(uint8_t category);

// A new account as Add opens it.
CSiltaUserAccount NewAccountTemplate();
// The category OK stores: the opened byte while the radio shows what it showed (a value
// other than 0 and 1 included, which the server restricts), else the one picked.
uint8_t StoredAccountCategory(uint8_t opened, bool userPicked);

enum class AccountEditResult : uint8_t {
    kDone,     // sent, accepted, the copy and rows changed
    kRefused,  // refused here (the message to show is given), nothing sent
    kFailed,   // the server refused or was not reached (the runner has reported it)
};

class CSiltaUserAccountsModel {
public:
    // The list read from the server (request 27) goes here before the rows are made. After
    // each accepted edit the rows may change anywhere: the dialog shows them all again.
    CSiltaUserList& List() { return list_; }
    const CSiltaUserList& List() const { return list_; }
    // One row per account in key order.
    void ResetRows();

    size_t RowCount() const { return rows_.size(); }
    CSiltaAccountRow Row(size_t row) const;
    const CSiltaUser& RowKey(size_t row) const { return rows_.at(row); }
    // The account of a row as Modify opens it (a User without rights when the key is gone).
    CSiltaUserAccount RowAccount(size_t row) const;

    // `message` receives the text of a local refusal.
    AccountEditResult Add(ISiltaAccountRequests& requests, const CSiltaUserAccount& account,
                          std::u16string& message);
    AccountEditResult Modify(ISiltaAccountRequests& requests, size_t row, const CSiltaUserAccount& edited,
                             std::u16string& message);
    AccountEditResult Remove(ISiltaAccountRequests& requests, size_t row);

private:
    // After an accepted edit the copy holds the accounts the server added or removed by its
    // own rules (the default Administrator): read again where the copy does not know the
    // default password; the rows follow it in the order shown. Unread, the copy keeps its own
    // rules and `added` its row.
    void FollowServer(ISiltaAccountRequests& requests, const CSiltaUser* added);

    CSiltaUserList list_;
    std::vector<CSiltaUser> rows_;
};

// ---- The rights grid of the account dialog: one row per device ID, one column per right.

enum class AccountRightColumn : uint8_t { kLocalSettings, kGain, kPad, kPhantom, kMatrix };
inline constexpr size_t kAccountRightColumns = 5;
inline constexpr size_t kAccountGridRows = 24;
// Column heads in column order: "Local settings", "Gain", "PAD", "Phantom", "Matrix".
std::u16string_view GetAccountRightTitle(AccountRightColumn column);
// The mask a column edits.
uint32_t& AccountRightMask(CSiltaPrivileges& privileges, AccountRightColumn column);
// The control id of the box of device ID `id` (0-23) in a column.
int GetAccountRightBoxId(AccountRightColumn column, uint8_t id);

// The 120 boxes, [column][id].
using CSiltaAccountGrid = std::array<std::array<bool, kAccountGridRows>, kAccountRightColumns>;
CSiltaAccountGrid GetAccountGrid(const CSiltaPrivileges& privileges);
// Every box sets or clears its bit, also the disabled ones of an Administrator.
void StoreAccountGrid(const CSiltaAccountGrid& grid, CSiltaPrivileges& privileges);

}  // namespace silta
