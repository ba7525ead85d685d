#pragma once
// The claim of one server on its data folder: a running server holds it for its whole
// run, so a second server on the same folder and a reset of the users file can tell that
// the folder is in use, instead of overwriting the running server's files (or having it
// overwrite theirs when it stops). The lock goes with the process: a server that crashed
// holds nothing.

#include <filesystem>

namespace silta {

class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    enum class Result { Taken, InUse, Failed };
    // Takes the folder (the working directory when empty) without waiting; InUse while
    // another process holds it, Failed (errno set) when the folder cannot be opened.
    [[nodiscard]] Result Take(const std::filesystem::path& folder);
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace silta
