#pragma once
// The on-screen stick: a region (this object's rect) where a pointer going down places the stick's base, and
// moving it sets the touch controls' joystick to offset / radius (canvas units), capped at length 1, with the
// axes' dead zone. The pointer that went down keeps the stick until it comes up, which centres it. While no
// pointer holds it, the knob shows the axes the keys or a pad give (so a held arrow moves it).
//
// Shown and locked are the touch controls' joystick flags. `disableWhenTouchInactive` is state only, as on
// the buttons.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class TouchJoystick : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IInitializePotentialDragHandler,
                      public IDragHandler {
public:
    float radius = 120.0f;
    float deadZone = 0.25f;
    bool disableWhenTouchInactive = true;
    Ref<RectTransform> background; // the base, moved to where the pointer goes down
    Ref<RectTransform> knob;       // a child of the base
    KF_FIELDS(TouchJoystick, radius, deadZone, disableWhenTouchInactive, background, knob)

    void SetShown(bool shown);
    bool IsShown() const;
    void SetLocked(bool locked);
    bool IsLocked() const;
    bool IsHeld() const { return mPointer >= 0; }
    // The value the stick gives now (-1..1 each axis).
    glm::vec2 Value() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void MoveTo(glm::vec2 screen);
    void Release();
    // Canvas units per screen pixel of this region.
    float UnitsPerPixel() const;

    int mPointer = -1;
    bool mBound = false;
    glm::vec2 mBaseScreen{0.0f};
    glm::vec2 mRestPosition{0.0f}; // the base's anchored position when no pointer holds it
};

} // namespace engine::ui
