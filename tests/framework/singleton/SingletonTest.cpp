/*
 * Pins down how the singleton bases find, create, register and forget their instances. The small
 * classes at the top plug into those bases, and the tests call I(), instance() and
 * IsInstanceValid() on them while scene objects are placed, switched off, unloaded or destroyed.
 * The order of calls within a test matters, because a first I() can fix the instance that later
 * calls return. The tests expect to start with no instance registered.
 */
#include <gtest/gtest.h>

#include "framework/FrameworkTestEnv.h"
#include "framework/singleton/ManualSingletonMono.h"
#include "framework/singleton/Singleton.h"
#include "framework/singleton/SingletonMono.h"
#include "framework/singleton/SingletonUI.h"
#include "framework/singleton/TypeName.h"
#include "support/CaseNames.h"

namespace singleton_test {

class AudioManager : public KFramework::SingletonMono<AudioManager> {};

// Asks for its own instance while waking up, as managers do.
class SelfAsking : public KFramework::SingletonMono<SelfAsking> {
public:
    SelfAsking* seenInAwake = nullptr;

protected:
    // This can run while an outer I() is still creating the component, so the inner call has to
    // return that same component and not start a second one.
    void Awake() override { seenInAwake = I(); }
};

class GameData : public KFramework::ManualSingletonMono<GameData> {};

// A manager whose real base is fixed, reached through an empty accessor class.
class AdsBase : public engine::Component {};
class GameAds : public AdsBase {};
// The template argument is GameAds, so I() returns a GameAds and shares its instance with
// SingletonMono<GameAds>. No GameAdsManager component is needed in the scene.
class GameAdsManager : public KFramework::SingletonMono<GameAds> {};

class Screen : public engine::Component {};
class ScreenSingleton : public KFramework::SingletonUI<Screen> {};

class Counter : public KFramework::Singleton<Counter> {
public:
    // Counts constructor runs over the whole process, not per instance, so a test must zero it
    // before relying on it.
    static inline int constructed = 0;
    int value = 0;

private:
    // The constructor is private, so the base needs friendship to build the instance.
    friend class KFramework::Singleton<Counter>;
    Counter() { ++constructed; }
};

using engine::GameObject;

namespace {

using kftest::operator<<; // cases print as their names

// Looks only at root objects of the loaded scenes and needs an exact name match. An object with a
// parent is not counted, and neither is a destroyed one still listed among the roots.
int CountNamed(const std::string& name) {
    int n = 0;
    for (engine::Scene* s : engine::Engine::I().LoadedScenes())
        for (auto& root : s->Roots())
            if (!root->IsDestroyed() && root->Name() == name) ++n;
    return n;
}

class SingletonTest : public kftest::FrameworkTest {};

// How the scene looks before the first access, and what I() must then give.
struct LookupCase {
    const char* label;
    bool placeOne;
    // Read only when placeOne is true.
    bool placedActive;
    bool expectPlacedOne;
};

class SceneSingletonLookup : public SingletonTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(SceneSingletonLookup, FindsAnActiveOneElseMakesOneBracketedObject) {
    const LookupCase& c = GetParam();
    AudioManager* placed = nullptr;
    if (c.placeOne) {
        GameObject* go = GameObject::Create("PlacedAudio");
        placed = go->AddComponent<AudioManager>();
        go->SetActive(c.placedActive);
    }
    AudioManager* first = AudioManager::I();
    ASSERT_NE(first, nullptr);
    // With nothing placed, placed stays null while first is not, so the comparison gives false, as
    // that case expects. An inactive placed component also gives false, because I() passes it over
    // and makes a new one.
    EXPECT_EQ(first == placed, c.expectPlacedOne);
    EXPECT_EQ(CountNamed("[@AudioManager]"), c.expectPlacedOne ? 0 : 1);
    if (!c.expectPlacedOne) {
        EXPECT_EQ(first->GetGameObject()->Name(), "[@AudioManager]");
        EXPECT_EQ(first->GetGameObject()->Parent(), nullptr);
        EXPECT_EQ(first->GetGameObject()->GetScene(), engine->ActiveScene()); // not kept across loads
    }
    // Later accesses give the same component and make nothing more.
    EXPECT_EQ(AudioManager::I(), first);
    EXPECT_EQ(AudioManager::instance(), first);
    EXPECT_EQ(CountNamed("[@AudioManager]"), c.expectPlacedOne ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneSingletonLookup,
                         ::testing::Values(LookupCase{"NonePlaced", false, false, false},
                                           LookupCase{"ActivePlaced", true, true, true},
                                           LookupCase{"InactivePlacedIsNotFound", true, false, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SingletonTest, IsInstanceValidNeverFindsOrCreates) {
    EXPECT_FALSE(AudioManager::IsInstanceValid());
    EXPECT_EQ(CountNamed("[@AudioManager]"), 0);
    // Even a placed, active one is not looked for.
    GameObject::Create("Placed")->AddComponent<AudioManager>();
    // Validity reflects only an instance already registered by an access. The I() call below finds
    // the placed component, and from then on the answer is true.
    EXPECT_FALSE(AudioManager::IsInstanceValid());
    AudioManager* found = AudioManager::I();
    EXPECT_EQ(found->GetGameObject()->Name(), "Placed");
    EXPECT_TRUE(AudioManager::IsInstanceValid());
}

TEST_F(SingletonTest, UnloadedSceneLeavesNoInstanceUntilNextAccess) {
    engine::Scene* level = engine->CreateScene("Level", 1);
    // I() creates its object in the active scene, so Level must be made active first. Otherwise
    // unloading it would not take the instance away.
    engine->SetActiveScene(level);
    AudioManager* first = AudioManager::I();
    EXPECT_EQ(first->GetGameObject()->GetScene(), level);
    ASSERT_TRUE(AudioManager::IsInstanceValid());

    engine->UnloadScene(level);
    EXPECT_FALSE(AudioManager::IsInstanceValid());
    AudioManager* second = AudioManager::I();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetGameObject()->Name(), "[@AudioManager]");
    EXPECT_TRUE(AudioManager::IsInstanceValid());
}

TEST_F(SingletonTest, AwakeThatAsksForTheInstanceGetsTheOneBeingMade) {
    SelfAsking* made = SelfAsking::I();
    EXPECT_EQ(made->seenInAwake, made);
    EXPECT_EQ(CountNamed("[@SelfAsking]"), 1);
}

TEST_F(SingletonTest, AccessorClassFindsTheManagersOwnComponent) {
    GameAds* ads = GameObject::Create("Ads")->AddComponent<GameAds>();
    // This access goes through the base directly and the next through the accessor class. Both
    // must reach the placed component, whose type is GameAds.
    EXPECT_EQ(KFramework::SingletonMono<GameAds>::I(), ads);
    EXPECT_EQ(GameAdsManager::I(), ads);

    // A screen's accessor keeps its own instance, apart from the scene-singleton one.
    EXPECT_FALSE(ScreenSingleton::IsInstanceValid());
    Screen* screen = GameObject::Create("Menu/Screen")->AddComponent<Screen>();
    // Both bases are used with the same type, Screen, yet this access fills only the SingletonUI
    // instance, so the SingletonMono one stays invalid.
    EXPECT_EQ(ScreenSingleton::I(), screen);
    EXPECT_FALSE(KFramework::SingletonMono<Screen>::IsInstanceValid());
}

TEST_F(SingletonTest, ManualSingletonFirstCreatedWinsAndIsNeverPromoted) {
    EXPECT_EQ(GameData::I(), nullptr);
    EXPECT_FALSE(GameData::IsInstanceValid());

    GameData* first = GameObject::Create("GameData1")->AddComponent<GameData>();
    // Created while first holds the slot, so it is not registered, and it does not move up when
    // first is destroyed. The third one registers because the slot is empty at the moment it is
    // created.
    GameData* second = GameObject::Create("GameData2")->AddComponent<GameData>();
    EXPECT_EQ(GameData::I(), first);
    EXPECT_EQ(GameData::instance(), first);

    engine->DestroyImmediate(first->GetGameObject());
    EXPECT_EQ(GameData::I(), nullptr) << "the second one was created while the first was registered";
    EXPECT_NE(second, nullptr);

    GameData* third = GameObject::Create("GameData3")->AddComponent<GameData>();
    EXPECT_EQ(GameData::I(), third);
}

TEST_F(SingletonTest, ManualSingletonRegistersWhenItsObjectFirstBecomesActive) {
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    // The parent is inactive, so adding the component does not register it yet. Activating the
    // holder makes the child active in the scene, and that is when I() begins to return it.
    GameData* data = GameObject::Create("GameData", holder)->AddComponent<GameData>();
    EXPECT_EQ(GameData::I(), nullptr);
    holder->SetActive(true);
    EXPECT_EQ(GameData::I(), data);

    // A deferred destroy takes effect at the end of the frame.
    engine->Destroy(data->GetGameObject());
    EXPECT_EQ(GameData::I(), data);
    // Destroy only queues the object, so the instance stays registered until this Tick finishes
    // the frame. DestroyImmediate, used in the previous test, clears it at once.
    engine->Tick();
    EXPECT_EQ(GameData::I(), nullptr);
}

TEST_F(SingletonTest, PlainSingletonIsMadeOnceOnFirstUse) {
    // The counter is static and keeps its value between tests, so the exact counts below need this
    // reset.
    Counter::constructed = 0;
    Counter& a = Counter::I();
    a.value = 7;
    EXPECT_EQ(Counter::constructed, 1);
    EXPECT_EQ(&Counter::I(), &a);
    EXPECT_EQ(&Counter::instance(), &a);
    EXPECT_EQ(Counter::I().value, 7);
    EXPECT_EQ(Counter::constructed, 1);

    // Drops the registered Counter, so the next I() constructs another: value is back from 7 to 0
    // and constructed goes from 1 to 2. The checks go through I() again because a refers to the
    // earlier object.
    KFramework::ProcessState::ResetForTests();
    EXPECT_EQ(Counter::I().value, 0);
    EXPECT_EQ(Counter::constructed, 2);
}

TEST_F(SingletonTest, ResetForgetsSceneInstances) {
    AudioManager* first = AudioManager::I();
    KFramework::ProcessState::ResetForTests();
    EXPECT_FALSE(AudioManager::IsInstanceValid());
    // The object still exists and is active, so it is found again rather than made anew.
    EXPECT_EQ(AudioManager::I(), first);
}

// The outer type alone decides the result: SingletonMono<GameAds> gives "SingletonMono", with the
// argument dropped along with its own namespace. A type with neither, such as int, comes back
// unchanged.
TEST(ShortTypeName, DropsNamespacesAndTemplateArguments) {
    struct Case {
        std::string got;
        const char* want;
    };
    const Case cases[] = {
        {KFramework::ShortTypeName<singleton_test::AudioManager>(), "AudioManager"},
        {KFramework::ShortTypeName<KFramework::SingletonMono<singleton_test::GameAds>>(), "SingletonMono"},
        {KFramework::ShortTypeName<int>(), "int"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

} // namespace
} // namespace singleton_test
