/*
 * Copies an animator's clip swaps into a list of pairs, lets callers edit them by base clip, and
 * writes them back. Nothing reaches the animator until ApplyTo, so edits can be batched.
 */
#include "framework/animation/AnimationClipOverrides.h"

#include "engine/animation/Animator.h"

namespace KFramework {

AnimationClipOverrides AnimationClipOverrides::FromAnimator(const engine::Animator& animator) {
    AnimationClipOverrides out;
    const engine::AnimatorController* controller = animator.Controller();
    if (!controller) return out;
    const std::vector<std::string> bases = controller->ClipNames();
    const std::vector<std::string> effective = animator.EffectiveClipNames();
    out.pairs.reserve(bases.size());
    for (size_t i = 0; i < bases.size(); ++i) {
        // A base clip beyond the end of the effective list counts as playing itself.
        const std::string& now = i < effective.size() ? effective[i] : bases[i];
        // "idle" playing as "Corvin_idle" is stored as that pair; "idle" playing as itself is
        // stored with "".
        out.Add(bases[i], now == bases[i] ? std::string() : now);
    }
    return out;
}

std::string AnimationClipOverrides::Get(const std::string& name) const {
    for (const Pair& p : pairs)
        if (p.key == name) return p.value;
    return {};
}

bool AnimationClipOverrides::Set(const std::string& name, const std::string& clip) {
    for (Pair& p : pairs)
        if (p.key == name) {
            p.value = clip;
            return true;
        }
    return false;
}

void AnimationClipOverrides::ApplyTo(engine::Animator& animator) const {
    // Clearing comes before the loop, which skips empty values: a swap dropped from the pairs
    // would otherwise stay on the animator.
    animator.SetOverrideSet("");
    animator.ClearOverrides();
    for (const Pair& p : pairs)
        if (!p.value.empty()) animator.SetOverride(p.key, p.value);
}

} // namespace KFramework
