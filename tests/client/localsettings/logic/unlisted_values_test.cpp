// A value the family's lists cannot show (a kind a row lacks, a layout its kind does not
// offer, a count, clock or Ethernet mode not listed) survives an untouched Write or OK in
// every mode it opens in: the offline flow names nothing, so it must keep the value.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/family_registry.h"
#include "tests/client/localsettings/logic/gen_z4r_host.h"

namespace silta {
namespace {

using gen_z4r_test::CGenZ4rHost;

struct UnlistedCase {
    std::string name;
    DeviceTypeCode type;
    std::vector<LsMode> modes;
    std::function<void(CSiltaLocalSettings&)> set;
    // The bytes that must come back as set.
    std::function<std::vector<uint8_t>(const CSiltaLocalSettings&)> bytes;
};

std::function<void(CSiltaLocalSettings&)> UnlistedSetModule(size_t port, CSiltaModuleCode code) {
    return [port, code](CSiltaLocalSettings& r) { r.modules[port] = code; };
}
std::function<std::vector<uint8_t>(const CSiltaLocalSettings&)> UnlistedModule(size_t port) {
    return [port](const CSiltaLocalSettings& r) {
        return std::vector<uint8_t>{r.modules[port].kind, r.modules[port].layout};
    };
}
std::function<void(CSiltaLocalSettings&)> UnlistedSetClock(uint8_t clock) {
    return [clock](CSiltaLocalSettings& r) { r.clockSource = clock; };
}
std::function<void(CSiltaLocalSettings&)> UnlistedSetMode(uint8_t mode) {
    return [mode](CSiltaLocalSettings& r) { r.ethernetSetup.mode = mode; };
}
std::vector<uint8_t> UnlistedClock(const CSiltaLocalSettings& r) { return {r.clockSource}; }
std::vector<uint8_t> UnlistedEthernetMode(const CSiltaLocalSettings& r) { return {r.ethernetSetup.mode}; }

constexpr LsMode kUnlistedDev = LsMode::kDevice;
constexpr LsMode kUnlistedNet = LsMode::kNetwork;
constexpr LsMode kUnlistedOff = LsMode::kOffline;
const std::vector<LsMode> kUnlistedAll = {kUnlistedDev, kUnlistedNet, kUnlistedOff};
const std::vector<LsMode> kUnlistedOnline = {kUnlistedDev, kUnlistedNet};
const std::vector<LsMode> kUnlistedOffline = {kUnlistedOff};

const std::vector<UnlistedCase>& UnlistedCases() {
    static const std::vector<UnlistedCase> cases = {
        // A TP row's layout its kind does not offer.
        {"J47 TP (7, 2)", 119, kUnlistedAll, UnlistedSetModule(0, {7, 2}), UnlistedModule(0)},
        {"J3 TP (7, 2)", 118, kUnlistedAll, UnlistedSetModule(0, {7, 2}), UnlistedModule(0)},
        {"Rax55 MADI TP (7, 2)", 103, kUnlistedAll, UnlistedSetModule(1, {7, 2}), UnlistedModule(1)},
        {"Rax55 FX (7, 2)", 104, kUnlistedAll, UnlistedSetModule(1, {7, 2}), UnlistedModule(1)},
        {"KW57R-FX TP (7, 2)", 46, kUnlistedOffline, UnlistedSetModule(4, {7, 2}), UnlistedModule(4)},
        {"Z4R-FX TP (7, 2)", 33, kUnlistedOffline, UnlistedSetModule(2, {7, 2}), UnlistedModule(2)},
        {"Z4R-FX SRC TP (7, 2)", 106, kUnlistedOffline, UnlistedSetModule(2, {7, 2}), UnlistedModule(2)},
        // A listed layout a TP row's rebuild would replace by "8/8 Standard".
        {"KW57R-FX TP Generic (0, 3)", 46, kUnlistedAll, UnlistedSetModule(6, {0, 3}), UnlistedModule(6)},
        {"KW57R-FX TP 16AES (3, 5)", 70, kUnlistedAll, UnlistedSetModule(5, {3, 5}), UnlistedModule(5)},
        // Kinds a row's list lacks.
        {"Z4R-FX kind 1", 33, kUnlistedAll, UnlistedSetModule(2, {1, 3}), UnlistedModule(2)},
        {"KW57R-FX TP kind 2", 46, kUnlistedAll, UnlistedSetModule(5, {2, 0}), UnlistedModule(5)},
        {"Z4R-FX TP kind 17", 33, kUnlistedAll, UnlistedSetModule(3, {17, 2}), UnlistedModule(3)},
        {"J47 kind 1", 119, kUnlistedAll, UnlistedSetModule(0, {1, 2}), UnlistedModule(0)},
        {"Rax55 MADI kind 2", 103, kUnlistedAll, UnlistedSetModule(1, {2, 2}), UnlistedModule(1)},
        {"Rax55 FX kind 1", 104, kUnlistedAll, UnlistedSetModule(1, {1, 0}), UnlistedModule(1)},
        {"KW8MR-FX kind 1", 61, kUnlistedOnline, UnlistedSetModule(1, {1, 3}), UnlistedModule(1)},
        // Counts, clocks and Ethernet modes the lists lack.
        {"KW57R-FX Cat 2 Out count 4", 46, kUnlistedOffline,
         [](CSiltaLocalSettings& r) { r.madiCatStreams.entries[3] = {1, 4}; },
         [](const CSiltaLocalSettings& r) {
             return std::vector<uint8_t>{r.madiCatStreams.entries[3].standard, r.madiCatStreams.entries[3].channels};
         }},
        {"KW8ME clock NTSC", 9, kUnlistedOffline, UnlistedSetClock(5), UnlistedClock},
        {"NK3 clock byte 7", 65, kUnlistedOffline, UnlistedSetClock(7), UnlistedClock},
        {"J47 clock byte 7", 119, kUnlistedOffline, UnlistedSetClock(7), UnlistedClock},
        {"Rax55 FX clock byte 3", 104, kUnlistedOffline, UnlistedSetClock(3), UnlistedClock},
        {"NK3 Ethernet mode 7", 65, kUnlistedOffline, UnlistedSetMode(7), UnlistedEthernetMode},
        {"J47 Ethernet mode 7", 119, kUnlistedOffline, UnlistedSetMode(7), UnlistedEthernetMode},
        {"Rax55 MADI Ethernet mode 7", 103, kUnlistedOffline, UnlistedSetMode(7), UnlistedEthernetMode},
    };
    return cases;
}

// Every other port "Disabled"; a ring and ID with room for all of them; master priority set,
// so no clock is refused offline.
CSiltaLocalSettings UnlistedRecord(const UnlistedCase& c) {
    CSiltaLocalSettings r = gen_z4r_test::GenZ4rRecord(c.type, 2);
    r.globalSetup.inputMap.entries.fill(8);
    r.modules.fill({254, 2});
    r.masterPriority = 1;
    c.set(r);
    return r;
}

// The record an untouched Write sends or an untouched OK stores; none when refused.
std::optional<CSiltaLocalSettings> UnlistedUntouched(const CSiltaLocalSettings& r, LsMode mode) {
    CGenZ4rHost host;
    if (mode == LsMode::kOffline) {
        std::unique_ptr<CSiltaLocalSettingsEditorModel> m = MakeEditorModel(OfflineEditorKind(r.typeCode));
        CSiltaLocalSettings row = r;
        m->OpenOffline(host, row, true, 200);
        EXPECT_FALSE(m->changed());
        if (!m->Ok()) {
            ADD_FAILURE() << (host.messages.empty() ? std::string("refused")
                                                    : std::string(host.messages.back().begin(),
                                                                  host.messages.back().end()));
            return std::nullopt;
        }
        return row;
    }
    std::unique_ptr<CSiltaLocalSettingsEditorModel> m = MakeEditorModel(OnlineEditorKind(r.typeCode, mode));
    m->Open(host, {r, mode, nullptr, std::nullopt});
    if (!m->Write()) {
        ADD_FAILURE() << "not written";
        return std::nullopt;
    }
    return host.written;
}

void UnlistedRun(const std::vector<UnlistedCase>& cases) {
    for (const UnlistedCase& c : cases) {
        for (LsMode mode : c.modes) {
            const char* where = mode == kUnlistedOff   ? " offline"
                                : mode == kUnlistedNet ? " network mode"
                                                       : " device mode";
            SCOPED_TRACE(c.name + where);
            const CSiltaLocalSettings r = UnlistedRecord(c);
            const std::optional<CSiltaLocalSettings> out = UnlistedUntouched(r, mode);
            if (out) {
                EXPECT_EQ(c.bytes(*out), c.bytes(r));
            }
        }
    }
}

// The same change on each type, named by the editor that opens it.
std::vector<UnlistedCase> UnlistedOnEach(const std::string& what, std::initializer_list<DeviceTypeCode> types,
                                         std::function<void(CSiltaLocalSettings&)> set,
                                         std::function<std::vector<uint8_t>(const CSiltaLocalSettings&)> bytes) {
    std::vector<UnlistedCase> cases;
    for (DeviceTypeCode type : types) {
        const std::u16string_view editor = EditorKindName(OnlineEditorKind(type, kUnlistedDev));
        const std::string name = std::string(editor.begin(), editor.end()) + " type " + std::to_string(int(type)) + " " + what;
        cases.push_back({name, type, kUnlistedAll, set, bytes});
    }
    return cases;
}

TEST(LsUnlistedValues, AnUntouchedWriteOrOkKeepsWhatTheListsCannotShow) { UnlistedRun(UnlistedCases()); }

// Every editor with an Ethernet group, in every mode: no "Auto 24x8" stands in.
TEST(LsUnlistedValues, EveryEthernetGroupKeepsAModeItsListLacks) {
    UnlistedRun(UnlistedOnEach("Ethernet mode 7", {65, 118, 119, 104, 103, 46, 33, 106, 61, 62, 67, 66, 19},
                               UnlistedSetMode(7), UnlistedEthernetMode));
}

// Every editor with a clock-source list, in every mode (the UB5 names it online).
TEST(LsUnlistedValues, EveryClockListKeepsASourceItLacks) {
    UnlistedRun(UnlistedOnEach("clock source 200", {5, 9, 17, 65, 66, 67, 19, 33, 106, 46, 61, 62, 118, 119, 104, 103},
                               UnlistedSetClock(200), UnlistedClock));
}

// The phase box shows an offset within one frame, in the five units: the offset, unit and
// output as read go back untouched.
TEST(LsUnlistedValues, Rax55KeepsTheClockOutputAsRead) {
    auto bytes = [](const CSiltaLocalSettings& r) {
        std::vector<uint8_t> out(1 + sizeof r.clockOutput.phase + sizeof r.clockOutput.unit);
        out[0] = r.clockOutput.kind;
        std::memcpy(&out[1], &r.clockOutput.phase, sizeof r.clockOutput.phase);
        std::memcpy(&out[1 + sizeof r.clockOutput.phase], &r.clockOutput.unit, sizeof r.clockOutput.unit);
        return out;
    };
    auto clock = [](CSiltaClockOutputSetup c) { return [c](CSiltaLocalSettings& r) { r.clockOutput = c; }; };
    std::vector<UnlistedCase> cases;
    for (const auto& [what, c] : std::initializer_list<std::pair<const char*, CSiltaClockOutputSetup>>{
             {"disabled, 152 lines", {0, 152.0, 1}},
             {"disabled, -0.75 frame", {0, -0.75, 0}},
             {"NTSC, 700 lines", {4, 700.0, 1}},
             {"PAL, a seventh of a degree", {5, 1.0 / 7, 4}},
             {"output 3, unit 7", {3, 12.5, 7}},
         })
        for (const UnlistedCase& u : UnlistedOnEach(what, {104, 103}, clock(c), bytes)) cases.push_back(u);
    UnlistedRun(cases);
}

}  // namespace
}  // namespace silta
