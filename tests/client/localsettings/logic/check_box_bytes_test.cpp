// Every check box that edits a settings byte, in every editor the dispatch gives, on every
// type code, in device and network mode: an untouched Write sends the byte opened, for bytes
// from 2 to 255 too (a record, a legacy file or a peer may hold any). A Paste does with each box
// what the family's Paste list says, compared exactly: a box it takes writes the byte pasted;
// a box it shows but does not write keeps the byte held and is named; a box it leaves alone (a
// network Paste takes none) keeps the byte held with no line. The boxes are found from each
// editor's controls.
//
// SILTA_LS_LIST_BOXES=1 prints the boxes walked, one line per editor and mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/family_registry.h"
#include "model/network/network.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_code.h"
#include "model/traits/device_type_traits.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"

namespace silta::test {
namespace {

// The byte fields a check box edits, with the words a line naming the box uses.
struct CbbField {
    LsField field;
    const char16_t* words;
    uint8_t& (*at)(CSiltaLocalSettings&);
};

const std::vector<CbbField>& CbbFields() {
    static const std::vector<CbbField> fields = {
        {LsField::kMasterPriority, u"master priority", [](CSiltaLocalSettings& s) -> uint8_t& { return s.masterPriority; }},
        {LsField::kTermination, u"termination", [](CSiltaLocalSettings& s) -> uint8_t& { return s.termination; }},
        {LsField::kLocalEthernet, u"Local Ethernet", [](CSiltaLocalSettings& s) -> uint8_t& { return s.ethernet; }},
        {LsField::kSystemEthernet, u"System Ethernet",
         [](CSiltaLocalSettings& s) -> uint8_t& { return s.globalSetup.system.systemEthernet; }},
    };
    return fields;
}

const CbbField* CbbFieldOf(LsField field) {
    for (const CbbField& f : CbbFields())
        if (f.field == field) return &f;
    return nullptr;
}

bool CbbNames(const std::vector<std::u16string>& lines, const CbbField& f) {
    const std::u16string words = f.words;
    for (const std::u16string& line : lines) {
        std::u16string lower = line;
        for (char16_t& c : lower) c = c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
        std::u16string w = words;
        for (char16_t& c : w) c = c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
        if (lower.find(w) != std::u16string::npos) return true;
    }
    return false;
}

std::string CbbText(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out += c < 128 ? char(c) : '?';
    return out;
}

// The check boxes an editor registers that edit a settings byte.
std::vector<const CLsCheck*> CbbBoxes(const CSiltaLocalSettingsEditorModel& model) {
    std::vector<const CLsCheck*> boxes;
    for (const CLsControl* c : model.Controls())
        if (const CLsCheck* box = model.Check(c->id); box && CbbFieldOf(box->field)) boxes.push_back(box);
    return boxes;
}

// A record of `type` at slot 2 whose box byte holds `value`.
CSiltaLocalSettings CbbRecord(DeviceTypeCode type, const CbbField& f, uint8_t value) {
    CSiltaLocalSettings r(type);
    r.id = 2;
    f.at(r) = value;
    return r;
}

// The bytes drawn for a box: 2, 255 and one between, which differ by type and field.
std::vector<uint8_t> CbbValues(DeviceTypeCode type, LsField field) {
    return {2, uint8_t(3 + (int(type) * 31 + int(field) * 7) % 251), 255};
}

class LsCheckBoxBytes : public ::testing::TestWithParam<LsMode> {
protected:
    // Each type's editor and its byte boxes, the walk's list.
    void ListBoxes(LsMode mode) {
        std::map<std::u16string, std::set<std::string>> listed;
        for (int t = 0; t < 256; ++t) {
            std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(OnlineEditorKind(DeviceTypeCode(t), mode));
            if (!model) continue;
            for (const CLsCheck* box : CbbBoxes(*model))
                listed[std::u16string(EditorKindName(model->kind()))].insert("id" + std::to_string(box->id) + " " +
                                                                              CbbText(CbbFieldOf(box->field)->words));
        }
        EXPECT_FALSE(listed.empty());
        if (!std::getenv("SILTA_LS_LIST_BOXES")) return;
        for (const auto& [kind, boxes] : listed) {
            std::cout << CbbText(kind) << (mode == LsMode::kDevice ? " device:" : " network:");
            for (const std::string& b : boxes) std::cout << " " << b << ";";
            std::cout << "\n";
        }
    }
};

TEST_P(LsCheckBoxBytes, AnUntouchedWriteSendsEachBoxByteAsOpened) {
    const LsMode mode = GetParam();
    ListBoxes(mode);
    int walked = 0;
    for (int t = 0; t < 256; ++t) {
        const DeviceTypeCode type = DeviceTypeCode(t);
        std::unique_ptr<CSiltaLocalSettingsEditorModel> probe = MakeEditorModel(OnlineEditorKind(type, mode));
        if (!probe) continue;
        for (const CLsCheck* box : CbbBoxes(*probe)) {
            const CbbField& f = *CbbFieldOf(box->field);
            if (!probe->writes().Carries(f.field, mode)) continue;
            for (uint8_t value : CbbValues(type, f.field)) {
                std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(OnlineEditorKind(type, mode));
                ScriptedLsHost host;
                CSiltaLocalSettings read = CbbRecord(type, f, value);
                model->Open(host, {read, mode, nullptr, std::nullopt});
                const std::vector<std::u16string> opening = host.Texts();
                // An ID the list lacks stops the write at "Set device ID": nothing to compare.
                if (!model->Write() || host.written.empty()) continue;
                ++walked;
                CSiltaLocalSettings sent = host.written.front().settings;
                if (f.at(sent) == value || CbbNames(opening, f)) continue;
                ADD_FAILURE() << CbbText(EditorKindName(model->kind())) << " type " << t << " box id" << box->id << " ("
                              << CbbText(f.words) << "): opened " << int(value) << ", an untouched Write sent "
                              << int(f.at(sent));
            }
        }
    }
    EXPECT_GT(walked, 0);
}

// A box clicked off and back on stores the byte it held, online in both modes and offline,
// as an untouched box does (System Ethernet too, whose click runs the channel split). A click
// the split refuses leaves the box off: nothing to compare.
TEST_P(LsCheckBoxBytes, ABoxClickedOffAndOnWritesTheByteOpened) {
    const LsMode mode = GetParam();
    int walked = 0;
    for (int t = 0; t < 256; ++t) {
        const DeviceTypeCode type = DeviceTypeCode(t);
        for (bool offline : {false, true}) {
            if (offline && mode == LsMode::kNetwork) continue;  // one offline walk
            const LsEditorKind kind = offline ? OfflineEditorKind(type) : OnlineEditorKind(type, mode);
            std::unique_ptr<CSiltaLocalSettingsEditorModel> probe = MakeEditorModel(kind);
            if (!probe) continue;
            for (const CLsCheck* box : CbbBoxes(*probe)) {
                const CbbField& f = *CbbFieldOf(box->field);
                if (!offline && !probe->writes().Carries(f.field, mode)) continue;
                for (uint8_t value : CbbValues(type, f.field)) {
                    std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(kind);
                    ScriptedLsHost host;
                    CSiltaLocalSettings row = CbbRecord(type, f, value);
                    if (offline)
                        model->OpenOffline(host, row, false, 64);
                    else
                        model->Open(host, {row, mode, nullptr, std::nullopt});
                    const CLsCheck& shown = *model->Check(box->id);
                    if (!shown.visible || !shown.enabled || !shown.checked) continue;
                    model->UserCheck(box->id, false);
                    model->UserCheck(box->id, true);
                    if (!shown.checked) continue;
                    uint8_t sent = 0;
                    if (offline) {
                        if (!model->Ok()) continue;
                        sent = f.at(row);
                    } else {
                        if (!model->Write() || host.written.empty()) continue;
                        CSiltaLocalSettings written = host.written.front().settings;
                        sent = f.at(written);
                    }
                    ++walked;
                    if (sent == value) continue;
                    ADD_FAILURE() << CbbText(EditorKindName(model->kind())) << (offline ? " offline" : "") << " type "
                                  << t << " box id" << box->id << " (" << CbbText(f.words) << "): opened "
                                  << int(value) << ", clicked off and on, stored " << int(sent);
                }
            }
        }
    }
    EXPECT_GT(walked, 0);
}

// What a device-mode Paste does with a box, as each family's Paste list gives it: the box
// takes the byte pasted; the box shows the byte held, which the write keeps, and a line names
// the pasted one where the box shows other than it (off against on); or the Paste leaves the
// box alone. A network Paste leaves every box alone.
enum class CbbPaste { kTakes, kNamed, kLeft };

CbbPaste CbbGenericPaste(DeviceTypeCode t, LsField field) {
    const bool z4Base = t >= 10 && t <= 14;
    switch (field) {
        case LsField::kMasterPriority: return IsAnalogSatelliteType(t) ? CbbPaste::kLeft : CbbPaste::kTakes;
        // The Z4 base models have no 75 Ohm box to paste into.
        case LsField::kTermination: return HasClockSourceSetup(t) && !z4Base ? CbbPaste::kTakes : CbbPaste::kLeft;
        case LsField::kLocalEthernet: return t == kKw1neType ? CbbPaste::kTakes : CbbPaste::kLeft;
        case LsField::kSystemEthernet: return IsRingNodeTypeOrGenericFx(t) ? CbbPaste::kTakes : CbbPaste::kLeft;
        default: return CbbPaste::kLeft;
    }
}

CbbPaste CbbExpectedPaste(std::u16string_view kind, DeviceTypeCode t, LsField field, LsMode mode) {
    if (mode != LsMode::kDevice) return CbbPaste::kLeft;
    if (kind == u"Generic") return CbbGenericPaste(t, field);
    constexpr LsField mp = LsField::kMasterPriority, term = LsField::kTermination, le = LsField::kLocalEthernet,
                      se = LsField::kSystemEthernet;
    struct Row {
        std::u16string_view kind;
        std::vector<LsField> takes;
        std::vector<LsField> named;
    };
    static const std::vector<Row> rows = {
        {u"KW8ME", {mp, term, se}, {}},
        {u"KW9FE", {mp, term, se}, {}},
        {u"NK3", {se}, {}},
        {u"UB5", {mp, le, se}, {}},
        {u"U7R-TP", {mp}, {}},
        {u"Z4R", {mp}, {}},
        {u"Z4R-FX", {mp, le, se}, {term}},
        {u"Z4R-FX SRC", {mp, le, se}, {term}},
        {u"KW57R-FX", {mp, le, se}, {}},
        {u"HJ6-TP", {mp}, {}},
        {u"J47", {mp, term, le, se}, {}},
        {u"J3", {mp, term, le, se}, {}},
        {u"Rax55 FX", {mp, le, se}, {term}},
        {u"Rax55 MADI", {mp, term, le, se}, {}},
        {u"KW8MR-FX", {mp, term, le, se}, {}},
        {u"KW9FR-FX", {mp, term, le, se}, {}},
    };
    for (const Row& r : rows) {
        if (r.kind != kind) continue;
        if (std::find(r.takes.begin(), r.takes.end(), field) != r.takes.end()) return CbbPaste::kTakes;
        if (std::find(r.named.begin(), r.named.end(), field) != r.named.end()) return CbbPaste::kNamed;
        return CbbPaste::kLeft;
    }
    ADD_FAILURE() << "no Paste row for " << CbbText(kind);
    return CbbPaste::kLeft;
}

TEST_P(LsCheckBoxBytes, APasteWritesEachBoxByteAsItsFamilyPastesIt) {
    const LsMode mode = GetParam();
    int pasted = 0;
    for (int t = 0; t < 256; ++t) {
        const DeviceTypeCode type = DeviceTypeCode(t);
        std::unique_ptr<CSiltaLocalSettingsEditorModel> probe = MakeEditorModel(OnlineEditorKind(type, mode));
        if (!probe || !probe->hasPasteButton()) continue;
        for (const CLsCheck* box : CbbBoxes(*probe)) {
            const CbbField& f = *CbbFieldOf(box->field);
            if (!probe->writes().Carries(f.field, mode)) continue;
            const CbbPaste expected = CbbExpectedPaste(EditorKindName(probe->kind()), type, f.field, mode);
            for (uint8_t value : CbbValues(type, f.field)) {
                // The device holds the box off, or on with another byte.
                for (uint8_t held : {uint8_t(0), uint8_t(value == 255 ? 254 : value + 1)}) {
                    std::unique_ptr<CSiltaLocalSettingsEditorModel> model =
                        MakeEditorModel(OnlineEditorKind(type, mode));
                    ScriptedLsHost host;
                    CSiltaNetwork net;
                    const CSiltaLocalSettings read = CbbRecord(type, f, held);
                    {
                        CSiltaNetworkLock lock(net);
                        net.globalSetup = read.globalSetup;
                        if (!net.SetDevice(type, read.id)) break;  // no configuration holds the type
                        CSiltaLocalSettings& source = *net.GetDevice(read.id);
                        source = CbbRecord(type, f, value);
                    }
                    host.chosen = read.id;
                    model->Open(host, {read, mode, &net, std::nullopt});
                    if (!model->pasteButton.enabled) break;
                    // A box the type does not show is no box of it; network mode pastes only into
                    // the boxes the person may use.
                    const CLsCheck& shown = *model->Check(box->id);
                    if (!shown.visible || (mode == LsMode::kNetwork && !shown.enabled)) break;
                    const size_t before = host.shown.size();
                    model->Paste();
                    std::vector<std::u16string> lines;
                    for (size_t i = before; i < host.shown.size(); ++i) lines.push_back(host.shown[i].text);
                    if (!model->Write() || host.written.empty()) continue;
                    ++pasted;
                    CSiltaLocalSettings sent = host.written.front().settings;
                    const uint8_t want = expected == CbbPaste::kTakes ? value : held;
                    const bool named = CbbNames(lines, f);
                    const bool showsOther = (held != 0) != (value != 0);
                    if (f.at(sent) == want && named == (expected == CbbPaste::kNamed && showsOther)) continue;
                    ADD_FAILURE() << CbbText(EditorKindName(model->kind())) << " type " << t << " box id" << box->id
                                  << " (" << CbbText(f.words) << "): held " << int(held) << ", pasted " << int(value)
                                  << ", written " << int(f.at(sent)) << " (want " << int(want) << "), "
                                  << (named ? "named" : "not named") << " at the Paste";
                }
            }
        }
    }
    EXPECT_GT(pasted, 0);
}

// A pasted byte an editor shows but never writes is named exactly where the box shows other
// than was pasted, with the setting the box shows; a box the type hides, or one that shows
// alike (a byte of 2-255 against 1), gets no line. Every type, every byte field, hidden or not.
TEST(LsCheckBoxBytesUnwritten, APastedByteNotWrittenIsNamedWhereTheBoxShowsOtherwise) {
    struct Pair {
        uint8_t held, pasted;
    };
    const Pair pairs[] = {{0, 1}, {1, 0}, {1, 2}, {3, 0}, {0, 255}, {0, 0}};
    int named = 0;
    for (int t = 0; t < 256; ++t) {
        const DeviceTypeCode type = DeviceTypeCode(t);
        std::unique_ptr<CSiltaLocalSettingsEditorModel> probe = MakeEditorModel(OnlineEditorKind(type, LsMode::kDevice));
        if (!probe || !probe->hasPasteButton()) continue;
        for (const CbbField& f : CbbFields()) {
            const CLsCheck* box = nullptr;
            for (const CLsCheck* b : CbbBoxes(*probe))
                if (b->field == f.field) box = b;
            for (const Pair& p : pairs) {
                std::unique_ptr<CSiltaLocalSettingsEditorModel> model =
                    MakeEditorModel(OnlineEditorKind(type, LsMode::kDevice));
                ScriptedLsHost host;
                CSiltaNetwork net;
                const CSiltaLocalSettings read = CbbRecord(type, f, p.held);
                {
                    CSiltaNetworkLock lock(net);
                    net.globalSetup = read.globalSetup;
                    if (!net.SetDevice(type, read.id)) break;
                    *static_cast<CSiltaLocalSettings*>(net.GetDevice(read.id)) = CbbRecord(type, f, p.pasted);
                }
                host.chosen = read.id;
                model->Open(host, {read, LsMode::kDevice, &net, std::nullopt});
                if (!model->pasteButton.enabled) break;
                const bool shown = box && model->Check(box->id)->visible;
                const size_t before = host.shown.size();
                model->Paste();
                std::vector<std::u16string> lines;
                for (size_t i = before; i < host.shown.size(); ++i) {
                    const std::u16string& text = host.shown[i].text;
                    for (size_t at = 0; at <= text.size();) {
                        const size_t end = std::min(text.find(u'\n', at), text.size());
                        const std::u16string line = text.substr(at, end - at);
                        if (CbbNames({line}, f)) lines.push_back(line);
                        at = end + 1;
                    }
                }
                std::vector<std::u16string> want;
                const bool unwritten = shown && CbbExpectedPaste(EditorKindName(model->kind()), type, f.field,
                                                                 LsMode::kDevice) == CbbPaste::kNamed;
                if (unwritten && (p.held != 0) != (p.pasted != 0))
                    want.push_back(u"The pasted 75 Ohm termination is not written to this device: the box shows "
                                   u"the device's own setting (" +
                                   std::u16string(p.held != 0 ? u"on" : u"off") + u").");
                named += int(want.size());
                EXPECT_EQ(lines, want) << CbbText(EditorKindName(model->kind())) << " type " << t << " ("
                                       << CbbText(f.words) << ") held " << int(p.held) << " pasted "
                                       << int(p.pasted);
            }
        }
    }
    EXPECT_GT(named, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, LsCheckBoxBytes, ::testing::Values(LsMode::kDevice, LsMode::kNetwork),
                         [](const ::testing::TestParamInfo<LsMode>& info) {
                             return info.param == LsMode::kDevice ? std::string("Device") : std::string("Network");
                         });

}  // namespace
}  // namespace silta::test
