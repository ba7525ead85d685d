// The RS485 and video bytes no control shows survive an untouched Write or OK: the mode of a
// port read "Disabled", offline a channel the port list cannot show, and a video channel of an
// editor (or a generic type) without a list for it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/family_registry.h"
#include "tests/client/localsettings/logic/gen_z4r_host.h"

namespace silta {
namespace {

using gen_z4r_test::CGenZ4rHost;

// A row runs for each pairing of its types and modes. The set function is applied after the test's
// own defaults, so it has the last word and may look at the record's type code.
struct RsVideoCase {
    const char* name;
    std::vector<DeviceTypeCode> types;
    std::vector<LsMode> modes;
    std::function<void(CSiltaLocalSettings&)> set;
};

// Flattening lets one comparison cover these bytes, and the index in a failure gives the place: 3
// + 2 * p is the channel of port p and the next one its mode, so index 8 is the mode of port 2.
std::vector<uint8_t> RsVideoBytes(const CSiltaLocalSettings& r) {
    std::vector<uint8_t> b{r.videoA, r.videoB, r.rs485.input};
    for (const CSiltaRs485Port& p : r.rs485.ports) {
        b.push_back(p.channel);
        b.push_back(p.mode);
    }
    return b;
}

// Every family with RS485 rows (the generic KW57, the cards' UB5 with pairs 1 and 3).
const std::vector<DeviceTypeCode> kRsVideoRs485Types = {5, 9, 17, 32, 106, 46, 61, 119, 118, 104, 103, 15};

const std::vector<RsVideoCase>& RsVideoCases() {
    static const std::vector<RsVideoCase> cases = {
        {"a port read Disabled keeps its mode online", kRsVideoRs485Types, {LsMode::kDevice, LsMode::kNetwork},
         [](CSiltaLocalSettings& r) {
             // Channel 255 is "Disabled". Online, the RS485 group gathers mode 0 for a port that
             // was just switched to 255, so the non-zero modes here show whether an untouched port
             // was rewritten that way.
             r.rs485.ports = {CSiltaRs485Port{255, 1}, CSiltaRs485Port{255, 1}, CSiltaRs485Port{255, 7},
                              CSiltaRs485Port{255, 1}};
         }},
        {"offline a channel the list cannot show is kept", kRsVideoRs485Types, {LsMode::kOffline},
         [](CSiltaLocalSettings& r) {
             r.rs485.ports = {CSiltaRs485Port{40, 1}, CSiltaRs485Port{255, 0}, CSiltaRs485Port{200, 0},
                              CSiltaRs485Port{255, 0}};
         }},
        {"video without a list is kept", {119, 118, 103, 4}, {LsMode::kDevice, LsMode::kNetwork, LsMode::kOffline},
         [](CSiltaLocalSettings& r) {
             r.videoA = 7;
             r.videoB = 200;
             if (r.typeCode == 4) r.videoB = 255;  // its "Out" list names an unlisted B
         }},
        {"offline a video channel the list cannot show is kept", {5, 9, 46, 61}, {LsMode::kOffline},
         [](CSiltaLocalSettings& r) {
             r.videoA = 9;
             r.videoB = 200;
         }},
    };
    return cases;
}

// The record an untouched Write sends or an untouched OK stores; none when refused.
std::optional<CSiltaLocalSettings> RsVideoUntouched(const CSiltaLocalSettings& r, LsMode mode, bool& changed,
                                                    std::u16string& repairs) {
    CGenZ4rHost host;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> m =
        MakeEditorModel(mode == LsMode::kOffline ? OfflineEditorKind(r.typeCode) : OnlineEditorKind(r.typeCode, mode));
    if (mode == LsMode::kOffline) {
        // Ok stores into this copy, so the caller's record stays as the reference to compare with.
        CSiltaLocalSettings row = r;
        m->OpenOffline(host, row, true, 200);
        // Read before Ok, so it tells what opening alone did.
        changed = m->changed();
        if (!m->Ok()) return std::nullopt;
        return row;
    }
    m->Open(host, {r, mode, nullptr, std::nullopt});
    changed = m->changed();
    // Collected before Write, so the text holds just the lines shown on opening. The offline path
    // has returned by now and leaves repairs empty.
    for (const std::u16string& text : host.messages) repairs += text;
    if (!m->Write()) return std::nullopt;
    return host.written;
}

TEST(LsRs485VideoUntouched, BytesNoControlShowsAreWrittenAsRead) {
    for (const RsVideoCase& c : RsVideoCases()) {
        for (DeviceTypeCode type : c.types) {
            for (LsMode mode : c.modes) {
                const char* where = mode == LsMode::kOffline   ? " offline"
                                    : mode == LsMode::kNetwork ? " network mode"
                                                               : " device mode";
                SCOPED_TRACE(std::string(c.name) + ", type " + std::to_string(int(type)) + where);
                CSiltaLocalSettings r = gen_z4r_test::GenZ4rRecord(type, 2);
                r.globalSetup.inputMap.entries.fill(8);
                r.modules.fill({254, 2});
                // Offline, a BNC clock source is refused while master priority is 0, and a refused
                // OK would give no record to compare.
                r.masterPriority = 1;
                c.set(r);
                bool changed = false;
                std::u16string repairs;
                const std::optional<CSiltaLocalSettings> out = RsVideoUntouched(r, mode, changed, repairs);
                ASSERT_TRUE(out.has_value());
                // Other groups may still report repairs for the generated record. A line naming
                // RS485 or video would mean that a byte to be kept was treated as wrong.
                EXPECT_EQ(repairs.find(u"RS485"), std::u16string::npos);
                EXPECT_EQ(repairs.find(u"video"), std::u16string::npos);
                EXPECT_EQ(RsVideoBytes(*out), RsVideoBytes(r));
                // An editor may open as changed if it said why. Offline there is no repair text,
                // so this demands that changed is false.
                EXPECT_TRUE(!changed || !repairs.empty()) << "changed with no line";
            }
        }
    }
}

}  // namespace
}  // namespace silta
