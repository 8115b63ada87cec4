/*
 * Checks the menu views that show a single part or a whole hero, starting with the rule that picks
 * a part's pose record. FindPose is tested on a small hand-made table in which a record's size
 * tells which record was chosen. The PartViewTest cases then build the UI holders, call SetData
 * and read the result from the model: which meshes are visible, how large it is and how it turns.
 * ShowPartItem keeps one model and changes what it shows, while ShowCharItem makes a new copy for
 * each hero.
 */
#include <gtest/gtest.h>

#include "RigTestEnv.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "fight/rig/ShowCharItem.h"
#include "fight/rig/ShowPartItem.h"

namespace {

ConfigPosAndSizePartUIRecord Pose(ePartType type, bool weapon, bool main, bool animal, bool win, int partId = -1) {
    ConfigPosAndSizePartUIRecord r;
    r.partType = type;
    r.isWeapont = weapon;
    r.inMainMenu = main;
    r.isAnimalPart = animal;
    r.inWinPopup = win;
    r.partId = partId;
    // The size serves as a label made of the flags: 1 for weapon, 10 for animal, 100 for a special
    // part id and 1000 for the win screen. A weapon record for the win screen therefore reads
    // 1001, and a plain menu record reads 0.
    r.size = float(r.isWeapont) + 10.0f * float(animal) + 100.0f * float(partId >= 0) + 1000.0f * float(win);
    return r;
}

TEST(ShowPartItemPoses, ThePoseIsChosenInOrder) {
    ConfigPosAndSizePartUI table;
    // Plain and weapon records for the hand in both views, an animal record in the menu, a special pose for
    // part 7 in the menu only.
    table.records = {Pose(ePartType::R_Hand, false, true, false, false), Pose(ePartType::R_Hand, true, true, false, false),
                     Pose(ePartType::R_Hand, false, true, true, false), Pose(ePartType::R_Hand, false, false, false, true),
                     Pose(ePartType::R_Hand, true, false, false, true)};
    // This is the one record with a part id, so its size is 100. It has no counterpart for the win
    // screen, which lets the second case test the fallback.
    table.specialParts = {Pose(ePartType::R_Hand, false, true, false, false, 7)};
    ConfigPart plain;
    plain.partId = 3;
    plain.partType = ePartType::R_Hand;
    ConfigPart special = plain;
    special.partId = 7;
    ConfigPart animal = plain;
    // This flag, and not the part's type, is what leads to the animal record.
    animal.isOtherPart = true;
    struct Case {
        const char* name;
        // The rows refer to the parts above and do not copy them, so a part must not be changed
        // until the loop is done.
        const ConfigPart& part;
        bool weaponArm;
        bool win;
        float size; // which record (see Pose)
    };
    // The order of preference can be read from the rows: a special record for this part and view
    // comes first, even for a part under the weapon arm, then the weapon record, then the animal
    // record, then the first record of the type. The view filters each step, so part 7 on the win
    // screen skips its menu pose and gets 1000.
    const Case cases[] = {
        {"a special pose wins in the menu", special, true, false, 100},
        {"without a win-screen special record the type record serves", special, false, true, 1000},
        {"a part under the weapon arm takes the weapon record", plain, true, false, 1},
        {"... on the win screen too", plain, true, true, 1001},
        {"an other part takes the animal record", animal, false, false, 10},
        {"a plain part takes the first record of its type", plain, false, false, 0},
        {"and the win-screen one there", plain, false, true, 1000},
    };
    for (const Case& c : cases) {
        const ConfigPosAndSizePartUIRecord* r = ShowPartItem::FindPose(table, c.part, c.weaponArm, c.win);
        ASSERT_TRUE(r) << c.name;
        EXPECT_FLOAT_EQ(r->size, c.size) << c.name;
    }
    // The table holds hand records only, so a head finds nothing in any step.
    animal.partType = ePartType::Head;
    EXPECT_EQ(ShowPartItem::FindPose(table, animal, false, false), nullptr) << "no record of the type: none";
}

class PartViewTest : public rigtest::RigTest {
protected:
    // A menu cell: a canvas, the view's holder and the turning holder inside it.
    ShowPartItem* MakeCell() {
        auto* canvas = engine::ui::UIFactory::CreateCanvas("Canvas", 0);
        engine::GameObject* cell = engine::ui::UIFactory::CreateRect("Cell", canvas->GetGameObject(), {200, 200})->GetGameObject();
        // The cell is switched off before the component is added, so that Awake waits until both
        // holders are set. On an active cell it would run inside AddComponent, while the holders
        // are still empty.
        cell->SetActive(false);
        engine::GameObject* holder = engine::ui::UIFactory::CreateRect("HolderPart", cell, {200, 200})->GetGameObject();
        engine::GameObject* rotate = engine::ui::UIFactory::CreateRect("HolderRotate", holder, {200, 200})->GetGameObject();
        auto* item = cell->AddComponent<ShowPartItem>();
        item->holderPart.Reset(holder);
        item->holderRotate.Reset(rotate);
        cell->SetActive(true); // Awake makes the model
        return item;
    }
    // Searches without the flag for inactive objects, so a hidden part is left out. The names come
    // in hierarchy order, and the tests compare the whole list, order included.
    static std::vector<std::string> Visible(const SkinMapping& rig) {
        std::vector<std::string> out;
        for (auto* m : rig.GetGameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>()) out.push_back(m->GetGameObject()->Name());
        return out;
    }
};

TEST_F(PartViewTest, SetDataTwiceShowsOnlyTheSecondPartInTheSameModel) {
    ShowPartItem* item = MakeCell();
    ASSERT_TRUE(item->_skinMapping());
    EXPECT_TRUE(item->holderPart->GetComponent<engine::ui::ModelView>()) << "the holder shows the model";
    engine::GameObject* model = item->_objPart();
    // Hero 2 starts at part 12, so this is 13, its head. The next call shows 46, the right foot of
    // hero 7, which starts at 42.
    item->SetData(FirstPart(2) + 1, false);
    EXPECT_EQ(Visible(*item->_skinMapping()), std::vector<std::string>{"Crawlex_Head"});
    item->SetData(FirstPart(7) + 4, false);
    // The same object as before: the view switches parts on and off in its one model and does not
    // make another.
    EXPECT_EQ(item->_objPart(), model);
    EXPECT_EQ(Visible(*item->_skinMapping()), std::vector<std::string>{"Pecka_R_Foot"});
    // The first part must be switched off itself, not just hidden by an inactive parent.
    EXPECT_FALSE(item->_skinMapping()->characters[2].Part(ePartType::Head)->ActiveSelf());
    EXPECT_EQ(item->transParent()->Name(), "Pecka");
    // The pose of the slot in the menu.
    const auto* pose = ShowPartItem::FindPose(*ConfigDataManager::configPosAndSizePartUI, Table().GetPartById(FirstPart(7) + 4),
                                              false, false);
    ASSERT_TRUE(pose);
    // The chosen record's size becomes the scale of the whole model.
    EXPECT_FLOAT_EQ(model->GetTransform().LocalScale().x, pose->size);
    for (const auto& c : item->_skinMapping()->listPartCollider) EXPECT_FALSE(c->ActiveSelf());
}

TEST_F(PartViewTest, AWeaponHerosPartsTakeTheWeaponPoseAndExtraPartsShow) {
    ShowPartItem* item = MakeCell();
    item->SetData(FirstPart(16) + 2, false); // Kairon's right hand, under its Weapon_Arm
    // This parent is what marks the part as one under the weapon arm, so the pose below is looked
    // up with weaponArm set.
    EXPECT_EQ(item->transParent()->Name(), "Weapon_Arm");
    const auto* weaponPose = ShowPartItem::FindPose(*ConfigDataManager::configPosAndSizePartUI,
                                                    Table().GetPartById(FirstPart(16) + 2), true, false);
    EXPECT_FLOAT_EQ(item->_objPart()->GetTransform().LocalScale().x, weaponPose->size);
    // Heroes 0 to 19 take the ids 0 to 119 and hero 20 starts at 125, so 122 falls outside the
    // runs of six that FirstPart describes.
    item->SetData(122, false); // an extra part of hero 19, which the rig entry does not list
    EXPECT_EQ(Visible(*item->_skinMapping()), std::vector<std::string>{"Siegewright_Gilded_R_Foot_2"});
}

TEST_F(PartViewTest, TheSwayRunsEndlesslyAndIsKilledWithoutCompleting) {
    ShowPartItem* item = MakeCell();
    // The second argument starts the sway.
    item->SetData(0, true);
    for (int i = 0; i < 30; ++i) engine->Tick();
    const float turned = item->holderRotate->GetTransform().LocalEulerAngles().y;
    EXPECT_GT(std::abs(turned), 1.0f);
    // Long after several back-and-forths it still turns.
    for (int i = 0; i < 600; ++i) engine->Tick();
    const float late = item->holderRotate->GetTransform().LocalEulerAngles().y;
    engine->Tick();
    // Two neighbouring ticks are compared, because a tween that had ended would hold the same
    // angle in both.
    EXPECT_NE(item->holderRotate->GetTransform().LocalEulerAngles().y, late);
    item->SetData(0, true);
    item->CheckKillRotatePart();
    // Killing the sway puts the rotation back to zero at once. Completing it would leave the
    // holder at the tween's end angle.
    EXPECT_EQ(item->holderRotate->GetTransform().LocalEulerAngles(), glm::vec3(0.0f));
    // One more tick would move the holder if a tween were still running.
    engine->Tick();
    EXPECT_EQ(item->holderRotate->GetTransform().LocalEulerAngles(), glm::vec3(0.0f)) << "the sway is gone";
}

TEST_F(PartViewTest, AWholeHeroViewShowsEveryPartOfTheHero) {
    auto* canvas = engine::ui::UIFactory::CreateCanvas("Canvas", 0);
    engine::GameObject* holder = engine::ui::UIFactory::CreateRect("HolderChar", canvas->GetGameObject(), {300, 300})->GetGameObject();
    engine::GameObject* rotate = engine::ui::UIFactory::CreateRect("HolderRotate", holder, {300, 300})->GetGameObject();
    auto* view = holder->AddComponent<ShowCharItem>();
    // Both holders have to be set before SetData, which makes the hero's copy.
    view->holderChar.Reset(holder);
    view->holderRotate.Reset(rotate);
    view->SetData(4);
    engine::GameObject* first = view->_objPart();
    ASSERT_TRUE(first);
    auto* rig = first->GetComponent<SkinMapping>();
    EXPECT_EQ(Visible(*rig), (std::vector<std::string>{"Stormund_Body", "Stormund_Head", "Stormund_R_Hand",
                                                       "Stormund_L_Hand", "Stormund_R_Foot", "Stormund_L_Foot"}));
    EXPECT_EQ(rig->animator->CurrentClipName(), SkinMapping::DefaultIdlePartFull);
    // Turning the x axis by 180 degrees about y gives (-1, 0, 0). The direction is compared
    // because different Euler angles can describe the same rotation.
    const glm::vec3 facing = first->GetTransform().LocalRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(facing.x, -1.0f, 1e-5f) << "turned half round: (0, 180, 0)";
    view->SetData(5);
    EXPECT_NE(view->_objPart(), first) << "a new copy for every hero";
    // The old copy must be hidden as soon as SetData returns, with no tick in between, or two
    // heroes would show in the same holder.
    EXPECT_FALSE(first->ActiveSelf());
}

} // namespace
