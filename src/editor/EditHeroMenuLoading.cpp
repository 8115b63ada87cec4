// Loading a battle from the hub: the map is drawn and its scene loaded on top of the menus, the battle manager
// builds both fighters, the avatars are captured, and the hub gives way to the battle screen. On a first run
// the launch screen preloads the first battle so that the later start only switches scenes.
#include <algorithm>
#include <exception>

#include "data/record/CharacterPartsSave.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "fight/BattleCamera.h"
#include "fight/BattleManager.h"
#include "fight/FightServices.h"
#include "fight/rig/CaptureManager.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/BlockUI.h"
#include "framework/ui/CanvasManager.h"

// Runs the load as a chain of coroutines that pass a bool upward: the step that fails calls
// LoadFailed itself, and its callers only stop. LoadThread is the full path and
// LoadThreadFistBattle the preload; both go through TaskLoadThead and then GetInBattle. They share
// mMapId, which names the drawn map and later finds its scene, and _isHaveLoadingMapBattle, which
// lets LoadThread go straight to the scene switch. LoadFailed clears that flag and undoes the
// steps already taken, so the next attempt starts from the beginning.
int EditHeroMenu::DrawMapId(bool bigBoss, int mapCount) {
    const int drawn = bigBoss ? BigBossMapId : engine::Random::Global().Range(0, std::max(1, mapCount));
    // Map ids start at 1, so a draw of 0 becomes 1, and a boss id beyond the table is pulled down
    // to the last map. With mapCount 5 the result stays within 1 to 5; with 0 it is 1.
    return std::clamp(drawn, 1, std::max(1, mapCount));
}

engine::Task<bool> EditHeroMenu::TaskLoadThead() {
    if (KFramework::AudioManager* audio = KFramework::AudioManager::I())
        audio->PlayMusic(GlobalInfo::canShowBigBoss ? KFramework::MusicIndex::BATTLE_BIG_BOSS : KFramework::MusicIndex::BATTLE);
    const auto& maps = ConfigDataManager::configMap;
    const int count = maps ? static_cast<int>(maps->records.size()) : 0;
    mMapId = DrawMapId(GlobalInfo::canShowBigBoss, count);
    // A missing table and a missing record both end as null here, before any scene or menu has
    // been touched.
    const ConfigMapItem* map = maps ? maps->GetRecord(mMapId) : nullptr;
    if (!map) {
        LoadFailed("the map table has no map " + std::to_string(mMapId));
        co_return false;
    }
    // The pointer handed over aims at one record but shares ownership of the whole table, so the
    // record stays valid for as long as the game manager holds it.
    FightServices::GameManager().SetCurrentMap(std::shared_ptr<const ConfigMapItem>(maps, map));
    std::shared_ptr<engine::AsyncOperation> load;
    try {
        load = engine::SceneManager::I().LoadSceneAsync(map->id, engine::LoadSceneMode::Additive);
    } catch (const std::exception& e) {
        LoadFailed("the scene of map " + std::to_string(map->id) + " cannot load: " + e.what());
        co_return false;
    }
    // The menus go only once the load request has been accepted. A scene that throws on request
    // leaves them in place.
    KFramework::CanvasManager::DestroyAllUICanDestroy();
    while (load && !load->IsDone()) co_await engine::NextFrame();
    // A null operation skips the wait above and is reported here with an empty reason.
    if (!load || !load->Succeeded()) {
        LoadFailed("the scene of map " + std::to_string(map->id) + " did not load: " + (load ? load->Error() : ""));
        co_return false;
    }
    // The battle manager wakes with its scene.
    if (!BattleManager::I()) co_await engine::NextFrame();
    // This is the second look, after one frame of grace. Without a manager BuildBattle would have
    // nothing to build the fighters with.
    if (!BattleManager::I()) {
        LoadFailed("the scene of map " + std::to_string(map->id) + " has no battle manager");
        co_return false;
    }
    // Set only after the scene is in and its manager is awake. LoadThread reads it to decide
    // whether it must load at all.
    _isHaveLoadingMapBattle = true;
    co_return true;
}

engine::Task<bool> EditHeroMenu::GetInBattle() {
    // Fighters come before avatars, and a failed build skips the capture. The failing step has
    // already called LoadFailed, so false just tells the caller to stop.
    const bool built = co_await BuildBattle();
    if (!built) co_return false;
    const bool captured = co_await CaptureAvatars();
    co_return captured;
}

