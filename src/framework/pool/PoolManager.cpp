/*
 * Resolves a spawn request in two steps: character id and pool name lead to a template object, and
 * that object's instance id leads to its pool. CacheCharacterData fills both maps and has to run
 * for an id before SpawnObject or AddCachePoolData can use it. The maps hold Refs, which read as
 * null once their target is gone, so a lookup that succeeds still has to check what it found.
 */
#include "framework/pool/PoolManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace KFramework {

void PoolManager::CacheCharacterData(int characterID, const std::vector<IntPoolData>& list) {
    if (list.empty()) return;
    // The new mapping is built aside and replaces the earlier one of this id at the end. If a name
    // occurs twice in the list, the later template wins.
    std::map<std::string, engine::Ref<engine::GameObject>> mapping;
    for (const IntPoolData& data : list) {
        PooledObject* templ = data.TemplateData();
        if (!templ) {
            engine::Log::Error("pool '", data.namePoolObject, "' of character ", characterID, " has no template");
            continue;
        }
        mapping[data.namePoolObject].Reset(templ->GetGameObject());
        // The pool CachePool answers is the one registered under the name, even when this template is a
        // second one of that name (whose own Pool was never set).
        ObjectPool* pool = ObjectPool::CachePool(templ, data.num);
        mObjectPool[templ->GetGameObject()->InstanceId()].Reset(pool);
    }
    mTemplateCacheMapping[characterID] = std::move(mapping);
}

void PoolManager::AddCachePoolData(int characterID, const IntPoolData& data) {
    auto it = mTemplateCacheMapping.find(characterID);
    if (it == mTemplateCacheMapping.end())
        throw std::out_of_range("no pools cached for character " + std::to_string(characterID));
    // A name already mapped keeps its template; the new data is ignored before its template is
    // asked for.
    if (it->second.count(data.namePoolObject)) return;
    PooledObject* templ = data.TemplateData();
    if (!templ) throw engine::NullReferenceError("pool '" + data.namePoolObject + "' has no template");
    ObjectPool::CachePool(templ, data.num);
    it->second[data.namePoolObject].Reset(templ->GetGameObject());
}

engine::GameObject* PoolManager::MappedTemplate(int characterID, const std::string& namePoolObject) const {
    auto it = mTemplateCacheMapping.find(characterID);
    if (it == mTemplateCacheMapping.end()) return nullptr;
    auto found = it->second.find(namePoolObject);
    return found == it->second.end() ? nullptr : found->second.Get();
}

// An unknown id, name or pool throws std::out_of_range, while a template or pool that was mapped
// but has since been destroyed throws engine::NullReferenceError.
PooledObject* PoolManager::SpawnObject(int listId, const std::string& namePoolObject) {
    auto it = mTemplateCacheMapping.find(listId);
    if (it == mTemplateCacheMapping.end())
        throw std::out_of_range("no pools cached for character " + std::to_string(listId));
    auto found = it->second.find(namePoolObject);
    if (found == it->second.end())
        throw std::out_of_range("no pool '" + namePoolObject + "' for character " + std::to_string(listId));
    engine::GameObject* templ = found->second.Get();
    if (!templ) throw engine::NullReferenceError("the template of pool '" + namePoolObject + "' is gone");
    auto pool = mObjectPool.find(templ->InstanceId());
    if (pool == mObjectPool.end())
        throw std::out_of_range("pool '" + namePoolObject + "' was never cached for character " + std::to_string(listId));
    if (!pool->second) throw engine::NullReferenceError("pool '" + namePoolObject + "' is gone");
    return pool->second->GetObject();
}

void PoolManager::RemovePool() {
    // A pool that is already gone comes out of Get as null, which ObjectPool::RemovePool passes
    // over.
    for (auto& [id, pool] : mObjectPool) ObjectPool::RemovePool(pool.Get());
    mObjectPool.clear();
    mTemplateCacheMapping.clear();
}

} // namespace KFramework

KF_REGISTER_COMPONENT(KFramework::PoolManager)
