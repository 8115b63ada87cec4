/*
 * Runs a cinematic ultimate from its start until both fighters are handed back to the battle.
 * SetNPC builds the victim's model, which StartSkill then dresses with the fighters' clips before
 * it plays the timeline. Step keeps a clock of its own, fires the timed events and calls EndSkill
 * when the length is used up; a knock-out on the last hit ends it sooner through a coroutine.
 * EndSkill returns the camera, positions, bodies and states in a fixed order. The helpers in the
 * Cinematic namespace work on cameras, models and animators and keep no state.
 */
#include "skills/cinematics/BaseSkillCutSceneTimeLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/GameLoadData.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "fight/BattleCamera.h"
#include "fight/BattleManager.h"
#include "fight/BattleMenu.h"
#include "fight/arena/MapInfo.h"
#include "fight/character/BaseCharacter.h"
#include "fight/states/BasicState.h"
#include "fight/states/CharacterWakeUpState.h"
#include "skills/BaseSkill.h"
#include "skills/SkillReport.h"

KF_REGISTER_COMPONENT(BaseSkillCutSceneTimeLine)

namespace Cinematic {

// Turns an angle of 0 to 360 into -180 to 180: 350 becomes -10, while 180 stays as it is.
float SignedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// Leaves the battle camera where the cinematic's camera stands, so the picture does not jump at
// the change. Each part is optional, and a missing one leaves that setting of the battle camera as
// it was.
void HandOverCamera(const engine::Camera* cameraCutScene, const engine::GameObject* cameraPivotZ,
                    const engine::GameObject* posCameraRoot, const engine::GameObject* roteCamera) {
    BattleCamera* camera = BattleCamera::I();
    if (camera == nullptr) return;
    if (camera->gameCam && cameraCutScene) camera->gameCam->fieldOfView = cameraCutScene->fieldOfView;
    if (camera->gameCameraPivotZ && cameraPivotZ) {
        engine::Transform& pivot = camera->gameCameraPivotZ->GetTransform();
        const glm::vec3 p = pivot.LocalPosition();
        // Only the depth is taken over; the pivot keeps its own x and y.
        pivot.SetLocalPosition(glm::vec3(p.x, p.y, cameraPivotZ->GetTransform().LocalPosition().z));
    }
    if (camera->cameraContainer && posCameraRoot) {
        engine::Transform& container = camera->cameraContainer->GetTransform();
        const glm::vec3 root = posCameraRoot->GetTransform().Position();
        // The reverse of the pivot: x and y come from the cinematic, and the container keeps its
        // depth.
        container.SetPosition(glm::vec3(root.x, root.y, container.Position().z));
    }
    if (roteCamera) {
        const glm::vec3 e = roteCamera->GetTransform().LocalEulerAngles();
        const glm::vec3 angles(SignedAngle(e.x), SignedAngle(e.y), SignedAngle(e.z));
        if (camera->cameraRotate) camera->cameraRotate->GetTransform().SetLocalEulerAngles(angles);
        // The camera's own angle fields get the same signed values as the transform, so that the
        // two agree.
        camera->cameraAngleX = angles.x;
        camera->cameraAngleY = angles.y;
        camera->cameraAngleZ = angles.z;
    }
    camera->delayUpdateCameraAngle = 0.05f;
}

// Takes the part after the last slash and returns it if the animator has that clip: "Base/idle"
// gives "idle". An empty result means no such clip, no animator or a name that ends in a slash.
std::string IdleClipOf(const engine::Animator* animator, const std::string& nameAnimIdle) {
    if (animator == nullptr) return "";
    const size_t slash = nameAnimIdle.rfind('/');
    const std::string last = slash == std::string::npos ? nameAnimIdle : nameAnimIdle.substr(slash + 1);
    if (last.empty()) return "";
    for (const std::string& clip : animator->EffectiveClipNames())
        if (clip == last) return clip;
    return "";
}

std::vector<engine::Ref<engine::ShapeRenderer>> RenderersUnder(engine::GameObject* root) {
    std::vector<engine::Ref<engine::ShapeRenderer>> out;
    if (root == nullptr) return out;
    // Inactive children are included. Renderers without a material are left out, since there is no
    // colour to change on them.
    for (engine::ShapeRenderer* r : root->GetComponentsInChildren<engine::ShapeRenderer>(true))
        if (r->GetMaterial() != nullptr) out.emplace_back(r);
    return out;
}

// Puts a fresh copy of a fighter's model into the slot. The old copy is gone even when null is
// returned, so the caller must replace its reference with the result in every case.
engine::GameObject* MakeModelCopy(const std::string& namePrefab, engine::GameObject* slot, engine::GameObject* old) {
    if (old != nullptr) {
        // Out of the way at once: the new copy must be the slot's only model from here on.
        old->SetActive(false);
        old->SetParent(nullptr);
        engine::Engine::I().Destroy(old);
    }
    if (slot == nullptr) return nullptr;
    std::shared_ptr<const engine::Template> templ;
    if (auto cached = GameLoadData::allCharacterPrefabs.find(namePrefab); cached != GameLoadData::allCharacterPrefabs.end())
        templ = cached->second;
    // Reached for a model that is not in the loaded set and also for a null entry there.
    if (!templ) templ = engine::Template::Load(ConfigDataManager::CharacterPrefabPath(namePrefab));
    if (!templ) {
        engine::Log::Error("cinematic: no character model '", namePrefab, "'");
        return nullptr;
    }
    engine::GameObject* copy = templ->Instantiate(slot);
    if (copy == nullptr) {
        engine::Log::Error("cinematic: the character model '", namePrefab, "' could not be built");
        return nullptr;
    }
    const int layer = engine::Layers::NameToLayer(BaseSkillCutSceneTimeLine::LayerPostProcessing);
    // An unknown layer gives a negative number, and the copy then keeps its template's layers.
    if (layer >= 0) copy->SetLayerRecursively(layer);
    copy->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    return copy;
}

// The root's own animator wins over those below it; the search below includes inactive children.
engine::Animator* FirstAnimator(engine::GameObject* root) {
    if (root == nullptr) return nullptr;
    if (auto* a = root->GetComponent<engine::Animator>()) return a;
    return root->GetComponentInChildren<engine::Animator>(true);
}

// Makes a model copy play what the real fighter plays. Libraries come first, then the override
// set, then the fighter's current overrides, which may depend on both.
void TakeClipsOf(const BaseCharacter& fighter, engine::Animator* animator) {
    if (animator == nullptr) return;
    // The overrides may name clips of libraries the model does not list (the boss's reactions on a hero).
    if (const engine::Animator* own = fighter.animator.Get()) {
        if (own->clipLibraries != animator->clipLibraries) {
            animator->clipLibraries = own->clipLibraries;
            // The animator has to be bound again before the overrides below can find clips of the
            // new libraries.
            animator->Rebind();
        }
        // The fighter's own slots (its idle, its moves) come from its override set.
        if (own->overrideSet != animator->overrideSet) animator->SetOverrideSet(own->overrideSet);
    }
    fighter.clipOverrides.ApplyTo(*animator);
}

namespace {
// Compares without regard to case. The cast is needed because tolower is undefined for a negative
// char.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
bool Holds(const std::vector<std::string>& names, const std::string& clip) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, clip); });
}
// A clip one of the animator's libraries holds (a missing one is left to the timeline's warning).
bool InLibraries(const engine::Animator& animator, const std::string& clip) {
    // An animator that lists no libraries uses the one named after its controller.
    std::vector<std::string> names = animator.clipLibraries;
    if (names.empty()) names.push_back(animator.controller);
    for (const std::string& name : names)
        if (auto library = engine::AnimationSystem::I().GetClipLibrary(name); library && library->Find(clip)) return true;
    return false;
}
} // namespace

