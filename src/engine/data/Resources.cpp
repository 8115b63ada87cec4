/*
 * Finds and reads files below one assets folder and keeps parsed JSON in memory by resource path.
 * Callers name a resource without its extension, so maps/town stands for maps/town.json under the
 * root. The root, the cache and the mutex guarding them are shared by the whole process. The root
 * is fixed on first use unless SetRoot sets it, and changing it empties the cache.
 */
#include "engine/data/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"

#ifndef KF_DEFAULT_ASSETS_DIR
#define KF_DEFAULT_ASSETS_DIR "assets"
#endif

namespace fs = std::filesystem;

namespace engine {

namespace {
struct ResourceState {
    std::mutex mutex;
    std::string root;
    // Kept apart from root so that an empty string given to SetRoot still counts as a choice.
    bool rootSet = false;
    std::unordered_map<std::string, Json> cache;
};

ResourceState& ResourcesSlot() {
    // Created on first call, so it also works when used during static initialisation elsewhere.
    static ResourceState s;
    return s;
}

bool SafeRelative(const std::string& path) {
    // Resource paths come from data; they must stay inside the assets folder.
    if (path.empty() || path.front() == '/') return false;
    // Compares whole path parts, so a/../b is refused while a..b passes.
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}
} // namespace

void Resources::SetRoot(const std::string& root) {
    ResourceState& s = ResourcesSlot();
    std::lock_guard lock(s.mutex);
    s.root = root;
    s.rootSet = true;
    // Cached entries are keyed by resource path alone and would otherwise still answer with files
    // from the old root.
    s.cache.clear();
}

const std::string& Resources::Root() {
    ResourceState& s = ResourcesSlot();
    std::lock_guard lock(s.mutex);
    if (!s.rootSet) {
        const char* env = std::getenv("KF_ASSETS_DIR");
        // A variable that is set but empty counts as not set. After this, later changes to the
        // environment have no effect.
        s.root = (env && *env) ? env : KF_DEFAULT_ASSETS_DIR;
        s.rootSet = true;
    }
    return s.root;
}

std::string Resources::FilePath(const std::string& resourcePath) {
    return (fs::path(Root()) / (resourcePath + ".json")).string();
}

std::string Resources::DisplayPath(const std::string& resourcePath) {
    fs::path root = fs::path(Root()).lexically_normal();
    // A root written as data/assets/ has no file name after its last slash; stepping to the parent
    // gives data/assets, so the label starts with assets.
    if (!root.has_filename()) root = root.parent_path();
    return (root.filename() / (resourcePath + ".json")).generic_string();
}

bool Resources::Exists(const std::string& resourcePath) {
    std::error_code ec;
    return SafeRelative(resourcePath) && fs::is_regular_file(FilePath(resourcePath), ec);
}

std::optional<std::string> Resources::LoadText(const std::string& relativeFile) {
    if (!SafeRelative(relativeFile)) return std::nullopt;
    std::error_code ec;
    if (fs::is_directory(fs::path(Root()) / relativeFile, ec)) return std::nullopt; // opens, but reads as nothing
    std::ifstream in(fs::path(Root()) / relativeFile, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<Json> Resources::LoadJson(const std::string& resourcePath, std::vector<std::string>& errors) {
    std::string error;
    auto json = LoadJson(resourcePath, &error);
    if (!json) errors.push_back(error.empty() ? FilePath(resourcePath) + ": cannot be read" : error);
    return json;
}

std::optional<Json> Resources::LoadJson(const std::string& resourcePath, std::string* error) {
    ResourceState& s = ResourcesSlot();
    {
        // The lock ends with this block because LoadText and FilePath call Root(), which takes the
        // same non-recursive mutex. Paths reach the cache only after passing the check below, so a
        // hit can skip it.
        std::lock_guard lock(s.mutex);
        auto it = s.cache.find(resourcePath);
        if (it != s.cache.end()) return it->second;
    }
    if (!SafeRelative(resourcePath)) {
        std::string msg = "resource path '" + resourcePath + "' leaves the assets folder";
        Log::Error(msg);
        if (error) *error = msg;
        return std::nullopt;
    }
    auto text = LoadText(resourcePath + ".json");
    // LoadText gives no reason for a failure, so a folder is told apart from a missing file here.
    // Failures are not cached, and a later call tries the disk again.
    if (!text) {
        std::error_code ec;
        if (fs::is_directory(FilePath(resourcePath), ec)) {
            std::string msg = FilePath(resourcePath) + ": a folder where the JSON file of '" + resourcePath + "' should be";
            Log::Error(msg);
            if (error) *error = msg;
            return std::nullopt;
        }
        std::string msg = "missing resource '" + resourcePath + "' (" + FilePath(resourcePath) + ")";
        Log::Warning(msg);
        if (error) *error = msg;
        return std::nullopt;
    }
    Json j;
    std::string parseError;
    if (!ParseJson(*text, j, &parseError)) {
        std::string msg = FilePath(resourcePath) + ": " + parseError;
        Log::Error(msg);
        if (error) *error = msg;
        return std::nullopt;
    }
    std::lock_guard lock(s.mutex);
    // Two threads may both parse the same file; the later store simply replaces the earlier. The
    // caller gets its own copy, so editing it leaves the cache alone.
    s.cache[resourcePath] = j;
    return j;
}

std::vector<std::string> Resources::List(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path dir = fs::path(Root()) / folder;
    // A missing folder sets ec and gives an empty list instead of throwing. Subfolders are not
    // entered.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json")
            out.push_back((fs::path(folder) / it->path().stem()).generic_string());
    }
    // Directory order is unspecified, so sorting keeps results repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> Resources::ListAll() {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path root(Root());
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            // Drops the root and the extension: assets/maps/town.json becomes maps/town, the form
            // LoadJson takes.
            fs::path rel = fs::relative(it->path(), root, ec);
            out.push_back((rel.parent_path() / rel.stem()).generic_string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

void Resources::ClearCache() {
    ResourceState& s = ResourcesSlot();
    std::lock_guard lock(s.mutex);
    s.cache.clear();
}

} // namespace engine
