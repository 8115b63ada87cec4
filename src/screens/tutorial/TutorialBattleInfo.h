#pragma once
// One lesson panel of the battle tutorial: the panel's group, the arrow's target, the text bubble that pops
// in, and how many presses (or releases) of its button the lesson takes.
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIComp.h"

class TutorialBattleInfo : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::ui::CanvasGroup> canvasHolder;
    engine::Ref<engine::ui::RectTransform> rectTransArrowTarget;
    int pressNumberTimes = 1;
    bool isReleasedInputType = false;
    engine::Ref<engine::ui::CanvasGroup> imgContentBg;
    KF_FIELDS(TutorialBattleInfo, canvasHolder, rectTransArrowTarget, pressNumberTimes, isReleasedInputType, imgContentBg)
};
