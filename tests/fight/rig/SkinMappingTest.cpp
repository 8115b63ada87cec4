/*
 * Checks how SkinMapping dresses a model from a build: which parts show, which materials they
 * wear, which clips the menu plays and what the highlight is pointed at. Most tests make a rig
 * from the hero template, fill a CharacterPartsSave with FullSet, change a slot or two and pass it
 * to SetCharacter or ChangePart. These calls also write the full-set flag back into the build, so
 * it is passed as a variable and read again afterwards. The helpers turn a slot's part and
 * material into names, with markers for empty and hidden slots, so that a failure shows what was
 * found.
 */
#include <gtest/gtest.h>

#include "RigTestEnv.h"
#include "engine/core/Log.h"
#include "fight/rig/CharacterItemsData.h"
#include "framework/animation/AnimationClipOverrides.h"

using rigtest::RigTest;

namespace {

constexpr int Kairon = 16; // the weapon hero: its hands are weapon parts
// These numbers serve both as hero ids and as positions in the rig's characters list, which keeps
// the order of the hero table.
constexpr int Corvin = 0;
constexpr int Talvok = 1;

// Tells a slot without a mesh from a mesh without a material, so the two cases do not look alike
// in a failed comparison.
std::string MaterialOf(const SkinMapping& rig, int slot) {
    engine::SkinnedMeshRenderer* mesh = rig.arraySkinnedMeshParts[size_t(slot)].Get();
    if (!mesh) return "<no mesh>";
    const engine::Material* m = mesh->GetMaterial();
    return m ? m->name : "<none>";
}

std::string ShownName(const SkinMapping& rig, int slot) {
    engine::GameObject* part = rig.currentParts[size_t(slot)].Get();
    if (!part) return "<empty>";
    // Asks for the state in the hierarchy, so a part that is on under a parent that is off counts
    // as hidden.
    return part->ActiveInHierarchy() ? part->Name() : "<hidden " + part->Name() + ">";
}

// Every part of every hero that is visible, by name.
std::vector<std::string> VisibleParts(const SkinMapping& rig) {
    // Walks the hero entries and not currentParts, so a part left on from an earlier build is
    // found even when no slot points to it any more. The result is in hero order, then slot order.
    std::vector<std::string> out;
    for (const auto& entry : rig.characters)
        for (const auto& p : entry.parts)
            if (p && p->ActiveInHierarchy()) out.push_back(p->Name());
    return out;
}

class SkinMappingTest : public RigTest {};

// The dressing rules, case by case: which parts show, which materials they wear, and the full-set flag.
TEST_F(SkinMappingTest, DressingCases) {
    struct Case {
        const char* name;
        CharacterPartsSave build;
        // Allows the full-set material. It does not affect the flag: the second case has it off
        // and is still a full set.
        bool canCheckEffect;
        bool fullSet;
        std::array<const char*, 6> shown;
        std::array<const char*, 6> materials;
    };
    CharacterPartsSave foreign = FullSet(Corvin);
    // Slot 4 is the right foot; Talvok starts at part 6, so this puts part 10 among Corvin's 0 to
    // 5.
    foreign.partsId[4] = FirstPart(Talvok) + 4;
    const Case cases[] = {
        {"full set with the check on wears the full-set material", FullSet(Corvin), true, true,
         {"Corvin_Body", "Corvin_Head", "Corvin_R_Hand", "Corvin_L_Hand", "Corvin_R_Foot", "Corvin_L_Foot"},
         {"Mat_Corvin_FullSet", "Mat_Corvin_FullSet", "Mat_Corvin_FullSet", "Mat_Corvin_FullSet", "Mat_Corvin_FullSet",
          "Mat_Corvin_FullSet"}},
        {"full set with the check off keeps the parts' materials", FullSet(Corvin), false, true,
         {"Corvin_Body", "Corvin_Head", "Corvin_R_Hand", "Corvin_L_Hand", "Corvin_R_Foot", "Corvin_L_Foot"},
         {"Mat_Corvin_Body", "Mat_Corvin_Head", "Mat_Corvin_R_Hand", "Mat_Corvin_L_Hand", "Mat_Corvin_R_Foot",
          "Mat_Corvin_L_Foot"}},
        {"one foreign part: no full set, own materials", foreign, true, false,
         {"Corvin_Body", "Corvin_Head", "Corvin_R_Hand", "Corvin_L_Hand", "Talvok_R_Foot", "Corvin_L_Foot"},
         {"Mat_Corvin_Body", "Mat_Corvin_Head", "Mat_Corvin_R_Hand", "Mat_Corvin_L_Hand", "Mat_Talvok_R_Foot",
          "Mat_Corvin_L_Foot"}},
    };
    for (const Case& c : cases) {
        SkinMapping* rig = MakeRig();
        ASSERT_TRUE(rig);
        // The cases are const and SetCharacter writes to the build, so each case works on a copy.
        CharacterPartsSave build = c.build;
        rig->SetCharacter(build, build.isWeaponPart, c.canCheckEffect);
        EXPECT_EQ(build.isFullPartChar(), c.fullSet) << c.name;
        for (int s = 0; s < 6; ++s) {
            EXPECT_EQ(ShownName(*rig, s), c.shown[size_t(s)]) << c.name << ", slot " << s;
            EXPECT_EQ(MaterialOf(*rig, s), c.materials[size_t(s)]) << c.name << ", slot " << s;
        }
        // The slots were checked one by one above; the count catches a part that shows without
        // belonging to a slot.
        EXPECT_EQ(VisibleParts(*rig).size(), 6u) << c.name << ": nothing else shows";
        // Must hold before the first entry is read below.
        ASSERT_EQ(rig->listMatParts.size(), 6u) << c.name;
        EXPECT_EQ(rig->listMatParts[0].name, "Mat_Corvin_Body") << c.name << ": the remembered materials are the parts' own";
    }
}

// The full-set material covers the parts' own ones, so these have to be remembered for the day the
// set is broken. The test goes from full to mixed, back to full and to mixed again, to show that
// the memory survives each change.
TEST_F(SkinMappingTest, RedressingAfterAFullSetRemembersThePartsOwnMaterials) {
    SkinMapping* rig = MakeRig();
    CharacterPartsSave full = FullSet(Corvin);
    rig->SetCharacter(full, false, true);
    ASSERT_EQ(MaterialOf(*rig, 0), "Mat_Corvin_FullSet");
    // Swap the right foot for another hero's: the set is broken and every part goes back to its own look.
    CharacterPartsSave mixed = FullSet(Corvin);
    mixed.partsId[4] = FirstPart(Talvok) + 4;
    rig->SetCharacter(mixed, false, true);
    EXPECT_FALSE(mixed.isFullPartChar());
    // The body was not swapped, yet its material has to change, because the full-set look belongs
    // to the whole build.
    EXPECT_EQ(MaterialOf(*rig, 0), "Mat_Corvin_Body");
    // If dressing remembered whatever the mesh wore at the time, this would now be
    // Mat_Corvin_FullSet and the own look would be lost.
    EXPECT_EQ(rig->listMatParts[0].name, "Mat_Corvin_Body");
    // Trying the set's own foot on again puts the skin back; breaking it once more restores the others.
    mixed.partsId[4] = FirstPart(Corvin) + 4;
    // ChangePart gets the new part and a build that already holds its id, so the id is written
    // first; the full-set check then sees the new combination.
    rig->ChangePart(Table().GetPartById(mixed.partsId[4]), mixed, false, true);
    EXPECT_TRUE(mixed.isFullPartChar());
    // Slot 3 is read because the change was in slot 4: putting on one part must repaint the others
    // too.
    EXPECT_EQ(MaterialOf(*rig, 3), "Mat_Corvin_FullSet");
    mixed.partsId[4] = FirstPart(Talvok) + 4;
    rig->ChangePart(Table().GetPartById(mixed.partsId[4]), mixed, false, true);
    EXPECT_FALSE(mixed.isFullPartChar());
    EXPECT_EQ(MaterialOf(*rig, 3), "Mat_Corvin_L_Hand");
}

TEST_F(SkinMappingTest, WeaponArmsFollowTheBuildsFlagNotThePart) {
    struct Case {
        const char* name;
        bool weaponFlag;
        bool expectArms;
    };
    for (const Case c : {Case{"weapon build with a plain left hand", true, true}, Case{"plain build", false, false}}) {
        SkinMapping* rig = MakeRig();
        // Kairon's right hand is a weapon part in both cases, so only the flag can explain why the
        // arms show in one and not in the other.
        CharacterPartsSave build = FullSet(Kairon, c.weaponFlag);
        // Corvin starts at part 0, so this is part 3. It takes the place of Kairon's own left
        // hand, and the left weapon arm still follows the flag.
        build.partsId[3] = FirstPart(Corvin) + 3; // a left hand from a hero without weapons
        rig->SetCharacter(build, build.isWeaponPart, false);
        EXPECT_EQ(rig->objWeaponARM_L->ActiveSelf(), c.expectArms) << c.name;
        EXPECT_EQ(rig->objWeaponARM_R->ActiveSelf(), c.expectArms) << c.name;
        EXPECT_EQ(ShownName(*rig, 3), "Corvin_L_Hand") << c.name;
    }
}

TEST_F(SkinMappingTest, AHeroWithoutAPartOfATypeLeavesThatSlotEmpty) {
    SkinMapping* rig = MakeRig();
    // Clears the reference on this rig only; the table still lists part 10, so the build below
    // asks for something the model cannot show.
    rig->characters[Talvok].parts[4].Reset(); // Talvok has no right foot on this rig
    CharacterPartsSave build = FullSet(Corvin);
    build.partsId[4] = FirstPart(Talvok) + 4;
    rig->SetCharacter(build, false, true);
    EXPECT_EQ(ShownName(*rig, 4), "<empty>");
    EXPECT_EQ(rig->arraySkinnedMeshParts[4].Get(), nullptr);
    // Five and not six: the slot must not fall back to a foot of another hero.
    EXPECT_EQ(VisibleParts(*rig).size(), 5u);
    EXPECT_EQ(MaterialOf(*rig, 0), "Mat_Corvin_Body");
}

TEST_F(SkinMappingTest, AHerolessPartLeavesItsSlotEmptyAndMakesNoFullSet) {
    SkinMapping* rig = MakeRig();
    ConfigCharacters& table = *ConfigDataManager::configCharacters;
    // A part of no hero (negative id) in the body slot: nothing is indexed at -1, and no material is read.
    table.parts[FirstPart(Corvin)].characterId = -1;
    CharacterPartsSave build = FullSet(Corvin);
    engine::LogCapture log;
    rig->SetCharacter(build, false, true);
    EXPECT_FALSE(build.isFullPartChar());
    EXPECT_EQ(ShownName(*rig, 0), "<empty>");
    EXPECT_EQ(ShownName(*rig, 1), "Corvin_Head");
    // The full-set check is on, but the body belongs to no hero, so the other parts keep their own
    // materials.
    EXPECT_EQ(MaterialOf(*rig, 1), "Mat_Corvin_Head");
    ConfigPart heroless = table.parts[2];
    // A second negative value, so that a test for exactly -1 would not be enough. It is made on a
    // copy and goes through ChangePart, the other way into a slot.
    heroless.characterId = -3;
    rig->ChangePart(heroless, build, false, true);
    EXPECT_EQ(ShownName(*rig, 2), "<empty>");
}

TEST_F(SkinMappingTest, SetEmtyCharShowsOnlyTheFirstHero) {
    SkinMapping* rig = MakeRig();
    CharacterPartsSave build = FullSet(Kairon, true);
    // Dressed as a weapon build first, so that there are weapon arms to hide.
    rig->SetCharacter(build, true, false);
    rig->SetEmtyChar();
    // Checked on its own, since VisibleParts looks only at the parts listed in the hero entries.
    EXPECT_FALSE(rig->objWeaponARM_R->ActiveSelf()) << "loose meshes go too";
    std::vector<std::string> expected = {"Corvin_Body", "Corvin_Head", "Corvin_R_Hand", "Corvin_L_Hand", "Corvin_R_Foot",
                                         "Corvin_L_Foot"};
    EXPECT_EQ(VisibleParts(*rig), expected);
    // The slots must point to the first hero as well, not just the visible objects.
    EXPECT_EQ(ShownName(*rig, 0), "Corvin_Body");
}

TEST_F(SkinMappingTest, SetCharacterUIWithThreePartsLeavesTheOtherSlotsEmpty) {
    SkinMapping* rig = MakeRig();
    const int f = FirstPart(Talvok);
    // Body, head and right foot, for slots 0, 1 and 4. The list holds pointers into the table,
    // which has to stay loaded while they are used.
    std::vector<const ConfigPart*> parts = {&Table().GetPartById(f), &Table().GetPartById(f + 1),
                                            &Table().GetPartById(f + 4)};
    rig->SetCharacterUI(parts, false, nullptr);
    EXPECT_EQ(VisibleParts(*rig), (std::vector<std::string>{"Talvok_Body", "Talvok_Head", "Talvok_R_Foot"}));
    // A slot without a part in the list still refers to Corvin's object, switched off: slot 2
    // reads "<hidden Corvin_R_Hand>" and not "<empty>".
    for (int s : {2, 3, 5}) EXPECT_EQ(ShownName(*rig, s), "<hidden Corvin_" + std::string(s == 2 ? "R_Hand" : s == 3 ? "L_Hand" : "L_Foot") + ">");
    EXPECT_EQ(rig->animator->CurrentStateName(), "idle");
    EXPECT_EQ(rig->animator->CurrentClipName(), SkinMapping::DefaultIdlePartFull) << "no intro record";

    const AnimationCharacterInfoRecord* intro = ConfigDataManager::configIntroAnimationCharacter->GetByCharacter("Talvok");
    ASSERT_TRUE(intro);
    // The same parts with an intro record: the idle slot now plays the hero's own menu clip and
    // not the shared default.
    rig->SetCharacterUI(parts, false, intro);
    EXPECT_EQ(rig->animator->CurrentClipName(), "Talvok_menu_idle");
}

TEST_F(SkinMappingTest, EditHeroShowsTheOldPartInTheChangingSlot) {
    SkinMapping* rig = MakeRig();
    CharacterPartsSave build = FullSet(Corvin);
    // The last two arguments name the slot being edited and the part to show there, here 6 + 1 =
    // 7, Talvok's head. The other slots come from the build.
    rig->SetCharacterEditHero(build, false, ePartType::Head, FirstPart(Talvok) + 1);
    EXPECT_EQ(ShownName(*rig, 1), "Talvok_Head");
    EXPECT_EQ(ShownName(*rig, 0), "Corvin_Body");
    EXPECT_EQ(build.partsId[1], FirstPart(Corvin) + 1) << "the build itself is not changed";
}

TEST_F(SkinMappingTest, MenuOverridesSwapTheClipsOfTheirSlots) {
    SkinMapping* rig = MakeRig();
    const AnimationCharacterInfoRecord* intro = ConfigDataManager::configIntroAnimationCharacter->GetByCharacter("Corvin");
    ASSERT_TRUE(intro);
    rig->SetAnimOverrideOnUI(*intro);
    // Reads the slot and clip pairs back from the animator, so the test sees what was installed
    // and not what the record says.
    auto pairs = KFramework::AnimationClipOverrides::FromAnimator(*rig->animator);
    EXPECT_EQ(pairs.Get("custom_01"), "Anim_Fix/Equipment/CollectPartBody");
    EXPECT_EQ(pairs.Get("custom_04"), "Anim_Fix/Equipment/CollectPartLeg");
    EXPECT_EQ(pairs.Get("idle"), "Corvin_menu_idle");
    EXPECT_EQ(pairs.Get("combat_05"), "Corvin_menu_pose_05");
    EXPECT_EQ(pairs.Get("beaten_Normal_02"), "Corvin_intro_02");
    EXPECT_EQ(pairs.Get("beaten_Normal_03"), "") << "the record has two intros";

    rig->SetAnimOverrideUI_Npc(*intro);
    // Read again, because the pairs above were taken before this second override.
    pairs = KFramework::AnimationClipOverrides::FromAnimator(*rig->animator);
    EXPECT_EQ(pairs.Get("idle"), "Corvin_menu_idle");
    // This pair comes from the first call; starting from an empty set would have dropped it.
    EXPECT_EQ(pairs.Get("custom_01"), "Anim_Fix/Equipment/CollectPartBody") << "a new set starts from the current one";

    rig->SetAnimOverridePart();
    EXPECT_EQ(rig->animator->CurrentClipName(), "Anim_Fix/CollectPart/Idle_Part");
}

TEST_F(SkinMappingTest, BigBossSkinGoesOnTheBossPartOnly) {
    // SetSkinBigBoss takes no argument and finds the boss here, so this must be set before the
    // call. It is a copy of the first record, which leaves the table untouched.
    GlobalInfo::currentBigBoss = std::make_shared<ConfigBigBossInfoRecord>(
        ConfigDataManager::configBigBossInfo->records.front());
    SkinMapping* rig = MakeRig("Boss_MurkTitan");
    ASSERT_TRUE(rig);
    rig->SetSkinBigBoss();
    // The flag includes inactive meshes, so a skin put on a hidden part would be counted too.
    auto meshes = rig->GetGameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    int skinned = 0;
    for (auto* m : meshes) skinned += m->GetMaterial()->name == "Mat_Boss_MurkTitan" ? 1 : 0;
    // The count shows that one mesh was skinned, and the next check shows that it is the body.
    EXPECT_EQ(skinned, 1);
    EXPECT_EQ(rig->GetMeshPart(0, ePartType::Body)->GetMaterial()->name, "Mat_Boss_MurkTitan");
}

TEST_F(SkinMappingTest, GetMeshPartAndItemsOutsideTheirListsAreNone) {
    SkinMapping* rig = MakeRig();
    EXPECT_EQ(rig->GetMeshPart(Talvok, ePartType::Head)->GetGameObject()->Name(), "Talvok_Head");
    EXPECT_EQ(rig->GetMeshPart(-1, ePartType::Head), nullptr);
    // The size is the first index past the end; together with -1 it tests both edges of the list.
    EXPECT_EQ(rig->GetMeshPart(int(rig->characters.size()), ePartType::Head), nullptr);

    auto* items = rig->GetGameObject()->GetComponentInChildren<CharacterItemsData>(true);
    ASSERT_TRUE(items);
    const int length = int(items->arrayObjItems.size());
    // With an empty list, the check of item 0 below would say nothing about the bounds.
    ASSERT_GT(length, 0);
    EXPECT_NE(items->GetObjItem(0), nullptr);
    EXPECT_EQ(items->GetObjItem(-1), nullptr);
    EXPECT_EQ(items->GetObjItem(length), nullptr);
}

// The outline highlight the hub installs.
struct RecordingHighlight : IHighlightEffect {
    engine::GameObject* target = nullptr;
    std::vector<engine::SkinnedMeshRenderer*> renderers;
    bool on = false;
    void SetTarget(engine::GameObject* t, const std::vector<engine::SkinnedMeshRenderer*>& r) override {
        target = t;
        renderers = r;
    }
    void SetTarget(engine::GameObject* t) override {
        target = t;
        // Emptied so that a list from an earlier call cannot be mistaken for one passed with this
        // target.
        renderers.clear();
    }
    void SetOn(bool value) override { on = value; }
};

TEST_F(SkinMappingTest, ShowNotifyDrivesTheHubsHighlight) {
    SkinMapping* rig = MakeRig();
    CharacterPartsSave build = FullSet(Talvok);
    rig->SetCharacter(build, false, false);
    rig->ShowNotify({ePartType::Head}); // no hub: nothing to drive, nothing breaks
    auto highlight = std::make_shared<RecordingHighlight>();
    FightServices::SetHighlightEffect(highlight);
    // A list of parts goes to the overload with renderers: the first part becomes the target and
    // each part adds its mesh.
    rig->ShowNotify(std::vector<ePartType>{ePartType::R_Hand, ePartType::L_Hand});
    EXPECT_TRUE(highlight->on);
    EXPECT_EQ(highlight->target->Name(), "Talvok_R_Hand");
    // Stops the test before the second entry is read from a shorter list.
    ASSERT_EQ(highlight->renderers.size(), 2u);
    EXPECT_TRUE(highlight->renderers[1]->updateWhenOffscreen);
    // A single part goes to the overload without renderers. The recorder held two from the call
    // before, so the empty list below proves which overload was used.
    rig->ShowNotify(ePartType::Body);
    EXPECT_EQ(highlight->target->Name(), "Talvok_Body");
    EXPECT_TRUE(highlight->renderers.empty());
}

TEST_F(SkinMappingTest, AddPartRebuildsTheSameHeroListTheTemplateCarries) {
    SkinMapping* rig = MakeRig();
    // Keeps the names and the part objects by address, so the rebuilt list can be compared object
    // by object.
    std::vector<std::pair<std::string, std::vector<engine::GameObject*>>> before;
    for (const auto& e : rig->characters) {
        std::vector<engine::GameObject*> parts;
        for (const auto& p : e.parts) parts.push_back(p.Get());
        before.emplace_back(e.name, parts);
    }
    rig->AddPart();
    ASSERT_EQ(rig->characters.size(), before.size());
    // Both sizes are checked before the loop, which uses one index for the old list, the new list
    // and the table.
    ASSERT_EQ(rig->characters.size(), Table().characters.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(rig->characters[i].name, before[i].first);
        // Other tests here use a hero's id as an index into characters, which works only while
        // this order holds.
        EXPECT_EQ(rig->characters[i].name, Table().characters[i].characterName) << "entry " << i << " is hero " << i;
        // Compares addresses: the rebuilt entry must refer to the same object, and one with the
        // same name is not enough.
        for (size_t t = 0; t < 6; ++t) EXPECT_EQ(rig->characters[i].parts[t].Get(), before[i].second[t]) << i << "/" << t;
    }
}

} // namespace
