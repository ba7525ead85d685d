#include "server/core/users_file.h"

#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "server/core/machine_key.h"

namespace silta::users_file {
namespace {

constexpr uint8_t kMagic[3] = {'Q', 'U', 'L'};
constexpr uint8_t kHeaderTag = 0;
constexpr uint8_t kAccountTag = 1;
constexpr uint8_t kPrivilegesTag = 2;
constexpr uint16_t kPrivilegesSize = 21;
constexpr size_t kSealOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
// Sealed texts are padded to this many bytes so the file does not tell their lengths.
constexpr size_t kSealBlock = 16;

// Reads little-endian fields from a byte span; every read checks what remains.
class FileReader {
public:
    explicit FileReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool Byte(uint8_t& b) {
        if (Remaining() < 1) return false;
        b = bytes_[pos_++];
        return true;
    }
    bool Word(uint16_t& w) {
        if (Remaining() < 2) return false;
        w = uint16_t(bytes_[pos_] | bytes_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    bool Dword(uint32_t& d) {
        if (Remaining() < 4) return false;
        d = uint32_t(bytes_[pos_]) | uint32_t(bytes_[pos_ + 1]) << 8 |
            uint32_t(bytes_[pos_ + 2]) << 16 | uint32_t(bytes_[pos_ + 3]) << 24;
        pos_ += 4;
        return true;
    }
    bool Take(size_t n, std::span<const uint8_t>& out) {
        if (Remaining() < n) return false;
        out = bytes_.subspan(pos_, n);
        pos_ += n;
        return true;
    }

private:
    size_t Remaining() const { return bytes_.size() - pos_; }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// UTF-16 units up to the first zero; false when there is no zero among them.
bool TextUpToZero(std::span<const uint8_t> units, std::u16string& text) {
    text.clear();
    for (size_t i = 0; i + 1 < units.size(); i += 2) {
        const char16_t u = char16_t(units[i] | units[i + 1] << 8);
        if (u == 0) return true;
        text.push_back(u);
    }
    sodium_memzero(text.data(), text.size() * sizeof(char16_t));
    text.clear();
    return false;
}

bool CountedText(FileReader& in, std::u16string& text) {
    uint16_t count = 0;
    std::span<const uint8_t> units;
    return in.Word(count) && in.Take(size_t(count) * 2, units) && TextUpToZero(units, text);
}

enum class Sealed { Opened, NotOpened, Unsound };

// A sealed password. NotOpened: the bytes are in place but do not open under `key` (or
// there is no key).
Sealed SealedText(FileReader& in, const MachineKey* key, std::u16string& text) {
    uint32_t size = 0;
    std::span<const uint8_t> sealed;
    if (!in.Dword(size) || !in.Take(size, sealed) || size < kSealOverhead) return Sealed::Unsound;
    if (!key) return Sealed::NotOpened;
    const auto nonce = sealed.first(crypto_secretbox_NONCEBYTES);
    const auto box = sealed.subspan(crypto_secretbox_NONCEBYTES);
    std::vector<uint8_t> plain(box.size() - crypto_secretbox_MACBYTES);
    const bool opened = crypto_secretbox_open_easy(plain.data(), box.data(), box.size(), nonce.data(),
                                                   key->Bytes().data()) == 0;
    const bool ok = opened && plain.size() % 2 == 0 && TextUpToZero(plain, text);
    sodium_memzero(plain.data(), plain.size());
    return ok ? Sealed::Opened : opened ? Sealed::Unsound : Sealed::NotOpened;
}

void PutWord(std::vector<uint8_t>& out, uint16_t w) {
    out.push_back(uint8_t(w));
    out.push_back(uint8_t(w >> 8));
}

void PutDword(std::vector<uint8_t>& out, uint32_t d) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(d >> shift));
}

void PutHeader(std::vector<uint8_t>& out, uint16_t version, uint16_t count) {
    out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
    PutWord(out, 0);
    PutWord(out, 1);
    PutWord(out, version);
    out.push_back(kHeaderTag);
    PutWord(out, count);
}

void PutUnits(std::vector<uint8_t>& out, std::u16string_view text) {
    for (char16_t u : text) PutWord(out, u);
}

// Nonce, then the secret box over the units, their zero and the padding.
std::vector<uint8_t> Seal(std::u16string_view text, const MachineKey& key) {
    std::vector<uint8_t> plain;
    PutUnits(plain, text);
    PutWord(plain, 0);
    plain.resize((plain.size() + kSealBlock - 1) / kSealBlock * kSealBlock, 0);
    std::vector<uint8_t> sealed(kSealOverhead + plain.size());
    randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES, plain.data(), plain.size(),
                          sealed.data(), key.Bytes().data());
    sodium_memzero(plain.data(), plain.size());
    return sealed;
}

}  // namespace

std::optional<std::vector<CSiltaUserAccount>> Decode(std::span<const uint8_t> bytes,
                                                     const MachineKey* key, DecodeFault* fault) {
    if (fault) *fault = DecodeFault::Unsound;
    FileReader in(bytes);
    std::span<const uint8_t> magic;
    uint16_t word0 = 0, word1 = 0, version = 0, count = 0;
    uint8_t tag = 0;
    if (!in.Take(3, magic) || !std::equal(magic.begin(), magic.end(), std::begin(kMagic)) ||
        !in.Word(word0) || word0 != 0 || !in.Word(word1) || word1 != 1 || !in.Word(version) ||
        (version != kVersionFourMasks && version != kVersionPlain &&
         version != kVersionProtected) ||
        !in.Byte(tag) || tag != kHeaderTag || !in.Word(count))
        return std::nullopt;

    std::vector<CSiltaUserAccount> accounts;
    const auto wipe = [&accounts] {
        for (auto& account : accounts)
            sodium_memzero(account.user.password.data(),
                           account.user.password.size() * sizeof(char16_t));
    };
    // A password that does not open is read past, so that the whole file is checked: the
    // key is at fault only when the file is sound and no password opens.
    size_t opened = 0, notOpened = 0;
    for (uint16_t i = 0; i < count; ++i) {
        CSiltaUserAccount account;
        auto& p = account.privileges;
        uint8_t ignoredTag = 0;
        uint16_t ignoredSize = 0;
        bool ok = in.Byte(ignoredTag) && in.Word(ignoredSize) && CountedText(in, account.user.name);
        if (ok && version == kVersionProtected) {
            const Sealed sealed = SealedText(in, key, account.user.password);
            ok = sealed != Sealed::Unsound;
            (sealed == Sealed::Opened ? opened : notOpened) += ok ? 1 : 0;
        } else {
            ok = ok && CountedText(in, account.user.password);
        }
        ok = ok && in.Byte(ignoredTag) && in.Word(ignoredSize) && in.Byte(p.category) &&
             in.Dword(p.localSettingsMask) && in.Dword(p.gainMask) && in.Dword(p.phantomMask) &&
             in.Dword(p.matrixMask);
        if (ok && version == kVersionFourMasks)
            p.padMask = p.gainMask;
        else
            ok = ok && in.Dword(p.padMask);
        accounts.push_back(std::move(account));
        if (!ok) {
            wipe();
            return std::nullopt;
        }
    }
    if (notOpened > 0) {
        wipe();
        if (fault && opened == 0) *fault = key ? DecodeFault::KeyDiffers : DecodeFault::KeyNeeded;
        return std::nullopt;
    }
    if (fault) *fault = DecodeFault::None;
    return accounts;
}

std::optional<std::vector<uint8_t>> Encode(const CSiltaUserList::Accounts& accounts,
                                           const MachineKey* key) {
    if (accounts.size() > CSiltaUserList::kMaxAccounts || (!accounts.empty() && !key))
        return std::nullopt;
    std::vector<uint8_t> out;
    PutHeader(out, kVersionProtected, uint16_t(accounts.size()));
    for (const auto& [user, p] : accounts) {
        if (user.name.size() > CSiltaUserList::kMaxTextUnits) {
            sodium_memzero(out.data(), out.size());
            return std::nullopt;
        }
        auto sealed = Seal(user.password, *key);
        const size_t sections = 2 + 2 * (user.name.size() + 1) + 4 + sealed.size();
        out.push_back(kAccountTag);
        PutWord(out, uint16_t(sections));  // informative only, never read back
        PutWord(out, uint16_t(user.name.size() + 1));
        PutUnits(out, user.name);
        PutWord(out, 0);
        PutDword(out, uint32_t(sealed.size()));
        out.insert(out.end(), sealed.begin(), sealed.end());
        out.push_back(kPrivilegesTag);
        PutWord(out, kPrivilegesSize);
        out.push_back(p.category);
        for (uint32_t mask : {p.localSettingsMask, p.gainMask, p.phantomMask, p.matrixMask,
                              p.padMask})
            PutDword(out, mask);
    }
    return out;
}

bool IsSealed(std::span<const uint8_t> bytes) {
    FileReader in(bytes);
    std::span<const uint8_t> magic;
    uint16_t word0 = 0, word1 = 0, version = 0, count = 0;
    uint8_t tag = 0;
    return in.Take(3, magic) && in.Word(word0) && in.Word(word1) && in.Word(version) && in.Byte(tag) &&
           in.Word(count) && version == kVersionProtected && count > 0;
}

std::vector<uint8_t> EmptyFile() {
    std::vector<uint8_t> out;
    PutHeader(out, kVersionFourMasks, 0);
    return out;
}

}  // namespace silta::users_file

