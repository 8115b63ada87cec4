/*
 * Dresses one node from the boss's name and derives its state by comparing its own sibling index
 * with the current place.
 */
#include "screens/story/LevelMap_BossItem.h"

#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(LevelMap_BossItem)

void LevelMap_BossItem::SetData(const std::string& bossName, const LevelMapData* data, int currentPlace) {
    // The picture and the avatar are looked up separately, so either can be missing while the
    // other is still set.
    if (data && imgNode) imgNode->SetSprite(data->spriteNode);
    const SpriteData* avatar = nullptr;
    if (ConfigDataManager::configBigBossInfo)
        avatar = ConfigBigBossInfo::FindSprite(ConfigDataManager::configBigBossInfo->listSpirteBigBossAvatar, bossName);
    for (const auto& img : {imgIcon, add})
        if (img && avatar) img->SetSprite(avatar->sprite.name);

    // Nodes must therefore stand in page order under their parent, with no other object before
    // them.
    const int place = GetGameObject()->SiblingIndex();
    if (anim) anim->Play(place == currentPlace ? ClipCurrent : ClipDefault);
    if (markCurrent) markCurrent->SetActive(place == currentPlace);
    const GlobalInfo* info = GlobalInfo::I();
    // The configured material is preferred; the built-in grayscale name serves when GlobalInfo is
    // absent.
    const std::string grey = place < currentPlace ? (info ? info->GreyMaterial.name : engine::ui::Graphic::kGrayscale) : "";
    if (imgNode) imgNode->SetMaterial(grey);
    if (imgIcon) imgIcon->SetMaterial(grey);
}
