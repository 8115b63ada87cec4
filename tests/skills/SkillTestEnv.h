#pragma once
// The skill tests' set-up on top of the fight tests' one: a probe kit that writes down every handler call
// with its frame, pools of probes under a fighter, and phase builders.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "fight/FightTestEnv.h"
#include "framework/pool/IntPoolData.h"
#include "framework/pool/PoolManager.h"
#include "framework/pool/PooledObject.h"
#include "skills/kits/common/BaseKitSkill.h"

namespace skilltest {

// A kit that only records: (frame, action) per handler call, strikes, and what its hooks saw.
class ProbeKit : public BaseKitSkill {
public:
    std::vector<std::pair<int64_t, enumActionSkill>> calls;
    std::vector<BaseCharacter*> strikes;
    std::function<void(ProbeKit&)> frameWork;
    int clashes = 0;

    using BaseKitSkill::AbortFrame;

    void EventCheckHitData() override { Note(enumActionSkill::eventCheckHitData); }
    void EventCheckMultipleHitData() override { Note(enumActionSkill::eventCheckMultipleHitData); }
    void EventCheckSpawnBullet() override { Note(enumActionSkill::eventCheckSpawnBullet); }
    void EventCheckMoveBullet() override { Note(enumActionSkill::eventCheckMoveBullet); }
    void EventCheckMoveJump() override { Note(enumActionSkill::eventCheckMoveJump); }
    void EventCheckStopBullet() override { Note(enumActionSkill::eventCheckStopBullet); }
    void EventCheckPlaySound() override { Note(enumActionSkill::eventCheckPlaySound); }
    void EventCheckSpawnEffect() override { Note(enumActionSkill::eventCheckSpawnEffect); }
    void EventCheckDespawnObj() override { Note(enumActionSkill::eventCheckDespawnObj); }
    void OnHittedOpponent(BaseCharacter* opponent, const glm::vec3&) override { strikes.push_back(opponent); }
    void SpawnHitEffect() override { ++clashes; }

    // Frames (engine frame count) at which handlers ran.
    std::vector<int64_t> Frames() const {
        std::vector<int64_t> out;
        for (const auto& c : calls) out.push_back(c.first);
        return out;
    }

protected:
    void FrameWork() override {
        if (frameWork) frameWork(*this);
    }

private:
    void Note(enumActionSkill a) { calls.push_back({engine::Time::FrameCount(), a}); }
};

inline EventActionSkill Event(float at, std::vector<enumActionSkill> actions = {enumActionSkill::eventCheckPlaySound}) {
    EventActionSkill e;
    e.arrayEnumActionSkill = std::move(actions);
    e.durationAction = at;
    return e;
}

inline AnimationInfo PhaseOf(std::vector<EventActionSkill> events, float duration = 5.0f, int hits = 0,
                             std::vector<std::string> sounds = {}) {
    AnimationInfo p;
    p.durationAnim = duration;
    p.arrayEventAction = std::move(events);
    for (int i = 0; i < hits; ++i) {
        HitEvent h;
        h.durationCheckHitted = 0.1f * static_cast<float>(i + 1);
        h.hitCollider.size = glm::vec2(1.0f, 1.0f);
        h.hitCollider.localPos = glm::vec3(0.8f, 1.0f, 0.0f);
        p.arrayHitEvents.push_back(h);
    }
    p.arrayNameSound = std::move(sounds);
    return p;
}

class SkillTest : public fighttest::FightTest {
protected:
    // A pool of probe kits under the fighter; every copy gets these phases and this tag.
    // `dress` adds props and shapes to each copy.
    template <class Kit = ProbeKit>
    Kit* SpawnProbe(BaseCharacter* owner, std::vector<AnimationInfo> phases, const std::string& tag = "SMALL_SKILL",
                    const std::string& pool = "Probe", std::function<void(engine::GameObject&, Kit&)> dress = nullptr) {
        if (mTemplates.count(pool) == 0) {
            KFramework::PooledObject* templ = KFramework::PooledObject::MakeTemplate(pool, [phases, tag, dress](engine::GameObject& g) {
                g.SetTag(tag);
                Kit* kit = g.AddComponent<Kit>();
                kit->listAnimationInfo = phases;
                if (dress) dress(g, *kit);
            });
            AddPool(owner, KFramework::IntPoolData(pool, templ, 1));
            mTemplates[pool] = templ;
        }
        return dynamic_cast<Kit*>(KFramework::PoolManager::I()->SpawnObject(owner->CharacterId, pool));
    }
    // A pool under a fighter. The manager spawns only from templates some fighter's list cached, so the pool
    // goes in a scratch id's list first.
    void AddPool(BaseCharacter* owner, const KFramework::IntPoolData& data) {
        KFramework::PoolManager::I()->CacheCharacterData(++mScratchId, {data});
        KFramework::PoolManager::I()->AddCachePoolData(owner->CharacterId, data);
    }
    // Both fighters back at these x (a first contact may have pushed them), facing each other, probes clear.
    void PutAt(float playerX, float enemyX) {
        for (auto [f, x] : {std::pair{player, playerX}, std::pair{enemy, enemyX}}) {
            const glm::vec3 p = f->Trans().Position();
            f->GetTransform().SetPosition(glm::vec3(x, p.y, p.z));
            f->physicHandler->isHitOpponent = false;
            f->physicHandler->isHitWall = false;
        }
        FaceEachOther();
    }
    // Both fighters face each other, as UpdateFacingEnemy leaves them on the ground.
    void FaceEachOther() {
        for (BaseCharacter* f : {player, enemy}) {
            BaseCharacter* op = f == player ? enemy : player;
            f->isFacingRight = op->Trans().Position().x > f->Trans().Position().x;
            f->BodyTransform().SetLocalScale(glm::vec3(f->isFacingRight ? 1.0f : -1.0f, 1.0f, 1.0f));
        }
    }
    // Frames until the next engine frame count reaches `frame` (counts from the engine's start).
    int64_t FrameNow() const { return engine::Time::FrameCount(); }

    std::map<std::string, KFramework::PooledObject*> mTemplates;
    int mScratchId = 1000;
};

} // namespace skilltest
