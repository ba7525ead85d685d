/*
 * Saves files so that a reader finds either the old contents or the complete new ones. A save
 * resolves links to the real target, writes and flushes a temporary file, puts it under the
 * target's name, then syncs the folder. WriteFileAtomic switches the name by rename, which
 * replaces, and CreateFileAtomic by link, which refuses an existing name; KeepCopyBeside builds on
 * that refusal to find a free one. Failed system calls are reported through errno, which the
 * cleanup steps save and restore.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace silta {
namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int Get() const { return fd_; }
    // fd_ is cleared before the close, so the destructor cannot close the same number again after
    // it has been reused.
    bool Close() {
        if (fd_ < 0) return true;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// write may take only part of the bytes, so the span is cut by what was taken until it is empty; a
// call interrupted by a signal is repeated.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

// The umask read without changing it (setting it to read it would race with other
// threads creating files); 022 when the kernel does not report it.
mode_t CurrentUmask() {
    const auto status = ReadWholeFile("/proc/self/status");
    if (status) {
        const std::string_view text(reinterpret_cast<const char*>(status->data()), status->size());
        const size_t at = text.find("Umask:");
        if (at != std::string_view::npos) {
            size_t pos = at + 6;
            while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
            // The field is octal text: 0022 parses to 022, and a field without digits falls
            // through to the default.
            unsigned value = 0;
            const auto [end, ec] =
                std::from_chars(text.data() + pos, text.data() + text.size(), value, 8);
            if (ec == std::errc() && end != text.data() + pos)
                return static_cast<mode_t>(value & 0777);
        }
    }
    return 022;
}

mode_t DefaultMode() { return 0666 & ~CurrentUmask(); }

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// The rename is only durable once the folder's entry is on disk too.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The temporary file beside `target`, written, flushed and given `finalMode`; none with
// errno set when that fails (nothing is left behind).
std::optional<std::string> WriteTemporary(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                                          mode_t finalMode) {
    // rename and link work only within one file system, so the temporary file is made beside the
    // target.
    const std::filesystem::path folder = FolderOf(target);
    // For /data/users this is /data/.users.XXXXXX; mkostemp overwrites the X's in place, so temp
    // then holds the real name.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.Get() < 0) return std::nullopt;
    // mkostemp creates the file for its owner alone, and fchmod, unlike open, ignores the umask.
    // The fsync comes before the name is switched, so a crash does not leave the target naming
    // unwritten data.
    const bool written =
        WriteAll(fd.Get(), bytes) && ::fchmod(fd.Get(), finalMode) == 0 && ::fsync(fd.Get()) == 0;
    // Close stands first so that it runs in either case and a write error reported only at close
    // counts too.
    if (!fd.Close() || !written) {
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        return std::nullopt;
    }
    return temp;
}

}  // namespace

std::optional<std::filesystem::path> SaveTargetOf(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    // As many links as the kernel itself follows before it gives up.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        // A path that does not exist is no link and comes back as it is, so a first save can
        // create it.
        if (std::filesystem::symlink_status(at, ec).type() != std::filesystem::file_type::symlink) return at;
        const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec) {
            errno = ec.value();
            return std::nullopt;
        }
        // A relative link counts from the folder holding it: /etc/a pointing to ../var/b gives
        // /var/b.
        at = next.is_absolute() ? next : (at.parent_path() / next).lexically_normal();
    }
    errno = ELOOP;
    return std::nullopt;
}

std::string ShownSavePath(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(path, ec).lexically_normal();
    const auto target = SaveTargetOf(path);
    // Both sides are absolute and normalized, so ./a and a do not pass for a link and its target.
    const std::filesystem::path wholeTarget = target ? std::filesystem::absolute(*target, ec).lexically_normal() : whole;
    return wholeTarget != whole ? whole.string() + " (a link to " + wholeTarget.string() + ")" : whole.string();
}

std::optional<std::string> DanglingLinkText(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::symlink) return std::nullopt;
    if (std::filesystem::status(path, ec).type() != std::filesystem::file_type::not_found) return std::nullopt;
    const auto target = SaveTargetOf(path);
    return path.string() + " is a link to " +
           (target ? target->string() : std::filesystem::read_symlink(path, ec).string()) + ", which does not exist";
}

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                     std::optional<mode_t> mode) {
    if (path.filename().empty()) return false;
    const auto target = SaveTargetOf(path);
    if (!target) return false;

    mode_t finalMode;
    if (mode) {
        finalMode = *mode;
    } else {
        struct stat st {};
        // An existing file keeps its permission bits; the mask drops the file type, so 0100640
        // becomes 0640.
        finalMode = ::stat(target->c_str(), &st) == 0 ? (st.st_mode & 07777) : DefaultMode();
    }
    const auto temp = WriteTemporary(*target, bytes, finalMode);
    if (!temp) return false;
    if (::rename(temp->c_str(), target->c_str()) != 0) {
        const int error = errno;
        ::unlink(temp->c_str());
        errno = error;
        return false;
    }
    SyncFolder(FolderOf(*target));
    return true;
}

bool CreateFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, mode_t mode) {
    if (path.filename().empty()) return false;
    const auto target = SaveTargetOf(path);
    if (!target) return false;
    const auto temp = WriteTemporary(*target, bytes, mode);
    if (!temp) return false;
    // link() never replaces: a file made by anyone first stays.
    const bool linked = ::link(temp->c_str(), target->c_str()) == 0;
    // The temporary name goes in both cases: after a successful link the target is a second name
    // for the same file.
    const int error = errno;
    ::unlink(temp->c_str());
    if (!linked) {
        errno = error;
        return false;
    }
    SyncFolder(FolderOf(*target));
    return true;
}

std::optional<std::filesystem::path> KeepCopyBeside(const std::filesystem::path& target,
                                                    std::span<const uint8_t> bytes, mode_t mode) {
    // Bounded: a folder full of copies is a fault to report, not to loop on.
    constexpr int kMostCopies = 999;
    for (int n = 1; n <= kMostCopies; ++n) {
        const std::filesystem::path copy = target.string() + (n == 1 ? ".old" : ".old." + std::to_string(n));
        if (CreateFileAtomic(copy, bytes, mode)) return copy;
        // Only a taken name leads to the next one: .old, .old.2, .old.3 and so on.
        if (errno != EEXIST) return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;

    std::vector<uint8_t> bytes;
    // The size is only a hint: files under /proc report 0 yet have contents, so reading goes on
    // until read returns 0.
    bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

}  // namespace silta
