/*
 * Converts option records to the plain values a dialog edits, and back. For client options,
 * LoadOptionsDialogFields fills the fields, ValidateOptionsDialogFields checks what was typed, and
 * StoreOptionsDialogFields writes into the existing record, so what the fields don't cover keeps
 * its old value. For server options, StoreServerOptionsFields checks the port itself and returns a
 * changed copy of the record that was read. The functions share no state, but the lookups that
 * round up depend on their tables being in ascending order.
 */
#include "client/core/dialogs/options_dialog_fields.h"

#include <algorithm>

#include "model/text/script_format.h"

namespace silta {
namespace {

// Takes a signed 64-bit value so that the clamp happens before the narrowing: a typed -1 becomes
// the minimum instead of wrapping to a huge count.
uint32_t ClampCount(int64_t value) {
    return uint32_t(std::clamp<int64_t>(value, CSiltaOptions::kMinReadouts, CSiltaOptions::kMaxReadouts));
}

// Both ends are inclusive, and no message means the value is valid. A port of 65536 gives "Port"
// must be a number from 0 to 65535.
std::optional<std::u16string> RangeMessage(std::u16string_view field, int64_t value, int64_t low, int64_t high) {
    if (value >= low && value <= high) return std::nullopt;
    std::u16string text;
    AppendFormat(text, u"\"%s\" must be a number from %d to %d.", {Arg(field), Arg(low), Arg(high)});
    return text;
}

void SetBit(uint32_t& flags, uint32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; }

// Indexed by the value of InterfaceKind, so the order must match that enum.
constexpr std::array<std::u16string_view, 4> kInterfaceNames{u"COM1", u"USB", u"Ethernet", u"Ethernet direct"};

}  // namespace

// Rounds up to the next entry, starting from the last index so that a level above the table still
// gets a valid one. Level 35 gives index 2 (value 40) and level 70 gives index 4 (value 60), both
// with exact false.
size_t GetWarningLevelIndex(uint32_t level, bool* exact) {
    size_t index = kWarningLevels.size() - 1;
    for (size_t i = 0; i < kWarningLevels.size(); ++i) {
        if (kWarningLevels[i].value >= level) {
            index = i;
            break;
        }
    }
    if (exact) *exact = kWarningLevels[index].value == level;
    return index;
}

CSiltaOptionsDialogFields LoadOptionsDialogFields(const CSiltaOptions& options) {
    CSiltaOptionsDialogFields f;
    f.server = options.Server;
    f.userName = options.name;
    f.password = options.password;
    f.socketPort = options.SocketPort;
    // Four options count as checked only when 1, three whenever not 0.
    f.rememberPassword = options.RememberPassword != 0;
    f.checkAtStartup = options.CheckOnlineModeAtStartup == 1;
    f.autoPopUpLog = options.AutoPopUpLog == 1;
    f.autoClearLog = options.AutoClearLog == 1;
    f.logOverrange = options.LogOverrange == 1;
    f.nightMode = options.NightMode != 0;
    f.verticalMatrix = options.VerticalMatrix != 0;
    // Higher bits are dropped from the fields only; StoreOptionsDialogFields changes bits one at a
    // time, so the record keeps them.
    f.guiFlags = options.GUIEnableFlags & 0xFF;
    f.topmostFlags = options.TopmostFlags & (kTopmostFloaters | kTopmostMacroButtons);
    f.warningLevel = GetWarningLevelIndex(options.WarningLevel);
    f.levelSampling = ClampCount(options.LevelSampling);
    f.overrangeReadouts = ClampCount(options.OverrangeReadouts);
    f.workstation = options.WorkstationMode != 0;
    return f;
}

// The workstation field is not written back, so WorkstationMode stays as the record has it.
void StoreOptionsDialogFields(const CSiltaOptionsDialogFields& f, CSiltaOptions& options) {
    options.Server = f.server;
    options.name = f.userName;
    options.password = f.password;
    // Clamping before the cast keeps the stored port in range even for fields that were never
    // validated; -1 becomes 0.
    options.SocketPort = uint32_t(std::clamp<int64_t>(f.socketPort, 0, 65535));
    options.RememberPassword = f.rememberPassword ? 1 : 0;
    // This only ever sets the flag; storing with the box cleared leaves CredentialsKnown as it
    // was.
    if (f.rememberPassword) options.CredentialsKnown = true;
    options.CheckOnlineModeAtStartup = f.checkAtStartup ? 1 : 0;
    options.AutoPopUpLog = f.autoPopUpLog ? 1 : 0;
    options.AutoClearLog = f.autoClearLog ? 1 : 0;
    options.LogOverrange = f.logOverrange ? 1 : 0;
    options.NightMode = f.nightMode ? 1 : 0;
    options.VerticalMatrix = f.verticalMatrix ? 1 : 0;
    // Bits the dialog has no box for stay as they were.
    for (uint32_t bit = 1; bit <= 0x80; bit <<= 1) SetBit(options.GUIEnableFlags, bit, (f.guiFlags & bit) != 0);
    for (uint32_t bit : {kTopmostFloaters, kTopmostMacroButtons})
        SetBit(options.TopmostFlags, bit, (f.topmostFlags & bit) != 0);
    // A level between two entries shows the next one up and is kept until another is picked.
    const size_t level = std::min(f.warningLevel, kWarningLevels.size() - 1);
    // Compares with the index the stored level would show, not with its value. A stored 35 loads
    // as index 2, so an untouched list leaves 35 in place, while picking index 3 writes 50.
    if (level != GetWarningLevelIndex(options.WarningLevel))
        options.WarningLevel =
            std::clamp(kWarningLevels[level].value, CSiltaOptions::kMinWarningLevel, CSiltaOptions::kMaxWarningLevel);
    options.LevelSampling = ClampCount(f.levelSampling);
    options.OverrangeReadouts = ClampCount(f.overrangeReadouts);
}

// Reports one problem at a time, in the order of the tests. The limits 1 and 100 are written out
// here, apart from the kMinReadouts and kMaxReadouts that ClampCount uses; if the two ranges
// differ, an accepted number can still be changed when it is stored.
std::optional<std::u16string> ValidateOptionsDialogFields(const CSiltaOptionsDialogFields& f) {
    if (auto m = RangeMessage(u"Port", f.socketPort, 0, 65535)) return m;
    if (auto m = RangeMessage(u"Average samples", f.levelSampling, 1, 100)) return m;
    return RangeMessage(u"Overrange readouts", f.overrangeReadouts, 1, 100);
}

CSiltaOptionsLocks GetOptionsLocks(const CSiltaOptions& options) {
    return {options.WorkstationMode != 0, GetModesLocks(options)};
}

// Rounds up, unlike GetHeldPeriodItem, which wants an exact match: with kUpdatePeriods, 60 gives
// index 2 (100 msec) here but kHeldPeriodItem there.
size_t GetPeriodIndex(const std::array<CSiltaLevelEntry, 6>& entries, uint32_t value) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].value >= value) return i;
    return entries.size() - 1;
}

