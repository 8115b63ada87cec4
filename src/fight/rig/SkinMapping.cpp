/*
 * Dresses a character model by switching part objects on and off, swaps materials for full sets,
 * and replaces animator clips for menus. A build goes through SetCharacter, which clears the rig,
 * puts on one part per slot and then checks once for a full set. The current parts, their meshes
 * and their recorded materials are kept in arrays indexed by part type, so a later ChangePart or
 * ShowNotify can find what is worn. The material each mesh had at first is remembered apart from
 * these, so an effect skin can be taken off again.
 */
#include "fight/rig/SkinMapping.h"

#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/GameLoadData.h"
#include "data/tables/TableAssets.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/FightServices.h"
#include "framework/ExtensionMethods/TranformExtensions.h"
#include "framework/helpers/GameHelper.h"
#include "framework/helpers/TranformExtensions.h"

KF_REGISTER_COMPONENT(SkinMapping)

namespace {


size_t Slot(ePartType t) { return static_cast<size_t>(t); }

// Passing true lets it find the mesh of a part that is hidden.
engine::SkinnedMeshRenderer* MeshOf(engine::GameObject* part) {
    return part ? part->GetComponentInChildren<engine::SkinnedMeshRenderer>(true) : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.Get()) g->SetActive(active);
}

} // namespace

// The hero id is used directly as the index, so the characters list must run in hero order. An id
// outside the list gives null.
const CharacterMappingName* SkinMapping::Entry(int characterId) const {
    if (characterId < 0 || characterId >= static_cast<int>(characters.size())) return nullptr;
    return &characters[static_cast<size_t>(characterId)];
}

// Returns the rig to a known state with the first hero's parts on. These become the current parts,
// which lets the callers that follow with HideCurrentParts switch them off before putting on their
// own.
void SkinMapping::SetEmtyChar() {
    for (const CharacterMappingName& entry : characters) entry.SetActiveAll(false);
    // Whatever else still shows under the rig (the weapon arms, a loose mesh) goes too.
    for (engine::SkinnedMeshRenderer* mesh : GetGameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(false))
        mesh->GetGameObject()->SetActive(false);
    if (characters.empty()) return;
    const CharacterMappingName& first = characters.front();
    first.SetActiveAll(true);
    for (int t = 0; t < PartSlotCount; ++t) currentParts[static_cast<size_t>(t)].Reset(first.Part(static_cast<ePartType>(t)));
}

void SkinMapping::HideCurrentParts() {
    for (auto& part : currentParts) SetActive(part, false);
}

// Only the two hand slots have a weapon arm. For other types this does nothing, so callers need
// not test the type first.
void SkinMapping::ShowWeaponArm(ePartType type, bool isWeaponPart) {
    if (type == ePartType::R_Hand) SetActive(objWeaponARM_R, isWeaponPart);
    else if (type == ePartType::L_Hand) SetActive(objWeaponARM_L, isWeaponPart);
}

// The slot is cleared even when the hero has no such part: current becomes null and null is
// returned, so the old part does not linger as the current one.
engine::GameObject* SkinMapping::ShowPart(int characterId, ePartType type) {
    auto& current = currentParts[Slot(type)];
    SetActive(current, false);
    const CharacterMappingName* entry = Entry(characterId);
    engine::GameObject* part = entry ? entry->Part(type) : nullptr;
    current.Reset(part);
    if (part) {
        part->SetActive(true);
        // The groups may have been switched off, and a part shows only when its parent is active
        // as well.
        if (engine::GameObject* parent = part->Parent()) parent->SetActive(true);
    }
    return part;
}

// Swaps one slot. The save is not given the new part id here, and the full-set check reads the ids
// from the save, so the caller must have stored the new id before the call if the check is to
// count it.
void SkinMapping::ChangePart(const ConfigPart& configPart, CharacterPartsSave& characterParts, bool isWeaponPart,
                             bool canCheckEffect) {
    const ePartType t = configPart.partType;
    if (static_cast<int>(t) < 0 || static_cast<int>(t) >= PartSlotCount) {
        engine::Log::Error("SkinMapping: part ", configPart.partId, " has no slot type");
        return;
    }
    ShowWeaponArm(t, isWeaponPart);
    engine::GameObject* part = ShowPart(configPart.characterId, t);
    engine::SkinnedMeshRenderer* mesh = MeshOf(part);
    // Must come before the effect check, which may replace the material on this very mesh.
    if (mesh) RememberOwnMaterial(*mesh);
    arraySkinnedMeshParts[Slot(t)].Reset(mesh);
    CheckShowEffectSkin(configPart, characterParts, canCheckEffect);
}

