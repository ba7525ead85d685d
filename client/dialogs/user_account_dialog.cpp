/*
 * Edits a private copy of one account: the constructor copies the account in and fills the widgets
 * from it, accept() writes the widgets back to the copy, and the caller fetches that through
 * Account(). The account passed in is never changed, so a cancelled dialog has no effect. The
 * rights boxes are kept by column and device ID, and the category decides whether they can be
 * changed.
 */
#include "client/dialogs/user_account_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "client/dialogs/dialog_parts.h"

namespace silta {

CSiltaUserAccountSettingsDlg::CSiltaUserAccountSettingsDlg(const CSiltaUserAccount& account, QWidget* parent)
    : QDialog(parent),
      account_(account),
      name_(new QLineEdit(this)),
      password_(new QLineEdit(this)),
      administrator_(new QRadioButton(QStringLiteral("Administrator"), this)),
      user_(new QRadioButton(QStringLiteral("User"), this)) {
    setWindowTitle(QStringLiteral("User account"));
    name_->setObjectName(QStringLiteral("c1696"));
    password_->setObjectName(QStringLiteral("c1712"));
    // Masks only what is displayed; text() in accept() still returns the real password.
    password_->setEchoMode(QLineEdit::Password);
    password_->setAccessibleName(QStringLiteral("Password"));
    name_->setAccessibleName(QStringLiteral("User name"));
    administrator_->setObjectName(QStringLiteral("c1713"));
    user_->setObjectName(QStringLiteral("c1714"));

    auto* userBox = new QGroupBox(QStringLiteral("User"), this);
    auto* userForm = new QFormLayout(userBox);
    userForm->addRow(QStringLiteral("User name"), name_);
    userForm->addRow(QStringLiteral("Password"), password_);
    auto* categoryBox = new QGroupBox(QStringLiteral("Privileges"), this);
    auto* categoryLayout = new QVBoxLayout(categoryBox);
    categoryLayout->addWidget(administrator_);
    categoryLayout->addWidget(user_);
    categoryLayout->addStretch(1);
    // The group makes the two buttons exclusive, so checking one unchecks the other and a single
    // `toggled` connection on user_ sees both directions.
    auto* group = new QButtonGroup(this);
    group->addButton(administrator_);
    group->addButton(user_);

    // Three blocks of eight IDs side by side keep the grid short.
    auto* accessBox = new QGroupBox(QStringLiteral("Access"), this);
    auto* grid = new QGridLayout(accessBox);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // With five rights a block is 7 columns wide: the ID label in 0, the rights in 1 to 5, the gap
    // in 6. The next block then starts at 7.
    constexpr int kBlockColumns = int(kAccountRightColumns) + 2;  // ID label, the rights, a gap
    for (int block = 0; block < 3; ++block) {
        for (size_t c = 0; c < kAccountRightColumns; ++c) {
            auto* head = new QLabel(DialogText(GetAccountRightTitle(AccountRightColumn(c))), accessBox);
            grid->addWidget(head, 0, block * kBlockColumns + 1 + int(c), Qt::AlignHCenter);
        }
        for (uint8_t row = 0; row < 8; ++row) {
            // IDs count from 0 and are shown from 1: block 1, row 2 is ID 10, labelled "ID 11".
            // The blocks fill IDs 0 to 23, and the loops over kAccountGridRows rely on a box being
            // there for each ID they visit.
            const uint8_t id = uint8_t(block * 8 + row);
            grid->addWidget(new QLabel(QStringLiteral("ID %1").arg(id + 1), accessBox), row + 1, block * kBlockColumns);
            for (size_t c = 0; c < kAccountRightColumns; ++c) {
                auto* box = new QCheckBox(accessBox);
                const AccountRightColumn column = AccountRightColumn(c);
                box->setObjectName(QStringLiteral("c%1").arg(GetAccountRightBoxId(column, id)));
                box->setAccessibleName(
                    QStringLiteral("%1, ID %2").arg(DialogText(GetAccountRightTitle(column))).arg(id + 1));
                grid->addWidget(box, row + 1, block * kBlockColumns + 1 + int(c), Qt::AlignHCenter);
                boxes_[c][id] = box;
            }
        }
        if (block < 2) grid->setColumnMinimumWidth(block * kBlockColumns + kBlockColumns - 1, 12);
    }

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(userBox, 1);
    top->addWidget(categoryBox);
    layout->addLayout(top);
    layout->addWidget(accessBox);
    layout->addLayout(NewButtonRow(*this));

    name_->setText(DialogText(account.user.name));
    password_->setText(DialogText(account.user.password));
    (account.privileges.category == CSiltaPrivileges::kUser ? user_ : administrator_)->setChecked(true);
    // The boxes are filled for an administrator too, so the stored rights are visible, though
    // disabled, and are there if the category is switched to User.
    const CSiltaAccountGrid values = GetAccountGrid(account.privileges);
    for (size_t c = 0; c < kAccountRightColumns; ++c)
        for (size_t id = 0; id < kAccountGridRows; ++id) boxes_[c][id]->setChecked(values[c][id]);
    ApplyEnableRule();
    // The rule follows the category however it was chosen: a click, a key or a screen reader.
    connect(user_, &QRadioButton::toggled, this, [this] { ApplyEnableRule(); });
}

// Disabling a box leaves its check mark alone, so going to Administrator and back loses no rights.
void CSiltaUserAccountSettingsDlg::ApplyEnableRule() {
    const bool user = user_->isChecked();
    for (auto& column : boxes_)
        for (QCheckBox* box : column) box->setEnabled(user);
}

void CSiltaUserAccountSettingsDlg::accept() {
    account_.user.name = name_->text().toStdU16String();
    account_.user.password = password_->text().toStdU16String();
    // The former category is passed along because the radio buttons tell only User from not User:
    // the constructor shows each value other than kUser as Administrator.
    account_.privileges.category = StoredAccountCategory(account_.privileges.category, user_->isChecked());
    CSiltaAccountGrid values{};
    for (size_t c = 0; c < kAccountRightColumns; ++c)
        for (size_t id = 0; id < kAccountGridRows; ++id) values[c][id] = boxes_[c][id]->isChecked();
    // Disabled boxes were read as well, so an administrator's grid is handed on as shown and not
    // as empty.
    StoreAccountGrid(values, account_.privileges);
    QDialog::accept();
}

}  // namespace silta
