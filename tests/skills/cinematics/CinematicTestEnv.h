/*
 * Builds cinematic ultimates in code, so a test sets their timing, hits and layout itself. A test
 * describes the shape in a CinematicSpec, with events from CutEvent, and SpawnCinematic turns it
 * into a pooled template and hands back an active copy. The copy is a ProbeCinematic, which logs
 * its sound, stop and hit actions while the real handlers still do their work. FramesToEnd then
 * steps the fight until it stops. Templates are remembered by pool name, so a spec takes effect
 * only the first time its name is used.
 */
#pragma once
// The cinematic tests' set-up on top of the skill tests' one: a cinematic ultimate built in code (a timeline
// of a given length, the player and opponent slots, the camera rig) in a pool under a fighter, and a probe
// that writes down which list entry each sound, stop and hit action used.
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/timeline/TimelinePlayer.h"
#include "skills/SkillTestEnv.h"
#include "skills/cinematics/BaseSkillCutSceneTimeLine.h"

namespace cinematictest {

using A = eEventActionCutSceneTimeLine;

// Records (action, index) before the real handler runs.
class ProbeCinematic : public BaseSkillCutSceneTimeLine {
public:
    // Entries stand in the order the handlers were called, so a test can compare the whole
    // sequence.
    std::vector<std::pair<A, int>> used;

