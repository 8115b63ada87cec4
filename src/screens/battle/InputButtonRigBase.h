#pragma once
// The energy overlay of a skill button: a fill that grows towards the skill's cost and an active icon that
// takes its place once the skill is affordable. It never blocks a press: whether the press starts the skill
// is the fighter's idle state's decision.
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/ui/BaseUIComp.h"

class InputButtonRigBase : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::ui::Image> imgFillAmount;
    engine::Ref<engine::ui::Image> imgActive;
    engine::Ref<engine::ui::CanvasGroup> CanvasGroup;
    KF_FIELDS(InputButtonRigBase, imgFillAmount, imgActive, CanvasGroup)

    static constexpr float FadeSeconds = 0.15f;

    virtual void UpdateUI(float currentCharacterMp, float costValue, bool isCurrentMpBar);
    // The cross-fade between the fill (not full) and the active icon (full).
    void PlayAnimStatusIcon(bool isFull);

protected:
    // The fill and icon of a button that shows the energy towards its cost (a cost of 0 or less reads as full).
    void RefreshTowardsCost(float currentCharacterMp, float costValue);
    // The overlay follows the alpha of the button's own image.
    void FollowAlpha(const engine::ui::Image* buttonSprite);
};
