#pragma once
// One game per data folder: the first holds an exclusive lock on "<folder>/kfight.lock" for as long as it
// runs, and a second one is told which folder is in use (and by which process) instead of sharing the saves.
// The lock is the kernel's (flock), so it goes with the process however it ends: a kill -9 leaves the file
// but no lock, and the next start takes it. Taking the lock also proves the folder can be written to.
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "kfight.lock";

    enum class Failure { None, InUse, NotWritable };

    // The lock on the folder, or null with *error (one line: what folder, why) and *failure.
    static std::unique_ptr<DataFolderLock> Acquire(const std::string& folder, std::string* error = nullptr,
                                                   Failure* failure = nullptr);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::string& Path() const { return mPath; }

private:
    DataFolderLock(int fd, std::string path) : mFd(fd), mPath(std::move(path)) {}
    int mFd;
    std::string mPath;
};

} // namespace engine
