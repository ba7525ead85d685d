// Every editor the dispatch tables know, in every mode it opens in, opened on seeded random
// records (each byte from its whole range) and written or closed with OK untouched: what
// goes out (the record a Write sends, the row OK stores) is what was opened, but for the
// values a repair line names and the channel split a write makes.
//
// A fixed list of seeds, each printed; SILTA_LS_UNTOUCHED_SEED runs another alone and
// SILTA_LS_UNTOUCHED_RUNS multiplies its records (each type once, each editor 12 times a mode).

#include <QDialog>
#include <bitset>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "client/dialogs/choose_device_dialog.h"
#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/logic/family_registry.h"
#include "client/offline/logic/chooser_lists.h"
#include "client/offline/logic/device_descriptor.h"
#include "client/offline/ui/software_local_settings_dialog.h"
#include "client/widgets/qt_text.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/settings/settings_wire.h"
#include "tests/client/localsettings/forms/ls_paste_compare.h"
#include "tests/client/localsettings/forms/ls_random_records.h"
#include "tests/support/run_seeds.h"
#include "tests/support_gui/no_paint.h"

namespace silta::test {
namespace {

// Answers Yes to every question (so that Write goes on) and OK to every note; keeps them.
class UntouchedPrompt final : public ISiltaPrompt {
public:
    std::vector<QString> texts;
    PromptAnswer Message(QWidget*, const QString& text, uint32_t style) override {
        texts.push_back(text);
        const uint32_t buttons = style & 0x0f;
        return buttons == kLsYesNo || buttons == kLsYesNoCancel ? PromptAnswer::kYes : PromptAnswer::kOk;
    }
    std::optional<QString> SaveFileName(QWidget*, const CSiltaSaveFileRequest&) override { return std::nullopt; }
    std::optional<QString> OpenFileName(QWidget*, const CSiltaOpenFileRequest&) override { return std::nullopt; }
};

struct UntouchedFinding {
    std::string where;  // kind, mode, type, the record's seed
    int offset;
    uint8_t opened;
    uint8_t written;
    bool changed;       // the editor counted as changed before Write
    QString repairs;
};

class LsUntouchedRandom : public ::testing::TestWithParam<SeedRun> {
public:
    static constexpr const char* kSeedVariable = "SILTA_LS_UNTOUCHED_SEED";
    static constexpr const char* kRunsVariable = "SILTA_LS_UNTOUCHED_RUNS";
    // The first two each found an untouched Write that changed a value. Each seed and mode is
    // a case of its own, which the test's ctest entries share out.
    static std::vector<SeedRun> Seeds() {
        return SeedRuns(kSeedVariable, {{2107167924, 8}, {1618593583, 8}, {20261217, 1}, {3141592653, 1}}, kRunsVariable);
    }

protected:

    // One seed's records of one mode, with one failure per editor and value.
    void Walk(LsMode mode);

    // The types each mode opens an editor on: any code online; offline every code a chooser of
    // any configuration kind offers.
    static std::vector<DeviceTypeCode> Types(LsMode mode) {
        std::set<DeviceTypeCode> offered;
        for (PlanKind plan : {PlanKind::kSiltavox, PlanKind::kConverter, PlanKind::kTova})
            for (const CSiltaChooserList& list : ChooserLists(plan, 0, 1))
                for (const CSiltaChooserItem& item : list.items) offered.insert(item.code);
        std::vector<DeviceTypeCode> types;
        for (int t = 0; t < 256; ++t)
            if (mode != LsMode::kOffline || offered.count(DeviceTypeCode(t))) types.push_back(DeviceTypeCode(t));
        return types;
    }
    static LsEditorKind KindOf(DeviceTypeCode type, LsMode mode) {
        return mode == LsMode::kOffline ? OfflineEditorKind(type) : OnlineEditorKind(type, mode);
    }

