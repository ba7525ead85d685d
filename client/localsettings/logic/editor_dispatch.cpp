/*
 * Picks the editor for a device type by walking one ordered table, in which a row matches by a
 * trait test or by a list of type codes, and falls back to the generic editor. The offline choice
 * runs the same walk and then swaps some kinds for the generic one. The table is constant, so the
 * result depends on the arguments alone.
 */
#include "client/localsettings/logic/editor_dispatch.h"

#include <array>
#include <initializer_list>

#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

// A dispatch row: a trait test or a list of codes, and the editor.
struct LsDispatchRow {
    // When set, the test alone decides and the row's codes are not looked at.
    bool (*test)(DeviceTypeCode);
    std::initializer_list<DeviceTypeCode> codes;
    LsEditorKind kind;
    bool deviceModeOnly = false;
};

// The row with this test must stay before the plain IsFxCardType row, or that row would take these
// types first.
bool LsDispatchFxAsrc(DeviceTypeCode t) { return IsFxCardType(t) && IsAsrcType(t); }

// Online and offline share the order; the offline table lacks the UF5, U7R-TP and HJ6-TP rows.
const LsDispatchRow kLsOnlineRows[] = {
    {&IsCardSatelliteType, {}, LsEditorKind::kZ4R},
    {nullptr, {68, 104, 105, 110, 111, 112}, LsEditorKind::kRax55FX},
    {nullptr, {103, 113}, LsEditorKind::kRax55MADI},
    {nullptr, {118}, LsEditorKind::kJ3},
    {nullptr, {119}, LsEditorKind::kJ47},
    {&LsDispatchFxAsrc, {}, LsEditorKind::kZ4RFXSRC},
    {&IsFxCardType, {}, LsEditorKind::kZ4RFX},
    {nullptr, {9}, LsEditorKind::kKW8ME},
    {nullptr, {15}, LsEditorKind::kUB5},
    {nullptr, {16}, LsEditorKind::kUF5, true},
    {nullptr, {17}, LsEditorKind::kKW9FE},
    {nullptr, {46, 70}, LsEditorKind::kKW57RFX},
    {nullptr, {61, 71}, LsEditorKind::kKW8MRFX},
    {nullptr, {62, 72}, LsEditorKind::kKW9FRFX},
    {nullptr, {65}, LsEditorKind::kNK3},
    {nullptr, {66}, LsEditorKind::kU7RTP},
    {nullptr, {67}, LsEditorKind::kHJ6TP},
};

bool LsDispatchMatches(const LsDispatchRow& row, DeviceTypeCode type) {
    if (row.test) return row.test(type);
    for (DeviceTypeCode c : row.codes)
        if (c == type) return true;
    return false;
}

}  // namespace

LsEditorKind OnlineEditorKind(DeviceTypeCode type, LsMode mode) {
    for (const LsDispatchRow& row : kLsOnlineRows) {
        // No later row lists 16, so in network mode that type falls through to kGeneric.
        if (row.deviceModeOnly && mode != LsMode::kDevice) continue;
        if (LsDispatchMatches(row, type)) return row.kind;
    }
    return LsEditorKind::kGeneric;
}

LsEditorKind OfflineEditorKind(DeviceTypeCode type) {
    const LsEditorKind kind = OnlineEditorKind(type, LsMode::kOffline);
    switch (kind) {
    case LsEditorKind::kUF5:
    case LsEditorKind::kU7RTP:
    case LsEditorKind::kHJ6TP: return LsEditorKind::kGeneric;
    default: return kind;
    }
}

bool EditorTakesConfiguration(LsEditorKind kind) { return kind != LsEditorKind::kUF5; }

std::u16string_view EditorKindName(LsEditorKind kind) {
    // The kind's value is the index, so the names keep the order of LsEditorKind: kUB5 is 4 and
    // reads the fifth entry.
    static constexpr std::array<std::u16string_view, kLsEditorKindCount> kNames = {
        u"Generic", u"KW8ME",   u"KW9FE",    u"NK3",     u"UB5",  u"UF5",  u"U7R-TP",  u"Z4R",     u"Z4R-FX",
        u"Z4R-FX SRC", u"KW57R-FX", u"KW8MR-FX", u"KW9FR-FX", u"HJ6-TP", u"J3", u"J47", u"Rax55 FX", u"Rax55 MADI"};
    const auto i = size_t(kind);
    return i < kNames.size() ? kNames[i] : u"";
}

}  // namespace silta
