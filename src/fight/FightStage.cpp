/*
 * Builds an arena under one root object and puts two fighters into it. The constructor makes the
 * blocks, battle manager, pools and camera. UseHeroes writes both builds into the player record,
 * CreateFighter reads its character id back from those saved builds, and Bind pairs the fighters,
 * fills their pools and starts them. The calls therefore belong in that order. Missing content or
 * a missing record is reported by throwing, with a message that names the key where there is one.
 */
#include "fight/FightStage.h"

#include <stdexcept>

#include "data/record/CharacterPartsSave.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/GameLoadData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "fight/BattleCamera.h"
#include "fight/BattleManager.h"
#include "fight/BattleMenu.h"
#include "fight/CameraShake.h"
#include "fight/character/BaseCharacter.h"
#include "framework/pool/PoolManager.h"

namespace {
// The blocks lie outside the playable area. Their inner faces sit on left, right and floorY, so
// changing a thickness does not narrow the arena.
constexpr float kWallThickness = 0.6f;
constexpr float kFloorThickness = 1.0f;
constexpr float kWallHeight = 8.0f;
} // namespace

FightStage::FightStage(const FightStageOptions& options) : mOptions(options) {
    engine::GameObject* root = engine::GameObject::Create("FightStage");
    mRoot.Reset(root);
    const float width = options.right - options.left;
    const float midX = 0.5f * (options.left + options.right);
    // The centre is half a thickness below floorY, which leaves the top face exactly on it. With
    // the default options the floor spans y -1 to 0 and x -6.6 to 6.6, so it reaches under both
    // walls and leaves no gap in the corners.
    mFloor.Reset(Block("Floor", "GROUND", glm::vec3(midX, options.floorY - 0.5f * kFloorThickness, 0.0f),
                       width + 2.0f * kWallThickness, kFloorThickness));
    // Shifted outward by half its thickness: with left = -6 the centre is at x -6.3 and the inner
    // face at -6. The wall stands on the floor's top, from y 0 to 8 by default.
    mLeftWall.Reset(Block("LeftWall", "WALL",
                          glm::vec3(options.left - 0.5f * kWallThickness, options.floorY + 0.5f * kWallHeight, 0.0f),
                          kWallThickness, kWallHeight));
    mRightWall.Reset(Block("RightWall", "WALL",
                           glm::vec3(options.right + 0.5f * kWallThickness, options.floorY + 0.5f * kWallHeight, 0.0f),
                           kWallThickness, kWallHeight));

    // The battle manager carries the fighters and the arena box (its floor is the shadows' floor).
    auto* battle = root->AddComponent<BattleManager>();
    // The box covers only the space between the walls. By default it is 12 wide and 8 high around
    // (0, 4), which puts its bottom edge on floorY.
    battle->MapBound.center = glm::vec3(midX, options.floorY + 0.5f * kWallHeight, 0.0f);
    battle->MapBound.size = glm::vec3(width, kWallHeight, 0.0f);
    root->AddComponent<KFramework::PoolManager>();

    // A fixed camera looking at the middle of the arena; it is the battle camera the hits shake.
    engine::GameObject* holder = engine::GameObject::Create("CameraHolder", root);
    // The holder carries the position and the camera hangs below it. The z of -10 keeps the camera
    // away from the blocks and fighters, which stand at z 0.
    holder->GetTransform().SetPosition(glm::vec3(midX, options.floorY + options.cameraHeight, -10.0f));
    engine::GameObject* cameraObject = engine::GameObject::Create("GameCamera", holder);
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = options.orthographicSize;
    mCamera.Reset(cameraObject);
    // The component sits on the root, not on the camera object, so gameCam is what ties it to the
    // camera made above.
    auto* battleCamera = root->AddComponent<BattleCamera>();
    battleCamera->gameCam.Reset(camera);
    root->AddComponent<CameraShake>();

    // Without this option mScreen stays empty and Screen() returns null.
    if (options.battleScreen) {
        engine::GameObject* screen = engine::GameObject::Create("BattleScreen", root);
        screen->AddComponent<BattleMenu>();
        mScreen.Reset(screen);
    }
}

engine::GameObject* FightStage::Block(const std::string& name, const char* layer, const glm::vec3& centre, float width,
                                      float height) {
    engine::GameObject* o = engine::GameObject::Create(name, mRoot.Get());
    const int index = engine::Layers::NameToLayer(layer);
    // A negative index means the layer name is not known; the block then keeps the layer it was
    // created with.
    if (index >= 0) o->SetLayer(index);
    o->GetTransform().SetPosition(centre);
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    // The collider and the quad below share one size, so the drawn block shows exactly where a
    // fighter is stopped.
    box->size = glm::vec2(width, height);
    auto* look = o->AddComponent<engine::ShapeRenderer>();
    look->shape = engine::ShapeRenderer::Shape::Quad;
    look->size = glm::vec2(width, height);
    // The name is wrapped in a std::string because comparing two char pointers would compare
    // addresses, not text.
    look->color = std::string(layer) == "GROUND" ? glm::vec4(0.32f, 0.30f, 0.34f, 1.0f) : glm::vec4(0.22f, 0.24f, 0.30f, 1.0f);
    look->sortingOrder = -10;
    return o;
}

BattleManager* FightStage::Battle() const { return mRoot ? mRoot->GetComponent<BattleManager>() : nullptr; }

engine::Camera* FightStage::Camera() const { return mCamera ? mCamera->GetComponent<engine::Camera>() : nullptr; }

BattleMenu* FightStage::Screen() const { return mScreen ? mScreen->GetComponent<BattleMenu>() : nullptr; }

