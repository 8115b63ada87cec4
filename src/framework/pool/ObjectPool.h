#pragma once
// One pool per template, found by the template's object name plus " Pool". The pool lives on its own root
// object (named like its key, kept across scene loads); its available copies are inactive children of it,
// used last in, first out.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace KFramework {

class PooledObject;

class ObjectPool : public engine::Component {
public:
    // The registered pool for the template's name; an empty one is made when none exists.
    static ObjectPool* GetPool(PooledObject* templ);
    // As GetPool, then pre-fills up to cacheNum available copies of the given template.
    static ObjectPool* CachePool(PooledObject* templ, int cacheNum);
    // Destroys the pool and its available copies and drops its registry entry.
    static void RemovePool(ObjectPool* pool);
    static void RemovePool(PooledObject* templ);
    // Registers a given pool under the template's key and ties both to each other.
    static void UseCustomPool(PooledObject* templ, ObjectPool* pool);
    static std::string KeyOf(const PooledObject* templ);
    // The registered pool under a key, or null.
    static ObjectPool* Find(const std::string& key);
    // Forgets every registered pool (tests).
    static void ResetForTests();

    // The last available copy, activated, or a new one.
    PooledObject* GetObject();
    // Puts a copy back: under the pool, inactive, listed once.
    void AddObject(PooledObject* copy);
    bool IsPoolUsed() const;

    engine::Ref<PooledObject> templateObject;
    std::vector<engine::Ref<PooledObject>> availableObjects;
    int cacheNum = 0;

private:
    static std::map<std::string, engine::Ref<ObjectPool>>& sPoolObjs();
    static ObjectPool* Create(PooledObject* templ);
    PooledObject* MakeCopy(const PooledObject& templ);
};

} // namespace KFramework
