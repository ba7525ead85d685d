#pragma once
// The status byte of every server reply (byte 5 of a ReplyFrame). 0 is success; the
// texts are those of GetErrorMessage. Some statuses carry data behind the byte: 2 and 34
// a scan state, 4 the scan state, 5 the firmware revision word, 9 the instruction number
// and device ID, 14 a type code, 15 a device list, 33 a count and the absent ring IDs,
// 40 the ring ID asked for, 41 why the accounts could not be saved, 42 why the options
// could not be saved, 43 why the configuration could not be saved (each an
// AccountsSaveFault), 45 where the unread configuration script is kept.

#include <cerrno>
#include <cstdint>

namespace silta {

enum class ServerStatus : uint8_t {
    Success = 0,
    AccessDenied = 1,
    NetworkDiffers = 2,
    NetworkBuildFailed = 3,
    SetupDisagrees = 4,
    PcSignatureFailed = 5,
    PcTypeFailed = 6,
    PcIdFailed = 7,
    InvalidParameter = 8,
    InstructionFailed = 9,
    OnlineStartFailed = 10,
    SettingsTypeMismatch = 11,
    NetworkNotDetected = 12,
    NetworkNotDetectedEmulation = 13,
    NotSupported = 14,
    DeviceList = 15,
    SpecialMode = 16,
    ComOpenFailed = 17,
    ComConfigureFailed = 18,
    UsbListFailed = 19,
    InternalError = 20,
    ServerOnline = 21,
    AccountAddFailed = 28,
    AccountRemoveFailed = 29,
    AccountModifyFailed = 30,
    ServerOffline = 31,
    ConfigurationOnlyUpdated = 32,
    DevicesAbsent = 33,
    TypesDiffer = 34,
    EmulationHazard = 35,
    EthernetOpenFailed = 36,
    EthernetFailed = 37,
    OutOfMemory = 38,
    // A log-in refused unchecked: too many failed ones from that address with that name.
    LogInsPaced = 39,
    // A local-settings write refused before anything was written: the ID it would give the
    // device on the port is held by another device of the ring.
    IdHeld = 40,
    // An account change refused because the list could not be saved; the list is as it
    // was. The byte behind the status is an AccountsSaveFault.
    AccountsNotSaved = 41,
    // An options write refused because the options could not be saved; the options are as
    // they were. The byte behind the status is an AccountsSaveFault.
    OptionsNotSaved = 42,
    // A change made (to the configuration, and to the devices online) that the server
    // could not save to its configuration script: it holds until the server stops. Not a
    // refusal. The byte behind the status is an AccountsSaveFault.
    ConfigurationNotSaved = 43,
    // An options write refused because its TCP port is no port a client could connect to;
    // the options are as they were.
    SocketPortRefused = 44,
    // Sent behind the reply of a going online while the server runs with a configuration
    // script it could not apply at start: not a refusal. Behind the status, a string: where
    // the script's bytes are kept.
    ConfigurationNotRead = 45,
};

// Why the user accounts (or the options, or the configuration) could not be saved.
enum class AccountsSaveFault : uint8_t {
    None = 0,
    // The file could not be read at start and is kept as it is until it is repaired.
    FileKept = 1,
    // The key file that protects the passwords cannot be read or made.
    KeyUnreadable = 2,
    // The server may not write the file or its folder.
    NotWritable = 3,
    // No room on the disk for the file.
    DiskFull = 4,
    // Any other failure to write the file.
    WriteFailed = 5,
    // The accounts file is kept because its passwords are sealed with a key that is not
    // the one in the key file.
    KeyDiffers = 6,
    // A folder stands where the file belongs.
    FolderInPlace = 7,
    // The file's folder is on a file system mounted read-only.
    ReadOnlyFileSystem = 8,
    // The file's path, or where its link leads, is in a folder that does not exist.
    NoFolder = 9,
    // The file would pass the file-size limit the server was started with.
    FileSizeLimit = 10,
};

// The fault of a save that failed with `error` (an errno value).
constexpr AccountsSaveFault SaveFaultOfError(int error) {
    switch (error) {
        case EACCES:
        case EPERM: return AccountsSaveFault::NotWritable;
        case EROFS: return AccountsSaveFault::ReadOnlyFileSystem;
        case EISDIR: return AccountsSaveFault::FolderInPlace;
        case ENOENT:
        case ENOTDIR: return AccountsSaveFault::NoFolder;
        case ENOSPC:
        case EDQUOT: return AccountsSaveFault::DiskFull;
        case EFBIG: return AccountsSaveFault::FileSizeLimit;
        default: return AccountsSaveFault::WriteFailed;
    }
}

}  // namespace silta
