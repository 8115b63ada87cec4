// The HUD panel's operations (the class and the fighter's events are in src/fight/BattleInfo.h).
#include "fight/BattleInfo.h"

#include <algorithm>
#include <cmath>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/CharacterPower.h"
#include "data/tables/ConfigShowNpcOnMatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "fight/BattleMenu.h"
#include "fight/character/BaseCharacter.h"
#include "fight/states/StateID.h"
#include "screens/battle/InputButtonRigBase.h"
#include "screens/battle/InputNormalSkill.h"
#include "services/GameAds.h"
#include "services/tracking/GameTracking.h"

// Shows one fighter's state on the battle HUD: health and mana bars, percent texts, the hit
// counter, skill button costs and the full-mana ad button. UpdateUI binds the panel to a fighter,
// takes over the starting values and renews the listeners of the HP, MP and total-hit events,
// which from then on lead into SetHP, SetMP and SetTotalHit. SetHP and SetMP share SetBar for the
// bar animation; SetMP also refreshes the skill buttons and moves the full-mana button. SetData
// has to come before UpdateUI if the first mana refresh is to reach the buttons.
KF_REGISTER_COMPONENT(BattleInfo)

namespace {

// %g drops trailing zeros and keeps six significant digits: 100.0 becomes "100", 62.5 stays
// "62.5".
std::string PlainNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

} // namespace

void BattleInfo::Awake() {
    if (imgWhiteHP) imgWhiteHP->SetAlpha(0.0f);
    if (canvasAreaTotalHits) canvasAreaTotalHits->SetAlpha(0.0f);
    if (buttonFullMana) {
        // The listener holds a Ref and tests it, so a click that comes after the panel is gone
        // does nothing. The event listeners and tween callbacks below do the same.
        engine::Ref<BattleInfo> self(this);
        buttonFullMana->onClick.AddListener([self] { if (self) self->OnFullMana(); });
        if (engine::ui::RectTransform* rect = FullManaRect()) rect->SetAnchoredX(FullManaHiddenX);
        buttonFullMana->GetGameObject()->SetActive(false);
        if (animFullMana)
            if (auto* anim = animFullMana->GetComponent<engine::TweenAnimation>()) anim->Rewind();
    }
}

void BattleInfo::OnDestroy() {
    // The replay call held in tween loops without end, so it has to be killed with the panel.
    if (tween) tween->Kill(false);
    tween.reset();
}

void BattleInfo::SetData(const std::vector<engine::Ref<KFramework::BaseUIComp>>& list) {
    // The first list that isn't empty stays; later calls change nothing while it is filled.
    if (mListInputButtons.empty()) mListInputButtons = list;
}

