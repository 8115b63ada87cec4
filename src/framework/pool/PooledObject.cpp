/*
 * Builds templates and their copies, and carries the link from a copy to its pool. MakeTemplate
 * runs a recipe once on an object under the shelf and stores a maker that runs the same recipe for
 * later copies; Instantiate calls that maker. A copy gets its pool from the caller through
 * SetPool, and ReturnToPool uses that link to send it back.
 */
#include "framework/pool/PooledObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/pool/ObjectPool.h"

namespace KFramework {

namespace {
constexpr const char* ShelfName = "[Templates]";
}

engine::GameObject* PooledObject::TemplateShelf() {
    engine::Engine& e = engine::Engine::I();
    engine::Scene* persistent = e.PersistentScene();
    // The shelf is found by name among the roots of the persistent scene, so no pointer to it has
    // to survive a change of engine.
    if (engine::GameObject* shelf = persistent->FindRoot(ShelfName); engine::IsAlive(shelf)) return shelf;
    engine::GameObject* shelf = engine::GameObject::CreateInScene(ShelfName, persistent);
    // Inactive, so templates never wake up or take part in the frame.
    shelf->SetActive(false);
    return shelf;
}

PooledObject* PooledObject::MakeTemplate(const std::string& name, Recipe recipe) {
    engine::GameObject* go = engine::GameObject::Create(name, TemplateShelf());
    // The same recipe dresses the template and its copies, so the check below on the template also
    // tells whether the recipe adds a PooledObject.
    if (recipe) recipe(*go);
    PooledObject* templ = go->GetComponent<PooledObject>();
    if (!templ) {
        engine::Log::Error("template '", name, "' has no pooled object component");
        engine::Engine::I().DestroyImmediate(go);
        return nullptr;
    }
    // Copies take the template's current name, tag, layer, placement and active flag.
    engine::Ref<engine::GameObject> source(go);
    templ->mMaker = [source, recipe = std::move(recipe)](engine::GameObject* parent) -> engine::GameObject* {
        const engine::GameObject& from = *source;
        engine::GameObject* copy = engine::GameObject::Create(from.Name(), parent);
        // Built inactive so that every component exists before the first Awake.
        copy->SetActive(false);
        copy->SetTag(from.Tag());
        copy->SetLayer(from.Layer());
        engine::Transform& t = copy->GetTransform();
        t.SetLocalPosition(from.GetTransform().LocalPosition());
        t.SetLocalRotation(from.GetTransform().LocalRotation());
        t.SetLocalScale(from.GetTransform().LocalScale());
        if (recipe) recipe(*copy);
        copy->SetActive(from.ActiveSelf());
        return copy;
    };
    return templ;
}

PooledObject* PooledObject::Instantiate(engine::GameObject* parent) const {
    const engine::GameObject* source = GetGameObject();
    const std::string name = source ? source->Name() : std::string("?");
    if (!mMaker || !engine::IsAlive(source)) throw engine::NullReferenceError("template '" + name + "' cannot be copied");
    engine::GameObject* go = mMaker(parent);
    PooledObject* copy = go ? go->GetComponent<PooledObject>() : nullptr;
    if (!copy) {
        // The half-built object is removed at once so that a failed copy leaves nothing behind in
        // the scene.
        if (go) engine::Engine::I().DestroyImmediate(go);
        throw engine::NullReferenceError("the copy of '" + name + "' has no pooled object");
    }
    // A copy of "Fireball" is named "Fireball(Clone)"; handing on the maker lets the copy be
    // instantiated in turn.
    go->SetName(name + "(Clone)");
    copy->mMaker = mMaker;
    return copy;
}

ObjectPool* PooledObject::Pool() const { return mPool.Get(); }
void PooledObject::SetPool(ObjectPool* pool) { mPool.Reset(pool); }

void PooledObject::ReturnToPool() {
    if (ObjectPool* pool = Pool()) {
        pool->AddObject(this);
        return;
    }
    engine::Engine::I().Destroy(GetGameObject());
}

PooledObject* PooledObject::TakeFromOwnPool() {
    // templatePool remembers the pool so that the lookup by name is skipped next time; when that
    // pool has gone, the Ref is null and GetPool finds or makes another.
    ObjectPool* pool = templatePool.Get();
    if (!pool) {
        pool = ObjectPool::GetPool(this);
        templatePool.Reset(pool);
    }
    return pool->GetObject();
}

} // namespace KFramework

KF_REGISTER_COMPONENT(KFramework::PooledObject)
