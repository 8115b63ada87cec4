#pragma once
// The lose screen ("Popup/LosePopup"), pushed by the battle screen when the player falls: one revive per
// battle by rewarded ad inside a 25-second countdown (real time, so it runs while the fight is frozen; the
// ads pause it), a skip of the level or big boss by ad once the player has given up on it often enough, an
// immediate restart, and giving up, which first shows the lose offer once. StoryResults decides what each
// way out writes.
//
// Each opening counts one loss and leaves once; a restart stops the countdown and the decline button's reveal,
// and a closed screen ignores whatever of its tweens is still due.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"
#include "screens/results/LoseOffer.h"
#include "screens/results/StoryResults.h"

class LosePopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/LosePopup";

    KFramework::OpenOrHideByAnimator eventAnimator;
    engine::Ref<engine::ui::Button> buttonCutSecons;
    engine::Ref<engine::ui::Button> buttonReplay;
    engine::Ref<engine::ui::Button> buttonSkipLevel;
    engine::Ref<engine::ui::Button> buttonTryAgain;
    engine::Ref<engine::ui::Button> buttonNoThanks;
    engine::Ref<engine::ui::Image> imgCountDown;
    engine::Ref<engine::ui::Text> textCountDown;
    std::vector<engine::Ref<engine::TweenAnimation>> arrayAnimImgCountDown;
    engine::Ref<LoseOffer> loseOffer;
    KF_FIELDS_DERIVED(LosePopup, KFramework::BaseUIMenu, eventAnimator, buttonCutSecons, buttonReplay, buttonSkipLevel,
                      buttonTryAgain, buttonNoThanks, imgCountDown, textCountDown, arrayAnimImgCountDown, loseOffer)

    bool mCanSkipLevel = false;
    bool isOfferPart = false;
    int step = 0;
    bool mCanShowSkipAnim = false;
    bool mCanPlayAnimWarning() const { return mClock.warningLive; }
    bool mCanPlaySoundClock5To1() const { return mClock.clockLive; }

    void Init(const KFramework::OptionalInitParams& initParams) override;
    void UpdateUI();
    void PlayAnimCounter();
    void OnCutSecons();
    void OnReplay();
    void OnSkipLevel();
    void OnTryAgain();
    void OnNoThank();
    bool CheckOfferPart();
    void HandleSafeChoice() override { OnNoThank(); }

    // The number the countdown shows now.
    int Shown() const { return mShown; }
    bool IsOpen() const { return mOpen; }

protected:
    void Awake() override;

private:
    void StartCountdown(float seconds);
    void OnCountdownShown(int shown);
    void KillCountdown();
    void PauseCountdown(bool pause);
    void StopClockSounds();
    // Kills the ring and number tweens, stops both clock sounds and ends the last-seconds rule.
    void EndCountdown();
    void AskForAd(std::function<void(LosePopup&)> watched);
    void PlayState(const std::string& state);
    void SetCountdownColour(bool red);
    static engine::Routine CRTryAgain(engine::Ref<LosePopup> self);

    StoryResults::Countdown mClock;
    int mShown = 0;
    bool mOpen = false;
    bool mGivingUp = false; // the loss of this opening is counted; the screen is on its way out
    bool mLeaving = false;  // a revive, skip or restart is under way
    engine::RoutineHandle mNoThanksReveal;
};
