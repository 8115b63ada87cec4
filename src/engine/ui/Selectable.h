#pragma once
// Base of the widgets a pointer operates (button, toggle, input field). It tracks whether the pointer is
// over it and pressed on it, and tints its target graphic with the colour of its state. It is interactable
// when its own flag is set and no canvas group above it says otherwise; a disabled widget still stops
// pointers (it is hit) but does nothing. Tint fades run on real time, so they work in a paused game.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Color.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class Transition { None, ColorTint };
KF_UI_ENUM_JSON(Transition, "None", "ColorTint")

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f; // real seconds; 0 switches at once
    KF_FIELDS(ColorBlock, normalColor, highlightedColor, pressedColor, disabledColor, colorMultiplier, fadeDuration)
    bool operator==(const ColorBlock& o) const = default;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic; // defaults to the graphic on the same object
    ColorBlock colors;
    KF_FIELDS(Selectable, interactable, transition, targetGraphic, colors)

    // The own flag and every canvas group above.
    bool IsInteractable() const;
    void SetInteractable(bool on);
    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return mPointerInside; }
    bool IsPointerDown() const { return mPointerDown; }
    Graphic* TargetGraphic() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Shows a state (the tint of the target graphic); instant skips the fade.
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateState(bool instant);

private:
    mutable CanvasGroup::Lookup mGroups; // asked every frame by Update
    bool mPointerInside = false;
    bool mPointerDown = false;
    bool mHasState = false;
    SelectionState mShown = SelectionState::Normal;
    Color mFadeFrom;
    Color mFadeTo;
    float mFadeTime = 0.0f;
    float mFadeDuration = 0.0f;
};

} // namespace engine::ui
