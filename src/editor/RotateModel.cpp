/*
 * Turns pointer input over the hub model into rotation or a change of part type. Drags add the
 * same angle to the target and to Platform_01, so the two turn together. A click casts a ray
 * through modelView, maps the hit object's name to a type and passes it to EditHeroMenu's filter,
 * strip and buttons. While enabled, it listens to the hub's merge event, whose status opens or
 * closes taps but does not affect drags.
 */
#include "editor/RotateModel.h"

#include <algorithm>
#include <array>

#include "editor/EditHeroMenu.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Picking.h"

KF_REGISTER_COMPONENT(RotateModel)

namespace {

// The tappable parts, in the order a name is compared (the left foot is not among them).
constexpr std::array<std::pair<const char*, ePartType>, 5> kTapNames = {{{"Body", ePartType::Body},
                                                                           {"Head", ePartType::Head},
                                                                           {"R_Hand", ePartType::R_Hand},
                                                                           {"L_Hand", ePartType::L_Hand},
                                                                           {"R_Foot", ePartType::R_Foot}}};

// Turns an object about its own vertical axis (kept as a yaw: rotations here are only ever about y).
void Yaw(engine::GameObject* object, float degrees) {
    if (!object) return;
    engine::Transform& t = object->GetTransform();
    glm::vec3 angles = t.LocalEulerAngles();
    angles.y += degrees;
    t.SetLocalEulerAngles(angles);
}

} // namespace

std::optional<ePartType> RotateModel::TypeOfTap(const std::string& objectName, ePartType listed) {
    // A name that matches the type already listed gives no result, so such a tap does not rebuild
    // the strip.
    for (const auto& [name, type] : kTapNames)
        if (objectName == name && type != listed) return type;
    return std::nullopt;
}

void RotateModel::OnEnable() {
    engine::Ref<RotateModel> self(this);
    // The handler tests its Ref before use, and mListen keeps the id that OnDisable needs to
    // remove this listener.
    mListen = EditHeroMenu::eventFadeObjWhenMergePart.Add([self](bool status) {
        if (self) self->EventFadeObjWhenMergePart(status);
    });
}

void RotateModel::OnDisable() {
    EditHeroMenu::eventFadeObjWhenMergePart.Remove(mListen);
    mListen = 0;
    // Cleared here so that a drag cut short by disabling does not block taps after the next
    // enable.
    mIsDrag = false;
}

void RotateModel::OnDrag(engine::ui::PointerEventData& e) {
    mIsDrag = true;
    // A move of 10 pixels in a 0.02 s frame at speed 40 gives -8 degrees.
    const float angle = DragAngle(e.delta.x, static_cast<float>(engine::Time::DeltaTime()), rotateSpeed);
    Yaw(target.Get(), angle);
    Yaw(Platform_01.Get(), angle);
}

void RotateModel::OnEndDrag(engine::ui::PointerEventData&) { mIsDrag = false; }

void RotateModel::ResetRotation() {
    if (engine::GameObject* model = target.Get()) model->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
    if (engine::GameObject* platform = Platform_01.Get()) platform->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
}

void RotateModel::OnPointerClick(engine::ui::PointerEventData& e) {
    if (mIsDrag || !mCanChangePartType || !modelView) return;
    EditHeroMenu* hub = EditHeroMenu::I();
    if (!hub) return;
    const engine::PickHit hit = engine::Picking::Raycast(modelView->ScreenPointToRay(e.position), MaxPickDistance);
    if (!hit || !hit.object) return;
    const std::optional<ePartType> type = TypeOfTap(hit.object->Name(), hub->currentFilterType);
    if (!type) return;
    // The index is stored first because the filter call below reads it back.
    hub->indexButtonFilter = std::clamp(static_cast<int>(*type), 0, 6);
    hub->UpdateFilter(static_cast<ePartType>(hub->indexButtonFilter), false);
    hub->DelayPartScrollerJump(false);
    hub->RefreshTypeButtons();
}
