#pragma once
// What the configuration dialog's walks share: the types each kind of ring starts with, and a
// list item picked as a person picks it.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <array>
#include <vector>

#include "client/core/document/client_network.h"
#include "model/network/network.h"

namespace silta::walktest {

// The type codes a ring can hold, by the kind of configuration a first device of it makes.
inline const std::array<std::vector<DeviceTypeCode>, 3>& FirstDevicesByKind() {
    static const std::array<std::vector<DeviceTypeCode>, 3> kinds = [] {
        std::array<std::vector<DeviceTypeCode>, 3> k;
        for (int t = 0; t < 255; ++t) {
            CSiltaNetwork probe;
            if (!probe.SetDevice(DeviceTypeCode(t), 0)) continue;
            k[size_t(GetLinkFamily(probe))].push_back(DeviceTypeCode(t));
        }
        return k;
    }();
    return kinds;
}

// Picks the item with `data` as a person does: the list opened, the item clicked.
inline void WalkPick(QComboBox& combo, int data) {
    const int index = combo.findData(data);
    ASSERT_GE(index, 0) << "no item with data " << data;
    combo.showPopup();
    QAbstractItemView& view = *combo.view();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(index, 0)).center());
}

}  // namespace silta::walktest
