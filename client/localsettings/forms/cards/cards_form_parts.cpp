/*
 * Builds the parts shared by card forms: a "Device" group with one grid row per given control, and
 * a two-column layout that sets this group and the info group beside the Ethernet group.
 */
#include "client/localsettings/forms/cards/cards_form_parts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "client/localsettings/forms/ls_form.h"
#include "client/localsettings/logic/ls_control_ids.h"

namespace silta {

// These two IDs become check boxes carrying their own label, so they sit in column 1. `gridOut`
// may be null; otherwise it receives the grid for further rows.
QGroupBox* CardsDeviceGroup(CSiltaLsForm& form, std::initializer_list<std::pair<int, QString>> rows,
                            QGridLayout** gridOut) {
    auto* device = new QGroupBox(QStringLiteral("Device"), &form);
    auto* grid = new QGridLayout(device);
    int r = 0;
    for (const auto& [id, label] : rows) {
        if (id == kLsIdMasterPriority || id == kLsIdSystemEthernet) {
            QCheckBox* check = form.MakeCheck(id, label);
            check->setParent(device);
            grid->addWidget(check, r++, 1);
            continue;
        }
        form.MakeListRow(*grid, r++, id, label);
    }
    if (gridOut) *gridOut = grid;
    return device;
}

void CardsEthernetColumns(CSiltaLsForm& form, QGroupBox* device) {
    // This becomes the form's own layout, so the form must not have one yet.
    auto* columns = new QHBoxLayout(&form);
    auto* left = new QVBoxLayout;
    left->addWidget(device);
    left->addWidget(form.MakeInfoGroup());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(form.MakeEthernetGroup(kLsIdEthernetMode, kLsIdEthernetBytes.data()));
    right->addStretch(1);
    columns->addLayout(left);
    columns->addLayout(right);
}

}  // namespace silta
