#pragma once
// A fighter's HUD panel on the battle screen: name, three-layer health and energy bars, the hit counter, the
// boss and double-damage marks and, on the player's panel, the full-energy button.
//
// Which file holds what: the three events the fighter raises are declared here (the fight raises them); the
// panel's fields come from the battle screen's template and its operations are in
// src/screens/battle/BattleInfo.cpp. A panel made in code (the fight stage's referee) has no widgets: it
// only carries the events.
#include <memory>
#include <vector>

#include "data/record/GameEvent.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/widgets/LocalizedText.h"

namespace engine {
class ClipPlayer;
}

class BaseCharacter;

class BattleInfo : public KFramework::BaseUIComp {
public:
    // (share of maxHP, at least 0; rounded percent), from the health setter.
    GameEvent<float, int> eventUpdateHP{"BattleInfo.eventUpdateHP"};
    // (energy), from the energy setter.
    GameEvent<float> eventUpdateMP{"BattleInfo.eventUpdateMP"};
    // (the fighter that took the hit, its new hit count), after each damage taken.
    GameEvent<BaseCharacter*, int> eventUpdateTotalHit{"BattleInfo.eventUpdateTotalHit"};

    // ---- template fields ----
    engine::Ref<engine::GameObject> effectX2Damage;
    engine::Ref<KFramework::LocalizedText> textFighterName;
    engine::Ref<engine::ui::Image> imgCurrentHP;
    engine::Ref<engine::ui::Image> imgWhiteHP;
    engine::Ref<engine::ui::Image> imgDelayHP;
    engine::Ref<engine::ui::Text> textPercentHp;
    engine::Ref<engine::GameObject> areaMP;
    engine::Ref<engine::ui::Image> imgCurrentMP;
    engine::Ref<engine::ui::Image> imgWhiteMP;
    engine::Ref<engine::ui::Image> imgDelayMP;
    engine::Ref<engine::ui::Text> textPercentMp;
    engine::Ref<engine::GameObject> effectBoss;
    engine::Ref<engine::ui::Button> buttonFullMana;
    engine::Ref<engine::GameObject> animFullMana; // the button's attention animation (a TweenAnimation)
    engine::Ref<engine::ui::CanvasGroup> canvasAreaTotalHits;
    engine::Ref<KFramework::LocalizedText> textTotalHit;
    KF_FIELDS(BattleInfo, effectX2Damage, textFighterName, imgCurrentHP, imgWhiteHP, imgDelayHP, textPercentHp, areaMP,
              imgCurrentMP, imgWhiteMP, imgDelayMP, textPercentMp, effectBoss, buttonFullMana, animFullMana,
              canvasAreaTotalHits, textTotalHit)

    // Where the full-energy button's image rests when hidden, and its slide.
    static constexpr float FullManaHiddenX = -275.0f;
    static constexpr float FullManaReplaySeconds = 5.0f;

    engine::Ref<BaseCharacter> parent;
    float _costNormalSkill = 0.0f;
    float _costUltimate = 0.0f;
    // The skill buttons' overlays (InputButtonRigBase) this panel refreshes; empty on the enemy's panel.
    std::vector<engine::Ref<KFramework::BaseUIComp>> mListInputButtons;
    std::shared_ptr<engine::Tween> tween;
    bool _canPlayAnim = true;

    // Takes the list only while the panel has none.
    void SetData(const std::vector<engine::Ref<KFramework::BaseUIComp>>& list);
    void UpdateUI(BaseCharacter* fighter);
    void SetHP(float hp, int percentHP);
    void SetMP(float mp);
    void SetTotalHit(BaseCharacter* baseCharacter, int valueHit);
    void UpdateButtonState();
    float distancePosX() const;
    // The full-energy button's click: the rewarded ad, then full energy.
    void OnFullMana();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetBar(engine::ui::Image* current, engine::ui::Image* white, engine::ui::Image* delay, float fraction,
                bool snapAtFull);
    void UpdateFullManaButton(float fraction);
    engine::ui::RectTransform* FullManaRect() const;
    void PlayFullManaAnim();

    bool mAdRunning = false;
    int mHitBase = 0; // the fighter's hit count when the last counter run faded
};
