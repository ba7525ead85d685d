/*
 * Loads the server's options from a settings store, saves them back and carries them through a
 * wire buffer. Load reads the values in a fixed order and passes one validity flag along; the
 * first bad value changes how later ones are treated, so the order of the reads is part of the
 * result. The overloads without a store open the machine settings and hand them to the others.
 * Write and Read must agree on the order of their fields.
 */
#include "model/options/options_server.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

#include "model/wire/buffer.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"

namespace silta {
namespace {

constexpr std::array<std::u16string_view, 11> kInterfacePortNames = {
    u"COM1", u"COM2", u"COM3", u"COM4", u"COM5", u"COM6", u"COM7", u"COM8",
    u"USB",  u"Ethernet", u"Ethernet direct"};

// Longer texts are not read at all, as a fixed read buffer would refuse them.
constexpr size_t kMaxInterfacePortUnits = 1024;

// Opens the key, creating its (empty) file when missing; false when it cannot be made.
bool OpenOrCreateKey(SettingsStore& store, std::string_view key) {
    const auto file = store.KeyFile(key);
    if (!file) return false;
    std::error_code ec;
    // The file type alone decides here: a missing file is reported as not_found, and an existing
    // path that is no regular file, such as a directory, is refused below instead of being
    // replaced.
    const auto type = std::filesystem::status(*file, ec).type();
    if (type == std::filesystem::file_type::regular) return true;
    if (type != std::filesystem::file_type::not_found) return false;
    std::filesystem::create_directories(file->parent_path(), ec);
    // A successful create_directories clears ec, so an error left by the status call cannot cause
    // a false failure here.
    if (ec) return false;
    // A new file holds one comment line and no values, so the Load that creates it sets the
    // defaults and returns false.
    return WriteFileAtomic(*file, "; Siltavox settings: " + std::string(key) + "\n");
}

}  // namespace

// The comparison is exact, including case: "com1" is not accepted.
bool CSiltaOptionsServer::IsInterfacePortName(std::u16string_view name) {
    for (auto known : kInterfacePortNames)
        if (name == known) return true;
    return false;
}

// A refused name does not leave the old port in place but replaces it with COM1. A caller that
// wants to keep the old one has to test the name first.
bool CSiltaOptionsServer::SetInterfacePort(std::u16string_view name) {
    if (IsInterfacePortName(name)) {
        InterfacePort = name;
        return true;
    }
    InterfacePort = u"COM1";
    return false;
}

bool CSiltaOptionsServer::Load() {
    SettingsStore store(SettingsScope::Machine);
    return Load(store);
}

bool CSiltaOptionsServer::Save() {
    SettingsStore store(SettingsScope::Machine);
    return Save(store);
}

bool CSiltaOptionsServer::Load(SettingsStore& store, std::vector<OptionsLoadIssue>* issues) {
    // Fails before any option is touched, and with no issue noted.
    if (!OpenOrCreateKey(store, kSettingsKey)) return false;
    const auto key = kSettingsKey;
    using Outcome = OptionsLoadIssue::Outcome;
    const auto note = [issues, &store, key](std::string_view name, bool missing, Outcome outcome = Outcome::Default) {
        if (!issues) return;
        // Issues are added to the caller's list, which is not cleared first. Each entry stores
        // only a view of the name, which stays valid because the names passed in are string
        // literals.
        issues->push_back({name, missing, outcome, {}});
        if (missing) issues->back().unreadableLine = store.ValueLine(key, name).value_or(std::string());
    };

    // Range corrections of the periods and InternalCommunication happen only while every
    // earlier value was valid; after that such values are kept as read (the run loop
    // applies only in-range periods to the session timer).
    bool valid = true;
    const auto port = store.ReadString(key, "InterfacePort");
    // An overlong text counts as missing, not as out of range.
    if (!port || port->size() > kMaxInterfacePortUnits) {
        InterfacePort = u"COM1";
        valid = false;
        note("InterfacePort", true);
    } else {
        // Plain assignment is enough because this is the first value: no earlier failure can be
        // overwritten.
        valid = SetInterfacePort(*port);
        if (!valid) note("InterfacePort", false);
    }

    // An out-of-range value is reported whether it is corrected or kept as read.
    const auto clampWhileValid = [&](std::string_view name, uint32_t value, uint32_t low, uint32_t high) {
        // The note must come before valid is cleared, as its outcome depends on the values read
        // earlier. If UpdatePeriod is 10 and the port was valid, it is noted as Limited and
        // becomes 25; a ReconnectionPeriod of 1000 after that is noted as Kept and stays 1000.
        if (value < low || value > high) note(name, false, valid ? Outcome::Limited : Outcome::Kept);
        if (!valid) return value;
        if (value < low) {
            valid = false;
            return low;
        }
        if (value > high) {
            valid = false;
            return high;
        }
        return value;
    };

    if (const auto v = store.ReadDword(key, "UpdatePeriod")) {
        UpdatePeriod = clampWhileValid("UpdatePeriod", *v, kMinUpdatePeriod, kMaxUpdatePeriod);
    } else {
        UpdatePeriod = kDefaultUpdatePeriod;
        valid = false;
        note("UpdatePeriod", true);
    }

    if (const auto v = store.ReadDword(key, "ReconnectionPeriod")) {
        ReconnectionPeriod =
            clampWhileValid("ReconnectionPeriod", *v, kMinReconnectionPeriod, kMaxReconnectionPeriod);
    } else {
        ReconnectionPeriod = kDefaultReconnectionPeriod;
        valid = false;
        note("ReconnectionPeriod", true);
    }

    // A missing port and one out of range share the fallback; only the missing mark (!v) tells
    // them apart. Unlike the periods, a bad port is replaced even after an earlier failure.
    if (const auto v = store.ReadDword(key, "SocketPort"); v && IsValidSocketPort(*v)) {
        SocketPort = *v;
    } else {
        SocketPort = kDefaultSocketPort;
        valid = false;
        note("SocketPort", !v);
    }

    if (const auto v = store.ReadDword(key, "RemoteServer")) {
        // Any nonzero value becomes 1, without an issue and without clearing valid.
        RemoteServer = *v != 0 ? 1 : 0;
    } else {
        RemoteServer = 0;
        valid = false;
        note("RemoteServer", true);
    }

    if (const auto v = store.ReadDword(key, "InternalCommunication")) {
        InternalCommunication = *v;
        // Noted while valid still describes the earlier values. A stored 2 becomes 0 if they were
        // all valid, and otherwise stays 2 and is noted as Kept.
        if (*v > 1) note("InternalCommunication", false, valid ? Outcome::Default : Outcome::Kept);
        if (valid && *v > 1) {
            InternalCommunication = 0;
            valid = false;
        }
    } else {
        InternalCommunication = 0;
        valid = false;
        note("InternalCommunication", true);
    }

    // Above the maximum of 2 the default is taken, whatever came before.
    if (const auto v = store.ReadDword(key, "AbsentDevices"); v && *v <= kMaxAbsentDevices) {
        AbsentDevices = *v;
    } else {
        AbsentDevices = kDefaultAbsentDevices;
        valid = false;
        note("AbsentDevices", !v);
    }

    // Accepts 1 to 60000; a stored 0 therefore becomes the default of 5000.
    if (const auto v = store.ReadDword(key, "ClientUpdateTimeout");
        v && IsValidClientUpdateTimeout(*v)) {
        ClientUpdateTimeout = *v;
    } else {
        ClientUpdateTimeout = kDefaultClientUpdateTimeout;
        valid = false;
        note("ClientUpdateTimeout", !v);
    }
    return valid;
}

bool CSiltaOptionsServer::Save(SettingsStore& store) {
    // One save of the file: a failed one leaves every value as it was on disk.
    const SettingsValue values[] = {
        {"InterfacePort", InterfacePort},
        {"UpdatePeriod", UpdatePeriod},
        {"ReconnectionPeriod", ReconnectionPeriod},
        {"SocketPort", SocketPort},
        {"RemoteServer", RemoteServer},
        {"InternalCommunication", InternalCommunication},
        {"AbsentDevices", AbsentDevices},
    };
    return store.WriteValues(kSettingsKey, values);
}

// Stops at the first write that fails, so the buffer may then hold only the start of the block.
bool CSiltaOptionsServer::Write(CSiltaDataBuffer& buffer) const {
    return buffer.WriteString(InterfacePort) && buffer.WriteDword(UpdatePeriod) &&
           buffer.WriteDword(ReconnectionPeriod) && buffer.WriteDword(SocketPort) &&
           buffer.WriteDword(RemoteServer) && buffer.WriteDword(InternalCommunication) &&
           buffer.WriteDword(AbsentDevices);
}

// ClientUpdateTimeout is not in the block. As the scratch record starts as a copy of this one, the
// local time-out survives the final assignment.
bool CSiltaOptionsServer::Read(CSiltaDataBuffer& buffer) {
    // Decoded into a scratch record first: a block that ends early changes nothing.
    CSiltaOptionsServer read = *this;
    if (!buffer.ReadString(read.InterfacePort) || !buffer.ReadDword(read.UpdatePeriod) ||
        !buffer.ReadDword(read.ReconnectionPeriod) || !buffer.ReadDword(read.SocketPort) ||
        !buffer.ReadDword(read.RemoteServer) || !buffer.ReadDword(read.InternalCommunication) ||
        !buffer.ReadDword(read.AbsentDevices))
        return false;
    *this = std::move(read);
    return true;
}

}  // namespace silta