// Makes the clips named by the tracks playable on this animator. A clip it cannot reach yet is
// laid over a spare slot of its controller. This changes the animator's overrides, so the timeline
// must be bound again afterwards.
void PutTrackClipsOnSlots(engine::Animator* animator, const std::vector<const engine::TimelineTrack*>& tracks) {
    if (animator == nullptr || animator->Controller() == nullptr) return;
    static const char* const kSpareSlots[] = {"ultimate_01", "ultimate_02", "ultimate_03", "skil_01", "skil_02",
                                              "skil_03",     "custom_01",   "custom_02",   "custom_03", "custom_04"};
    const std::vector<std::string> bases = animator->Controller()->ClipNames();
    // Shared by all tracks, so two clips do not land on the same slot.
    size_t next = 0;
    for (const engine::TimelineTrack* track : tracks) {
        if (track == nullptr || track->type != engine::TimelineTrackType::Animation) continue;
        for (const engine::TimelineClip& clip : track->clips) {
            // No slot is spent on a clip that is already a state, a base slot or a current
            // override, nor on one that no library holds.
            if (clip.clip.empty() || animator->HasState(clip.clip) || Holds(bases, clip.clip) ||
                Holds(animator->EffectiveClipNames(), clip.clip) || !InLibraries(*animator, clip.clip))
                continue;
            while (next < std::size(kSpareSlots) && !Holds(bases, kSpareSlots[next])) ++next;
            // With only "skil_01" and "custom_01" in the controller, the first two clips take
            // those slots and a third ends here; the clips after it are not tried.
            if (next >= std::size(kSpareSlots)) {
                engine::Log::Warning("cinematic: no spare slot left on '", animator->GetGameObject()->Name(), "' for '",
                                     clip.clip, "'");
                return;
            }
            animator->SetOverride(kSpareSlots[next++], clip.clip);
        }
    }
}

} // namespace Cinematic

