// The skill object: the event timeline (one event per frame, checked before the clock moves), phase
// durations written back and kept, the end action kept on reuse, a cast's hits taken in order (clash or
// strike), the AI's flags, an owner struck mid-skill, the returning prop's sign and the reaction names.
#include "skills/SkillTestEnv.h"

#include "engine/physics/BoxCollider2D.h"
#include "fight/character/HitboxArea.h"
#include "fight/character/NpcControl.h"

namespace skilltest {
namespace {

// Fixture for the skill tests: each one starts in a running fight, with the player's side placed
// at x = -2 and the enemy's at x = 2, two frames in.
class BaseSkillTest : public SkillTest {
protected:
    void SetUp() override {
        SkillTest::SetUp();
        Fight("Bramblejack", "Kestra", -2.0f, 2.0f);
        Release();
        Frames(2);
    }
    // The frame (1 = the first frame after the start) of each handler call.
    std::vector<int64_t> RunAndNumber(ProbeKit* kit, int frames) {
        // Read before any frame runs, so a call made in the frame numbered start counts as 1. Call
        // this right after StartPhase; frames run in between would shift every number.
        const int64_t start = FrameNow();
        Frames(frames);
        std::vector<int64_t> out;
        for (int64_t f : kit->Frames()) out.push_back(f - start + 1);
        return out;
    }
};

// The first frame n whose clock before the addition (the sum of n - 1 frame times) reaches `at`.
int64_t FirstFrameAt(float at) {
    // Adds the step in float, one frame at a time, instead of dividing, so rounding builds up as
    // in a running clock. An `at` of 0 skips the loop and gives 1; with a step of 1/60 s, 0.02
    // gives 3 (0, 0.0167, 0.0333).
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    float clock = 0.0f;
    int64_t n = 1;
    while (clock < at) {
        clock += dt;
        ++n;
    }
    return n;
}

TEST_F(BaseSkillTest, EventsFireOnePerFrameCheckedBeforeTheClockMoves) {
    struct Case {
        std::vector<float> times;
        std::vector<int64_t> frames; // 0: the first frame at or after its time
    };
    // In the second case the event at 0.02 has three others ahead of it, which take frames 1 to 3,
    // so it fires in frame 4 even if its time came earlier.
    const std::vector<Case> cases = {
        {{0.0f, 0.0f, 0.5f}, {1, 2, 0}},
        // Due in the same frames, late ones fire one frame after another.
        {{0.0f, 0.0f, 0.0f, 0.02f}, {1, 2, 3, 4}},
        {{0.1f}, {0}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        std::vector<EventActionSkill> events;
        for (float t : cases[c].times) events.push_back(Event(t));
        // A pool name of its own for each case, since a name used before can hand back an earlier
        // copy with its stored phases.
        ProbeKit* kit = SpawnProbe(player, {PhaseOf(events)}, "SMALL_SKILL", "Probe" + std::to_string(c));
        ASSERT_NE(kit, nullptr);
        kit->StartSkill(player);
        kit->StartPhase(0, nullptr);
        // The 60 frames must reach past the latest event, at 0.5 s, or the list would come out
        // short and the clock would still be running.
        const auto got = RunAndNumber(kit, 60);
        std::vector<int64_t> want;
        for (size_t i = 0; i < cases[c].frames.size(); ++i)
            want.push_back(cases[c].frames[i] ? cases[c].frames[i] : FirstFrameAt(cases[c].times[i]));
        EXPECT_EQ(got, want) << "case " << c;
        EXPECT_FALSE(kit->_canCheckEventAction) << "every event done: the clock stops";
        kit->EndSkill();
    }
}

TEST_F(BaseSkillTest, EventValuesOutsideTheTableAreSkippedAndNoneCallsNothing) {
    EventActionSkill mixed;
    // One event carries all four values. The only one with a handler sits between values that have
    // none, so the test also shows that a bad value doesn't end the walk through the list.
    mixed.arrayEnumActionSkill = {enumActionSkill::None, static_cast<enumActionSkill>(9),
                                  enumActionSkill::eventCheckDespawnObj, static_cast<enumActionSkill>(-7)};
    ProbeKit* kit = SpawnProbe(player, {PhaseOf({mixed})});
    kit->StartSkill(player);
    kit->StartPhase(0, nullptr);
    Frames(2);
    ASSERT_EQ(kit->calls.size(), 1u);
    EXPECT_EQ(kit->calls[0].second, enumActionSkill::eventCheckDespawnObj);
}

TEST_F(BaseSkillTest, AComputedDurationIsWrittenBackAndOutlivesAClipChange) {
    struct Case {
        std::string clip;
        float plus;
        float want;
        bool kept; // a positive length is kept by later starts; 0 or less is computed again
    };
    const float clip = player->ClipLength("skil_01");
    // The wanted 1.5 below rests on this length: 1.2 from the clip plus 0.3. If the clip data
    // changes, this stops the test before the less clear failures.
    ASSERT_FLOAT_EQ(clip, 1.2f);
    // An unknown clip counts as length -1, so its duration becomes 0.3 - 1.0 = -0.7. That is not
    // positive, so it isn't kept and the reuse steps are skipped for it.
    const std::vector<Case> cases = {{"skil_01", 0.3f, 1.5f, true}, {"NoSuchClip", 0.3f, 0.3f - 1.0f, false}};
    int n = 0;
    for (const Case& c : cases) {
        // A duration of 0 asks the phase start to work the length out; a positive one would be
        // taken as it is.
        AnimationInfo p = PhaseOf({}, 0.0f);
        p.nameAnimOriginal = c.clip;
        // The base name is a real clip in both cases, yet the unknown original name still gives
        // -0.7: the length comes from nameAnimOriginal alone.
        p.nameAnimBase = "skil_01";
        p.plusDurationAnim = c.plus;
        const std::string pool = "Dur" + std::to_string(n++);
        ProbeKit* kit = SpawnProbe(player, {p}, "SMALL_SKILL", pool);
        kit->StartSkill(player);
        kit->StartPhase(0, nullptr);
        EXPECT_FLOAT_EQ(kit->listAnimationInfo[0].durationAnim, c.want) << c.clip;
        if (!c.kept) {
            kit->EndSkill();
            continue;
        }
        // Another clip later, on this use and on the next use of the pooled copy: the stored length stays.
        kit->listAnimationInfo[0].nameAnimOriginal = "ultimate_01";
        kit->StartPhase(0, nullptr);
        EXPECT_FLOAT_EQ(kit->listAnimationInfo[0].durationAnim, c.want) << c.clip;
        kit->EndSkill();
        // The empty phase list leaves the pooled copy's own list in place, so phase 0 still holds
        // the 1.5 written on the first use.
        ProbeKit* again = SpawnProbe(player, {}, "SMALL_SKILL", pool);
        ASSERT_EQ(again, kit) << "the pool gives the same copy back";
        again->StartSkill(player);
        again->StartPhase(0, nullptr);
        EXPECT_FLOAT_EQ(again->listAnimationInfo[0].durationAnim, c.want) << c.clip;
        again->EndSkill();
    }
}

TEST_F(BaseSkillTest, ThePhaseEndsAtItsDurationWithTheEndActionOfItsFirstStartEvenOnReuse) {
    ProbeKit* kit = SpawnProbe(player, {PhaseOf({}, 0.1f)});
    // The stored end action holds `first` by reference and runs again on the second use, so the
    // counters must outlive both uses.
    int first = 0, second = 0;
    kit->StartSkill(player);
    kit->StartPlayAnim(0, nullptr, [&] { ++first; });
    ASSERT_TRUE(Until([&] { return first == 1; }, 30));
    EXPECT_FALSE(kit->_canPlayAnim);
    kit->EndSkill();
    ProbeKit* again = SpawnProbe(player, {});
    ASSERT_EQ(again, kit);
    again->StartSkill(player);
    // This action is dropped because the copy already has one from its first start. The second
    // phase end therefore takes `first` to 2 and leaves `second` at 0.
    again->StartPlayAnim(0, nullptr, [&] { ++second; });
    ASSERT_TRUE(Until([&] { return first == 2; }, 30));
    EXPECT_EQ(second, 0);
}

TEST_F(BaseSkillTest, APhaseIndexPastTheListStopsThePhaseClockAndRunsNothing) {
    ProbeKit* kit = SpawnProbe(player, {PhaseOf({Event(0.0f)})});
    kit->StartSkill(player);
    kit->StartPhase(0, nullptr);
    bool started = false;
    // The list has one phase, so 1 is the first index past its end and 5 lies well beyond it.
    for (int index : {1, 5}) {
        // Set again for each index, as the call before has cleared it; without this the second
        // check would pass whatever the call did.
        kit->_canPlayAnim = true;
        kit->StartPlayAnim(index, [&] { started = true; }, nullptr);
        EXPECT_FALSE(kit->_canPlayAnim);
        EXPECT_EQ(kit->CurrentPhaseIndex(), 0);
    }
    EXPECT_FALSE(started);
    // Capture begins after the two calls past the end, so the one error counted belongs to the
    // negative index.
    engine::LogCapture log;
    kit->StartPlayAnim(-1, [&] { started = true; }, nullptr);
    EXPECT_FALSE(started);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "a negative index is a fault";
    // Null comes back for the indexes outside the list, -1 and 3, and here for the hit event of
    // the real phase 0 too, so callers must test the result.
    EXPECT_EQ(kit->PhaseHitEvent(0), nullptr);
    EXPECT_EQ(kit->PhaseSound(-1), nullptr);
    EXPECT_EQ(kit->PhaseEffect(3), nullptr);
}

// Two colliders a cast can meet: an enemy small skill and the enemy's body (its hit area).
class CheckHitTest : public BaseSkillTest {
protected:
    engine::RaycastHit2D OnEnemySkill() {
        // Made on the first call and shared by later cases of the same test, so the scene holds
        // one enemy skill however many casts are built.
        if (!mEnemySkill) {
            engine::GameObject* g = engine::GameObject::Create("EnemySkill");
            g->SetTag("SMALL_SKILL");
            mEnemySkill = g->AddComponent<engine::BoxCollider2D>();
        }
        engine::RaycastHit2D h;
        h.collider.Reset(mEnemySkill);
        return h;
    }
    engine::RaycastHit2D OnEnemyBody() {
        engine::RaycastHit2D h;
        h.collider.Reset(enemy->bodyCollider.Get());
        h.point = glm::vec2(1.5f, 1.0f);
        return h;
    }
    // Not owned: the component belongs to its GameObject. It is null until OnEnemySkill is first
    // called.
    engine::BoxCollider2D* mEnemySkill = nullptr;
};

TEST_F(CheckHitTest, TheFirstHitInTheArrayDecidesBetweenAClashAndAStrike) {
    struct Case {
        // The tag of the skill that casts; the one it meets is SMALL_SKILL in every case.
        const char* tag;
        bool skillFirst;
        bool struck;
        bool activeAfterFrame;
    };
    const std::vector<Case> cases = {
        {"SMALL_SKILL", true, false, false},   // clash: ends at the frame's end
        {"SMALL_SKILL", false, true, true},    // the fighter first: a strike
        {"UNTIMATE_SKILL", true, true, true},  // an ultimate never despawns: it passes over the skill
    };
    int n = 0;
    for (const Case& c : cases) {
        ProbeKit* kit = SpawnProbe(player, {PhaseOf({})}, c.tag, "Hit" + std::to_string(n++));
        kit->StartSkill(player);
        kit->StartPhase(0, nullptr);
        std::vector<engine::RaycastHit2D> rays;
        // A hit on the skill's own object is always passed over.
        engine::RaycastHit2D own;
        own.collider.Reset(kit->GetGameObject()->AddComponent<engine::BoxCollider2D>());
        // The own collider goes in first, so if it weren't passed over it would decide every case.
        rays.push_back(own);
        if (c.skillFirst) rays.push_back(OnEnemySkill());
        rays.push_back(OnEnemyBody());
        if (!c.skillFirst) rays.push_back(OnEnemySkill());
        // Order is all that differs between the first two cases: own, skill, body gives one clash
        // and no strike, while own, body, skill gives one strike and no clash.
        kit->CheckHit(rays);
        EXPECT_EQ(kit->strikes.size(), c.struck ? 1u : 0u) << c.tag << c.skillFirst;
        EXPECT_EQ(kit->clashes, c.struck ? 0 : 1);
        EXPECT_TRUE(kit->GetGameObject()->ActiveInHierarchy()) << "nothing ends inside the cast";
        Frames(1);
        EXPECT_EQ(kit->GetGameObject()->ActiveInHierarchy(), c.activeAfterFrame) << c.tag << c.skillFirst;
        // After a clash the skill has already ended with the frame, so only those still running
        // are ended here.
        if (kit->IsRunning()) kit->EndSkill();
    }
}

TEST_F(CheckHitTest, AFightersColliderWithoutAHitAreaIsPassedOverAndLogged) {
    ProbeKit* kit = SpawnProbe(player, {PhaseOf({})});
    kit->StartSkill(player);
    engine::GameObject* bare = engine::GameObject::Create("BareNpcCollider");
    bare->SetTag("NPC");
    engine::RaycastHit2D h;
    h.collider.Reset(bare->AddComponent<engine::BoxCollider2D>());
    engine::LogCapture log;
    // The bare collider comes first, so the strike on the enemy proves that the cast goes on to
    // the next hit instead of stopping there.
    kit->CheckHit({h, OnEnemyBody()});
    ASSERT_EQ(kit->strikes.size(), 1u);
    EXPECT_EQ(kit->strikes[0], enemy);
    EXPECT_TRUE(log.Contains("BareNpcCollider"));
}

TEST_F(BaseSkillTest, TheComputersUltimateClearsTheAIFlagAtItsStartAndRestartsItsClockAtItsEnd) {
    auto* npc = dynamic_cast<NpcControl*>(enemy);
    ASSERT_NE(npc, nullptr);
    AIControl* ai = npc->aiControl.Get();
    ASSERT_NE(ai, nullptr);
    struct Case {
        const char* tag;
        bool touchesAI;
    };
    int n = 0;
    for (const Case& c : {Case{"UNTIMATE_SKILL", true}, Case{"SMALL_SKILL", false}}) {
        // Both fields start at values the ultimate must change, true to false and 4 to 0, so the
        // small skill's case can show them untouched.
        ai->canUseUltimateMove = true;
        ai->runingTimeCheckUseUltimate = 4.0f;
        ProbeKit* kit = SpawnProbe(enemy, {PhaseOf({})}, c.tag, "Ai" + std::to_string(n++));
        kit->StartSkill(enemy);
        EXPECT_EQ(ai->canUseUltimateMove, !c.touchesAI) << c.tag;
        kit->EndSkill();
        EXPECT_EQ(ai->runingTimeCheckUseUltimate, c.touchesAI ? 0.0f : 4.0f) << c.tag;
    }
}

TEST_F(BaseSkillTest, AnOwnerStruckEndsTheSkillAtStepOneAndTheRestOfThatFrameStartsNoRoutine) {
    // The 5 s duration keeps the phase from ending by itself, so the end seen below can only come
    // from the hit on the owner.
    ProbeKit* kit = SpawnProbe(player, {PhaseOf({Event(0.0f), Event(0.05f)}, 5.0f)});
    std::vector<bool> timerStarted;
    kit->StartSkill(player);
    kit->StartPhase(0, nullptr);
    Frames(1);
    ASSERT_EQ(kit->calls.size(), 1u);
    // A cast to a reference throws if the first combat entry is of another type, which fails the
    // test here instead of going on with a wrong hit.
    const auto& hit = dynamic_cast<const ConfigHitDataCombat&>(*enemy->animInfo->listConfigCombat.front()).hitEvent;
    player->OnGetHit(player->Trans().Position(), glm::vec3(-1, 0, 0), hit, 0.5f, false);
    ASSERT_EQ(player->stateID(), StateID::HittedStateID);
    // Set only after the hit, so it first runs in the frame that ends the skill. By then the
    // object is inactive, and StartRoutineIfActive must return a handle that isn't running.
    kit->frameWork = [&](ProbeKit& k) {
        timerStarted.push_back(k.StartRoutineIfActive(k.CheckEndSkill(0.01f)).IsRunning());
    };
    engine::LogCapture log;
    Frames(1);
    EXPECT_FALSE(kit->GetGameObject()->ActiveInHierarchy());
    ASSERT_EQ(timerStarted.size(), 1u) << "frame work ran once, on the pooled object";
    EXPECT_FALSE(timerStarted[0]);
    EXPECT_EQ(kit->calls.size(), 1u) << "the event at 0.05 s never fired";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "no routine was even tried";
    // Ending the skill must not pull the owner out of the hit state, neither at once nor in the
    // frames that follow.
    Frames(5);
    EXPECT_EQ(player->stateID(), StateID::HittedStateID);
}

TEST(BaseSkillSignTest, TheReturningPropsSign) {
    struct Case {
        bool faceRight;
        float target, current, distance;
        int want;
    };
    // The sign points from current to target: target 1 with current 2 gives -1, with current 0
    // gives +1. Facing counts only when the two are equal, and a distance of 0 or less overrides
    // both.
    const std::vector<Case> cases = {
        {true, 1.0f, 1.0f, 0.5f, 1},   {false, 1.0f, 1.0f, 0.5f, -1}, // equal x: the facings differ
        {true, 1.0f, 2.0f, 0.5f, -1},  {true, 1.0f, 0.0f, 0.5f, 1},
        {false, 1.0f, 0.0f, 0.5f, 1},  {false, 1.0f, 2.0f, 0.5f, -1},
        {true, 1.0f, 2.0f, 0.0f, 1},   {false, 1.0f, 2.0f, -1.0f, 1}, // no distance left: always +1
    };
    for (const Case& c : cases)
        EXPECT_EQ(BaseSkill::CheckDirectorBulletMoveFaceCharacter(c.faceRight, c.target, c.current, c.distance), c.want)
            << c.faceRight << " " << c.current << " " << c.distance;
}

TEST_F(BaseSkillTest, TheReactionNameFollowsTheWallAndTheKnockOut) {
    HitEvent e;
    e.hitAnimNormal.nameAnim = "normal";
    e.hitAnimOnWall.nameAnim = "wall";
    e.hitAnimDead.nameAnim = "dead";
    e.hitAnimDeadOnWall.nameAnim = "deadWall";
    ProbeKit* kit = SpawnProbe(player, {PhaseOf({})});
    kit->StartSkill(player);
    struct Case {
        bool wall, dead;
        const char* want;
    };
    // The two knocked-out cases must stay last, because nothing here brings the enemy back to
    // life.
    for (const Case& c : {Case{false, false, "normal"}, Case{true, false, "wall"}, Case{false, true, "dead"},
                          Case{true, true, "deadWall"}}) {
        if (c.dead && !enemy->isDead()) enemy->SetHP(0);
        enemy->physicHandler->isHitWall = c.wall;
        // Only the event is passed in; the wall and knock-out states are read from the owner's
        // opponent, which is why the lines above change the enemy.
        EXPECT_EQ(kit->GetNameAnimHitted(e), c.want) << c.wall << c.dead;
    }
}

} // namespace
} // namespace skilltest
