/*
 * A left click goes through Press, so clicks and direct calls meet the same active and
 * interactable gate.
 */
#include "engine/ui/Button.h"

#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(Button)

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace engine::ui
