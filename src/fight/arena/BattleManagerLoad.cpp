// BattleManager's loading and unloading of a battle in its map scene.
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "data/record/CharacterPartsSave.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/CharacterInfo.h"
#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigFighter.h"
#include "data/tables/GameLoadData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/data/Template.h"
#include "fight/BattleCamera.h"
#include "fight/BattleManager.h"
#include "fight/FightServices.h"
#include "fight/StandInLog.h"
#include "fight/character/BaseCharacter.h"
#include "framework/pool/PoolManager.h"
#include "skills/BaseCutSceneBoss.h"
#include "skills/CharacterUltimateAdsCutSceneTimeLineState.h"

namespace {
// Keys into GameLoadData::allBaseCharacterPrefabs, looked up by CreateFighter; a key without a
// loaded template fails the load step that asks for it.
const char* const kPlayerTemplate = "Player";
const char* const kNpcTemplate = "Npc";
const char* const kBigBossTemplate = "NpcBigBoss";
// The fighter record the very first battle is fought with.
constexpr int kFirstRunMappingId = 5;

// What InitFighter needs from the tables. Source fills both pointers or throws, so neither is null
// in a value it returns.
struct FighterSource {
    std::shared_ptr<CharacterInfo> info;
    std::shared_ptr<CharacterPower> power;
};

// Throws for an unloaded table or an unknown id instead of returning null, so callers use the
// result unchecked. RunLoadStep turns the throw into a failed step that carries this message.
const ConfigFighterRecord& FighterRecord(int mappingId) {
    const auto& fighters = ConfigDataManager::configFighter;
    if (!fighters) throw std::runtime_error("DataTable/ConfigFighter is not loaded");
    const ConfigFighterRecord* record = fighters->GetByMappingId(mappingId);
    if (record == nullptr)
        throw std::runtime_error("DataTable/ConfigFighter has no record with mappingId " + std::to_string(mappingId));
    return *record;
}

// The cached info and power of a fighter record's hero.
FighterSource Source(const ConfigFighterRecord& record) {
    // One key serves both caches. An entry that exists but holds a null pointer counts as missing,
    // just like an absent one.
    const std::string key = record.CharacterKey();
    auto info = GameLoadData::allCharacterInfo.find(key);
    if (info == GameLoadData::allCharacterInfo.end() || !info->second)
        throw std::runtime_error("hero \"" + key + "\" is missing from the CharacterInfo cache");
    auto power = GameLoadData::allCharacterPower.find(key);
    if (power == GameLoadData::allCharacterPower.end() || !power->second)
        throw std::runtime_error("hero \"" + key + "\" is missing from the CharacterPower cache");
    return {info->second, power->second};
}

// A weapon build fights with the right-hand part's hero model and idle.
void WeaponOverride(const CharacterPartsSave& build, std::string& link, std::string& idle) {
    // Cleared before the early return, so a build without a weapon part hands two empty strings on
    // to InitFighter, whatever the caller's strings held.
    link.clear();
    idle.clear();
    if (!build.isWeaponPart) return;
    const auto& characters = ConfigDataManager::configCharacters;
    if (!characters) throw std::runtime_error("DataTable/ConfigCharacters is not loaded");
    // The way from part to model runs through several tables: partsId[2] gives the part, its
    // characterId the hero, the hero's mappingId the fighter record, and that record's key the
    // cached info. A break at the hero or later throws and fails the step.
    const ConfigPart& part = characters->GetPartById(build.partsId[2]);
    const ConfigCharacter* hero = characters->GetCharacterById(part.characterId);
    if (hero == nullptr)
        throw std::runtime_error("DataTable/ConfigCharacters has no hero " + std::to_string(part.characterId));
    const FighterSource weapon = Source(FighterRecord(hero->mappingId));
    idle = weapon.info->idleAnim;
    link = weapon.info->linkCharacterPrefab;
}

// Builds a fighter from a base template under the given parent and returns a pointer that is never
// null: a missing template, a failed build and a template without a BaseCharacter each throw with
// their own message. The object belongs to the scene, so callers keep it in a Ref.
BaseCharacter* CreateFighter(const char* baseKey, engine::GameObject* parent) {
    auto it = GameLoadData::allBaseCharacterPrefabs.find(baseKey);
    if (it == GameLoadData::allBaseCharacterPrefabs.end() || !it->second)
        throw std::runtime_error(std::string("the base fighter template \"") + baseKey + "\" is not loaded");
    engine::GameObject* o = it->second->Instantiate(parent);
    if (o == nullptr) throw std::runtime_error(std::string("the base fighter template \"") + baseKey + "\" could not be built");
    auto* fighter = o->GetComponent<BaseCharacter>();
    if (fighter == nullptr) throw std::runtime_error(std::string("the base fighter template \"") + baseKey + "\" has no fighter");
    return fighter;
}

// The scene's file, for the error lines.
std::string SceneFile(const engine::GameObject* o) {
    // Accepts a null object and a scene without a path, because it runs while an error is being
    // reported and must still give some text.
    const engine::Scene* scene = o != nullptr ? o->GetScene() : nullptr;
    if (scene == nullptr || scene->Path().empty()) return "<scene without a file>";
    return "assets/" + scene->Path() + ".json";
}

// The fighter a later step works on; a fighter destroyed meanwhile (a try-again racing the load) is an error.
BaseCharacter& Alive(const engine::Ref<BaseCharacter>& fighter, const char* who) {
    // Load steps are frames apart, so a fighter made in an earlier step is checked again each
    // time. The returned reference is meant for the current step only and must not be kept across
    // a frame wait.
    if (!fighter) throw std::runtime_error(std::string("the ") + who + " is gone");
    return *fighter.Get();
}

// Lives in the survivors' scene while the map scene goes, and then goes itself.
class BattleUnloadHost : public engine::Component {};

// The part of the unload that takes several frames. A missing map or scene is only logged, so the
// avatars, the resource cache and the host are still cleaned up. The host is taken by value, which
// keeps the Ref inside the coroutine while it is suspended.
engine::Task<void> UnloadSteps(engine::Ref<engine::GameObject> host) {
    IFightGameManager& game = FightServices::GameManager();
    if (const std::shared_ptr<const ConfigMapItem> map = game.currentMap()) {
        engine::SceneManager& scenes = engine::SceneManager::I();
        if (engine::Scene* scene = scenes.GetSceneByBuildIndex(map->id)) {
            // A null operation skips the wait; otherwise the routine looks again each frame, and
            // the cleanup below starts only when the scene has finished unloading.
            const std::shared_ptr<engine::AsyncOperation> unload = scenes.UnloadSceneAsync(scene);
            while (unload && !unload->IsDone()) co_await engine::NextFrame();
        } else {
            engine::Log::Error("Not found unload scene");
        }
    } else {
        engine::Log::Error("GameManager.currentMap null");
    }
    game.SetInGameAvatar1({});
    game.SetInGameAvatar2({});
    engine::Resources::ClearCache();
    co_await engine::NextFrame();
    // Comes last because this routine runs on the host's component. The check covers a host that
    // was destroyed during the waits.
    if (host) engine::Engine::I().Destroy(host.Get());
}
} // namespace