    // Online: the record the untouched Write sends, none when it sent nothing.
    std::optional<CSiltaLocalSettings> WriteUntouched(const CSiltaLocalSettings& read, LsMode mode, UntouchedPrompt& prompt,
                                                      bool& changed, QString& repairs, LsEditorKind& kind) {
        std::vector<CSiltaLocalSettings> written;
        CSiltaLsQtHost host({&prompt, [] { return false; }, {},
                             [&written](const CSiltaLocalSettings& w, LsMode, const CSiltaConnectionPoint*) {
                                 written.push_back(w);
                                 return true;
                             }},
                            nullptr);
        std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(OnlineEditorKind(read.typeCode, mode));
        if (!model) return std::nullopt;
        kind = model->kind();
        std::unique_ptr<CSiltaLsForm> form = MakeEditorForm(*model);
        EXPECT_TRUE(form) << UntouchedText(EditorKindName(kind)) << " has no form";
        if (!form) return std::nullopt;
        model->Open(host, {read, mode, nullptr, std::nullopt});
        CSiltaLocalSettingsBaseDlg dialog(*model, std::move(form));
        host.SetParent(&dialog);
        dialog.show();
        changed = model->changed();
        repairs = ToQString(model->repairText());
        QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
        carries = model->writes();
        // A second Write with nothing touched in between sends the first one's record again
        // (straight to the model: the dialog's redraw adds nothing here but time). The seeds of
        // one run each try it on every editor; the long seeds leave it out.
        secondWrite.reset();
        if (runs == 1 && !written.empty() && model->Write() && written.size() > 1) secondWrite = written[1];
        if (written.empty()) return std::nullopt;
        return written.front();
    }

    // Offline: the row OK stores (as it was when OK refused); `ok` false: the row Cancel leaves,
    // with what the editor corrects as it opens (the UB5's rate, card number and clock).
    CSiltaLocalSettings OkUntouched(const CSiltaLocalSettings& planned, bool tova, UntouchedPrompt& prompt,
                                    bool ok = true) {
        CSiltaDeviceDescriptor row;
        static_cast<CSiltaLocalSettings&>(row) = planned;
        row.present = 1;
        EditSoftwareLocalSettings(&row, tova, &prompt, nullptr, [&](QDialog& dialog) {
            dialog.show();
            auto& editor = static_cast<CSiltaSoftwareLocalSettingsBaseDlg&>(dialog);
            if (ok) QTest::mouseClick(&editor.OkButton(), Qt::LeftButton);
            if (dialog.isVisible()) dialog.reject();
            return dialog.result();
        });
        return row;
    }

    // The values of `sent` that differ from `opened` and no repair line names; the split's
    // channel counts are the write's own.
    void Compare(const std::string& where, LsMode mode, const CSiltaLocalSettings& opened, const CSiltaLocalSettings& sent,
                 bool changed, const QString& repairs) {
        const std::vector<uint8_t> a = UntouchedBytes(opened);
        const std::vector<uint8_t> b = UntouchedBytes(sent);
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            if (a[i] == b[i]) continue;
            const auto [span, start] = UntouchedSpanAt(int(i));
            if (!span) continue;
            if (mode != LsMode::kOffline) {
                // What the write does not carry never reaches the device.
                if (span->field == LsField::kNone || !carries.Carries(span->field, mode)) continue;
                // The channel counts: every write splits the ring's channels afresh.
                if (UntouchedIsSplitCount(span->name)) continue;
                if (changed && UntouchedRepairNames(repairs, span->field)) continue;
            }
            findings.push_back({where, int(i), a[i], b[i], changed, repairs});
        }
    }

    // One failure per editor, mode and value, with its first example.
    void Report(const char* done = "changed by an untouched Write or OK",
                const char* seedVariable = "SILTA_LS_UNTOUCHED_SEED") {
        std::map<std::string, std::pair<const UntouchedFinding*, int>> first;
        for (const UntouchedFinding& f : findings) {
            const std::string key = f.where.substr(0, f.where.find(" type ")) + ": " + UntouchedSpanAt(f.offset).first->name;
            auto [it, added] = first.emplace(key, std::make_pair(&f, 0));
            ++it->second.second;
        }
        for (const auto& [key, example] : first) {
            const UntouchedFinding& f = *example.first;
            ADD_FAILURE() << key << " (byte " << f.offset << ") " << done << " in "
                          << example.second << " records; first: " << f.where << ", opened " << int(f.opened)
                          << ", sent " << int(f.written) << (f.changed ? ", marked changed" : ", not marked changed")
                          << (f.repairs.isEmpty() ? std::string(", no repair line")
                                                  : ", repair lines: " + f.repairs.toStdString())
                          << " (repeat: " << SeedText(seedVariable, {seed, runs}, kRunsVariable) << ")";
        }
    }

