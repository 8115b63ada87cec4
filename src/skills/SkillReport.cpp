/*
 * Collects in static tables what the skills and cinematics do in a battle, then turns it into one
 * JSON object. BeforeFrame stores each fighter's energy ahead of the frame, the Note functions
 * count events as they happen, and Sample follows the skill states and the knock-out by game time.
 * The tables are keyed by fighter and move text, so a fighter named after its first event has its
 * counts split over two keys. While the report is off, the Note functions, BeforeFrame and Sample
 * return at once.
 */
#include "skills/SkillReport.h"

#include <algorithm>

#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "fight/BattleCamera.h"
#include "fight/BattleManager.h"
#include "fight/arena/MapInfo.h"
#include "fight/character/BaseCharacter.h"
#include "framework/ProcessState.h"
#include "skills/BaseCutSceneBoss.h"
#include "skills/BaseSkill.h"
#include "skills/cinematics/BaseSkillCutSceneTimeLine.h"

KF_REGISTER_RESET(SkillReport::ResetForTests)

void SkillReport::Enable(bool on) {
    // The reset comes first because it also clears the flag. It wipes the names too, so
    // NameFighter has to be called after Enable.
    ResetForTests();
    sEnabled = on;
}

void SkillReport::ResetForTests() {
    sEnabled = false;
    sMoves.clear();
    sNames.clear();
    sHolds.clear();
    sRunning.clear();
    // A negative time means that no knock-out has been sampled yet.
    sKnockOutAt = -1.0;
    sLeftCounted = false;
    sLeftAfterKo = 0;
    sSoftLock = false;
    sCinematics.clear();
    sBossBuilds.clear();
    sEnergyBefore.clear();
    sFaults = 0;
    sFaultTexts.clear();
}

// The pointer serves as a map key and is not followed; the name lasts until the next reset.
void SkillReport::NameFighter(const BaseCharacter* fighter, const std::string& name) { sNames[fighter] = name; }

std::string SkillReport::FighterKey(const BaseCharacter* fighter) {
    if (fighter == nullptr) return "?";
    if (auto it = sNames.find(fighter); it != sNames.end()) return it->second;
    // Two unnamed fighters of the same side share one key, and their counts add up. The boss test
    // comes first, so a boss that is also an NPC reads "boss".
    return fighter->isBigBoss ? "boss" : fighter->isNpc ? "enemy" : "player";
}

std::string SkillReport::ObjectKey(const std::string& objectName, const std::string& fallback) {
    std::string name = objectName;
    static const std::string kClone = "(Clone)";
    // Copies of copies carry the suffix several times: "Kick(Clone)(Clone)" becomes "Kick". The
    // strict size test keeps a name that is nothing but the suffix.
    while (name.size() > kClone.size() && name.compare(name.size() - kClone.size(), kClone.size(), kClone) == 0)
        name.resize(name.size() - kClone.size());
    return name.empty() ? fallback : name;
}

std::string SkillReport::MoveKey(const BaseSkill& skill) {
    return ObjectKey(skill.GetGameObject()->Name(), skill.namePoolObject);
}

// The count has no limit, but the text is kept for the first eight faults.
void SkillReport::Fault(const std::string& what) {
    ++sFaults;
    if (sFaultTexts.size() < 8) sFaultTexts.push_back(what);
}

void SkillReport::BeforeFrame(BaseCharacter* a, BaseCharacter* b) {
    if (!sEnabled) return;
    for (BaseCharacter* f : {a, b})
        if (f) sEnergyBefore[f] = f->MP();
}

void SkillReport::NoteCinematicStart(const BaseSkillCutSceneTimeLine& cinematic) {
    if (!sEnabled) return;
    const BaseCharacter* owner = cinematic.owner.Get();
    const std::string fighter = FighterKey(owner);
    const std::string move = ObjectKey(cinematic.GetGameObject()->Name(), "cinematic");
    Move& m = sMoves[fighter][move];
    CinematicRun& run = sCinematics[fighter][move];
    // Stays 0 when BeforeFrame stored nothing for this owner. With 100 stored and 20 left now, 80
    // was paid.
    double paid = 0.0;
    if (auto it = sEnergyBefore.find(owner); owner && it != sEnergyBefore.end()) paid = it->second - owner->MP();
    // The first start sets both bounds, or the default 0 would remain the minimum. This needs the
    // start count from before the increment below: payments of 100 and then 80 give 80 to 100.
    run.paidMin = m.starts == 0 ? paid : std::min(run.paidMin, paid);
    run.paidMax = m.starts == 0 ? paid : std::max(run.paidMax, paid);
    ++m.starts;
}

