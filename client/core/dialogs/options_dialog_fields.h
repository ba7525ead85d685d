#pragma once
// The options dialog and the server options dialog without widgets: the values their
// controls hold, how they come from the option records and go back, the list tables,
// and which controls are locked.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/options/login_fields.h"
#include "client/core/options/options.h"
#include "model/options/options_server.h"

namespace silta {

// ---- Client options.

struct CSiltaLevelEntry {
    std::u16string_view text;
    uint32_t value;
};
inline constexpr std::array<CSiltaLevelEntry, 5> kWarningLevels{{
    {u"-40 dB", 20}, {u"-30 dB", 30}, {u"-20 dB", 40}, {u"-10 dB", 50}, {u"0 dB", 60}}};

// The first entry whose value is not below `level`; a level above 60 takes the last.
// `exact` tells whether the entry's value equals the level.
size_t GetWarningLevelIndex(uint32_t level, bool* exact = nullptr);

// The GUIEnableFlags bits the check boxes stand for.
inline constexpr uint32_t kEnableGain = 0x01;
inline constexpr uint32_t kEnablePhantom = 0x02;
inline constexpr uint32_t kEnableMatrix = 0x04;
inline constexpr uint32_t kEnableMeters = 0x08;
inline constexpr uint32_t kMatrixProtection = 0x10;
inline constexpr uint32_t kPadFunction = 0x20;
inline constexpr uint32_t kEnablePad = 0x40;
inline constexpr uint32_t kMacroProtection = 0x80;
inline constexpr uint32_t kTopmostFloaters = 0x01;
inline constexpr uint32_t kTopmostMacroButtons = 0x02;

struct CSiltaOptionsDialogFields {
    std::u16string server, userName, password;
    int64_t socketPort = 0;  // as typed: validated on OK
    bool rememberPassword = false;
    uint32_t guiFlags = 0;     // one bit per check box
    uint32_t topmostFlags = 0;
    size_t warningLevel = 3;   // entry index
    int64_t levelSampling = 1, overrangeReadouts = 1;
    bool autoPopUpLog = false, autoClearLog = false, logOverrange = false, checkAtStartup = false;
    bool nightMode = false, verticalMatrix = false;
    bool workstation = false;
};

CSiltaOptionsDialogFields LoadOptionsDialogFields(const CSiltaOptions& options);
// After OK: every value back, the counts and the level clamped; "Remember password"
// makes the credentials known.
void StoreOptionsDialogFields(const CSiltaOptionsDialogFields& fields, CSiltaOptions& options);
// The first field out of range, as the message that names it and its range; none when
// all are valid.
std::optional<std::u16string> ValidateOptionsDialogFields(const CSiltaOptionsDialogFields& fields);
// "Enable change PAD" follows "Enable PAD function".
inline bool IsPadChangeEnabled(uint32_t guiFlags) { return (guiFlags & kPadFunction) != 0; }

struct CSiltaOptionsLocks {
    bool serverReadOnly = false;  // "Server" and "Port"
    CSiltaLoginLocks login;
    friend bool operator==(const CSiltaOptionsLocks&, const CSiltaOptionsLocks&) = default;
};
// Workstation mode fixes the connection; the credentials lock as in the start-up dialog.
CSiltaOptionsLocks GetOptionsLocks(const CSiltaOptions& options);

// ---- Server options.

inline constexpr std::array<CSiltaLevelEntry, 6> kUpdatePeriods{{
    {u"25 msec", 25}, {u"50 msec", 50}, {u"100 msec", 100}, {u"200 msec", 200}, {u"500 msec", 500}, {u"1 sec", 1000}}};
inline constexpr std::array<CSiltaLevelEntry, 6> kReconnectionPeriods{{
    {u"5 sec", 5000}, {u"15 sec", 15000}, {u"30 sec", 30000}, {u"1 min", 60000}, {u"2 min", 120000},
    {u"5 min", 300000}}};
// The first entry not below `value`; the last for a larger value.
size_t GetPeriodIndex(const std::array<CSiltaLevelEntry, 6>& entries, uint32_t value);

// A period list as a dialog shows it: the entries and, when the server holds a value no
// entry names, that value as one more item after them ("37 msec", "7 sec", "3 min").
struct CSiltaPeriodItem {
    std::u16string text;
    uint32_t value;
};
inline constexpr size_t kHeldPeriodItem = 6;  // the item of a value no entry names
std::vector<CSiltaPeriodItem> GetPeriodItems(const std::array<CSiltaLevelEntry, 6>& entries, uint32_t held);
// The item that shows `held`: its entry, else kHeldPeriodItem.
size_t GetHeldPeriodItem(const std::array<CSiltaLevelEntry, 6>& entries, uint32_t held);

enum class InterfaceKind : uint8_t { kCom = 0, kUsb = 1, kEthernet = 2, kEthernetDirect = 3 };
inline constexpr size_t kComPortCount = 8;  // "COM1".."COM8"

struct CSiltaServerOptionsFields {
    InterfaceKind interfaceKind = InterfaceKind::kCom;
    std::u16string comName = u"COM1";
    uint32_t runAs = 0;  // 0 local, 1 remote
    int64_t socketPort = 0;
    size_t updatePeriod = 3, reconnectionPeriod = 1;  // items of GetPeriodItems
    uint32_t internalCommunication = 0;  // above 1: no radio checked
    uint32_t absentDevices = 2;
};

CSiltaServerOptionsFields LoadServerOptionsFields(const CSiltaOptionsServer& options);
// The record sent on OK (the clamps, the interface string); a value no control shows (a
// period between entries, no radio checked) stays as read until another is picked.
// None, with the message, when the port is out of range.
std::optional<CSiltaOptionsServer> StoreServerOptionsFields(const CSiltaServerOptionsFields& fields,
                                                            const CSiltaOptionsServer& read, std::u16string& message);

struct CSiltaPortControls {
    bool radiosEnabled = true;
    bool comNameEnabled = true;
    friend bool operator==(const CSiltaPortControls&, const CSiltaPortControls&) = default;
};
CSiltaPortControls GetPortControls(bool serverOnline, InterfaceKind kind);

}  // namespace silta
