/*
 * Replaces whole files through a synced temporary and a rename, reads them back, clears leftover
 * temporaries and names copies kept aside. Write is the core: WriteAside picks a free name with
 * AsidePath and hands the data to it. Failures come back as false or nullopt, with a text in the
 * optional error string.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Clock.h"

namespace engine {

namespace {
std::string Errno(const std::string& what, const std::string& path, int err = errno) {
    return what + " " + path + ": " + std::strerror(err);
}

// Makes the rename itself durable, since the new name lives in the folder's own data. It is best
// effort: by then the new file is already in place.
void SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

constexpr const char* kTempMark = ".tmp-";
constexpr size_t kTempRandom = 6; // mkstemp's XXXXXX
} // namespace

bool AtomicFile::Write(const std::string& path, std::string_view data, std::string* error, const Hooks* hooks,
                       unsigned mode) {
    std::string tmp = TempPrefix(path) + "XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = Errno("cannot create", TempPrefix(path) + "*");
        return false;
    }
    // Shared exit for failures while fd is open. It reads errno first, so call it directly after
    // the failing call, and not once close has been tried, because it closes fd itself.
    auto fail = [&](const std::string& why) {
        const int err = errno;
        if (error) *error = Errno(why, tmp, err);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    // mkostemp creates the file as 0600; fchmod sets the requested bits exactly, unaffected by the
    // umask.
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail("cannot set the mode of");
    size_t done = 0;
    while (done < data.size()) {
        // A write may take fewer bytes than asked: if 4 of 10 are accepted, done becomes 4 and the
        // next round offers the remaining 6.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write");
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the real name
    // pointing at incomplete contents.
    if (::fsync(fd) != 0) return fail("cannot sync");
    if (::close(fd) != 0) {
        if (error) *error = Errno("cannot close", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    if (hooks && hooks->beforeRename && !hooks->beforeRename()) {
        if (error) *error = "stopped before replacing " + path;
        return false; // the temp file stays, as after a crash
    }
    // The temporary sits in the same folder as the target, which lets rename swap it in as a
    // single step.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = Errno("cannot replace", path);
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::string& path, std::string* error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        // The empty text lets callers tell a missing file from one that exists but cannot be read.
        if (error) error->clear();
        return std::nullopt;
    }
    if (std::filesystem::is_directory(status)) {
        if (error) *error = path + " is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = Errno("cannot open", path);
        return std::nullopt;
    }
    std::ostringstream ss;
    // Copying an empty file sets the fail bit on ss, not the bad bit on in, so the result is an
    // empty string rather than nullopt.
    ss << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    return ss.str();
}

bool AtomicFile::IsTempName(const std::string& fileName) {
    const size_t at = fileName.rfind(kTempMark);
    // "a.tmp-Ab12Cd" matches: the mark is at 1, and 1 + 5 + 6 equals the length, 12. A name that
    // begins with its last mark is refused.
    return at != std::string::npos && at > 0 && fileName.size() == at + std::strlen(kTempMark) + kTempRandom;
}

int AtomicFile::RemoveStrayTemps(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    // A folder that cannot be opened gives an empty loop and a count of 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError) || !IsTempName(entry.path().filename().string())) continue;
        std::error_code removeError;
        if (std::filesystem::remove(entry.path(), removeError)) ++removed;
    }
    return removed;
}

std::string AtomicFile::AsideStamp() {
    const std::time_t seconds = static_cast<std::time_t>(Clock::UtcNowMicros() / 1000000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string AtomicFile::AsidePath(const std::string& path, const std::string& kind) {
    const std::string base = path + "." + kind + "." + AsideStamp();
    std::string candidate = base;
    std::error_code ec;
    // Stamps have one-second resolution, so two copies within a second collide; the second gets
    // "-2", the next "-3".
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::optional<std::string> AtomicFile::WriteAside(const std::string& path, const std::string& kind,
                                                  std::string_view data, std::string* error) {
    const std::string target = AsidePath(path, kind);
    if (!Write(target, data, error)) return std::nullopt;
    return target;
}

} // namespace engine