// Can be called again for another fighter or fight: each event is cleared before its listener is
// added, so handlers don't pile up. A null fighter leaves the former binding as it is.
void BattleInfo::UpdateUI(BaseCharacter* fighter) {
    if (fighter == nullptr) return;
    if (effectBoss)
        effectBoss->SetActive(GlobalInfo::currentConfigShowNpc && GlobalInfo::currentConfigShowNpc->bossType == eBossType::Boss);
    // Must be set before SetMP below, which reads maxMP and the buttons' mana through it.
    parent.Reset(fighter);
    // Hits counted so far become the counter's zero point: with 12 already taken, the 13th shows
    // as 1.
    mHitBase = fighter->CounterHits();
    if (fighter->powerInfo) {
        _costNormalSkill = static_cast<float>(fighter->powerInfo->NormalMoveCost);
        _costUltimate = static_cast<float>(fighter->powerInfo->UltimateMoveCost);
    }
    if (textFighterName) {
        std::string term;
        // A big boss takes its name from the current big-boss entry, other fighters from the table
        // by CharacterId. If nothing is found the term stays empty.
        if (fighter->isBigBoss) {
            if (GlobalInfo::currentBigBoss) term = GlobalInfo::currentBigBoss->nameBigBoss;
        } else if (ConfigDataManager::configCharacters) {
            if (const ConfigCharacter* c = ConfigDataManager::configCharacters->GetCharacterById(fighter->CharacterId))
                term = c->characterName;
        }
        textFighterName->SetTerm(term);
    }
    // 150 HP of 200 gives 0.75 and the text "75%". A maxHP of 0 gives an empty bar instead of a
    // division by zero.
    const float hp = fighter->maxHP > 0 ? std::clamp(static_cast<float>(fighter->HP()) / fighter->maxHP, 0.0f, 1.0f) : 0.0f;
    for (engine::ui::Image* layer : {imgCurrentHP.Get(), imgWhiteHP.Get(), imgDelayHP.Get()})
        if (layer) {
            // A tween still running from earlier would go on moving the fill after it is set here.
            engine::Tweens::Kill(layer);
            layer->SetFillAmount(hp);
        }
    if (textPercentHp) {
        textPercentHp->GetGameObject()->SetActive(true);
        textPercentHp->SetText(PlainNumber(hp * 100.0) + "%");
    }
    // For a big boss the mana area is hidden and the MP event stays without a listener.
    const bool energy = !fighter->isBigBoss;
    if (areaMP) areaMP->SetActive(energy);
    eventUpdateMP.Clear();
    if (energy) {
        SetMP(fighter->MP());
        engine::Ref<BattleInfo> self(this);
        eventUpdateMP.Add([self](float mp) { if (self) self->SetMP(mp); });
    }
    engine::Ref<BattleInfo> self(this);
    eventUpdateHP.Clear();
    eventUpdateHP.Add([self](float fraction, int percent) { if (self) self->SetHP(fraction, percent); });
    eventUpdateTotalHit.Clear();
    eventUpdateTotalHit.Add([self](BaseCharacter* who, int hits) { if (self) self->SetTotalHit(who, hits); });
}

// The current and white layers jump to the new fraction. The white one then fades out as a flash,
// while the delay layer waits a second before it follows, so the lost part stays visible for a
// while. With snapAtFull a full bar sets the delay layer at once.
void BattleInfo::SetBar(engine::ui::Image* current, engine::ui::Image* white, engine::ui::Image* delay, float fraction,
                        bool snapAtFull) {
    if (current) current->SetFillAmount(fraction);
    if (white) {
        white->SetFillAmount(fraction);
        // The former fade must end before alpha returns to 1, or two fades would pull on it
        // together.
        engine::Tweens::Kill(white);
        white->SetAlpha(1.0f);
        engine::UiTweens::Fade(*white, 0.0f, 0.2f)->SetEase(engine::Ease::OutCubic);
    }
    if (delay) {
        engine::Tweens::Kill(delay);
        if (snapAtFull && fraction >= 1.0f) {
            delay->SetFillAmount(fraction);
        } else {
            auto t = engine::UiTweens::FillAmount(*delay, fraction, 0.5f);
            t->SetSpeedBased(true).SetDelay(1.0f).SetEase(engine::Ease::OutCubic);
        }
    }
}

// The bar follows the fraction and the text follows the percent. At 0 percent the text is hidden
// instead of showing "0%".
void BattleInfo::SetHP(float hp, int percentHP) {
    SetBar(imgCurrentHP.Get(), imgWhiteHP.Get(), imgDelayHP.Get(), hp, true);
    // This can fire more than once in a fight; BattleMenu::OnEndBattle ignores it when the fight
    // is no longer live.
    if (hp <= 0.0f) BattleMenu::EventUpdateEndBattle.Invoke();
    if (textPercentHp) {
        textPercentHp->GetGameObject()->SetActive(percentHP > 0);
        if (percentHP > 0) textPercentHp->SetText(std::to_string(percentHP) + "%");
    }
}

void BattleInfo::SetMP(float mp) {
    BaseCharacter* fighter = parent.Get();
    // mp is an amount, not a fraction: 30 with a maxMP of 120 fills 0.25 of the bar. Without a
    // fighter, or with maxMP 0, the bar is empty.
    const float maxMP = fighter ? fighter->maxMP : 0.0f;
    const float fraction = maxMP > 0.0f ? std::clamp(mp / maxMP, 0.0f, 1.0f) : 0.0f;
    SetBar(imgCurrentMP.Get(), imgWhiteMP.Get(), imgDelayMP.Get(), fraction, false);
    if (textPercentMp) {
        // The rounded value decides whether the text shows: 0.4 becomes 0 and hides it, 0.5
        // becomes 1.
        const long shown = std::lround(mp);
        textPercentMp->GetGameObject()->SetActive(shown > 0);
        textPercentMp->SetText(std::to_string(shown));
    }
    UpdateButtonState();
    GameData* data = GameData::I();
    // Both the tutorial step and the story progress must be past 1 before the full-mana button is
    // handled at all.
    if (buttonFullMana && data && data->stepTutorialBattle() > 1 && data->GetStoryModeProgress() > 1)
        UpdateFullManaButton(fraction);
}

