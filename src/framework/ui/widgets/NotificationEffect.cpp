/*
 * Each enable starts a fresh looping sequence of two scale tweens and each disable kills it, so
 * the pulse begins from ScaleFrom every time.
 */
#include "framework/ui/widgets/NotificationEffect.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

KF_REGISTER_COMPONENT(KFramework::NotificationEffect)

namespace KFramework {

void NotificationEffect::OnEnable() {
    if (mEffect) mEffect->Kill(false);
    engine::Transform& t = GetTransform();
    // A disable in mid-pulse leaves an in-between scale, so the start is set before the tweens are
    // built.
    t.SetLocalScale(ScaleFrom);
    mEffect = engine::Tweens::NewSequence(GetGameObject());
    mEffect->Append(engine::Tweens::Scale(t, ScaleTo, ScaleTime)).Append(engine::Tweens::Scale(t, ScaleFrom, ScaleTime));
    // Loops without end; the second tween finishes at ScaleFrom, so restarting shows no jump.
    mEffect->SetLoops(-1, engine::LoopType::Restart);
}

void NotificationEffect::OnDisable() {
    if (mEffect) mEffect->Kill(false);
    mEffect.reset();
}

} // namespace KFramework
