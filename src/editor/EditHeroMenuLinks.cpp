// Where the hub meets the work of other folders that is not in the game yet: the fight gift, the limited
// offer's widget and the tutorial overlay. Each of these does what can be done without its neighbour and says
// once per hub that the rest is missing.
#include "data/record/CharacterPartsSave.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Log.h"
#include "framework/ui/CanvasManager.h"

void EditHeroMenu::MissingOnce(const std::string& what) {
    if (mMissingLogged.insert(what).second) engine::Log::Info("hub: ", what, " (not in the game yet)");
}

void EditHeroMenu::OfferFightGift(std::function<void()> success, std::function<void()> miss, std::function<void()> customMiss) {
    (void)miss;
    (void)customMiss;
    MissingOnce("the fight gift's rewarded ad: the fight starts without the gift");
    if (success) success();
}

void EditHeroMenu::OnFightGiftGranted() { GetBattle(); }

void EditHeroMenu::CloseTutorialOverlay() {
    if (KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UITutorialEditHeroMenu))
        KFramework::CanvasManager::Pop(GlobalInfo::UITutorialEditHeroMenu);
}

bool EditHeroMenu::TakeOfferTryOnDelay() {
    MissingOnce("the offer popup's try-on pause");
    return false;
}

void EditHeroMenu::RefreshLimitedOffer() { MissingOnce("the limited-offer button's countdown"); }