void BattleInfo::UpdateButtonState() {
    BaseCharacter* fighter = parent.Get();
    if (fighter == nullptr) return;
    for (const auto& ref : mListInputButtons) {
        auto* button = dynamic_cast<InputButtonRigBase*>(ref.Get());
        if (button == nullptr) continue;
        // An InputNormalSkill gets the normal cost, other rig buttons the ultimate cost. Entries
        // that aren't rig buttons were skipped above.
        const float cost = dynamic_cast<InputNormalSkill*>(button) ? _costNormalSkill : _costUltimate;
        button->UpdateUI(fighter->MP(), cost, false);
    }
}

float BattleInfo::distancePosX() const { return 0.0f; }

// Prefers the rect reached through the button's Image, then the button's own. The result can be
// null, so callers test it.
engine::ui::RectTransform* BattleInfo::FullManaRect() const {
    if (!buttonFullMana) return nullptr;
    if (auto* image = buttonFullMana->GetComponent<engine::ui::Image>()) return image->GetComponent<engine::ui::RectTransform>();
    return buttonFullMana->GetComponent<engine::ui::RectTransform>();
}

void BattleInfo::PlayFullManaAnim() {
    if (!animFullMana) return;
    if (auto* anim = animFullMana->GetComponent<engine::TweenAnimation>()) anim->Play();
}

// Full mana hides the button, anything less shows it. buttonFullMana must be set: SetMP tests it
// before calling.
void BattleInfo::UpdateFullManaButton(float fraction) {
    engine::GameObject* button = buttonFullMana->GetGameObject();
    if (fraction >= 1.0f) {
        if (!button->ActiveSelf()) return;
        button->SetActive(false);
        if (tween) tween->Kill(false);
        tween.reset();
        // Arms the slide again, so the next drop below full brings the button in anew.
        _canPlayAnim = true;
        if (engine::ui::RectTransform* rect = FullManaRect()) {
            // A slide still under way would carry the button away from its hidden place after the
            // reset.
            engine::Tweens::Kill(rect);
            rect->SetAnchoredX(FullManaHiddenX);
        }
        return;
    }
    button->SetActive(true);
    // Mana changes below full come through here again and again; the flag lets just the first
    // start the slide.
    if (!_canPlayAnim) return;
    _canPlayAnim = false;
    engine::ui::RectTransform* rect = FullManaRect();
    if (rect == nullptr) return;
    engine::Ref<BattleInfo> self(this);
    engine::UiTweens::AnchorPosX(*rect, distancePosX(), 0.25f)->OnComplete([self] {
        if (!self) return;
        self->PlayFullManaAnim();
        // The replay goes on through hit freezes and pauses: it runs on real time.
        if (self->tween) self->tween->Kill(false);
        // The delayed call itself does nothing; each completed loop step replays the animation.
        self->tween = engine::Tweens::DelayedCall(FullManaReplaySeconds, [] {}, true, self->GetGameObject());
        self->tween->SetLoops(-1).OnStepComplete([self] { if (self) self->PlayFullManaAnim(); });
    });
}

