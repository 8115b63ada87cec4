/*
 * Drives the glow of a set of ShapeRenderers from one level between 0 and 1. SetOn and Update
 * change the level, and Apply writes it into the live targets as the glow's alpha. Targets that
 * have died are skipped.
 */
#include "engine/render/OutlineHighlight.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

KF_REGISTER_COMPONENT(OutlineHighlight)

void OutlineHighlight::SetTargets(const std::vector<ShapeRenderer*>& targets) {
    // Must run before the list is replaced, or the old shapes would keep their glow. Apply then
    // gives the new ones the current level, even in mid-fade.
    Clear();
    mTargets.clear();
    for (ShapeRenderer* r : targets)
        if (r) mTargets.emplace_back(r);
    Apply();
}

void OutlineHighlight::SetOn(bool on) {
    mOn = on;
    if (on) mLevel = 1.0f;
    else if (fadeOutDuration <= 0.0f) mLevel = 0.0f;
    Apply();
}

std::vector<ShapeRenderer*> OutlineHighlight::Targets() const {
    std::vector<ShapeRenderer*> out;
    for (const auto& r : mTargets)
        if (ShapeRenderer* p = r.Get()) out.push_back(p);
    return out;
}

void OutlineHighlight::Update() {
    if (!mOn && mLevel > 0.0f) {
        // With a fade of 0.3 s, a frame of 0.03 s takes 0.1 off the level.
        mLevel = std::max(0.0f, mLevel - static_cast<float>(Time::DeltaTime()) / fadeOutDuration);
        Apply();
    }
}

void OutlineHighlight::OnDisable() {
    // A hidden outline draws nothing; it comes back off.
    mOn = false;
    mLevel = 0.0f;
    Apply();
}

void OutlineHighlight::OnDestroy() { Clear(); }

void OutlineHighlight::Apply() {
    for (const auto& r : mTargets) {
        ShapeRenderer* p = r.Get();
        if (!p) continue;
        p->glowColor = color * glm::vec4(1.0f, 1.0f, 1.0f, mLevel);
        p->glowWidth = width;
    }
}

void OutlineHighlight::Clear() {
    for (const auto& r : mTargets)
        if (ShapeRenderer* p = r.Get()) p->glowColor = glm::vec4(0.0f);
}

} // namespace engine
