#pragma once
// Whole-file writes that never leave a half-written file under the real name: the data goes to a temporary
// file of a name of its own ("<path>.tmp-XXXXXX", so two writers never share one), is flushed and synced,
// then renamed over the old file (and the folder synced). A crash at any point leaves either the old file or
// the new one, and at worst a stray temporary (RemoveStrayTemps clears them while the folder is locked).
//
// Files kept aside (damaged, unreadable, about to be repaired) are all named "<path>.<kind>.<UTC time>" with
// the time in ISO 8601 ("prefs.json.damaged.2024-06-01T12:00:00Z"), "-2", "-3" ... added when taken.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    struct Hooks {
        // Runs after the temp file is complete and synced, before the rename. Returning false stops there,
        // as if the process died at that moment (tests).
        std::function<bool()> beforeRename;
    };

    // mode: the new file's permission bits.
    static bool Write(const std::string& path, std::string_view data, std::string* error = nullptr,
                      const Hooks* hooks = nullptr, unsigned mode = 0600);
    // The whole file, or nullopt (*error says why; a missing file gives an empty *error; a folder where the
    // file should be says so).
    static std::optional<std::string> Read(const std::string& path, std::string* error = nullptr);
    // Every temporary name of path starts with this.
    static std::string TempPrefix(const std::string& path) { return path + ".tmp-"; }
    static bool IsTempName(const std::string& fileName);
    // Deletes the temporaries a crashed writer left in the folder; how many.
    static int RemoveStrayTemps(const std::string& folder);

    // The time part of the names of files kept aside: the wall clock's UTC time, "YYYY-MM-DDTHH:MM:SSZ".
    static std::string AsideStamp();
    // A free name "<path>.<kind>.<AsideStamp>".
    static std::string AsidePath(const std::string& path, const std::string& kind);
    // Writes data to a new file under AsidePath; its path, or nullopt and *error.
    static std::optional<std::string> WriteAside(const std::string& path, const std::string& kind,
                                                 std::string_view data, std::string* error = nullptr);
};

} // namespace engine