void BaseSkillCutSceneTimeLine::Awake() {
    InitTimes();
}

// Also called by StartSkill when Awake has not run yet.
void BaseSkillCutSceneTimeLine::InitTimes() {
    mCreated = true;
    engine::TimelinePlayer* director = playableDirector.Get();
    // A timeline named by file is read only when first needed: read it now, or its length reads as 0 and the
    // cinematic would end in its first frame.
    if (director) director->EditableAsset();
    // Without a timeline only the padding is left as the length.
    _duraitonEndSkill = (director ? director->Duration() : 0.0) + EndPadSeconds;
    // Cleared first because the count below adds to it; a second call would otherwise double the
    // hits.
    _totalHits = 0.0f;
    CalculatorPecentDame();
}

// Counts hit actions, not events: one event with two of them counts as two. The total divides the
// damage and marks the last hit.
void BaseSkillCutSceneTimeLine::CalculatorPecentDame() {
    for (const EventActionSkillCutSceneTimeLine& e : cutSceneTimeLineData.arrayEventAction)
        for (eEventActionCutSceneTimeLine a : e.arrayActionSkill)
            if (a == eEventActionCutSceneTimeLine::eventCheckHit) _totalHits += 1.0f;
}

void BaseSkillCutSceneTimeLine::CheckSound() {
    if (!sound) return;
    const GameData* data = GameData::I();
    // Off until the saved data is loaded, since the sound setting is not known before that.
    sound->SetActive(data != nullptr && data->IsLoaded() && data->SoundStatus());
}

void BaseSkillCutSceneTimeLine::SetEnviroment() {
    if (!_canUpdateEnviroment) return;
    // The request is used up here even when there is no timeline to bind.
    _canUpdateEnviroment = false;
    engine::TimelinePlayer* director = playableDirector.Get();
    if (director == nullptr) return;
    BattleManager* battle = BattleManager::I();
    MapInfo* map = battle ? battle->currentMap.Get() : nullptr;
    engine::GameObject* first = map && !map->mapObjs.empty() ? map->mapObjs.front().Get() : nullptr;
    // Without a map or map objects the output is bound to null, which removes an earlier binding.
    director->SetBinding(OutputEnvironment, first);
    director->Rebind();
}

