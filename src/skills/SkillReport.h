#pragma once
// What the skills did in a battle, for tools/battle_sim's --kit-report: per fighter and move (pool name),
// how many starts, how many ended by the kit's own rule and how many by a hit on the owner (the owner
// struck, parked or knocked out at the end); per fighter the longest time spent in the skill states
// (8, 10, 12, 13) without a landed hit, which at 10 s of game time counts as a soft lock; and the skill
// objects still running 1 s after the knock-out. Off unless a tool turns it on; skills report to it from
// StartSkill and EndSkill.
//
// The cinematics report too: a cinematic ultimate counts as a move (each end is the cinematic's own), with the
// energy its entry took and, at each end, what the end and the state's exit must have given back (both
// fighters at scale 1 and dynamic, the side colliders and the camera container on, no cinematic marked as
// playing, the owner idle, the victim waking up, idle or knocked out); a big-boss cinematic at its build, the
// effects it shows (exactly the current boss's).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Json.h"

class BaseCharacter;
class BaseCutSceneBoss;
class BaseSkill;
class BaseSkillCutSceneTimeLine;

class SkillReport {
public:
    static constexpr double kSoftLockHold = 10.0;
    static constexpr double kLeftoverDelay = 1.0;

    struct Move {
        int starts = 0;
        int endsByKit = 0;
        int endsByHit = 0;
    };

    static void Enable(bool on);
    static bool Enabled() { return sEnabled; }
    static void ResetForTests();

    // The name a fighter is reported under (its side when unnamed).
    static void NameFighter(const BaseCharacter* fighter, const std::string& name);

    // From the skills.
    static void NoteStart(const BaseSkill& skill);
    static void NoteEnd(const BaseSkill& skill, bool byHit);

    // From the cinematics: the start, the end (after the fighters were given back), a big-boss cinematic built.
    static void NoteCinematicStart(const BaseSkillCutSceneTimeLine& cinematic);
    static void NoteCinematicEnd(const BaseSkillCutSceneTimeLine& cinematic);
    static void NoteBossCinematic(const BaseCutSceneBoss& cinematic);

    // Once per frame from the tool before the frame runs (the energy an entry then takes is measured from here).
    static void BeforeFrame(BaseCharacter* a, BaseCharacter* b);
    // Once per frame from the tool, with both fighters; `knockedOut` once the referee ended the battle.
    static void Sample(BaseCharacter* a, BaseCharacter* b, bool knockedOut);

    // {"fighters": {name: {"moves": {pool: {starts, ends_by_kit, ends_by_hit}}, "longest_hold": s}},
    //  "left_after_ko": n, "soft_lock": bool}
    static engine::Json ToJson();
    static bool SoftLocked() { return sSoftLock; }
    // Cinematic ultimates started and not ended yet.
    static int CinematicsPlaying();
    // Faults seen at cinematic ends and big-boss cinematic builds, plus cinematics that never ended.
    static int CinematicFaults();
    static int LeftAfterKnockOut() { return sLeftAfterKo; }
    static const std::map<std::string, std::map<std::string, Move>>& Moves() { return sMoves; }

private:
    static std::string FighterKey(const BaseCharacter* fighter);
    // A move is named by the template its object was copied from: a bullet fired from a combo step takes its
    // owner's ultimate as its pool name (the skill states are the only ones that name a pool), so that name
    // would put the boss's bullets under an ultimate it does not have.
    static std::string MoveKey(const BaseSkill& skill);
    static std::string ObjectKey(const std::string& objectName, const std::string& fallback);
    static void Fault(const std::string& what);

    struct CinematicRun {
        double paidMin = 0.0;
        double paidMax = 0.0;
    };
    struct BossBuild {
        int builds = 0;
        std::vector<std::string> shown; // effects shown at the last build
    };

    struct Hold {
        double since = -1.0; // game time the current hold began (or its last landed hit)
        double longest = 0.0;
        int hitsSeen = 0;
    };

    inline static bool sEnabled = false;
    inline static std::map<const BaseCharacter*, std::string> sNames;
    inline static std::map<std::string, std::map<std::string, Move>> sMoves;
    inline static std::map<std::string, Hold> sHolds;
    inline static std::vector<engine::Ref<BaseSkill>> sRunning;
    inline static double sKnockOutAt = -1.0;
    inline static bool sLeftCounted = false;
    inline static int sLeftAfterKo = 0;
    inline static bool sSoftLock = false;
    inline static std::map<std::string, std::map<std::string, CinematicRun>> sCinematics;
    inline static std::map<std::string, BossBuild> sBossBuilds;
    inline static std::map<const BaseCharacter*, double> sEnergyBefore;
    inline static int sFaults = 0;
    inline static std::vector<std::string> sFaultTexts; // the first few
};