engine::Task<bool> EditHeroMenu::BuildBattle() {
    engine::Ref<BattleManager> battle(BattleManager::I());
    if (!battle) {
        LoadFailed("the battle manager of map " + std::to_string(mMapId) + " is gone");
        co_return false;
    }
    engine::Task<void> load = battle->LoadBattle();
    // The load lives on the manager: a manager that goes with its scene ends the wait too.
    while (battle && !load.IsCompleted()) co_await engine::NextFrame();
    // The manager is tested first, because its status and error text cannot be read once it has
    // gone. The message then falls back from its own error text to a general one.
    if (!battle || battle->LoadStatus() != eBattleLoadStatus::Loaded) {
        LoadFailed(!battle ? "the battle manager went before its fighters were built"
                   : battle->LoadError().empty() ? "the battle manager did not build the fighters"
                                                 : battle->LoadError());
        co_return false;
    }
    co_return true;
}

engine::Task<bool> EditHeroMenu::CaptureAvatars() {
    IFightGameManager& game = FightServices::GameManager();
    // The battle screen waits for both avatars, so a missing one ends the load instead of hanging it.
    if (!CaptureManager::I()) {
        LoadFailed("there is no capture stage for the battle avatars");
        co_return false;
    }
    const std::shared_ptr<CharacterPartsSave> build = GlobalInfo::GetCharacterPartsSave();
    if (!build) {
        LoadFailed("the player has no build to capture");
        co_return false;
    }
    CaptureManager::I()->SetCaptureInfo(*build);
    co_await engine::NextFrame();
    // The stage is looked up again after each wait, since it can disappear while the coroutine is
    // suspended.
    if (!CaptureManager::I()) {
        LoadFailed("the capture stage went during the capture");
        co_return false;
    }
    SpriteRef player("avatar1");
    player.runtime = CaptureManager::I()->GetInGameAvatar("avatar1", true);
    if (!player.runtime) {
        LoadFailed("the player's avatar could not be captured");
        co_return false;
    }
    game.SetInGameAvatar1(std::move(player));
    co_await engine::NextFrame();
    // A big boss uses a ready sprite from the config table instead of a capture, so this branch
    // returns before any opponent build is needed.
    if (GlobalInfo::canShowBigBoss) {
        const std::string boss = GlobalInfo::currentBigBoss ? GlobalInfo::currentBigBoss->nameBigBoss : "";
        const auto& info = ConfigDataManager::configBigBossInfo;
        const SpriteData* avatar = info ? ConfigBigBossInfo::FindSprite(info->listSpirteBigBossAvatar, boss) : nullptr;
        if (!avatar || avatar->sprite.Empty()) {
            LoadFailed("DataTable/ConfigBigBossInfo: listSpirteBigBossAvatar has no sprite for the big boss \"" + boss + "\"");
            co_return false;
        }
        game.SetInGameAvatar2(avatar->sprite);
        co_return true;
    }
    const std::shared_ptr<CharacterPartsSave> enemy = GameData::I() ? GameData::I()->CurrentEnemy() : nullptr;
    if (!enemy || !CaptureManager::I()) {
        LoadFailed(!enemy ? "there is no opponent to capture" : "the capture stage went during the capture");
        co_return false;
    }
    CaptureManager::I()->SetCaptureInfo(*enemy);
    co_await engine::NextFrame();
    SpriteRef opponent("avatar2");
    if (CaptureManager* capture = CaptureManager::I()) opponent.runtime = capture->GetInGameAvatar("avatar2", true);
    if (!opponent.runtime) {
        LoadFailed("the opponent's avatar could not be captured");
        co_return false;
    }
    game.SetInGameAvatar2(std::move(opponent));
    co_await engine::NextFrame();
    co_return true;
}

void EditHeroMenu::ShowBattleLights() {
    BattleManager* battle = BattleManager::I();
    if (battle && battle->currentMap && battle->currentMap->charLight) battle->currentMap->charLight->SetActive(true);
    if (Boot().hideUILight) Boot().hideUILight();
}

void EditHeroMenu::StartCameraFollow() {
    if (BattleCamera* camera = BattleCamera::I()) camera->isInitDone = true;
}

