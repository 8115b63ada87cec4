#pragma once
// One pool of a fighter to build: its spawn name, its template (given directly or by resource path) and
// how many copies to pre-fill.
#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "framework/pool/PooledObject.h"

namespace KFramework {

class IntPoolData {
public:
    IntPoolData() = default;
    IntPoolData(std::string name, PooledObject* pooledObject, int number)
        : namePoolObject(std::move(name)), num(number), templateObject(pooledObject) {}

    std::string namePoolObject;
    std::string templateLink;
    int num = 1;

    // templateObject when set; else the template loaded from templateLink (the same object on every read);
    // else null.
    PooledObject* TemplateData() const;

    KF_FIELDS(IntPoolData, namePoolObject, templateLink, num)

private:
    engine::Ref<PooledObject> templateObject;
};

} // namespace KFramework
