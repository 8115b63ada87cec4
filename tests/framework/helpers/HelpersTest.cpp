/*
 * Tests the helper functions that games and framework share: searches in an object tree, list
 * shuffling and picking, fill tweens, Bezier points and JSON arrays. The tree searches exist in
 * two families under similar names, one that respects case and one that ignores it, and a single
 * table compares them on the same tree. Random results are checked by reseeding the engine's
 * generator and repeating the draws.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "framework/ExtensionMethods/IListExtensions.h"
#include "framework/ExtensionMethods/SceneObjectExtensions.h"
#include "framework/ExtensionMethods/TranformExtensions.h"
#include "framework/FrameworkTestEnv.h"
#include "framework/helpers/Bezier.h"
#include "framework/helpers/GameHelper.h"
#include "framework/helpers/TranformExtensions.h"
#include "framework/helpers/qProject/JsonHelper.h"
#include "framework/util/JsonHelper.h"

using engine::GameObject;
using FrameworkSearch = KFramework::ExtensionMethods::TranformExtensions;

namespace {

class HelpersTest : public kftest::FrameworkTest {
protected:
    // root
    //   Armature (inactive)
    //     Hips
    //       Spine
    //         Hand_R
    //   Weapon
    //     hand_r
    //   Hand_R_Shadow
    void SetUp() override {
        FrameworkTest::SetUp();
        // The root carries the name being searched for, so a search that wrongly tested its
        // starting node would return it.
        root = GameObject::Create("Hand_R");
        GameObject* armature = GameObject::Create("Armature", root);
        // Switched off so that the searches, and the layer change further down, have to reach into
        // inactive branches.
        armature->SetActive(false);
        // Built from the inside out: Hips under the armature, then Spine, then the hand.
        deepHand = GameObject::Create("Hand_R", GameObject::Create("Spine", GameObject::Create("Hips", armature)));
        GameObject* weapon = GameObject::Create("Weapon", root);
        lowerHand = GameObject::Create("hand_r", weapon);
        shadow = GameObject::Create("Hand_R_Shadow", root);
    }
    GameObject* root = nullptr;
    GameObject* deepHand = nullptr;
    GameObject* lowerHand = nullptr;
    GameObject* shadow = nullptr;
};

TEST_F(HelpersTest, SearchesArePreOrderSkipTheNodeAndDifferInCase) {
    struct Case {
        const char* label;
        GameObject* got;
        GameObject* want;
    };
    // Searches go depth first in child order. For the prefix "hand" with case respected, Hand_R in
    // the armature is passed over and hand_r under the weapon is the first hit. For "PIN" with
    // case ignored, Spine matches, since it contains those letters. A null start gives null.
    const Case cases[] = {
        // The deep match in the first subtree wins over a shallower one in a later sibling's subtree.
        {"game exact", TranformExtensions::FindDeepChild(root, "Hand_R"), deepHand},
        {"game exact, other case", TranformExtensions::FindDeepChild(root, "hand_r"), lowerHand},
        {"game missing", TranformExtensions::FindDeepChild(root, "HAND_R"), nullptr},
        {"game prefix", TranformExtensions::FindDeepChildWithStartName(root, "Hand_R_"), shadow},
        {"game prefix case", TranformExtensions::FindDeepChildWithStartName(root, "hand"), lowerHand},
        {"framework ignores case", FrameworkSearch::FindDeepChild(root, "HAND_R"), deepHand},
        {"framework lower form", FrameworkSearch::FindDeepChildLower(root, "weapon"), lowerHand->Parent()},
        {"framework prefix", FrameworkSearch::FindDeepChildWithStartName(root, "HAND_R_s"), shadow},
        {"framework contains", FrameworkSearch::FindDeepChildWithContainName(root, "PIN"), deepHand->Parent()},
        {"framework contains none", FrameworkSearch::FindDeepChildWithContainName(root, "tail"), nullptr},
        {"null parent", TranformExtensions::FindDeepChild(static_cast<GameObject*>(nullptr), "x"), nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.label;
    // The Transform overloads must return the transform of the same object that the object
    // overloads find.
    EXPECT_EQ(TranformExtensions::FindDeepChild(&root->GetTransform(), "Spine"), &deepHand->Parent()->GetTransform());
    EXPECT_EQ(FrameworkSearch::FindDeepChild(&root->GetTransform(), "nothing"), nullptr);
}

TEST_F(HelpersTest, LayersAndChildren) {
    KFramework::ExtensionMethods::SceneObjectExtensions::SetLayerRecursively(root, 9);
    EXPECT_EQ(root->Layer(), 9);
    EXPECT_EQ(deepHand->Layer(), 9);
    EXPECT_EQ(shadow->Layer(), 9);
    const auto children = GameHelper::GetAllChilds(root);
    // Only direct children are returned, three out of seven descendants, in the order they were
    // created and including the inactive one.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->Name(), "Armature");
    EXPECT_EQ(children[2], shadow);
}

TEST_F(HelpersTest, ShuffleIsTheSeededForwardSwap) {
    // The same draws by hand: swap i with Range(i, n).
    engine->GetRandom().Seed(42);
    std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7};
    // The upper bound of Range is exclusive, so index 8 cannot come up. The loop ends at i = 6,
    // because the last element has nothing left to swap with; eight elements use seven draws.
    for (int i = 0; i + 1 < 8; ++i) std::swap(expected[i], expected[engine->GetRandom().Range(i, 8)]);

    // Reseeding makes Shuffle see the same draws as the loop above. An extra draw or another order
    // of draws would give a different list.
    engine->GetRandom().Seed(42);
    std::vector<int> list = {0, 1, 2, 3, 4, 5, 6, 7};
    GameHelper::Shuffle(list);
    EXPECT_EQ(list, expected);

    // One element: unchanged and no number drawn.
    engine->GetRandom().Seed(7);
    std::vector<int> one = {5};
    GameHelper::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});
    // If Shuffle had drawn a number, this would be the second value after the seed and would
    // differ from the first value taken below.
    const uint64_t next = engine->GetRandom().NextBits();
    engine->GetRandom().Seed(7);
    EXPECT_EQ(engine->GetRandom().NextBits(), next);
}

TEST_F(HelpersTest, RandomItemCoversTheListAndRefusesAnEmptyOne) {
    using KFramework::ExtensionMethods::IListExtensions;
    const std::vector<std::string> list = {"a", "b", "c"};
    std::set<std::string> seen;
    // With three items, 200 draws make missing one practically impossible.
    for (int i = 0; i < 200; ++i) seen.insert(IListExtensions::RandomItem(list));
    EXPECT_EQ(seen.size(), 3u);
    try {
        IListExtensions::RandomItem(std::vector<int>{});
        FAIL() << "an empty list must fail";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Cannot select a random item from an empty list");
    }
    std::vector<int> pool = {1, 2};
    // The element is both returned and removed, so the one left over must be the other value.
    const int taken = IListExtensions::RemoveRandom(pool);
    EXPECT_EQ(pool.size(), 1u);
    EXPECT_NE(pool[0], taken);
}

// A stand-alone component with a fillAmount member is enough for the tween; no real image is
// needed.
struct FilledBar : engine::Component {
    float fillAmount = 0.5f;
};

TEST_F(HelpersTest, FillTweenClampsItsEndAndStopsWithItsImage) {
    struct Case {
        float end;
        float want;
    };
    // Ends outside 0 to 1 are cut to that range: 1.3 ends at 1 and -0.2 at 0.
    for (const Case& c : {Case{1.3f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.75f, 0.75f}}) {
        auto* bar = GameObject::Create("Bar")->AddComponent<FilledBar>();
        GameHelper::DOFillAmount(bar, c.end, 0.5f);
        // Half a second is 30 frames, so 15 are the midpoint. The 16 below make 31, one more than
        // needed, so that rounding in the summed frame times cannot leave the tween unfinished.
        for (int i = 0; i < 15; ++i) engine->Tick();
        EXPECT_GT(std::fabs(bar->fillAmount - 0.5f), 0.0f) << "moving halfway through";
        EXPECT_NE(bar->fillAmount, c.want);
        for (int i = 0; i < 16; ++i) engine->Tick();
        EXPECT_FLOAT_EQ(bar->fillAmount, c.want) << c.end;
    }
    auto* bar = GameObject::Create("Bar")->AddComponent<FilledBar>();
    auto tween = GameHelper::DOFillAmount(bar, 1.0f, 1.0f);
    engine->Tick();
    // Tweens are killed by their target, so the bar itself serves as the key.
    engine::Tweens::Kill(bar);
    const float stopped = bar->fillAmount;
    for (int i = 0; i < 60; ++i) engine->Tick();
    EXPECT_EQ(bar->fillAmount, stopped);
    // A null target fails at the call, not later during a frame.
    EXPECT_THROW(GameHelper::DOFillAmount(static_cast<FilledBar*>(nullptr), 1.0f, 1.0f), engine::NullReferenceError);
}

TEST(Bezier, CubicPointMatchesTheFormulaAndIsNotClamped) {
    const glm::vec3 p0(0, 0, 0), p1(0, 2, 0), p2(2, 2, 0), p3(2, 0, 1);
    struct Case {
        float t;
        glm::vec3 want;
    };
    // At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so x = 0.75 + 0.25 = 1 and y = 0.75 + 0.75
    // = 1.5. At t = 2 they are -1, 6, -12 and 8, which gives x = -24 + 16 = -8: the curve is
    // continued past its end.
    for (const Case& c : {Case{0.0f, p0}, Case{1.0f, p3}, Case{0.5f, {1.0f, 1.5f, 0.125f}}, Case{2.0f, {-8.0f, -12.0f, 8.0f}}}) {
        const glm::vec3 got = Bezier::BezierPathCalculation(p0, p1, p2, p3, c.t);
        EXPECT_NEAR(glm::distance(got, c.want), 0.0f, 1e-5f) << c.t;
    }
    EXPECT_EQ(Bezier::CalculateLinearBezierPoint(0.25f, p0, glm::vec3(4, 0, 0)), glm::vec3(1, 0, 0));
}

struct Entry {
    std::string name;
    // The value an entry keeps when its JSON has no such field, as for "b" below.
    int value = 0;
    KF_FIELDS(Entry, name, value)
};

TEST(JsonHelper, ReadsBareArraysAndWrapsItems) {
    using KFramework::JsonHelper;
    const auto entries = JsonHelper::getJsonArray<Entry>(R"([{"name":"a","value":1},{"name":"b"}])");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "b");
    EXPECT_EQ(entries[1].value, 0);
    EXPECT_EQ(JsonHelper::getJsonList<int>("[3,4]"), (std::vector<int>{3, 4}));

    struct Bad {
        const char* text;
        // Text the error message must contain. An empty fragment is found in any message, so there
        // only the exception type is tested.
        const char* fragment;
    };
    // The reported paths start at $.array because the bare array is read as a member of that name.
    // The last text would become well-formed JSON if it were simply pasted into such a wrapper,
    // and it must still be refused.
    for (const Bad& b : {Bad{"not json", ""}, Bad{R"([{"name":5}])", "$.array[0].name"}, Bad{R"({"a":1})", "$.array"},
                         Bad{R"([1], "x": 2)", ""}}) {
        try {
            JsonHelper::getJsonArray<Entry>(b.text);
            // Unlike FAIL, this lets the remaining texts run.
            ADD_FAILURE() << b.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(b.fragment), std::string::npos) << e.what();
        }
    }

    const std::string text = JsonHelper::ToJson(std::vector<Entry>{{"x", 2}});
    // Writing wraps the list in "Items", so the output is not what getJsonArray reads; the
    // qProject helper reads this form back.
    EXPECT_EQ(text, R"({"Items":[{"name":"x","value":2}]})");
    EXPECT_EQ(qProject::JsonHelper::FromJson<Entry>(text)[0].value, 2);
    EXPECT_EQ(qProject::JsonHelper::ToJson(std::vector<int>{1}), R"({"Items":[1]})");
}

} // namespace