// Must run before StartSkill, which gives clips to the animator found here and collects the boss's
// renderers from the copy.
void BaseSkillCutSceneTimeLine::SetNPC(const std::string& namePrefab) {
    engine::GameObject* copy = Cinematic::MakeModelCopy(namePrefab, posOpponent.Get(), opponentPrefab.Get());
    // The previous copy is passed in to be destroyed. On failure the result is null, and the three
    // references and the binding are cleared with it.
    opponentPrefab.Reset(copy);
    animCharOpponent.Reset(Cinematic::FirstAnimator(copy));
    skinMappingOpponent.Reset(copy ? copy->GetComponentInChildren<SkinMapping>(true) : nullptr);
    if (copy && skinMappingOpponent.Get() == nullptr)
        if (auto* own = copy->GetComponent<SkinMapping>()) skinMappingOpponent.Reset(own);
    if (engine::TimelinePlayer* director = playableDirector.Get()) {
        director->SetBinding(OutputEnemy, animCharOpponent ? animCharOpponent->GetGameObject() : nullptr);
        director->Rebind();
    }
}

// Both models get their fighter's clips before the tracks are looked at, because the slot search
// depends on the libraries and overrides in place. The timeline is bound again last, when no more
// overrides will change.
void BaseSkillCutSceneTimeLine::TakeFightersClips(const BaseCharacter* attacker, const BaseCharacter* victim) {
    // Looked up under the slot at each start instead of being stored like the victim's.
    engine::Animator* attackerModel = Cinematic::FirstAnimator(posPlayer.Get());
    if (attacker) Cinematic::TakeClipsOf(*attacker, attackerModel);
    if (victim) Cinematic::TakeClipsOf(*victim, animCharOpponent.Get());
    engine::TimelinePlayer* director = playableDirector.Get();
    if (director == nullptr) return;
    const engine::TimelineAsset& asset = director->EditableAsset();
    Cinematic::PutTrackClipsOnSlots(attackerModel, asset.OutputTracks(OutputPlayer));
    Cinematic::PutTrackClipsOnSlots(animCharOpponent.Get(), asset.OutputTracks(OutputEnemy));
    director->Rebind();
}

// Gives 1 when the sign of the scale and the owner's facing agree. Scale 1 gives 1 facing right
// and -1 facing left; scale -1 gives the opposite. A missing owner counts as facing left.
float BaseSkillCutSceneTimeLine::PlacementSign() const {
    const bool positive = GetTransform().LocalScale().x > 0.0f;
    const bool right = owner && owner->isFacingRight;
    return positive == right ? 1.0f : -1.0f;
}

void BaseSkillCutSceneTimeLine::PlaceFighters() {
    const float s = PlacementSign();
    auto place = [s](BaseCharacter* f, engine::GameObject* slot) {
        if (f == nullptr || slot == nullptr) return;
        const glm::vec3 p = slot->GetTransform().Position();
        // Mirrors about world x = 0: with a sign of -1, a slot at x = 3 puts the fighter at -3.
        // Height and depth are kept.
        f->GetTransform().SetPosition(glm::vec3(s * p.x, p.y, p.z));
    };
    place(owner.Get(), posPlayer.Get());
    place(opponent.Get(), posOpponent.Get());
}

