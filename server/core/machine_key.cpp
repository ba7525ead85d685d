#include "server/core/machine_key.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/log.h"

namespace silta {
namespace {

// Removes a temporary file and closes its descriptor when it goes out of scope.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string pattern) : path_(std::move(pattern)) {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) {
            const int error = errno;  // the caller reports the failure that led here
            ::close(fd_);
            ::unlink(path_.c_str());
            errno = error;
        }
    }
    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Writes a new key to a private temporary file and links it into place, which fails
// when the key file exists: a key that another process made first is kept.
bool CreateKeyFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
    TemporaryFile temp(file.string() + ".XXXXXX");
    if (temp.Fd() < 0) return false;
    std::array<uint8_t, MachineKey::kSize> key;
    randombytes_buf(key.data(), key.size());
    const bool written = ::fchmod(temp.Fd(), 0600) == 0 &&
                         WriteAll(temp.Fd(), key.data(), key.size()) && ::fsync(temp.Fd()) == 0;
    sodium_memzero(key.data(), key.size());
    if (!written) return false;
    if (::link(temp.Path().c_str(), file.c_str()) != 0) return errno == EEXIST;
    return true;
}

}  // namespace

bool SodiumReady() {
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
        read.error = errno;
        std::error_code ec;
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
        if (::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
            LogWarning("The key file " + file.string() + " was readable by others; set to 0600");
            if (::chmod(file.c_str(), 0600) != 0)
                LogWarning("Could not restrict the key file " + file.string());
        }
    } else {
        read.why = "does not hold a key (" + std::to_string(bytes->size()) + " bytes, not " +
                   std::to_string(MachineKey::kSize) + ")";
    }
    sodium_memzero(bytes->data(), bytes->size());
    return read;
}

MachineKeyRead ReadOrCreateMachineKey(const std::filesystem::path& file) {
    std::error_code ec;
    if (SodiumReady() &&
        std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found &&
        !CreateKeyFile(file)) {
        MachineKeyRead read;
        read.error = errno;
        read.notMade = true;
        read.why = "is missing and could not be made (" + std::string(std::strerror(read.error)) + ")";
        return read;
    }
    return ReadMachineKey(file);
}

}  // namespace silta
