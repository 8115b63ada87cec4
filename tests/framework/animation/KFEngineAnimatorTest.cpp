/*
 * Checks the wrapper that game code uses to drive an engine animator: finding clip lengths,
 * playing and fading, speed, and switching on and off. The fixture registers one clip library and
 * one controller under the name "Hero", and MakeFighter builds a model whose wrapper sits on the
 * root and whose animator sits on a child. Calls go in through the wrapper and are mostly checked
 * on the engine animator behind it. The order of building matters, because the wrapper looks for
 * its animator once and keeps the result, even if it found none. Times are counted in frames of
 * 1/60 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "framework/FrameworkTestEnv.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "framework/animation/KFBaseAnimator.h"
#include "framework/animation/KFEngineAnimator.h"
#include "framework/animation/KFSkeletalAutoAnim.h"

using namespace KFramework::Anim;
using engine::GameObject;

namespace {

using kftest::operator<<; // cases print as their names

// Uses EXPECT because an ASSERT can only return from a void function. Text that fails to parse is
// printed and marks the test as failed, but the caller still gets a value.
engine::Json Parse(const char* text) {
    engine::Json j;
    EXPECT_TRUE(engine::ParseJson(text, j)) << text;
    return j;
}

// Gives each test the "Hero" clips and states. Some names differ only in case or by a prefix, so
// that a look-up that picks the wrong twin returns a different length.
class KFEngineAnimatorTest : public kftest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        std::vector<std::string> errors;
        auto& sys = engine::AnimationSystem::I();
        // "jump_up" (0.4 s) and "Jump_Up" (0.7 s) are two clips, and "Hero_combat_01" is used by
        // no state; it comes into play only through an override.
        sys.AddClipLibrary(engine::ClipLibrary::Parse("Hero", Parse(R"({"clips":[
            {"name":"idle","length":1.0,"loop":true},
            {"name":"attack","length":0.6},
            {"name":"jump_up","length":0.4},
            {"name":"Jump_Up","length":0.7},
            {"name":"combat_01","length":0.5},
            {"name":"Hero_combat_01","length":0.8}]})"), errors));
        // The states "jump" and "JUMP" lead to the two twin clips, with "jump" listed first. This
        // order decides the look-ups that ignore case.
        sys.AddController(engine::AnimatorController::Parse("Hero", Parse(R"({"defaultState":"idle","states":[
            {"name":"idle","clip":"idle"},{"name":"attack","clip":"attack"},{"name":"jump","clip":"jump_up"},
            {"name":"JUMP","clip":"Jump_Up"},{"name":"combo1","clip":"combat_01"}]})"), errors));
        ASSERT_TRUE(errors.empty()) << errors[0];
    }
    // A fighter model: the wrapper on the root, the engine animator on a child "Body".
    KFEngineAnimator* MakeFighter() {
        // The engine animator must be on the body before the wrapper is added to the root; the
        // other way round the wrapper would keep null. The pointer is also stored in
        // engineAnimator for the checks.
        GameObject* root = GameObject::Create("Fighter");
        GameObject* body = GameObject::Create("Body", root);
        engineAnimator = body->AddComponent<engine::Animator>();
        engineAnimator->SetController("Hero");
        return root->AddComponent<KFEngineAnimator>();
    }
    engine::Animator* engineAnimator = nullptr;
};

// One look-up: the name asked for and the length expected, where -1 means that no clip matched.
struct DurationCase {
    const char* name;
    const char* query;
    float expected;
};

class AnimDurationTest : public KFEngineAnimatorTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(AnimDurationTest, FindsTheFirstClipIgnoringCase) {
    KFEngineAnimator* anim = MakeFighter();
    EXPECT_FLOAT_EQ(anim->GetAnimDuration(GetParam().query), GetParam().expected);
}

// "Jump_Up" is the exact name of the 0.7 s clip, yet the answer is 0.4: case is ignored and
// "jump_up" comes first. An exact match gets no preference. An empty name counts as unknown and
// gives -1.
const DurationCase kDurationCases[] = {
    {"ExactName", "attack", 0.6f},
    {"Capitals", "JUMP_UP", 0.4f},
    {"MixedCase", "jUmP_uP", 0.4f},
    {"TwinDifferingInCaseLosesToTheFirst", "Jump_Up", 0.4f},
    {"Unknown", "dash", -1.0f},
    {"Empty", "", -1.0f},
};
INSTANTIATE_TEST_SUITE_P(Lengths, AnimDurationTest, ::testing::ValuesIn(kDurationCases),
                         kftest::CaseName());

TEST_F(KFEngineAnimatorTest, OverridesReplaceTheNamesCompared) {
    KFEngineAnimator* anim = MakeFighter();
    // After the override the state "combo1" plays the 0.8 s clip, and names are compared with that
    // clip's. "combat_01" then gives -1 although the library still holds it, so the search covers
    // the controller's clips in use, not the whole library.
    engineAnimator->SetOverride("combat_01", "Hero_combat_01");
    EXPECT_FLOAT_EQ(anim->GetAnimDuration("hero_COMBAT_01"), 0.8f);
    EXPECT_FLOAT_EQ(anim->GetAnimDuration("combat_01"), -1.0f);
}

TEST_F(KFEngineAnimatorTest, TakesTheAnimatorOnItsOwnObjectBeforeADescendantsAndKeepsIt) {
    GameObject* root = GameObject::Create("Fighter");
    GameObject* hidden = GameObject::Create("Hidden", root);
    // Inactive and first in line, so it would be found if the search did not skip inactive
    // objects.
    hidden->SetActive(false);
    hidden->AddComponent<engine::Animator>();
    GameObject* a = GameObject::Create("A", root);
    GameObject* a1 = GameObject::Create("A1", a);
    // Two levels down under A, while B has an animator one level down. Finding this one shows that
    // A's branch is searched to its end before B.
    auto* deep = a1->AddComponent<engine::Animator>();
    GameObject::Create("B", root)->AddComponent<engine::Animator>();
    auto* anim = root->AddComponent<KFEngineAnimator>();
    EXPECT_EQ(anim->animator(), deep); // depth first, active ones only

    GameObject* own = GameObject::Create("Own");
    // The child's animator is added first, so the object's own one wins by its place and not by
    // its age.
    GameObject::Create("Child", own)->AddComponent<engine::Animator>();
    auto* mine = own->AddComponent<engine::Animator>();
    auto* ownAnim = own->AddComponent<KFEngineAnimator>();
    EXPECT_EQ(ownAnim->animator(), mine);

    // Found once: a later animator is not picked up.
    GameObject* late = GameObject::Create("Late");
    auto* lateAnim = late->AddComponent<KFEngineAnimator>();
    late->AddComponent<engine::Animator>();
    EXPECT_EQ(lateAnim->animator(), nullptr);
}

TEST_F(KFEngineAnimatorTest, WithoutAnAnimatorEveryCallRaisesANullReference) {
    auto* anim = GameObject::Create("Prop")->AddComponent<KFEngineAnimator>();
    EXPECT_THROW(anim->GetAnimDuration("idle"), engine::NullReferenceError);
    EXPECT_THROW(anim->Play("idle", true, false), engine::NullReferenceError);
    EXPECT_THROW(anim->playSpeed(2.0f), engine::NullReferenceError);
    // The cast to void marks the unused result as intended; only the exception matters.
    EXPECT_THROW(static_cast<void>(anim->currentAnimName()), engine::NullReferenceError);
}

TEST_F(KFEngineAnimatorTest, UnforcedPlayLeavesTheCurrentStateForcedPlayRestartsIt) {
    KFEngineAnimator* anim = MakeFighter();
    anim->Play("attack", false, false);
    // 12 frames are 0.2 s, a third of the 0.6 s clip, so the normalized time is about 0.333. The
    // unforced call must leave it there, and the forced one sets it back to 0.
    engine->RunFrames(12);
    const float t = anim->normalizedTime();
    EXPECT_NEAR(t, 12.0f / 60.0f / 0.6f, 1e-4f);
    anim->Play("attack", false, false);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), t);
    anim->Play("attack", true, true);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
    EXPECT_EQ(anim->currentAnimName(), "attack");
    EXPECT_FLOAT_EQ(anim->currentAnimDuration(), 0.6f);
}

TEST_F(KFEngineAnimatorTest, NameAndIdFormsReachTheSameState) {
    KFEngineAnimator* anim = MakeFighter();
    // State names keep their case, unlike the clip look-up: "JUMP" and "jump" reach two different
    // states, by hash as well as by name.
    anim->Play(engine::Animator::StringToHash("JUMP"), false, true);
    EXPECT_EQ(engineAnimator->CurrentStateName(), "JUMP");
    anim->Play("jump", false, true);
    EXPECT_EQ(engineAnimator->CurrentStateName(), "jump");
    // The wrapper reports the name of the clip, not of the state, which here is "jump" playing
    // "jump_up".
    EXPECT_EQ(anim->currentAnimName(), "jump_up");

    // A cross-fade lasts a fraction of the current state's length (0.5 x 0.4 s here).
    anim->CrossFade("attack", 0.5f, 0.25f, 0.0f);
    EXPECT_TRUE(engineAnimator->IsInTransition());
    EXPECT_EQ(engineAnimator->NextStateName(), "attack");
    // The fade lasts 0.2 s, which is 12 frames; the thirteenth makes sure that it is over despite
    // rounding.
    engine->RunFrames(13);
    EXPECT_FALSE(engineAnimator->IsInTransition());
    EXPECT_EQ(engineAnimator->CurrentStateName(), "attack");
    // A fade of 0 switches at once, so the new name can be read without running a frame.
    anim->CrossFade(engine::Animator::StringToHash("idle"), 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(anim->currentAnimName(), "idle");

    // An unknown state is left to the engine, which keeps the current one.
    engine::LogCapture log;
    anim->Play("nowhere", false, true);
    EXPECT_EQ(engineAnimator->CurrentStateName(), "idle");
}

TEST_F(KFEngineAnimatorTest, SpeedZeroFreezesWhileEnabledAndStatusOffStopsTheAnimator) {
    KFEngineAnimator* anim = MakeFighter();
    engine->RunFrames(6);
    // Speed 0 holds the pose but leaves the animator enabled, so status stays true; status(false)
    // below disables the engine component itself.
    anim->playSpeed(0.0f);
    const float frozen = anim->normalizedTime();
    engine->RunFrames(30);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), frozen);
    EXPECT_TRUE(anim->status());
    EXPECT_FLOAT_EQ(anim->playSpeed(), 0.0f);

    // The speed goes back to 1 first, so that the second standstill can only come from the status.
    anim->playSpeed(1.0f);
    anim->status(false);
    EXPECT_FALSE(engineAnimator->Enabled());
    const float stopped = anim->normalizedTime();
    engine->RunFrames(30);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), stopped);
    anim->status(true);
    engine->RunFrames(6);
    EXPECT_GT(anim->normalizedTime(), stopped);
}

TEST_F(KFEngineAnimatorTest, SetTimeScaleChangesNothing) {
    KFEngineAnimator* anim = MakeFighter();
    anim->SetTimeScale(3.0f);
    EXPECT_FLOAT_EQ(engineAnimator->Speed(), 1.0f);
    engine->RunFrames(30);
    // 30 frames of the 1 s idle clip give 0.5; a scale of 3 that took effect would have played 1.5
    // s.
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-4f);
}

// The base class has no animator behind it, so its calls must work without one: empty name, zero
// times, and -1 for an unknown length as in the engine version.
TEST_F(KFEngineAnimatorTest, TheBaseAnswersNeutrallyAndStoresItsProperties) {
    auto* base = GameObject::Create("Base")->AddComponent<KFBaseAnimator>();
    EXPECT_EQ(base->currentAnimName(), "");
    EXPECT_FLOAT_EQ(base->currentAnimDuration(), 0.0f);
    EXPECT_FLOAT_EQ(base->normalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(base->GetAnimDuration("idle"), -1.0f);
    base->status(false);
    base->playSpeed(0.5f);
    EXPECT_FALSE(base->status());
    EXPECT_FLOAT_EQ(base->playSpeed(), 0.5f);
    base->Play("idle", true, true); // nothing to play, nothing fails
    base->CrossFade(1, 0.1f, 0.0f, 0.0f);
}

TEST_F(KFEngineAnimatorTest, TemplatesCarryTheWrapperAndTheAutoAnimList) {
    // The wrapper stands on the root, and its animator on a child listed after it. For the wrapper
    // to find it, its single search must not run before the children are built.
    auto t = engine::Template::FromJson(Parse(R"({"name":"Model","components":[
        {"type":"KFEngineAnimator"},
        {"type":"KFSkeletalAutoAnim","AnimFlowData":[{"name":"spin","loop":true,"duration":1.5}]}],
        "children":[{"name":"Body","components":[{"type":"Animator","controller":"Hero"}]}]})"));
    std::vector<engine::TemplateError> errors;
    GameObject* model = t->Instantiate(nullptr, &errors);
    ASSERT_TRUE(errors.empty()) << errors[0].Text();
    auto* anim = model->GetComponent<KFEngineAnimator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->animator(), model->Find("Body")->GetComponent<engine::Animator>());
    auto* autoAnim = model->GetComponent<KFSkeletalAutoAnim>();
    ASSERT_EQ(autoAnim->AnimFlowData.size(), 1u);
    EXPECT_FLOAT_EQ(autoAnim->AnimFlowData[0].duration, 1.5f);
}

} // namespace