// Needs an owner with an opponent, or it goes back to the pool without playing. With custom damage
// on, each hit gets an equal share of the victim's full health: 1000 health, a factor of 0.3 and 3
// hits give 100 each. The share is worked out only while it is still 0.
void BaseSkillCutSceneTimeLine::StartSkill(BaseCharacter* _owner) {
    if (!mCreated) InitTimes();
    CheckSound();
    owner.Reset(_owner);
    opponent.Reset(_owner ? _owner->_opponent.Get() : nullptr);
    BaseCharacter* op = opponent.Get();
    if (_owner == nullptr || op == nullptr) {
        engine::Log::Error("cinematic ", Name(), ": started without ", _owner ? "an opponent" : "an owner",
                           "; back to its pool");
        ReturnToPool();
        return;
    }
    // Guarded by the hit count: a cinematic without hit actions deals the power table's damage.
    if (canCustomDame && _SingleOfPercentDame == 0.0f && _totalHits > 0.0f)
        _SingleOfPercentDame = percentMaxDame * static_cast<float>(op->maxHP) / _totalHits;
    TakeFightersClips(_owner, op);
    // Collected from the cinematic's model, not from the fighter, because the model is what
    // flashes on a hit.
    if (op->isBigBoss) bigBossMaterials = Cinematic::RenderersUnder(opponentPrefab.Get());
    targetMask = BaseSkill::ApplySkillLayer(*GetGameObject(), *_owner);
    op->PlayAnimation(nameAnimCustom.empty() ? nameAnimDeadOriginal : nameAnimCustomOriginal, false, false);
    // Needs the owner set above, whose facing decides the mirroring.
    PlaceFighters();
    BattleMenu::delayHideTotalHit = delayHideTotalHit;
    _canUpdateFadeBg = true;
    _TimeLineData.canCheckEventAction = true;
    // The object is pooled, so the clock and the event index of its last run must be cleared, or
    // old events would be skipped and the cinematic would end early.
    _TimeLineData.runDeltaTime = 0.0f;
    _TimeLineData.indexAction = 0;
    _TimeLineData.ResetSetting();
    if (engine::TimelinePlayer* director = playableDirector.Get()) {
        director->Play();
        // Its length is known once the timeline is loaded, which may be only now.
        _duraitonEndSkill = director->Duration() + EndPadSeconds;
    }
    _isPlay = true;
    // Lets EndSkill work again after an earlier run.
    _isEnd = false;
    // A start that was turned away above is not reported, so starts and ends stay in balance.
    SkillReport::NoteCinematicStart(*this);
}

void BaseSkillCutSceneTimeLine::Update() {
    if (_isPlay) Step(static_cast<float>(engine::Time::DeltaTime()));
}

void BaseSkillCutSceneTimeLine::Step(float dt) {
    if (!_isPlay) return;
    _TimeLineData.runDeltaTime += dt;
    // Events come before the end test, so one due in the final step still fires.
    if (_TimeLineData.canCheckEventAction) CheckEventActionSkill();
    // Raises the fog event once per run, at the first step that reaches its time.
    if (_canUpdateFadeBg && _TimeLineData.runDeltaTime >= frameStartFadeBg) {
        _canUpdateFadeBg = false;
        BattleMenu::EventUltimateCutSceneFog.Invoke(true);
    }
    // The flag is tested again because an event fired above may already have ended the cinematic.
    if (_isPlay && static_cast<double>(_TimeLineData.runDeltaTime) >= _duraitonEndSkill) EndSkill();
}

