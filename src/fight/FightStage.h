#pragma once
// A plain stage for fights outside a map scene (tests, battle_sim's capture). It builds a floor on "GROUND" and
// two walls on "WALL", a fixed camera that serves as the battle camera, the battle manager holding the two
// fighters, the pool manager, and an active object standing in for the battle screen (BattleMenu::I), so the
// player's input is read. Fighters are built from hero keys through InitFighter and bound the way a battle
// loader binds them; the referee (FightReferee) then releases them.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine

class BaseCharacter;
class BattleManager;
class BattleMenu;
class CharacterPartsSave;

struct FightStageOptions {
    float left = -6.0f;  // inner face of the left wall
    float right = 6.0f;  // inner face of the right wall
    float floorY = 0.0f; // top of the floor
    float cameraHeight = 3.0f;
    float orthographicSize = 4.3f; // the whole arena in view, a fighter lying at a wall included
    bool battleScreen = true; // an active stand-in for the battle screen
};

class FightStage {
public:
    // Base-template keys, as the battle loader names them.
    inline static const std::string Player = "Player";
    inline static const std::string Npc = "Npc";
    inline static const std::string NpcBigBoss = "NpcBigBoss";

    explicit FightStage(const FightStageOptions& options = {});

    engine::GameObject* Root() const { return mRoot.Get(); }
    BattleManager* Battle() const;
    engine::Camera* Camera() const;
    engine::GameObject* Floor() const { return mFloor.Get(); }
    engine::GameObject* LeftWall() const { return mLeftWall.Get(); }
    engine::GameObject* RightWall() const { return mRightWall.Get(); }
    BattleMenu* Screen() const;
    const FightStageOptions& Options() const { return mOptions; }

    // The six parts of one hero as a build (its characterId is that hero's).
    static std::shared_ptr<CharacterPartsSave> HeroBuild(const std::string& heroKey);
    // Makes the saved record fight with these heroes: the player's and the opponent's builds, one battle
    // already played (so the saved build is worn) and the battle tutorial done.
    static void UseHeroes(const std::string& playerHero, const std::string& enemyHero);

    // A fighter from a base template ("Player", "Npc", "NpcBigBoss") for a hero key, standing at x on the
    // floor. Throws when the template, the hero or its model is missing.
    BaseCharacter* CreateFighter(const std::string& baseKey, const std::string& heroKey, float x);
    // Binds two fighters as the loader does: opponents, the reactions each gives the other (the big boss's
    // on the player), both fighters' pools, then StartFight on both (idle and frozen until released).
    void Bind(BaseCharacter* player, BaseCharacter* enemy);

private:
    engine::GameObject* Block(const std::string& name, const char* layer, const glm::vec3& centre, float width,
                              float height);

    FightStageOptions mOptions;
    engine::Ref<engine::GameObject> mRoot;
    engine::Ref<engine::GameObject> mFloor;
    engine::Ref<engine::GameObject> mLeftWall;
    engine::Ref<engine::GameObject> mRightWall;
    engine::Ref<engine::GameObject> mCamera;
    engine::Ref<engine::GameObject> mScreen;
};
