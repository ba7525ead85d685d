#pragma once
// A list's items as plain values, for readable expectations in the editor tests.

#include <cstdint>
#include <string>
#include <vector>

#include "client/localsettings/logic/ls_controls.h"

namespace silta {

inline std::vector<uint8_t> ItemData(const CLsList& list) {
    std::vector<uint8_t> data;
    for (const CLsItem& item : list.items) data.push_back(item.data);
    return data;
}

inline std::vector<std::u16string> ItemTexts(const CLsList& list) {
    std::vector<std::u16string> texts;
    for (const CLsItem& item : list.items) texts.push_back(item.text);
    return texts;
}

// The data of the items drawn as conflicting.
inline std::vector<uint8_t> MarkedData(const CLsList& list) {
    std::vector<uint8_t> data;
    for (const CLsItem& item : list.items)
        if (item.marked) data.push_back(item.data);
    return data;
}

}  // namespace silta
