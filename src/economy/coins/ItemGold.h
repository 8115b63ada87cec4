#pragma once
// One flying coin of the coin flight: springs up, follows a cubic Bezier path (advanced after each frame's
// updates) and, once close to the counter, slides onto it, pops and fades. Its landing is reported to the
// flight that launched it.
#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIComp.h"

class ItemGold : public KFramework::BaseUIComp {
public:
    static constexpr float LandingDistance = 150.0f;

    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::CanvasGroup> canvasHolder;
    engine::Ref<engine::ui::Image> imgGold;
    engine::Ref<engine::ui::Image> imgEffect;
    KF_FIELDS(ItemGold, rectTransform, canvasHolder, imgGold, imgEffect)

    bool isMoveBezier() const { return mMoving; }
    float speedBezier() const { return mSpeed; }
    float mRunTime = 0.0f;
    glm::vec3 mP0{0.0f}, mP1{0.0f}, mP2{0.0f}, mP3{0.0f};

    // Called once each: when the coin reaches the counter and pops (the flight's first one starts the
    // counters), and when it has faded out there.
    std::function<void()> onArrive;
    std::function<void()> onLanded;

    void MoveToTargetByBezier(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float speed);
    void MoveToTarget();
    void PlayAnimHide();
    // Stops every motion of the coin and hides it (a flight cut short).
    void StopAndHide();

    // Keeps the world position while the anchors change; sets the anchored position for a world point.
    void SetAnchorsKeepingPlace(glm::vec2 anchor);
    void SetWorldPoint(const glm::vec3& world);
    // A world point in this coin's anchored coordinates.
    glm::vec2 AnchoredPointOf(const glm::vec3& world) const;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void CheckLanding();
    bool mMoving = false;
    float mSpeed = 0.0f;
};
