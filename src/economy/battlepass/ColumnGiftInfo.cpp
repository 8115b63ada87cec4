/*
 * Draws one battle pass column from its table row and the season's level counter. The menu must
 * set config and levelDot before calling UpdateUI, which works out the unlocked state that the
 * menu's claim handlers later test.
 */
#include "economy/battlepass/ColumnGiftInfo.h"

#include <algorithm>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(ColumnGiftInfo)

int ColumnGiftInfo::UnlockedUpTo(int counter, int columns) { return std::clamp(counter - 2, 0, std::max(columns - 1, 0)); }

float ColumnGiftInfo::BarFraction(int index, int a, int tagetProgress) {
    // Columns past the furthest unlocked one have an empty bar and those before it a full one.
    // Only that column itself is partly filled: index 3 with a target of 4 gives 0.75.
    if (index > a) return 0.0f;
    if (index < a) return 1.0f;
    if (tagetProgress <= 0) return 1.0f;
    return std::clamp(static_cast<float>(a) / static_cast<float>(tagetProgress), 0.0f, 1.0f);
}

void ColumnGiftInfo::UpdateUI(int columns, const std::string& spriteUnlocked, const std::string& spriteLocked) {
    const GameData* data = GameData::I();
    if (!config || !data) return;
    const int counter = GlobalInfo::canBackupBigBossIndex ? GlobalInfo::backupLevelCounterSeason : data->levelCounterSeason();
    // Counter 5 with 10 columns gives 3, so columns 0 to 3 are open. The lower limit of 0 keeps
    // the first column open at any counter.
    const int a = UnlockedUpTo(counter, columns);
    checkStateThisItem = a >= levelDot;
    for (size_t j = 0; j < arrayGiftItemAds.size(); ++j) {
        GiftInfo* slot = arrayGiftItemAds[j].Get();
        if (!slot) continue;
        const bool has = j < config->listRewardDataAds.size();
        slot->GetGameObject()->SetActive(has);
        if (!has) continue;
        slot->SetData(levelDot, config->listRewardDataAds[j]);
        slot->UpdateUI(checkStateThisItem);
    }
    if (giftItemLevel) {
        giftItemLevel->SetData(levelDot, config->rewardDataLevel);
        giftItemLevel->UpdateUI(checkStateThisItem);
    }
    if (imgTagTargetLevel) imgTagTargetLevel->SetSprite(checkStateThisItem ? spriteUnlocked : spriteLocked);
    if (textTargetLevel) textTargetLevel->SetText(std::to_string(levelDot + 1));
    if (imgProgressBg && imgProgressBg->ActiveSelf() && imgProgress)
        imgProgress->SetWidth(barWidth * BarFraction(levelDot, a, config->tagetProgress));
}
