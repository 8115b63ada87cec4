#pragma once
// One place of the hub's story row: a dot, a boss mark, a gift mark and a part preview (the fixed first and
// last items show a boss's head there). Big nodes sort to the end of the row.
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIComp.h"

class Reward_PartNew;

class LevelBossItem : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::ui::RectTransform> rectTransform; // the item's own when not set
    engine::Ref<engine::ui::Image> imgDot;
    engine::Ref<Reward_PartNew> objAreaPart; // may be absent
    engine::Ref<engine::ui::Image> imgBoss;
    engine::Ref<engine::ui::Image> imgGift; // may be absent
    bool isBigNode = false;
    KF_FIELDS(LevelBossItem, rectTransform, imgDot, objAreaPart, imgBoss, imgGift, isBigNode)

    // Shows a part in the preview (a hero's head), or hides the preview for -1.
    void ShowPreview(int partId);
    // The item's rect takes the dot's width and no height, so the row lays the dots out by their width.
    void FitToDot();
};
