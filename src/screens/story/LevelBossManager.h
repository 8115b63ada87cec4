#pragma once
// The hub's story row: dots for the levels up to the next part reward, the passed ones coloured, the current
// one under a bouncing arrow, the coming ones with their boss and gift marks, and the heads of the last beaten
// and the next Boss level's heroes at the two ends. RowModel decides everything; this applies it. The hub
// calls UpdateUI at every opening; the row writes nothing.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/widgets/LocalizedText.h"
#include "screens/story/LevelBossItem.h"

class LevelBossManager : public KFramework::BaseUIComp {
public:
    static constexpr float ArrowBounce = 5.0f;
    static constexpr float ArrowBounceSeconds = 0.75f;

    engine::Ref<engine::ui::RectTransform> rectTransGroupArrayProgress;
    engine::Ref<engine::ui::HorizontalLayoutGroup> hGroupArrayProgress;
    engine::Ref<LevelBossItem> firstProgressLevelItem;
    engine::Ref<LevelBossItem> lastProgressLevelItem;
    // The dot kept hidden in the row; copies are built from progressLevelItemTemplate beside it (scene
    // objects are not copied, templates are).
    engine::Ref<LevelBossItem> progressLevelItemPrefab;
    std::string progressLevelItemTemplate;
    engine::Ref<engine::ui::RectTransform> holderLevelText;
    engine::Ref<KFramework::LocalizedText> textProgressLevel;
    engine::Ref<engine::ui::Image> imgArrow;
    std::string spriteNodeWhite;
    std::string spriteNodeCurrent;
    std::string spriteNodeNext;
    std::string spriteNodeGift;
    KF_FIELDS(LevelBossManager, rectTransGroupArrayProgress, hGroupArrayProgress, firstProgressLevelItem,
              lastProgressLevelItem, progressLevelItemPrefab, progressLevelItemTemplate, holderLevelText,
              textProgressLevel, imgArrow, spriteNodeWhite, spriteNodeCurrent, spriteNodeNext, spriteNodeGift)

    std::vector<engine::Ref<LevelBossItem>> mListProgressLevelItem;
    int mLevelCounter() const { return mCounter; }

    void UpdateUI();
    void CheckArrayProgressLevel();
    void DelayCheckSizeHolderLevel();

private:
    engine::Routine CRDelayCheckSizeHolderLevel();
    void PlaceArrow(LevelBossItem& item);
    int mCounter = 0;
};
