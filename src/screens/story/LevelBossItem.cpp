/*
 * Fills a story row item's part preview by wrapping the part id as a reward entry, and sizes the
 * item to its dot.
 */
#include "screens/story/LevelBossItem.h"

#include <string>

#include "data/tables/LevelOfferInfo.h"
#include "economy/rewards/Reward_PartNew.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(LevelBossItem)

void LevelBossItem::ShowPreview(int partId) {
    if (!objAreaPart) return;
    // Id 0 is a real part; any negative id hides the preview.
    objAreaPart->GetGameObject()->SetActive(partId >= 0);
    if (partId < 0) return;
    OfferRewardInfoItem entry;
    entry.rewardType = OfferRewardType::Part;
    entry.value = std::to_string(partId);
    objAreaPart->SetData(entry);
}

void LevelBossItem::FitToDot() {
    engine::ui::RectTransform* own = rectTransform ? rectTransform.Get() : GetGameObject()->GetComponent<engine::ui::RectTransform>();
    if (!own || !imgDot) return;
    const engine::ui::RectTransform* dot = imgDot->GetRectTransform();
    // A dot 80 wide gives (80, 0); a dot without a rect gives no width.
    own->SetSizeDelta({dot ? dot->sizeDelta.x : 0.0f, 0.0f});
}