void SkillReport::NoteCinematicEnd(const BaseSkillCutSceneTimeLine& cinematic) {
    if (!sEnabled) return;
    const BaseCharacter* owner = cinematic.owner.Get();
    const BaseCharacter* op = cinematic.opponent.Get();
    const std::string move = ObjectKey(cinematic.GetGameObject()->Name(), "cinematic");
    // Uses the same fighter and move keys as the start, so that CinematicsPlaying can subtract the
    // two counts.
    ++sMoves[FighterKey(owner)][move].endsByKit;
    const std::string at = FighterKey(owner) + " " + move + " at its end: ";
    for (const BaseCharacter* f : {owner, op}) {
        if (f == nullptr) continue;
        const std::string who = f == owner ? "the owner" : "the victim";
        if (f->GetTransform().LocalScale() != glm::vec3(1.0f)) Fault(at + who + " is not at scale 1");
        const engine::Rigidbody2D* body = f->physicHandler ? f->physicHandler->rigidBody.Get() : nullptr;
        if (body && body->bodyType != engine::RigidbodyType2D::Dynamic) Fault(at + who + "'s body is not dynamic");
    }
    if (BattleManager::isInCutSceneUltimate) Fault(at + "a cinematic is still marked as playing");
    if (BattleManager* battle = BattleManager::I())
        if (MapInfo* map = battle->currentMap.Get())
            for (const auto* side : {&map->leftCollider, &map->rightCollider})
                if (*side && !(*side)->GetGameObject()->ActiveInHierarchy()) Fault(at + "a side collider is off");
    if (BattleCamera* camera = BattleCamera::I())
        if (camera->cameraContainer && !camera->cameraContainer->ActiveInHierarchy())
            Fault(at + "the camera container is off");
    if (owner && !owner->isDead() && owner->stateID() != StateID::IdleStateID) Fault(at + "the owner is not idle");
    if (op && !op->isDead()) {
        const StateID id = op->stateID();
        // A boss has to be idle here, because the cinematic's end sends it to idle instead of the
        // wake-up state.
        const bool ok = id == StateID::IdleStateID || (!op->isBigBoss && id == StateID::WakeUpStateID);
        if (!ok) Fault(at + "the victim is in state " + std::to_string(static_cast<int>(id)));
    }
}

void SkillReport::NoteBossCinematic(const BaseCutSceneBoss& cinematic) {
    if (!sEnabled) return;
    const std::string move = ObjectKey(cinematic.GetGameObject()->Name(), "boss cinematic");
    BossBuild& b = sBossBuilds[move];
    ++b.builds;
    // The builds add up, while the list describes the latest build alone.
    b.shown.clear();
    for (const VFX_Data& vfx : cinematic.listVFX)
        if (vfx.objVFX && vfx.objVFX->ActiveSelf()) b.shown.push_back(vfx.nameBigBoss);
    const std::string boss = GlobalInfo::currentBigBoss ? GlobalInfo::currentBigBoss->nameBigBoss : "";
    if (b.shown.size() != 1 || b.shown.front() != boss)
        Fault(move + ": shows " + std::to_string(b.shown.size()) + " boss effects, not the one of \"" + boss + "\"");
    if (cinematic.posPlayer && !cinematic.playerPrefab) Fault(move + ": no player model");
    if (!cinematic.opponentPrefab) Fault(move + ": no boss model");
}

int SkillReport::CinematicsPlaying() {
    int playing = 0;
    for (const auto& [fighter, moves] : sCinematics)
        for (const auto& [move, run] : moves) {
            (void)run;
            // Starts and ends live in the move table; the cinematic table tells which of its moves
            // are cinematics.
            const Move& m = sMoves[fighter][move];
            // Three starts and two ends give one playing. The clamp stops a surplus of ends on one
            // move from hiding a running cinematic on another.
            playing += std::max(0, m.starts - m.endsByKit);
        }
    return playing;
}

// A cinematic still playing adds one, so the value drops again when it ends; read it after the
// battle for a final figure.
int SkillReport::CinematicFaults() { return sFaults + CinematicsPlaying(); }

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
        // Stored outside the skill states as well, so hits landed earlier do not restart a later
        // hold. The comparison is for inequality, so a counter set back to a lower value also
        // counts as a change.
        h.hitsSeen = f->counterHitOpponent;
        if (!holding || knockedOut) {
            h.since = -1.0;
            continue;
        }
        // A hold begun at 20 s with a hit at 26 s is measured from 26 s, and becomes a soft lock
        // at 36 s.
        if (h.since < 0.0 || hit) h.since = now;
        const double held = now - h.since;
        h.longest = std::max(h.longest, held);
        // Stays set once reached, even if the fighter leaves the state afterwards.
        if (held >= kSoftLockHold) sSoftLock = true;
    }
    if (knockedOut && sKnockOutAt < 0.0) sKnockOutAt = now;
    // Counted once, at the first sample a full delay after the knock-out: one seen at 50 s is
    // checked at 51 s or just after.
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
        // This assignment replaces the fighter's whole entry, so the loops that add the hold and
        // the energy must come after it.
        fighters[fighter] = f;
    }
    // A fighter that was sampled but made no move gets its entry here.
    for (const auto& [fighter, h] : sHolds) fighters[fighter]["longest_hold"] = h.longest;
    for (const auto& [fighter, moves] : sCinematics)
        for (const auto& [move, run] : moves)
            fighters[fighter]["moves"][move]["energy_paid"] = {run.paidMin, run.paidMax};
    out["fighters"] = fighters;
    if (!sBossBuilds.empty()) {
        engine::Json bosses = engine::Json::object();
        for (const auto& [move, b] : sBossBuilds) bosses[move] = {{"builds", b.builds}, {"effects_shown", b.shown}};
        out["boss_cinematics"] = bosses;
    }
    // Includes cinematics still playing, so it can exceed the number of fault lines.
    out["cinematic_faults"] = CinematicFaults();
    if (!sFaultTexts.empty()) out["cinematic_fault_lines"] = sFaultTexts;
    out["left_after_ko"] = sLeftAfterKo;
    out["soft_lock"] = sSoftLock;
    return out;
}
