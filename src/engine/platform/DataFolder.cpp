/*
 * Picks the folder the game writes to and creates it on demand. DesktopPath tries the override,
 * then the environment, then the password database, and passes each result through the constructor
 * so that all of them are trimmed alike. Ensure is the part that touches the disk.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace engine {

// "/data//" becomes "/data"; the size check keeps a lone "/" from becoming empty.
DataFolder::DataFolder(std::string path) : mPath(std::move(path)) {
    while (mPath.size() > 1 && mPath.back() == '/') mPath.pop_back();
}

std::string DataFolder::DesktopPath(const std::string& overrideDir, const std::string& app, const EnvLookup& env) {
    if (!overrideDir.empty()) return DataFolder(overrideDir).Path();
    auto lookup = [&](const char* name) -> std::string {
        const char* v = env ? env(name) : std::getenv(name);
        return v ? std::string(v) : std::string();
    };
    std::string xdg = lookup("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return DataFolder((fs::path(xdg) / app).string()).Path();
    std::string home = lookup("HOME");
    // Skipped when a lookup was passed in, so the result then depends on that lookup alone and not
    // on the real account.
    if (home.empty() && !env) {
        // No $HOME (a service account): ask the password database.
        std::vector<char> buf(16384);
        passwd pw{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) home = found->pw_dir;
    }
    if (home.empty()) home = ".";
    return DataFolder((fs::path(home) / ".local" / "share" / app).string()).Path();
}

bool DataFolder::Ensure(std::string* error) const {
    std::error_code ec;
    if (fs::is_directory(mPath, ec)) return true;
    const char* const hint = "; choose another with --data-dir";
    if (fs::exists(mPath, ec)) {
        if (error) *error = "the data folder " + mPath + " is a file, not a folder" + hint;
        return false;
    }
    fs::create_directories(mPath, ec);
    if (ec) {
        if (error) *error = "the data folder " + mPath + " cannot be made (" + ec.message() + ")" + hint;
        return false;
    }
    // Reached only for a folder that was missing, so the permissions of an existing one stay as
    // they are.
    fs::permissions(mPath, fs::perms::owner_all, fs::perm_options::replace, ec);
    return true;
}

} // namespace engine
