// Every card-port row of every editor (online in both modes, and offline), held with a layout
// its kind does not offer (shown with none), re-picked by the person to each kind its list
// offers: what goes out is a layout, never 255 with a card in the port, which the next
// opening would call an undefined port.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/localsettings/logic/family_registry.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"

namespace silta::test {
namespace {

struct PrEditor {
    LsEditorKind kind;
    LsMode mode;
    DeviceTypeCode type;
};

// The first type each editor of each mode serves.
std::vector<PrEditor> PrEveryEditor() {
    std::vector<PrEditor> editors;
    std::set<std::pair<int, int>> seen;
    for (LsMode mode : {LsMode::kDevice, LsMode::kNetwork, LsMode::kOffline})
        for (int t = 0; t < 255; ++t) {
            const LsEditorKind kind = mode == LsMode::kOffline ? OfflineEditorKind(DeviceTypeCode(t))
                                                               : OnlineEditorKind(DeviceTypeCode(t), mode);
            if (seen.insert({int(kind), int(mode)}).second) editors.push_back({kind, mode, DeviceTypeCode(t)});
        }
    return editors;
}

// The module-kind lists of a model: those offering "Disabled" (254) and "Generic" (0).
std::vector<int> PrKindLists(const CSiltaLocalSettingsEditorModel& m) {
    std::vector<int> ids;
    for (const CLsControl* c : m.Controls()) {
        const CLsList* list = m.List(c->id);
        if (list && list->IndexOfData(CSiltaModuleCode::kNoCard) >= 0 && list->IndexOfData(0) >= 0 &&
            list->field == LsField::kPortModules)
            ids.push_back(c->id);
    }
    return ids;
}

// Every port "Disabled" but `port`: "8LineOut" with layout "16 In", which that kind never
// offers.
CSiltaLocalSettings PrRecord(DeviceTypeCode type, size_t port) {
    CSiltaLocalSettings s(type);
    s.id = 2;
    for (auto& code : s.modules) code = {CSiltaModuleCode::kNoCard, 2};
    s.modules[port] = {16, 0};
    return s;
}

void PrOpen(CSiltaLocalSettingsEditorModel& m, ScriptedLsHost& host, const PrEditor& e, CSiltaLocalSettings& row) {
    if (e.mode == LsMode::kOffline)
        m.OpenOffline(host, row, false, 0);
    else
        m.Open(host, {row, e.mode, nullptr, std::nullopt});
}

TEST(LsPortRepick, AKindPickedOverALayoutItLackedWritesALayout) {
    int picks = 0;
    std::set<std::pair<int, int>> written;  // (editor kind, mode) that wrote or stored a pick
    for (const PrEditor& e : PrEveryEditor()) {
        for (size_t port = 0; port < CSiltaLocalSettings::kSettablePorts; ++port) {
            std::unique_ptr<CSiltaLocalSettingsEditorModel> probe = MakeEditorModel(e.kind);
            ScriptedLsHost probeHost;
            CSiltaLocalSettings probeRow = PrRecord(e.type, port);
            PrOpen(*probe, probeHost, e, probeRow);
            // The port's kind list: the one that shows "8LineOut".
            int id = 0;
            for (int candidate : PrKindLists(*probe))
                if (probe->List(candidate)->SelectedData() == 16) id = candidate;
            if (!id || !probe->List(id)->enabled || !probe->List(id)->visible) continue;
            for (const CLsItem& item : probe->List(id)->items) {
                if (item.data == CSiltaModuleCode::kNoCard) continue;
                std::string where;
                for (char16_t c : EditorKindName(e.kind)) where += char(c);
                where += (e.mode == LsMode::kDevice ? " device mode" : e.mode == LsMode::kNetwork ? " network mode" : " offline");
                where += ", type " + std::to_string(int(e.type)) + ", port " + std::to_string(port) + ", kind " +
                         std::to_string(int(item.data));
                std::unique_ptr<CSiltaLocalSettingsEditorModel> m = MakeEditorModel(e.kind);
                ScriptedLsHost host;
                CSiltaLocalSettings row = PrRecord(e.type, port);
                PrOpen(*m, host, e, row);
                m->UserSelect(id, m->List(id)->IndexOfData(item.data));
                ++picks;
                const CSiltaLocalSettings* out = nullptr;
                if (e.mode == LsMode::kOffline) {
                    if (!m->Ok()) continue;  // a port budget refused
                    out = &row;
                } else {
                    if (!m->Write() || host.written.empty()) continue;
                    out = &host.written.back().settings;
                }
                written.insert({int(e.kind), int(e.mode)});
                EXPECT_EQ(out->modules[port].kind, item.data) << where;
                EXPECT_NE(out->modules[port].layout, 255) << where << ": a card with no layout";
            }
        }
    }
    EXPECT_GT(picks, 200);
    EXPECT_GE(written.size(), 8u);
}

}  // namespace
}  // namespace silta::test
