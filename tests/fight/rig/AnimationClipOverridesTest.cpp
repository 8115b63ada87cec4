/*
 * Checks a list of clip names paired with overrides, first on its own and then against a live
 * animator. There FromAnimator reads the pairs, the indexer edits them and ApplyTo hands them
 * back; a second FromAnimator shows what the animator took over.
 */
#include <gtest/gtest.h>

#include "RigTestEnv.h"
#include "engine/animation/Animator.h"
#include "framework/animation/AnimationClipOverrides.h"

using KFramework::AnimationClipOverrides;

namespace {

TEST(AnimationClipOverrides, TheIndexerMatchesTheFirstPairByExactName) {
    AnimationClipOverrides o(3);
    o.Add("idle", "");
    o.Add("combat_01", "a");
    o.Add("combat_01", "b");
    EXPECT_EQ(o["combat_01"], "a");
    o["combat_01"] = "c";
    EXPECT_EQ(o.pairs[1].value, "c");
    EXPECT_EQ(o.pairs[2].value, "b") << "only the first pair of a name is written";
    EXPECT_EQ(o["Idle"], "") << "names match exactly";
    // A name no pair has: reading gives none, writing changes nothing.
    const auto before = o.pairs;
    EXPECT_EQ(o["no_such_clip"], "");
    // Indexing an absent key of a std::map would insert it; here the assignment must leave the
    // list as it was. Set tells the caller of the miss by returning false.
    o["no_such_clip"] = "x";
    EXPECT_FALSE(o.Set("no_such_clip", "x"));
    EXPECT_EQ(o.pairs, before);
}

class AnimationClipOverridesOnAnimator : public rigtest::RigTest {};

TEST_F(AnimationClipOverridesOnAnimator, ReadChangeApplyRoundTrips) {
    engine::GameObject* model = MakeModel();
    auto* animator = model->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator && animator->HasController());
    AnimationClipOverrides o = AnimationClipOverrides::FromAnimator(*animator);
    ASSERT_EQ(o.Count(), animator->Controller()->ClipNames().size()) << "one pair per clip of the controller";
    EXPECT_EQ(o.Get("idle"), "") << "no overrides yet";
    animator->Play("idle");
    // Moves the state off its start, so that a restart caused by ApplyTo would show in the time
    // comparison.
    engine->Tick(0.3);
    const float time = animator->NormalizedTime();
    o["idle"] = "Corvin_idle";
    o["guard"] = "Corvin_guard";
    o.ApplyTo(*animator);
    EXPECT_EQ(animator->CurrentClipName(), "Corvin_idle");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), time) << "the state keeps its time";
    AnimationClipOverrides again = AnimationClipOverrides::FromAnimator(*animator);
    EXPECT_EQ(again.Get("guard"), "Corvin_guard");
    again["guard"] = "";
    again.ApplyTo(*animator);
    EXPECT_EQ(AnimationClipOverrides::FromAnimator(*animator).Get("guard"), "") << "none plays the base clip again";
    // Clearing one override must leave the others in place.
    EXPECT_EQ(AnimationClipOverrides::FromAnimator(*animator).Get("idle"), "Corvin_idle");
}

} // namespace