namespace silta {

CSiltaServerUserList::CSiltaServerUserList(std::filesystem::path folder,
                                           std::u16string defaultAdministratorPassword)
    : CSiltaUserList(std::move(defaultAdministratorPassword)), folder_(std::move(folder)) {}

namespace {

AccountsSaveFault WriteFault(int error) { return SaveFaultOfError(error); }

CSiltaServerUserList::FileHash HashOf(std::span<const uint8_t> bytes) {
    CSiltaServerUserList::FileHash hash{};
    crypto_generichash(hash.data(), hash.size(), bytes.data(), bytes.size(), nullptr, 0);
    return hash;
}

// Paths in the log are whole: the server runs in a folder the reader may not know.
std::string Shown(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(path, ec).lexically_normal();
    return ec ? path.string() : whole.string();
}

// The file a save writes, through a link named by where it leads.
std::string ShownTarget(const std::filesystem::path& path) { return ShownSavePath(path); }

const char* FaultText(AccountsSaveFault fault) {
    switch (fault) {
        case AccountsSaveFault::FileKept: return "it could not be read at start and is kept as it is";
        case AccountsSaveFault::KeyUnreadable: return "the key file cannot be read or made";
        case AccountsSaveFault::KeyDiffers:
            return "its passwords are sealed with another key than the one in the key file";
        case AccountsSaveFault::NotWritable: return "the server may not write there";
        case AccountsSaveFault::DiskFull: return "there is no room on the disk";
        case AccountsSaveFault::FileSizeLimit: return "it would pass the file-size limit set for the server";
        default: return "it could not be written";
    }
}

}  // namespace

std::filesystem::path CSiltaServerUserList::SaveTarget(std::error_code& error) const {
    error.clear();
    // Written where the link leads, so that the link and the accounts behind it stay.
    const auto target = SaveTargetOf(FilePath());
    if (!target) error = std::error_code(errno, std::generic_category());
    return target.value_or(FilePath());
}

CSiltaUserList::Accounts CSiltaServerUserList::FileAccounts() const {
    Accounts accounts = GetAccounts();
    accounts.erase(DefaultAdministrator());  // never in the file
    return accounts;
}

bool CSiltaServerUserList::Load() {
    Clear();
    diskHash_.reset();
    savedAccounts_.clear();
    keepFile_ = false;
    damaged_ = false;
    const std::filesystem::path path = FilePath();
    const std::string keyFile = Shown(KeyFilePath());
    keptFault_ = AccountsSaveFault::FileKept;
    const auto keep = [this, &path](const std::string& why, const std::string& advice) {
        keepFile_ = true;
        AddDefaultAdministrator();
        LogError("The user accounts file " + Shown(path) + " cannot be read" + why +
                 ". The file is kept as it is and only the default Administrator can log in; " + advice +
                 ", then restart the server");
        return false;
    };
    std::error_code error;
    const auto linkType = std::filesystem::symlink_status(path, error).type();
    const auto type = std::filesystem::status(path, error).type();
    if (linkType == std::filesystem::file_type::not_found) {
        diskHash_.emplace();
        AddDefaultAdministrator();
        return false;
    }
    if (linkType == std::filesystem::file_type::symlink && type == std::filesystem::file_type::not_found) {
        std::error_code ignored;
        return keep(": it is a link to " + std::filesystem::read_symlink(path, ignored).string() +
                        ", which does not exist",
                    "point the link at the accounts file, or put the file back where it leads");
    }
    auto bytes = ReadWholeFile(path);
    if (!bytes) {
        const std::string why = type == std::filesystem::file_type::regular ? std::strerror(errno)
                                : error                                      ? error.message()
                                                                             : "not a regular file";
        return keep(" (" + why + ")", "make it a file the server can read");
    }
    diskHash_.emplace(HashOf(*bytes));
    const MachineKeyRead key = ReadMachineKey(KeyFilePath());
    users_file::DecodeFault fault = users_file::DecodeFault::None;
    auto accounts = users_file::Decode(*bytes, key.key ? &*key.key : nullptr, &fault);
    sodium_memzero(bytes->data(), bytes->size());
    if (!accounts && fault != users_file::DecodeFault::Unsound) {
        // The accounts may all be intact behind their key: the key is what to mend, and
        // what a refused change names.
        keptFault_ = fault == users_file::DecodeFault::KeyNeeded ? AccountsSaveFault::KeyUnreadable
                                                                 : AccountsSaveFault::KeyDiffers;
        return keep(": its passwords are sealed with the key in " + keyFile + ", which " +
                        (fault == users_file::DecodeFault::KeyNeeded
                             ? key.why
                             : std::string("is not the key they were sealed with (a key from another "
                                           "installation?)")),
                    "put back the key file " + keyFile +
                        " they were sealed with (from the installation or the backup the accounts file came from)");
    }
    if (!accounts) {
        keepFile_ = true;
        damaged_ = true;
        LogError("The user accounts file " + Shown(path) +
                 " cannot be read; no account can log in until it is reset");
        return false;
    }
    for (auto& account : *accounts) {
        const bool stored = StoreAccount(account.privileges, account.user);
        if (!stored && account.user.name.empty())
            LogWarning("An account without a name in " + Shown(path) + " was ignored");
        else if (!stored && account.user == DefaultAdministrator())
            LogWarning("An account in " + Shown(path) +
                       " with the default Administrator's name and password was ignored");
        sodium_memzero(account.user.password.data(),
                       account.user.password.size() * sizeof(char16_t));
    }
    if (!HasAdministrator()) AddDefaultAdministrator();
    savedAccounts_ = FileAccounts();
    return true;
}

bool CSiltaServerUserList::HasUnsavedChanges() const { return FileAccounts() != savedAccounts_; }

bool CSiltaServerUserList::Save() {
    // A save that loses nothing when it fails (the list is what the file holds) is not
    // worth an error: a stop on a full disk or a read-only folder would say one each time.
    const bool changed = HasUnsavedChanges();
    lastSaveFault_ = WriteFile();
    // Whatever happened, the server must stay administrable.
    if (!HasAdministrator()) AddDefaultAdministrator();
    if (lastSaveFault_ == AccountsSaveFault::None) {
        savedAccounts_ = FileAccounts();
        return true;
    }
    if (!changed) return false;
    LogError("The user accounts were not saved to " + ShownTarget(FilePath()) + ": " + FaultText(lastSaveFault_) +
             (lastSaveFault_ == AccountsSaveFault::WriteFailed && lastError_ != 0
                  ? " (" + std::string(std::strerror(lastError_)) + ")"
                  : std::string()));
    return false;
}

AccountsSaveFault CSiltaServerUserList::WriteFile() {
    lastError_ = 0;
    if (keepFile_) return keptFault_;
    RemoveDefaultAdministrator();
    std::error_code error;
    const std::filesystem::path target = SaveTarget(error);
    if (error) {
        lastError_ = error.value();
        return WriteFault(lastError_);
    }
    // Bytes the server did not write (a file restored while it ran) are kept beside it.
    const auto now = ReadWholeFile(target);
    if (now && diskHash_ && HashOf(*now) != *diskHash_) {
        const auto kept = KeepCopyBeside(target, *now, 0600);
        if (!kept) {
            lastError_ = errno;
            LogError("The user accounts file " + Shown(target) +
                     " holds bytes the server did not write, and they could not be kept beside it (" +
                     std::strerror(lastError_) + "): the file is left as it is");
            return WriteFault(lastError_);
        }
        diskHash_.emplace(HashOf(*now));
        LogWarning("The user accounts file " + Shown(target) +
                   " changed on disk since the server last read or wrote it (restored from a backup while the server "
                   "ran?): those bytes are kept as " + Shown(*kept) +
                   ", and the file now holds the accounts the server holds. Stop the server before restoring its "
                   "files.");
    }
    // An empty list needs no key: the file is the header alone. A file on disk whose
    // passwords are sealed was sealed with a key: a new one made now would lock its
    // accounts out when that key comes back.
    MachineKeyRead key;
    if (Count() > 0 && diskHash_ && now && users_file::IsSealed(*now)) {
        key = ReadMachineKey(KeyFilePath());
        if (!key.key) {
            lastError_ = key.error;
            LogError("The key file " + Shown(KeyFilePath()) + " " + key.why +
                     ", though the accounts file is sealed with a key: the accounts are not saved, so that no new key "
                     "is made; put the key file back");
            return AccountsSaveFault::KeyUnreadable;
        }
        // A key swapped or restored while the server ran: resealing with it would lock
        // the accounts out once the key they were sealed with comes back.
        users_file::DecodeFault fault = users_file::DecodeFault::None;
        if (auto opened = users_file::Decode(*now, &*key.key, &fault)) {
            for (auto& account : *opened)
                sodium_memzero(account.user.password.data(), account.user.password.size() * sizeof(char16_t));
        } else if (fault == users_file::DecodeFault::KeyDiffers) {
            LogError("The key file " + Shown(KeyFilePath()) + " holds another key than the one the accounts file " +
                     Shown(target) + " is sealed with (replaced while the server ran?): the accounts are not saved, "
                     "so that they are not sealed with it; put back the key file they were sealed with");
            return AccountsSaveFault::KeyDiffers;
        }
    } else if (Count() > 0) {
        key = ReadOrCreateMachineKey(KeyFilePath());
        if (!key.key) {
            lastError_ = key.error;
            LogError("The key file " + Shown(KeyFilePath()) + " " + key.why);
            return key.notMade && WriteFault(key.error) != AccountsSaveFault::WriteFailed
                       ? WriteFault(key.error)
                       : AccountsSaveFault::KeyUnreadable;
        }
    }
    auto bytes = users_file::Encode(GetAccounts(), key.key ? &*key.key : nullptr);
    if (!bytes) return AccountsSaveFault::WriteFailed;
    const bool written = WriteFileAtomic(target, *bytes, 0600);
    lastError_ = written ? 0 : errno;
    if (written) diskHash_.emplace(HashOf(*bytes));
    sodium_memzero(bytes->data(), bytes->size());
    return written ? AccountsSaveFault::None : WriteFault(lastError_);
}

bool CSiltaServerUserList::Reset(std::filesystem::path* keptAs) const {
    ResetDone done;
    if (!Reset(done)) return false;
    if (keptAs) *keptAs = done.keptAs;
    return true;
}

bool CSiltaServerUserList::Reset(ResetDone& done) const {
    done = {};
    std::error_code error;
    const std::filesystem::path target = SaveTarget(error);
    if (error) return false;
    // The old file goes aside first, so no reset loses accounts that may be intact; nor
    // does a second reset, which keeps the first one's file too.
    const auto absent = [&](const std::filesystem::path& p) {
        return std::filesystem::symlink_status(p, error).type() == std::filesystem::file_type::not_found;
    };
    // The copy of the key takes the old list's own suffix, so a name is free only when both
    // are: a key left beside no list must never seem to open the one kept now.
    const std::filesystem::path keyName = KeyFilePath().filename();
    const auto keyCopyOf = [&](const std::filesystem::path& oldList) {
        return oldList.parent_path() / (keyName.string() + oldList.string().substr(target.string().size()));
    };
    std::filesystem::path old = target.string() + ".old";
    for (int n = 2; !absent(old) || !absent(keyCopyOf(old)); ++n) {
        if (n > 999) return false;
        old = target.string() + ".old." + std::to_string(n);
    }
    const bool moved = !absent(target);
    const bool sealed = moved && users_file::IsSealed(ReadWholeFile(target).value_or(std::vector<uint8_t>{}));
    if (moved && ::rename(target.c_str(), old.c_str()) != 0) return false;
    if (!WriteFileAtomic(target, users_file::EmptyFile(), 0600)) {
        const int failure = errno;
        if (moved) (void)::rename(old.c_str(), target.c_str());
        errno = failure;
        return false;
    }
    done.keptAs = moved ? old : std::filesystem::path();
    if (!sealed) return true;
    // The key stays where it is for the new list; a copy goes beside the old file (where
    // a link led it, whatever folder the key's own link leads to), so that a key made
    // later cannot cost the old accounts.
    auto key = ReadWholeFile(KeyFilePath());
    if (!key) {
        done.keyMissing = true;
        return true;
    }
    const std::filesystem::path keyCopy = keyCopyOf(old);
    errno = 0;
    if (CreateFileAtomic(keyCopy, *key, 0600)) {
        done.keyKeptAs = keyCopy;
    } else {
        done.keyNotKeptAs = keyCopy;
        done.keyCopyError = errno ? errno : EIO;
    }
    sodium_memzero(key->data(), key->size());
    return true;
}

}  // namespace silta
