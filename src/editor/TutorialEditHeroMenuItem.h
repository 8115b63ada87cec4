#pragma once
// One lesson of the hero-editor tutorial overlay: its canvas, where the hand points (a negative x scale on
// the target mirrors the hand), the text bubble and how long the item waits before it shows. The driver sets
// the start and end actions for each lesson.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/widgets/LocalizedText.h"

class TutorialEditHeroMenuItem : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::ui::CanvasGroup> canvasHolder;
    engine::Ref<engine::GameObject> targetHoldeItem;
    engine::Ref<engine::ui::RectTransform> posTarget;
    engine::Ref<engine::ui::CanvasGroup> imgContentBg; // may be absent
    engine::Ref<engine::ui::RectTransform> rectTransContentBg;
    engine::Ref<KFramework::LocalizedText> textContent;
    float delayShow = 0.0f;
    KF_FIELDS(TutorialEditHeroMenuItem, canvasHolder, targetHoldeItem, posTarget, imgContentBg, rectTransContentBg,
              textContent, delayShow)

    std::function<void()> eventStartStepAction;
    std::function<void()> eventEndStepAction;
};
