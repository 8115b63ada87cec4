/*
 * Runs the launch screen from its show animation to its removal, while the game gets ready behind
 * it. Init starts LoadingGame, which waits for the hub, loads the first battle on a first run, and
 * then awaits LoadingDatas. That task moves the progress bar, starts the menu warm-up beside
 * itself and waits for it through a shared flag, then for the app-open ad's callback. Only after
 * this does the screen hide and pop itself. Callbacks hold references they test first, because the
 * popup may be gone when they run.
 */
#include "boot/FlashScreenPopup.h"

#include <exception>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/CanvasManager.h"
#include "framework/util/Utility.h"
#include "services/GameAds.h"
#include "services/GameAdsManager.h"

KF_REGISTER_COMPONENT(FlashScreenPopup)

namespace {

engine::ui::RectTransform* BarRect(const engine::Ref<engine::ui::Image>& bar) {
    return bar ? bar->GetGameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
}

// The player record's first-run test; a record that is not loaded counts as a first run.
bool IsFirstRun() {
    // Both values must be zero: a player with no match who has begun the tutorial is not on a
    // first run.
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return true;
    return data->GetMatchCount() == 0 && data->stepTutorialEditHero() == 0;
}

int StepTutorialEditHero() {
    GameData* data = GameData::I();
    // A record that is not loaded gives 0, which starts none of the tutorial checks on this
    // screen.
    return data && data->IsLoaded() ? data->stepTutorialEditHero() : 0;
}

} // namespace

const std::vector<std::string>& FlashScreenPopup::WarmUpMenus() {
    static const std::vector<std::string> menus{
        GlobalInfo::UIBattleMenu,   GlobalInfo::UIBattlePassMenu, GlobalInfo::UIBoosterPopup,
        GlobalInfo::UINotCoinPopup, GlobalInfo::UIPausePopup,     GlobalInfo::UIRewardPopup,
        GlobalInfo::UIWinPopup,     GlobalInfo::UISettingPopup,   GlobalInfo::UIBlackPopup,
        GlobalInfo::UIMoveCoinPopup, GlobalInfo::UIBigBossPopup};
    return menus;
}

void FlashScreenPopup::Awake() {
    if (engine::ui::RectTransform* bar = BarRect(imgBarLoading)) {
        // The full width has to be measured before the bar is emptied, since PlayAnimProgress
        // scales from it.
        mMaxWidth = bar->LocalRect().width;
        bar->SetWidth(0.0f);
    } else {
        engine::Log::Error("launch screen: it has no progress bar (imgBarLoading)");
    }
}

void FlashScreenPopup::Init(const KFramework::OptionalInitParams& initParams) {
    BaseUIMenu::Init(initParams);
    engine::Ref<FlashScreenPopup> self(this);
    eventAnimPopup.PlayAnimShow(
        [self] {
            if (!self) return;
            self->StartDots();
            self->StartCoroutine(self->LoadingGame());
        },
        true);
}

void FlashScreenPopup::StartDots() {
    if (!textDots) return;
    // The dots start from an empty text, and the loop has no end and ignores the time scale, so it
    // runs until StopDots kills it.
    textDots->text.clear();
    engine::UiTweens::Text(*textDots, "....", 1.0f)
        ->SetEase(engine::Ease::OutCubic)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetIgnoreTimeScale(true);
}

void FlashScreenPopup::StopDots() {
    if (textDots) engine::Tweens::Kill(textDots.Get());
}

// Serves for bar fractions as well as for seconds. Without an engine it gives the lower bound.
float FlashScreenPopup::RandomDuration(glm::vec2 minMax) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return minMax.x;
    return engine->GetRandom().Range(minMax.x, minMax.y);
}

void FlashScreenPopup::PlayAnimProgress(float percent) {
    engine::ui::RectTransform* bar = BarRect(imgBarLoading);
    if (!bar) return;
    // The previous tween is stopped first, or two would set the width at once. The new one goes to
    // a fraction of the full width: 0.4 of a 600 wide bar is 240.
    engine::Tweens::Kill(bar);
    engine::UiTweens::Width(*bar, mMaxWidth * percent, RandomDuration({0.25f, 1.0f}))->SetIgnoreTimeScale(true);
}

// Started as its own coroutine, so the bar and the waits in LoadingDatas go on while menus are
// built.
void FlashScreenPopup::LoadingTheMenu() { StartCoroutine(CRLoadingTheMenu()); }

