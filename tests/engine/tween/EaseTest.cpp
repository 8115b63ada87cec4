/*
 * Runs easing curves through one table-driven test, then covers special cases separately. Each
 * table row supplies a curve, its name and its midpoint value, and the shared body checks the
 * ends, the clamping outside 0 to 1, the midpoint and the name lookup in both directions. The
 * remaining tests cover the back overshoot, the fallback for an unset ease, and the JSON form,
 * where names and integers are both read but integers are written.
 */
#include <gtest/gtest.h>

#include "support/CaseNames.h"
#include "engine/tween/Ease.h"

using namespace engine;

namespace {

using kftest::operator<<; // cases print as their names

struct EaseCase {
    Ease ease;
    // Serves as both the expected result of Name and the input to FromName, so the two must agree
    // in spelling.
    const char* name;
    float atHalf; // the curve at t = 0.5
};

class EaseEnds : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseEnds, StartsAtZeroEndsAtOneAndIsNamed) {
    const EaseCase& c = GetParam();
    // Comparing floats against zero leaves practically no tolerance, so curves must hit their ends
    // exactly. A bare 2^(10t-10) would give about 0.001 here and fail.
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, -0.5f), 0.0f); // clamped
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 1.5f), 1.0f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.atHalf, 1e-4f);
    EXPECT_STREQ(Easing::Name(c.ease), c.name);
    // No row uses Unset, so a lookup that reports success without writing its result is caught
    // below.
    Ease parsed = Ease::Unset;
    ASSERT_TRUE(Easing::FromName(c.name, parsed));
    EXPECT_EQ(parsed, c.ease);
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EaseEnds,
                         ::testing::Values(EaseCase{Ease::Linear, "Linear", 0.5f}, EaseCase{Ease::InSine, "InSine", 0.292893f},
                                           EaseCase{Ease::OutSine, "OutSine", 0.707107f}, EaseCase{Ease::InOutSine, "InOutSine", 0.5f},
                                           EaseCase{Ease::InQuad, "InQuad", 0.25f}, EaseCase{Ease::OutQuad, "OutQuad", 0.75f},
                                           EaseCase{Ease::InOutQuad, "InOutQuad", 0.5f}, EaseCase{Ease::InCubic, "InCubic", 0.125f},
                                           EaseCase{Ease::OutCubic, "OutCubic", 0.875f}, EaseCase{Ease::InOutCubic, "InOutCubic", 0.5f},
                                           EaseCase{Ease::InQuart, "InQuart", 0.0625f}, EaseCase{Ease::OutQuart, "OutQuart", 0.9375f},
                                           EaseCase{Ease::InOutQuart, "InOutQuart", 0.5f}, EaseCase{Ease::InQuint, "InQuint", 0.03125f},
                                           EaseCase{Ease::OutQuint, "OutQuint", 0.96875f}, EaseCase{Ease::InOutQuint, "InOutQuint", 0.5f},
                                           EaseCase{Ease::InExpo, "InExpo", 0.03125f}, EaseCase{Ease::OutExpo, "OutExpo", 0.96875f},
                                           EaseCase{Ease::InOutExpo, "InOutExpo", 0.5f}, EaseCase{Ease::InCirc, "InCirc", 0.133975f},
                                           EaseCase{Ease::OutCirc, "OutCirc", 0.866025f}, EaseCase{Ease::InOutCirc, "InOutCirc", 0.5f},
                                           EaseCase{Ease::InElastic, "InElastic", -0.015625f},
                                           EaseCase{Ease::OutElastic, "OutElastic", 1.015625f},
                                           EaseCase{Ease::InOutElastic, "InOutElastic", 0.5f},
                                           EaseCase{Ease::InBack, "InBack", -0.0876975f}, EaseCase{Ease::OutBack, "OutBack", 1.0876975f},
                                           EaseCase{Ease::InOutBack, "InOutBack", 0.5f}, EaseCase{Ease::InBounce, "InBounce", 0.234375f},
                                           EaseCase{Ease::OutBounce, "OutBounce", 0.765625f},
                                           EaseCase{Ease::InOutBounce, "InOutBounce", 0.5f}),
                         kftest::CaseName());

TEST(Ease, BackOvershootsAndUnsetMeansOutQuad) {
    float peak = 0.0f;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, Easing::Evaluate(Ease::OutBack, i / 100.0f));
    // The table already puts OutBack at about 1.088 halfway, so the sampled peak must pass this
    // bound.
    EXPECT_GT(peak, 1.05f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Unset, 0.3f), Easing::Evaluate(Ease::OutQuad, 0.3f));
    // The optional third argument strengthens the overshoot, so 3.0 must lie above the default at
    // the same time.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f, 3.0f), Easing::Evaluate(Ease::OutBack, 0.7f));
    Ease e;
    EXPECT_FALSE(Easing::FromName("Wobbly", e));
}

} // namespace

namespace {

TEST(Ease, ReadsNamesOrIntegersAndWritesIntegers) {
    struct Case {
        const char* json;
        bool ok;
        // For rejected input this is the value e started with, because a failed read must leave
        // the output alone.
        Ease expected;
    };
    // The integers follow the order of the curve table with Unset at 0, which puts OutBack at 27.
    // Truncating 1.5 would give 1, which is Linear, so only the ok flag can expose that mistake.
    const Case cases[] = {{R"("OutBack")", true, Ease::OutBack}, {"27", true, Ease::OutBack}, {"0", true, Ease::Unset},
                          {R"("Wobbly")", false, Ease::Linear}, {"99", false, Ease::Linear}, {"1.5", false, Ease::Linear}};
    for (const Case& c : cases) {
        Json j;
        // The rejected cases are still valid JSON, so the refusal has to come from FromJson and
        // not from the parser.
        ASSERT_TRUE(ParseJson(c.json, j));
        Ease e = Ease::Linear;
        std::string error;
        EXPECT_EQ(FromJson(j, e, &error), c.ok) << c.json << " " << error;
        EXPECT_EQ(e, c.expected) << c.json;
    }
    EXPECT_EQ(ToJson(Ease::OutQuad).get<int>(), 6);
}

} // namespace
