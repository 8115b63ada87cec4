#pragma once
// The win screen ("Popup/WinPopup"), pushed by the battle screen when the opponent falls. It writes the win
// into the record and the run state first (StoryResults decides every value), then shows the level's reward:
// a part, the part's alternative, or coins with the multiplier an ad turns on; the bar toward the next part;
// and possibly the level's offer. Every exit ends in GlobalInfo::ChangeScence with the back menu.
//
// Each opening grants once and leaves once: the first exit taken wins, later ones (another button, the back
// key, a clip event) do nothing. The states the animator plays and what each one shows are the template's
// (src/screens/results/README.md).
#include <string>
#include <vector>

#include "data/record/RewardData.h"
#include "data/tables/ConfigPart.h"
#include "data/tables/LevelOfferInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"
#include "framework/ui/widgets/LocalizedText.h"
#include "screens/results/StoryResults.h"

class OfferPopup;
class RandomRewardItem;
class ShowPartItem;

class WinPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/WinPopup";
    static constexpr float DelayRealSeconds = 1.0f;

    KFramework::OpenOrHideByAnimator eventAnimator;
    engine::Ref<engine::GameObject> areaRewardCoin;
    engine::Ref<engine::GameObject> areaRewardPart;
    std::vector<engine::Ref<engine::GameObject>> arrayImgGold;
    engine::Ref<engine::GameObject> areaImgAlternativeCoin;
    engine::Ref<ShowPartItem> areaImgPart;
    std::vector<engine::Ref<engine::GameObject>> arrayImgAlternativeGold;
    engine::Ref<engine::ui::Text> textRewardAlternativeGold;
    engine::Ref<engine::GameObject> areaProgressReward;
    engine::Ref<engine::ui::Image> imgProgressPart;
    engine::Ref<engine::ui::Image> imgProgressPartFill;
    engine::Ref<engine::ui::Image> imgDotQuestion;
    engine::Ref<engine::ui::Text> textProgressReward;
    engine::Ref<engine::ui::Text> textReward;
    engine::Ref<KFramework::LocalizedText> textDecription;
    engine::Ref<engine::ui::Text> textAmountAds;
    engine::Ref<RandomRewardItem> holderReward;
    engine::Ref<engine::ui::Button> buttonRewardPart;
    engine::Ref<engine::ui::Button> buttonRewardAdsPart;
    engine::Ref<engine::ui::Button> buttonRewardAds;
    engine::Ref<engine::ui::Button> buttonNoThanks;
    engine::Ref<engine::ui::Button> buttonGetIt;
    engine::Ref<engine::ui::Button> buttonGetItAds;
    std::string spriteBody, spriteBodyFill, spriteHead, spriteHeadFill, spriteArm, spriteArmFill, spriteLeg, spriteLegFill;
    engine::Ref<OfferPopup> offerPopup;
    KF_FIELDS_DERIVED(WinPopup, KFramework::BaseUIMenu, eventAnimator, areaRewardCoin, areaRewardPart, arrayImgGold,
                      areaImgAlternativeCoin, areaImgPart, arrayImgAlternativeGold, textRewardAlternativeGold,
                      areaProgressReward, imgProgressPart, imgProgressPartFill, imgDotQuestion, textProgressReward,
                      textReward, textDecription, textAmountAds, holderReward, buttonRewardPart, buttonRewardAdsPart,
                      buttonRewardAds, buttonNoThanks, buttonGetIt, buttonGetItAds, spriteBody, spriteBodyFill,
                      spriteHead, spriteHeadFill, spriteArm, spriteArmFill, spriteLeg, spriteLegFill, offerPopup)

    float _percent = 0.0f;
    RewardData _rewardData;
    const ConfigPart* _configPart = nullptr;
    bool _isRewardPart = false;
    std::string _nameBackMenu;
    bool mIsLiveEndShow = false;

    void Init(const KFramework::OptionalInitParams& initParams) override;
    void UpdateUI();
    void OnNoThanks2(const std::string& anim);
    void ChangeScenceOnNoThanks();
    bool CheckOffer();
    void ShowOffer(LevelOfferInfo& info);
    void ShowRewardGold(int level, bool isRewardGold);
    static int GetGoldAmountByLevel(int level) { return StoryResults::GetGoldAmountByLevel(level); }
    std::string GetSpriteFillPart(ePartType partType, bool isFill) const;
    void UpdateShowTextReward();
    // Raised by clip events of the template (see its README).
    void EndFillPart();
    void EndShowFull();
    void BackHomeMenu();
    void HandleSafeChoice() override;

    void OnNoThanks();
    void OnRewardAds();
    void OnRewardPart();
    void OnRewardAdsPart();
    void OnButtonGetIt();
    void OnButtonGetItAds();

    // What this opening has done (tests read them).
    int Grants() const { return mGrants; }
    int Leaves() const { return mLeaves; }
    StoryResults::WinCase LastCase() const { return mCase; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The one grant of an opening through the spinner (coins x multip) and its reward popup; false when this
    // opening has granted already.
    bool GrantOnce(const std::string& reason, int multip, KFramework::UIAction then);
    // Starts the one exit of an opening; false when an exit has started already.
    bool BeginExit();
    void Leave(bool withInterstitial);
    void SetCoinPile(const std::vector<engine::Ref<engine::GameObject>>& piles, int amount);
    void ShowAmount(int amount);
    void PlayState(const std::string& state);
    void AnimateBar();
    LevelOfferInfo* CurrentOfferRow() const;
    void OnAnimationEvent(const std::string& function);

    bool mExitStarted = false;
    bool mLeft = false;
    int mGrants = 0;
    int mLeaves = 0;
    bool mOfferShown = false;
    bool mDirectCoins = false;
    bool mAlternativeShown = false;
    bool mPartOwned = false;
    StoryResults::WinCase mCase = StoryResults::WinCase::B;
    int mEventListener = 0;
    int mOfferListener = 0;
};
