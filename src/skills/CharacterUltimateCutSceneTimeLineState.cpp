/*
 * At load the warm-up takes the cinematic from the pool, prepares it, records its clips in
 * `listAnimPlayble` and returns it. In the fight, `Enter` hides the arena view and both fighters,
 * takes the cinematic again and lets `LoadingUltimate` dress and start it. `ultimateCutSceneData`
 * carries the cinematic between these steps. `Exit` gives back the view and controls and clears
 * `BattleManager::isInCutSceneUltimate`, which `Enter` raises only after a successful start.
 * `CinematicData` is virtual, so the same steps also serve the ad state.
 */
#include "skills/CharacterUltimateCutSceneTimeLineState.h"

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "fight/BattleCamera.h"
#include "fight/BattleManager.h"
#include "fight/BattleMenu.h"
#include "fight/FightServices.h"
#include "fight/ai/AIControl.h"
#include "fight/arena/MapInfo.h"
#include "fight/character/BaseCharacter.h"
#include "framework/pool/PoolManager.h"
#include "framework/ui/BlockUI.h"
#include "services/tracking/GameTracking.h"
#include "skills/CharacterUltimateAdsCutSceneTimeLineState.h"
#include "skills/cinematics/BaseSkillCutSceneTimeLine.h"

namespace {

// The opponent's cinematic state 12 when it plays the same cinematic (same pool name), else null.
CharacterUltimateCutSceneTimeLineState* SharedWith(const BaseCharacter& fighter) {
    BaseCharacter* op = fighter._opponent.Get();
    // Both optionals are tested here because the name comparison below dereferences them, which is
    // undefined on an empty optional.
    if (op == nullptr || !op->ultimateCutSceneTimeLineState || !op->ultimateCutSceneTimeLineData ||
        !fighter.ultimateCutSceneTimeLineData)
        return nullptr;
    if (op->ultimateCutSceneTimeLineData->namePoolObject != fighter.ultimateCutSceneTimeLineData->namePoolObject)
        return nullptr;
    return op->ultimateCutSceneTimeLineState.get();
}

// The battle screen of the menu stack when one runs this fight; its steps are skipped without one (tests,
// battle_sim, the fight stage's input-only screen).
BattleMenu* LiveScreen() {
    BattleMenu* screen = BattleMenu::I();
    // An instance with an empty identifier, or one that is not live, counts as no screen, so
    // callers need only a null test.
    return screen && !screen->UIIdentifier.empty() && screen->IsLive() ? screen : nullptr;
}

void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// Switches the cinematic's holders together. The warm-up turns them off so that its trial playback
// stays out of sight, and `Enter` turns them on again.
void ShowSlots(BaseSkillCutSceneTimeLine& c, bool on) {
    for (engine::GameObject* o : {c.posPlayer.Get(), c.posOpponent.Get(), c.cameraHolder.Get(), c.effects.Get(), c.weapons.Get()})
        SetActive(o, on);
}

// The arena's side walls and the battle camera's container, on or off.
void SetArenaView(bool on) {
    if (BattleManager* battle = BattleManager::I())
        if (MapInfo* map = battle->currentMap.Get()) {
            if (map->leftCollider) SetActive(map->leftCollider->GetGameObject(), on);
            if (map->rightCollider) SetActive(map->rightCollider->GetGameObject(), on);
        }
    // The camera container is switched separately from the walls, so it follows even when there is
    // no battle or map.
    if (BattleCamera* camera = BattleCamera::I()) SetActive(camera->cameraContainer.Get(), on);
}

// Takes a fighter out of sight and out of physics without deactivating its object: a static body
// no longer moves and a zero scale draws nothing. `Exit` does not undo either change.
void Freeze(BaseCharacter* f) {
    if (f == nullptr) return;
    if (engine::Rigidbody2D* body = f->physicHandler ? f->physicHandler->rigidBody.Get() : nullptr) {
        body->SetVelocity(glm::vec2(0.0f, body->Velocity().y));
        body->SetBodyType(engine::RigidbodyType2D::Static);
    }
    f->GetTransform().SetLocalScale(glm::vec3(0.0f));
}

// Dresses slot i of a model from a build: the build's part of that slot, its weapon flag, the full-set flag.
void DressSlot(SkinMapping* model, CharacterPartsSave* build, int slot, bool fullSet) {
    if (model == nullptr || build == nullptr || !ConfigDataManager::configCharacters) return;
    // `slot` indexes `partsId` directly, so it must be a valid part slot; the loops in
    // `LoadingUltimate` keep it below `PartSlotCount`.
    const ConfigPart& part = ConfigDataManager::configCharacters->GetPartById(build->partsId[static_cast<size_t>(slot)]);
    model->ChangePart(part, *build, build->isWeaponPart, fullSet);
}

// The material a rig remembers for a slot onto another model's mesh of that slot.
void TakeMaterial(SkinMapping* model, const SkinMapping* from, int slot) {
    if (model == nullptr || from == nullptr) return;
    const size_t i = static_cast<size_t>(slot);
    // A slot beyond the list or a material without a name counts as nothing remembered, and the
    // mesh keeps its current material.
    if (i >= from->listMatParts.size() || from->listMatParts[i].name.empty()) return;
    if (engine::SkinnedMeshRenderer* mesh = model->arraySkinnedMeshParts[i].Get()) mesh->SetMaterial(from->listMatParts[i]);
}

} // namespace

