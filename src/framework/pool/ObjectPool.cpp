/*
 * Keeps finished copies of a template for reuse, so that a later request can take one instead of
 * building it. GetPool and CachePool look the pool up in a process-wide registry by name and
 * create it when the lookup gives null. GetObject takes a copy out of availableObjects,
 * ReturnToPool on the copy leads back to AddObject, and cacheNum is the count that IsPoolUsed
 * compares with the list.
 */
#include "framework/pool/ObjectPool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/ProcessState.h"
#include "framework/pool/PooledObject.h"

KF_REGISTER_RESET(KFramework::ObjectPool::ResetForTests)

namespace KFramework {

// A function-local static is built on the first call, so the registry is usable however early in
// start-up it is asked for.
std::map<std::string, engine::Ref<ObjectPool>>& ObjectPool::sPoolObjs() {
    static std::map<std::string, engine::Ref<ObjectPool>> pools;
    return pools;
}

void ObjectPool::ResetForTests() { sPoolObjs().clear(); }

// A template object named "Fireball" gives "Fireball Pool", so two templates with the same name
// share one pool.
std::string ObjectPool::KeyOf(const PooledObject* templ) {
    if (!engine::IsAlive(templ) || !templ->GetGameObject()) throw engine::NullReferenceError("pool template is null");
    return templ->GetGameObject()->Name() + " Pool";
}

ObjectPool* ObjectPool::Find(const std::string& key) {
    auto& pools = sPoolObjs();
    auto it = pools.find(key);
    return it == pools.end() ? nullptr : it->second.Get();
}

ObjectPool* ObjectPool::Create(PooledObject* templ) {
    const std::string key = KeyOf(templ);
    engine::Engine& e = engine::Engine::I();
    engine::GameObject* go = engine::GameObject::Create(key);
    e.DontDestroyOnLoad(go);
    ObjectPool* pool = go->AddComponent<ObjectPool>();
    pool->templateObject.Reset(templ);
    sPoolObjs()[key].Reset(pool);
    templ->SetPool(pool);
    return pool;
}

ObjectPool* ObjectPool::GetPool(PooledObject* templ) {
    // An entry whose pool object is gone (another engine, or destroyed by hand) counts as missing.
    if (ObjectPool* pool = Find(KeyOf(templ))) return pool;
    return Create(templ);
}

ObjectPool* ObjectPool::CachePool(PooledObject* templ, int cacheNum) {
    ObjectPool* pool = GetPool(templ);
    // Dead references go first because they would count towards the size below. With 5 entries of
    // which 2 are dead and a cacheNum of 4, the list shrinks to 3 and one copy is added.
    pool->availableObjects.erase(std::remove_if(pool->availableObjects.begin(), pool->availableObjects.end(),
                                                [](const engine::Ref<PooledObject>& r) { return !r; }),
                                 pool->availableObjects.end());
    while (static_cast<int>(pool->availableObjects.size()) < cacheNum) {
        PooledObject* copy = pool->MakeCopy(*templ);
        pool->AddObject(copy);
    }
    pool->cacheNum = cacheNum;
    return pool;
}

PooledObject* ObjectPool::MakeCopy(const PooledObject& templ) {
    PooledObject* copy = templ.Instantiate(GetGameObject());
    copy->SetPool(this);
    return copy;
}

PooledObject* ObjectPool::GetObject() {
    while (!availableObjects.empty()) {
        PooledObject* copy = availableObjects.back().Get();
        availableObjects.pop_back();
        // A copy destroyed while it waited here is skipped.
        if (!copy) continue;
        copy->GetGameObject()->SetActive(true);
        return copy;
    }
    PooledObject* templ = templateObject.Get();
    if (!templ) throw engine::NullReferenceError("the template of '" + GetGameObject()->Name() + "' is gone");
    PooledObject* copy = MakeCopy(*templ);
    // The new copy is out of the list but belongs to the pool, so the total grows with it: when
    // cacheNum is 2 and a third copy is made, the pool counts as unused once 3 are back.
    ++cacheNum;
    return copy;
}

void ObjectPool::AddObject(PooledObject* copy) {
    if (!engine::IsAlive(copy)) return;
    engine::GameObject* go = copy->GetGameObject();
    go->SetParent(GetGameObject(), true);
    go->SetActive(false);
    // A copy returned twice must stay a single entry, or GetObject would hand the same object to
    // two users.
    const bool listed = std::any_of(availableObjects.begin(), availableObjects.end(),
                                    [copy](const engine::Ref<PooledObject>& r) { return r.Get() == copy; });
    if (!listed) availableObjects.emplace_back(copy);
}

bool ObjectPool::IsPoolUsed() const { return cacheNum != static_cast<int>(availableObjects.size()); }

// Copies that are in use are not touched; once the pool is gone, their ReturnToPool finds no pool
// and destroys them.
void ObjectPool::RemovePool(ObjectPool* pool) {
    if (!engine::IsAlive(pool)) return;
    engine::Engine& e = engine::Engine::I();
    auto& pools = sPoolObjs();
    auto it = pools.find(pool->GetGameObject()->Name());
    if (it != pools.end()) pools.erase(it);
    for (auto& ref : pool->availableObjects)
        if (PooledObject* copy = ref.Get()) e.Destroy(copy->GetGameObject());
    pool->availableObjects.clear();
    e.Destroy(pool->GetGameObject());
}

void ObjectPool::RemovePool(PooledObject* templ) {
    if (ObjectPool* pool = Find(KeyOf(templ))) RemovePool(pool);
}

void ObjectPool::UseCustomPool(PooledObject* templ, ObjectPool* pool) {
    if (!engine::IsAlive(pool)) throw engine::NullReferenceError("custom pool is null");
    sPoolObjs()[KeyOf(templ)].Reset(pool);
    pool->templateObject.Reset(templ);
    templ->SetPool(pool);
}

} // namespace KFramework