void BattleInfo::OnFullMana() {
    // Not while its ad runs, nor outside the live fight.
    BattleMenu* screen = BattleMenu::I();
    if (mAdRunning || screen == nullptr || !screen->IsLive() || !BattleMenu::canCounterTimeBattle) return;
    // Set before the coroutine starts, so a second tap during its wait is refused.
    mAdRunning = true;
    BattleMenu::canCounterTimeBattle = false;
    engine::Ref<BattleInfo> self(this);
    // Shared by both outcomes of the ad. Pause, time scale and clock are restored even if this
    // panel is gone; mana is filled only after a watched ad.
    auto finish = [self](bool watched) {
        BattleMenu::isPause = false;
        engine::Time::SetTimeScale(1.0);
        if (self) {
            self->mAdRunning = false;
            if (watched)
                if (BaseCharacter* fighter = self->parent.Get()) {
                    fighter->SetMP(fighter->maxMP);
                    GameTracking::TrackButtonFullKi();
                }
        }
        BattleMenu::canCounterTimeBattle = true;
    };
    screen->StartCoroutine(GlobalInfo::CR_DelayCheckTimeScale([finish] {
        BattleMenu::isPause = true;
        engine::Time::SetTimeScale(0.0);
        GameAds::ShowRewardAds(GlobalInfo::UIBattleMenu, "Full_Ki_Ads", [finish] { finish(true); },
                               [finish] { finish(false); });
    }));
}

void BattleInfo::SetTotalHit(BaseCharacter* baseCharacter, int valueHit) {
    // The fighter's count runs for the whole fight; a counter run shows the hits since the last one faded.
    if (valueHit - mHitBase < 1) mHitBase = 0;
    // With a base of 12, a count of 15 shows 3. A count that has dropped to 1 resets the base and
    // shows 1.
    const int shown = valueHit - mHitBase;
    if (textTotalHit) {
        textTotalHit->SetParameterValue("value", std::to_string(shown));
        // The plural ending: empty below 2, "s" from 2 on.
        textTotalHit->SetParameterValue("textName", shown < 2 ? "" : "s");
    }
    if (!canvasAreaTotalHits) return;
    float hideDelay = 2.0f;
    BaseCharacter* own = parent.Get();
    BaseCharacter* opponent = own ? own->_opponent.Get() : nullptr;
    // During the opponent's cutscene ultimate a positive delayHideTotalHit replaces the usual 2
    // seconds.
    if (opponent && opponent->stateID() == StateID::UltimateCutSceneTimeLineStateID && BattleMenu::delayHideTotalHit > 0.0f)
        hideDelay = BattleMenu::delayHideTotalHit;
    engine::ui::CanvasGroup& group = *canvasAreaTotalHits;
    engine::Ref<BaseCharacter> who(baseCharacter);
    engine::Ref<BattleInfo> self(this);
    // Runs when a fade-out completes: the base moves up to the present count, so the next hit
    // starts again at 1.
    auto resetCount = [who, self] { if (who && self) self->mHitBase = who->CounterHits(); };
    // Still visible, even half faded: alpha goes back to 1, the counter swells to 1.3 and returns,
    // and the hold before fading starts over.
    if (group.alpha > 0.0f) {
        group.SetAlpha(1.0f);
        engine::Tweens::Kill(&group);
        engine::Transform& t = group.GetTransform();
        // The swell belongs to the GameObject and not to the group, so it needs a kill of its own.
        engine::Tweens::Kill(group.GetGameObject());
        auto seq = engine::Tweens::NewSequence(group.GetGameObject());
        auto up = engine::Tweens::Scale(t, 1.3f, 0.1f);
        up->SetEase(engine::Ease::OutQuart);
        auto down = engine::Tweens::Scale(t, 1.0f, 0.1f);
        down->SetEase(engine::Ease::OutQuart);
        seq->Append(up).Append(down);
        auto fade = engine::UiTweens::Fade(group, 0.0f, 0.2f);
        fade->SetEase(engine::Ease::OutQuart).SetDelay(hideDelay).SetIgnoreTimeScale(true);
        fade->OnComplete(resetCount);
    } else {
        // From invisible, the counter fades in first, and only the end of that starts the delayed
        // fade-out.
        engine::Tweens::Kill(&group);
        engine::Ref<engine::ui::CanvasGroup> g(&group);
        auto in = engine::UiTweens::Fade(group, 1.0f, 0.25f);
        in->SetEase(engine::Ease::OutBack).SetIgnoreTimeScale(true);
        in->OnComplete([g, hideDelay, resetCount] {
            if (!g) return;
            auto out = engine::UiTweens::Fade(*g, 0.0f, 0.25f);
            out->SetEase(engine::Ease::OutBack).SetDelay(hideDelay).SetIgnoreTimeScale(true);
            out->OnComplete(resetCount);
        });
    }
}
