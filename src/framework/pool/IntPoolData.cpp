/*
 * Finds a pool's template on each call without storing the result; a direct object wins over the
 * link.
 */
#include "framework/pool/IntPoolData.h"

#include "framework/pool/PoolTemplates.h"

namespace KFramework {

PooledObject* IntPoolData::TemplateData() const {
    if (PooledObject* direct = templateObject.Get()) return direct;
    if (!templateLink.empty()) return PoolTemplates::Load(templateLink);
    return nullptr;
}

} // namespace KFramework
