#pragma once
// The parts rig on every fighter model. The model carries, for every hero of the roster, that hero's six
// parts, all hidden but the ones in use; `characters` lists them in hero order (entry n is the hero whose
// characterId is n). The rig shows the six parts of a build, the weapon arms of a weapon build, swaps the
// part materials (a full set of one hero wears the hero's full-set material, the big boss its skin), swaps
// the model's clips for menu views and highlights parts in the hub.
//
// Searches by name are the game's exact, case-sensitive ones (TranformExtensions). A part record whose hero
// is not in `characters` (heroless parts have negative ids) leaves its slot empty.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "data/record/CharacterPartsSave.h"
#include "data/record/RecordEnums.h"
#include "data/tables/ConfigIntroAnimationCharacter.h"
#include "data/tables/ConfigPart.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/animation/AnimationClipOverrides.h"
#include "fight/rig/CharacterMappingName.h"

class SkinMapping : public engine::Component {
public:
    // Clip of the "idle" state of a whole hero shown in a menu without an intro record.
    inline static const std::string DefaultIdlePartFull = "Anim_Fix/CollectPart/Idle_PartFull";

    std::vector<CharacterMappingName> characters;
    // The part shown in each slot (by ePartType) and its renderer (updated by ChangePart).
    std::array<engine::Ref<engine::GameObject>, PartSlotCount> currentParts{};
    std::array<engine::Ref<engine::SkinnedMeshRenderer>, PartSlotCount> arraySkinnedMeshParts{};
    engine::Ref<engine::GameObject> objWeaponARM_L;
    engine::Ref<engine::GameObject> objWeaponARM_R;
    engine::Ref<engine::Animator> animator;
    // The materials of the six shown parts in slot order, remembered by SetCharacter.
    std::vector<engine::Material> listMatParts;
    // Colliders of the parts; menu views and fighters switch them off.
    std::vector<engine::Ref<engine::GameObject>> listPartCollider;

    KF_FIELDS(SkinMapping, characters, objWeaponARM_L, objWeaponARM_R, animator, listPartCollider)

    // Dresses the whole build. Writes the build's full-set flag (a stat input); with canCheckEffect a full
    // set wears its hero's full-set material.
    void SetCharacter(CharacterPartsSave& characterData, bool isWeaponPart, bool canCheckEffect);
    // Puts one part into its slot (weapon arm of a hand from isWeaponPart), then runs the full-set check.
    void ChangePart(const ConfigPart& configPart, CharacterPartsSave& characterParts, bool isWeaponPart,
                    bool canCheckEffect);
    // Hides everything, then shows the first hero's parts as the current ones.
    void SetEmtyChar();
    // The full-set check: sets the build's isFullPartChar; with canCheckEffect puts on the full-set material
    // or gives the other slots back their remembered materials.
    void CheckShowEffectSkin(const ConfigPart& configPart, CharacterPartsSave& characterParts, bool canCheckEffect);
    // A whole hero for a menu view: the listed parts (other slots empty), no full-set check, and the intro's
    // first animation (or the default full-hero idle) on "idle", played.
    void SetCharacterUI(const std::vector<const ConfigPart*>& listConfigParts, bool isWeaponPart,
                        const AnimationCharacterInfoRecord* configAnimIntro);
    // The hub's hero with the old part in the slot that is changing.
    void SetCharacterEditHero(CharacterPartsSave& characterData, bool isWeaponPart, ePartType partType, int oldPart);
    // The idle controller of a part shown alone.
    void SetAnimOverridePart();
    // The hub's collect, idle, combat and intro clips.
    void SetAnimOverrideOnUI(const AnimationCharacterInfoRecord& animationCharacterInfo);
    // The record's first animation on "idle".
    void SetAnimOverrideUI_Npc(const AnimationCharacterInfoRecord& animationCharacterInfo);
    // The current big boss's skin on its part.
    void SetSkinBigBoss();
    // The renderer of a hero's part of a type; null when there is none.
    engine::SkinnedMeshRenderer* GetMeshPart(int charId, ePartType partType) const;
    // The hub's outline highlight on the listed slots (target: the first slot's part), switched on.
    void ShowNotify(const std::vector<ePartType>& listPartType);
    void ShowNotify(ePartType partType);
    // Template tool: rebuilds `characters` from the heroes and parts tables by the rig's node names.
    void AddPart();

    // The rig entry of a hero id; null when the id is outside `characters`.
    const CharacterMappingName* Entry(int characterId) const;

protected:
    void Awake() override;

private:
    // A part's own material is the one it wore when the rig first saw it: re-dressing a model that wore a
    // full-set skin must not remember the skin as the parts' own.
    void RememberOwnMaterial(const engine::SkinnedMeshRenderer& mesh);
    engine::Material OwnMaterial(const engine::SkinnedMeshRenderer& mesh) const;

    // Step 1 of ChangePart and SetCharacterUI: the weapon arm of a hand slot.
    void ShowWeaponArm(ePartType type, bool isWeaponPart);
    // Hides the current part of a slot and shows the hero's part of that type (with its parent); returns it.
    engine::GameObject* ShowPart(int characterId, ePartType type);
    void HideCurrentParts();
    // A fresh override set over the animator's controller.
    KFramework::AnimationClipOverrides NewOverrides() const;
    void ApplyOverrides(const KFramework::AnimationClipOverrides& overrides);

    std::map<const engine::SkinnedMeshRenderer*, engine::Material> mOwnMaterials;
};
