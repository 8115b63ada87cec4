// The cinematic ultimate object: its end time (length + 0.015 s, or 1.5 s after a knock-out on the last
// hit), which list entry each action uses, the damage share, the tutorial knock-out, the victim after the
// end, the placement mirror and the camera hand-over.
#include "skills/cinematics/CinematicTestEnv.h"

#include <cmath>

#include "data/record/GlobalInfo.h"
#include "fight/BattleCamera.h"
#include "fight/BattleMenu.h"
#include "fight/states/CharacterDeadState.h"
#include "fight/states/CharacterWakeUpState.h"

namespace cinematictest {
namespace {

// Runs a cinematic ultimate from spawn through StartSkill and a counted number of frames to its
// end, then checks the object, both fighters, the menu and the camera. A CinematicSpec describes
// the timeline, SpawnCinematic turns it into a probe object, and the probe records which actions
// ran with which index. Expected end frames come from FirstFrameReaching, which repeats the
// object's own time sum. Tests with several cases reuse one fight, so health, states and global
// flags have to be put back between cases. A second fixture repeats the set-up with a boss as the
// victim.
class CutSceneObjectTest : public CinematicTest {
protected:
    void SetUp() override {
        CinematicTest::SetUp();
        Fight("Bramblejack", "Kestra", -2.0f, 2.0f);
        Release();
        Frames(2);
    }
    // The first frame whose summed frame times (as the object sums them) reach `at`.
    static int FirstFrameReaching(double at) {
        const float dt = static_cast<float>(engine::Time::DeltaTime());
        // The clock is a float on purpose: a double sum rounds differently and could reach the
        // limit on another frame. A time of 0 or less gives 0 frames.
        float clock = 0.0f;
        int n = 0;
        while (static_cast<double>(clock) < at) {
            clock += dt;
            ++n;
        }
        return n;
    }
};

TEST_F(CutSceneObjectTest, EndsAtLengthPlusPadOrSoonAfterAKnockOutOnTheLastHit) {
    struct Case {
        const char* name;
        float hitAt;   // < 0: no hit
        int victimHP;  // HP before the start
        double endAt;  // seconds of the object's clock
    };
    // The earlier of the two ends wins. A knock-out at 1 s ends at 1 + 1.5 = 2.5 s, before 4.015;
    // one at 3 s would end at 4.5 s, so the length decides.
    const std::vector<Case> cases = {
        {"no hit", -1.0f, 500, 4.015},
        {"a hit that leaves the victim standing", 1.0f, 500, 4.015},
        {"a lethal last hit at 1 s", 1.0f, 1, 2.5},
        {"a lethal last hit at 3 s: the length comes first", 3.0f, 1, 4.015},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        CinematicSpec spec;
        if (c.hitAt >= 0.0f) spec.events.push_back(CutEvent(c.hitAt, {A::eventCheckHit}, 1));
        spec.canCustomDame = true;
        // With so small a share a victim at 500 HP survives the hit, while one at 1 HP is knocked
        // out by it.
        spec.percentMaxDame = 0.01f; // a few points per hit
        ProbeCinematic* cine = SpawnCinematic(player, spec, "Cine" + std::to_string(i));
        ASSERT_NE(cine, nullptr);
        // The end time is already set after the spawn, before StartSkill runs.
        EXPECT_DOUBLE_EQ(cine->_duraitonEndSkill, 4.015) << c.name;
        enemy->SetHP(c.victimHP);
        cine->StartSkill(player);
        const int frames = FramesToEnd(cine);
        ASSERT_GT(frames, 0) << c.name;
        // Comparing doubles for equality works here because both sides come from the same literal.
        // The 2.5 in the table only selects the other branch, which works out its frame from
        // hitAt.
        if (c.endAt == 4.015) {
            EXPECT_EQ(frames, FirstFrameReaching(4.015)) << c.name;
        } else {
            // The delayed end waits 1.5 s of game time from the hit's frame.
            const int hitFrame = FirstFrameReaching(c.hitAt);
            // The clock to the hit and the wait after it are two separate sums, each rounded up to
            // a whole frame, so one frame of difference is allowed.
            EXPECT_NEAR(frames, hitFrame + FirstFrameReaching(1.5), 1) << c.name;
            EXPECT_LT(frames, FirstFrameReaching(4.015)) << c.name;
        }
        EXPECT_TRUE(cine->_isEnd) << c.name;
        // The next case uses the same two fighters, so the victim is revived and both return to
        // idle first.
        enemy->OnReborn();
        for (BaseCharacter* f : {player, enemy}) f->ChangeState(f->idleState.get(), true);
    }
}

TEST_F(CutSceneObjectTest, EachActionUsesItsOwnCountWithinTheEventAndCountsStartAgainPerEvent) {
    CinematicSpec spec;
    spec.events = {CutEvent(0.1f, {A::eventPlaySound, A::eventCheckHit, A::eventPlaySound, A::eventStopSound, A::eventCheckHit},
                            2, {"whoosh", "hit_normal"}),
                   CutEvent(0.2f, {A::eventCheckHit, A::eventPlaySound}, 1, {"whoosh"})};
    ProbeCinematic* cine = SpawnCinematic(player, spec);
    ASSERT_NE(cine, nullptr);
    EXPECT_FLOAT_EQ(cine->_totalHits, 3.0f);
    const int hpBefore = enemy->HP();
    cine->StartSkill(player);
    Frames(30);
    // The index counts per action type, not per position in the event: the second sound gets 1
    // although a hit stands between the two. The last two entries belong to the second event,
    // where both counts are back at 0.
    const std::vector<std::pair<A, int>> want = {{A::eventPlaySound, 0}, {A::eventCheckHit, 0}, {A::eventPlaySound, 1},
                                                 {A::eventStopSound, 0}, {A::eventCheckHit, 1},
                                                 {A::eventCheckHit, 0},  {A::eventPlaySound, 0}};
    EXPECT_EQ(cine->used, want);
    EXPECT_EQ(cine->_counterHit, 3);
    EXPECT_LT(enemy->HP(), hpBefore) << "every hit reaches the real victim";
    EXPECT_FALSE(cine->_TimeLineData.canCheckEventAction) << "past the last event the clock stops checking";
    cine->EndSkill();
}

TEST_F(CutSceneObjectTest, AnActionPastItsEventsListIsSkippedAndTheRestRuns) {
    CinematicSpec spec;
    // One hit event serves two hit actions, so the second hit has index 1 in a list of size 1. No
    // sound names are given, so the sound actions are past their list from index 0.
    spec.events = {CutEvent(0.0f, {A::eventCheckHit, A::eventCheckHit, A::eventPlaySound, A::eventStopSound}, 1)};
    ProbeCinematic* cine = SpawnCinematic(player, spec);
    const int hpBefore = enemy->HP();
    cine->StartSkill(player);
    Frames(3);
    EXPECT_EQ(cine->used.size(), 4u) << "each action ran its handler";
    EXPECT_EQ(cine->_counterHit, 1) << "only the hit with a hit event counts";
    EXPECT_LT(enemy->HP(), hpBefore);
    cine->EndSkill();
}

TEST_F(CutSceneObjectTest, DamageShareOfMaximumHealthPerHit) {
    struct Case {
        int hits;
        bool doubled;
        float perHit;   // _SingleOfPercentDame
        int hpLossAll;  // after every hit
    };
    const int tableDamage = [&] {
        // A missing record gives 0 here, which the EXPECT_GT at the end of the test turns into a
        // failure instead of letting 0 match 0.
        const HitPowerConfigRecord* power = enemy->GetHitPowerData(HitDataIndexName::ULTI_MOVE_BIG);
        return power ? static_cast<int>(std::lround(power->dame)) : 0;
    }();
    // The share is 1000 * 0.3 / 6 = 50 per hit, 300 for all six. Doubling leaves the stored share
    // at 50 and acts when a hit lands, so each costs 100 and all six 600.
    const std::vector<Case> cases = {
        {6, false, 50.0f, 300},
        {6, true, 50.0f, 600},
        // No hit action: no share (no division by zero); nothing hits, so nothing is lost.
        {0, false, 0.0f, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        GlobalInfo::canMultipDame = c.doubled;
        CinematicSpec spec;
        spec.canCustomDame = true;
        spec.percentMaxDame = 0.3f;
        for (int h = 0; h < c.hits; ++h) spec.events.push_back(CutEvent(0.05f * static_cast<float>(h), {A::eventCheckHit}, 1));
        ProbeCinematic* cine = SpawnCinematic(player, spec, "Share" + std::to_string(i));
        // Maximum health is set before StartSkill, so the expected share can be read against a
        // round 1000.
        enemy->maxHP = 1000;
        enemy->SetHP(1000);
        cine->StartSkill(player);
        EXPECT_FLOAT_EQ(cine->_SingleOfPercentDame, c.perHit) << "case " << i;
        // The last of six hits is due at 0.25 s, and the loss is read only after all of them have
        // landed.
        Frames(40);
        EXPECT_EQ(1000 - enemy->HP(), c.hpLossAll) << "case " << i;
        cine->EndSkill();
        // The flag is static and would outlive the case; the plain hit after the loop needs it off
        // to match the table's damage.
        GlobalInfo::canMultipDame = false;
    }
    // Without the share the power table's damage of the hit index applies.
    CinematicSpec plain;
    plain.events = {CutEvent(0.0f, {A::eventCheckHit}, 1)};
    ProbeCinematic* cine = SpawnCinematic(player, plain, "Plain");
    enemy->SetHP(1000);
    cine->StartSkill(player);
    Frames(3);
    EXPECT_EQ(1000 - enemy->HP(), tableDamage);
    EXPECT_GT(tableDamage, 0);
    cine->EndSkill();
}

TEST_F(CutSceneObjectTest, TheVictimAfterTheEnd) {
    struct Case {
        const char* name;
        std::string wake, wakeOriginal;
        bool lethal;
        StateID want;
    };
    // Waking up needs both names; with one empty the victim goes to idle. In the lethal case the
    // expected NullStateID is what stateID() reports while the knock-out state is current.
    const std::vector<Case> cases = {
        {"wake-up names set", "Kestra_wakeup", "wake_up", false, StateID::WakeUpStateID},
        {"a wake-up name missing: idle", "Kestra_wakeup", "", false, StateID::IdleStateID},
        {"knocked out: left to its knock-out", "Kestra_wakeup", "wake_up", true, StateID::NullStateID},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        CinematicSpec spec;
        spec.events = {CutEvent(0.0f, {A::eventCheckHit}, 1)};
        spec.nameAnimWakeUp = c.wake;
        spec.nameAnimWakeUpOriginal = c.wakeOriginal;
        ProbeCinematic* cine = SpawnCinematic(player, spec, "Wake" + std::to_string(i));
        enemy->SetHP(c.lethal ? 1 : 500);
        // Starting from scale 0 makes the later check for scale 1 meaningful: a fighter at 1 from
        // the start would pass even if nothing restored it.
        player->GetTransform().SetLocalScale(glm::vec3(0.0f));
        cine->StartSkill(player);
        // The hit is due at time 0, so a single frame is enough to land it before the end is
        // forced.
        Frames(1);
        if (c.lethal) { // what the knock-out does at 0 HP
            enemy->OnDead();
            enemy->ChangeState(enemy->deadState.get(), true);
        }
        // Taken before EndSkill, so the pointer comparison shows that ending the cinematic did not
        // move a knocked-out victim to another state.
        const BasicState* knockOut = enemy->currentState;
        cine->EndSkill();
        if (c.lethal) {
            EXPECT_EQ(enemy->currentState, knockOut) << c.name;
        }
        EXPECT_EQ(enemy->stateID(), c.want) << c.name;
        EXPECT_EQ(player->stateID(), StateID::IdleStateID) << c.name;
        EXPECT_EQ(player->GetTransform().LocalScale(), glm::vec3(1.0f)) << c.name;
        if (c.want == StateID::WakeUpStateID) {
            EXPECT_EQ(enemy->wakeUpState->nameAnim, c.wake);
        }
        if (c.lethal) {
            EXPECT_TRUE(enemy->deadAnimInfo.nameAnim.empty()) << c.name;
        }
        enemy->OnReborn();
        for (BaseCharacter* f : {player, enemy}) f->ChangeState(f->idleState.get(), true);
    }
}

TEST_F(CutSceneObjectTest, PlacementMirrorsByScaleAndFacing) {
    struct Case {
        float scaleX;
        bool facingRight;
        float sign;
    };
    // The sign is the product of the scale's sign and the facing, right being +1 and left -1.
    // Scale -1 facing left gives +1, while scale 1 facing left gives -1.
    const std::vector<Case> cases = {{1.0f, true, 1.0f}, {-1.0f, false, 1.0f}, {1.0f, false, -1.0f}, {-1.0f, true, -1.0f}};
    ProbeCinematic* cine = SpawnCinematic(player, CinematicSpec{});
    // With the object at the origin, mirroring is a plain change of sign in x, so the expected
    // position is sign * slotX with no offset.
    cine->GetTransform().SetPosition(glm::vec3(0.0f));
    for (const Case& c : cases) {
        cine->GetTransform().SetLocalScale(glm::vec3(c.scaleX, 1.0f, 1.0f));
        // StartSkill is not called in this test, so the two fighters are set by hand before
        // PlaceFighters uses them.
        cine->owner.Reset(player);
        cine->opponent.Reset(enemy);
        player->isFacingRight = c.facingRight;
        EXPECT_EQ(cine->PlacementSign(), c.sign);
        cine->PlaceFighters();
        const float slotX = cine->posPlayer->GetTransform().Position().x;
        EXPECT_FLOAT_EQ(player->Trans().Position().x, c.sign * slotX);
    }
    cine->ReturnToPool();
}

TEST_F(CutSceneObjectTest, CameraHandOverTakesThePoseWithSignedAngles) {
    struct Angle {
        float in, out;
    };
    // Angles above 180 lose a full turn, 190 - 360 = -170 and 359 - 360 = -1, while 180 itself is
    // the limit and stays positive.
    for (const Angle& a : {Angle{190.0f, -170.0f}, Angle{90.0f, 90.0f}, Angle{180.0f, 180.0f}, Angle{359.0f, -1.0f}})
        EXPECT_FLOAT_EQ(Cinematic::SignedAngle(a.in), a.out) << a.in;

    BattleCamera* camera = BattleCamera::I();
    ASSERT_NE(camera, nullptr);
    // Builds the rig the hand-over writes to: the rotate node under the game camera, the pivot
    // under that, and the camera's parent as container. The pivot's odd x and y let the test see
    // that only its z changes, from -20 to -7.5.
    auto* rotate = engine::GameObject::Create("Rotate", camera->gameCam->GetGameObject());
    auto* pivot = engine::GameObject::Create("Pivot", rotate);
    pivot->GetTransform().SetLocalPosition(glm::vec3(0.25f, 0.5f, -20.0f));
    camera->cameraRotate.Reset(rotate);
    camera->gameCameraPivotZ.Reset(pivot);
    camera->cameraContainer.Reset(camera->gameCam->GetGameObject()->Parent());
    // Kept for the check after the end: the container takes x and y from the cinematic's camera
    // root but must keep its own depth.
    const float containerZ = camera->cameraContainer->GetTransform().Position().z;

    ProbeCinematic* cine = SpawnCinematic(player, CinematicSpec{});
    cine->StartSkill(player);
    Frames(1);
    const glm::vec3 root = cine->posCameraRoot->GetTransform().Position();
    cine->EndSkill();
    EXPECT_FLOAT_EQ(camera->gameCam->fieldOfView, 33.0f);
    EXPECT_EQ(pivot->GetTransform().LocalPosition(), glm::vec3(0.25f, 0.5f, -7.5f));
    const glm::vec3 container = camera->cameraContainer->GetTransform().Position();
    EXPECT_FLOAT_EQ(container.x, root.x);
    EXPECT_FLOAT_EQ(container.y, root.y);
    EXPECT_FLOAT_EQ(container.z, containerZ);
    EXPECT_NEAR(camera->cameraAngleX, -10.0f, 1e-3) << "350 is handed over as -10";
    EXPECT_NEAR(camera->cameraAngleY, 30.0f, 1e-3);
    EXPECT_NEAR(camera->cameraAngleZ, 0.0f, 1e-3);
    EXPECT_FLOAT_EQ(camera->delayUpdateCameraAngle, 0.05f);
}

TEST_F(CutSceneObjectTest, FogComesBackOnceAtItsTimeAndTheComboHoldIsWritten) {
    int on = 0;
    // Only calls with true are counted, so switching the fog off does not disturb the count. The
    // handler holds a reference to a local variable and therefore has to be removed before the
    // test returns.
    const int id = BattleMenu::EventUltimateCutSceneFog.Add([&](bool status) { on += status ? 1 : 0; });
    CinematicSpec spec;
    spec.frameStartFadeBg = 0.5f;
    ProbeCinematic* cine = SpawnCinematic(player, spec);
    cine->delayHideTotalHit = 3.5f;
    cine->StartSkill(player);
    EXPECT_FLOAT_EQ(BattleMenu::delayHideTotalHit, 3.5f);
    // Stops one frame short of 0.5 s to show the fog is not early; the next frame must bring it
    // back, and 30 more must not do so again.
    Frames(FirstFrameReaching(0.5) - 1);
    EXPECT_EQ(on, 0);
    Frames(1);
    EXPECT_EQ(on, 1);
    Frames(30);
    EXPECT_EQ(on, 1);
    BattleMenu::EventUltimateCutSceneFog.Remove(id);
    cine->EndSkill();
}

} // namespace
} // namespace cinematictest

namespace cinematictest {
namespace {

class CutSceneBossTest : public CinematicTest {
protected:
    void SetUp() override {
        CinematicTest::SetUp();
        BossFight(0);
        Release();
        Frames(2);
    }
};

TEST_F(CutSceneBossTest, FirstRunTutorialLastHitKnocksTheBossOutAndABossIdlesAfter) {
    struct Case {
        const char* name;
        bool tutorial;
    };
    for (const Case& c : {Case{"first-run tutorial", true}, Case{"any other fight", false}}) {
        // Match count 1 with step 1 selects the first-run tutorial; step 2 with the same count is
        // an ordinary fight, so the step alone separates the two cases.
        record->Data().MatchCount = 1;
        record->SetStepTutorialEditHero(c.tutorial ? 1 : 2);
        CinematicSpec spec;
        spec.events = {CutEvent(0.0f, {A::eventCheckHit}, 1), CutEvent(0.1f, {A::eventCheckHit}, 1)};
        // Both wake-up names are set, which would make an ordinary fighter wake up. The idle state
        // expected below therefore comes from the victim being a boss, not from a missing name.
        spec.nameAnimWakeUp = "wake";
        spec.nameAnimWakeUpOriginal = "wake_up";
        ProbeCinematic* cine = SpawnCinematic(player, spec, std::string("Boss") + (c.tutorial ? "T" : "N"));
        // The boss copy is prepared before StartSkill, and the assertion stops the test if there
        // is none, since the renderer check below depends on it.
        cine->SetNPC(enemy->namePrefab);
        ASSERT_NE(cine->opponentPrefab.Get(), nullptr);
        enemy->SetHP(enemy->maxHP);
        cine->StartSkill(player);
        EXPECT_FALSE(cine->bigBossMaterials.empty()) << c.name << ": the boss copy's renderers flash";
        const int frames = FramesToEnd(cine);
        ASSERT_GT(frames, 0);
        if (c.tutorial) {
            EXPECT_LE(enemy->HP(), 0) << c.name;
            // The last hit is at 0.1 s, so the end comes near 0.1 + 1.5 = 1.6 s instead of at the
            // full length.
            EXPECT_LT(frames, 200) << c.name << ": ends 1.5 s after the knock-out, before the length";
        } else {
            EXPECT_GT(enemy->HP(), 0) << c.name;
        }
        EXPECT_EQ(enemy->stateID(), StateID::IdleStateID) << c.name << ": a big boss never wakes up";
        enemy->SetHP(enemy->maxHP);
    }
}

} // namespace
} // namespace cinematictest