size_t GetHeldPeriodItem(const std::array<CSiltaLevelEntry, 6>& entries, uint32_t held) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].value == held) return i;
    // One past the six entries, which is the position where GetPeriodItems appends the extra item;
    // the two must stay in step.
    return kHeldPeriodItem;
}

std::vector<CSiltaPeriodItem> GetPeriodItems(const std::array<CSiltaLevelEntry, 6>& entries, uint32_t held) {
    std::vector<CSiltaPeriodItem> items;
    for (const CSiltaLevelEntry& e : entries) items.push_back({std::u16string(e.text), e.value});
    if (GetHeldPeriodItem(entries, held) != kHeldPeriodItem) return items;
    std::u16string text;
    // Minutes are tried before seconds because a whole number of minutes also divides by 1000:
    // 180000 reads "3 min", 7000 "7 sec" and 1500 "1500 msec". Zero divides by both, so it is
    // excluded and reads "0 msec".
    if (held != 0 && held % 60000 == 0) AppendFormat(text, u"%u min", {Arg(held / 60000)});
    else if (held != 0 && held % 1000 == 0) AppendFormat(text, u"%u sec", {Arg(held / 1000)});
    else AppendFormat(text, u"%u msec", {Arg(held)});
    items.push_back({std::move(text), held});
    return items;
}

