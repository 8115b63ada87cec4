/*
 * Keeps the enabled boxes in one list and answers rays against it. Boxes add and remove
 * themselves, and the static casts go through Collect, which filters by layer, asks each box for
 * its distance and sorts the hits.
 */
#include "engine/physics/Picking.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"

namespace engine {

Picking& Picking::Get() {
    Engine& engine = Engine::I();
    if (auto* p = engine.GetService<Picking>()) return *p;
    auto picking = std::make_shared<Picking>();
    Picking* raw = picking.get();
    engine.SetService<Picking>(std::move(picking));
    return *raw;
}

void Picking::Register(PickableBox* box) {
    if (box->mPicking == this) return;
    box->mPicking = this;
    // The list stays sorted by instance id, so a box that is disabled and enabled again returns to
    // its old place instead of the end.
    auto at = std::upper_bound(mBoxes.begin(), mBoxes.end(), box,
                               [](const PickableBox* a, const PickableBox* b) { return a->InstanceId() < b->InstanceId(); });
    mBoxes.insert(at, box);
}

void Picking::Unregister(PickableBox* box) {
    if (box->mPicking != this) return;
    box->mPicking = nullptr;
    mBoxes.erase(std::remove(mBoxes.begin(), mBoxes.end(), box), mBoxes.end());
}

std::vector<PickHit> Picking::Collect(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask) const {
    std::vector<PickHit> hits;
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length is refused too. An infinite maxDistance
    // is fine, but a NaN one would let every box pass the distance test.
    if (!(length > 1e-12f) || !std::isfinite(length) || std::isnan(maxDistance)) return hits;
    const glm::vec3 unit = direction / length;
    for (PickableBox* box : mBoxes) {
        GameObject* object = box->GetGameObject();
        const int layer = object->Layer();
        // The range is checked first because shifting a 32-bit mask by 32 or more is undefined. A
        // mask of 5 lets layers 0 and 2 through.
        if (layer < 0 || layer >= 32 || ((layerMask >> layer) & 1u) == 0) continue;
        if (auto t = box->Raycast(origin, unit, maxDistance)) {
            PickHit hit;
            hit.object.Reset(object);
            hit.box.Reset(box);
            hit.distance = *t;
            hit.point = origin + unit * *t;
            hits.push_back(std::move(hit));
        }
    }
    // The stable sort keeps the list's order among equal distances, such as several boxes that all
    // contain the origin and report 0.
    std::stable_sort(hits.begin(), hits.end(), [](const PickHit& a, const PickHit& b) { return a.distance < b.distance; });
    return hits;
}

PickHit Picking::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask) {
    auto hits = Get().Collect(origin, direction, maxDistance, layerMask);
    return hits.empty() ? PickHit{} : hits.front();
}

std::vector<PickHit> Picking::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask) {
    return Get().Collect(origin, direction, maxDistance, layerMask);
}

} // namespace engine
