/*
 * Clicks and setter calls meet in Set, which stores the value, lets an active group correct it,
 * updates the graphic and only then raises the event. mRegistered remembers the group this toggle
 * last joined, which can differ from the group reference, so leaving goes through it.
 */
#include "engine/ui/Toggle.h"

#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(Toggle)

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (mRegistered && mRegistered != newGroup && IsAlive(mRegistered)) mRegistered->UnregisterToggle(this);
    mRegistered = nullptr;
    group.Reset(newGroup);
    if (newGroup && IsActiveAndEnabled()) {
        newGroup->RegisterToggle(this);
        mRegistered = newGroup;
        if (isOn) newGroup->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.Get()) {
        g->RegisterToggle(this);
        mRegistered = g;
        // Coming up already on switches the others off without their callbacks, unlike joining
        // through SetGroup, which does raise them.
        if (isOn && g->IsActiveAndEnabled()) g->NotifyToggleOn(this, false);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (mRegistered && IsAlive(mRegistered)) mRegistered->UnregisterToggle(this);
    mRegistered = nullptr;
    Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
    const bool before = isOn;
    // Stored before the group is asked, so AnyTogglesOn no longer counts this toggle. Switching
    // off the last one therefore puts isOn back to true, equal to before, and no event is raised.
    isOn = on;
    ToggleGroup* g = group.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // The last one on stays on unless the group allows none.
        if (isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    if (notify && isOn != before) onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetCanvasAlpha(isOn ? 1.0f : 0.0f);
}

} // namespace engine::ui
