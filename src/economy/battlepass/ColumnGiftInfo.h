#pragma once
// One column of the battle pass: its ad gifts (claimed together for one rewarded ad), its free level gift,
// its tag and the progress bar toward the next column. Column i unlocks once the season's level counter
// reaches i + 2 (column 0 from the start of the season).
#include <vector>

#include "data/tables/ConfigBattlePassNew.h"
#include "economy/battlepass/GiftInfo.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"

class ColumnGiftInfo : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::GameObject> imgBlackBg;
    std::vector<engine::Ref<GiftInfo>> arrayGiftItemAds;
    engine::Ref<GiftInfo> giftItemLevel;
    engine::Ref<engine::GameObject> imgProgressBg;
    engine::Ref<engine::ui::RectTransform> imgProgress;
    engine::Ref<engine::ui::Image> imgTagTargetLevel;
    engine::Ref<engine::ui::Text> textTargetLevel;
    float barWidth = 194.1f;
    KF_FIELDS(ColumnGiftInfo, imgBlackBg, arrayGiftItemAds, giftItemLevel, imgProgressBg, imgProgress,
              imgTagTargetLevel, textTargetLevel, barWidth)

    const ConfigBattlePassNewRecord* config = nullptr;
    int levelDot = 0;
    bool checkStateThisItem = false;

    // The last unlocked column for a level counter and a season of `columns` columns.
    static int UnlockedUpTo(int counter, int columns);
    // The bar's fill of column `index` (a = UnlockedUpTo); a divisor of 0 or less gives a full bar.
    static float BarFraction(int index, int a, int tagetProgress);

    // Refreshes the column for a season of `columns` columns with the given sprites of its tag.
    void UpdateUI(int columns, const std::string& spriteUnlocked, const std::string& spriteLocked);
    bool LevelGiftReady() const { return giftItemLevel && giftItemLevel->isReadyGift; }
    bool AdGiftsReady() const { return !arrayGiftItemAds.empty() && arrayGiftItemAds.back() && arrayGiftItemAds.back()->isReadyGift; }
};
