#pragma once
// The ways a save meets its file, for tables over every place that saves one: the file is
// a link to another file, a link to nothing, in a folder the process may not write, or on
// a disk with no room. RunWithSaveFault runs a save in a child process that meets the
// fault for real: a read-only folder is a read-only mount of it in a mount namespace of
// its own when running as root (root writes anywhere else) and mode 0555 otherwise; a full
// disk is a file size limit of one byte (the kernel refuses any write that would pass it).
// The parent sees the files as the child left them.

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace silta::test {

enum class SaveFault { Link, DanglingLink, ReadOnlyFolder, FullDisk };

inline constexpr std::array kAllSaveFaults = {SaveFault::Link, SaveFault::DanglingLink, SaveFault::ReadOnlyFolder,
                                             SaveFault::FullDisk};

inline std::string_view SaveFaultName(SaveFault fault) {
    switch (fault) {
    case SaveFault::Link: return "a link to another file";
    case SaveFault::DanglingLink: return "a link to nothing";
    case SaveFault::ReadOnlyFolder: return "a read-only folder";
    case SaveFault::FullDisk: return "a full disk";
    }
    return "?";
}

// A full disk for this whole process while it lives (the way for saves made by threads a
// child would not have): every write of a regular file past its first byte fails.
class ScopedFullDisk {
public:
    ScopedFullDisk() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ok_ = ::sigaction(SIGXFSZ, &ignore, &oldAction_) == 0 && ::getrlimit(RLIMIT_FSIZE, &saved_) == 0;
        rlimit limit = saved_;
        limit.rlim_cur = 1;
        ok_ = ok_ && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~ScopedFullDisk() {
        (void)::setrlimit(RLIMIT_FSIZE, &saved_);
        (void)::sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    ScopedFullDisk(const ScopedFullDisk&) = delete;
    ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;
    bool Ok() const { return ok_; }

private:
    struct sigaction oldAction_ {};
    rlimit saved_{};
    bool ok_ = false;
};

// What `save` returned in the child: 1 true, 0 false; -1 when the fault could not be set
// up or the child did not end normally. `folder` is the folder made read-only.
inline int RunWithSaveFault(SaveFault fault, const std::filesystem::path& folder, const std::function<bool()>& save) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (fault == SaveFault::ReadOnlyFolder) {
            if (::geteuid() == 0) {
                const std::string where = folder.string();
                if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    ::mount(where.c_str(), where.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                    ::mount(nullptr, where.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                    ::_exit(3);
            } else if (::chmod(folder.c_str(), 0555) != 0) {
                ::_exit(3);
            }
        }
        if (fault == SaveFault::FullDisk) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
            limit.rlim_cur = 1;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        }
        const bool saved = save();
        if (fault == SaveFault::ReadOnlyFolder && ::geteuid() != 0) (void)::chmod(folder.c_str(), 0755);
        ::_exit(saved ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
    return WEXITSTATUS(status);
}

}  // namespace silta::test