engine::TimelineClip* CinematicClipRef::Get() const {
    engine::TimelinePlayer* d = director.Get();
    // The reference stores positions, so they are checked against the timeline as it is now. The
    // pointer returned leads into its vectors: use it at once, since a change to them can
    // invalidate it.
    if (d == nullptr || track >= d->asset.tracks.size() || clip >= d->asset.tracks[track].clips.size()) return nullptr;
    return &d->asset.tracks[track].clips[clip];
}

const std::optional<KFramework::IntPoolData>& CharacterUltimateCutSceneTimeLineState::CinematicData() const {
    return _parent->ultimateCutSceneTimeLineData;
}

bool CharacterUltimateCutSceneTimeLineState::CanEnterState() {
    // Without a `powerInfo` the cost counts as 0. With a cost of 100, an energy of 100 is enough
    // and 99.5 is not.
    return _parent->MP() >= static_cast<float>(_parent->powerInfo ? _parent->powerInfo->UltimateMoveCost : 0);
}

void CharacterUltimateCutSceneTimeLineState::EnterState() { Enter(true, false); }

bool CharacterUltimateCutSceneTimeLineState::IsStateOf(const BaseCharacter* fighter) const {
    // Compares addresses and reads no field of this state, because the warm-ups ask after waits
    // during which the state may have been destroyed. The null test comes first for the same
    // reason.
    return fighter != nullptr && (fighter->ultimateCutSceneTimeLineState.get() == this ||
                                  static_cast<const void*>(fighter->ultimateAdsCutSceneTimeLineState.get()) == this);
}

BaseSkillCutSceneTimeLine* CharacterUltimateCutSceneTimeLineState::TakeCinematic() const {
    const auto& data = CinematicData();
    KFramework::PoolManager* pools = KFramework::PoolManager::I();
    if (!data || pools == nullptr) return nullptr;
    // The cast also yields null when the pool hands out an object of another type, so that case is
    // logged and handled like a failed spawn.
    auto* c = dynamic_cast<BaseSkillCutSceneTimeLine*>(pools->SpawnObject(_parent->CharacterId, data->namePoolObject));
    if (c == nullptr) engine::Log::Error("fighter ", _parent->Name(), ": pool \"", data->namePoolObject, "\" gave no cinematic");
    return c;
}

