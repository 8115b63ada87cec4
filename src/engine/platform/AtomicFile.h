#pragma once
// Whole-file writes that never leave a half-written file under the real name: the data goes to "<path>.tmp",
// is flushed and synced, then renamed over the old file (and the folder synced). A crash at any point leaves
// either the old file or the new one.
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

    static bool Write(const std::string& path, std::string_view data, std::string* error = nullptr,
                      const Hooks* hooks = nullptr);
    // The whole file, or nullopt (*error says why; a missing file gives an empty *error).
    static std::optional<std::string> Read(const std::string& path, std::string* error = nullptr);
    static std::string TempPath(const std::string& path) { return path + ".tmp"; }
};

} // namespace engine
