#pragma once
// Enlarges a button while it is held: back to its own size when the pointer slides off (the hold goes on)
// and up again when it comes back; released, or disabled, it returns to its size. A button that is not
// interactable never grows.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

namespace KFramework {

class HoldToScaleButton : public engine::Component,
                          public engine::ui::IPointerDownHandler,
                          public engine::ui::IPointerUpHandler,
                          public engine::ui::IPointerEnterHandler,
                          public engine::ui::IPointerExitHandler {
public:
    glm::vec3 ScaleValue{1.2f, 1.2f, 1.2f};
    KF_FIELDS(HoldToScaleButton, ScaleValue)

    glm::vec3 mBaseScale{1.0f};
    bool mOnHold = false;
    engine::Ref<engine::ui::Button> mButton;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnPointerEnter(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Release();
};

} // namespace KFramework