    void EventPlaySound(const EventActionSkillCutSceneTimeLine& e) override {
        // The index is read before the base handler runs, so the entry holds the one this action
        // starts from, even if the handler moves it on.
        used.push_back({A::eventPlaySound, _TimeLineData.indexSound});
        BaseSkillCutSceneTimeLine::EventPlaySound(e);
    }
    void EventStopSound(const EventActionSkillCutSceneTimeLine& e) override {
        used.push_back({A::eventStopSound, _TimeLineData.indexStopSound});
        BaseSkillCutSceneTimeLine::EventStopSound(e);
    }
    void EventCheckHit(const EventActionSkillCutSceneTimeLine& e) override {
        used.push_back({A::eventCheckHit, _TimeLineData.indexHitted});
        BaseSkillCutSceneTimeLine::EventCheckHit(e);
    }
};

// Builds one timeline event. `hits` makes that many hit entries, all with the same index:
// CutEvent(0.1f, {A::eventCheckHit}, 1) gives one action at 0.1 and one ULTI_MOVE_BIG entry. The
// number of actions is not matched against hits or sounds, so the caller keeps them in step.
inline EventActionSkillCutSceneTimeLine CutEvent(float at, std::vector<A> actions, int hits = 0,
                                                 std::vector<std::string> sounds = {},
                                                 HitDataIndexName index = HitDataIndexName::ULTI_MOVE_BIG) {
    EventActionSkillCutSceneTimeLine e;
    e.durationAction = at;
    e.arrayActionSkill = std::move(actions);
    for (int i = 0; i < hits; ++i) {
        HitEvent h;
        h.hitIndex = index;
        e.arrayHitEvents.push_back(h);
    }
    e.arrayNameSound = std::move(sounds);
    return e;
}

// The defaults describe a plain cinematic of 4 seconds without custom damage, its two slots 3
// units apart around the centre. A test changes only the fields it is about.
struct CinematicSpec {
    double duration = 4.0;
    std::vector<EventActionSkillCutSceneTimeLine> events;
    bool canCustomDame = false;
    float percentMaxDame = 0.0f;
    float frameStartFadeBg = 1.0f;
    glm::vec3 posPlayer{-1.5f, 0.0f, 0.0f};
    glm::vec3 posOpponent{1.5f, 0.0f, 0.0f};
    std::string nameAnimWakeUp;
    std::string nameAnimWakeUpOriginal;
};

class CinematicTest : public skilltest::SkillTest {
protected:
    // A cinematic of that shape in a pool of one under the owner, taken from it (active).
    ProbeCinematic* SpawnCinematic(BaseCharacter* owner, const CinematicSpec& spec, const std::string& pool = "Cine") {
        // Template and pool are made on the first call for a name. Later calls with that name
        // ignore `spec` and add no pool, so another shape or another owner needs another pool
        // name.
        if (mTemplates.count(pool) == 0) {
            KFramework::PooledObject* templ = KFramework::PooledObject::MakeTemplate(pool, [spec](engine::GameObject& g) {
                auto* director = g.AddComponent<engine::TimelinePlayer>();
                director->timeUpdateMode = engine::TimelineUpdateMode::Manual;
                director->asset.duration = spec.duration;
                engine::TimelineTrack enemy;
                enemy.type = engine::TimelineTrackType::Animation;
                enemy.name = BaseSkillCutSceneTimeLine::OutputEnemy;
                engine::TimelineClip idle;
                idle.name = BaseSkillCutSceneTimeLine::ClipIdleOpponent;
                idle.clip = "idle";
                idle.duration = spec.duration;
                // One idle clip spans the whole timeline, so the enemy track has no gap at any
                // length.
                enemy.clips.push_back(idle);
                director->asset.tracks.push_back(enemy);
                auto* c = g.AddComponent<ProbeCinematic>();
                c->playableDirector.Reset(director);
                c->cutSceneTimeLineData.arrayEventAction = spec.events;
                c->canCustomDame = spec.canCustomDame;
                c->percentMaxDame = spec.percentMaxDame;
                c->frameStartFadeBg = spec.frameStartFadeBg;
                c->nameAnimWakeUp = spec.nameAnimWakeUp;
                c->nameAnimWakeUpOriginal = spec.nameAnimWakeUpOriginal;
                auto* p = engine::GameObject::Create("PosPlayer", &g);
                p->GetTransform().SetLocalPosition(spec.posPlayer);
                c->posPlayer.Reset(p);
                auto* o = engine::GameObject::Create("PosOpponent", &g);
                o->GetTransform().SetLocalPosition(spec.posOpponent);
                c->posOpponent.Reset(o);
                // The camera rig is nested, each level holding one part of the view: the root its
                // place, Rote its angle, PivotZ its distance of 7.5 behind. An angle of 350 about
                // x is the same turn as -10.
                auto* root = engine::GameObject::Create("CameraRoot", &g);
                root->GetTransform().SetLocalPosition(glm::vec3(0.5f, 2.0f, -9.0f));
                auto* rote = engine::GameObject::Create("Rote", root);
                rote->GetTransform().SetLocalEulerAngles(glm::vec3(350.0f, 30.0f, 0.0f));
                auto* pivot = engine::GameObject::Create("PivotZ", rote);
                pivot->GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -7.5f));
                auto* cam = pivot->AddComponent<engine::Camera>();
                cam->fieldOfView = 33.0f;
                c->posCameraRoot.Reset(root);
                c->roteCamera.Reset(rote);
                c->cameraPivotZ.Reset(pivot);
                c->cameraCutScene.Reset(cam);
            });
            // The pool must be registered before the spawn below, which finds it by the owner's id
            // and the pool name.
            AddPool(owner, KFramework::IntPoolData(pool, templ, 1));
            mTemplates[pool] = templ;
        }
        // The cast gives null if the spawn returns nothing or an object of another type.
        return dynamic_cast<ProbeCinematic*>(KFramework::PoolManager::I()->SpawnObject(owner->CharacterId, pool));
    }
    // Frames until the cinematic stops playing (at most maxFrames); the count, or -1.
    int FramesToEnd(BaseSkillCutSceneTimeLine* c, int maxFrames = 600) {
        // The frame runs before the check, so the count includes the frame on which play stops,
        // and a cinematic that had already stopped gives 1, not 0. The default limit of 600 is 10
        // s at 1/60 s a frame, well beyond the default length of 4 s.
        for (int n = 1; n <= maxFrames; ++n) {
            Frames(1);
            if (!c->_isPlay) return n;
        }
        return -1;
    }
};

} // namespace cinematictest
