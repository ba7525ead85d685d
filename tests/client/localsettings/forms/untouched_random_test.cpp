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
#include "tests/support/run_seeds.h"

namespace silta::test {
namespace {

// One span of the wire record: its name and the field whose controls edit it.
struct UntouchedSpan {
    std::string name;
    int size;
    LsField field;
};

// The record in wire order (settings_wire.cpp), each byte named.
const std::vector<UntouchedSpan>& UntouchedLayout() {
    static const std::vector<UntouchedSpan> layout = [] {
        std::vector<UntouchedSpan> l;
        auto add = [&](std::string name, int size, LsField field) { l.push_back({std::move(name), size, field}); };
        add("tag", 1, LsField::kNone);
        add("type code", 1, LsField::kNone);
        add("parent ID", 1, LsField::kParentId);
        add("ID", 1, LsField::kId);
        for (int byte : {1, 2, 0, 15, 16, 17, 18, 19, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
            add("system byte " + std::to_string(byte), 1,
                byte == 0 ? LsField::kSystemEthernet : byte == 2 ? LsField::kSampleRate : LsField::kRingSetup);
        for (int id = 0; id < 24; ++id) add("input map ID " + std::to_string(id), 1, LsField::kRingSetup);
        add("Local Ethernet", 1, LsField::kLocalEthernet);
        add("clock source", 1, LsField::kClockSource);
        add("master priority", 1, LsField::kMasterPriority);
        add("termination", 1, LsField::kTermination);
        add("clock output kind", 1, LsField::kClockOutput);
        add("clock output phase", 8, LsField::kClockOutput);
        add("clock output unit", 4, LsField::kClockOutput);
        add("video In", 1, LsField::kVideo);
        add("video Out", 1, LsField::kVideo);
        add("hardware revision", 2, LsField::kNone);
        add("firmware revision", 2, LsField::kNone);
        add("connection point", 5, LsField::kNone);
        add("RS485 input", 1, LsField::kRs485);
        for (int p = 1; p <= 4; ++p) {
            add("RS485 port " + std::to_string(p) + " channel", 1, LsField::kRs485);
            add("RS485 port " + std::to_string(p) + " mode", 1, LsField::kRs485);
        }
        for (int i = 0; i < 16; ++i) {
            add("port " + std::to_string(i) + " kind", 1, LsField::kPortModules);
            add("port " + std::to_string(i) + " layout", 1, LsField::kPortModules);
        }
        for (const char* table : {"MADI", "MADI Cat"})
            for (int i = 0; i < 16; ++i) {
                add(std::string(table) + " row " + std::to_string(i) + " standard", 1,
                    table[4] ? LsField::kMadiCatStreams : LsField::kMadiStreams);
                add(std::string(table) + " row " + std::to_string(i) + " channels", 1,
                    table[4] ? LsField::kMadiCatStreams : LsField::kMadiStreams);
            }
        add("console card kind", 1, LsField::kConsoleCard);
        add("console card number", 1, LsField::kConsoleCard);
        add("emulation setup", 30, LsField::kEmulation);
        add("Tova operation", 1, LsField::kAuxPort);
        add("Tova in count", 1, LsField::kAuxPort);
        add("Tova in start", 1, LsField::kAuxPort);
        add("Tova out count", 1, LsField::kAuxPort);
        add("Tova out start", 1, LsField::kAuxPort);
        for (const char* part : {"IP", "mask"})
            for (int i = 0; i < 4; ++i) add(std::string("Ethernet ") + part + " byte " + std::to_string(i), 1, LsField::kEthernetSetup);
        for (int i = 0; i < 6; ++i) add("Ethernet MAC byte " + std::to_string(i), 1, LsField::kEthernetSetup);
        add("Ethernet setup mode", 1, LsField::kEthernetSetup);
        add("converter mask", 1, LsField::kSrcMask);
        return l;
    }();
    return layout;
}

// The span of wire byte `offset`, and the offset it starts at.
std::pair<const UntouchedSpan*, int> UntouchedSpanAt(int offset) {
    int start = 0;
    for (const UntouchedSpan& span : UntouchedLayout()) {
        if (offset < start + span.size) return {&span, start};
        start += span.size;
    }
    return {nullptr, start};
}

// The values the editors show in a check box.
bool UntouchedIsSwitch(const std::string& name) {
    return name == "Local Ethernet" || name == "master priority" || name == "termination" || name == "system byte 0";
}

bool UntouchedIsSplitCount(const std::string& name) {
    return name == "system byte 16" || name == "system byte 17" || name == "system byte 18" || name == "system byte 19";
}

std::vector<uint8_t> UntouchedBytes(const CSiltaLocalSettings& s) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(WriteLocalSettings(b, s));
    return {b.Bytes().begin(), b.Bytes().end()};
}

// A record of `type`: each value either the type's default or drawn from its whole byte
// range, so that an odd value stands among ordinary ones; the phase is a number a device
// could hold (whole, half or a fraction of a unit, either sign).
CSiltaLocalSettings UntouchedRandomRecord(std::mt19937& rng, DeviceTypeCode type) {
    CSiltaLocalSettings base(type);
    base.id = 2;
    std::vector<uint8_t> bytes = UntouchedBytes(base);
    int start = 0;
    for (const UntouchedSpan& span : UntouchedLayout()) {
        if (rng() % 2)
            for (int i = 0; i < span.size; ++i) bytes[size_t(start + i)] = uint8_t(rng());
        start += span.size;
    }
    start = 0;
    for (const UntouchedSpan& span : UntouchedLayout()) {
        if (span.name == "tag") bytes[size_t(start)] = kLocalSettingsTag;
        if (span.name == "type code") bytes[size_t(start)] = type;
        if (span.name == "connection point") bytes[size_t(start)] = kConnectionPointTag;
        start += span.size;
    }
    CSiltaDataBuffer b;
    EXPECT_TRUE(b.WriteBytes(bytes));
    CSiltaLocalSettings s;
    EXPECT_TRUE(ReadLocalSettings(b, s));
    const int whole = int(rng() % 2001) - 1000;
    switch (rng() % 3) {
    case 0: s.clockOutput.phase = whole; break;
    case 1: s.clockOutput.phase = whole + 0.5; break;
    default: s.clockOutput.phase = whole / 7.0; break;
    }
    return s;
}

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

// The fields a repair line names, by the words it names them with.
bool UntouchedRepairNames(const QString& repairs, LsField field) {
    // An undefined ID takes the family's default values with it.
    if (repairs.contains(QStringLiteral("Undefined ID found"))) return true;
    auto names = [&](std::initializer_list<const char*> words) {
        for (const char* word : words)
            if (repairs.contains(QString::fromLatin1(word), Qt::CaseInsensitive)) return true;
        return false;
    };
    switch (field) {
    case LsField::kId: return names({"device ID"});
    case LsField::kRs485: return names({"RS485 channel"});
    case LsField::kVideo: return names({"video channel"});
    case LsField::kClockSource: return names({"clock source"});
    case LsField::kMasterPriority: return names({"master priority"});
    case LsField::kTermination: return names({"termination"});
    case LsField::kLocalEthernet: return names({"Local Ethernet"});
    case LsField::kConsoleCard: return names({"card ID", "SUB-card"});
    case LsField::kAuxPort: return names({"Tova", "number of channels for", "start channel for"});
    case LsField::kSampleRate: return repairs.contains(QStringLiteral("sample rate"), Qt::CaseInsensitive);
    case LsField::kSystemEthernet: return repairs.contains(QStringLiteral("System Ethernet"));
    case LsField::kPortModules:
        return repairs.contains(QStringLiteral("Undefined setup for port")) ||
               repairs.contains(QStringLiteral("I/O configuration"));
    case LsField::kMadiStreams:
    case LsField::kMadiCatStreams: return repairs.contains(QStringLiteral("Undefined setup for port"));
    default: return false;
    }
}

const char* UntouchedModeName(LsMode mode) {
    switch (mode) {
    case LsMode::kDevice: return "device mode";
    case LsMode::kNetwork: return "network mode";
    default: return "offline";
    }
}

std::string UntouchedText(std::u16string_view text) { return ToQString(std::u16string(text)).toStdString(); }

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

    struct PasteRun {
        bool placed = false;                      // a configuration can hold the type
        bool pasted = false;                      // Paste was offered and took the device
        bool refused = false;                     // Write refused with a message, sending nothing
        QString opening;                          // the repair lines at opening
        std::bitset<kLsFieldCount> touched;       // fields a control of which the Paste changed
        std::map<LsField, bool> lockedBoxes;      // boxes the Paste locked, as they then show
        std::optional<CSiltaLocalSettings> sent;  // what Write sent after it
        std::optional<CSiltaLocalSettings> second;  // what a second, untouched Write sent
        QString lines;                            // the messages the Paste showed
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
        const std::map<int, std::string> shownBefore = States(*model);
        QTest::mouseClick(&dialog.PasteButton(), Qt::LeftButton);
        const std::map<int, std::string> shownAfter = States(*model);
        // A control that only became locked or free shows the same value.
        auto value = [](const std::string& state) { return state.substr(state.rfind("locked ", 0) == 0 ? 7 : 0); };
        for (const CLsControl* c : model->Controls()) {
            if (value(shownBefore.at(c->id)) != value(shownAfter.at(c->id))) run.touched.set(size_t(c->field));
            // A box a pasted value locks (the UB5's master priority under a clock from the slot)
            // shows the person what the write sends.
            const CLsCheck* box = model->Check(c->id);
            if (box && box->visible && !box->enabled && shownBefore.at(c->id).rfind("locked ", 0) != 0)
                run.lockedBoxes[c->field] = box->checked;
        }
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

    // What each control shows (and whether the person can use it), by id.
    static std::map<int, std::string> States(const CSiltaLocalSettingsEditorModel& model) {
        std::map<int, std::string> states;
        for (const CLsControl* c : model.Controls()) {
            std::string state = c->enabled && c->visible ? "" : "locked ";
            if (const CLsList* list = model.List(c->id))
                state += list->HasSelection() ? std::to_string(list->SelectedData()) : "none";
            else if (const CLsCheck* check = model.Check(c->id))
                state += check->checked ? "on" : "off";
            else if (const CLsByteEdit* edit = model.ByteEdit(c->id))
                state += ToQString(edit->text).toStdString();
            states[c->id] = state;
        }
        return states;
    }

    // What the controls the person can use show, opened on `read` (the configuration as pasted).
    static std::vector<std::string> Shown(LsEditorKind kind, const CSiltaLocalSettings& read, LsMode mode,
                                          CSiltaNetwork& net) {
        UntouchedPrompt prompt;
        std::vector<CSiltaLocalSettings> written;
        CSiltaLsQtHost host(PasteServices(prompt, written), nullptr);
        std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(kind);
        model->Open(host, {read, mode, &net, std::nullopt});
        std::vector<std::string> shown;
        for (const auto& [id, state] : States(*model))
            if (state.rfind("locked ", 0) != 0) shown.push_back(std::to_string(id) + ":" + state);
        return shown;
    }

    // Whether a control the person can use shows the span at `start`: the editor opened with
    // the pasted bytes there shows something else than opened with the bytes read.
    static bool ShownByAControl(LsEditorKind kind, const CSiltaLocalSettings& read, const CSiltaLocalSettings& pasted,
                                int start, int size, LsMode mode, CSiltaNetwork& net) {
        std::vector<uint8_t> bytes = UntouchedBytes(read);
        const std::vector<uint8_t> p = UntouchedBytes(pasted);
        std::copy_n(p.begin() + start, size, bytes.begin() + start);
        CSiltaDataBuffer b;
        EXPECT_TRUE(b.WriteBytes(bytes));
        CSiltaLocalSettings probe;
        EXPECT_TRUE(ReadLocalSettings(b, probe));
        return Shown(kind, read, mode, net) != Shown(kind, probe, mode, net);
    }

    void ComparePaste(const std::string& where, LsEditorKind kind, LsMode mode, const CSiltaLocalSettings& opened,
                      const CSiltaLocalSettings& pasted, const PasteRun& run) {
        CSiltaNetwork net;
        {
            CSiltaNetworkLock lock(net);
            net.globalSetup = opened.globalSetup;
        }
        const std::vector<uint8_t> a = UntouchedBytes(opened);
        const std::vector<uint8_t> p = UntouchedBytes(pasted);
        const std::vector<uint8_t> b = UntouchedBytes(*run.sent);
        for (size_t i = 0; i < a.size() && i < b.size() && i < p.size(); ++i) {
            if (b[i] == p[i]) continue;
            const auto [span, start] = UntouchedSpanAt(int(i));
            if (!span || span->field == LsField::kNone || !carries.Carries(span->field, mode)) continue;
            // The configuration's own setup and the write's channel split.
            if (span->field == LsField::kRingSetup || UntouchedIsSplitCount(span->name)) continue;
            // A network write goes to the slot read.
            if (mode == LsMode::kNetwork && span->field == LsField::kId) continue;
            // A box a pasted value switched and locked sends what it shows.
            if (const auto locked = run.lockedBoxes.find(span->field);
                UntouchedIsSwitch(span->name) && locked != run.lockedBoxes.end() && locked->second == (b[i] != 0) &&
                locked->second != (p[i] != 0))
                continue;
            // A value the Paste left alone (no control of its field changed, or none the person can
            // use shows it) goes out as read.
            const bool asRead = b[i] == a[i] || UntouchedRepairNames(run.opening, span->field);
            if (asRead && (!run.touched.test(size_t(span->field)) ||
                           !ShownByAControl(kind, opened, pasted, start, span->size, mode, net)))
                continue;
            if (UntouchedRepairNames(run.lines, span->field)) continue;
            findings.push_back({where + ", pasted " + std::to_string(int(p[i])), int(i), a[i], b[i], true, run.lines});
        }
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
