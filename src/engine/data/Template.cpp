/*
 * Loads JSON node trees as immutable, shared templates and builds scene objects from them. Load
 * keeps one parsed template per file in a process-wide cache guarded by a mutex, while templates
 * made from memory or text bypass it. Every way of instantiating, and Check too, runs through
 * Build, which assembles the tree under an inactive staging object and either moves the root out
 * to wake it or throws it all away. Problems are collected in a list that is handed to the caller
 * or logged.
 */
#include "engine/data/Template.h"

#include <map>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/NodeBuilder.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {
// Parsed templates by full file path (so a different assets folder never sees another's entries).
struct TemplateCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Template>> byFile;
};
// A function-local static is created on first use, and the language makes that first use
// thread-safe.
TemplateCache& Cache() {
    static TemplateCache c;
    return c;
}
} // namespace

Template::Template(Json root, std::string file, std::string resourcePath)
    : mRoot(std::move(root)), mFile(std::move(file)), mResourcePath(std::move(resourcePath)) {}

// Failures are not stored, so a later call tries again. *error is written only on failure.
std::shared_ptr<const Template> Template::Load(const std::string& resourcePath, std::string* error) {
    const std::string key = Resources::FilePath(resourcePath);
    {
        TemplateCache& c = Cache();
        std::lock_guard lock(c.mutex);
        if (auto it = c.byFile.find(key); it != c.byFile.end()) return it->second;
    }
    // The lock is not held while reading. Two threads may both parse the same file; the later one
    // replaces the cache entry, and each caller's pointer stays valid.
    std::string loadError;
    auto json = Resources::LoadJson(resourcePath, &loadError);
    if (!json) {
        if (error) *error = loadError;
        return nullptr;
    }
    auto t = std::make_shared<const Template>(std::move(*json), Resources::DisplayPath(resourcePath), resourcePath);
    TemplateCache& c = Cache();
    std::lock_guard lock(c.mutex);
    c.byFile[key] = t;
    return t;
}

// The empty resource path makes DefaultName() fall back to "GameObject".
std::shared_ptr<const Template> Template::FromJson(Json root, std::string file) {
    return std::make_shared<const Template>(std::move(root), std::move(file), std::string());
}

std::shared_ptr<const Template> Template::FromText(std::string_view text, std::string file, std::string* error) {
    Json j;
    std::string parseError;
    if (!ParseJson(text, j, &parseError)) {
        if (error) *error = file + ": " + parseError;
        return nullptr;
    }
    return FromJson(std::move(j), std::move(file));
}

// Templates still held elsewhere survive. The next Load goes back to Resources::LoadJson, which
// has a cache of its own.
void Template::ClearCache() {
    TemplateCache& c = Cache();
    std::lock_guard lock(c.mutex);
    c.byFile.clear();
}

GameObject* Template::InstantiateResource(const std::string& resourcePath, GameObject* parent,
                                          std::vector<TemplateError>* errors) {
    std::string error;
    auto t = Load(resourcePath, &error);
    if (!t) {
        // A failed load is reported against the root, "$", since there is no node to point at.
        if (errors) errors->push_back({Resources::DisplayPath(resourcePath), "$", error});
        return nullptr;
    }
    return t->Instantiate(parent, errors);
}

// "UI/Popup/MessagePopup" gives "MessagePopup".
std::string Template::DefaultName() const {
    if (mResourcePath.empty()) return "GameObject";
    size_t slash = mResourcePath.rfind('/');
    return slash == std::string::npos ? mResourcePath : mResourcePath.substr(slash + 1);
}

GameObject* Template::Instantiate(GameObject* parent, std::vector<TemplateError>* errors) const {
    // Errors are gathered locally first, so entries already in the caller's list are neither
    // logged nor disturbed.
    std::vector<TemplateError> found;
    GameObject* root = Build(parent, nullptr, false, found);
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    else LogTemplateErrors(found);
    return root;
}

GameObject* Template::InstantiateInScene(Scene* scene, std::vector<TemplateError>* errors) const {
    std::vector<TemplateError> found;
    GameObject* root = Build(nullptr, scene, false, found);
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    else LogTemplateErrors(found);
    return root;
}

std::vector<TemplateError> Template::Check() const {
    std::vector<TemplateError> found;
    Build(nullptr, nullptr, true, found);
    return found;
}

// Returns null for a dry run as well as for failure, so Check relies on the error list alone.
GameObject* Template::Build(GameObject* parent, Scene* scene, bool dryRun, std::vector<TemplateError>& errors) const {
    Engine* engine = Engine::Current();
    if (!engine) {
        errors.push_back({mFile, "$", "no running engine to instantiate in"});
        return nullptr;
    }
    // An explicit scene wins, then the parent's, then the active one; InstantiateInScene with a
    // null scene therefore builds in the active scene.
    if (!scene) scene = parent ? parent->GetScene() : engine->ActiveScene();
    GameObject* staging = GameObject::CreateInScene("[template staging]", scene);
    staging->SetActive(false);

    NodeBuilder builder(errors);
    builder.BeginFile(mFile, mResourcePath);
    GameObject* root = builder.BuildRoot(mRoot, "$", staging, DefaultName());
    builder.EndFile();
    // Runs once the whole tree exists, so a component can refer to a node further down the file.
    builder.ResolveRefs();

    // Destroying the staging object also removes whatever was built under it, before any of it
    // could wake.
    if (dryRun || !root) {
        engine->DestroyImmediate(staging);
        return nullptr;
    }
    // Moving the finished tree out of the staging object is what wakes it.
    root->SetParent(parent, false);
    engine->DestroyImmediate(staging);
    return root;
}

bool LogTemplateErrors(const std::vector<TemplateError>& errors) {
    for (const auto& e : errors) Log::Error(e.Text());
    return errors.empty();
}

} // namespace engine
