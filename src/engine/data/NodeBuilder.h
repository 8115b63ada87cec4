#pragma once
// Builds scene objects from template nodes (the node format is documented in Template.h). Used by Template
// and SceneManager; game code instantiates through those.
//
// Everything is built under an inactive staging object, so no lifecycle call runs until the caller moves the
// finished roots to their place: by then every field and reference is set.
#include <memory>
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.h"

namespace engine {

class NodeBuilder {
public:
    explicit NodeBuilder(std::vector<TemplateError>& errors) : mErrors(errors) {}
    NodeBuilder(const NodeBuilder&) = delete;
    NodeBuilder& operator=(const NodeBuilder&) = delete;

    // Starts a file: its root nodes built with BuildRoot share one scope for "/..." paths. `resourcePath` (may
    // be empty) guards against a template nesting itself.
    void BeginFile(const std::string& file, const std::string& resourcePath);
    void EndFile();

    // Builds one root node of the current file under `parent`; nullptr when the node is not an object.
    GameObject* BuildRoot(const Json& node, const std::string& jsonPath, GameObject* parent, const std::string& defaultName);

    // Resolves every reference recorded so far; call once the whole tree is built.
    void ResolveRefs();

private:
    struct Scope {
        std::vector<GameObject*> roots;
    };
    struct FileFrame {
        const std::string* file;
        std::string resourcePath;
        Scope* scope;
    };
    struct PendingRef {
        std::string file;
        std::string jsonPath;
        std::string path;
        GameObject* base;
        Scope* scope;
        RefBinder binder;
    };
    struct Context {
        const std::string* file;
        GameObject* base; // root of the template (or scene root) the node belongs to
        Scope* scope;
    };

    GameObject* BuildNode(const Json& node, const Context& ctx, const std::string& jsonPath, GameObject* parent,
                          const std::string& defaultName, int depth);
    GameObject* BuildNested(const Json& node, const Context& ctx, const std::string& jsonPath, GameObject* parent, int depth);
    void ApplyNode(GameObject* obj, const Json& node, const Context& ctx, const std::string& jsonPath, int depth);
    void AddComponents(GameObject* obj, const Json& list, const Context& ctx, const std::string& jsonPath);
    void ApplyTransform(GameObject* obj, const Json& t, const Context& ctx, const std::string& jsonPath);
    GameObject* Resolve(const PendingRef& ref, std::string& componentType, std::string& error) const;
    void Error(const std::string& file, const std::string& path, const std::string& message) {
        mErrors.push_back({file, path, message});
    }

    std::vector<TemplateError>& mErrors;
    std::vector<std::unique_ptr<Scope>> mScopes;
    std::vector<std::unique_ptr<std::string>> mFiles; // stable storage for file labels
    std::vector<FileFrame> mFileStack;
    std::vector<PendingRef> mRefs;
};

} // namespace engine
