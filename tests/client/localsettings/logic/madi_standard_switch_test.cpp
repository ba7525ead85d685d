// Every MADI and Cat 2 stream row of every editor (online in both modes, and offline), held as
// AES10-1991 with 64 channels (a count its list lacks, shown with none) and switched by the
// person to AES10-2003: what goes out is the stream with its 64 channels, never an enabled
// stream with count 255.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/localsettings/logic/family_registry.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"

namespace silta::test {
namespace {

std::string MsName(LsEditorKind kind, LsMode mode) {
    std::string name;
    for (char16_t c : EditorKindName(kind)) name += char(c);
    return name + (mode == LsMode::kDevice ? " device mode" : mode == LsMode::kNetwork ? " network mode" : " offline");
}

// The standard lists of a model: the lists that offer "AES10-2003".
std::vector<int> MsStandardLists(const CSiltaLocalSettingsEditorModel& m) {
    std::vector<int> ids;
    for (const CLsControl* c : m.Controls())
        if (const CLsList* list = m.List(c->id))
            for (const CLsItem& item : list->items)
                if (item.text.rfind(u"AES10-2003", 0) == 0) ids.push_back(c->id);
    return ids;
}

CSiltaLocalSettings MsRecord(DeviceTypeCode type) {
    CSiltaLocalSettings s(type);
    s.id = 2;
    for (auto& e : s.madiStreams.entries) e = {0, 64};
    for (auto& e : s.madiCatStreams.entries) e = {0, 64};
    return s;
}

// Switches every standard list the person can use to AES10-2003; how many.
int MsSwitchAll(CSiltaLocalSettingsEditorModel& m) {
    int switched = 0;
    for (int id : MsStandardLists(m)) {
        const CLsList& list = *m.List(id);
        if (!list.enabled || !list.visible) continue;
        m.UserSelect(id, list.IndexOfData(1));
        ++switched;
    }
    return switched;
}

void MsExpectNoEnabledStreamWithoutCount(const CSiltaLocalSettings& out, const std::string& where) {
    for (const auto* table : {&out.madiStreams, &out.madiCatStreams})
        for (size_t i = 0; i < table->entries.size(); ++i) {
            const CSiltaStreamEntry& e = table->entries[i];
            EXPECT_FALSE(e.standard != 255 && e.channels == 255)
                << where << (table == &out.madiStreams ? ", MADI row " : ", Cat row ") << i;
            if (e.standard == 1) {
                EXPECT_EQ(e.channels, 64) << where << ", row " << i;
            }
        }
}

TEST(LsMadiStandardSwitch, AnAes1991RowOf64ChannelsSwitchedTo2003KeepsItsChannels) {
    int rows = 0;
    for (LsMode mode : {LsMode::kDevice, LsMode::kNetwork, LsMode::kOffline}) {
        std::vector<LsEditorKind> seen;
        for (int t = 0; t < 255; ++t) {
            const DeviceTypeCode type = DeviceTypeCode(t);
            const LsEditorKind kind = mode == LsMode::kOffline ? OfflineEditorKind(type) : OnlineEditorKind(type, mode);
            std::unique_ptr<CSiltaLocalSettingsEditorModel> m = MakeEditorModel(kind);
            if (!m) continue;
            const std::string where = MsName(kind, mode) + ", type " + std::to_string(t);
            ScriptedLsHost host;
            CSiltaLocalSettings row = MsRecord(type);
            if (mode == LsMode::kOffline)
                m->OpenOffline(host, row, false, 0);
            else
                m->Open(host, {MsRecord(type), mode, nullptr, std::nullopt});
            const int switched = MsSwitchAll(*m);
            if (switched == 0) continue;
            rows += switched;
            if (mode == LsMode::kOffline) {
                if (!m->Ok()) continue;  // a family check refused
                MsExpectNoEnabledStreamWithoutCount(row, where);
            } else {
                if (!m->Write() || host.written.empty()) continue;
                MsExpectNoEnabledStreamWithoutCount(host.written.back().settings, where);
            }
        }
    }
    EXPECT_GT(rows, 100);
}

}  // namespace
}  // namespace silta::test
