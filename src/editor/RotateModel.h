#pragma once
// The touch area over the hub model: a drag turns the model and its platform about their vertical axes
// (angle = -pixels x frame time x rotateSpeed degrees); a tap on a part of the model lists that part type in
// the strip. Taps wait while a part merges (the hub's merge lock), during a drag, and on a type already
// listed; the left foot is not among the tappable parts.
#include <optional>

#include "data/record/RecordEnums.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ModelView.h"

class RotateModel : public engine::Component,
                    public engine::ui::IDragHandler,
                    public engine::ui::IEndDragHandler,
                    public engine::ui::IPointerClickHandler {
public:
    static constexpr float MaxPickDistance = 100.0f;

    float rotateSpeed = 40.0f;
    engine::Ref<engine::GameObject> target; // the hero model (set when the hub builds it)
    engine::Ref<engine::GameObject> Platform_01;
    engine::Ref<engine::ui::ModelView> modelView; // the view that draws the model, for tap rays
    KF_FIELDS(RotateModel, rotateSpeed, Platform_01, modelView)

    bool mIsDrag = false;
    bool mCanChangePartType = false; // until the first release of the merge lock

    // The type a tapped object's name stands for ("Body", "Head", "R_Hand", "L_Hand", "R_Foot"), when it
    // differs from the listed type.
    static std::optional<ePartType> TypeOfTap(const std::string& objectName, ePartType listed);
    // The angle one drag event turns by.
    static float DragAngle(float pixels, float frameSeconds, float rotateSpeed) { return -pixels * frameSeconds * rotateSpeed; }

    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;
    void EventFadeObjWhenMergePart(bool status) { mCanChangePartType = status; }
    // Turns model and platform back to facing front.
    void ResetRotation();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int mListen = 0;
    float mAngle = 0.0f;
};
