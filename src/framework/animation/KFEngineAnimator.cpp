/*
 * Forwards the fighter's animator interface to one engine animator, found in Awake and kept in a
 * Ref. Queries, settings and playback all reach it through Checked(), so they depend on Awake or
 * SetAnimator having supplied one. The name forms of Play and CrossFade hash the name and call the
 * id forms.
 */
#include "framework/animation/KFEngineAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(KFramework::Anim::KFEngineAnimator)

namespace KFramework::Anim {

namespace {

// Depth first among the descendants that are active themselves; the model may still be waking, so the
// hierarchy's own activation is not asked.
engine::Animator* FindInActiveDescendants(const engine::GameObject* o) {
    for (const auto& child : o->Children()) {
        // Skipping a child skips its whole subtree, so an animator under a switched-off model part
        // is not found even if its own object is active.
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        // The child's own animator is taken before anything deeper, and the first hit ends the
        // search.
        if (auto* a = child->GetComponent<engine::Animator>()) return a;
        if (auto* a = FindInActiveDescendants(child.get())) return a;
    }
    return nullptr;
}

} // namespace

void KFEngineAnimator::Awake() {
    // The flag is set even when nothing is found, so a second Awake neither searches again nor
    // replaces an animator given later through SetAnimator. One given before the first Awake is
    // overwritten by the search result.
    if (mSearched) return;
    mSearched = true;
    engine::GameObject* self = GetGameObject();
    engine::Animator* found = self->GetComponent<engine::Animator>();
    if (!found) found = FindInActiveDescendants(self);
    mAnimator.Reset(found);
}

// The one place where the Ref is dereferenced, so a missing animator shows up the same way for all
// callers.
engine::Animator& KFEngineAnimator::Checked() const { return *mAnimator; }

std::string KFEngineAnimator::currentAnimName() const { return Checked().CurrentClipName(); }

float KFEngineAnimator::currentAnimDuration() const { return Checked().CurrentStateLength(); }

float KFEngineAnimator::normalizedTime() const { return Checked().NormalizedTime(); }

float KFEngineAnimator::GetAnimDuration(const std::string& name) const { return Checked().GetClipLength(name); }

bool KFEngineAnimator::status() const { return Checked().Enabled(); }

void KFEngineAnimator::status(bool value) { Checked().SetEnabled(value); }

float KFEngineAnimator::playSpeed() const { return Checked().Speed(); }

void KFEngineAnimator::playSpeed(float value) { Checked().SetSpeed(value); }

void KFEngineAnimator::Play(const std::string& animationName, bool loop, bool force) {
    Play(engine::Animator::StringToHash(animationName), loop, force);
}

void KFEngineAnimator::Play(int animationId, bool /*loop*/, bool force) { Checked().Play(animationId, force); }

void KFEngineAnimator::CrossFade(const std::string& animationName, float duration, float currentAnimTime, float transitionTime) {
    CrossFade(engine::Animator::StringToHash(animationName), duration, currentAnimTime, transitionTime);
}

void KFEngineAnimator::CrossFade(int animationId, float duration, float currentAnimTime, float transitionTime) {
    Checked().CrossFade(animationId, duration, currentAnimTime, transitionTime);
}

} // namespace KFramework::Anim
