/*
 * Takes the player from a battle back to a menu in one routine spread over several frames.
 * ChangeScence checks that a host exists and no return is running, then starts Run on the
 * GlobalInfo object. Run covers the screen, settles the result, clears the battle's state, waits
 * for the unload and only then pushes the target menu. The sRunning flag ties the two together.
 */
#include "boot/ReturnFromBattle.h"

#include "boot/GameManager.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "economy/DailyRewardManager.h"
#include "engine/core/Log.h"
#include "fight/BattleManager.h"
#include "framework/audio/AudioManager.h"
#include "framework/pool/PoolManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/popups/BlackPopup.h"
#include "fight/BattleMenu.h"
#include "services/GameAds.h"
#include "services/tracking/GameTracking.h"
#include "services/tracking/TrackingManager.h"
#include "framework/ProcessState.h"

KF_REGISTER_RESET(ReturnFromBattle::ResetForTests)

// Lives with its routine rather than with the rest of GlobalInfo.
void GlobalInfo::ChangeScence(const std::string& menu) {
    GlobalInfo* host = GlobalInfo::I();
    if (!host) {
        engine::Log::Error("ChangeScence: no run state object to run the return from battle on");
        return;
    }
    if (ReturnFromBattle::IsRunning()) {
        engine::Log::Warning("ChangeScence: already leaving the battle; the call for ", menu, " is ignored");
        return;
    }
    host->StartCoroutine(ReturnFromBattle::Run(menu));
}

std::string ReturnFromBattle::CurrentResult() {
    // The win screen is checked first, so the result is "win" even if the lose screen is shown
    // too.
    if (KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIWinPopup)) return "win";
    if (KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UILosePopup)) return "lose";
    return "exit";
}

// `menu` is taken by value because the routine goes on after its caller has returned and needs its
// own copy of the text.
engine::Routine ReturnFromBattle::Run(std::string menu) {
    // Held by the routine's frame, so a stopped or destroyed routine lets the next return through.
    struct Running {
        Running() { sRunning = true; }
        ~Running() { sRunning = false; }
    } running;
    engine::Ref<KFramework::BlackPopup> black(
        dynamic_cast<KFramework::BlackPopup*>(KFramework::CanvasManager::Push(GlobalInfo::UIBlackPopup)));
    // The cast gives null when the pushed screen is of another type. Leaving here also clears the
    // running flag, so a later call can try again.
    if (!black) {
        engine::Log::Error("ChangeScence: ", GlobalInfo::UIBlackPopup, " is not a black popup; staying in the battle");
        co_return;
    }
    black->duration = FadeSeconds;
    black->ShowBlackUI(nullptr);
    co_await engine::WaitSeconds(black->duration);

    // Read once, before the teardown, and used for both the cinematic and the report.
    const std::string result = CurrentResult();
    // This needs canShowBigBoss as the battle left it, so it must come before the flag is cleared
    // below.
    if (result == "win" && GlobalInfo::canShowBigBoss && BattleMenu::baseCutSceneBossDeath)
        BattleMenu::baseCutSceneBossDeath->EndCutScene();
    KFramework::PoolManager::I()->RemovePool();
    GameManager::canShowRatePopup = true;
    GameTracking::TrackEnd(result);
    GlobalInfo::canShowBigBoss = false;
    GlobalInfo::characterPartsSaveTrial.reset();

    if (BattleManager* battle = BattleManager::I()) {
        engine::Task<void> unload = battle->UnloadBattle();
        // The unload can take several frames. The routine checks it once a frame and does not
        // touch the menu layer until it is complete.
        battle->StartTask(unload);
        while (!unload.IsCompleted()) co_await engine::NextFrame();
    } else {
        // Nothing to tear down; the way back to the menus still has to work.
        engine::Log::Warning("ChangeScence: no battle is loaded, nothing to unload");
    }

    GameAds::ShowBannerAds(false, 0);
    // Tested again because frames have passed since the popup was pushed and it may be gone by
    // now.
    if (black) black->HideBlackUI(nullptr);
    KFramework::CanvasManager::PopAllLayer(KFramework::eUILayer::Menu);
    KFramework::CanvasManager::Push(menu);
    if (DailyRewardManager* daily = DailyRewardManager::I()) daily->ResetAllStatusBooster();
    if (KFramework::AudioManager* audio = KFramework::AudioManager::I()) audio->PlayMusic(KFramework::MusicIndex::MAIN);
    // Assigned on every return, so going to another menu also clears a value left from before.
    GlobalInfo::canCheckTutorialMenuInBattlePassMenu = menu == GlobalInfo::UIBattlePassMenu;
    if (menu == GlobalInfo::UIEditHeroMenu && GameData::I()->stepTutorialEditHero() != 1) GlobalInfo::CheckTutorialEditHero();
    if (TrackingManager* tracking = TrackingManager::I()) tracking->RequestATTracking(TrackingRequestDelay);
    GlobalInfo::canShowReplay = true;
    // Keeps the return marked as running for one more frame after the menu is pushed, so a
    // ChangeScence call in that frame is still ignored.
    co_await engine::NextFrame();
}
