#pragma once
// The server's user list and its file SiltaUsers.bin (little-endian):
//   "QUL", word 0, word 1, word version, byte 0, word account count, then per account:
//   byte 1, word size of the two text sections, the name (word count of UTF-16 units
//   with the terminating zero, then the units), the password, byte 2, word 21, category
//   byte, five mask dwords (version 1: four, PAD taken equal to gain).
// Versions 1 and 2 hold plain passwords and are still read. Version 3, the one written,
// holds each password sealed with the machine key: dword byte count n, then n bytes of
// nonce and secret box over the UTF-16 units with their zero, padded with zero units.
//
// A file that is not sound anywhere (header, truncation, a text without its zero
// within its count, a password that does not open under this machine's key) gives an
// empty list: no account is taken from it, and no one can log in until the file is reset.
// A file that is there but cannot be read (its permissions, not a regular file, a link
// to nothing, a read error, passwords sealed under a key this server does not hold) gives
// the default Administrator account, as a missing one does. Neither file is ever saved
// over: its accounts are still in it for whoever repairs it or puts its key back.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "model/users/user_account.h"
#include "model/users/user_list.h"
#include "model/wire/server_status.h"

namespace silta {

class MachineKey;

inline constexpr std::string_view kUsersFileName = "SiltaUsers.bin";
inline constexpr std::string_view kUsersKeyFileName = "SiltaUsers.key";

class CSiltaServerUserList : public CSiltaUserList {
public:
    // `folder` holds the users file and its key file; empty means the current folder.
    explicit CSiltaServerUserList(std::filesystem::path folder = {},
                                  std::u16string defaultAdministratorPassword = {});

    std::filesystem::path FilePath() const { return folder_ / kUsersFileName; }
    std::filesystem::path KeyFilePath() const { return folder_ / kUsersKeyFileName; }

    // Replaces the list by the file's accounts. A missing file gives the default
    // Administrator account and false; a file that cannot be read gives the same, and an
    // unsound file an empty list, both with false, the reason logged and the file kept.
    [[nodiscard]] bool Load();
    // Writes every account but the default one (atomically, mode 0600), through a link to
    // where it leads; the default Administrator account is back in the list afterwards
    // whenever no other is, whether the save succeeded or not. False, with the file
    // untouched and the reason in LastSaveFault, while it is kept or when it cannot be
    // written; the reason is logged (naming the file a link leads to) when the list had
    // changes the file did not hold. A file kept for its key gives the key's reason. Bytes
    // on disk that this list did not load or save (a file restored while the server ran)
    // are kept beside it first ("<file>.old", ".old.2", ...). While the file on disk is
    // sealed and the key file is gone (moved away), nothing is written and no key is made:
    // KeyUnreadable.
    [[nodiscard]] bool Save();
    // The list holds accounts the file does not (since the last load or save).
    bool HasUnsavedChanges() const;
    AccountsSaveFault LastSaveFault() const { return lastSaveFault_; }
    // The last Load found a file it could not take: no Save writes over it.
    bool IsKeepingUnreadableFile() const { return keepFile_; }
    // The file it keeps is not a sound users file (rather than one kept from the server by
    // its permissions, a link or its key, whose accounts may be intact).
    bool IsKeepingDamagedFile() const { return damaged_; }
    // Writes an empty version-1 file (through a link to where it leads); the old file is
    // kept beside the new one with ".old" added (".old.2", ".old.3", ... when that is
    // taken), named in `keptAs` (empty when there was none). The list in memory is not
    // touched.
    [[nodiscard]] bool Reset(std::filesystem::path* keptAs = nullptr) const;
    // The same, saying what became of the old file's key: a file whose passwords are
    // sealed opens only with the key it was sealed with, and the next account saved after
    // the reset may make a new one.
    struct ResetDone {
        std::filesystem::path keptAs;     // the old file; empty when there was none
        std::filesystem::path keyKeptAs;  // a copy of the key file beside it, ".old" added likewise
        bool keyMissing = false;          // its passwords are sealed and the key file is missing
        std::filesystem::path keyNotKeptAs;  // the copy of the key that could not be written
        int keyCopyError = 0;                // why (an errno value)
    };
    [[nodiscard]] bool Reset(ResetDone& done) const;

    using FileHash = std::array<uint8_t, 32>;

private:
    // The file a save writes: the users file, or where it leads when it is a link.
    std::filesystem::path SaveTarget(std::error_code& error) const;
    AccountsSaveFault WriteFile();
    // The accounts as the file holds them: the default Administrator is never written.
    Accounts FileAccounts() const;

    std::filesystem::path folder_;
    bool keepFile_ = false;
    bool damaged_ = false;
    AccountsSaveFault lastSaveFault_ = AccountsSaveFault::None;
    AccountsSaveFault keptFault_ = AccountsSaveFault::FileKept;  // why a kept file is kept
    Accounts savedAccounts_;  // what the file holds, as far as this list knows
    int lastError_ = 0;
    // What the file held when last loaded or saved (none: no file); unset before a load.
    // A save finding other bytes keeps them beside the file first.
    std::optional<std::optional<FileHash>> diskHash_;
};

// The byte forms, apart from the file system.
namespace users_file {

inline constexpr uint16_t kVersionFourMasks = 1;
inline constexpr uint16_t kVersionPlain = 2;
inline constexpr uint16_t kVersionProtected = 3;

enum class DecodeFault {
    None,
    // Not a sound users file: header, truncation, a text without its zero, or a sealed
    // password that does not open while another does.
    Unsound,
    // Sound, but its passwords are sealed and no key was given.
    KeyNeeded,
    // Sound, but none of its sealed passwords opens under the key given.
    KeyDiffers,
};

// The accounts in file order; none when the bytes are not a sound users file, or its
// passwords cannot be opened, `fault` then says which. `key` is needed only for
// protected passwords.
std::optional<std::vector<CSiltaUserAccount>> Decode(std::span<const uint8_t> bytes,
                                                     const MachineKey* key,
                                                     DecodeFault* fault = nullptr);
// The protected form of these accounts; none when one does not fit the format, or
// when there are accounts and no key.
std::optional<std::vector<uint8_t>> Encode(const CSiltaUserList::Accounts& accounts,
                                           const MachineKey* key);
// The file that Reset writes.
std::vector<uint8_t> EmptyFile();
// The bytes hold accounts whose passwords are sealed (they need the key to be read).
bool IsSealed(std::span<const uint8_t> bytes);

}  // namespace users_file

}  // namespace silta