    static constexpr int kPerEditor = 12;
    static std::map<LsEditorKind, std::vector<DeviceTypeCode>> TypesByKind(LsMode mode) {
        std::map<LsEditorKind, std::vector<DeviceTypeCode>> byKind;
        for (DeviceTypeCode type : Types(mode)) byKind[KindOf(type, mode)].push_back(type);
        return byKind;
    }
    int RecordCount(const std::vector<DeviceTypeCode>& types) const {
        return runs * std::max(int(types.size()), kPerEditor);
    }
    // The modes number their records in one run, device mode first: a case of one mode starts
    // where the modes before it end, so the cases of each mode walk what one case of all would.
    uint32_t FirstRecordOf(LsMode mode) const {
        uint32_t record = 0;
        for (LsMode before : {LsMode::kDevice, LsMode::kNetwork, LsMode::kOffline}) {
            if (before == mode) break;
            for (const auto& [kind, types] : TypesByKind(before)) record += uint32_t(RecordCount(types));
        }
        return record;
    }
    // Each editor the mode's dispatch gives, with its types: every type at least once and every
    // editor at least kPerEditor times a run.
    using RecordRun = std::function<void(LsEditorKind, DeviceTypeCode, std::mt19937&, const std::string&)>;
    void ForEachRecord(LsMode mode, uint32_t& record, const RecordRun& run) {
        for (const auto& [kind, types] : TypesByKind(mode)) {
            const int count = RecordCount(types);
            for (int i = 0; i < count; ++i, ++record) {
                std::mt19937 rng(seed + record);
                const DeviceTypeCode type = types[size_t(i) % types.size()];
                run(kind, type, rng,
                    UntouchedText(EditorKindName(kind)) + " " + UntouchedModeName(mode) + " type " +
                        std::to_string(int(type)) + " record seed " + std::to_string(seed + record));
            }
        }
    }
    uint32_t seed = 0;
    int runs = 1;
    // The walk checks what goes out, not what is drawn.
    NoWidgetPaint noPaint;
    std::optional<CSiltaLocalSettings> secondWrite;  // the record a second untouched Write sent
    CLsWriteTable carries;
    std::vector<UntouchedFinding> findings;
};

void LsUntouchedRandom::Walk(const LsMode mode) {
    seed = uint32_t(GetParam().seed);
    runs = GetParam().runs;
    PrintSeed(kSeedVariable, GetParam(), kRunsVariable);
    SCOPED_TRACE(SeedText(kSeedVariable, GetParam(), kRunsVariable));
    std::map<std::pair<LsMode, LsEditorKind>, int> opened;
    uint32_t record = FirstRecordOf(mode);
    ForEachRecord(mode, record, [&](LsEditorKind kind, DeviceTypeCode type, std::mt19937& rng,
                                    const std::string& where) {
        const CSiltaLocalSettings read = UntouchedRandomRecord(rng, type);
        UntouchedPrompt prompt;
        if (mode == LsMode::kOffline) {
            const bool tova = rng() % 2;
            // OK stores the row as opened, byte for byte, and so does OK on the row reopened.
            const CSiltaLocalSettings stored = OkUntouched(read, tova, prompt);
            Compare(where, mode, read, stored, false, {});
            Compare(where + ", reopened", mode, stored, OkUntouched(stored, tova, prompt), false, {});
        } else {
            bool changed = false;
            QString repairs;
            LsEditorKind made = kind;
            const std::optional<CSiltaLocalSettings> sent =
                WriteUntouched(read, mode, prompt, changed, repairs, made);
            EXPECT_EQ(made, kind) << where << ": no model of its own";
            if (sent) Compare(where, mode, read, *sent, changed, repairs);
            if (sent && runs == 1) {
                EXPECT_TRUE(secondWrite) << where << ": a second untouched Write sent nothing";
                if (secondWrite) Compare(where + ", second untouched Write", mode, *sent, *secondWrite, false, {});
            }
        }
        ++opened[{mode, kind}];
    });
    // Every registered editor was opened, each with a form of its own.
    if (mode == LsMode::kDevice) {
        for (LsEditorKind kind : RegisteredEditorKinds())
            EXPECT_GT((opened[{LsMode::kDevice, kind}]), 0) << UntouchedText(EditorKindName(kind));
    }
    Report();
}

TEST_P(LsUntouchedRandom, EveryEditorWritesWhatItOpenedUnlessARepairLineNamesItInDeviceMode) {
    Walk(LsMode::kDevice);
}
TEST_P(LsUntouchedRandom, EveryEditorWritesWhatItOpenedUnlessARepairLineNamesItInNetworkMode) {
    Walk(LsMode::kNetwork);
}
TEST_P(LsUntouchedRandom, EveryOfflineEditorsOkStoresWhatItOpenedUnlessARepairLineNamesIt) {
    Walk(LsMode::kOffline);
}
INSTANTIATE_TEST_SUITE_P(Seeds, LsUntouchedRandom, testing::ValuesIn(LsUntouchedRandom::Seeds()),
                         [](const testing::TestParamInfo<SeedRun>& info) { return SeedCaseName(info.param); });

// A configuration device of the same type, drawn at random, pasted into every online editor and
// written: what goes out is what was pasted, but for what the write does not carry, a value the
// editor does not paste (no control of its field the person can use) and what a line shown at
// the Paste names. The Paste's lines name the pasted values, never those as opened.
//
// A fixed list of seeds, each printed; SILTA_LS_PASTE_SEED runs another alone and
// SILTA_LS_UNTOUCHED_RUNS multiplies its records.
class LsPasteRandom : public LsUntouchedRandom {
public:
    static constexpr const char* kPasteSeedVariable = "SILTA_LS_PASTE_SEED";
    static std::vector<SeedRun> PasteSeeds() { return SeedRuns(kPasteSeedVariable, {{6802, 1}}, kRunsVariable); }

protected:
    // One mode's records, each pasted into its editor and written.
    void PasteWalk(LsMode mode);

