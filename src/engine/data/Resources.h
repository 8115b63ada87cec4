#pragma once
// Content loads by path from the assets folder: "DataTable/ConfigMap" is assets/DataTable/ConfigMap.json.
// A missing resource gives nullopt and a warning; a file that does not parse gives nullopt and an error
// naming the file. Parsed files are cached by path (content is read-only while the game runs).
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace engine {

class Resources {
public:
    // The assets folder; defaults to $KF_ASSETS_DIR, else the folder the build was configured with.
    static void SetRoot(const std::string& root);
    static const std::string& Root();

    // Full file path of a resource path ("DataTable/ConfigMap" -> <root>/DataTable/ConfigMap.json).
    static std::string FilePath(const std::string& resourcePath);
    static bool Exists(const std::string& resourcePath);
    // How errors name a resource's file: the assets folder's own name, then the file
    // ("assets/UI/Popup/MessagePopup.json").
    static std::string DisplayPath(const std::string& resourcePath);

    // Parsed JSON of a resource (comments allowed), cached. *error (if given) receives the reason on failure.
    static std::optional<Json> LoadJson(const std::string& resourcePath, std::string* error = nullptr);
    // The same for asset checks: on failure the reason is appended to errors ("<file>: cannot be read" when
    // there is none).
    static std::optional<Json> LoadJson(const std::string& resourcePath, std::vector<std::string>& errors);
    // Raw text of any file under the root (relative path with extension), or nullopt.
    static std::optional<std::string> LoadText(const std::string& relativeFile);

    // Resource paths (no extension) of the .json files directly in a folder ("DataTable"), sorted.
    static std::vector<std::string> List(const std::string& folder);
    // Every .json resource under the root, sorted.
    static std::vector<std::string> ListAll();

    static void ClearCache();
};

} // namespace engine
