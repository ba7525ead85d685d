// Every editor with a Paste, in device and network mode, on a simulated device under the real
// server: a configuration device of the same type drawn at random (every byte from its whole
// range) is pasted and written. Then the device holds what the editor showed: an editor opened afresh on
// what the device holds shows in every list, box and byte what the editor showed after the
// Paste, but where a line at the Paste named the value; and the device's special-mode bytes are
// the pasted emulation-mode setup, as the instruction table lays them out.
//
// A fixed seed, printed; SILTA_LS_PASTE_DEVICE_SEED runs another.

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "client/core/dialogs/emulation_mode_rules.h"
#include "client/dialogs/choose_device_dialog.h"
#include "client/localsettings/logic/editor_dispatch.h"
#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"
#include "tests/client/localsettings/forms/ls_on_ring.h"
#include "tests/client/localsettings/forms/ls_paste_compare.h"
#include "tests/client/localsettings/forms/ls_random_records.h"
#include "tests/support/run_seeds.h"

namespace silta::test {
namespace {

constexpr const char* kPdSeedVariable = "SILTA_LS_PASTE_DEVICE_SEED";

struct PasteDeviceCase {
    LsEditorKind kind;
    LsMode mode;
    DeviceTypeCode type;
    std::string ringText;  // the type alone, on the port, in ring slot 0