engine::Routine EditHeroMenu::LoadThread() {
    // A preloaded battle skips this whole block, including the cache clearing and the short wait.
    if (!_isHaveLoadingMapBattle) {
        const bool loaded = co_await TaskLoadThead();
        if (!loaded) co_return;
        co_await engine::NextFrame();
        // The cache is emptied between two frames, after the old menus were destroyed and before
        // the fighters are built.
        engine::Resources::ClearCache();
        co_await engine::NextFrame();
        const bool built = co_await GetInBattle();
        if (!built) co_return;
        co_await engine::WaitSeconds(0.25);
    }
    // TaskLoadThead loaded the scene by the record's id, so this lookup relies on the map id also
    // being the scene's build index.
    engine::Scene* scene = engine::SceneManager::I().GetSceneByBuildIndex(mMapId);
    if (!scene) {
        LoadFailed("the scene of map " + std::to_string(mMapId) + " is gone");
        co_return;
    }
    engine::SceneManager::I().SetActiveScene(scene);
    co_await engine::NextFrame();
    // The opponent's VS model belongs to the hub and is removed while the hub still exists to hold
    // the reference.
    if (_objFighterNpc) engine::Engine::I().Destroy(_objFighterNpc.Get());
    _objFighterNpc.Reset();
    if (soundCharFight) soundCharFight->GetGameObject()->SetActive(false);
    ShowBattleLights();
    // One step from here on: the hub is popped, and its routines with it.
    Pop();
    BattleScreenShown(PushBattleScreen());
}

// An exception and a refused push both become false, so BattleScreenShown has a single failure
// path.
bool EditHeroMenu::PushBattleScreen() {
    try {
        if (KFramework::CanvasManager::Push(GlobalInfo::UIBattleMenu)) return true;
        engine::Log::Error("hub: the battle screen did not open");
    } catch (const std::exception& e) {
        engine::Log::Error("hub: the battle screen cannot open: ", e.what());
    }
    return false;
}

void EditHeroMenu::BattleScreenShown(bool shown) {
    if (!shown) {
        // The battle is built but cannot be shown: back to the hub, as after any failed load.
        KFramework::CanvasManager::Push(Identifier);
        // The hub that started the load has been popped, so the failure is reported to the one
        // that I() returns after the push.
        if (EditHeroMenu* hub = I()) hub->LoadFailed("the battle screen is missing");
        return;
    }
    KFramework::BlockUI::Hide();
    // The camera is released only when the battle screen is really up.
    StartCameraFollow();
}

engine::Task<void> EditHeroMenu::LoadThreadFistBattle() {
    const bool loaded = co_await TaskLoadThead();
    if (!loaded) co_return;
    co_await engine::NextFrame();
    // The result can be ignored: on failure LoadFailed has already cleared the preloaded flag, and
    // LoadThread will load from scratch.
    co_await GetInBattle();
}

// Undoes a load that stopped at any step, so each part must cope with work that was never done: no
// scene, no opponent model, no avatars.
void EditHeroMenu::LoadFailed(const std::string& why) {
    engine::Log::Error("hub: the battle cannot be loaded: ", why);
    mLoadFailed = true;
    _isHaveLoadingMapBattle = false;
    // An id of 0 or less means no map was drawn, and a null scene means it never came in; either
    // way there is nothing to unload.
    if (engine::Scene* scene = mMapId > 0 ? engine::SceneManager::I().GetSceneByBuildIndex(mMapId) : nullptr)
        engine::SceneManager::I().UnloadScene(scene);
    FightServices::GameManager().SetCurrentMap(nullptr);
    FightServices::GameManager().SetIsInBattle(false);
    FightServices::GameManager().SetInGameAvatar1({});
    FightServices::GameManager().SetInGameAvatar2({});
    KFramework::BlockUI::Hide();
    if (KFramework::AudioManager* audio = KFramework::AudioManager::I()) audio->PlayMusic(KFramework::MusicIndex::MAIN);
    // The hub comes back as it was before FIGHT, with FIGHT pressable again.
    if (buttonSkipVS) buttonSkipVS->GetGameObject()->SetActive(false);
    if (_objFighterNpc) engine::Engine::I().Destroy(_objFighterNpc.Get());
    _objFighterNpc.Reset();
    // Shows the part colliders again that ResetModelForFight and LoadHeroNpc hid for the VS
    // screen.
    RestoreModelAfterFight();
    eventAnimMenu.disableActionCustom(false);
    _goToOtherMenu = false;
    if (buttonFight) buttonFight->interactable = true;
    eventAnimMenu.PlayAnimShow(nullptr, false);
}
