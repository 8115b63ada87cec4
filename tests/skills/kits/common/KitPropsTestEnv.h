#pragma once
// Two real fighters on the plain stage (player at -1, computer at 1, both frozen) and loose props for the
// shared kit mechanisms: a prop is an object with a circle on the player's skill layer, tagged as a normal
// skill, as a skill template carries it.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "fight/FightTestEnv.h"

namespace kitstest {

class KitPropsTest : public fighttest::FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        Fight("Corvin", "Talvok");
    }
    // A prop with a circle of this radius, on a skill layer of the side, tagged as a normal skill.
    engine::GameObject* Prop(const std::string& name, float radius, bool playerSide = true,
                             const std::string& tag = "SMALL_SKILL") {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->SetTag(tag);
        o->SetLayer(engine::Layers::NameToLayer(playerSide ? "PLAYER-SKILL" : "NPC-SKILL"));
        auto* circle = o->AddComponent<engine::CircleCollider2D>();
        circle->radius = radius;
        circle->isTrigger = true;
        return o;
    }
    // What the player's skills cast against: the enemy skill layer, the opponent's colliders, the neutral ones.
    uint32_t PlayerMask() const {
        return (1u << static_cast<unsigned>(engine::Layers::NameToLayer("NPC-SKILL"))) | enemy->characterMask |
               static_cast<uint32_t>(GlobalInfo::I()->layerNoneCharacter);
    }
    glm::vec3 EnemyChest() const { return enemy->Trans().Position() + glm::vec3(0.0f, 1.0f, 0.0f); }
};

} // namespace kitstest