    // Device mode pastes from slot 1 ("2", which every editor's ID list offers) and so gives
    // the device that ID; network mode from the slot read.
    uint8_t SourceSlot() const { return mode == LsMode::kNetwork ? 0 : 1; }
};

void PrintTo(const PasteDeviceCase& c, std::ostream* os) { *os << "type " << int(c.type); }

// For each editor with a Paste and each mode, the first named type the dispatch gives it that
// a configuration can hold, a type that keeps a special mode first.
std::vector<PasteDeviceCase> PasteDeviceCases() {
    std::vector<PasteDeviceCase> cases;
    for (LsMode mode : {LsMode::kDevice, LsMode::kNetwork})
    for (LsEditorKind kind : RegisteredEditorKinds()) {
        if (!MakeEditorModel(kind)->hasPasteButton()) continue;
        std::optional<DeviceTypeCode> chosen;
        for (int t = 0; t < 255; ++t) {
            const auto type = DeviceTypeCode(t);
            if (GetDeviceTypeName(type).empty() || OnlineEditorKind(type, mode) != kind) continue;
            CSiltaNetwork probe;
            if (!probe.SetDevice(type, 1)) continue;
            if (!chosen || (HasEmulationModeSettings(type) && !HasEmulationModeSettings(*chosen))) chosen = type;
        }
        if (!chosen) continue;
        // A card satellite holds a card in its second port: alone on the ring, not the first
        // card of a pair, so the scans and the reads keep the type drawn.
        const std::string ports = IsCardSatelliteType(*chosen) ? " ports=0D550D55FFFFFFFFFFFFFFFFFFFFFFFF" : "";
        cases.push_back(
            {kind, mode, *chosen, "0 " + std::to_string(int(*chosen)) + " auto 0064 00DD A01-0005 pc" + ports + "\n"});
    }
    return cases;
}

std::string PasteDeviceCaseName(const testing::TestParamInfo<PasteDeviceCase>& info) {
    std::string name = UntouchedText(EditorKindName(info.param.kind));
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name + (info.param.mode == LsMode::kDevice ? "_Device_" : "_Network_") + std::to_string(int(info.param.type));
}

// The special-mode bytes a device keeps of `setup` (instruction 7, frame bytes 4-18): twelve
// pairs (ring ID in the low five bits, bank above; none 0xFF), the connection (0-12, else
// 0xFF), the channel group (0-3, else 0xFF), and the flags: the gain offset in five bits
// (-6..15 as 0..21, -16..-7 as 22..31), PAD not managed 0x20, phantom managed 0x40 else 0x80.
std::vector<uint8_t> PdSpecialModeBytes(const CSiltaEmulationModeSetup& setup) {
    std::vector<uint8_t> bytes;
    for (const CSiltaEmulationMapEntry& pair : setup.map)
        bytes.push_back(pair.device < 24 ? uint8_t(pair.device | std::min<int>(pair.bank, 7) << 5) : uint8_t(0xFF));
    bytes.push_back(setup.connection <= 12 ? setup.connection : uint8_t(0xFF));
    bytes.push_back(setup.channelGroup <= 3 ? setup.channelGroup : uint8_t(0xFF));
    const int offset = std::clamp<int>(setup.gainOffset, -16, 15);
    uint8_t flags = uint8_t((offset >= -6 ? offset + 6 : offset + 38) & 0x1F);
    if (!setup.managePad) flags |= 0x20;
    flags |= setup.managePhantom ? 0x40 : 0x80;
    bytes.push_back(flags);
    return bytes;
}

class LsPasteOnDevice : public LsOnRing, public testing::WithParamInterface<PasteDeviceCase> {
protected:
    LsPasteOnDevice() : LsOnRing(GetParam().ringText.c_str()) {}
    // One record drawn from `rng`, pasted into the editor of the device on the port and written.
    // With `console`, its special mode is console emulation over RS232 (a connection 1-3 with a
    // channel group), which ends the server's link to the device on its COM port, and the
    // question that guards the link is answered `console`.
    void PasteAndWriteOne(std::mt19937& rng, std::optional<PromptAnswer> console = std::nullopt);
};

// A few records each, on the one device: each Paste starts from what the one before left.
// Under a sanitizer, many times slower, one record each.
TEST_P(LsPasteOnDevice, TheDeviceHoldsWhatWasPastedUnlessALineNamedItAtThePaste) {
    const std::vector<SeedRun> seeds = SeedRuns(kPdSeedVariable, {{8507, 1}});
    PrintSeed(kPdSeedVariable, {seeds.front().seed, 1});
    std::mt19937 rng{uint32_t(seeds.front().seed + uint64_t(GetParam().type))};
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr int kRecords = 1;
#else
    constexpr int kRecords = 3;
#endif
    for (int record = 0; record < kRecords; ++record) {
        SCOPED_TRACE(testing::Message() << "record " << record);
        PasteAndWriteOne(rng);
        if (HasFatalFailure()) return;
    }
}

void LsPasteOnDevice::PasteAndWriteOne(std::mt19937& rng, std::optional<PromptAnswer> console) {
    CSiltaLocalSettings source = UntouchedRandomRecord(rng, GetParam().type);
    const LsMode mode = GetParam().mode;
    const bool network = mode == LsMode::kNetwork;
    const uint8_t slot = GetParam().SourceSlot();
    source.id = slot;
    // Console emulation on RS232 ends the server's link to the device (the Write asks first):
    // drawn only where the question is answered, else its channel group is left off.
    if (console) {
        source.emulation.connection = uint8_t(1 + rng() % 3);
        source.emulation.channelGroup = uint8_t(rng() % 4);
    } else if (source.emulation.connection >= 1 && source.emulation.connection <= 3) {
        source.emulation.channelGroup = 255;
    }
    {
        CSiltaNetworkLock lock(client.doc.network);
        if (!client.doc.network.GetDevice(slot)) {
            ASSERT_TRUE(client.doc.network.SetDevice(GetParam().type, slot));
        }
        static_cast<CSiltaLocalSettings&>(*client.doc.network.GetDevice(slot)) = source;
    }
    ASSERT_TRUE(ReadBack(network, 0)) << RunnerMessages() << ring.Stderr();
    const sim::SimDevice before = ring.Ring().Device(0);
    const std::vector<uint8_t> specialBefore(before.emulation.begin(), before.emulation.begin() + 15);
    chooseDevice = [](QDialog& d) {
        auto* chooser = dynamic_cast<CSiltaChooseDeviceDlg*>(&d);
        if (!chooser) return int(QDialog::Rejected);
        chooser->accept();
        return chooser->result();
    };
    LsPasteOutcome run;
    std::map<int, std::string> shown;  // the controls after the Paste
    std::map<int, LsField> fields;
    bool emulationPasted = false;
    bool written = false;
    QString afterWrite;
    ASSERT_EQ(OpenEditor(network, network ? 0 : 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             run.opening = ToQString(model.repairText());
                             ASSERT_TRUE(dialog.PasteButton().isEnabled());
                             const size_t before = prompt.messages.size();
                             const std::map<int, std::string> states = LsControlStates(model);
                             QTest::mouseClick(&dialog.PasteButton(), Qt::LeftButton);
                             LsNotePaste(states, model, run);
                             shown = LsControlStates(model);
                             for (const CLsControl* c : model.Controls()) fields[c->id] = c->field;
                             for (size_t i = before; i < prompt.messages.size(); ++i)
                                 run.lines += prompt.messages[i].text + QLatin1Char('\n');
                             emulationPasted = model.emulationPasted();
                             const size_t beforeWrite = prompt.messages.size();
                             prompt.answers = {PromptAnswer::kYes, PromptAnswer::kYes, PromptAnswer::kYes};
                             // The Write's question, then the console question (OK where none is left).
                             if (console == PromptAnswer::kOk) prompt.answers = {PromptAnswer::kYes};
                             if (console == PromptAnswer::kCancel)
                                 prompt.answers = {PromptAnswer::kYes, PromptAnswer::kCancel};
                             QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
                             written = !model.changed();
                             for (size_t i = beforeWrite; i < prompt.messages.size(); ++i)
                                 afterWrite += prompt.messages[i].text + QLatin1Char('\n');
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    // A Write refused before its question (a port budget the pasted rows exceed) sends nothing.
    if (!written && !afterWrite.startsWith(QStringLiteral("Overwrite existing settings?"))) return;
    ASSERT_TRUE(written) << afterWrite.toStdString() << RunnerMessages() << ring.Stderr();
    // The families whose Paste copies the setup: every type that keeps one but the KW57R-FX's.
    const bool copies =
        !network && HasEmulationModeSettings(GetParam().type) && GetParam().kind != LsEditorKind::kKW57RFX;
    const bool asked = afterWrite.contains(QString::fromStdU16String(std::u16string(kSpecialModeComConfirmation)));
    EXPECT_EQ(asked, copies && console.has_value()) << afterWrite.toStdString();
    const bool refused = asked && console != PromptAnswer::kOk;
    EXPECT_EQ(afterWrite.contains(QStringLiteral("The pasted emulation mode setup is not written")), refused)
        << afterWrite.toStdString();
    if (asked && !refused) {
        // The device took the console's special mode and left the server's link: it holds what was pasted.
        const sim::SimDevice after = ring.Ring().Device(0);
        EXPECT_TRUE(after.InConsoleEmulation());
        EXPECT_EQ(std::vector<uint8_t>(after.emulation.begin(), after.emulation.begin() + 15),
                  PdSpecialModeBytes(source.emulation));
        return;
    }

    const std::optional<CSiltaLocalSettings> held = ReadBack(network, 0);
    ASSERT_TRUE(held) << RunnerMessages() << ring.Stderr();
    // An editor opened afresh on the device shows what this one showed after the Paste.
    LsShowOnlyHost host;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> fresh = MakeEditorModel(GetParam().kind);
    fresh->Open(host, {*held, mode, &client.doc.network, std::nullopt});
    auto value = [](const std::string& state) { return state.substr(state.rfind("locked ", 0) == 0 ? 7 : 0); };
    for (const auto& [id, state] : LsControlStates(*fresh)) {
        const LsField field = fields.at(id);
        const CLsControl* c = fresh->Find(id);
        if (field == LsField::kNone || c->kind == LsControlKind::kText || c->kind == LsControlKind::kButton) continue;
        if (value(state) == value(shown.at(id)) || UntouchedRepairNames(run.lines, field)) continue;
        // A list that showed none showed no value (one its items lack, written as pasted).
        if (value(shown.at(id)) == "none") continue;
        ADD_FAILURE() << "control " << id << " showed " << value(shown.at(id)) << " after the Paste; opened on the device it shows "
                      << value(state) << (fresh->repairText().empty() ? "" : ", with the lines: " + UntouchedText(fresh->repairText()))
                      << "; lines at the Paste: " << run.lines.toStdString();
    }

    const sim::SimDevice after = ring.Ring().Device(0);
    const std::vector<uint8_t> special(after.emulation.begin(), after.emulation.begin() + 15);
    EXPECT_EQ(emulationPasted, copies);
    if (copies && !refused) {
        EXPECT_EQ(special, PdSpecialModeBytes(source.emulation)) << "the pasted special mode";
    } else {
        EXPECT_EQ(special, specialBefore) << "a special mode nobody pasted";
    }
}

INSTANTIATE_TEST_SUITE_P(Editors, LsPasteOnDevice, testing::ValuesIn(PasteDeviceCases()), PasteDeviceCaseName);

// A device-mode Paste of console emulation over RS232 onto the device on the server's COM port:
// the Write asks first. Cancelled, the rest is written and the device keeps its own special
// mode, with a line; then confirmed, the device takes the pasted one (and leaves the link).
class LsPasteConsoleOnDevice : public LsPasteOnDevice {};

TEST_P(LsPasteConsoleOnDevice, TheWriteAsksBeforeItEndsTheServersLink) {
    std::mt19937 rng{uint32_t(8507 + uint64_t(GetParam().type))};
    for (const PromptAnswer answer : {PromptAnswer::kCancel, PromptAnswer::kOk}) {
        SCOPED_TRACE(answer == PromptAnswer::kOk ? "confirmed" : "cancelled");
        PasteAndWriteOne(rng, answer);
        if (HasFatalFailure()) return;
    }
    // The confirmed Write reached the device: it left the link in console emulation.
    EXPECT_TRUE(ring.Ring().Device(0).InConsoleEmulation());
}

// The device-mode editors that paste a special mode, one type each.
std::vector<PasteDeviceCase> PasteConsoleCases() {
    std::vector<PasteDeviceCase> cases;
    for (const PasteDeviceCase& c : PasteDeviceCases())
        if (c.mode == LsMode::kDevice && HasEmulationModeSettings(c.type) && c.kind != LsEditorKind::kKW57RFX)
            cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Editors, LsPasteConsoleOnDevice, testing::ValuesIn(PasteConsoleCases()), PasteDeviceCaseName);

// Every editor whose family copies the emulation-mode setup at a device-mode Paste is walked.
TEST(LsPasteOnDeviceCases, CoverEveryEditorThatPastesTheSpecialMode) {
    std::vector<LsEditorKind> kinds;
    for (const PasteDeviceCase& c : PasteDeviceCases())
        if (c.mode == LsMode::kDevice) kinds.push_back(c.kind);
    for (DeviceTypeCode type : {9, 15, 17, 61, 62, 103, 113, 118, 119, 5})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), OnlineEditorKind(type, LsMode::kDevice)), kinds.end())
            << int(type);
}

}  // namespace
}  // namespace silta::test
