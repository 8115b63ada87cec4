#include "skills/SkillReport.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "fight/character/BaseCharacter.h"
#include "framework/ProcessState.h"
#include "skills/BaseSkill.h"

KF_REGISTER_RESET(SkillReport::ResetForTests)

void SkillReport::Enable(bool on) {
    ResetForTests();
    sEnabled = on;
}

void SkillReport::ResetForTests() {
    sEnabled = false;
    sMoves.clear();
    sNames.clear();
    sHolds.clear();
    sRunning.clear();
    sKnockOutAt = -1.0;
    sLeftCounted = false;
    sLeftAfterKo = 0;
    sSoftLock = false;
}

void SkillReport::NameFighter(const BaseCharacter* fighter, const std::string& name) { sNames[fighter] = name; }

std::string SkillReport::FighterKey(const BaseCharacter* fighter) {
    if (fighter == nullptr) return "?";
    if (auto it = sNames.find(fighter); it != sNames.end()) return it->second;
    return fighter->isBigBoss ? "boss" : fighter->isNpc ? "enemy" : "player";
}

std::string SkillReport::MoveKey(const BaseSkill& skill) {
    std::string name = skill.GetGameObject()->Name();
    static const std::string kClone = "(Clone)";
    while (name.size() > kClone.size() && name.compare(name.size() - kClone.size(), kClone.size(), kClone) == 0)
        name.resize(name.size() - kClone.size());
    return name.empty() ? skill.namePoolObject : name;
}

void SkillReport::NoteStart(const BaseSkill& skill) {
    if (!sEnabled) return;
    ++sMoves[FighterKey(skill.owner.Get())][MoveKey(skill)].starts;
    // A pooled object comes back for later starts: it is listed once.
    BaseSkill* s = const_cast<BaseSkill*>(&skill);
    if (std::none_of(sRunning.begin(), sRunning.end(), [s](const engine::Ref<BaseSkill>& r) { return r.Get() == s; }))
        sRunning.emplace_back(s);
}

void SkillReport::NoteEnd(const BaseSkill& skill, bool byHit) {
    if (!sEnabled) return;
    Move& m = sMoves[FighterKey(skill.owner.Get())][MoveKey(skill)];
    ++(byHit ? m.endsByHit : m.endsByKit);
}

void SkillReport::Sample(BaseCharacter* a, BaseCharacter* b, bool knockedOut) {
    if (!sEnabled) return;
    const double now = engine::Time::GetTime();
    for (BaseCharacter* f : {a, b}) {
        if (f == nullptr) continue;
        Hold& h = sHolds[FighterKey(f)];
        const StateID id = f->stateID();
        const bool holding = id == StateID::NormalSkillStateID || id == StateID::UltimateStateID ||
                             id == StateID::UltimateCutSceneTimeLineStateID ||
                             id == StateID::UltimateAdsCutSceneTimeLineStateID;
        // A landed hit (by this fighter) restarts the hold: a kit striking away is not stuck.
        const bool hit = f->counterHitOpponent != h.hitsSeen;
        h.hitsSeen = f->counterHitOpponent;
        if (!holding || knockedOut) {
            h.since = -1.0;
            continue;
        }
        if (h.since < 0.0 || hit) h.since = now;
        const double held = now - h.since;
        h.longest = std::max(h.longest, held);
        if (held >= kSoftLockHold) sSoftLock = true;
    }
    if (knockedOut && sKnockOutAt < 0.0) sKnockOutAt = now;
    if (sKnockOutAt >= 0.0 && !sLeftCounted && now - sKnockOutAt >= kLeftoverDelay) {
        sLeftCounted = true;
        for (const engine::Ref<BaseSkill>& s : sRunning)
            if (BaseSkill* skill = s.Get(); skill && skill->IsRunning() && skill->GetGameObject()->ActiveInHierarchy())
                ++sLeftAfterKo;
    }
    // Forget the pooled ones now and then, so the list stays short.
    if (sRunning.size() > 64)
        sRunning.erase(std::remove_if(sRunning.begin(), sRunning.end(),
                                      [](const engine::Ref<BaseSkill>& s) { return !s || !s->IsRunning(); }),
                       sRunning.end());
}

engine::Json SkillReport::ToJson() {
    engine::Json out = engine::Json::object();
    engine::Json fighters = engine::Json::object();
    for (const auto& [fighter, moves] : sMoves) {
        engine::Json f;
        for (const auto& [pool, m] : moves)
            f["moves"][pool] = {{"starts", m.starts}, {"ends_by_kit", m.endsByKit}, {"ends_by_hit", m.endsByHit}};
        fighters[fighter] = f;
    }
    for (const auto& [fighter, h] : sHolds) fighters[fighter]["longest_hold"] = h.longest;
    out["fighters"] = fighters;
    out["left_after_ko"] = sLeftAfterKo;
    out["soft_lock"] = sSoftLock;
    return out;
}
