#pragma once
// An on-screen button bound by name to the touch controls ("ATK", "KI" ...). A pointer that goes down on it
// presses that control and keeps it until the same pointer comes up, wherever it has moved; a second pointer
// on the same button adds nothing. Keys, pads and scripts press the same control (the input manager lets
// them only while the button is usable), so `IsHeld` shows a held key as a held button.
//
// Shown and locked are the control's own flags: a hidden button draws nothing and takes nothing, a locked one
// is drawn but ignores every source. `disableWhenTouchInactive` is kept as state only: touch input counts as
// always active on every platform this game runs on.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class TouchButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string buttonName;
    bool disableWhenTouchInactive = true;
    Ref<Graphic> targetGraphic;     // dimmed while held (optional)
    Ref<Text> keyLabel;             // shows the key behind the button (optional)
    Ref<CanvasGroup> canvasGroup;   // the button and what sits on it: cleared while hidden (optional)
    KF_FIELDS(TouchButton, buttonName, disableWhenTouchInactive, targetGraphic, keyLabel, canvasGroup)

    void SetShown(bool shown);
    bool IsShown() const;
    void SetLocked(bool locked);
    bool IsLocked() const;
    // Held this frame by any source (a pointer on it, a key, a pad, a script).
    bool IsHeld() const;
    // Let go in this frame.
    bool IsReleasedThisFrame() const;
    // Takes presses now (the rig and the button shown, neither locked).
    bool IsUsable() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ApplyLook();

    int mPointer = -1; // the pointer holding the button, -1 for none
    bool mBound = false;
    std::string mBoundName;
};

} // namespace engine::ui
