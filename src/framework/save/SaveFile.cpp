/*
 * Does the disk work for saves with POSIX calls, which give access to fsync. WriteAtomic fills and
 * flushes a temporary, moves the old file to the backup if asked, renames the temporary into place
 * and then syncs the folder, in that order. KeepAside builds on ReadAll and WriteAtomic. Failed
 * system calls mostly end in Fail, which turns the error number into an exception, and WriteAtomic
 * removes its temporary before the exception leaves it.
 */
#include "framework/save/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/platform/AtomicFile.h"

namespace KFramework {

namespace {
// The default argument is evaluated at each call, so it reads errno then; callers that clean up
// first pass a saved value, since unlink can change errno.
[[noreturn]] void Fail(const std::string& what, const std::string& path, int err = errno) {
    throw std::system_error(err, std::generic_category(), what + " '" + path + "'");
}

// "a/b/save" gives "a/b", "/save" gives "/" and a bare "save" gives ".".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Closes the descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd) : mFd(fd) {}
    ~Fd() {
        if (mFd >= 0) ::close(mFd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return mFd; }
    int Release() { return std::exchange(mFd, -1); }

private:
    int mFd;
};

void WriteFully(int fd, const uint8_t* data, size_t size, const std::string& path) {
    while (size > 0) {
        // write may take fewer bytes than asked: if 4096 of 10000 go through, the next round
        // starts 4096 further with 5904 left. A signal before any byte was written gives EINTR and
        // is simply retried.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", path);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void SyncFolder(const std::string& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a folder; the renames are still atomic there.
    if (dir.Get() >= 0) ::fsync(dir.Get());
}
} // namespace

bool SaveFile::Exists(const std::string& path) {
    struct stat st {};
    // A folder does not count, nor anything else that is not a regular file.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<uint8_t> SaveFile::ReadAll(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) Fail("cannot open", path);
    std::vector<uint8_t> out;
    uint8_t buf[16384];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot read", path);
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

void SaveFile::WriteAtomic(const std::string& path, std::span<const uint8_t> bytes, const std::string& backupPath) {
    // A name of its own, so two writers never write into one temporary.
    std::string tmp = engine::AtomicFile::TempPrefix(path) + "XXXXXX";
    {
        Fd fd(::mkostemp(tmp.data(), O_CLOEXEC));
        if (fd.Get() < 0) Fail("cannot create", engine::AtomicFile::TempPrefix(path) + "*");
        try {
            if (::fchmod(fd.Get(), 0644) != 0) Fail("cannot set the mode of", tmp);
            WriteFully(fd.Get(), bytes.data(), bytes.size(), tmp);
            if (::fsync(fd.Get()) != 0) Fail("cannot flush", tmp);
        } catch (...) {
            ::unlink(tmp.c_str());
            throw;
        }
        // Release gives up the descriptor first, so the destructor cannot close it a second time.
        // The result is checked because some file systems report a failed write only at close.
        if (::close(fd.Release()) != 0) {
            const int err = errno;
            ::unlink(tmp.c_str());
            Fail("cannot close", tmp, err);
        }
    }
    // Between these two renames only the backup holds a save: loading falls back to it.
    if (!backupPath.empty() && Exists(path) && ::rename(path.c_str(), backupPath.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        Fail("cannot move to the backup", path, err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        Fail("cannot replace", path, err);
    }
    SyncFolder(FolderOf(path));
}

std::string SaveFile::KeepAside(const std::string& path) {
    // The bytes are copied as they are on disk, and the source file stays where it is.
    std::vector<uint8_t> bytes = ReadAll(path);
    const std::string target = engine::AtomicFile::AsidePath(path, "unreadable");
    WriteAtomic(target, bytes);
    return target;
}

void SaveFile::EnsureFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::system_error(ec, "cannot create the folder '" + folder + "'");
}

void SaveFile::Remove(const std::string& path) {
    // A file that is already absent counts as deleted.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("cannot delete", path);
}

} // namespace KFramework