void BaseSkillCutSceneTimeLine::CheckEventActionSkill() {
    const auto& events = cutSceneTimeLineData.arrayEventAction;
    // Past the last event the check switches itself off for the rest of the run.
    if (events.empty() || _TimeLineData.indexAction >= static_cast<int32_t>(events.size())) {
        _TimeLineData.canCheckEventAction = false;
        return;
    }
    const EventActionSkillCutSceneTimeLine& e = events[static_cast<size_t>(_TimeLineData.indexAction)];
    // At most one event fires per call. Two events both timed at 1.0 s fire in two successive
    // steps, and after a long frame the overdue ones follow one step at a time.
    if (_TimeLineData.runDeltaTime >= e.durationAction) {
        // Moved on before the handlers run, which is why At subtracts one when it names the event.
        ++_TimeLineData.indexAction;
        for (eEventActionCutSceneTimeLine a : e.arrayActionSkill) {
            switch (a) {
            case eEventActionCutSceneTimeLine::eventPlaySound: EventPlaySound(e); break;
            case eEventActionCutSceneTimeLine::eventStopSound: EventStopSound(e); break;
            case eEventActionCutSceneTimeLine::eventCheckHit: EventCheckHit(e); break;
            case eEventActionCutSceneTimeLine::eventCheckShowUIBattle: EventCheckShowUIBattle(); break;
            case eEventActionCutSceneTimeLine::eventCheckHideUIBattle: EventCheckHideUIBattle(); break;
            default: break;
            }
            if (_isEnd) break; // a handler ended the cinematic: the rest of the event is moot
        }
    }
    _TimeLineData.ResetSetting();
}

// Gives the entry or null. An index outside the list is logged and costs that one action; the
// cinematic goes on.
template <class T>
const T* BaseSkillCutSceneTimeLine::At(const std::vector<T>& list, int32_t index, const char* what) const {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return &list[static_cast<size_t>(index)];
    engine::Log::Error("cinematic ", Name(), ": event ", _TimeLineData.indexAction - 1, " has no ", what, " ", index,
                       " (skipped)");
    return nullptr;
}

void BaseSkillCutSceneTimeLine::EventPlaySound(const EventActionSkillCutSceneTimeLine& e) {
    // The index grows even if the entry turns out to be missing, so the next sound action of the
    // same event takes the next entry.
    const int32_t i = _TimeLineData.indexSound++;
    const std::string* name = At(e.arrayNameSound, i, "sound");
    if (name && owner && owner->audioHandle) owner->audioHandle->PlaySound(*name);
}

void BaseSkillCutSceneTimeLine::EventStopSound(const EventActionSkillCutSceneTimeLine& e) {
    // Reads the same name list as playing does but counts separately: the first stop action of an
    // event takes entry 0 even if a sound was played before it.
    const int32_t i = _TimeLineData.indexStopSound++;
    const std::string* name = At(e.arrayNameSound, i, "sound to stop");
    if (name && owner && owner->audioHandle) owner->audioHandle->StopSound(*name);
}

void BaseSkillCutSceneTimeLine::EventCheckHit(const EventActionSkillCutSceneTimeLine& e) {
    BaseCharacter* op = opponent.Get();
    const int32_t i = _TimeLineData.indexHitted++;
    const HitEvent* hit = At(e.arrayHitEvents, i, "hit event");
    if (hit == nullptr || op == nullptr) return;
    ++_counterHit;
    // With three hit actions in the timeline, this is true from the third hit on.
    const bool last = static_cast<float>(_counterHit) >= _totalHits;
    if (op->isBigBoss) {
        for (const engine::Ref<engine::ShapeRenderer>& ref : bigBossMaterials) {
            engine::ShapeRenderer* renderer = ref.Get();
            if (renderer == nullptr) continue;
            // Completes a flash still under way. Otherwise the new one could start from a half-red
            // colour and return to that.
            engine::Tweens::Kill(renderer, true);
            // The tween may outlive the renderer. The callbacks hold this reference and test it,
            // so a destroyed renderer is passed over.
            engine::Ref<engine::ShapeRenderer> held(renderer);
            auto flash = engine::Tweens::Color(
                renderer,
                [held] {
                    engine::Material* m = held ? held->GetMaterial() : nullptr;
                    return m ? m->color : glm::vec4(1.0f);
                },
                [held](const glm::vec4& c) {
                    if (engine::Material* m = held ? held->GetMaterial() : nullptr) m->color = c;
                },
                glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), 0.15f);
            // Two yoyo loops are 0.15 s to red and 0.15 s back, so the material ends in its
            // starting colour.
            flash->SetLoops(2, engine::LoopType::Yoyo);
        }
        const GameData* data = GameData::I();
        const bool firstRunTutorial = data && data->IsLoaded() && data->GetMatchCount() == 1 &&
                                      data->GetStoryModeProgress() == 0 && GlobalInfo::canShowBigBoss &&
                                      data->stepTutorialEditHero() == 1;
        // In the tutorial's first match the last hit fells the boss whatever its health. It is set
        // before the damage call, so the knock-out test below sees it.
        if (firstRunTutorial && last) op->SetHP(0);
    }
    op->OnGetDame(hit->hitIndex, _SingleOfPercentDame);
    // A victim that survives the last hit, or falls at an earlier one, leaves the end to the
    // timeline's length. The running test stops a further hit from starting a second wait.
    if (last && op->HP() <= 0 && !mDelayedEnd.IsRunning())
        mDelayedEnd = StartCoroutine(CR_EndAfter(EndAfterKnockOutSeconds));
}

