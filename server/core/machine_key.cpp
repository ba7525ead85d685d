/*
 * Turns a file of exactly 32 bytes into a MachineKey, or into a reason why there is none.
 * ReadOrCreateMachineKey first makes the file if nothing is there, then reads it back through
 * ReadMachineKey, so processes starting together end up with the key that reached the disk.
 * Failures travel from the file helpers by errno, which is picked up before later calls can change
 * it.
 */
#include "server/core/machine_key.h"

#include <sodium.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/log.h"

namespace silta {
namespace {

// Writes a new key all at once, never over a key file that exists (even one another
// process has just made, which is then kept).
bool CreateKeyFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The error is not checked: without the folder the creation below fails as well.
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
    std::array<uint8_t, MachineKey::kSize> key;
    randombytes_buf(key.data(), key.size());
    const bool made = CreateFileAtomic(file, key, 0600);
    // Kept across the wipe, since the caller builds its message from errno.
    const int error = errno;
    sodium_memzero(key.data(), key.size());
    errno = error;
    return made || error == EEXIST;
}

}  // namespace

bool SodiumReady() {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

MachineKey::MachineKey(std::span<const uint8_t, kSize> bytes) {
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

MachineKey::MachineKey(const MachineKey& other) : bytes_(other.bytes_) {}

MachineKey& MachineKey::operator=(const MachineKey& other) {
    bytes_ = other.bytes_;
    return *this;
}

MachineKey::~MachineKey() { sodium_memzero(bytes_.data(), bytes_.size()); }

MachineKeyRead ReadMachineKey(const std::filesystem::path& file) {
    MachineKeyRead read;
    if (!SodiumReady()) {
        read.why = "cannot be used (the crypto library did not start)";
        return read;
    }
    auto bytes = ReadWholeFile(file);
    if (!bytes) {
        // Taken before the file status calls below, which may overwrite errno.
        read.error = errno;
        std::error_code ec;
        // symlink_status looks at the link itself and status at what it leads to, so a dangling
        // link is told from a missing file.
        const auto type = std::filesystem::symlink_status(file, ec).type();
        const auto target = std::filesystem::status(file, ec).type();
        read.why = type == std::filesystem::file_type::not_found     ? std::string("is missing")
                   : target == std::filesystem::file_type::not_found ? std::string("is a link to a file that does not exist")
                   : target != std::filesystem::file_type::regular   ? std::string("is not a regular file")
                   : "cannot be read (" + std::string(std::strerror(read.error)) + ")";
        if (target != std::filesystem::file_type::regular) read.error = ENOENT;
        return read;
    }
    if (bytes->size() == MachineKey::kSize) {
        read.key.emplace(std::span<const uint8_t, MachineKey::kSize>(bytes->data(), MachineKey::kSize));
        // Others must not read the key; tighten a mode that a copy or an edit widened.
        struct stat info {};
        // Any group or other bit counts: 0644 & 077 is 044, so the mode is tightened, while 0600
        // gives 0. The key is used even if chmod fails.
        if (::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
            LogWarning("The key file " + file.string() + " was readable by others; set to 0600");
            if (::chmod(file.c_str(), 0600) != 0)
                LogWarning("Could not restrict the key file " + file.string());
        }
    } else {
        read.why = "does not hold a key (" + std::to_string(bytes->size()) + " bytes, not " +
                   std::to_string(MachineKey::kSize) + ")";
    }
    // The key holds its own copy by now; this wipes the file's bytes, also when the size was
    // wrong.
    sodium_memzero(bytes->data(), bytes->size());
    return read;
}

MachineKeyRead ReadOrCreateMachineKey(const std::filesystem::path& file) {
    std::error_code ec;
    // A link to nothing is kept: the key is made where it leads.
    if (SodiumReady() && std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found &&
        !CreateKeyFile(file)) {
        MachineKeyRead read;
        // Still the errno that CreateKeyFile put back after its wipe.
        read.error = errno;
        read.notMade = true;
        read.why = "is missing and could not be made (" + std::string(std::strerror(read.error)) + ")";
        return read;
    }
    return ReadMachineKey(file);
}

}  // namespace silta
