/*
 * Turns JSON nodes into a tree of GameObjects and gathers problems in a shared error list instead
 * of stopping at the first. BuildRoot starts the recursion: BuildNode creates an object or, for a
 * node with a template key, lets BuildNested build the other file's root, and ApplyNode then
 * applies the node's keys and builds its children. The file stack supplies error labels and the
 * scope for paths starting with a slash. References are only recorded while building, so
 * ResolveRefs must run after the last root, while the objects still exist.
 */
#include "engine/data/NodeBuilder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/data/Template.h"

namespace engine {

namespace {
// Compared with the stack size before a template is pushed: inside one outer file, 16 templates
// can be open at once and the 17th is refused.
constexpr int kMaxNesting = 16;

// Must list each key read by BuildNode and ApplyNode; a handled key absent here would still apply,
// yet be reported as unknown.
const char* const kNodeKeys[] = {"name", "tag", "layer", "active", "transform", "components", "children", "template"};

bool IsNodeKey(const std::string& key) {
    return std::any_of(std::begin(kNodeKeys), std::end(kNodeKeys), [&](const char* k) { return key == k; });
}
} // namespace

// Label and scope are heap-allocated because contexts and pending references keep raw pointers to
// them: the vectors may grow during nested loads, and the scope must outlive its frame until
// ResolveRefs.
void NodeBuilder::BeginFile(const std::string& file, const std::string& resourcePath) {
    mFiles.push_back(std::make_unique<std::string>(file));
    mScopes.push_back(std::make_unique<Scope>());
    mFileStack.push_back({mFiles.back().get(), resourcePath, mScopes.back().get()});
}

void NodeBuilder::EndFile() {
    if (!mFileStack.empty()) mFileStack.pop_back();
}

GameObject* NodeBuilder::BuildRoot(const Json& node, const std::string& jsonPath, GameObject* parent,
                                   const std::string& defaultName) {
    // This frame stays on the stack, so later BuildRoot calls share its scope. Its empty resource
    // path keeps it out of the cycle check.
    if (mFileStack.empty()) BeginFile("<memory>", "");
    Context ctx{mFileStack.back().file, nullptr, mFileStack.back().scope};
    GameObject* root = BuildNode(node, ctx, jsonPath, parent, defaultName, 0);
    if (root) ctx.scope->roots.push_back(root);
    return root;
}

GameObject* NodeBuilder::BuildNode(const Json& node, const Context& ctx, const std::string& jsonPath, GameObject* parent,
                                   const std::string& defaultName, int depth) {
    if (!node.is_object()) {
        Error(*ctx.file, jsonPath, std::string("expected an object, got ") + JsonTypeName(node));
        return nullptr;
    }
    // Bounds the recursion. Depth grows by one per child level and per template entered, and
    // carries over between files; 256 is accepted, 257 refused.
    if (depth > 256) {
        Error(*ctx.file, jsonPath, "nodes nested too deeply");
        return nullptr;
    }
    if (node.contains("template")) return BuildNested(node, ctx, jsonPath, parent, depth);

    GameObject* obj = GameObject::Create(defaultName, parent);
    // Copied because siblings share ctx. An object built without a base becomes the base for
    // itself and its descendants.
    Context own = ctx;
    if (!own.base) own.base = obj;
    ApplyNode(obj, node, own, jsonPath, depth);
    return obj;
}

GameObject* NodeBuilder::BuildNested(const Json& node, const Context& ctx, const std::string& jsonPath, GameObject* parent,
                                     int depth) {
    const Json& ref = node["template"];
    const std::string refPath = jsonPath + ".template";
    if (!ref.is_string()) {
        Error(*ctx.file, refPath, std::string("expected a resource path, got ") + JsonTypeName(ref));
        return nullptr;
    }
    const std::string resource = ref.get<std::string>();
    // Searches the files still open. If A includes B and B includes A, the stack holds A and B
    // when A is requested again, so it is refused. Using a template twice side by side works,
    // because EndFile has popped it by then.
    const bool cycle = std::any_of(mFileStack.begin(), mFileStack.end(),
                                   [&](const FileFrame& f) { return !f.resourcePath.empty() && f.resourcePath == resource; });
    if (cycle) {
        Error(*ctx.file, refPath, "template '" + resource + "' includes itself");
        return nullptr;
    }
    if (static_cast<int>(mFileStack.size()) > kMaxNesting) {
        Error(*ctx.file, refPath, "templates nested too deeply");
        return nullptr;
    }
    std::string loadError;
    auto nested = Template::Load(resource, &loadError);
    if (!nested) {
        Error(*ctx.file, refPath, "cannot load template '" + resource + "': " + loadError);
        return nullptr;
    }

    BeginFile(nested->File(), nested->ResourcePath());
    // The null base makes the nested root the base for references written inside the template,
    // wherever it is placed.
    Context inner{mFileStack.back().file, nullptr, mFileStack.back().scope};
    GameObject* obj = BuildNode(nested->Root(), inner, "$", parent, nested->DefaultName(), depth + 1);
    if (obj) inner.scope->roots.push_back(obj);
    EndFile();
    if (!obj) return nullptr;

    // The outer node's keys apply on the nested root, in the outer file's scope.
    Context outer = ctx;
    // If the template node is itself a root, the nested root doubles as the outer base; otherwise
    // the outer file's root object stays the base.
    if (!outer.base) outer.base = obj;
    // Runs after the template's own keys, so an outer name, tag or layer wins, while listed
    // components and children are created anew, not matched with existing ones.
    ApplyNode(obj, node, outer, jsonPath, depth);
    return obj;
}

// Keys apply in the fixed order below, not in file order. A bad value is reported and skipped, and
// the remaining keys still apply.
void NodeBuilder::ApplyNode(GameObject* obj, const Json& node, const Context& ctx, const std::string& jsonPath, int depth) {
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!IsNodeKey(it.key())) Error(*ctx.file, jsonPath + "." + it.key(), "unknown key");

    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string()) obj->SetName(it->get<std::string>());
        else Error(*ctx.file, jsonPath + ".name", std::string("expected a string, got ") + JsonTypeName(*it));
    }
    if (auto it = node.find("tag"); it != node.end()) {
        if (it->is_string()) obj->SetTag(it->get<std::string>());
        else Error(*ctx.file, jsonPath + ".tag", std::string("expected a string, got ") + JsonTypeName(*it));
    }
    if (auto it = node.find("layer"); it != node.end()) {
        if (it->is_string()) {
            int layer = Layers::NameToLayer(it->get<std::string>());
            if (layer < 0) Error(*ctx.file, jsonPath + ".layer", "unknown layer '" + it->get<std::string>() + "'");
            else obj->SetLayer(layer);
        } else if (it->is_number_integer()) {
            // Read as 64 bits before the range check: 4294967297 narrowed to int first would
            // become 1 and pass as a valid layer.
            int64_t layer = it->get<int64_t>();
            if (layer < 0 || layer >= Layers::kCount) Error(*ctx.file, jsonPath + ".layer", "layer out of range 0-31");
            else obj->SetLayer(static_cast<int>(layer));
        } else {
            Error(*ctx.file, jsonPath + ".layer", std::string("expected a layer name, got ") + JsonTypeName(*it));
        }
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean()) obj->SetActive(it->get<bool>());
        else Error(*ctx.file, jsonPath + ".active", std::string("expected true or false, got ") + JsonTypeName(*it));
    }
    if (auto it = node.find("transform"); it != node.end()) ApplyTransform(obj, *it, ctx, jsonPath + ".transform");
    if (auto it = node.find("components"); it != node.end()) AddComponents(obj, *it, ctx, jsonPath + ".components");
    if (auto it = node.find("children"); it != node.end()) {
        const std::string childrenPath = jsonPath + ".children";
        if (!it->is_array()) {
            Error(*ctx.file, childrenPath, std::string("expected an array, got ") + JsonTypeName(*it));
        } else {
            for (size_t i = 0; i < it->size(); ++i)
                BuildNode((*it)[i], ctx, childrenPath + "[" + std::to_string(i) + "]", obj, "GameObject", depth + 1);
        }
    }
}

