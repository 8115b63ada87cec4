#pragma once
// One node of the level map: a big boss's node picture and avatar; the current node plays its own clip, the
// nodes before it are greyed.
#include <string>

#include "engine/animation/ClipPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "framework/ui/BaseUIComp.h"

// A big boss's node picture, set in the level map's template.
struct LevelMapData {
    std::string nameBigBoss;
    std::string spriteNode;
    KF_FIELDS(LevelMapData, nameBigBoss, spriteNode)
};

class LevelMap_BossItem : public KFramework::BaseUIComp {
public:
    inline static const std::string ClipCurrent = "NodeBossCurrent";
    inline static const std::string ClipDefault = "NodeBossDefault";

    engine::Ref<engine::ClipPlayer> anim;
    engine::Ref<engine::ui::Image> imgNode;
    engine::Ref<engine::ui::Image> imgIcon;
    engine::Ref<engine::ui::Image> add;
    // Shown on the current node only: clips drive no art here, so the mark stands for its clip.
    engine::Ref<engine::GameObject> markCurrent;
    KF_FIELDS(LevelMap_BossItem, anim, imgNode, imgIcon, add, markCurrent)

    // Fills the node for `bossName`; without map data the node keeps its template picture. The node whose
    // place among its siblings is `currentPlace` is current, those before it are greyed.
    void SetData(const std::string& bossName, const LevelMapData* data, int currentPlace);
};
