/*
 * Moves one coin along a cubic path and finishes it with a slide, a pop and a fade.
 * MoveToTargetByBezier stores the path, LateUpdate advances it, and MoveToTarget takes over near
 * its end; PlayAnimHide then calls onArrive as the pop starts and onLanded after the fade.
 * StopAndHide breaks off that chain and drops both callbacks uncalled.
 */
#include "economy/coins/ItemGold.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/helpers/Bezier.h"

KF_REGISTER_COMPONENT(ItemGold)

void ItemGold::Awake() {
    if (!rectTransform) rectTransform = engine::ui::RectTransform::Of(GetGameObject());
}

void ItemGold::MoveToTargetByBezier(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float speed) {
    mP0 = p0;
    mP1 = p1;
    mP2 = p2;
    mP3 = p3;
    mSpeed = speed;
    mRunTime = 0.0f;
    mMoving = true;
}

void ItemGold::CheckLanding() {
    if (!mMoving || !rectTransform) return;
    // Both points are in anchored coordinates, so the anchors must stay unchanged during the path.
    // A coin 120 units away lands, one 151 away flies on.
    if (glm::distance(glm::vec2(mP3), rectTransform->anchoredPosition) <= LandingDistance) MoveToTarget();
}

void ItemGold::Update() { CheckLanding(); }

void ItemGold::LateUpdate() {
    if (!mMoving || !rectTransform) return;
    // mSpeed is the share of the path parameter covered per second: at 2 the path lasts half a
    // second.
    mRunTime += mSpeed * static_cast<float>(engine::Time::DeltaTime());
    const glm::vec3 p = Bezier::BezierPathCalculation(mP0, mP1, mP2, mP3, mRunTime);
    rectTransform->SetAnchoredPosition({p.x, p.y});
    // The path ends on the counter; a coin that got there without passing close enough still lands.
    if (mRunTime >= 1.0f) MoveToTarget();
    else CheckLanding();
}

void ItemGold::MoveToTarget() {
    // Clearing mMoving keeps CheckLanding from starting a second slide; the kill below ends a
    // launch spring that may still be scaling the coin.
    mMoving = false;
    if (!rectTransform) return;
    engine::Tweens::Kill(GetGameObject());
    engine::Ref<ItemGold> self(this);
    engine::UiTweens::AnchorPos(*rectTransform, {mP3.x, mP3.y}, 0.15f)
        ->SetEase(engine::Ease::OutQuad)
        .OnComplete([self] { if (self) self->PlayAnimHide(); });
}

void ItemGold::PlayAnimHide() {
    if (auto arrive = std::exchange(onArrive, {})) arrive();
    engine::Transform& t = GetTransform();
    engine::Ref<ItemGold> self(this);
    auto grow = engine::Tweens::Scale(t, 1.25f, 0.2f);
    grow->SetEase(engine::Ease::OutBack);
    auto back = engine::Tweens::Scale(t, 1.0f, 0.2f);
    back->SetEase(engine::Ease::OutBack);
    auto sequence = engine::Tweens::NewSequence(GetGameObject());
    sequence->Append(grow).Append(back);
    if (canvasHolder) {
        auto fade = engine::UiTweens::Fade(*canvasHolder, 0.0f, 0.2f);
        // The fade starts with the shrink, 0.2 s in, and both end at 0.4 s, when the coin is
        // switched off.
        sequence->Insert(0.2f, fade);
    }
    sequence->OnComplete([self] {
        if (!self) return;
        self->GetGameObject()->SetActive(false);
        if (auto landed = std::exchange(self->onLanded, {})) landed();
    });
    if (imgEffect) {
        engine::Tweens::Kill(imgEffect.Get());
        auto in = engine::UiTweens::Fade(*imgEffect, 1.0f, 0.2f);
        in->SetEase(engine::Ease::OutQuad);
        auto out = engine::UiTweens::Fade(*imgEffect, 0.0f, 0.1f);
        out->SetEase(engine::Ease::OutQuad);
        auto flash = engine::Tweens::NewSequence(imgEffect.Get());
        flash->Append(in).Append(out);
    }
}

void ItemGold::StopAndHide() {
    mMoving = false;
    onArrive = {};
    onLanded = {};
    engine::Tweens::Kill(GetGameObject());
    // The launch reads the current scale as the coin's rest size, so a coin stopped half-grown at
    // 0.4 would otherwise spring to that size next time.
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (imgEffect) engine::Tweens::Kill(imgEffect.Get());
    if (canvasHolder) engine::Tweens::Kill(canvasHolder.Get());
    GetGameObject()->SetActive(false);
}

void ItemGold::SetAnchorsKeepingPlace(glm::vec2 anchor) {
    if (!rectTransform) return;
    const glm::vec2 before = rectTransform->AnchorReference();
    const glm::vec2 at = rectTransform->anchoredPosition;
    rectTransform->SetAnchors(anchor, anchor);
    // Makes up for the shift of the anchor reference: at (10, 20), with the reference going from
    // (0, 0) to (500, 900), the new position is (-490, -880).
    rectTransform->SetAnchoredPosition(at + before - rectTransform->AnchorReference());
}

// The result fits only the anchors set at the time of the call. Without a parent rect, or when the
// point cannot be mapped, it is (0, 0).
glm::vec2 ItemGold::AnchoredPointOf(const glm::vec3& world) const {
    // A UI object's world point is its screen point; the parent's rect maps it into its own space.
    const engine::ui::RectTransform* parent = rectTransform ? rectTransform->ParentRect() : nullptr;
    glm::vec2 local{world};
    if (!parent || !parent->ScreenToLocal(glm::vec2(world), local)) return {};
    return local - rectTransform->AnchorReference();
}

void ItemGold::SetWorldPoint(const glm::vec3& world) {
    if (rectTransform) rectTransform->SetAnchoredPosition(AnchoredPointOf(world));
}
