/*
 * Keeps the scene tree consistent: the lists in parents and scenes own the objects through
 * shared_ptr, while the pointers back to parent and scene are raw. Changes of shape or activity
 * call TouchStructure, which raises the version counters up to the root so that flattened copies
 * notice. ActiveInHierarchy is a stored result; SetActive and SetParent end by pushing it down
 * through UpdateActiveInHierarchy, which also has the engine activate or deactivate the
 * components.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// Sets mActiveInHierarchy directly, since a new object has no components or children to notify. A
// child of an inactive parent starts inactive.
GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    Engine& e = Engine::I();
    auto o = std::make_shared<GameObject>(name);
    GameObject* raw = o.get();
    if (parent) {
        raw->mParent = parent;
        raw->mScene = parent->mScene;
        parent->mChildren.push_back(std::move(o));
        raw->mActiveInHierarchy = parent->mActiveInHierarchy;
    } else {
        Scene* scene = e.ActiveScene();
        raw->mScene = scene;
        scene->mRoots.push_back(std::move(o));
        raw->mActiveInHierarchy = true;
    }
    raw->TouchStructure();
    return raw;
}

// A null scene falls back to a root of the active scene.
GameObject* GameObject::CreateInScene(const std::string& name, Scene* scene) {
    if (!scene) return Create(name);
    auto o = std::make_shared<GameObject>(name);
    GameObject* raw = o.get();
    raw->mScene = scene;
    raw->mActiveInHierarchy = true;
    scene->mRoots.push_back(std::move(o));
    raw->TouchStructure();
    return raw;
}

GameObject::GameObject(std::string name) : mName(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer ", layer, " out of range 0-31 on '", mName, "'");
        return;
    }
    mLayer = layer;
}

// An out of range layer changes nothing, but logs one error per object in the subtree.
void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto& c : mChildren) c->SetLayerRecursively(layer);
}

// Under an inactive parent only the own flag changes; the object becomes active in the hierarchy
// later, when the parent does.
void GameObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    mActiveSelf = active;
    TouchStructure();
    UpdateActiveInHierarchy(mParent ? mParent->mActiveInHierarchy : true);
}

void GameObject::TouchStructure() {
    for (GameObject* o = this; o; o = o->mParent) ++o->mStructureVersion;
    if (Engine* e = Engine::Current()) e->TouchStructure();
}

// Stops when the result is unchanged, because the descendants depend on this object only through
// that value.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && mActiveSelf && !mDestroyed;
    if (now == mActiveInHierarchy) return;
    mActiveInHierarchy = now;
    Engine* e = Engine::Current();
    // Copies: lifecycle calls may add components or children.
    auto components = mComponents;
    for (auto& c : components) {
        if (!e || c->IsDestroyed()) continue;
        if (now) {
            // A lifecycle call of an earlier component may have switched the object off again; the
            // remaining ones must then not be activated.
            if (mActiveInHierarchy) e->Activate(c.get());
        } else {
            e->Deactivate(c.get());
        }
    }
    auto children = mChildren;
    // Skips children that a lifecycle call moved elsewhere, and passes the member, not `now`, as
    // those calls may have changed it.
    for (auto& child : children)
        if (child->mParent == this) child->UpdateActiveInHierarchy(mActiveInHierarchy);
}

// The owner is set and the component listed before the engine hears of it, so code run from there
// can already find it on the object.
void GameObject::AttachComponent(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    raw->mGameObject = this;
    mComponents.push_back(std::move(component));
    TouchStructure();
    if (Engine* e = Engine::Current()) e->OnComponentAttached(raw);
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= static_cast<int>(mChildren.size())) return nullptr;
    return mChildren[static_cast<size_t>(index)].get();
}

int GameObject::SiblingIndex() const {
    // With neither parent nor scene the search runs over the object's own children, finds nothing
    // and gives 0.
    const auto& list = mParent ? mParent->mChildren : (mScene ? mScene->mRoots : mChildren);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = mParent ? mParent->mChildren : mScene->mRoots;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    // This copy keeps the object alive while it is in no list.
    auto self = *it;
    list.erase(it);
    // The index counts positions after the removal: in [A, B, C], moving A to 1 gives [B, A, C].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
    TouchStructure();
}

// The huge index is clamped to the end of the list.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Takes one name per round: "a/b" finds child "a", then "b" below it. Inactive children are found
// too, destroyed ones are skipped, and the first of several equal names wins.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        GameObject* next = nullptr;
        for (auto& c : cur->mChildren)
            if (!c->IsDestroyed() && c->mName == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        if (slash == std::string::npos) return next;
        cur = next;
        start = slash + 1;
    }
    return nullptr;
}

// An object counts as its own child here; SetParent relies on this to refuse an object as its own
// parent.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = this; p; p = p->mParent)
        if (p == ancestor) return true;
    return false;
}

GameObject* GameObject::Root() {
    GameObject* r = this;
    while (r->mParent) r = r->mParent;
    return r;
}

std::string GameObject::Path() const {
    std::string path = mName;
    for (const GameObject* p = mParent; p; p = p->mParent) path = p->mName + "/" + path;
    return path;
}

// The setter is passed in because this free function has no access to the private mScene, while a
// lambda inside a member does.
static void AdoptScene(GameObject* o, Scene* scene, void (*set)(GameObject*, Scene*)) {
    set(o, scene);
    for (auto& c : o->Children()) AdoptScene(c.get(), scene, set);
}

void GameObject::DetachFromOwner() {
    auto& list = mParent ? mParent->mChildren : mScene->mRoots;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it != list.end()) {
        // The engine gets the owning pointer before the erase drops the list's reference.
        if (Engine* e = Engine::Current()) e->Bury(*it);
        list.erase(it);
    }
    // Must come before mParent is cleared, as the walk up starts there.
    if (mParent) mParent->TouchStructure();
    else if (Engine* e = Engine::Current()) e->TouchStructure();
    mParent = nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == mParent) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("cannot parent '", mName, "' under its own descendant '", parent->mName, "'");
        return;
    }
    // Read before the move, since world values depend on the chain of parents.
    const glm::vec3 worldPos = mTransform.Position();
    const glm::quat worldRot = mTransform.Rotation();
    const glm::vec3 worldScale = mTransform.LossyScale();

    auto& from = mParent ? mParent->mChildren : mScene->mRoots;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    std::shared_ptr<GameObject> self = *it;
    from.erase(it);
    // Touches the old ancestors while mParent still leads to them; the new ones follow once the
    // object is linked in.
    if (mParent) mParent->TouchStructure();

    mParent = parent;
    Scene* scene = parent ? parent->mScene : mScene;
    if (parent) parent->mChildren.push_back(self);
    else scene->mRoots.push_back(self);
    if (scene != mScene) AdoptScene(this, scene, [](GameObject* o, Scene* s) { o->mScene = s; });
    TouchStructure();

    if (worldPositionStays) {
        mTransform.SetPosition(worldPos);
        mTransform.SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->mTransform.LossyScale() : glm::vec3(1.0f);
        glm::vec3 local = worldScale;
        // World scale 6 under a parent scale of 2 becomes local scale 3. An axis where the
        // parent's scale is zero keeps the world value instead of dividing by zero.
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] != 0.0f) local[i] = worldScale[i] / parentScale[i];
        mTransform.SetLocalScale(local);
    }
    // Comes last so that lifecycle calls see the object in its final place and pose.
    UpdateActiveInHierarchy(parent ? parent->mActiveInHierarchy : true);
}

} // namespace engine