// The returned task lets the caller wait for the load. A failing step does not throw out of it:
// the task simply ends early, and the result is in mLoadStatus, mLoadFailedStep and mLoadError.
engine::Task<void> BattleManager::LoadBattle() {
    engine::Task<void> task = LoadSteps();
    // Started here so its first step runs inside this call; it lives on this manager, like the fighters.
    StartTask(task);
    return task;
}

// Runs one step's body and turns an exception into the failed status, the step number and a
// message that starts with the scene's file. False tells LoadSteps to stop, so the first failure
// is the one that stays recorded.
bool BattleManager::RunLoadStep(int step, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        mLoadStatus = eBattleLoadStatus::Failed;
        mLoadFailedStep = step;
        mLoadError = SceneFile(GetGameObject()) + ": battle load step " + std::to_string(step) + ": " + e.what();
    } catch (...) {
        mLoadStatus = eBattleLoadStatus::Failed;
        mLoadFailedStep = step;
        mLoadError = SceneFile(GetGameObject()) + ": battle load step " + std::to_string(step) + ": unknown error";
    }
    // Shared by both catch branches; a successful body has already returned above.
    engine::Log::Error(mLoadError);
    return false;
}

// Spreads the load over frames, with one step before each wait for the end of the frame. The order
// matters: both fighters must exist before they are bound, and the pools are filled before the
// boss cinematics are spawned from them. A failed step ends the routine and leaves in place what
// earlier steps built.
engine::Task<void> BattleManager::LoadSteps() {
    mLoadStatus = eBattleLoadStatus::Loading;
    mLoadFailedStep = 0;
    mLoadError.clear();
    if (!RunLoadStep(1, [this] { LoadStepStart(); })) co_return;
    co_await engine::EndOfFrame();
    if (!RunLoadStep(2, [this] { LoadStepPlayer(); })) co_return;
    co_await engine::EndOfFrame();
    if (!RunLoadStep(3, [this] { LoadStepEnemy(); })) co_return;
    co_await engine::EndOfFrame();
    if (!RunLoadStep(4, [this] { LoadStepBind(); })) co_return;
    co_await engine::EndOfFrame();
    if (!RunLoadStep(5, [this] {
            BaseCharacter& player = Alive(PlayerCharacter, "player's fighter");
            KFramework::PoolManager::I()->CacheCharacterData(player.CharacterId, GetIntPoolDatas(player));
        }))
        co_return;
    co_await engine::EndOfFrame();
    // The pool is keyed by CharacterId. Step 7 spawns the boss cinematics under this same id, so
    // this caching has to come first.
    if (!RunLoadStep(6, [this] {
            BaseCharacter& enemy = Alive(EnemyCharacter, "opponent's fighter");
            KFramework::PoolManager::I()->CacheCharacterData(enemy.CharacterId, GetIntPoolDatas(enemy));
        }))
        co_return;
    co_await engine::EndOfFrame();
    if (!RunLoadStep(7, [this] { LoadStepBossCutScenes(); })) co_return;
    co_await engine::EndOfFrame();
    // The ads variant of the ultimate is warmed up for the player alone; step 9 warms up the
    // normal one.
    if (!RunLoadStep(8, [this] { StartWarmUp(PlayerCharacter.Get(), true); })) co_return;
    co_await engine::EndOfFrame();
    if (!RunLoadStep(9, [this] { StartWarmUp(PlayerCharacter.Get(), false); })) co_return;
    if (!mBigBossBattle) {
        co_await engine::EndOfFrame();
        // Uses number 9 again, so a failure reported as step 9 can belong to either fighter. A big
        // boss gets no warm-up at all.
        if (!RunLoadStep(9, [this] { StartWarmUp(EnemyCharacter.Get(), false); })) co_return;
    }
    co_await engine::EndOfFrame();
    if (!RunLoadStep(10, [this] { PlaceFighters(); })) co_return;
    // Follows step 10 without a frame wait, so no frame passes between placing the fighters and
    // starting them. The camera is set up once they stand in place and before either StartFight.
    if (!RunLoadStep(11, [this] {
            if (BattleCamera* camera = BattleCamera::I()) camera->Init(currentMap.Get());
            Alive(PlayerCharacter, "player's fighter").StartFight();
            Alive(EnemyCharacter, "opponent's fighter").StartFight();
        }))
        co_return;
    // Reached only when every step has succeeded; until then the status is Loading or Failed.
    mLoadStatus = eBattleLoadStatus::Loaded;
}

