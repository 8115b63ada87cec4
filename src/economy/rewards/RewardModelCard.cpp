/*
 * Draws a part or a hero on a card, as a model when one can be built and as a flat picture
 * otherwise. ShowPart and ShowCharacter both stop the old sway, record the new ids, fill the frame
 * and label, then try the model and fall back to the picture. A part given while the card is
 * hidden is held in the pending flags, and OnEnable shows it again once the card appears.
 * StartSway acts on what is shown at that moment, so it has to follow the call that shows
 * something.
 */
#include "economy/rewards/RewardModelCard.h"

#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/ConfigPart.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

KF_REGISTER_COMPONENT(RewardModelCard)

namespace {
template <class C> void SetActive(const engine::Ref<C>& view, bool on) {
    if (view) view->GetGameObject()->SetActive(on);
}
} // namespace

std::string RewardModelCard::PartSprite(ePartType type) {
    switch (type) {
    case ePartType::Body: return "part_body";
    case ePartType::Head: return "part_head";
    case ePartType::R_Hand:
    case ePartType::L_Hand: return "part_hand";
    case ePartType::R_Foot:
    case ePartType::L_Foot: return "part_foot";
    default: return "part_body";
    }
}

std::string RewardModelCard::RaritySprite(eRarity rarity) {
    switch (rarity) {
    case eRarity::Rare: return "frame_rare";
    case eRarity::Epic: return "frame_epic";
    case eRarity::Legendary:
    // Mythical shares the legendary frame.
    case eRarity::Mythical: return "frame_legendary";
    default: return "frame_common";
    }
}

void RewardModelCard::ShowOnly(bool picture, bool part, bool character) {
    SetActive(imgModel, picture);
    SetActive(partModel, part);
    SetActive(charModel, character);
    mShowsModel = part || character;
}

void RewardModelCard::ShowPart(const ConfigPart& part, const ConfigCharacter* owner) {
    // A sway still running from the previous part would carry on under the new one, so it is
    // stopped and the picture set upright first.
    CheckKillRotatePart();
    mShownPartId = part.partId;
    mShownCharacterId = owner ? owner->characterId : part.characterId;
    if (imgFrame) imgFrame->SetSprite(RaritySprite(part.rarity));
    if (textName) textName->SetText(owner ? owner->characterName + " " + part.PartName() : part.PartName());
    mModelPending = false;
    mSwayPending = false;
    if (partModel) {
        // The first switch-on builds the rig (the model view's Awake), which happens only inside a shown view.
        if (partModel->_skinMapping() || GetGameObject()->ActiveInHierarchy()) ShowOnly(false, true, false);
        // Tested a second time because the ShowOnly call above may just have built the rig.
        if (partModel->_skinMapping()) {
            partModel->SetData(part.partId, false);
            return;
        }
        // A hidden card tries again in OnEnable. A shown card that still has no rig does not, and
        // keeps the picture.
        mModelPending = !GetGameObject()->ActiveInHierarchy();
    }
    ShowOnly(true, false, false);
    if (imgModel) imgModel->SetSprite(PartSprite(part.partType));
}

void RewardModelCard::OnEnable() {
    if (!mModelPending || mShownPartId < 0 || !ConfigDataManager::configCharacters) return;
    // ShowPart clears mSwayPending, so the flag is read before the call.
    const bool sway = mSwayPending;
    const ConfigCharacters& table = *ConfigDataManager::configCharacters;
    const ConfigPart& part = table.GetPartById(mShownPartId);
    ShowPart(part, table.GetCharacterById(part.characterId));
    if (sway) StartSway();
}

void RewardModelCard::ShowCharacter(const ConfigCharacter& character) {
    CheckKillRotatePart();
    mShownCharacterId = character.characterId;
    // With no part id, StartSway passes over the part model and turns the picture.
    mShownPartId = -1;
    mModelPending = false;
    mSwayPending = false;
    if (imgFrame) imgFrame->SetSprite("frame_legendary");
    if (textName) textName->SetText(character.characterName);
    if (charModel) {
        ShowOnly(false, false, true);
        charModel->SetData(character.characterId);
        // Without a built hero object the code falls through to the avatar picture.
        if (charModel->_objPart()) return;
    }
    ShowOnly(true, false, false);
    if (imgModel) imgModel->SetSprite("avatar_placeholder");
}

void RewardModelCard::StartSway() {
    // A sway asked for while the part waits for its model is remembered, and OnEnable starts it
    // again on the model. Until then the picture sways.
    mSwayPending = mModelPending;
    if (mShowsModel && partModel && mShownPartId >= 0) {
        partModel->SetData(mShownPartId, true);
        return;
    }
    if (!imgModel) return;
    engine::Transform& t = imgModel->GetTransform();
    engine::Tweens::Kill(imgModel->GetGameObject());
    // The swing starts at one end, -6 degrees, and takes 1.2 s to reach +6, so there and back
    // lasts 2.4 s.
    t.SetLocalEulerAngles({0.0f, 0.0f, -6.0f});
    engine::Tweens::LocalRotate(t, {0.0f, 0.0f, 6.0f}, 1.2f)
        ->SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void RewardModelCard::CheckKillRotatePart() {
    // Either the model or the picture may be turning, so both are stopped.
    if (partModel) partModel->CheckKillRotatePart();
    if (!imgModel) return;
    engine::Tweens::Kill(imgModel->GetGameObject());
    imgModel->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

bool RewardModelCard::IsSwaying() const {
    if (partModel && partModel->holderRotate && engine::Tweens::IsTweening(partModel->holderRotate.Get())) return true;
    return imgModel && engine::Tweens::IsTweening(imgModel->GetGameObject());
}