// Takes the body's hero as the reference and calls the set full when the parts in all slots belong
// to that hero. Heroes 2,2,2,2,2,2 make a full set; 2,2,2,5,2,2 do not. A full set gets the hero's
// effect material, if it has one, on all worn meshes; otherwise the recorded materials are put
// back.
void SkinMapping::CheckShowEffectSkin(const ConfigPart& configPart, CharacterPartsSave& characterParts,
                                      bool canCheckEffect) {
    const ConfigCharacters& table = ConfigDataManager::Characters();
    const int bodyHero = table.GetPartById(characterParts.PartId(ePartType::Body)).characterId;
    const ConfigCharacter* hero = table.GetCharacterById(bodyHero);
    // Without a hero for the body there is no full set, and no material to read.
    bool fullSet = hero != nullptr;
    // Testing fullSet first keeps a null hero from being read and ends the lookups after the first
    // mismatch.
    for (int id : characterParts.partsId)
        if (fullSet && table.GetPartById(id).characterId != hero->characterId) fullSet = false;
    // Stored before the early return, so the save's flag is kept up to date even when the caller
    // wants no change of materials.
    characterParts.SetIsFullPartChar(fullSet);
    if (!canCheckEffect) return;

    if (fullSet && !hero->matSkinEffect.Empty()) {
        const engine::Material skin = engine::MaterialLibrary::I().Find(hero->matSkinEffect.name);
        for (auto& mesh : arraySkinnedMeshParts)
            if (engine::SkinnedMeshRenderer* m = mesh.Get()) m->SetMaterial(skin);
        return;
    }
    // The list has one entry per slot only once SetCharacter has run through. While it is shorter,
    // its indexes cannot be matched to all the meshes, so nothing is put back.
    if (listMatParts.size() != arraySkinnedMeshParts.size()) return;
    for (size_t i = 0; i < arraySkinnedMeshParts.size(); ++i) {
        // The recorded material in this slot may belong to the part worn before the change.
        // Putting it back would give the new mesh another part's material.
        if (i == Slot(configPart.partType)) continue;
        if (engine::SkinnedMeshRenderer* m = arraySkinnedMeshParts[i].Get())
            if (!listMatParts[i].name.empty()) m->SetMaterial(listMatParts[i]);
    }
}

void SkinMapping::SetCharacter(CharacterPartsSave& characterData, bool isWeaponPart, bool canCheckEffect) {
    SetEmtyChar();
    HideCurrentParts();
    // Emptied so that the loop below can append one material per slot, with index and slot number
    // the same.
    listMatParts.clear();
    const ConfigCharacters& table = ConfigDataManager::Characters();
    const int buildHero = characterData.characterId();
    // The part the full-set check looks at: the last part of another hero, else the last part.
    const ConfigPart* foreign = nullptr;
    const ConfigPart* last = nullptr;
    for (int slot = 0; slot < PartSlotCount; ++slot) {
        const ConfigPart& part = table.GetPartById(characterData.partsId[static_cast<size_t>(slot)]);
        // The effect check is held back until all slots are filled; running it here would change
        // materials on a half-dressed model.
        ChangePart(part, characterData, isWeaponPart, false);
        const engine::SkinnedMeshRenderer* mesh = arraySkinnedMeshParts[static_cast<size_t>(slot)].Get();
        // Reads the remembered material, not the present one. A mesh that still wears an effect
        // skin from an earlier build would otherwise have that skin recorded as its own. An empty
        // material keeps the place of a slot without a mesh.
        listMatParts.push_back(mesh ? OwnMaterial(*mesh) : engine::Material{});
        last = &part;
        // Later slots overwrite earlier ones. With build hero 1 and slots from heroes 1,1,3,1,4,1,
        // the part in slot 4 is passed on.
        if (part.characterId != buildHero) foreign = &part;
    }
    const ConfigPart* checkPart = foreign ? foreign : last;
    if (checkPart) CheckShowEffectSkin(*checkPart, characterData, canCheckEffect);
}

// Shows parts without going through ChangePart, so the mesh array, the recorded materials and the
// full-set flag are not updated. If two parts share a type, the later one replaces the earlier.
void SkinMapping::SetCharacterUI(const std::vector<const ConfigPart*>& listConfigParts, bool isWeaponPart,
                                 const AnimationCharacterInfoRecord* configAnimIntro) {
    SetEmtyChar();
    HideCurrentParts();
    for (const ConfigPart* part : listConfigParts) {
        if (!part) continue;
        ShowWeaponArm(part->partType, isWeaponPart);
        ShowPart(part->characterId, part->partType);
    }
    // The parts are already on at this point, so a model without an animator is still dressed and
    // merely goes without its idle.
    if (!animator) return;
    KFramework::AnimationClipOverrides overrides = NewOverrides();
    const std::string idle = configAnimIntro && !configAnimIntro->listAnimInfo.empty()
                                 ? configAnimIntro->listAnimInfo.front().nameAnim
                                 : DefaultIdlePartFull;
    // The clip must be in the slot before Play, because "idle" names the state and the override
    // decides which clip it runs.
    GlobalInfo::SetAnimOverrideUI(overrides, {idle}, {"idle"});
    ApplyOverrides(overrides);
    animator->Play("idle");
}

