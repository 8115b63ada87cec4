#pragma once
// The hero kits' tests: two real fighters of given heroes on the plain stage with their generated templates
// and pools, released, the player at full energy. UseSkill / UseUltimate enter the player's skill state
// (which takes the kit from its pool and starts it) and give the kit; Struck puts a fighter into its hit
// reaction with an ordinary combo blow.
#include <string>

#include "fight/BattleMenu.h"
#include "fight/character/HitboxArea.h"
#include "fight/states/CharacterAtkComboState.h"
#include "skills/SkillTestEnv.h"

namespace kitstest {

class KitFightTest : public skilltest::SkillTest {
protected:
    void Start(const std::string& hero, const std::string& foe, float playerX = -1.0f, float enemyX = 1.0f,
               const FightStageOptions& options = {}) {
        Fight(hero, foe, playerX, enemyX, options);
        Release();
        Frames(2);
        player->SetMP(player->maxMP);
    }
    template <class Kit> Kit* UseSkill() {
        player->ChangeState(player->normalSkillState.get(), false);
        return dynamic_cast<Kit*>(player->normalSkillState->skillData.Get());
    }
    template <class Kit> Kit* UseUltimate() {
        player->ChangeState(player->ultimateState.get(), false);
        return dynamic_cast<Kit*>(player->ultimateState->_ultimateData.Get());
    }
    static bool Running(const BaseSkill* kit) { return kit->GetGameObject()->ActiveInHierarchy(); }
    // Frames until the kit is back in its pool (at most maxFrames); the count, or -1.
    int FramesUntilEnd(const BaseSkill* kit, int maxFrames = 900) {
        for (int i = 0; i < maxFrames; ++i) {
            if (!Running(kit)) return i;
            Frames(1);
        }
        return Running(kit) ? -1 : maxFrames;
    }
    // An ordinary combo blow of the other fighter on `victim`.
    void Struck(BaseCharacter* victim) {
        BaseCharacter* attacker = victim == player ? enemy : player;
        const auto& step = dynamic_cast<const ConfigHitDataCombat&>(*attacker->animInfo->listConfigCombat.at(0));
        victim->OnGetHit(victim->Trans().Position() + glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), step.hitEvent, 0.6f, true);
    }
    static bool PlayerBackdrop() { return BattleMenu::IsUltimateP1; }
    // Holds a fighter as it stands (its state machine and facing no longer run).
    static void Freeze(BaseCharacter* fighter) { fighter->SetIsPause(true); }
    // Walls far outside the view: a run reaches the view's edge before a wall.
    static FightStageOptions WideArena() {
        FightStageOptions o;
        o.left = -14.0f;
        o.right = 14.0f;
        return o;
    }
    // A view narrower than the arena (the plain stage shows all of it): its edges (BattleCamera::I()->GetLeft()
    // and GetRight(), about 2.7 units either side of the middle) lie well inside the walls, so a run or a lunge
    // can reach them.
    static FightStageOptions NarrowView() {
        FightStageOptions o;
        o.orthographicSize = 1.5f;
        return o;
    }
    // The kit misses: its casts meet nothing.
    static void Blind(BaseSkill* kit) { kit->targetMask = 0; }
};

} // namespace kitstest
