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

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "tests/support/source_scan.h"
#include "tests/support/temp_folder.h"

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
// child would not have): every write of a regular file past its first byte fails. With
// `caught` SIGXFSZ is caught, not ignored, so a program started meanwhile inherits the
// limit (of `bytes`) but meets the signal's default after its exec, as under prlimit.
class ScopedFullDisk {
public:
    explicit ScopedFullDisk(rlim_t bytes = 1, bool caught = false) {
        struct sigaction ignore {};
        ignore.sa_handler = caught ? +[](int) {} : SIG_IGN;
        ok_ = ::sigaction(SIGXFSZ, &ignore, &oldAction_) == 0 && ::getrlimit(RLIMIT_FSIZE, &saved_) == 0;
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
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

// One place in the code that saves a file, for a table over all of them.
struct SaveSite {
    const char* source;  // the file that saves, below the source root
    const char* what;
    // Where the file is, for a save into `dir`.
    std::function<std::filesystem::path(const std::filesystem::path& dir)> file;
    // The save, run in a child process of its own (RunWithSaveFault).
    std::function<bool(const std::filesystem::path& dir)> save;
    bool replaces = true;  // false: makes the file only when there is none
};

// Every source file below `folders` that calls the one save (or the script file save
// built on it) is a row's source, and no source writes a file another way.
inline void ExpectTheTableHasEveryPlaceThatSaves(const std::filesystem::path& root,
                                                 std::initializer_list<std::string_view> folders,
                                                 const std::vector<SaveSite>& sites) {
    std::set<std::string> saving =
        SourcesHolding(root, folders, {"WriteFileAtomic(", "CreateFileAtomic(", "WriteScriptTextFile("});
    for (const char* declaring : {"platform/atomic_file.cpp", "platform/atomic_file.h", "script/writers/script_file_frames.h"})
        saving.erase(declaring);
    std::set<std::string> rows;
    for (const SaveSite& site : sites) rows.insert(site.source);
    EXPECT_EQ(saving, rows);
    std::set<std::string> others =
        SourcesHolding(root, folders, {"ofstream", "fopen(", "O_CREAT", "O_WRONLY", "QSaveFile", "fwrite("});
    others.erase("platform/atomic_file.cpp");
    EXPECT_EQ(others, std::set<std::string>{});
}

// Each row against each fault: through a link (relative, from the file's folder to
// another) the file it leads to is written and the link stays; a link to nothing stays
// and the file is made where it leads; a read-only folder or a full disk fails with the
// old file whole and nothing left beside it.
inline void ExpectEverySaveWritesThroughLinksAndKeepsTheOldFile(const std::vector<SaveSite>& sites) {
    namespace fs = std::filesystem;
    const std::string old = "old contents";
    const auto text = [](const fs::path& p) {
        const auto bytes = ReadWholeFile(p);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
    };
    for (const SaveSite& site : sites) {
        for (const SaveFault fault : kAllSaveFaults) {
            SCOPED_TRACE(std::string(site.what) + " (" + site.source + ") with " + std::string(SaveFaultName(fault)));
            const TempFolder top;
            const fs::path dir = top.Path() / "data";
            const fs::path file = site.file(dir);
            const fs::path target = top.Path() / "elsewhere" / "real";
            fs::create_directories(file.parent_path());
            fs::create_directories(target.parent_path());
            const bool linked = fault == SaveFault::Link || fault == SaveFault::DanglingLink;
            const bool hasOld = site.replaces && fault != SaveFault::DanglingLink;
            if (linked) fs::create_symlink(fs::relative(target, file.parent_path()), file);
            if (hasOld) std::ofstream(linked ? target : file) << old;
            std::set<fs::path> before;
            for (const auto& entry : fs::directory_iterator(file.parent_path())) before.insert(entry.path());

            const int result = RunWithSaveFault(fault, file.parent_path(), [&] { return site.save(dir); });
            EXPECT_NE(result, -1) << "the fault could not be set up";
            if (linked) {
                EXPECT_EQ(result, 1);
                EXPECT_TRUE(fs::is_symlink(file));
                EXPECT_TRUE(fs::is_regular_file(target));
                EXPECT_NE(text(target), old);
                EXPECT_NE(text(target), "<none>");
                continue;
            }
            EXPECT_EQ(result, 0);
            EXPECT_EQ(text(file), hasOld ? old : "<none>");
            std::set<fs::path> after;
            for (const auto& entry : fs::directory_iterator(file.parent_path())) after.insert(entry.path());
            EXPECT_EQ(after, before);
        }
    }
}

}  // namespace silta::test