engine::Routine FlashScreenPopup::CRLoadingTheMenu() {
    GameData* data = GameData::I();
    // Without a loaded record both event screens are skipped, as their events cannot be asked
    // about.
    const bool loaded = data && data->IsLoaded();
    const bool battlePass = loaded && data->isEnableEventBP_New();
    const bool bigBoss = loaded && data->enableEventBigBoss();
    for (const std::string& id : WarmUpMenus()) {
        if (id == GlobalInfo::UIBattlePassMenu && !battlePass) continue;
        if (id == GlobalInfo::UIBigBossPopup && !bigBoss) continue;
        // A screen that cannot be built is left out of the warm-up: it is reported and built on its first use.
        bool opened = false;
        // Noted before the attempt, so this list also holds the screens that failed, while
        // mWarmedUp gets only those that opened.
        mWarmUpTried.push_back(id);
        // Catching per screen keeps one failure from ending the loop before the flag below is
        // cleared, which LoadingDatas waits for.
        try {
            opened = KFramework::CanvasManager::Push(id) != nullptr;
        } catch (const std::exception& e) {
            engine::Log::Warning("launch screen: cannot warm up ", id, ": ", e.what());
        }
        if (!opened) continue;
        // The first wait may only finish the frame that built the screen; the second leaves it
        // open for a whole one before it is popped.
        co_await engine::EndOfFrame();
        co_await engine::EndOfFrame();
        KFramework::CanvasManager::Pop(id);
        mWarmedUp.push_back(id);
    }
    mIsLoadingAllMenu = false;
}

// The fixed waits add up to between 2.5 and 4.5 seconds, on top of the warm-up and the ad. The
// bar's target ranges meet at 0.4, so it does not move backwards.
engine::Task<void> FlashScreenPopup::LoadingDatas() {
    engine::Ref<FlashScreenPopup> self(this);
    co_await engine::WaitRealSeconds(RandomDuration({0.5f, 1.0f}));
    PlayAnimProgress(RandomDuration({0.0f, 0.4f}));
    LoadingTheMenu();
    co_await engine::WaitRealSeconds(RandomDuration({0.5f, 1.0f}));
    PlayAnimProgress(RandomDuration({0.4f, 0.7f}));
    // Frame loops, not WaitUntil with a capturing lambda: see OpenOrHideByTween's CRWatchFade.
    while (self && self->mIsLoadingAllMenu) co_await engine::NextFrame();
    co_await engine::WaitRealSeconds(RandomDuration({0.5f, 1.0f}));
    PlayAnimProgress(1.0f);
    co_await engine::WaitRealSeconds(RandomDuration({1.0f, 1.5f}));
    co_await engine::EndOfFrame();

    // Gives the ad a limited number of checks to become ready, with a pause after each miss.
    // Offline this wait is skipped, but the ad call below is still made.
    if (KFramework::Utility::HasInternet()) {
        for (int check = 0; check < AppOpenChecks; ++check) {
            GameAds* ads = GameAdsManager::I();
            if (ads && ads->IsAppOpenAvailabie(Identifier)) break;
            co_await engine::WaitRealSeconds(AppOpenRetrySeconds);
        }
    }
    // The flag is shared with the callback so that it stays valid however late the callback runs.
    // The launch goes on only once it has run, so ShowAdsOpen must call it even when no ad
    // appears.
    auto shown = std::make_shared<bool>(false);
    GameAds::ShowAdsOpen([shown] { *shown = true; }, AdsOpenReason, Identifier, true);
    while (!*shown) co_await engine::NextFrame();
}

engine::Routine FlashScreenPopup::LoadingGame() {
    while (!KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIEditHeroMenu)) co_await engine::NextFrame();
    // The shown menu may fail the cast, so the uses of the hub below are guarded.
    engine::Ref<EditHeroMenu> hub(dynamic_cast<EditHeroMenu*>(KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UIEditHeroMenu)));
    // Asked once and kept, so the first battle and the tutorial cannot change which branch is
    // taken further down.
    const bool firstRun = IsFirstRun();
    if (hub) hub->eventAnimMenu.PlayAnimDefault(nullptr, false);

    if (firstRun && hub) {
        hub->CheckFightWithBigBossFirstMatch();
        co_await hub->LoadThreadFistBattle();
    }
    co_await LoadingDatas();

    isLoading = false;
    // On a first run the hub appears while this screen is still up, and the wait lets its
    // animation finish before the hide begins. Otherwise the hub is shown after the hide.
    if (firstRun && hub) {
        hub->eventAnimMenu.PlayAnimShow([] { GlobalInfo::CheckTutorialEditHero(); }, true);
        co_await engine::WaitSeconds(hub->eventAnimMenu.durationShow);
    }
    // The step is read afresh here. Step 1 is handled before the hide, later steps after it and
    // only when this is not a first run.
    if (StepTutorialEditHero() == 1) GlobalInfo::CheckTutorialEditHero();

    engine::Ref<FlashScreenPopup> self(this);
    eventAnimPopup.PlayAnimHide(
        [self, hub, firstRun] {
            if (!self) return;
            self->StopDots();
            if (!firstRun && hub) {
                hub->eventAnimMenu.PlayAnimShow(nullptr, true);
                if (StepTutorialEditHero() > 1) GlobalInfo::CheckTutorialEditHero();
            }
            // Comes last, once the hide animation has ended and the hub has been told to show.
            KFramework::CanvasManager::PopSelf(self.Get(), true);
        },
        true);
}
