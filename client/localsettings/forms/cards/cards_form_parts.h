#pragma once
// Layout pieces the card and NK3 forms share.

#include <QString>

#include <initializer_list>
#include <utility>

class QGroupBox;
class QGridLayout;

namespace silta {

class CSiltaLsForm;

// A "Device" group of label and list rows (a row with id 1459 is the master priority box).
QGroupBox* CardsDeviceGroup(CSiltaLsForm& form, std::initializer_list<std::pair<int, QString>> rows,
                            QGridLayout** grid = nullptr);
// The device group and the info group on the left, the Ethernet group on the right.
void CardsEthernetColumns(CSiltaLsForm& form, QGroupBox* device);

}  // namespace silta
