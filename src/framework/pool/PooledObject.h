#pragma once
// Base of every poolable object. A template is a PooledObject on an object that is not in play (it sits
// under an inactive shelf); copies are built from the template's recipe and return to their pool with
// ReturnToPool.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace KFramework {

class ObjectPool;

class PooledObject : public engine::Component {
public:
    // Dresses a fresh, inactive object as a copy of the template: components, fields and children.
    using Recipe = std::function<void(engine::GameObject& object)>;
    // Builds a whole copy under a parent and returns its root.
    using Maker = std::function<engine::GameObject*(engine::GameObject* parent)>;

    // Builds a template named `name` under the engine's inactive template shelf. The recipe must add a
    // PooledObject (or a subclass) to the object; the result is that component, or null with an error.
    static PooledObject* MakeTemplate(const std::string& name, Recipe recipe);
    // The inactive root that holds templates in the running engine (made on first use, kept across loads).
    static engine::GameObject* TemplateShelf();

    // The pool a copy returns to; on a template, the pool made for it.
    ObjectPool* Pool() const;
    void SetPool(ObjectPool* pool);

    // Gives the copy back to its pool, or destroys it when the pool is gone.
    virtual void ReturnToPool();

    // On a template: a copy from the template's pool.
    template <class T> T* GetPooledInstance() { return dynamic_cast<T*>(TakeFromOwnPool()); }

    // Ties a template object to the way its copies are built (MakeTemplate does this itself).
    void SetMaker(Maker maker) { mMaker = std::move(maker); }
    bool CanInstantiate() const { return static_cast<bool>(mMaker); }
    // A new copy of this template under `parent`, named like it plus "(Clone)", active when the template is.
    // Throws engine::NullReferenceError when the template cannot be copied.
    PooledObject* Instantiate(engine::GameObject* parent) const;

private:
    PooledObject* TakeFromOwnPool();

    engine::Ref<ObjectPool> templatePool;
    engine::Ref<ObjectPool> mPool;
    Maker mMaker;
};

} // namespace KFramework
