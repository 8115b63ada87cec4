#pragma once
// The computer's ordinary fighter: a plain Controller that nothing fills, dressed with the saved opponent
// build, its health, energy and combo damage from that build. Its AI (AIControl, a component of the same
// template) chooses its tuning at InitFighter, drives its idle, walking and combo states and takes the
// damage-forcing flags.
#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "fight/character/BaseCharacter.h"

class AIControl;

class NpcControl : public BaseCharacter {
public:
    static constexpr int kExecutionOrder = 11;
    int ExecutionOrder() const override { return kExecutionOrder; }

    engine::Ref<AIControl> aiControl;

    KF_FIELDS_DERIVED(NpcControl, BaseCharacter, aiControl)

    void InitFighter(int id, const std::string& linkCharacterWeaponPart, const std::string& nameAnimIdle,
                     std::shared_ptr<CharacterInfo> anim, std::shared_ptr<CharacterPower> power) override;
    bool* ForceFlag(bool ultimate) override;
    // The direction both walking states hold (the AI sets it).
    void SetMoveDirection(const glm::vec2& direction);
    glm::vec2 MoveDirection() const;

protected:
    void Awake() override;
    // The NPC set: the player's states with the AI's decisions in idle, walking and the combo steps.
    void MakeFSM() override;
};