// Finds the hero by mappingName and picks one part for each slot. A slot for which the hero has no
// part keeps -1.
std::shared_ptr<CharacterPartsSave> FightStage::HeroBuild(const std::string& heroKey) {
    const auto& characters = ConfigDataManager::configCharacters;
    if (!characters) throw std::runtime_error("fight stage: the heroes table is not loaded");
    const ConfigCharacter* hero = nullptr;
    for (const ConfigCharacter& c : characters->characters)
        if (c.mappingName == heroKey) hero = &c;
    if (hero == nullptr) throw std::runtime_error("fight stage: no hero '" + heroKey + "'");
    auto build = std::make_shared<CharacterPartsSave>();
    // The slot test in the loop below relies on this negative value to recognise a slot that is
    // still empty.
    build->partsId.fill(-1);
    bool weapon = false;
    // The hero's first part of each slot (its extra parts come later in the table).
    for (const ConfigPart* part : characters->GetPartsByCharacterId(hero->characterId)) {
        const size_t slot = static_cast<size_t>(part->partType);
        // A part type beyond the slots is skipped. A negative type is caught too, because the cast
        // turns it into a very large number.
        if (slot >= build->partsId.size()) continue;
        // The lowest part id wins whatever the table order: ids 12, 7 and 9 for one slot leave 7.
        if (build->partsId[slot] < 0 || part->partId < build->partsId[slot]) build->partsId[slot] = part->partId;
        weapon = weapon || part->isWeaponPart;
    }
    build->isWeaponPart = weapon;
    return build;
}

// Copies the builds into the record's existing build objects instead of replacing the pointers, so
// code that already holds one of them sees the new parts.
void FightStage::UseHeroes(const std::string& playerHero, const std::string& enemyHero) {
    GameData* record = GameData::I();
    if (record == nullptr) throw std::runtime_error("fight stage: no player record");
    *record->CurrentCharacter() = *HeroBuild(playerHero);
    *record->CurrentEnemy() = *HeroBuild(enemyHero);
    // These three values are raised only from zero, so a record that already has progress keeps
    // it.
    if (record->GetMatchCount() == 0) record->AddMatchCount();
    if (record->stepTutorialBattle() == 0) record->SetStepTutorialBattle(1);
    if (record->stepTutorialEditHero() == 0) record->SetStepTutorialEditHero(1);
}

// The template, info and power lookups all come before Instantiate, so a missing entry throws
// without leaving an object under the root.
BaseCharacter* FightStage::CreateFighter(const std::string& baseKey, const std::string& heroKey, float x) {
    CharacterTemplatePtr base;
    if (auto it = GameLoadData::allBaseCharacterPrefabs.find(baseKey); it != GameLoadData::allBaseCharacterPrefabs.end())
        base = it->second;
    if (!base) throw std::runtime_error("fight stage: no base fighter template '" + baseKey + "'");
    auto info = GameLoadData::allCharacterInfo.find(heroKey);
    auto power = GameLoadData::allCharacterPower.find(heroKey);
    if (info == GameLoadData::allCharacterInfo.end() || power == GameLoadData::allCharacterPower.end() || !power->second)
        throw std::runtime_error("fight stage: no records for hero '" + heroKey + "'");
    engine::GameObject* o = base->Instantiate(mRoot.Get());
    if (o == nullptr) throw std::runtime_error("fight stage: the template '" + baseKey + "' could not be built");
    o->GetTransform().SetPosition(glm::vec3(x, mOptions.floorY, 0.0f));
    auto* fighter = o->GetComponent<BaseCharacter>();
    if (fighter == nullptr) throw std::runtime_error("fight stage: the template '" + baseKey + "' has no fighter");
    const bool boss = baseKey == NpcBigBoss;
    // The big boss has no saved build and keeps -1. For the others the id comes from the record,
    // not from heroKey, while info and power come from heroKey. UseHeroes must have run with the
    // same heroes, or the two would describe different characters. An absent build gives 0.
    int id = -1;
    if (!boss) {
        GameData* record = GameData::I();
        const auto& build = baseKey == Player ? GlobalInfo::GetCharacterPartsSave() : record->CurrentEnemy();
        id = build ? build->characterId() : 0;
    }
    fighter->InitFighter(id, "", "", info->second, power->second);
    return fighter;
}

void FightStage::Bind(BaseCharacter* player, BaseCharacter* enemy) {
    if (player == nullptr || enemy == nullptr) throw std::invalid_argument("fight stage: two fighters are needed");
    BattleManager* battle = Battle();
    battle->PlayerCharacter.Reset(player);
    battle->EnemyCharacter.Reset(enemy);
    player->SetEnemy(enemy);
    enemy->SetEnemy(player);
    // Only the enemy is tested, so a big boss has to be passed second. It then gets no override of
    // its own.
    if (enemy->isBigBoss) {
        player->SetAnimOverrideHittedPlayerWithBigBoss();
    } else {
        player->SetAnimOverride();
        enemy->SetAnimOverride();
    }
    auto* pools = mRoot->GetComponent<KFramework::PoolManager>();
    // Pools are cached under each fighter's CharacterId, so both fighters must be initialised
    // before they are bound.
    pools->CacheCharacterData(player->CharacterId, BattleManager::GetIntPoolDatas(*player));
    pools->CacheCharacterData(enemy->CharacterId, BattleManager::GetIntPoolDatas(*enemy));
    // Starting comes last, when the opponents, overrides and pools are all in place for both
    // fighters.
    player->StartFight();
    enemy->StartFight();
}
