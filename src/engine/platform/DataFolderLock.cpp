#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {

namespace {
std::string ReadHolder(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return {};
    std::string pid(buf, static_cast<size_t>(n));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    for (char c : pid)
        if (c < '0' || c > '9') return {};
    return pid;
}
} // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder, std::string* error,
                                                        Failure* failure) {
    auto fail = [&](Failure why, const std::string& text) -> std::unique_ptr<DataFolderLock> {
        if (error) *error = text;
        if (failure) *failure = why;
        return nullptr;
    };
    if (failure) *failure = Failure::None;
    const std::string path = folder + "/" + kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        return fail(Failure::NotWritable, "the data folder " + folder + " is not writable (" + std::strerror(err) +
                                              "); choose another with --data-dir");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        const std::string holder = err == EWOULDBLOCK ? ReadHolder(fd) : std::string();
        ::close(fd);
        if (err != EWOULDBLOCK)
            return fail(Failure::NotWritable, "the data folder " + folder + " cannot be locked (" + std::strerror(err) + ")");
        return fail(Failure::InUse, "the data folder " + folder + " is in use by another kfight" +
                                        (holder.empty() ? std::string() : " (process " + holder + ")") +
                                        "; close it first, or give this one another folder with --data-dir");
    }
    // An old lock file opens even in a folder that became read-only: make sure a new file can be made there,
    // as every save needs one.
    std::string probe = folder + "/" + kFileName + ".probe-XXXXXX";
    const int probeFd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (probeFd < 0) {
        const int err = errno;
        ::close(fd);
        return fail(Failure::NotWritable, "the data folder " + folder + " is not writable (" + std::strerror(err) +
                                              "); choose another with --data-dir");
    }
    ::close(probeFd);
    ::unlink(probe.c_str());
    // Say who holds it, for the message of the next one (best effort: a full disk may refuse even this).
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)written;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd, path));
}

DataFolderLock::~DataFolderLock() {
    if (mFd >= 0) ::close(mFd); // the kernel drops the lock with the descriptor
}

} // namespace engine
