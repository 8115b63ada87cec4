/*
 * Runs the lose screen from its countdown to one of four exits: revive, skip, restart or giving
 * up. Init resets the state and PlayAnimCounter starts the clock, whose end calls OnNoThank just
 * as the decline button does. Giving up or skipping first passes once through CheckOfferPart, and
 * a shown offer then comes back through OnNoThank. mOpen, mLeaving and mGivingUp keep the exits
 * apart, and each exit reads the story book, applies a StoryResults rule and writes it back.
 */
#include "screens/results/LosePopup.h"

#include <cmath>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Color.h"
#include "fight/BattleCamera.h"
#include "fight/BattleManager.h"
#include "fight/BattleMenu.h"
#include "fight/character/BaseCharacter.h"
#include "framework/audio/AudioManager.h"
#include "framework/pool/PoolManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/StartupScreen.h"
#include "framework/ui/popups/BlackPopup.h"
#include "services/GameAds.h"
#include "services/tracking/GameTracking.h"
#include "services/tracking/TrackingManager.h"

KF_REGISTER_COMPONENT(LosePopup)

using namespace KFramework;

namespace {

constexpr float kBlackSeconds = 0.2f;
const engine::ui::Color kRed{0.87f, 0.22f, 0.22f, 1.0f};


} // namespace

void LosePopup::Awake() {
    engine::Ref<LosePopup> self(this);
    auto wire = [self](const engine::Ref<engine::ui::Button>& button, void (LosePopup::*handler)()) {
        if (button) button->onClick.AddListener([self, handler] { if (self) (self.Get()->*handler)(); });
    };
    wire(buttonCutSecons, &LosePopup::OnCutSecons);
    wire(buttonReplay, &LosePopup::OnReplay);
    wire(buttonSkipLevel, &LosePopup::OnSkipLevel);
    wire(buttonNoThanks, &LosePopup::OnNoThank);
    if (buttonTryAgain)
        buttonTryAgain->onClick.AddListener([self] {
            if (!self) return;
            // Disabled before the handler runs, so a second press during the restart does nothing.
            self->buttonTryAgain->interactable = false;
            self->OnTryAgain();
        });
}

// ---- opening ------------------------------------------------------------------------------------------------

void LosePopup::Init(const OptionalInitParams& initParams) {
    // The launch screen only opens it to have it built.
    if (StartupScreen::isLoading) return;
    // The same screen object serves several openings, so whatever an earlier exit left behind has
    // to be cleared here.
    step = 0;
    mCanSkipLevel = false;
    isOfferPart = false;
    mGivingUp = mLeaving = false;
    mOpen = true;
    mClock = StoryResults::Countdown{};
    BaseUIMenu::Init(initParams);
    eventAnimator.PlayAnimShow(nullptr, true);
    // Live at every opening: a restart on an earlier opening left it dead.
    if (buttonTryAgain) buttonTryAgain->interactable = true;
    // With the revive used up there is no layout to choose; UpdateUI goes straight to giving up.
    if (!GlobalInfo::canShowReplay) {
        mCanShowSkipAnim = false;
        UpdateUI();
        return;
    }
    StoryBook book = StoryResults::ReadBook();
    // The choice works on the book, which is written back below, and the result also picks the
    // offer's animation in CheckOfferPart.
    mCanShowSkipAnim = StoryResults::ChooseSkipLayout(book, StoryResults::CurrentContext(), GlobalInfo::currentConfigShowNpc.get());
    StoryResults::WriteBook(book);
    PlayState(mCanShowSkipAnim ? "ShowSkip" : "ShowRetry");
    UpdateUI();
}

void LosePopup::UpdateUI() {
    if (GlobalInfo::canShowReplay) {
        PlayAnimCounter();
        return;
    }
    // No revive left in this battle: straight to giving up.
    EndCountdown();
    if (buttonReplay) buttonReplay->GetGameObject()->SetActive(false);
    if (buttonNoThanks) buttonNoThanks->GetGameObject()->SetActive(false);
    if (imgCountDown) imgCountDown->SetFillAmount(0.0f);
    if (textCountDown) textCountDown->SetText("0");
    mShown = 0;
    // step is still 0 after Init, so this call can show the part offer before it really gives up.
    OnNoThank();
}

// ---- the countdown ------------------------------------------------------------------------------------------