void CharacterUltimateCutSceneTimeLineState::Enter(bool pay, bool trackAd) {
    BaseCharacter* fighter = _parent;
    BaseCharacter* op = fighter->_opponent.Get();
    // Without a cinematic the fighter goes to idle before energy, counters or view have been
    // touched.
    if (!CinematicData()) {
        fighter->ChangeState(fighter->idleState.get(), true);
        return;
    }
    // With nobody to hit, the virtual exit is called directly, so a derived state's own exit steps
    // run too. No energy has been taken yet.
    if (op == nullptr || op->isDead()) {
        ExitState();
        return;
    }
    if (fighter->isNpc) ++fighter->counterInputUltimate;
    endSkill = false;
    // Facing is brought up to date before anything is hidden, because the foot IK and the
    // mirroring of the cinematic below both read `isFacingRight`.
    fighter->UpdateFacingEnemy();
    op->UpdateFacingEnemy();
    // With 120 energy and a cost of 100, the fighter keeps 20; the ad form passes `pay` as false
    // and keeps all 120.
    if (pay && fighter->powerInfo) fighter->SetMP(fighter->MP() - static_cast<float>(fighter->powerInfo->UltimateMoveCost));
    if (LiveScreen()) KFramework::BlockUI::Show();
    SetArenaView(false);
    // The opponent leaves its current state before its body is frozen, and goes to idle again
    // below if no cinematic comes.
    if (op->nullState) op->ChangeState(op->nullState.get(), true);
    // The AI's task is stopped and its permission to use or force an ultimate withdrawn. A
    // computer fighter without an `AIControl` takes neither branch, since the vibration is for the
    // player's own ultimate.
    if (AIControl* ai = fighter->isNpc ? fighter->GetComponent<AIControl>() : nullptr) {
        ai->ForceStopTask();
        ai->canUseUltimateMove = false;
        ai->canForceUltimateMove = false;
    } else if (!fighter->isNpc) {
        FightServices::GameManager().Vibration();
    }
    if (BattleMenu* screen = LiveScreen()) {
        if (screen->buttonPause) SetActive(screen->buttonPause->GetGameObject(), false);
        if (screen->inputRig) screen->inputRig->Hide(true);
    }
    BattleMenu::EventUltimateCutSceneFog.Invoke(false);
    Freeze(fighter);
    Freeze(op);
    // Foot IK is on when the owner faces right and off when it faces left, where the cinematic is
    // mirrored. It has to be set before the timeline starts. Big-boss battles are left out, as
    // `CollectClips` records no clips for them.
    if (!GlobalInfo::canShowBigBoss)
        for (const CinematicClipRef& ref : listAnimPlayble)
            if (engine::TimelineClip* clip = ref.Get()) clip->applyFootIK = fighter->isFacingRight;
    BaseSkillCutSceneTimeLine* c = TakeCinematic();
    ultimateCutSceneData.Reset(c);
    if (c != nullptr) {
        c->SetEnviroment();
        ShowSlots(*c, true);
        const glm::vec3 s = c->GetTransform().LocalScale();
        // The absolute value comes first because a pooled cinematic may still be mirrored from its
        // last use. A stored x of -1.5 becomes 1.5 facing right and stays -1.5 facing left;
        // without it, a plain sign flip would depend on the previous fight.
        c->GetTransform().SetLocalScale(glm::vec3(fighter->isFacingRight ? std::fabs(s.x) : -std::fabs(s.x), s.y, s.z));
        LoadingUltimate();
        if (trackAd) GameTracking::TrackButtonSatellite();
    } else {
        // Nothing to play: give the view back at once rather than leave both fighters hidden.
        for (BaseCharacter* f : {fighter, op}) {
            // Reverses `Freeze` by hand, since the exit steps touch neither body type nor scale.
            if (engine::Rigidbody2D* body = f->physicHandler ? f->physicHandler->rigidBody.Get() : nullptr)
                body->SetBodyType(engine::RigidbodyType2D::Dynamic);
            f->GetTransform().SetLocalScale(glm::vec3(1.0f));
        }
        if (op->idleState) op->ChangeState(op->idleState.get(), true);
        fighter->ChangeState(fighter->idleState.get(), true);
        // Returning here skips the flag below, so a cinematic that never started does not block
        // the ad ultimate's `CanEnterState`.
        return;
    }
    BattleManager::isInCutSceneUltimate = true;
}

