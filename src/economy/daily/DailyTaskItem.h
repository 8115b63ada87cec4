#pragma once
// One row of the daily task popup: the task's text, its progress bar and count, its gift and a Claim button
// once the target is reached. The last row is the special task, whose target is the other tasks.
#include <functional>

#include "data/tables/ConfigDailyTask.h"
#include "economy/daily/GiftItem.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/widgets/LocalizedText.h"

class DailyTaskItem : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::ui::Image> imgBG;
    engine::Ref<KFramework::LocalizedText> textDecription;
    engine::Ref<engine::ui::RectTransform> rectTransTextDecription;
    engine::Ref<engine::GameObject> imgProgressBG;
    engine::Ref<engine::ui::RectTransform> imgProgress;
    engine::Ref<engine::ui::Text> textProgress;
    engine::Ref<engine::ui::Image> imgGiftBG;
    engine::Ref<engine::GameObject> imgGlow;
    engine::Ref<GiftItem> areaGiftInfo;
    engine::Ref<engine::GameObject> objLock;
    engine::Ref<engine::GameObject> flareEffect;
    engine::Ref<engine::ui::Button> buttonClaim;
    engine::Ref<engine::GameObject> objIncomplete;
    engine::Ref<engine::GameObject> objComplete;
    engine::Ref<engine::GameObject> objTickDone;
    float barWidth = 393.532f; // the bar's width when full
    KF_FIELDS(DailyTaskItem, imgBG, textDecription, rectTransTextDecription, imgProgressBG, imgProgress, textProgress,
              imgGiftBG, imgGlow, areaGiftInfo, objLock, flareEffect, buttonClaim, objIncomplete, objComplete,
              objTickDone, barWidth)

    ConfigDailyTaskRecord config;
    bool isSpecial = false;
    bool isUnlockGift = false;
    bool isClaimed = false;
    bool isGiftReady = false;

    void SetData(const ConfigDailyTaskRecord& row, bool special);
    // Refreshes the row; `painted` runs when the bar has reached its width (at once when it does not move).
    void UpdateUI(std::function<void()> painted, bool isRefresh);
    // The bar's fill for a count and a target: a target of 0 or less counts as reached (full bar).
    static float BarFraction(int count, int target);
    // The target of this row: the other tasks for the special row, else its own.
    int Target() const;

protected:
    void Awake() override;
};