// Resets the per-battle state and checks the map before any fighter is built, so a badly set up
// scene fails here with a clear message. mBigBossBattle is copied from the global once, and the
// later steps all branch on this copy.
void BattleManager::LoadStepStart() {
    StandInLog::NewBattle();
    canSkipInterstitial = false;
    mBigBossBattle = GlobalInfo::canShowBigBoss;
    FightServices::GameManager().SetIsInBattle(true);
    GlobalInfo::inputButtonFullKiCount = 0;
    GlobalInfo::inputButtonSatelliteCount = 0;
    MapInfo* map = currentMap.Get();
    if (map == nullptr) throw std::runtime_error("the battle manager has no currentMap");
    if (!map->p1SpawmPoint) throw std::runtime_error("the map has no p1SpawmPoint");
    // A normal battle needs p2SpawmPoint and a boss battle needs bossPosition instead; neither
    // demands the other's marker.
    if (!mBigBossBattle && !map->p2SpawmPoint) throw std::runtime_error("the map has no p2SpawmPoint");
    if (mBigBossBattle && !bossPosition) throw std::runtime_error("the boss map has no bossPosition");
    // With left -12, right 20, ground -1 and sky 9 the centre is (4, 4) and the size (32, 10). The
    // size matches the real extent only while left and ground are not above zero.
    MapBound.center = glm::vec3(0.5f * (map->left + map->right), 0.5f * (map->ground + map->sky), 0.0f);
    MapBound.size = glm::vec3(std::abs(map->left) + map->right, std::abs(map->ground) + map->sky, 0.0f);
}