engine::Routine BaseSkillCutSceneTimeLine::CR_EndAfter(double seconds) {
    co_await engine::WaitSeconds(seconds);
    // If the timeline ran out during the wait, EndSkill has already stopped this coroutine.
    EndSkill();
}

// Gives everything back to the battle. The order matters: the camera is read while the cinematic
// still holds its pose, the fighters are placed and made physical again, and their states change
// last.
void BaseSkillCutSceneTimeLine::EndSkill() {
    // The clock and the delayed end can both lead here; the first one does the work.
    if (_isEnd) return;
    _isEnd = true;
    // A wait left running would end the next run of this pooled object too soon.
    if (mDelayedEnd.IsRunning()) mDelayedEnd.Stop();
    mDelayedEnd = {};
    Cinematic::HandOverCamera(cameraCutScene.Get(), cameraPivotZ.Get(), posCameraRoot.Get(), roteCamera.Get());
    if (engine::TimelinePlayer* director = playableDirector.Get()) director->Stop();
    // The owner, the opponent and the slots are still read after this call, so returning to the
    // pool must not clear them.
    ReturnToPool();
    BaseCharacter* own = owner.Get();
    BaseCharacter* op = opponent.Get();
    for (BaseCharacter* f : {own, op}) {
        engine::Rigidbody2D* body = f && f->physicHandler ? f->physicHandler->rigidBody.Get() : nullptr;
        // Drops sideways speed and keeps the fall or rise.
        if (body) body->SetVelocity(glm::vec2(0.0f, body->Velocity().y));
    }
    PlaceFighters();
    for (BaseCharacter* f : {own, op}) {
        if (f == nullptr) continue;
        if (engine::Rigidbody2D* body = f->physicHandler ? f->physicHandler->rigidBody.Get() : nullptr)
            body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        f->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    // Comes after both fighters are placed and scaled, since facing depends on where the other one
    // stands.
    if (op) op->UpdateFacingEnemy();
    if (own) own->UpdateFacingEnemy();
    if (own && own->idleState) own->ChangeState(own->idleState.get(), true);
    if (op) {
        if (op->isDead()) {
            // A knocked-out victim keeps its current state; just its stored reaction is cleared.
            op->deadAnimInfo = HittedAnimInfo{};
        } else if (op->isBigBoss || nameAnimWakeUp.empty() || nameAnimWakeUpOriginal.empty() || !op->wakeUpState) {
            // Taken by a boss and by a victim that lacks a wake-up clip name or a wake-up state.
            if (op->idleState) op->ChangeState(op->idleState.get(), true);
        } else {
            // The names must be set before the change, so that the state finds them when it is
            // entered.
            op->wakeUpState->SetNameAnim(nameAnimWakeUpOriginal, nameAnimWakeUp);
            op->ChangeState(op->wakeUpState.get(), true);
        }
    }
    _isPlay = false;
    // Reported last, because the report checks the scales, bodies and states restored above.
    SkillReport::NoteCinematicEnd(*this);
}