void CharacterUltimateCutSceneTimeLineState::LoadingUltimate() {
    BaseSkillCutSceneTimeLine* c = ultimateCutSceneData.Get();
    if (c == nullptr) return;
    BaseCharacter* fighter = _parent;
    BaseCharacter* op = fighter->_opponent.Get();
    // `build` belongs to the human player and `enemyBuild` to the computer, whichever of them owns
    // this state. Without a loaded record `enemyBuild` is null and `DressSlot` leaves that model
    // alone.
    const std::shared_ptr<CharacterPartsSave> build = GlobalInfo::GetCharacterPartsSave();
    GameData* record = GameData::I();
    const std::shared_ptr<CharacterPartsSave> enemyBuild =
        record && record->IsLoaded() ? record->CurrentEnemy() : nullptr;
    SkinMapping* playerModel = c->skinMappingPlayer.Get();
    SkinMapping* opponentModel = c->skinMappingOpponent.Get();
    if (playerModel) playerModel->SetEmtyChar();
    // In a big-boss battle only the player model is dressed here; the opponent model is neither
    // emptied nor given parts.
    if (GlobalInfo::canShowBigBoss) {
        for (int slot = 0; slot < PartSlotCount; ++slot)
            DressSlot(playerModel, build.get(), slot, slot == PartSlotCount - 1 && canShowEffectBoss);
    } else {
        if (opponentModel) opponentModel->SetEmtyChar();
        for (int slot = 0; slot < PartSlotCount; ++slot) {
            // The full-set flag goes out with the last slot only, when the other parts are already
            // on. If there were six slots, 0 to 4 would pass false and 5 would pass
            // `canShowEffectBoss`. In this branch it reaches only the model wearing the enemy's
            // build.
            const bool fullSet = slot == PartSlotCount - 1 && canShowEffectBoss;
            if (fighter->isNpc) {
                DressSlot(playerModel, enemyBuild.get(), slot, fullSet);
                DressSlot(opponentModel, build.get(), slot, false);
                // Copies the human player's remembered material, here from the opponent's rig
                // because the owner is the computer. It follows the dressing so that the part
                // change cannot replace it.
                TakeMaterial(opponentModel, op ? op->skinMapping.Get() : nullptr, slot);
            } else {
                DressSlot(opponentModel, enemyBuild.get(), slot, fullSet);
                DressSlot(playerModel, build.get(), slot, false);
                TakeMaterial(playerModel, fighter->skinMapping.Get(), slot);
            }
        }
    }
    fighter->UpdateFacingEnemy();
    if (op) op->UpdateFacingEnemy();
    // Activation and start come last, once both models wear their parts.
    c->GetGameObject()->SetActive(true);
    c->StartSkill(fighter);
}

void CharacterUltimateCutSceneTimeLineState::ExitState() { Exit(); }

// Each step sets a fixed value instead of toggling, because `Enter` can reach this through
// `ExitState` before it has hidden anything.
void CharacterUltimateCutSceneTimeLineState::Exit() {
    BaseCharacter* fighter = _parent;
    BaseCharacter* op = fighter->_opponent.Get();
    if (CinematicData()) {
        SetArenaView(true);
        KFramework::BlockUI::Hide();
        // Pause button and controls come back only while the opponent lives; after a deadly
        // cinematic they stay hidden.
        if (op && !op->isDead())
            if (BattleMenu* screen = LiveScreen()) {
                if (screen->buttonPause) SetActive(screen->buttonPause->GetGameObject(), true);
                if (screen->inputRig) screen->inputRig->Show(false);
            }
    }
    if (fighter->isNpc) {
        if (AIControl* ai = fighter->GetComponent<AIControl>()) ai->runingTimeCheckUseUltimate = 0.0f;
        fighter->counterPercentCanForceSkillNpc = 0.0f;
        fighter->counterPercentCanForceUltimateNpc = 0.0f;
    }
    // Set outside the cinematic check, so whoever waits for `endSkill` is released even when the
    // record names no cinematic.
    endSkill = true;
    BattleManager::isInCutSceneUltimate = false;
}

bool CharacterUltimateCutSceneTimeLineState::TakeAndDress(std::string& idleClip) {
    BaseCharacter* op = _parent->_opponent.Get();
    if (op == nullptr) return false;
    // In a big-boss battle `idleClip` stays empty, which raises no warning later because
    // `CollectClips` skips the clips in that mode.
    if (!GlobalInfo::canShowBigBoss) idleClip = Cinematic::IdleClipOf(op->animator.Get(), op->nameAnimIdle);
    BaseSkillCutSceneTimeLine* c = TakeCinematic();
    // Stored even when null, so that a failed take does not leave an older cinematic behind.
    ultimateCutSceneData.Reset(c);
    if (c == nullptr) return false;
    ShowSlots(*c, false);
    c->SetNPC(op->namePrefab);
    if (op->isBigBoss)
        if (SkinMapping* skin = c->skinMappingOpponent.Get()) skin->SetSkinBigBoss();
    c->TakeFightersClips(_parent, op);
    return true;
}