void BattleManager::LoadStepPlayer() {
    GameData* record = GameData::I();
    if (record == nullptr) throw std::runtime_error("no player record");
    // True only while no match has been counted and the hero editing tutorial is still at step 0.
    // The fighter then takes info and power from record 5 and no weapon override, but InitFighter
    // still gets the characterId of the player's build.
    const bool firstRun = record->GetMatchCount() == 0 && record->stepTutorialEditHero() == 0;
    const std::shared_ptr<CharacterPartsSave> build = GlobalInfo::GetCharacterPartsSave();
    if (!build) throw std::runtime_error("the player has no build");
    std::string link;
    std::string idle;
    if (!firstRun) WeaponOverride(*build, link, idle);
    const FighterSource source = Source(FighterRecord(firstRun ? kFirstRunMappingId : build->characterMappingId()));
    BaseCharacter* fighter = CreateFighter(kPlayerTemplate, GetGameObject());
    // Stored before InitFighter, so a fighter whose setup throws is still known to the manager and
    // UnloadBattle can switch it off.
    PlayerCharacter.Reset(fighter);
    fighter->InitFighter(build->characterId(), link, idle, source.info, source.power);
}

void BattleManager::LoadStepEnemy() {
    GameData* record = GameData::I();
    // A missing player record and a missing opponent build end in the same error.
    const std::shared_ptr<CharacterPartsSave> build = record != nullptr ? record->CurrentEnemy() : nullptr;
    if (!build) throw std::runtime_error("the opponent has no build");
    if (mBigBossBattle) {
        const FighterSource source = Source(FighterRecord(build->characterMappingId()));
        // The boss hangs under bossPosition at local zero, so that marker alone decides where it
        // stands, and PlaceFighters leaves it there. It is initialised with id -1 and empty link
        // and idle, since no build parts apply to it.
        BaseCharacter* boss = CreateFighter(kBigBossTemplate, bossPosition.Get());
        boss->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        EnemyCharacter.Reset(boss);
        boss->InitFighter(-1, "", "", source.info, source.power);
        return;
    }
    std::string link;
    std::string idle;
    WeaponOverride(*build, link, idle);
    const FighterSource source = Source(FighterRecord(build->characterMappingId()));
    BaseCharacter* fighter = CreateFighter(kNpcTemplate, GetGameObject());
    EnemyCharacter.Reset(fighter);
    fighter->InitFighter(build->characterId(), link, idle, source.info, source.power);
}

// Needs both fighters, because each one is given the other as its enemy. Against a big boss only
// the player gets an animation override, a special one; the boss itself is left as it is.
void BattleManager::LoadStepBind() {
    BaseCharacter* player = PlayerCharacter.Get();
    BaseCharacter* enemy = EnemyCharacter.Get();
    if (player == nullptr || enemy == nullptr) throw std::runtime_error("a fighter is missing");
    player->SetEnemy(enemy);
    enemy->SetEnemy(player);
    if (mBigBossBattle) {
        player->SetAnimOverrideHittedPlayerWithBigBoss();
    } else {
        player->SetAnimOverride();
        enemy->SetAnimOverride();
    }
}

// Brings the boss's intro and death cinematics out of the pool once during loading, sets up their
// parts and ends them at once.
void BattleManager::LoadStepBossCutScenes() {
    if (!mBigBossBattle) return;
    BaseCharacter* boss = &Alive(EnemyCharacter, "big boss");
    for (const auto* cutScene : {&boss->baseCutSceneBossIntro, &boss->baseCutSceneBossDead}) {
        // A boss without one of these cinematics, or with an empty pool name, is valid and is
        // passed over without an error.
        if (!cutScene->has_value() || (*cutScene)->namePoolObject.empty()) continue;
        KFramework::PooledObject* spawned =
            KFramework::PoolManager::I()->SpawnObject(boss->CharacterId, (*cutScene)->namePoolObject);
        // The cast also yields null for a null spawn, so an empty pool and an object of the wrong
        // type end in the same error.
        auto* cinematic = dynamic_cast<BaseCutSceneBoss*>(spawned);
        if (cinematic == nullptr)
            throw std::runtime_error("pool \"" + (*cutScene)->namePoolObject + "\" holds no big-boss cinematic");
        cinematic->SetAllPart();
        cinematic->EndCutScene();
    }
}

