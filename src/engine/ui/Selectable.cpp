/*
 * Turns pointer events and the interactable flag into a visual state and tints the target graphic
 * to match. The pointer handlers, SetInteractable, OnEnable and Update all go through
 * EvaluateState, which works out the state afresh and hands it to DoStateTransition. That either
 * sets the tint at once or records a fade, which Update then advances frame by frame. The pointer
 * flags are tracked even while the widget is not interactable, so the right state shows as soon as
 * it is interactable again.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable && mGroups.StateFor(GetGameObject()).interactable;
}

void Selectable::SetInteractable(bool on) {
    if (interactable == on) return;
    interactable = on;
    EvaluateState(false);
}

SelectionState Selectable::CurrentSelectionState() const {
    // The order decides: Disabled beats any pointer state, and a press counts only while the
    // pointer is inside. Dragging off a pressed widget shows Normal, and coming back with the
    // button still held shows Pressed again.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (mPointerDown && mPointerInside) return SelectionState::Pressed;
    if (mPointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetGameObject() ? GetGameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    mPointerDown = true;
    EvaluateState(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    mPointerDown = false;
    EvaluateState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    mPointerInside = true;
    EvaluateState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    mPointerInside = false;
    EvaluateState(false);
}

void Selectable::Awake() {
    RectTransform::Ensure(GetGameObject());
    if (!targetGraphic) targetGraphic.Reset(GetGameObject()->GetComponent<Graphic>());
}

void Selectable::OnEnable() { EvaluateState(true); }

void Selectable::OnDisable() {
    mPointerInside = false;
    mPointerDown = false;
    mHasState = false;
    mFadeDuration = 0.0f;
    // Leave the graphic as it would look at rest.
    if (Graphic* g = TargetGraphic(); g && transition == Transition::ColorTint) g->SetCanvasColor(Color::White());
}

void Selectable::Update() {
    EvaluateState(false); // canvas groups may have changed
    if (mFadeDuration <= 0.0f) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    mFadeTime += static_cast<float>(Engine::I().GetTime().unscaledDeltaTime);
    const float t = mFadeTime / mFadeDuration;
    g->SetCanvasColor(Color::Lerp(mFadeFrom, mFadeTo, t));
    if (t >= 1.0f) mFadeDuration = 0.0f;
}

void Selectable::EvaluateState(bool instant) {
    const SelectionState state = CurrentSelectionState();
    // Update calls this every frame, so without this check a fade would restart each time and not
    // finish. instant gets past it to reapply a state already shown.
    if (mHasState && state == mShown && !instant) return;
    mHasState = true;
    mShown = state;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    Color c = colors.normalColor;
    switch (state) {
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
    case SelectionState::Normal: break;
    }
    c = c * colors.colorMultiplier;
    if (instant || colors.fadeDuration <= 0.0f) {
        mFadeDuration = 0.0f;
        g->SetCanvasColor(c);
        return;
    }
    // Starts from the graphic's current tint, so a state change in mid-fade goes on without a
    // jump.
    mFadeFrom = g->CanvasColor();
    mFadeTo = c;
    mFadeTime = 0.0f;
    mFadeDuration = colors.fadeDuration;
}

} // namespace engine::ui
