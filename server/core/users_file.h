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
// A file that is there but cannot be read (its permissions, not a regular file, a read
// error) gives the default Administrator account, as a missing one does. Neither file is
// ever saved over: its accounts are still in it for whoever repairs it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/users/user_account.h"
#include "model/users/user_list.h"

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
    // Writes every account but the default one (atomically, mode 0600); the default
    // Administrator account is back in the list afterwards whenever no other is, whether
    // the save succeeded or not. False, with the file untouched, while it is kept.
    [[nodiscard]] bool Save();
    // The last Load found a file it could not take: no Save writes over it.
    bool IsKeepingUnreadableFile() const { return keepFile_; }
    // Writes an empty version-1 file; the list in memory is not touched.
    [[nodiscard]] bool Reset() const;

private:
    std::filesystem::path folder_;
    bool keepFile_ = false;
};

// The byte forms, apart from the file system.
namespace users_file {

inline constexpr uint16_t kVersionFourMasks = 1;
inline constexpr uint16_t kVersionPlain = 2;
inline constexpr uint16_t kVersionProtected = 3;

// The accounts in file order; none when the bytes are not a sound users file. `key` is
// needed only for protected passwords.
std::optional<std::vector<CSiltaUserAccount>> Decode(std::span<const uint8_t> bytes,
                                                     const MachineKey* key);
// The protected form of these accounts; none when one does not fit the format, or
// when there are accounts and no key.
std::optional<std::vector<uint8_t>> Encode(const CSiltaUserList::Accounts& accounts,
                                           const MachineKey* key);
// The file that Reset writes.
std::vector<uint8_t> EmptyFile();

}  // namespace users_file

}  // namespace silta