void LosePopup::PlayAnimCounter() {
    // StartCountdown uses both widgets without testing them, so the countdown does not start
    // unless both are bound.
    if (!imgCountDown || !textCountDown) return;
    AudioManager::Play(MenuSoundIndex::CLOCK_TICTOK);
    SetCountdownColour(false);
    // Undoes the last-seconds warning that an earlier countdown may have left on these animations.
    for (const auto& anim : arrayAnimImgCountDown)
        if (anim) anim->Rewind();
    if (buttonReplay) buttonReplay->GetGameObject()->SetActive(true);
    if (buttonNoThanks) {
        buttonNoThanks->GetGameObject()->SetActive(false);
        // The handle is kept because OnTryAgain stops this reveal by itself; the other exits use
        // StopAllCoroutines.
        mNoThanksReveal = StartCoroutine(GlobalInfo::CheckShowNoThanks(engine::Ref<engine::GameObject>(buttonNoThanks->GetGameObject())));
    }
    mClock = StoryResults::Countdown{};
    StartCountdown(static_cast<float>(StoryResults::CountdownSeconds));
}

// Runs two tweens side by side, one for the ring and one for the number. Each is tied to its own
// widget, which is how KillCountdown and PauseCountdown find them. OnCutSecons calls this again
// with fewer seconds.
void LosePopup::StartCountdown(float seconds) {
    KillCountdown();
    engine::Ref<LosePopup> self(this);
    engine::Ref<engine::ui::Image> ring = imgCountDown;
    engine::Ref<engine::ui::Text> text = textCountDown;
    // A shortened countdown starts with a partly empty ring: if the full time were 10 seconds, 5
    // left would start it at 0.5.
    ring->SetFillAmount(seconds / static_cast<float>(StoryResults::CountdownSeconds));
    // Only the ring's tween carries the end of the countdown; the number's tween just updates the
    // text. Both ignore the time scale, so a stopped or slowed game does not hold them up.
    engine::Tweens::Fill(ring.Get(), [ring] { return ring ? ring->fillAmount : 0.0f; },
                         [ring](const float& v) { if (ring) ring->SetFillAmount(v); }, 0.0f, seconds)
        ->SetEase(engine::Ease::Linear)
        .SetIgnoreTimeScale(true)
        .OnComplete([self] {
            if (self && self->mOpen) self->OnNoThank();
        });
    const int from = static_cast<int>(std::nearbyint(seconds));
    // No real count is -1, so the first number is written even when it equals the one shown
    // before.
    mShown = -1;
    OnCountdownShown(from);
    // Shared by the getter and the setter, so the running value lives as long as the tween's
    // callbacks do.
    auto value = std::make_shared<float>(static_cast<float>(from));
    engine::Tweens::To<float>([value] { return *value; },
                              [self, value](const float& v) {
                                  *value = v;
                                  // Rounds to the nearest whole second: 4.6 shows 5 and 4.4 shows
                                  // 4, so 0 appears about half a second before the end.
                                  if (self && self->mOpen) self->OnCountdownShown(static_cast<int>(std::nearbyint(v)));
                              },
                              0.0f, seconds, text.Get())
        ->SetEase(engine::Ease::Linear)
        .SetIgnoreTimeScale(true);
}

void LosePopup::OnCountdownShown(int shown) {
    // The tween calls this far more often than the number changes; the test lets each number reach
    // the clock, and its sound, once.
    if (shown == mShown) return;
    mShown = shown;
    if (textCountDown) textCountDown->SetText(std::to_string(shown));
    const auto tick = mClock.OnShown(shown);
    if (tick.playClock) AudioManager::Play(MenuSoundIndex::CLOCK_5To1);
    if (tick.warn) {
        SetCountdownColour(true);
        for (const auto& anim : arrayAnimImgCountDown)
            if (anim) anim->Play();
    }
}

void LosePopup::SetCountdownColour(bool red) {
    const engine::ui::Color c = red ? kRed : engine::ui::Color::White();
    if (imgCountDown) imgCountDown->SetColor(c);
    if (textCountDown) textCountDown->SetColor(c);
}

void LosePopup::KillCountdown() {
    if (imgCountDown) engine::Tweens::Kill(imgCountDown.Get(), false);
    if (textCountDown) engine::Tweens::Kill(textCountDown.Get(), false);
}