void NodeBuilder::ApplyTransform(GameObject* obj, const Json& t, const Context& ctx, const std::string& jsonPath) {
    if (!t.is_object()) {
        Error(*ctx.file, jsonPath, std::string("expected an object, got ") + JsonTypeName(t));
        return;
    }
    Transform& tr = obj->GetTransform();
    for (auto it = t.begin(); it != t.end(); ++it) {
        const std::string& key = it.key();
        if (key != "position" && key != "rotation" && key != "scale") {
            Error(*ctx.file, jsonPath + "." + key, "unknown key");
            continue;
        }
        // Starts from the current value, so a component that ReadJson left untouched would keep
        // it; rotation starts from zero instead.
        glm::vec3 v = key == "position" ? tr.LocalPosition() : key == "scale" ? tr.LocalScale() : tr.LocalEulerAngles();
        if (key == "rotation") v = glm::vec3(0.0f);
        JsonReader r(jsonPath + "." + key);
        if (!ReadJson(*it, v, r)) {
            Error(*ctx.file, r.Error()->path, r.Error()->message);
            continue;
        }
        if (key == "position") tr.SetLocalPosition(v);
        else if (key == "scale") tr.SetLocalScale(v);
        else tr.SetLocalEulerAngles(v);
    }
}

void NodeBuilder::AddComponents(GameObject* obj, const Json& list, const Context& ctx, const std::string& jsonPath) {
    if (!list.is_array()) {
        Error(*ctx.file, jsonPath, std::string("expected an array, got ") + JsonTypeName(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string path = jsonPath + "[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            Error(*ctx.file, path, std::string("expected an object, got ") + JsonTypeName(entry));
            continue;
        }
        auto typeIt = entry.find("type");
        if (typeIt == entry.end() || !typeIt->is_string()) {
            Error(*ctx.file, path + ".type", "a component needs a type name");
            continue;
        }
        const ComponentType* type = ComponentRegistry::Find(typeIt->get<std::string>());
        if (!type) {
            Error(*ctx.file, path + ".type", "unknown component type '" + typeIt->get<std::string>() + "'");
            continue;
        }
        std::shared_ptr<Component> component = type->create();
        // A wrong enabled value is reported, but the component is still attached in the state it
        // was created with.
        if (auto en = entry.find("enabled"); en != entry.end()) {
            if (en->is_boolean()) component->SetEnabled(en->get<bool>());
            else Error(*ctx.file, path + ".enabled", std::string("expected true or false, got ") + JsonTypeName(*en));
        }
        FieldReadContext fctx;
        fctx.file = *ctx.file;
        fctx.errors = &mErrors;
        GameObject* base = ctx.base;
        Scope* scope = ctx.scope;
        const std::string* file = ctx.file;
        // Recording instead of resolving lets a component refer to an object built later, such as
        // a following sibling. The pointers are copied because ctx refers to a caller's local,
        // while label and scope live as long as the builder.
        fctx.deferRef = [this, base, scope, file](const std::string& refPath, const std::string& jp, RefBinder binder) {
            mRefs.push_back({*file, jp, refPath, base, scope, std::move(binder)});
        };
        // Fields are read before AttachComponent, so the object receives a component that is
        // already filled in.
        type->readFields(*component, entry, path, fctx);
        obj->AttachComponent(std::move(component));
    }
}

// Splits off an optional component name after the last colon, then looks up the object.
// "Arm/Hand:Sprite" gives path Arm/Hand and component Sprite; ":Sprite" leaves an empty path,
// meaning the base itself. The component name is only passed back, for the binder to use.
GameObject* NodeBuilder::Resolve(const PendingRef& ref, std::string& componentType, std::string& error) const {
    std::string path = ref.path;
    componentType.clear();
    if (size_t colon = path.rfind(':'); colon != std::string::npos) {
        componentType = path.substr(colon + 1);
        path.resize(colon);
        if (componentType.empty()) {
            error = "a path ending in ':' names no component";
            return nullptr;
        }
    }
    if (!path.empty() && path.front() == '/') {
        // For /A/B the root name is A, and B is searched below it. Roots may share a name, so a
        // miss under one moves on to the next.
        std::string rest = path.substr(1);
        size_t slash = rest.find('/');
        std::string first = rest.substr(0, slash);
        for (GameObject* root : ref.scope->roots) {
            if (root->Name() != first) continue;
            if (slash == std::string::npos) return root;
            if (GameObject* found = root->Find(rest.substr(slash + 1))) return found;
        }
        error = "unresolved path '" + ref.path + "'";
        return nullptr;
    }
    if (!ref.base) {
        error = "unresolved path '" + ref.path + "'";
        return nullptr;
    }
    if (path.empty() || path == ".") return ref.base;
    if (GameObject* found = ref.base->Find(path)) return found;
    error = "unresolved path '" + ref.path + "'";
    return nullptr;
}

void NodeBuilder::ResolveRefs() {
    // Taking the list out first keeps this loop undisturbed if a binder records another reference,
    // and a second call does not bind the same ones again.
    auto refs = std::move(mRefs);
    mRefs.clear();
    for (const PendingRef& ref : refs) {
        std::string componentType, error;
        GameObject* target = Resolve(ref, componentType, error);
        if (!target) {
            Error(ref.file, ref.jsonPath, error);
            continue;
        }
        std::string bindError = ref.binder(target, componentType);
        if (!bindError.empty()) Error(ref.file, ref.jsonPath, "'" + ref.path + "': " + bindError);
    }
}

} // namespace engine
