/*
 * Shows one task's progress and gift, and works out the state that the owning popup uses for its
 * backgrounds. SetData stores the row, and UpdateUI then turns the manager's counter and claim
 * flag into isUnlockGift, isClaimed and isGiftReady. Those flags are set before the bar moves,
 * because the painted callback reads them and may run at once.
 */
#include "economy/daily/DailyTaskItem.h"

#include <algorithm>

#include "economy/DailyRewardManager.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

KF_REGISTER_COMPONENT(DailyTaskItem)

void DailyTaskItem::Awake() {
    // The bar starts empty so that its first animated update grows from zero.
    if (imgProgress) imgProgress->SetWidth(0.0f);
}

void DailyTaskItem::SetData(const ConfigDailyTaskRecord& row, bool special) {
    config = row;
    isSpecial = special;
    if (areaGiftInfo)
        areaGiftInfo->SetData(row.rewardGold, row.rewardPart._Type == RewardType::PART ? row.rewardPart : RewardData(),
                              row.rewardAlternative);
    if (textDecription) textDecription->SetTerm(row.description);
}

int DailyTaskItem::Target() const {
    // The special row does not count itself: with 6 tasks its target is 5.
    return isSpecial ? DailyRewardManager::DailyTaskCount() - 1 : config.targetPointReward;
}

float DailyTaskItem::BarFraction(int count, int target) {
    // The early return also keeps the division below from dividing by zero.
    if (target <= 0) return 1.0f;
    return std::clamp(static_cast<float>(count) / static_cast<float>(target), 0.0f, 1.0f);
}

void DailyTaskItem::UpdateUI(std::function<void()> painted, bool isRefresh) {
    const DailyRewardManager* daily = DailyRewardManager::I();
    if (!daily) return;
    // This comes before the gift calls at the end, which choose text and areas by whether the part
    // is owned.
    if (areaGiftInfo) areaGiftInfo->CheckPart();
    const int task = static_cast<int>(config.taskType);
    // The inner max keeps the upper bound from dropping below 0, as std::clamp requires ordered
    // bounds.
    const int count = std::clamp(daily->GetCounterDailyTask(task), 0, std::max(config.targetPointReward, 0));
    const int target = Target();
    isUnlockGift = target <= 0 || count >= target;
    isClaimed = daily->GetClaimDailyTask(task);
    isGiftReady = isUnlockGift && !isClaimed;
    if (textProgress) textProgress->SetText(std::to_string(count) + "/" + std::to_string(target));

    // A count of 3 against a target of 4 gives 0.75 of barWidth.
    const float width = BarFraction(count, target) * barWidth;
    if (imgProgress) {
        // A tween still running from an earlier update would keep writing its own width over the
        // new one.
        engine::Tweens::Kill(imgProgress->GetGameObject());
        // Only a row still in progress animates. Refreshed, ready and claimed rows jump to their
        // width, so their background changes without a delay.
        if (isRefresh || isGiftReady || isClaimed) {
            imgProgress->SetWidth(width);
            if (painted) painted();
        } else {
            auto tween = engine::UiTweens::Width(*imgProgress, width, 0.5f);
            if (painted) tween->OnComplete(std::move(painted));
        }
    } else if (painted) {
        // A row without a bar still reports back, or its background would not be updated.
        painted();
    }
    const bool below = !isUnlockGift;
    if (objLock) objLock->SetActive(below);
    if (objIncomplete) objIncomplete->SetActive(below);
    if (objTickDone) objTickDone->SetActive(isClaimed);
    if (objComplete) objComplete->SetActive(isClaimed);
    if (buttonClaim) buttonClaim->GetGameObject()->SetActive(isGiftReady);
    if (areaGiftInfo) {
        areaGiftInfo->SetTextAmountGold();
        areaGiftInfo->UpdatePartClaimed(isClaimed);
        areaGiftInfo->UpdateUI(isClaimed, isGiftReady);
    }
}
