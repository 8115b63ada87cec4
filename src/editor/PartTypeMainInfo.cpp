/*
 * Labels a part-type button with the type it leads to. EditHeroMenu works out that type from the
 * current index and direction, then IconIndex picks the sprite and GlobalInfo supplies the text
 * term.
 */
#include "editor/PartTypeMainInfo.h"

#include "data/record/GlobalInfo.h"
#include "editor/EditHeroMenu.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(PartTypeMainInfo)

int PartTypeMainInfo::IconIndex(ePartType partType) {
    switch (partType) {
    case ePartType::Body: return 0;
    case ePartType::R_Hand:
    case ePartType::L_Hand: return 1;
    case ePartType::R_Foot:
    case ePartType::L_Foot: return 2;
    case ePartType::Head: return 3;
    default: return -1;
    }
}

void PartTypeMainInfo::UpdateUI(int index, bool isNext, const std::vector<std::string>& listSpriteParts) {
    const auto shown = static_cast<ePartType>(EditHeroMenu::StepPartType(index, isNext));
    const int icon = IconIndex(shown);
    // A type without an icon (-1) or a short sprite list leaves the previous sprite in place,
    // while the text still changes.
    if (imgIconPartTile && icon >= 0 && icon < static_cast<int>(listSpriteParts.size()))
        imgIconPartTile->SetSprite(listSpriteParts[static_cast<size_t>(icon)]);
    if (textContentPart) textContentPart->SetTerm(GlobalInfo::GetCoverNamePartContentXlat(shown));
}