void SkinMapping::SetCharacterEditHero(CharacterPartsSave& characterData, bool isWeaponPart, ePartType partType,
                                       int oldPart) {
    SetEmtyChar();
    HideCurrentParts();
    const ConfigCharacters& table = ConfigDataManager::Characters();
    for (int slot = 0; slot < PartSlotCount; ++slot) {
        // The slot being edited shows the old part while the others follow the save. The part ids
        // in the save are not changed, so the full-set flag written by ChangePart still describes
        // the saved build and not the one on view.
        const int id = slot == static_cast<int>(partType) ? oldPart : characterData.partsId[static_cast<size_t>(slot)];
        ChangePart(table.GetPartById(id), characterData, isWeaponPart, false);
    }
}

// Starts from the overrides the animator has now, so slots a caller does not name keep their
// clips. It needs a non-null animator.
KFramework::AnimationClipOverrides SkinMapping::NewOverrides() const {
    return KFramework::AnimationClipOverrides::FromAnimator(*animator);
}

void SkinMapping::ApplyOverrides(const KFramework::AnimationClipOverrides& overrides) { overrides.ApplyTo(*animator); }

void SkinMapping::SetAnimOverridePart() {
    // Replaces the whole controller instead of single clips, and falls back to a fixed name when
    // the load data has no controller.
    const std::string name =
        GameLoadData::idlePartControl ? GameLoadData::idlePartControl->name : std::string("Idle_Part_Control");
    animator->SetController(name);
}

void SkinMapping::SetAnimOverrideOnUI(const AnimationCharacterInfoRecord& info) {
    KFramework::AnimationClipOverrides overrides = NewOverrides();
    // Clips and slots are matched by index, so each push to one list needs a push to the other.
    // The first four pairs are the same for all heroes.
    std::vector<std::string> clips = {"Anim_Fix/Equipment/CollectPartBody", "Anim_Fix/Equipment/CollectPartHead",
                                      "Anim_Fix/Equipment/CollectPartHand", "Anim_Fix/Equipment/CollectPartLeg"};
    std::vector<std::string> slots = {"custom_01", "custom_02", "custom_03", "custom_04"};
    static const char* const kMenuSlots[] = {"idle", "combat_01", "combat_02", "combat_03", "combat_04", "combat_05"};
    static const char* const kIntroSlots[] = {"beaten_Normal_01", "beaten_Normal_02", "beaten_Normal_03",
                                              "beaten_Normal_04", "beaten_Normal_05"};
    // Whichever list is shorter ends the loop. Two menu clips fill idle and combat_01 and leave
    // the other slots as they were; a seventh clip is ignored.
    for (size_t i = 0; i < info.listAnimInfo.size() && i < std::size(kMenuSlots); ++i) {
        clips.push_back(info.listAnimInfo[i].nameAnim);
        slots.push_back(kMenuSlots[i]);
    }
    // The intro clips borrow the beaten_Normal slots, five at most, so they do not collide with
    // the menu clips above.
    for (size_t i = 0; i < info.listAnimIntroFightInfo.size() && i < std::size(kIntroSlots); ++i) {
        clips.push_back(info.listAnimIntroFightInfo[i].nameAnim);
        slots.push_back(kIntroSlots[i]);
    }
    GlobalInfo::SetAnimOverrideUI(overrides, clips, slots);
    ApplyOverrides(overrides);
}

void SkinMapping::SetAnimOverrideUI_Npc(const AnimationCharacterInfoRecord& info) {
    KFramework::AnimationClipOverrides overrides = NewOverrides();
    if (!info.listAnimInfo.empty()) GlobalInfo::SetAnimOverrideUI(overrides, {info.listAnimInfo.front().nameAnim}, {"idle"});
    ApplyOverrides(overrides);
}

// Needs the current big boss to be set beforehand. When the boss, its part or the mesh is missing,
// it logs a warning and leaves the materials alone.
void SkinMapping::SetSkinBigBoss() {
    const auto& boss = GlobalInfo::currentBigBoss;
    if (!boss) {
        engine::Log::Warning("SkinMapping::SetSkinBigBoss: no current big boss");
        return;
    }
    engine::GameObject* part = TranformExtensions::FindDeepChildWithStartName(GetGameObject(), boss->nameParentPartLink);
    // The mesh must be on the found object itself; unlike MeshOf, this does not search its
    // children.
    engine::SkinnedMeshRenderer* mesh = part ? part->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    if (!mesh) {
        engine::Log::Warning("SkinMapping::SetSkinBigBoss: no part \"", boss->nameParentPartLink, "\" with a mesh under ",
                             GetGameObject()->Name());
        return;
    }
    mesh->SetMaterial(engine::MaterialLibrary::I().Find(boss->matSkin.name));
}

