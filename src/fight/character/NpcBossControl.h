#pragma once
// The big boss: a large model that stands where it was put, keeps the facing of its template, has no energy,
// no hit reaction and no wake-up. Its only actions are its boss moves (combo steps over the big-boss combat
// list), chosen by its AIBossControl (a component of the same template); a plain Controller that nothing
// fills keeps the base idle's input checks quiet. Its head follows the player (ControllerIK), its skin flashes
// red on a hit (bigBossMaterials).
#include "engine/core/Ref.h"
#include "fight/character/BaseCharacter.h"

class AIBossControl;

class NpcBossControl : public BaseCharacter {
public:
    static constexpr int kExecutionOrder = 11;
    int ExecutionOrder() const override { return kExecutionOrder; }

    engine::Ref<AIBossControl> aiBossControl;

    KF_FIELDS_DERIVED(NpcBossControl, BaseCharacter, aiBossControl)

    void InitFighter(int id, const std::string& linkCharacterWeaponPart, const std::string& nameAnimIdle,
                     std::shared_ptr<CharacterInfo> anim, std::shared_ptr<CharacterPower> power) override;

protected:
    void Awake() override;
    // The boss set: null, idle, one move per big-boss combat entry, knock-out.
    void MakeFSM() override;
    void OnBigBossModelBuilt() override;
};
