#pragma once
// Maps a fighter's character id and a pool name to a pool, so the fight spawns by name. The battle loader
// fills it; leaving the battle removes every pool it mapped.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/pool/IntPoolData.h"
#include "framework/pool/ObjectPool.h"
#include "framework/singleton/SingletonMono.h"

namespace KFramework {

class PoolManager : public SingletonMono<PoolManager> {
public:
    // Builds and maps the pools of one fighter; an empty list keeps an earlier mapping of the id.
    void CacheCharacterData(int characterID, const std::vector<IntPoolData>& list);
    // Adds one pool to an id already mapped (std::out_of_range when it is not).
    void AddCachePoolData(int characterID, const IntPoolData& data);
    // A copy from the pool mapped under the id and name; std::out_of_range when either is unknown.
    PooledObject* SpawnObject(int listId, const std::string& namePoolObject);
    // Removes every pool it mapped and forgets both maps.
    void RemovePool();

    bool IsMapped(int characterID) const { return mTemplateCacheMapping.count(characterID) != 0; }
    // The template object mapped under the id and name, or null.
    engine::GameObject* MappedTemplate(int characterID, const std::string& namePoolObject) const;

private:
    std::map<int, std::map<std::string, engine::Ref<engine::GameObject>>> mTemplateCacheMapping;
    // Keyed by the template object's instance id.
    std::map<uint64_t, engine::Ref<ObjectPool>> mObjectPool;
};

} // namespace KFramework