// Starts the warm-up without waiting for it, so it may still be running when the load reports
// Loaded. The handle goes into mWarmUps so that UnloadBattle can stop it. A null fighter or a
// missing state is skipped and does not fail the step.
void BattleManager::StartWarmUp(BaseCharacter* fighter, bool adsUltimate) {
    if (fighter == nullptr) return;
    CharacterUltimateCutSceneTimeLineState* state =
        adsUltimate ? fighter->ultimateAdsCutSceneTimeLineState.get() : fighter->ultimateCutSceneTimeLineState.get();
    if (state == nullptr) return;
    mWarmUps.push_back(StartCoroutine(state->AddListAnimPlayable()));
}

void BattleManager::PlaceFighters() {
    MapInfo* map = currentMap.Get();
    if (map == nullptr || !map->p1SpawmPoint) throw std::runtime_error("the map or its p1SpawmPoint is gone");
    BaseCharacter& player = Alive(PlayerCharacter, "player's fighter");
    BaseCharacter& enemy = Alive(EnemyCharacter, "opponent's fighter");
    GameData* record = GameData::I();
    const glm::vec3 p1 = map->p1SpawmPoint->GetTransform().Position();
    // Step 1 lets a boss map go without p2SpawmPoint. The zero fallback does no harm in that case,
    // because p2 moves the opponent in normal battles only.
    const glm::vec3 p2 = map->p2SpawmPoint ? map->p2SpawmPoint->GetTransform().Position() : glm::vec3(0.0f);
    // Without a player record the battle counts as a normal one and uses the spawn points.
    const bool tutorial = record != nullptr && record->stepTutorialBattle() == 0;
    if (!tutorial) {
        player.GetTransform().SetPosition(p1);
        if (!mBigBossBattle) enemy.GetTransform().SetPosition(p2);
        return;
    }
    // The battle tutorial always starts close in.
    player.GetTransform().SetPosition(glm::vec3(mBigBossBattle ? p1.x : -1.0f, p1.y, p1.z));
    // In a normal tutorial the fighters stand at x -1 and 1, two units apart, and keep the height
    // and depth of their spawn points. In a boss tutorial the player keeps p1's x and the boss is
    // not moved.
    if (!mBigBossBattle) enemy.GetTransform().SetPosition(glm::vec3(1.0f, p2.y, p2.z));
}

// Does the immediate part of leaving a battle and hands the slow part to a separate host object.
// The warm-ups stop first, since they work on states of the fighters that are switched off below.
// The caller can wait on the returned task for the scene to be gone.
engine::Task<void> BattleManager::UnloadBattle() {
    for (const engine::RoutineHandle& warmUp : mWarmUps) StopCoroutine(warmUp);
    mWarmUps.clear();
    FightServices::GameManager().SetIsInBattle(false);
    // The time scale is global and would outlast the map scene, so a slowed or paused battle has
    // to set it back here.
    engine::Time::SetTimeScale(1.0);
    FightServices::GameManager().ShowUILight();
    // The scene goes over later frames, so the fighters are switched off now and do not act in
    // between. Either may be null after a failed load.
    for (BaseCharacter* fighter : {PlayerCharacter.Get(), EnemyCharacter.Get()})
        if (fighter != nullptr) fighter->GetGameObject()->SetActive(false);

    engine::GameObject* host = engine::GameObject::Create("[BattleUnload]");
    // Has to happen before the task starts: UnloadSteps unloads the map scene, and a host left in
    // that scene would go with it and end the routine halfway.
    engine::Engine::I().DontDestroyOnLoad(host);
    auto* runner = host->AddComponent<BattleUnloadHost>();
    engine::Task<void> task = UnloadSteps(engine::Ref<engine::GameObject>(host));
    runner->StartTask(task);
    return task;
}