// Holds or releases both tweens together, so the ring and the number stay in step while an ad
// plays.
void LosePopup::PauseCountdown(bool pause) {
    for (const engine::Object* target : {static_cast<const engine::Object*>(imgCountDown.Get()),
                                         static_cast<const engine::Object*>(textCountDown.Get())}) {
        if (!target) continue;
        if (pause) engine::Tweens::Pause(target);
        else engine::Tweens::Play(target);
    }
}

// Goes further than KillCountdown: it also silences the clock and clears clockLive, after which
// OnCutSecons does nothing.
void LosePopup::EndCountdown() {
    KillCountdown();
    StopClockSounds();
    mClock.clockLive = false;
}

void LosePopup::StopClockSounds() {
    AudioManager::I()->StopSound(MenuSoundIndex::CLOCK_TICTOK);
    AudioManager::I()->StopSound(MenuSoundIndex::CLOCK_5To1);
}

void LosePopup::PlayState(const std::string& state) {
    if (eventAnimator.animatorMenu) eventAnimator.animatorMenu->Play(state, true);
}

void LosePopup::OnCutSecons() {
    if (!mClock.clockLive || !mOpen) return; // the last five seconds cannot be cut
    // The cut is reckoned from the whole number on screen, not from the tween's exact value. An
    // empty result leaves the countdown running untouched.
    const auto left = mClock.CutCountdown(mShown);
    if (!left) return;
    AudioManager::Play(MenuSoundIndex::CLICK);
    KillCountdown();
    if (*left > 0) {
        StartCountdown(static_cast<float>(*left));
        return;
    }
    // The killed tweens can no longer draw the end or call OnNoThank, so both are done by hand.
    if (imgCountDown) imgCountDown->SetFillAmount(0.0f);
    if (textCountDown) textCountDown->SetText("0");
    mShown = 0;
    OnNoThank();
}

// ---- the revive ---------------------------------------------------------------------------------------------

// The revive's and the skip's ad: the countdown waits for it; an ad not watched lets it go on.
void LosePopup::AskForAd(std::function<void(LosePopup&)> watched) {
    if (mLeaving || mGivingUp || !mOpen) return;
    AudioManager::Play(MenuSoundIndex::CLICK);
    PauseCountdown(true);
    engine::Ref<LosePopup> self(this);
    GameAds::ShowRewardAds(
        Identifier, "",
        [self, watched] {
            // mOpen is tested again because the screen may have closed while the ad was up.
            if (self && self->mOpen) watched(*self.Get());
        },
        [self] {
            if (!self || !self->mOpen) return;
            // Picks up at the second where the ad interrupted it, and replays the show animation.
            self->PauseCountdown(false);
            self->eventAnimator.PlayAnimShow(nullptr, true);
        });
}

void LosePopup::OnReplay() {
    AskForAd([](LosePopup& screen) {
        engine::Ref<LosePopup> self(&screen);
        // Blocks the other exits while the hide animation plays. The countdown is still paused
        // from AskForAd, so it cannot run out before EndCountdown kills it below.
        self->mLeaving = true;
        AudioManager::I()->StopSound(MenuSoundIndex::CLOCK_TICTOK);
        self->StopAllCoroutines();
        // isOfferPart is true when the part offer is already up, and that layout needs its own
        // closing state.
        const std::string state = self->isOfferPart ? "RetryReward" : "Hide";
        self->eventAnimator.PlayAnim(
            state, self->eventAnimator.durationHide,
            [self] {
                if (!self) return;
                GlobalInfo::canShowReplay = false; // one revive per battle
                if (BattleMenu* menu = BattleMenu::I()) menu->canPlayAnimFadeUI = true;
                if (BattleManager* battle = BattleManager::I())
                    if (BaseCharacter* player = battle->PlayerCharacter.Get()) player->OnReborn();
                BattleMenu::EventUpdateStartBattle.Invoke();
                // The revive is entered in the book only once the animation has finished and the
                // player has been reborn.
                StoryBook book = StoryResults::ReadBook();
                StoryResults::ApplyRevive(book);
                StoryResults::WriteBook(book);
                self->EndCountdown();
                self->mOpen = false;
                self->Pop();
            },
            true);
    });
}

// ---- the skip -----------------------------------------------------------------------------------------------

