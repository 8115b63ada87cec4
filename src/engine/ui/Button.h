#pragma once
// A button: a click on it (pointer pressed and released on it, not dragged away by a scroll view) raises
// onClick while it is active and interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() : onClick(this) {}

    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Raises onClick as a click would (nothing when inactive or not interactable).
    void Press();
};

} // namespace engine::ui
