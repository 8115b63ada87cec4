// Where the hub meets the work of other folders that is not in the game yet: the battle builder, the avatar
// capture, the battle camera and lights, and the tutorial overlay. Each of these does what can be done without
// its neighbour and says once per hub that the rest is missing.
#include "data/record/CharacterPartsSave.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Log.h"
#include "framework/ui/CanvasManager.h"

void EditHeroMenu::MissingOnce(const std::string& what) {
    if (mMissingLogged.insert(what).second) engine::Log::Info("hub: ", what, " (not in the game yet)");
}

bool EditHeroMenu::BattleBuilderInGame() const { return false; }

engine::Task<bool> EditHeroMenu::BuildBattle() {
    MissingOnce("the battle manager's fighters");
    co_return true;
}

engine::Task<void> EditHeroMenu::CaptureAvatars() {
    MissingOnce("the avatar capture");
    co_return;
}

void EditHeroMenu::ShowBattleLights() {}

void EditHeroMenu::StartCameraFollow() { MissingOnce("the battle camera"); }

void EditHeroMenu::CloseTutorialOverlay() {
    if (KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UITutorialEditHeroMenu))
        KFramework::CanvasManager::Pop(GlobalInfo::UITutorialEditHeroMenu);
}
