#pragma once
// Shared by the console card and NK3 model tests: opening a model on a record with the
// scripted host, and reading the controls back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/localsettings/logic/editor_model.h"
#include "tests/client/localsettings/logic/ls_list_values.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"

namespace silta::cards_test {

using test::ScriptedLsHost;
using silta::ItemData;
using silta::MarkedData;

inline std::u16string SelectedText(const CLsList& list) {
    return list.HasSelection() ? list.items[size_t(list.selected)].text : u"";
}

// Selects the item with `data` as the person would.
inline void Choose(CSiltaLocalSettingsEditorModel& model, CLsList& list, uint8_t data) {
    const int index = list.IndexOfData(data);
    ASSERT_GE(index, 0) << "no item with data " << int(data) << " in list " << list.id;
    model.UserSelect(list.id, index);
}

inline void OpenOnline(CSiltaLocalSettingsEditorModel& model, ScriptedLsHost& host, const CSiltaLocalSettings& s,
                       LsMode mode = LsMode::kDevice, CSiltaNetwork* configuration = nullptr) {
    CSiltaLocalSettingsEditorModel::Inputs in;
    in.settings = s;
    in.mode = mode;
    in.configuration = configuration;
    model.Open(host, std::move(in));
}

// The Ethernet byte edits as numbers: IP 0-3, mask 4-7, MAC 8-13.
template <class Group>
std::vector<std::u16string> ByteTexts(const Group& ethernet) {
    std::vector<std::u16string> out;
    for (const CLsByteEdit& b : ethernet.bytes) out.push_back(b.text);
    return out;
}

}  // namespace silta::cards_test