    struct PasteRun : LsPasteOutcome {
        bool placed = false;                      // a configuration can hold the type
        bool pasted = false;                      // Paste was offered and took the device
        bool refused = false;                     // Write refused with a message, sending nothing
        std::optional<CSiltaLocalSettings> sent;  // what Write sent after it
        std::optional<CSiltaLocalSettings> second;  // what a second, untouched Write sent
    };

    static CSiltaLsQtHost::Services PasteServices(UntouchedPrompt& prompt, std::vector<CSiltaLocalSettings>& written) {
        return {&prompt, [] { return false; },
                [](QDialog& d) {
                    // The chooser offers the one slot that holds the type: take it.
                    auto* chooser = dynamic_cast<CSiltaChooseDeviceDlg*>(&d);
                    if (!chooser) return int(QDialog::Rejected);
                    chooser->accept();
                    return chooser->result();
                },
                [&written](const CSiltaLocalSettings& w, LsMode, const CSiltaConnectionPoint*) {
                    written.push_back(w);
                    return true;
                }};
    }

    // The slot the configuration holds the source in: network mode the slot read, device mode
    // an ID the editor's list offers (as opened on the same configuration).
    static std::optional<uint8_t> SourceSlot(LsEditorKind kind, const CSiltaLocalSettings& read, LsMode mode,
                                             CSiltaNetwork& net, std::mt19937& rng) {
        if (mode == LsMode::kNetwork)
            return read.id < CSiltaNetwork::kSlotCount ? std::optional<uint8_t>(read.id) : std::nullopt;
        UntouchedPrompt prompt;
        std::vector<CSiltaLocalSettings> written;
        CSiltaLsQtHost host(PasteServices(prompt, written), nullptr);
        std::unique_ptr<CSiltaLocalSettingsEditorModel> scratch = MakeEditorModel(kind);
        scratch->Open(host, {read, mode, &net, std::nullopt});
        std::vector<uint8_t> offeredIds;
        if (const CLsList* ids = scratch->List(kLsIdList))
            for (const CLsItem& item : ids->items)
                if (item.data < CSiltaNetwork::kSlotCount) offeredIds.push_back(item.data);
        if (offeredIds.empty()) return std::nullopt;
        return offeredIds[rng() % offeredIds.size()];
    }

    PasteRun PasteAndWrite(LsEditorKind kind, const CSiltaLocalSettings& read, CSiltaLocalSettings& source, LsMode mode,
                           std::mt19937& rng) {
        PasteRun run;
        CSiltaNetwork net;
        {
            CSiltaNetworkLock lock(net);
            net.globalSetup = read.globalSetup;
        }
        const std::optional<uint8_t> slot = SourceSlot(kind, read, mode, net, rng);
        if (!slot) return run;
        source.id = *slot;
        {
            // A code no device model takes cannot stand in a configuration.
            CSiltaNetworkLock lock(net);
            if (!net.SetDevice(read.typeCode, *slot)) return run;
            static_cast<CSiltaLocalSettings&>(*net.GetDevice(*slot)) = source;
        }
        run.placed = true;
        UntouchedPrompt prompt;
        std::vector<CSiltaLocalSettings> written;
        CSiltaLsQtHost host(PasteServices(prompt, written), nullptr);
        std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(kind);
        std::unique_ptr<CSiltaLsForm> form = MakeEditorForm(*model);
        if (!form) return run;
        model->Open(host, {read, mode, &net, std::nullopt});
        carries = model->writes();
        run.opening = ToQString(model->repairText());
        CSiltaLocalSettingsBaseDlg dialog(*model, std::move(form));
        host.SetParent(&dialog);
        dialog.show();
        if (!dialog.PasteButton().isEnabled()) return run;
        const size_t before = prompt.texts.size();
        const std::map<int, std::string> shownBefore = LsControlStates(*model);
        QTest::mouseClick(&dialog.PasteButton(), Qt::LeftButton);
        LsNotePaste(shownBefore, *model, run);
        run.pasted = model->changed();
        for (size_t i = before; i < prompt.texts.size(); ++i) run.lines += prompt.texts[i] + QLatin1Char('\n');
        const size_t beforeWrite = prompt.texts.size();
        QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
        if (!written.empty()) run.sent = written.front();
        if (run.sent && model->Write() && written.size() > 1) run.second = written[1];
        // A refusal (a port budget the pasted rows exceed) is said before the question.
        run.refused = !run.sent && prompt.texts.size() > beforeWrite &&
                      prompt.texts[beforeWrite] != QStringLiteral("Overwrite existing settings?");
        return run;
    }

