#pragma once
// Which editor a device type gets: online (device and network mode) and offline. Data
// tables, tested in order, first match wins.

#include <cstdint>
#include <string_view>

#include "client/localsettings/logic/ls_controls.h"
#include "model/traits/device_type_code.h"

namespace silta {

enum class LsEditorKind : uint8_t {
    kGeneric, kKW8ME, kKW9FE, kNK3, kUB5, kUF5, kU7RTP, kZ4R, kZ4RFX, kZ4RFXSRC, kKW57RFX,
    kKW8MRFX, kKW9FRFX, kHJ6TP, kJ3, kJ47, kRax55FX, kRax55MADI
};
inline constexpr int kLsEditorKindCount = 18;

// The online editor of a type; the UF5 editor only in device mode.
LsEditorKind OnlineEditorKind(DeviceTypeCode type, LsMode mode);
// The offline ("Software") editor of a type: the UF5, U7R-TP and HJ6-TP get the generic one.
LsEditorKind OfflineEditorKind(DeviceTypeCode type);
// The editors that are handed the open configuration (all but the UF5 card's).
bool EditorTakesConfiguration(LsEditorKind kind);
// A short name for logs, tests and pictures ("KW8ME", "Generic", ...).
std::u16string_view EditorKindName(LsEditorKind kind);

}  // namespace silta
