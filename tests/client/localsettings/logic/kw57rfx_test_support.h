#pragma once
// Records and helpers for the KW57R-FX family's editor tests.

#include <gtest/gtest.h>

#include <string>

#include "client/localsettings/logic/kw57rfx/kw57rfx_model.h"
#include "client/localsettings/logic/kw57rfx/z4rfx_model.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"

namespace silta::test {

// A record every editor of the family opens without a repair: ID 3 (data 2), 48 kHz, System
// Ethernet off, room for every video channel, clock "Int" with master priority, ports A-D
// "Generic"/"8/8 Standard", the others "Disabled", both Cat 2 streams AES10-2003 with 32.
inline CSiltaLocalSettings Kw57FxRecord(DeviceTypeCode type) {
    CSiltaLocalSettings s(type);
    s.id = 2;
    CSiltaSystemSetup& sys = s.globalSetup.system;
    sys.systemEthernet = 0;
    sys.sampleRate = 1;
    sys.audioChannels = 24;  // the split then leaves video 24 and RS485 8
    sys.videoChannels = 24;
    sys.serialChannels = 8;
    s.globalSetup.inputMap.entries[2] = 6;  // 48 inputs at 48 kHz
    s.ethernet = 1;
    s.clockSource = 1;
    s.masterPriority = 1;
    s.termination = 1;
    s.rs485.input = 1;
    s.rs485.ports[0] = {9, 1};
    s.videoA = 0;
    s.videoB = 2;
    for (size_t p = 0; p < 8; ++p) s.modules[p] = {uint8_t(p < 4 ? 0 : 254), 2};
    s.madiCatStreams.entries[2] = {1, 32};
    s.madiCatStreams.entries[3] = {1, 32};
    s.ethernetSetup = {{192, 168, 1, 67}, {255, 255, 255, 0}, {0x26, 0x61, 0xE5, 3, 0, 0}, 1};
    s.srcMask = 0x5A;
    s.serialNumber = {'F', 7, 1, 2};
    return s;
}

inline CSiltaLocalSettingsEditorModel::Inputs Kw57FxInputs(const CSiltaLocalSettings& s, LsMode mode = LsMode::kDevice,
                                                      CSiltaNetwork* configuration = nullptr) {
    CSiltaLocalSettingsEditorModel::Inputs in;
    in.settings = s;
    in.mode = mode;
    in.configuration = configuration;
    return in;
}

inline std::u16string Kw57FxSelectedText(const CLsList& list) {
    return list.HasSelection() ? list.items[size_t(list.selected)].text : u"<none>";
}

inline std::vector<uint8_t> Kw57FxItemData(const CLsList& list) {
    std::vector<uint8_t> out;
    for (const CLsItem& item : list.items) out.push_back(item.data);
    return out;
}

// Selects the item with `data` as the person would.
inline void Kw57FxPick(CSiltaLocalSettingsEditorModel& model, int id, uint8_t data) {
    CLsList* list = model.List(id);
    ASSERT_NE(list, nullptr) << id;
    const int index = list->IndexOfData(data);
    ASSERT_GE(index, 0) << "id " << id << " lacks " << int(data);
    model.UserSelect(id, index);
}

}  // namespace silta::test