void LosePopup::OnSkipLevel() {
    // AskForAd makes the same test, but without it here TrackSkip below would also count refused
    // presses.
    if (mLeaving || mGivingUp || !mOpen) return;
    AskForAd([](LosePopup& screen) {
        engine::Ref<LosePopup> self(&screen);
        self->mLeaving = true;
        // OnNoThank later passes this to CountGiveUp, which is how closing the offer after a skip
        // differs from an ordinary defeat.
        self->mCanSkipLevel = true;
        BattleManager::canSkipInterstitial = true;
        AudioManager::I()->StopSound(MenuSoundIndex::CLOCK_TICTOK);
        self->StopAllCoroutines();
        StoryBook book = StoryResults::ReadBook();
        StoryResults::ApplySkip(book, StoryResults::CurrentContext());
        StoryResults::WriteBook(book);
        if (self->step == 0) {
            self->step = 1;
            // The offer's close gives up for good (not counted in the run counters: the level was skipped).
            if (self->CheckOfferPart()) {
                // Lets the offer's close pass the guard in OnNoThank. With step already 1, that
                // call does not show the offer again but goes on to give up.
                self->mLeaving = false;
                return;
            }
        }
        // A fresh offer has returned above, so isOfferPart is true here only if the offer was up
        // before the skip was asked for.
        const std::string state = GlobalInfo::canShowBigBoss ? "Hide" : (self->isOfferPart ? "SkipReward" : "Hide");
        self->eventAnimator.PlayAnim(
            state, self->eventAnimator.durationHide,
            [self] {
                if (!self) return;
                self->EndCountdown();
                self->mOpen = false;
                GlobalInfo::ChangeScence(GlobalInfo::UIEditHeroMenu);
            },
            true);
    });
    // Tracked when the skip is asked for, whether or not the ad is then watched.
    GameTracking::TrackSkip();
}

// ---- try again ----------------------------------------------------------------------------------------------

void LosePopup::OnTryAgain() {
    if (mLeaving || mGivingUp || !mOpen) return;
    // Set before any other work, so that no second exit can start from here on.
    mLeaving = true;
    StopClockSounds();
    mClock.clockLive = false;
    mCanSkipLevel = true;
    StoryBook book = StoryResults::ReadBook();
    StoryResults::ApplyTryAgain(book, StoryResults::CurrentContext());
    StoryResults::WriteBook(book);
    // Like every other exit, the restart ends the countdown and the decline button's reveal.
    KillCountdown();
    if (mNoThanksReveal) StopCoroutine(mNoThanksReveal);
    // Closed at once, though the screen is popped later by the routine; late ad and countdown
    // callbacks then find mOpen false and do nothing.
    mOpen = false;
    // The sequence outlives this screen (it closes it), so the run state's object hosts it.
    if (GlobalInfo* host = GlobalInfo::I()) host->StartCoroutine(CRTryAgain(engine::Ref<LosePopup>(this)));
}

// Restarts the battle behind a black screen: fade out, clear menus, pools and fighters, load, push
// the battle menu, then lift the black. The reference is taken by value, so the routine can still
// test after each wait whether the screen exists.
engine::Routine LosePopup::CRTryAgain(engine::Ref<LosePopup> self) {
    engine::Ref<BlackPopup> black(dynamic_cast<BlackPopup*>(CanvasManager::Push(GlobalInfo::UIBlackPopup)));
    if (black) {
        black->duration = kBlackSeconds;
        black->ShowBlackUI(nullptr);
    }
    // Matches the duration given to the black popup, so the teardown starts when its 0.2 seconds
    // are over.
    co_await engine::WaitSeconds(kBlackSeconds);
    CanvasManager::PopAllLayer(eUILayer::Menu);
    if (PoolManager* pools = PoolManager::I()) pools->RemovePool();
    if (auto& boot = EditHeroMenu::Boot(); boot.setCanShowRatePopup) boot.setCanShowRatePopup(true);
    // The lost run is closed here and TrackPlay opens the new one below; the order keeps the two
    // apart.
    GameTracking::TrackEnd("lose");
    if (DailyRewardManager* daily = DailyRewardManager::I()) daily->ResetAllStatusBooster();
    if (TrackingManager* tracking = TrackingManager::I()) tracking->RequestATTracking(1.0f);
    co_await engine::EndOfFrame();

    GameTracking::TrackPlay();
    // PopAllLayer or the wait for the frame's end may already have removed the screen, hence the
    // test.
    if (self) self->Pop();
    // The validity test comes first, so I() is called only when a camera instance exists.
    BattleCamera* camera = SingletonMono<BattleCamera>::IsInstanceValid() ? BattleCamera::I() : nullptr;
    // Stays false for the whole reload and turns true only after the battle menu has been pushed.
    if (camera) camera->isInitDone = false;
    BattleManager* battle = BattleManager::I();
    if (!battle) {
        engine::Log::Error("LosePopup: no battle to restart");
        // The black popup must be lifted on this path too, or it would go on covering the screen.
        if (black) black->HideBlackUI(nullptr);
        co_return;
    }
    for (auto* fighter : {&battle->PlayerCharacter, &battle->EnemyCharacter}) {
        // The old fighters are destroyed and their references emptied before LoadBattle, so the
        // load does not start with the previous pair still in place.
        if (BaseCharacter* c = fighter->Get()) engine::Engine::Current()->DestroyImmediate(c->GetGameObject());
        *fighter = {};
    }
    if (camera && camera->cameraContainer) {
        auto& t = camera->cameraContainer->GetTransform();
        glm::vec3 p = t.LocalPosition();
        // Only the sideways offset is reset; height and depth keep their values.
        p.x = 0.0f;
        t.SetLocalPosition(p);
    }
    engine::Task<void> load = battle->LoadBattle(); // started by the manager, which hosts it
    while (!load.IsCompleted()) co_await engine::NextFrame();
    CanvasManager::Push(GlobalInfo::UIBattleMenu);
    if (camera) camera->isInitDone = true;
    if (black) black->HideBlackUI(nullptr);
}

