#pragma once
// One day of the daily reward track: its number, its gifts (with one slot, the day's gold and part
// together; with more, the gold in the first and the part in the others), today's highlight, and the grey
// look and tick once claimed.
#include <vector>

#include "data/tables/ConfigDailyReward.h"
#include "economy/daily/GiftItem.h"
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/widgets/LocalizedText.h"

class DailyRewardItem : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::ui::Image> imgBG;
    engine::Ref<engine::GameObject> imgCurrentBG;
    engine::Ref<KFramework::LocalizedText> textDay;
    engine::Ref<engine::ui::Text> textDayMeshUI;
    engine::Ref<engine::GameObject> imgTickDone;
    std::vector<engine::Ref<GiftItem>> arrayGiftItem;
    KF_FIELDS(DailyRewardItem, imgBG, imgCurrentBG, textDay, textDayMeshUI, imgTickDone, arrayGiftItem)

    ConfigDailyRewardRecord configReward;
    int mIndexDay = -1;

    void SetData(const ConfigDailyRewardRecord& row, int index, const engine::ui::Color& color);
    void UpdateUI(int current);
    bool IsToday() const { return mToday; }
    bool IsClaimed() const { return mClaimed; }

protected:
    void Awake() override;

private:
    std::vector<engine::ui::Image*> mListImgGray;
    bool mToday = false;
    bool mClaimed = false;
};
