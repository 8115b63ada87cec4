/*
 * Drives SceneManager through loading, unloading and checking scenes, one engine frame at a time.
 * Most scenes come from JSON held in memory, and a probe component in them writes its lifecycle
 * calls to a trace owned by the fixture, so a test can say what woke, started or died and in which
 * order. An asynchronous load advances by stages in engine.Tick, and a later one waits for the one
 * before it. The last test reads the build list and a scene from files under a temporary asset
 * root.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Points to the running fixture's trace; null outside a test, and then probes record nothing.
std::vector<std::string>* gSceneTrace = nullptr;

class DataTestSceneProbe : public Component {
public:
    std::string id;
    Ref<GameObject> partner;
    KF_FIELDS(DataTestSceneProbe, id, partner)

    std::string partnerSeenInAwake;

protected:
    // The partner's name is copied here because a later look at the reference could not tell
    // whether it was already set when Awake ran.
    void Awake() override {
        partnerSeenInAwake = partner ? partner->Name() : "<null>";
        Add("Awake");
    }
    void Start() override { Add("Start"); }
    void OnDestroy() override { Add("OnDestroy"); }

private:
    // The engine dies with the fixture, after TearDown has cleared the pointer, so probes
    // destroyed with it must find null and stay silent.
    void Add(const std::string& what) {
        if (gSceneTrace) gSceneTrace->push_back(id + ":" + what);
    }
};
KF_REGISTER_COMPONENT(DataTestSceneProbe)

Json ArenaScene() {
    // Manager refers to an object under a later root, so its reference can only be resolved once
    // that root is built too. Floor's "." leads to Stage, not to Floor itself.
    return Json::parse(R"({"roots": [
        {"name": "Manager", "components": [{"type": "DataTestSceneProbe", "id": "manager", "partner": "/Stage/Floor"}]},
        {"name": "Stage", "children": [
            {"name": "Floor", "components": [{"type": "DataTestSceneProbe", "id": "floor", "partner": "."}]}]}
    ]})");
}

class SceneManagerTest : public ::testing::Test {
protected:
    // Build indices are positions in this list: Boot is 0, Arena is 1.
    void SetUp() override {
        gSceneTrace = &trace;
        scenes().SetBuildList({"Scenes/Boot", "Scenes/Arena"});
        scenes().AddSource("Scenes/Boot", Json::parse(R"({"roots": [{"name": "BootRoot"}]})"));
        scenes().AddSource("Scenes/Arena", ArenaScene());
    }
    void TearDown() override { gSceneTrace = nullptr; }
    SceneManager& scenes() { return SceneManager::I(); }
    // Hands out the entries so far and empties the trace, so the next look sees only what came
    // after.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }

    // Declared before the engine, so it outlives it: members are destroyed in reverse order.
    std::vector<std::string> trace;
    Engine engine;
};

using Trace = std::vector<std::string>;

TEST_F(SceneManagerTest, AdditiveLoadCompletesOverFollowingFrames) {
    Scene* main = scenes().GetActiveScene();
    auto op = scenes().LoadSceneAsync(1);
    ASSERT_TRUE(op);
    bool callbackRan = false;
    op->OnCompleted([&] { callbackRan = true; });
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Progress(), 0.0f);

    engine.Tick(); // reads the file
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.3f);
    engine.Tick(); // builds it, asleep
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(scenes().GetSceneByName("Arena"), nullptr); // not loaded until it wakes

    engine.Tick(); // wakes at the start of the frame, so its components start in it
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Succeeded());
    EXPECT_TRUE(callbackRan);
    EXPECT_EQ(op->Progress(), 1.0f);
    // Both probes wake before either of them starts, and each step goes in file order.
    EXPECT_EQ(Take(), (Trace{"manager:Awake", "floor:Awake", "manager:Start", "floor:Start"}));

    Scene* arena = scenes().GetSceneByName("Arena");
    ASSERT_TRUE(arena);
    EXPECT_EQ(op->GetScene(), arena);
    EXPECT_EQ(scenes().GetSceneByBuildIndex(1), arena);
    EXPECT_EQ(scenes().GetSceneByPath("Scenes/Arena"), arena);
    EXPECT_EQ(arena->BuildIndex(), 1);
    EXPECT_EQ(scenes().GetActiveScene(), main); // additive keeps the active scene
    ASSERT_EQ(arena->Roots().size(), 2u);       // the staging object is gone
    EXPECT_EQ(arena->Roots()[0]->Name(), "Manager");

    // "/Stage/Floor" crosses roots; "." is the node's own root.
    auto* manager = arena->FindRoot("Manager")->GetComponent<DataTestSceneProbe>();
    auto* floor = arena->FindRoot("Stage")->Find("Floor")->GetComponent<DataTestSceneProbe>();
    EXPECT_EQ(manager->partnerSeenInAwake, "Floor");
    EXPECT_EQ(floor->partner.Get(), arena->FindRoot("Stage"));
}

TEST_F(SceneManagerTest, UnloadDestroysTheScenesObjects) {
    Scene* arena = scenes().LoadScene("Arena", LoadSceneMode::Additive);
    ASSERT_TRUE(arena);
    // These references turn false once their object is destroyed, which a raw pointer could not
    // show.
    Ref<GameObject> manager(arena->FindRoot("Manager"));
    Ref<DataTestSceneProbe> floor(arena->FindRoot("Stage")->Find("Floor")->GetComponent<DataTestSceneProbe>());
    ASSERT_TRUE(manager && floor);
    Take();

    // Asking only queues the unload; the objects live until the next Tick.
    auto op = scenes().UnloadSceneAsync(1);
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(manager);
    engine.Tick();
    EXPECT_TRUE(op->Succeeded());
    EXPECT_FALSE(manager);
    EXPECT_FALSE(floor);
    EXPECT_EQ(Take(), (Trace{"manager:OnDestroy", "floor:OnDestroy"}));
    EXPECT_EQ(scenes().GetSceneByName("Arena"), nullptr);

    // The immediate form.
    Scene* again = scenes().LoadScene("Scenes/Arena", LoadSceneMode::Additive);
    Ref<GameObject> root(again->FindRoot("Stage"));
    // True the first time, false the second: by then no such scene is loaded.
    EXPECT_TRUE(scenes().UnloadScene("Arena"));
    EXPECT_FALSE(root);
    EXPECT_FALSE(scenes().UnloadScene("Arena"));
}

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButKeepsSurvivors) {
    scenes().LoadScene(0);
    GameObject* survivor = GameObject::Create("Survivor");
    engine.DontDestroyOnLoad(survivor);
    Ref<GameObject> bootRoot(scenes().GetSceneByName("Boot")->FindRoot("BootRoot"));
    // Placed in Main by name, since it must go down with that scene whichever scene is active.
    Ref<GameObject> inMain(GameObject::CreateInScene("Plain", engine.FindScene("Main")));

    auto op = scenes().LoadSceneAsync("Arena", LoadSceneMode::Single);
    EXPECT_TRUE(engine.RunUntil([&] { return op->IsDone(); }, 10));
    EXPECT_FALSE(bootRoot);
    EXPECT_FALSE(inMain);
    EXPECT_TRUE(IsAlive(survivor));
    EXPECT_EQ(scenes().GetActiveScene(), op->GetScene());
    // Main and Boot are both gone, and the survivor does not add a scene of its own to the list.
    ASSERT_EQ(scenes().LoadedScenes().size(), 1u);
    EXPECT_EQ(scenes().LoadedScenes()[0]->Name(), "Arena");
}

TEST_F(SceneManagerTest, HeldActivationWaitsAtNinetyPercent) {
    auto op = scenes().LoadSceneAsync("Arena");
    op->SetAllowSceneActivation(false);
    // Two frames more than a free load needs, so only the hold can be what stops it.
    engine.RunFrames(5);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_TRUE(Take().empty());

    // Operations run in order: a later one waits behind the held one.
    auto boot = scenes().LoadSceneAsync("Boot");
    engine.RunFrames(3);
    EXPECT_FALSE(boot->IsDone());

    op->SetAllowSceneActivation(true);
    engine.Tick();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(engine.RunUntil([&] { return boot->IsDone(); }, 5));
    EXPECT_TRUE(scenes().GetSceneByName("Boot"));
}

TEST_F(SceneManagerTest, FailuresFinishWithAnError) {
    LogCapture log;
    auto missing = scenes().LoadSceneAsync("Scenes/Nowhere");
    engine.Tick();
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Succeeded());
    EXPECT_NE(missing->Error().find("cannot load scene 'Scenes/Nowhere'"), std::string::npos);

    // A build index is looked up at once, so this operation is finished without a Tick, unlike the
    // missing path above, which is given a frame to fail in.
    auto badIndex = scenes().LoadSceneAsync(7);
    EXPECT_TRUE(badIndex->IsDone());
    EXPECT_EQ(badIndex->Error(), "no scene with build index 7 in the build list");
    EXPECT_EQ(scenes().LoadScene(-1), nullptr);
    EXPECT_GE(log.Count(LogLevel::Error), 3);
}

TEST_F(SceneManagerTest, CheckReportsFileAndPathWithoutWakingAnything) {
    scenes().AddSource("Scenes/Bad", Json::parse(R"({"roots": [{"name": "A"},
        {"components": [{"type": "DataTestSceneProbe", "partner": "/Nope", "colour": 2}]}], "lights": 1})"));
    std::vector<std::string> texts;
    for (auto& e : scenes().Check("Scenes/Bad")) texts.push_back(e.Text());
    // References are resolved after keys and fields are read, so the unresolved path comes last.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Scenes/Bad (in memory): $.lights: unknown key",
                         "Scenes/Bad (in memory): $.roots[1].components[0].colour: unknown field",
                         "Scenes/Bad (in memory): $.roots[1].components[0].partner: unresolved path '/Nope'",
                     }));
    EXPECT_TRUE(scenes().Check("Scenes/Arena").empty());
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(engine.ActiveScene()->Roots().empty());
}

TEST(SceneBuildListTest, ReadsTheBuildListAndScenesFromAssets) {
    kftest::TempFolder folder;
    const std::string oldRoot = Resources::Root();
    Resources::SetRoot(folder / "assets");
    // The number 5 is no path, but its slot stays as an empty entry: dropping it would move Map_01
    // from index 2 to 1.
    folder.Write("assets/Scenes/BuildList.json", R"({"scenes": ["Scenes/Boot", 5, "Scenes/Maps/Map_01"]})");
    folder.Write("assets/Scenes/Maps/Map_01.json", R"({"roots": [{"name": "MapInfo"}]})");
    {
        // The scope ends the engine before the asset root is set back.
        Engine engine;
        LogCapture log;
        SceneManager& scenes = SceneManager::I();
        EXPECT_EQ(scenes.BuildList(), (std::vector<std::string>{"Scenes/Boot", "", "Scenes/Maps/Map_01"}));
        EXPECT_TRUE(log.Contains("assets/Scenes/BuildList.json: $.scenes[1]: expected a scene path, got a number"));
        EXPECT_EQ(scenes.BuildIndexOf("Scenes/Maps/Map_01"), 2);
        Scene* map = scenes.LoadScene("Map_01", LoadSceneMode::Additive);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->BuildIndex(), 2);
        EXPECT_TRUE(map->FindRoot("MapInfo"));
        // Index 1 is the empty slot, so there is nothing to load.
        EXPECT_EQ(scenes.LoadScene(1), nullptr);
    }
    Resources::SetRoot(oldRoot);
}

} // namespace