CSiltaServerOptionsFields LoadServerOptionsFields(const CSiltaOptionsServer& options) {
    CSiltaServerOptionsFields f;
    const std::u16string& port = options.InterfacePort;
    // The names must match in full; any other string, an empty one included, falls through to the
    // COM kind and is kept as the COM name.
    if (port == u"Ethernet direct") f.interfaceKind = InterfaceKind::kEthernetDirect;
    else if (port == u"Ethernet") f.interfaceKind = InterfaceKind::kEthernet;
    else if (port == u"USB") f.interfaceKind = InterfaceKind::kUsb;
    else {
        f.interfaceKind = InterfaceKind::kCom;
        f.comName = port;
    }
    f.runAs = options.RemoteServer != 0 ? 1 : 0;
    f.internalCommunication = options.InternalCommunication;
    f.updatePeriod = GetHeldPeriodItem(kUpdatePeriods, options.UpdatePeriod);
    f.reconnectionPeriod = GetHeldPeriodItem(kReconnectionPeriods, options.ReconnectionPeriod);
    f.socketPort = options.SocketPort;
    f.absentDevices = options.AbsentDevices;
    return f;
}

// On failure only the message is set and nothing is returned; on success the message is left
// untouched.
std::optional<CSiltaOptionsServer> StoreServerOptionsFields(const CSiltaServerOptionsFields& f,
                                                            const CSiltaOptionsServer& read, std::u16string& message) {
    if (auto m = RangeMessage(u"Port", f.socketPort, 0, 65535)) {
        message = *m;
        return std::nullopt;
    }
    // Starting from the record as read carries over whatever the fields don't cover or decline to
    // change.
    CSiltaOptionsServer out = read;
    // A period no entry names shows as an item of its own and is kept until an entry is picked.
    if (f.updatePeriod < kUpdatePeriods.size())
        out.UpdatePeriod = std::clamp(kUpdatePeriods[f.updatePeriod].value, CSiltaOptionsServer::kMinUpdatePeriod,
                                      CSiltaOptionsServer::kMaxUpdatePeriod);
    // The extra item has index 6, which fails this test, so a held period goes back exactly as
    // read, without the clamp.
    if (f.reconnectionPeriod < kReconnectionPeriods.size())
        out.ReconnectionPeriod = std::clamp(kReconnectionPeriods[f.reconnectionPeriod].value,
                                            CSiltaOptionsServer::kMinReconnectionPeriod,
                                            CSiltaOptionsServer::kMaxReconnectionPeriod);
    // The COM kind takes its name from the field, since the table holds only "COM1" for it. The
    // view points into f or into the table, so no string is copied here.
    const std::u16string_view name =
        f.interfaceKind == InterfaceKind::kCom ? std::u16string_view(f.comName) : kInterfaceNames[size_t(f.interfaceKind)];
    (void)out.SetInterfacePort(name);  // any other name is sent as "COM1"
    out.SocketPort = uint32_t(f.socketPort);
    // Compares remote against local rather than the raw numbers, so a stored value such as 2 is
    // kept while remote stays chosen, and is replaced by 0 only when local is picked.
    if ((read.RemoteServer != 0) != (f.runAs == 1)) out.RemoteServer = f.runAs == 1 ? 1 : 0;
    // No radio checked: the value no radio shows stays.
    if (f.internalCommunication <= 1) out.InternalCommunication = f.internalCommunication;
    // A number above the maximum is ignored, not clamped, and the value read stays.
    if (f.absentDevices <= CSiltaOptionsServer::kMaxAbsentDevices) out.AbsentDevices = f.absentDevices;
    return out;
}

// An online server disables both controls whatever the kind; otherwise the COM name is enabled
// only for the COM kind.
CSiltaPortControls GetPortControls(bool serverOnline, InterfaceKind kind) {
    if (serverOnline) return {false, false};
    return {true, kind == InterfaceKind::kCom};
}

}  // namespace silta