    void ComparePaste(const std::string& where, LsEditorKind kind, LsMode mode, const CSiltaLocalSettings& opened,
                      const CSiltaLocalSettings& pasted, const PasteRun& run) {
        const std::vector<uint8_t> a = UntouchedBytes(opened);
        const std::vector<uint8_t> p = UntouchedBytes(pasted);
        const std::vector<uint8_t> b = UntouchedBytes(*run.sent);
        for (int i : LsUnexplainedPasteBytes(kind, mode, carries, opened, pasted, *run.sent, run))
            findings.push_back({where + ", pasted " + std::to_string(int(p[size_t(i)])), i, a[size_t(i)], b[size_t(i)],
                                true, run.lines});
    }
};

void LsPasteRandom::PasteWalk(const LsMode mode) {
    seed = uint32_t(GetParam().seed);
    runs = GetParam().runs;
    PrintSeed(kPasteSeedVariable, GetParam(), kRunsVariable);
    SCOPED_TRACE(SeedText(kPasteSeedVariable, GetParam(), kRunsVariable));
    std::map<LsEditorKind, int> pasted;
    std::set<LsEditorKind> offered;
    uint32_t record = FirstRecordOf(mode);
    ForEachRecord(mode, record, [&](LsEditorKind kind, DeviceTypeCode type, std::mt19937& rng,
                                    const std::string& where) {
        CSiltaLocalSettings read = UntouchedRandomRecord(rng, type);
        CSiltaLocalSettings source = UntouchedRandomRecord(rng, type);
        if (mode == LsMode::kNetwork) read.id = uint8_t(rng() % CSiltaNetwork::kSlotCount);
        std::unique_ptr<CSiltaLocalSettingsEditorModel> probe = MakeEditorModel(kind);
        if (!probe || !probe->hasPasteButton()) return;
        const PasteRun run = PasteAndWrite(kind, read, source, mode, rng);
        if (!run.placed) return;  // the U7R-TP and HJ6-TP stand in no configuration
        offered.insert(kind);
        if (!run.pasted) return;
        ++pasted[kind];
        EXPECT_TRUE(run.sent || run.refused)
            << where << ": Write sent nothing after the Paste; lines: " << run.lines.toStdString();
        if (run.sent) ComparePaste(where, kind, mode, read, source, run);
        if (run.sent) {
            EXPECT_TRUE(run.second) << where << ": a second untouched Write after the Paste sent nothing";
            if (run.second) Compare(where + ", second untouched Write after the Paste", mode, *run.sent, *run.second, false, {});
        }
    });
    // Every editor with a Paste whose type a configuration holds took one.
    for (LsEditorKind kind : offered)
        EXPECT_GT(pasted[kind], 0) << UntouchedText(EditorKindName(kind)) << " " << UntouchedModeName(mode);
    Report("differs from what was pasted, with no line at the Paste,", kPasteSeedVariable);
}

TEST_P(LsPasteRandom, EveryEditorWritesWhatWasPastedUnlessALineNamesItAtThePasteInDeviceMode) {
    PasteWalk(LsMode::kDevice);
}
TEST_P(LsPasteRandom, EveryEditorWritesWhatWasPastedUnlessALineNamesItAtThePasteInNetworkMode) {
    PasteWalk(LsMode::kNetwork);
}
INSTANTIATE_TEST_SUITE_P(Seeds, LsPasteRandom, testing::ValuesIn(LsPasteRandom::PasteSeeds()),
                         [](const testing::TestParamInfo<SeedRun>& info) { return SeedCaseName(info.param); });

}  // namespace
}  // namespace silta::test
