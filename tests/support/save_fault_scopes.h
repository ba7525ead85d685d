#pragma once
// Faults a save meets in this very process and thread, for tables over every message a
// failed save shows: a read-only folder (root loses the right to pass file modes on this
// thread while it lasts), a file-size limit, a folder where the file goes, and a link to a
// folder that does not exist. Each gives the errno the save fails with.

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "tests/support/save_faults.h"

namespace silta::test {

enum class SaveFaultHere { ReadOnlyFolder, FileSizeLimit, FolderInItsPlace, LinkIntoNothing };

inline constexpr std::array kAllSaveFaultsHere = {SaveFaultHere::ReadOnlyFolder, SaveFaultHere::FileSizeLimit,
                                                  SaveFaultHere::FolderInItsPlace, SaveFaultHere::LinkIntoNothing};

inline std::string_view SaveFaultHereName(SaveFaultHere fault) {
    switch (fault) {
    case SaveFaultHere::ReadOnlyFolder: return "a read-only folder";
    case SaveFaultHere::FileSizeLimit: return "a file-size limit";
    case SaveFaultHere::FolderInItsPlace: return "a folder in its place";
    case SaveFaultHere::LinkIntoNothing: return "a link into a folder that does not exist";
    }
    return "?";
}

// The reason the system gives for each.
inline int SaveFaultHereErrno(SaveFaultHere fault) {
    switch (fault) {
    case SaveFaultHere::ReadOnlyFolder: return EACCES;
    case SaveFaultHere::FileSizeLimit: return EFBIG;
    case SaveFaultHere::FolderInItsPlace: return EISDIR;
    case SaveFaultHere::LinkIntoNothing: return ENOENT;
    }
    return 0;
}

// Capabilities are the calling thread's own: dropping the ones that pass over file modes
// makes root meet a folder's mode as anyone does, on this thread only.
class ScopedNoFileModeOverride {
public:
    ScopedNoFileModeOverride() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_.data()) != 0) return;
        std::array<__user_cap_data_struct, 2> dropped = saved_;
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            dropped[size_t(cap / 32)].effective &= ~(1u << (cap % 32));
        ok_ = ::syscall(SYS_capset, &header_, dropped.data()) == 0;
    }
    ~ScopedNoFileModeOverride() {
        if (ok_) (void)::syscall(SYS_capset, &header_, saved_.data());
    }
    ScopedNoFileModeOverride(const ScopedNoFileModeOverride&) = delete;
    ScopedNoFileModeOverride& operator=(const ScopedNoFileModeOverride&) = delete;
    bool Ok() const { return ok_ || ::geteuid() != 0; }

private:
    __user_cap_header_struct header_{};
    std::array<__user_cap_data_struct, 2> saved_{};
    bool ok_ = false;
};

// Sets up `fault` for a save of `file` (whose folder exists) until it goes.
class ScopedSaveFaultHere {
public:
    ScopedSaveFaultHere(SaveFaultHere fault, const std::filesystem::path& file) : fault_(fault), file_(file) {
        namespace fs = std::filesystem;
        switch (fault) {
        case SaveFaultHere::ReadOnlyFolder:
            modes_ = std::make_unique<ScopedNoFileModeOverride>();
            ok_ = modes_->Ok() && ::chmod(file.parent_path().c_str(), 0555) == 0;
            break;
        case SaveFaultHere::FileSizeLimit:
            limit_ = std::make_unique<ScopedFullDisk>();
            ok_ = limit_->Ok();
            break;
        case SaveFaultHere::FolderInItsPlace: {
            std::error_code ec;
            fs::remove(file, ec);
            ok_ = fs::create_directory(file, ec);
            break;
        }
        case SaveFaultHere::LinkIntoNothing: {
            std::error_code ec;
            fs::remove(file, ec);
            fs::create_symlink(file.parent_path() / "missing" / "real", file, ec);
            ok_ = !ec;
            break;
        }
        }
    }
    ~ScopedSaveFaultHere() {
        limit_.reset();
        if (fault_ == SaveFaultHere::ReadOnlyFolder) (void)::chmod(file_.parent_path().c_str(), 0755);
        modes_.reset();
    }
    ScopedSaveFaultHere(const ScopedSaveFaultHere&) = delete;
    ScopedSaveFaultHere& operator=(const ScopedSaveFaultHere&) = delete;
    bool Ok() const { return ok_; }

private:
    SaveFaultHere fault_;
    std::filesystem::path file_;
    std::unique_ptr<ScopedNoFileModeOverride> modes_;
    std::unique_ptr<ScopedFullDisk> limit_;
    bool ok_ = false;
};

// A file no one may replace, root included, while it lasts (a refusal no check of its
// folder sees). Needs root and a file system with the flag.
class ScopedImmutableFile {
public:
    explicit ScopedImmutableFile(const std::filesystem::path& file) : file_(file) { ok_ = Set(true); }
    ~ScopedImmutableFile() { Release(); }
    ScopedImmutableFile(const ScopedImmutableFile&) = delete;
    ScopedImmutableFile& operator=(const ScopedImmutableFile&) = delete;
    bool Ok() const { return ok_; }
    void Release() {
        if (ok_) ok_ = !Set(false);
    }

private:
    bool Set(bool on) const {
        const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    std::filesystem::path file_;
    bool ok_ = false;
};

}  // namespace silta::test