// Looks the mesh up in the hero's entry, not among the worn parts, so it also works for parts that
// are hidden.
engine::SkinnedMeshRenderer* SkinMapping::GetMeshPart(int charId, ePartType partType) const {
    const CharacterMappingName* entry = Entry(charId);
    return entry ? MeshOf(entry->Part(partType)) : nullptr;
}

void SkinMapping::ShowNotify(const std::vector<ePartType>& listPartType) {
    // front() is read below and would be undefined on an empty list.
    if (listPartType.empty()) return;
    std::vector<engine::SkinnedMeshRenderer*> meshes;
    for (ePartType t : listPartType) {
        if (static_cast<int>(t) < 0 || static_cast<int>(t) >= PartSlotCount) continue;
        if (engine::SkinnedMeshRenderer* m = arraySkinnedMeshParts[Slot(t)].Get()) {
            m->updateWhenOffscreen = true;
            meshes.push_back(m);
        }
    }
    auto highlight = FightServices::HighlightEffect();
    if (!highlight) return;
    // The first type in the list chooses the highlight's target object, while the meshes come from
    // all valid types. If the first type is out of range the target is null, though meshes may
    // still be passed.
    const ePartType first = listPartType.front();
    engine::GameObject* target =
        static_cast<int>(first) >= 0 && static_cast<int>(first) < PartSlotCount ? currentParts[Slot(first)].Get() : nullptr;
    highlight->SetTarget(target, meshes);
    highlight->SetOn(true);
}

// Passes the target alone, with no mesh list, and does not touch updateWhenOffscreen.
void SkinMapping::ShowNotify(ePartType partType) {
    auto highlight = FightServices::HighlightEffect();
    if (!highlight || static_cast<int>(partType) < 0 || static_cast<int>(partType) >= PartSlotCount) return;
    highlight->SetTarget(currentParts[Slot(partType)].Get());
    highlight->SetOn(true);
}

// Rebuilds the characters list from the heroes table by searching the model's nodes by name. The
// old list is cleared only after the table has loaded, so a failed load leaves the rig as it was.
void SkinMapping::AddPart() {
    std::string error;
    auto table = TableAssets::Load<ConfigCharacters>("DataTable/ConfigCharacters", &error);
    if (!table) {
        engine::Log::Error("SkinMapping::AddPart: ", error);
        return;
    }
    characters.clear();
    // Entries are added in table order even when a hero's root is not found, since Entry uses the
    // hero id as the index and a skipped hero would shift all those after it.
    for (const ConfigCharacter& hero : table->characters) {
        engine::GameObject* root = TranformExtensions::FindDeepChild(GetGameObject(), hero.mappingName);
        CharacterMappingName entry(hero.characterName);
        for (int t = 0; t < PartSlotCount; ++t) {
            engine::GameObject* found = nullptr;
            for (const ConfigPart& part : table->parts) {
                if (part.characterId != hero.characterId || static_cast<int>(part.partType) != t) continue;
                if (root)
                    found = KFramework::ExtensionMethods::TranformExtensions::FindDeepChildWithContainName(
                        root, part.mappingName);
                // The first part of this hero and type settles the slot, found or not; further
                // parts of the same type are not tried.
                break;
            }
            // A null is stored for a part that was not found, so the position in the list stays
            // equal to the part type.
            entry.parts.emplace_back(found);
        }
        characters.push_back(std::move(entry));
    }
    GameHelper::SetDirty(*this);
}

void SkinMapping::Awake() {
    // Passing true includes hidden meshes, so their materials are recorded before any skin is
    // applied to them.
    for (engine::SkinnedMeshRenderer* mesh : GetGameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        RememberOwnMaterial(*mesh);
}

void SkinMapping::RememberOwnMaterial(const engine::SkinnedMeshRenderer& mesh) {
    // The first record for a mesh stays. A later call, when the mesh may wear an effect skin, must
    // not overwrite it.
    if (!mOwnMaterials.count(&mesh)) mOwnMaterials.emplace(&mesh, mesh.SharedMaterial());
}

engine::Material SkinMapping::OwnMaterial(const engine::SkinnedMeshRenderer& mesh) const {
    auto it = mOwnMaterials.find(&mesh);
    // A mesh that was never recorded answers with the material it has now.
    return it != mOwnMaterials.end() ? it->second : mesh.SharedMaterial();
}