// ---- giving up ----------------------------------------------------------------------------------------------

void LosePopup::OnNoThank() {
    // Reached from the decline button, the countdown's end, a cut to zero, a spent revive and the
    // offer's close, so repeated calls have to fall through here.
    if (mGivingUp || mLeaving || !mOpen) return;
    StopClockSounds();
    AudioManager::Play(MenuSoundIndex::CLICK);
    StopAllCoroutines();
    if (step == 0) {
        // Advanced before the check, so the next call skips the offer. First call: step 0 to 1 and
        // the offer opens; its close calls again with step 1 and gives up.
        step = 1;
        if (CheckOfferPart()) return; // the offer's close gives up
    }
    mGivingUp = true;
    // Giving up touches the book twice: ApplyGiveUp now, before the animation, and CountGiveUp
    // after it. The second step reads the book afresh to build on what was written here.
    StoryBook book = StoryResults::ReadBook();
    StoryResults::ApplyGiveUp(book);
    StoryResults::WriteBook(book);
    engine::Ref<LosePopup> self(this);
    eventAnimator.PlayAnim(
        isOfferPart ? "HideReward" : "Hide", eventAnimator.durationHide,
        [self] {
            if (!self) return;
            self->EndCountdown();
            self->mOpen = false;
            StoryBook counted = StoryResults::ReadBook();
            StoryResults::CountGiveUp(counted, StoryResults::CurrentContext(), self->mCanSkipLevel);
            StoryResults::WriteBook(counted);
            GameAds::interstitialCount = 1;
            GameAds::ShowInter(
                [] {
                    // Set only when interstitials may be shown; the scene change follows either
                    // way.
                    if (GameAds::canShowAdsInter) GlobalInfo::canShowRemoveAds = true;
                    GlobalInfo::ChangeScence(GlobalInfo::UIEditHeroMenu);
                    GameAds::interstitialCount = -1;
                },
                Identifier, false);
        },
        true);
}

// Returns true when the offer has taken over the screen and the caller must stop. The countdown
// ends first in either case, so it cannot run out underneath an open offer.
bool LosePopup::CheckOfferPart() {
    EndCountdown();
    std::vector<ConfigPart> candidates;
    if (ConfigDataManager::configCharacters)
        for (const ConfigPart* p : ConfigDataManager::configCharacters->GetListPartsToBuy()) candidates.push_back(*p);
    // Two buyable parts are too few and the plain "Hide" state plays; three are enough.
    if (candidates.size() < 3 || !loseOffer) {
        PlayState("Hide");
        isOfferPart = false;
        return false;
    }
    isOfferPart = true;
    const std::string state = mCanShowSkipAnim ? "SkipReward" : "RetryReward";
    if (eventAnimator.animatorMenu) eventAnimator.animatorMenu->PlayAt(state, GlobalInfo::canShowReplay ? 0.0f : 1.0f);
    // The whole list is handed over, but LoseOffer shows entry i in item i, so parts beyond its
    // last item do not appear.
    loseOffer->Init(this, InitParams{candidates});
    return true;
}
