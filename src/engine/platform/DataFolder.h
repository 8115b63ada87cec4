#pragma once
// The folder the game writes to: saves, preferences, settings, the log, notification and analytics records.
// On the desktop: --data-dir when given, else $XDG_DATA_HOME/kfight/, else ~/.local/share/kfight/.
// Tests construct it on a temporary folder.
#include <functional>
#include <string>

namespace engine {

class DataFolder {
public:
    using EnvLookup = std::function<const char*(const char*)>;

    explicit DataFolder(std::string path);

    // The desktop folder for `app`. A relative $XDG_DATA_HOME is ignored, as the XDG rules ask.
    static std::string DesktopPath(const std::string& overrideDir = "", const std::string& app = "kfight",
                                   const EnvLookup& env = nullptr);

    // The folder, without a trailing "/".
    const std::string& Path() const { return mPath; }
    // The folder followed by "/", as save paths are built.
    std::string SavePath() const { return mPath + "/"; }
    // A file directly in the folder.
    std::string File(const std::string& name) const { return mPath + "/" + name; }

    // Creates the folder (owner-only access when new). False and *error when it cannot.
    bool Ensure(std::string* error = nullptr) const;

private:
    std::string mPath;
};

} // namespace engine
