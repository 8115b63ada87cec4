/*
 * Plays tween sequences on a real engine by stepping frames of 1/60 s and comparing the animated
 * variables with values worked out from elapsed time. Tests build a timeline first and then run
 * frames, since a started sequence accepts no more items. Callbacks record frame numbers or
 * counts, which shows when and how often they fire. Together the tests cover layout, looping,
 * killing, lost targets and nesting rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// GoogleTest builds a new fixture for each test, so the engine is new too and frame numbers start
// again at 0.
class SequenceTest : public ::testing::Test {
protected:
    // Linear easing makes the value proportional to time, so expectations are plain fractions. The
    // lambdas hold a reference to value, which must therefore outlive any frame that still drives
    // the tween.
    TweenerPtr<float> Linear(float& value, float end, float duration, const Object* target = nullptr) {
        auto t = Tweens::To<float>([&value] { return value; }, [&value](const float& v) { value = v; }, end, duration, target);
        t->SetEase(Ease::Linear);
        return t;
    }
    Engine engine;
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsLayOutOneTimeline) {
    float a = 0, b = 0, c = 0;
    std::vector<std::string> log;
    auto seq = Tweens::NewSequence();
    // Append places an item at the current end, while Join shares the start of the item appended
    // before it. Insert takes an absolute time and can lengthen the whole, here to 1.5 s.
    seq->Append(Linear(a, 1.0f, 0.5f))          // 0.0 - 0.5
        .Join(Linear(b, 1.0f, 0.25f))           // 0.0 - 0.25
        .AppendInterval(0.25f)                  // 0.5 - 0.75
        .AppendCallback([&] { log.push_back("after interval " + std::to_string(Time::FrameCount())); })
        .Insert(1.0f, Linear(c, 2.0f, 0.5f))    // 1.0 - 1.5
        .InsertCallback(0.0f, [&] { log.push_back("at zero " + std::to_string(Time::FrameCount())); });
    seq->OnComplete([&] { log.push_back("done " + std::to_string(Time::FrameCount())); });
    EXPECT_FLOAT_EQ(seq->Duration(), 1.5f);

    engine.RunFrames(15); // 0.25 s
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.0f);
    engine.RunFrames(45); // 1.0 s
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_NEAR(c, 0.0f, 1e-4f);
    engine.RunFrames(15); // 1.25 s
    EXPECT_NEAR(c, 1.0f, 1e-4f);
    engine.RunFrames(15);
    EXPECT_FLOAT_EQ(c, 2.0f);
    // Order follows timeline position, not the order of adding. Frames count from 0, so 0.75 s is
    // reached in the 45th frame, number 44, and 1.5 s in number 89.
    EXPECT_EQ(log, (std::vector<std::string>{"at zero 0", "after interval 44", "done 89"}));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, NestedTweensReadTheirStartWhenReached) {
    float x = 0;
    auto seq = Tweens::NewSequence();
    // Both tweens are created while x is 0. Had the second captured its start then, x would be 10
    // halfway through it instead of 15.
    seq->Append(Linear(x, 10.0f, 0.5f)).Append(Linear(x, 20.0f, 0.5f));
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(x, 10.0f);
    engine.RunFrames(15);
    EXPECT_NEAR(x, 15.0f, 1e-3f); // from 10, not from 0
}

TEST_F(SequenceTest, EndlessSequenceRepeatsFromItsStartUntilKilled) {
    std::string text;
    int cycles = 0;
    auto seq = Tweens::NewSequence();
    auto type = Tweens::Text(nullptr, [&] { return text; }, [&](const std::string& s) { text = s; }, "....", 1.0f);
    type->SetEase(Ease::Linear);
    // The callback sits at the end of the 1 s cycle, so it counts finished cycles. A loop count of
    // -1 repeats without end.
    seq->Append(type).AppendCallback([&] { ++cycles; }).SetLoops(-1);
    text = "";
    engine.RunFrames(30);
    // Half of the second has passed, so two of the four characters are shown.
    EXPECT_EQ(text, "..");
    engine.RunFrames(30);
    EXPECT_EQ(cycles, 1);
    engine.RunFrames(15); // a new cycle starts from the empty text again
    EXPECT_EQ(text, ".");
    // Ten more seconds add ten cycles to the first, and playback stands a quarter into the
    // twelfth.
    engine.RunFrames(60 * 10);
    EXPECT_EQ(cycles, 11);
    EXPECT_TRUE(seq->IsActive());
    seq->Kill();
    const std::string frozen = text;
    // Half a second more would have typed further characters, so unchanged text proves the kill
    // took effect.
    engine.RunFrames(30);
    EXPECT_EQ(text, frozen);
    EXPECT_EQ(cycles, 11);
}

TEST_F(SequenceTest, YoyoSequencePlaysItsItemsBackwards) {
    float x = 0;
    std::vector<int> marks;
    auto seq = Tweens::NewSequence();
    seq->Append(Linear(x, 1.0f, 0.5f)).InsertCallback(0.25f, [&] { marks.push_back(int(Time::FrameCount())); });
    // Two loops make one pass forward and one back, 1 s in total. The mark at 0.25 s is met again
    // at 0.75 s, giving frames 14 and 44.
    seq->SetLoops(2, LoopType::Yoyo);
    engine.RunFrames(45); // 0.75 s: a quarter back
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    engine.RunFrames(15);
    EXPECT_FLOAT_EQ(x, 0.0f);
    // Crossed once on the way out and once on the way back.
    EXPECT_EQ(marks, (std::vector<int>{14, 44}));
}

TEST_F(SequenceTest, NestedTweenWithADestroyedTargetIsDroppedAndTheRestGoesOn) {
    GameObject* doomed = GameObject::Create("doomed");
    float a = 0, b = 0;
    bool done = false;
    auto seq = Tweens::NewSequence();
    // Only the first tween is tied to the object. The sequence has no target of its own, so it
    // survives the loss and still completes.
    seq->Append(Linear(a, 1.0f, 0.5f, doomed)).Join(Linear(b, 1.0f, 0.5f)).OnComplete([&] { done = true; });
    engine.RunFrames(5);
    engine.DestroyImmediate(doomed);
    const float frozen = a;
    // With the 5 frames before, this makes 35, enough for the 30 that b needs.
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(a, frozen);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_TRUE(done);
}

TEST_F(SequenceTest, KillByTheSequenceTargetWithComplete) {
    GameObject* target = GameObject::Create("target");
    float x = 0;
    int callbacks = 0;
    auto seq = Tweens::NewSequence(target);
    seq->Append(Linear(x, 3.0f, 1.0f)).AppendCallback([&] { ++callbacks; });
    engine.RunFrames(10);
    // Passing true jumps to the end before killing, so x lands on 3 and the pending callback fires
    // once. The result counts the sequence alone, not its nested tween.
    EXPECT_EQ(Tweens::Kill(target, true), 1);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(SequenceTest, ItemsCannotBeAddedOnceStartedOrTwice) {
    float x = 0;
    auto child = Linear(x, 1.0f, 0.5f);
    auto seq = Tweens::NewSequence();
    seq->Append(child);
    LogCapture log;
    auto other = Tweens::NewSequence();
    other->Append(child); // already nested
    EXPECT_EQ(other->ItemCount(), 0u);
    engine.Tick();
    seq->AppendInterval(5.0f); // started
    EXPECT_FLOAT_EQ(seq->Duration(), 0.5f);
    // One error comes from appending the nested child again and one from extending the started
    // sequence. Both calls leave their sequence unchanged.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    child->Kill(); // nested tweens are driven by their sequence
    EXPECT_TRUE(child->IsActive());
}

TEST_F(SequenceTest, PrependShiftsTheTimeline) {
    float a = 0, b = 0;
    auto seq = Tweens::NewSequence();
    // Each prepend pushes existing items later. The result is a gap until 0.25 s, b until 0.5 s
    // and a until 1.0 s.
    seq->Append(Linear(a, 1.0f, 0.5f)).Prepend(Linear(b, 1.0f, 0.25f)).PrependInterval(0.25f);
    EXPECT_FLOAT_EQ(seq->Duration(), 1.0f);
    engine.RunFrames(30); // 0.5 s: b done, a not begun
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(a, 1.0f);
}

} // namespace
