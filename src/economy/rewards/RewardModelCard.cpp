#include "economy/rewards/RewardModelCard.h"

#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigPart.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

KF_REGISTER_COMPONENT(RewardModelCard)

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
    case eRarity::Mythical: return "frame_legendary";
    default: return "frame_common";
    }
}

void RewardModelCard::ShowPart(const ConfigPart& part, const ConfigCharacter* owner) {
    mShownPartId = part.partId;
    mShownCharacterId = owner ? owner->characterId : part.characterId;
    if (imgModel) imgModel->SetSprite(PartSprite(part.partType));
    if (imgFrame) imgFrame->SetSprite(RaritySprite(part.rarity));
    if (textName) textName->SetText(owner ? owner->characterName + " " + part.PartName() : part.PartName());
}

void RewardModelCard::ShowCharacter(const ConfigCharacter& character) {
    mShownCharacterId = character.characterId;
    mShownPartId = -1;
    if (imgModel) imgModel->SetSprite("avatar_placeholder");
    if (imgFrame) imgFrame->SetSprite("frame_legendary");
    if (textName) textName->SetText(character.characterName);
}

void RewardModelCard::StartSway() {
    if (!imgModel) return;
    engine::Transform& t = imgModel->GetTransform();
    engine::Tweens::Kill(imgModel->GetGameObject());
    t.SetLocalEulerAngles({0.0f, 0.0f, -6.0f});
    engine::Tweens::LocalRotate(t, {0.0f, 0.0f, 6.0f}, 1.2f)
        ->SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void RewardModelCard::CheckKillRotatePart() {
    if (!imgModel) return;
    engine::Tweens::Kill(imgModel->GetGameObject());
    imgModel->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

bool RewardModelCard::IsSwaying() const { return imgModel && engine::Tweens::IsTweening(imgModel->GetGameObject()); }