void CharacterUltimateCutSceneTimeLineState::CollectClips(const std::string& idleClip,
                                                          CharacterUltimateCutSceneTimeLineState* also) {
    BaseSkillCutSceneTimeLine* c = ultimateCutSceneData.Get();
    if (c == nullptr) return;
    engine::TimelinePlayer* director = c->playableDirector.Get();
    if (director && !GlobalInfo::canShowBigBoss) {
        // The edits go to the player's own copy of the timeline, and the recorded indexes refer to
        // that copy.
        engine::TimelineAsset& asset = director->EditableAsset();
        for (size_t t = 0; t < asset.tracks.size(); ++t) {
            if (asset.tracks[t].type != engine::TimelineTrackType::Animation) continue;
            for (size_t k = 0; k < asset.tracks[t].clips.size(); ++k) {
                engine::TimelineClip& clip = asset.tracks[t].clips[k];
                // Only the clip's source is replaced, not its name, so the slot can still be found
                // by name afterwards. An opponent without an idle clip leaves the timeline's own
                // one in place.
                if (clip.name == BaseSkillCutSceneTimeLine::ClipIdleOpponent) {
                    if (!idleClip.empty()) clip.clip = idleClip;
                    else
                        engine::Log::Warning("cinematic ", c->Name(), ": the opponent has no idle clip; \"",
                                             BaseSkillCutSceneTimeLine::ClipIdleOpponent, "\" keeps \"", clip.clip, "\"");
                }
                // The third clip of the first track is stored as track 0, clip 2. Indexes count
                // all tracks, including those skipped for not being animation tracks.
                CinematicClipRef ref{engine::Ref<engine::TimelinePlayer>(director), t, k};
                listAnimPlayble.push_back(ref);
                if (also) also->listAnimPlayble.push_back(ref);
            }
        }
    }
    c->SetEnviroment();
    // Outside the clip branch, so a cinematic without a director or in a big-boss battle goes back
    // to the pool as well.
    c->ReturnToPool();
}

engine::Routine CharacterUltimateCutSceneTimeLineState::AddListAnimPlayable() {
    BaseCharacter* fighter = _parent;
    if (!CinematicData()) co_return;
    CharacterUltimateCutSceneTimeLineState* shared = SharedWith(*fighter);
    if (fighter->isNpc && shared) co_return; // the player's warm-up covers it
    canShowEffectBoss = GlobalInfo::canShowEffectBoss();
    // When both fighters share a cinematic, the computer's warm-up stops before setting its own
    // flag, so the player's sets it for both.
    if (shared) shared->canShowEffectBoss = canShowEffectBoss;
    if (!listAnimPlayble.empty()) co_return;
    std::string idleClip;
    if (!TakeAndDress(idleClip)) co_return;
    // Each wait may outlive the fighter (a battle torn down): the fighter and this state must still be there.
    engine::Ref<BaseCharacter> alive(fighter);
    // A separate reference to the cinematic, since the member may point elsewhere or be gone with
    // the state after a wait.
    engine::Ref<BaseSkillCutSceneTimeLine> cine(ultimateCutSceneData);
    co_await engine::NextFrame();
    if (!IsStateOf(alive.Get()) || !cine) co_return;
    // The timeline runs across the preload with a frame on each side, so its objects have been
    // driven by it before `PreloadRenderObject` sees them. It is stopped before the clips are
    // edited.
    if (engine::TimelinePlayer* d = cine->playableDirector.Get()) d->Play();
    co_await engine::NextFrame();
    if (!IsStateOf(alive.Get()) || !cine) co_return;
    GlobalInfo::PreloadRenderObject(cine->GetGameObject());
    co_await engine::NextFrame();
    if (!IsStateOf(alive.Get()) || !cine) co_return;
    if (engine::TimelinePlayer* d = cine->playableDirector.Get()) d->Stop();
    co_await engine::NextFrame();
    if (!IsStateOf(alive.Get()) || !cine) co_return;
    // Looked up again because the opponent may have gone during the waits, which would leave the
    // earlier `shared` pointer dangling.
    CharacterUltimateCutSceneTimeLineState* sharedNow = SharedWith(*alive.Get());
    CollectClips(idleClip, sharedNow);
}
