#pragma once
// A cell of the hub's part strip. One cell object shows many parts as the strip scrolls: every state it draws
// (worn, new, locked, the ad count) is read again from the shared records at each redraw.
#include <memory>
#include <string>

#include "editor/EditHeroCellData.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListViewCell.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fight/rig/ShowPartItem.h"
#include "framework/ui/widgets/LocalizedText.h"

class CharacterPartsSave;

class EditHeroPartCellView : public engine::ui::ListViewCell {
public:
    inline static const std::string PlatformWhite = "hub_cell_platform";
    inline static const std::string PlatformYellow = "hub_cell_platform_gold";
    static constexpr float TooltipShowSeconds = 3.0f;
    static constexpr float TooltipFadeSeconds = 0.3f;
    // How far a worn part stands raised in its cell.
    static constexpr float WornRaise = 21.0f;

    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::GameObject> holder;
    engine::Ref<engine::GameObject> objHolderButton;
    engine::Ref<engine::ui::Button> buttonAds;
    engine::Ref<engine::ui::Text> textPriceAds;
    engine::Ref<engine::ui::Button> buttonGold;
    engine::Ref<engine::ui::Text> textPriceGold;
    engine::Ref<engine::ui::Button> buttonGift;
    engine::Ref<engine::GameObject> imgContentGiftBg;
    engine::Ref<KFramework::LocalizedText> textContentGift;
    engine::Ref<ShowPartItem> rewardPart;
    engine::Ref<engine::GameObject> partHolder;
    engine::Ref<engine::GameObject> areaDrag;
    engine::Ref<engine::ui::Button> areaTouchPart;
    engine::Ref<engine::GameObject> imgEquipped;
    engine::Ref<engine::GameObject> imgFullChar;
    engine::Ref<engine::GameObject> objTextNewPart;
    engine::Ref<engine::ui::Image> platform;
    engine::Ref<engine::GameObject> imgBgBonus;
    engine::Ref<engine::ui::Image> imgBonusType;
    engine::Ref<engine::ui::Text> textBonus;
    KF_FIELDS(EditHeroPartCellView, rectTransform, holder, objHolderButton, buttonAds, textPriceAds, buttonGold,
              textPriceGold, buttonGift, imgContentGiftBg, textContentGift, rewardPart, partHolder, areaDrag,
              areaTouchPart, imgEquipped, imgFullChar, objTextNewPart, platform, imgBgBonus, imgBonusType, textBonus)

    std::shared_ptr<EditHeroCellData> currentData;
    bool _isLiveTutorial = false;

    void SetData(std::shared_ptr<EditHeroCellData> data);
    void RefreshCellView() override;
    void CaseHaveNotUnlockPart();
    void PlayAnimPart(bool isPlay);
    // The part belongs to the hero of the displayed build's body.
    bool GetPartFullChar() const;
    void EventFadeObjWhenMergePart(bool status);

    void OnWatchAds();
    void OnGold();
    void OnGift();
    void OnUpdatePart();
    // Drops any trial build and starts the hub's equip routine for this cell's part.
    void ChangePart();

    // ---- what a cell shows, as plain rules ----
    // Stands on the gold platform: a rare hand, foot or head, or a body that costs more than two ads.
    static bool IsSpecialPart(const ConfigPart& part);
    // "+15%": the HP bonus when there is one, else the damage bonus; empty without either.
    static std::string BonusText(const ConfigPart& part);
    // "" for a one-ad part, else "(watched/price)".
    static std::string AdsText(int watched, int price);
    // The tooltip term of a part obtained elsewhere.
    static std::string GiftTerm(eUnlockType type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HideUnlockButtons();
    void ShowWorn();
    void ShowNotWorn();
    void HideTooltip();
    int mListenMerge = 0;
    glm::vec2 mPartHolderDefault{0.0f, 0.0f};
};
