#pragma once
// A scene object: name, tag, layer, active flag, parent and ordered children, transform and components.
// Children are owned by their parent, root objects by their scene.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

class GameObject : public Object {
public:
    // Creates an object under a parent (or as a root of the active scene) in the running engine.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    static GameObject* CreateInScene(const std::string& name, Scene* scene);

    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& Name() const override { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& Tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return mTag == tag; }
    int Layer() const { return mLayer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return mActiveSelf; }
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return mTransform; }
    const Transform& GetTransform() const { return mTransform; }

    GameObject* Parent() const { return mParent; }
    // Moves the object under a new parent (nullptr: a root of its scene). worldPositionStays keeps its world
    // pose. Activation follows the new parent.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<std::shared_ptr<GameObject>>& Children() const { return mChildren; }
    int ChildCount() const { return static_cast<int>(mChildren.size()); }
    GameObject* Child(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Direct child by name, or a path of names separated by '/'.
    GameObject* Find(const std::string& path) const;
    bool IsChildOf(const GameObject* ancestor) const;
    GameObject* Root();

    Scene* GetScene() const { return mScene; }

    template <class T, class... A> T* AddComponent(A&&... args) {
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    void AttachComponent(std::shared_ptr<Component> component);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Depth first, this object first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& Components() const { return mComponents; }

    // Full path from the scene root, names joined by '/'.
    std::string Path() const;

    // Bumped for this object and every object above it when something below it (or it) changes shape: an
    // object added, removed, moved or reordered, activity switched, a component added, removed, enabled or
    // disabled. Systems that keep a flattened copy of a subtree (the UI's canvases) compare it.
    uint64_t StructureVersion() const { return mStructureVersion; }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;

    void UpdateActiveInHierarchy(bool parentActive);
    void DetachFromOwner();
    // This object, its ancestors and the engine's epoch.
    void TouchStructure();

    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;
    bool mDestroyQueued = false;
    uint64_t mStructureVersion = 1;
    Transform mTransform{this};
    GameObject* mParent = nullptr;
    Scene* mScene = nullptr;
    std::vector<std::shared_ptr<GameObject>> mChildren;
    std::vector<std::shared_ptr<Component>> mComponents;
};

} // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T> T* GameObject::GetComponent() const {
    for (auto& c : mComponents)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : mComponents)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !mActiveInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : mChildren)
        if (T* t = child->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !mActiveInHierarchy) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : mChildren) child->template GetComponentsInChildren<T>(out, includeInactive);
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->mParent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return mGameObject ? mGameObject->GetComponent<T>() : nullptr; }

} // namespace engine
