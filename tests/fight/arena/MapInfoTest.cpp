// The map: materials by mesh type, the big boss's own look, the limits it builds, the walls on the view edges
// and the ultimate backdrops with the decoration they hide.
#include "fight/arena/ArenaTestEnv.h"

#include "engine/render/RenderSettings.h"
#include "fight/BattleMenu.h"
#include "fight/arena/MapFogSetting.h"

namespace fighttest {
namespace {

// Tests of material choice build a bare map by hand with Mesh and Map, so that each slot and
// material is known beforehand. Tests of colliders, walls, backdrops or fog settings load a
// numbered map instead.
class MapInfoTest : public ArenaTest {
protected:
    // A shape renderer with this many material slots (components) on a fresh object.
    engine::ShapeRenderer* Mesh(engine::GameObject* parent, int slots) {
        // The slots are separate components on one object, so the later ones can be reached from
        // the returned first one through GetComponents. With zero slots the loop does not run and
        // the result is null.
        engine::GameObject* o = engine::GameObject::Create("Mesh", parent);
        engine::ShapeRenderer* first = nullptr;
        for (int i = 0; i < slots; ++i) {
            auto* r = o->AddComponent<engine::ShapeRenderer>();
            // A starting name of its own makes an untouched slot recognisable: the big boss test
            // expects to read this same text back.
            r->material = "Mat_Scene_Own";
            if (first == nullptr) first = r;
        }
        return first;
    }
    // A map on an inactive object, woken once its fields are set.
    MapInfo* Map(const std::function<void(MapInfo&, engine::GameObject*)>& setup) {
        // The object has to be switched off before the component is added. On an active object the
        // map would wake before setup had filled arrayCombinedMesh, and there would be nothing to
        // dress.
        engine::GameObject* o = engine::GameObject::Create("Map");
        o->SetActive(false);
        auto* map = o->AddComponent<MapInfo>();
        setup(*map, o);
        o->SetActive(true);
        return map;
    }
    // Sets the side's flag first and raises the event second, so that a listener which reads the
    // flag already finds the new status. A side other than 1 counts as the second player. The
    // parent may be null.
    static void RaiseBackdrop(int side, bool status, engine::Transform* parent) {
        (side == 1 ? BattleMenu::IsUltimateP1 : BattleMenu::IsUltimateP2) = status;
        (side == 1 ? BattleMenu::EventUpdateBlackSceenP1 : BattleMenu::EventUpdateBlackSceenP2)
            .Invoke(glm::vec4(1.0f), status, parent);
    }
};

TEST_F(MapInfoTest, EachMeshTypeTakesItsMaterialAndItsGlassOnlyWithASecondSlot) {
    // Each material gets a name of its own, so a wrong choice shows in the failure text which one
    // was taken instead.
    CollectMaterialMap set;
    set.ground.name = "g";
    set.first.name = "1";
    set.firstGlass.name = "1g";
    set.second.name = "2";
    set.secondGlass.name = "2g";
    set.third.name = "3";
    set.thirdGlass.name = "3g";
    set.fourth.name = "4";
    set.fourthGlass.name = "4g";
    struct Case {
        int length;
        eCombineMeshType type;
        std::vector<std::string> names;
    };
    // The length is the number of slots on the mesh. Ground has no glass, so it yields one name
    // even for two slots. Third with three slots still yields two names, and the types None and
    // Length yield an empty list.
    const Case cases[] = {
        {1, eCombineMeshType::Ground, {"g"}},   {2, eCombineMeshType::Ground, {"g"}},
        {1, eCombineMeshType::First, {"1"}},    {2, eCombineMeshType::First, {"1", "1g"}},
        {2, eCombineMeshType::Second, {"2", "2g"}}, {3, eCombineMeshType::Third, {"3", "3g"}},
        {2, eCombineMeshType::Fourth, {"4", "4g"}}, {2, eCombineMeshType::None, {}},
        {2, eCombineMeshType::Length, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        // The order is compared too: the plain material must come before its glass, because the
        // results are laid on the slots by position.
        for (const MaterialRef& m : MapInfo::GetMaterialMeshMap(c.length, c.type, set)) got.push_back(m.name);
        EXPECT_EQ(got, c.names) << "length " << c.length << " type " << static_cast<int>(c.type);
    }
}

TEST_F(MapInfoTest, AMapWithThreeMeshesDressesOnlyGroundFirstAndSecond) {
    engine::ShapeRenderer* ground = nullptr;
    engine::ShapeRenderer* first = nullptr;
    engine::ShapeRenderer* second = nullptr;
    // The place in the array decides the type: index 0 is dressed as ground, index 1 as first and
    // index 2 as second. The renderers are captured by reference so that they can be read after
    // the wake-up.
    MapInfo* map = Map([&](MapInfo& m, engine::GameObject* o) {
        ground = Mesh(o, 1);
        first = Mesh(o, 1);
        second = Mesh(o, 2);
        m.arrayCombinedMesh = {engine::Ref<engine::ShapeRenderer>(ground), engine::Ref<engine::ShapeRenderer>(first),
                               engine::Ref<engine::ShapeRenderer>(second)};
    });
    const CollectMaterialMap& light = ConfigDataManager::configMap->allMatLight;
    const CollectMaterialMap& night = ConfigDataManager::configMap->allMatNight;
    // The map picks the light or the night set itself, and the ground's material tells which one
    // it took. If it took neither, day is false and the next check fails against the night set.
    const bool day = ground->material == light.ground.name;
    const CollectMaterialMap& set = day ? light : night;
    EXPECT_EQ(ground->material, set.ground.name);
    // One slot: no glass.
    EXPECT_EQ(first->material, set.first.name);
    const auto secondSlots = second->GetGameObject()->GetComponents<engine::ShapeRenderer>();
    ASSERT_EQ(secondSlots.size(), 2u);
    EXPECT_EQ(secondSlots[0]->material, set.second.name);
    EXPECT_EQ(secondSlots[1]->material, set.secondGlass.name);
    // The colour of the chosen set goes to two places, the map's own backup and the render
    // settings in force, and both must hold the same value.
    const glm::vec4 lightColour(set.colorLightMap.r, set.colorLightMap.g, set.colorLightMap.b, set.colorLightMap.a);
    EXPECT_EQ(map->backupMapFogColor, lightColour);
    EXPECT_EQ(engine::RenderSettings::Current().fogColor, lightColour);
}

TEST_F(MapInfoTest, ABigBossBattleKeepsTheScenesOwnMaterialsAndFog) {
    // Must be set before the map is built, since the materials and the fog colour are handed out
    // during the wake-up inside Map.
    GlobalInfo::canShowBigBoss = true;
    const glm::vec4 fogBefore = engine::RenderSettings::Current().fogColor;
    engine::ShapeRenderer* ground = nullptr;
    Map([&](MapInfo& m, engine::GameObject* o) {
        ground = Mesh(o, 1);
        m.arrayCombinedMesh = {engine::Ref<engine::ShapeRenderer>(ground)};
    });
    EXPECT_EQ(ground->material, "Mat_Scene_Own");
    EXPECT_EQ(engine::RenderSettings::Current().fogColor, fogBefore);
}

TEST_F(MapInfoTest, TheMapStartsWithItsLimitsOnTheirLayersAndItsBox) {
    BattleManager* battle = LoadMap(1);
    MapInfo& map = *battle->currentMap;
    ASSERT_TRUE(map.botCollider && map.topCollider && map.leftCollider && map.rightCollider);
    EXPECT_EQ(map.botCollider->GetGameObject()->Parent()->Name(), "MapCollider");
    EXPECT_EQ(map.botCollider->GetGameObject()->Layer(), engine::Layers::NameToLayer("GROUND"));
    EXPECT_EQ(map.topCollider->GetGameObject()->Layer(), engine::Layers::NameToLayer("MAP"));
    EXPECT_EQ(map.leftCollider->GetGameObject()->Layer(), engine::Layers::NameToLayer("WALL"));
    // The bottom limit's object lies 5 units under the ground height, so with the ground at 0 it
    // is at -5.
    EXPECT_FLOAT_EQ(map.botCollider->GetTransform().LocalPosition().y, map.ground - 5.0f);
    // The bottom limit reaches far past both ends: an arena from -10 to 10 would give a width of
    // 20 + 1000 = 1020.
    EXPECT_FLOAT_EQ(map.botCollider->size.x, map.right - map.left + 1000.0f);
    // The wall boxes are shifted outward, left by -5 and right by +5. The wall objects themselves
    // can then stand on the edge positions that the next test reads.
    EXPECT_FLOAT_EQ(map.leftCollider->offset.x, -5.0f);
    EXPECT_FLOAT_EQ(map.rightCollider->offset.x, 5.0f);
    EXPECT_FLOAT_EQ(map.leftCollider->size.y, map.sky - map.ground + 500.0f);
    EXPECT_FLOAT_EQ(map.MapBound.Min().x, map.left);
    EXPECT_FLOAT_EQ(map.MapBound.Max().x, map.right);
    // Hidden at wake-up: the light, the x2 effect and both backdrops.
    EXPECT_FALSE(map.charLight->ActiveSelf());
    EXPECT_FALSE(map.VFX_X2_Damage->ActiveSelf());
    EXPECT_FALSE(map.Cutscene_UltiSkill_P1->ActiveSelf());
    // The event carries no value; raising it is enough to show the effect that was hidden at
    // wake-up.
    BattleMenu::EventUpdateX2Damge.Invoke();
    EXPECT_TRUE(map.VFX_X2_Damage->ActiveSelf());
}

TEST_F(MapInfoTest, TheWallsSitOnTheViewEdgesAndNeverLeaveTheArena) {
    BattleManager* battle = LoadMap(1);
    MapInfo& map = *battle->currentMap;
    BattleCamera* camera = Camera();
    // The walls are moved while frames run, so one frame has to pass after each camera change
    // before their positions are read.
    Frames(1);
    // The inner of the two edges wins. With the view's left edge at -3 and the arena's at -8 the
    // wall stands at -3; with the view's at -20 it stays at -8.
    EXPECT_FLOAT_EQ(map.leftCollider->GetTransform().Position().x, std::max(camera->GetLeft(), map.left));
    EXPECT_FLOAT_EQ(map.rightCollider->GetTransform().Position().x, std::min(camera->GetRight(), map.right));
    EXPECT_GT(map.leftCollider->GetTransform().Position().x, map.left); // the view is narrower than the arena
    // The camera looking far past either end: the wall on that side stays on the arena's end.
    camera->cameraContainer->GetTransform().SetPosition(glm::vec3(100.0f, 2.5f, -10.0f));
    Frames(1);
    EXPECT_FLOAT_EQ(map.rightCollider->GetTransform().Position().x, map.right);
    camera->cameraContainer->GetTransform().SetPosition(glm::vec3(-100.0f, 2.5f, -10.0f));
    Frames(1);
    EXPECT_FLOAT_EQ(map.leftCollider->GetTransform().Position().x, map.left);
}

TEST_F(MapInfoTest, TheDecorationComesBackHalfASecondAfterTheLastBackdropIsLowered) {
    // A whole battle is needed here, not just a map, because the backdrops are attached to the
    // transforms of both fighters.
    BattleManager* battle = Battle(1);
    MapInfo& map = *battle->currentMap;
    engine::GameObject* decor = map.mapObjs.at(0).Get();
    engine::Transform* p1 = &battle->PlayerCharacter->GetTransform();
    engine::Transform* p2 = &battle->EnemyCharacter->GetTransform();
    RaiseBackdrop(1, true, p1);
    Frames(1);
    EXPECT_FALSE(decor->ActiveSelf());
    EXPECT_TRUE(map.Cutscene_UltiSkill_P1->ActiveSelf());
    RaiseBackdrop(2, true, p2);
    Frames(1);
    EXPECT_TRUE(map.Cutscene_UltiSkill_P2->ActiveSelf());
    RaiseBackdrop(1, false, p1);
    // Long enough for the half-second wait to run out, so the decoration would be back by now if
    // only the first side counted.
    Frames(60);
    EXPECT_FALSE(map.Cutscene_UltiSkill_P1->ActiveSelf());
    EXPECT_FALSE(decor->ActiveSelf()); // the other side's backdrop is still up
    RaiseBackdrop(2, false, p2);
    // Taken right after the last backdrop is lowered, before another frame runs, so the measured
    // wait includes the first frame.
    const double lowered = engine::Time::GetTime();
    ASSERT_TRUE(Until([&] { return decor->ActiveSelf(); }, 120));
    const double waited = engine::Time::GetTime() - lowered;
    EXPECT_GE(waited, 0.5);
    // The upper bound leaves room for a few frames, as the decoration can only return on a frame
    // and not at exactly half a second.
    EXPECT_LT(waited, 0.6);
}

TEST_F(MapInfoTest, ASecondOffOnAHiddenSideDoesNothing) {
    BattleManager* battle = LoadMap(1);
    MapInfo& map = *battle->currentMap;
    RaiseBackdrop(1, true, nullptr);
    RaiseBackdrop(1, false, nullptr);
    // The first off has already used up the side's permission to hide, which is what makes a
    // second off have no effect.
    EXPECT_FALSE(map.mCanHideCutsceneP1);
    // The routine of the first off must end before the second off is sent. Otherwise the last
    // check could not tell an old routine from a newly started one.
    ASSERT_TRUE(Until([&] { return !map.BackdropRoutineRunning(1); }, 120));
    RaiseBackdrop(1, false, nullptr);
    EXPECT_FALSE(map.BackdropRoutineRunning(1));
}

TEST_F(MapInfoTest, TheFogSettingAppliesItsValuesAndTheMapsLightColourComesLast) {
    BattleManager* battle = LoadMap(3);
    auto* fog = battle->currentMap->GetGameObject()->GetComponent<MapFogSetting>();
    ASSERT_NE(fog, nullptr);
    const engine::RenderSettings& now = engine::RenderSettings::Current();
    EXPECT_EQ(now.fog, fog->fogStatus);
    EXPECT_FLOAT_EQ(now.fogStartDistance, fog->fogStartDistance);
    EXPECT_FLOAT_EQ(now.fogEndDistance, fog->fogEndDistance);
    // The colour is compared with the map's value and not with one from the fog component. That
    // fixes the order: the map's colour has to be written after the setting's.
    EXPECT_EQ(now.fogColor, battle->currentMap->backupMapFogColor);
}

} // namespace
} // namespace fighttest
